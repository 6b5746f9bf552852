"""Starts a command as a job-control shell starts a foreground job: in a
process group of its own that owns the terminal, below a parent in the
same session, so that a stop signal stops it (the process group a session
leader starts alone in is orphaned, and the kernel drops stops sent there).
Ends as the command ended: with its exit code or by its signal.

Usage: python3 job_shell.py program [arguments...]"""

import os
import signal
import sys


def main():
    command = sys.argv[1:]
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)  # to hand the terminal over
    pid = os.fork()
    if pid == 0:
        os.setpgid(0, 0)
        os.tcsetpgrp(0, os.getpid())
        signal.signal(signal.SIGTTOU, signal.SIG_DFL)
        os.execv(command[0], command)
    os.setpgid(pid, pid)  # whichever of the two gets there first
    try:
        os.tcsetpgrp(0, pid)
    except OSError:
        pass
    while True:
        _, status = os.waitpid(pid, 0)  # a stop is not an end: wait on
        if os.WIFEXITED(status):
            sys.exit(os.WEXITSTATUS(status))
        if os.WIFSIGNALED(status):
            number = os.WTERMSIG(status)
            signal.signal(number, signal.SIG_DFL)
            os.kill(os.getpid(), number)


if __name__ == "__main__":
    main()
