"""The floor of a walk on this machine: bench/one_pass.cpp, one pass over
the tree with one fstatat per entry, and the same reading each file's
user.DOSATTRIB as well, which VESK must read without /H. Each is checked
against find's totals, then timed against du -sb like VESK."""

import os
import shutil
import subprocess

import commands
import totals

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "one_pass.cpp")
COMPILER = "g++"


def build(work):
    """The one-pass program, or None without a C++ compiler."""
    if not shutil.which(COMPILER):
        return None
    exe = os.path.join(work, "one_pass")
    subprocess.run([COMPILER, "-std=c++20", "-O2", "-o", exe, SOURCE], check=True)
    return exe


def commands_for(exe, top):
    return [commands.Command("one pass: fstatat", [exe, top]),
            commands.Command("one pass: fstatat, user.DOSATTRIB", [exe, top, "--dos-attributes"])]


def found_totals(terminal, command, env, out):
    """What the program counts: its files and bytes, as find counts them."""
    outcome = terminal.run(command.argv, env=env, stdout=out)
    if outcome.status != 0:
        return None
    files, size = (int(x) for x in totals.read_text(out).split())
    totals.remove_quietly(out)
    return totals.Totals(files, size)
