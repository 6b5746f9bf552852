"""The terminal as the Linux program leaves it and as names reach it: every
signal that ends a run gives the terminal back and leaves no list file, a
stop and a continue give the user's modes back and take the key mode again,
no byte of a name acts on the screen, and a cursor report that comes late
never reaches the shell. Signals, modes and the slow terminal are Linux
things; under Wine only the names' part runs, the Windows way."""

import os
import signal
import sys
import termios
import time
import unittest

from test_faults import CREATING, PAGE, TOO_LONG, FaultCase
from vesk_e2e import PROGRAM, Key, current_child, dos, run

WINDOWS = PROGRAM.lower().endswith(".exe")
LINUX_ONLY = "signals, terminal modes and a slow terminal belong to the Linux runner"


def key_mode(master):
    """Whether the terminal is in the program's key mode: no line editing, no echo."""
    lflag = termios.tcgetattr(master)[3]
    return not lflag & termios.ICANON and not lflag & termios.ECHO


def user_modes(master):
    lflag = termios.tcgetattr(master)[3]
    return bool(lflag & termios.ICANON) and bool(lflag & termios.ECHO)


def process_state(pid):
    with open("/proc/%d/stat" % pid) as f:
        return f.read().rsplit(")", 1)[1].split()[0]


# Starts the program as a job of its own, as a shell does: only then does a
# stop signal stop it.
JOB_SHELL = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)), "job_shell.py")]


def job_of(shell_pid):
    """The program's process id below the job shell."""
    path = "/proc/%d/task/%d/children" % (shell_pid, shell_pid)

    def children():
        with open(path) as f:
            return f.read().split()

    wait_until(lambda: children() != [])
    return int(children()[0])


def wait_until(condition, seconds=5.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.01)
    return condition()


@unittest.skipIf(WINDOWS, LINUX_ONLY)
class SignalTest(FaultCase):
    def setUp(self):
        super().setUp()
        self.file("S/A/F.TXT", 1)
        self.blocking_directory("S")

    def test_every_ending_signal_mid_walk(self):
        # Each ends the run by itself, so that the parent learns what
        # happened, after the terminal's modes and the list file are seen to.
        names = ["SIGXCPU", "SIGVTALRM", "SIGPROF", "SIGIO", "SIGPWR", "SIGSTKFLT", "SIGSYS",
                 "SIGSEGV", "SIGBUS", "SIGILL", "SIGFPE", "SIGABRT", "SIGTRAP"]
        numbers = [getattr(signal, n) for n in names if hasattr(signal, n)]
        numbers += [signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX]
        for number in numbers:
            with self.subTest(signal=number):
                result = run([self.dos("S"), "/S"], cwd=self.root, env=self.env,
                             signal_after=(TOO_LONG, number))
                self.assertEqual(result.status, -number)
                self.assertTrue(result.restored, "the terminal was left in key mode")
                self.assertNoListFile()

    def stop_and_continue(self, seen):
        """Ctrl+Z, then the shell's fg: records the modes while stopped and after."""
        shell, master = current_child()
        pid = job_of(shell)
        os.kill(pid, signal.SIGTSTP)
        # The walk may be held writing to the terminal: read on meanwhile.
        os.set_blocking(master, False)
        try:
            def stopped():
                try:
                    os.read(master, 65536)
                except BlockingIOError:
                    pass
                return process_state(pid) == "T"

            seen["stopped"] = wait_until(stopped)
        finally:
            os.set_blocking(master, True)
        seen["modes while stopped"] = user_modes(master)
        os.kill(pid, signal.SIGCONT)
        seen["key mode after"] = wait_until(lambda: key_mode(master))

    def test_stop_and_continue(self):
        for i in range(5):
            self.file(f"P/D{i}/F.TXT", 1)
        cases = [
            ("mid-walk", [self.dos("S"), "/S"], TOO_LONG, []),
            # One key, with no Enter, must still go on from the prompt.
            ("at the paging prompt", [self.dos("P"), "/S", "/P"], PAGE, [Key(b"x", after=PAGE)]),
        ]
        for where, args, shown, keys in cases:
            with self.subTest(where=where):
                seen = {}
                result = run(args, cwd=self.root, env=self.env, keys=keys, rows=40,
                             wrapper=JOB_SHELL,
                             act_after=(shown, lambda: self.stop_and_continue(seen)))
                self.assertEqual(seen, {"stopped": True, "modes while stopped": True,
                                        "key mode after": True})
                self.assertEqual(result.status, 0, result.text)
                self.assertIn("---FINE---", result.text)
                self.assertTrue(result.restored)
                self.assertNoListFile()


@unittest.skipIf(WINDOWS, LINUX_ONLY)
class OutputModeTest(FaultCase):
    def test_lines_reach_the_terminal_as_written_and_its_output_mode_stays(self):
        # The terminal turns LF into CR LF, as a user's does; the program ends
        # its lines in CR LF itself and writes them with that turned off, for
        # the write alone: at the prompt the user's output mode is in force.
        for i in range(6):
            self.file(f"P/D{i}/F.TXT", 1)
        seen = {}

        def output_mode_at_prompt():
            _, master = current_child()
            seen["translates LF"] = wait_until(
                lambda: termios.tcgetattr(master)[1] & (termios.OPOST | termios.ONLCR)
                == termios.OPOST | termios.ONLCR)

        result = run([self.dos("P"), "/S", "/P"], cwd=self.root, env=self.env, rows=60,
                     keys=[Key(b"x", after=PAGE)], act_after=(PAGE, output_mode_at_prompt))
        self.assertEqual(result.status, 0, result.text)
        self.assertEqual(seen, {"translates LF": True})
        self.assertEqual(result.text.count("Percorso  : "), 6)
        self.assertNotIn(b"\r\r\n", result.raw)
        self.assertEqual(result.raw.count(b"\n"), result.raw.count(b"\r\n"), result.raw)


class NameTest(FaultCase):
    # C1 controls (raw and in UTF-8), DEL, CR, BS and ESC: each would clear the
    # screen, swallow text or overwrite a notice if it reached the terminal.
    SHOWN = "A\xc2\x9b2J\x9bH\x7fZ".encode("latin-1")  # a name a walk lists
    REFUSED = b"B\x1b[2J\rOVER\x08\x08\x08\x08\xc2\x9dX"  # a name no path can hold

    @unittest.skipIf(WINDOWS, "no Windows name holds a control character")
    def test_names_with_controls_show_as_characters(self):
        root = os.fsencode(self.root)
        for name in (self.SHOWN, self.REFUSED):
            os.makedirs(os.path.join(root, b"T", name))
            with open(os.path.join(root, b"T", name, b"F.TXT"), "wb") as f:
                f.write(b"12345")
        result = run([self.dos("T"), "/S"], cwd=self.root, env=self.env, rows=40)
        self.assertEqual(result.status, 0, result.text)
        # Nothing was cleared or overwritten: the first line is still there,
        # and the notice starts with its own words.
        self.assertTrue(result.rows[0].startswith(CREATING.strip()), result.text)
        notice = "Nome non valido, non esaminato: " + self.dos("T").upper() + "\\" + \
            "B\u2190[2J\u266aOVER\u25d8\u25d8\u25d8\u25d8\u00a5X"
        self.assertIn(notice, result.text.replace("\n", ""))
        self.assertIn("Percorso  : " + self.dos("T").upper() + "\\A\u00a22J\u00a2H\u2302Z\\",
                      result.text)
        self.assertIn("Trovati 1 files *.*", result.text)
        # No control of the names' went out: ESC only in the position request.
        shown = result.raw.decode("utf-8", errors="replace")
        self.assertEqual(shown.count("\x1b"), 1, ascii(shown))
        self.assertEqual([c for c in shown if "\x80" <= c <= "\x9f" or c in "\x7f\x08"], [])
        # The output file keeps the name's bytes.
        result = run([self.dos("T"), "/S", "+R.TXT"], cwd=self.root, env=self.env)
        self.assertEqual(result.status, 0, result.text)
        with open(self.path("R.TXT"), "rb") as f:
            self.assertIn(b"\\" + self.SHOWN + b"\\\r\n", f.read())


@unittest.skipIf(WINDOWS, LINUX_ONLY)
class LateCursorReportTest(FaultCase):
    def test_a_late_answer_never_reaches_the_shell(self):
        # The terminal answers the position request after 350 ms, when the
        # program has stopped waiting and a short run is already at its end.
        self.file("D/F.TXT", 5)
        cases = [
            ("a complete report", [self.dos("D")], [], 0, b""),
            ("an error", [self.dos("D", "*.NONE")], [], 1, b""),
            # Keys typed for the shell before the answer came stay for it.
            ("keys typed ahead", [self.dos("D")], [Key(b"ls", after="---FINE---")], 0, b"ls"),
        ]
        for label, args, keys, status, left_over in cases:
            with self.subTest(label):
                result = run(args, cwd=self.root, env=self.env, keys=keys, answer_delay=0.35)
                self.assertEqual(result.status, status, result.text)
                self.assertTrue(result.restored)
                self.assertEqual(result.left_over, left_over)


if __name__ == "__main__":
    unittest.main()
