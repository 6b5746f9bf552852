"""The Windows build under Wine against Wine's own `cmd /c dir /s /a-d`.

Both run as `wine ...` in one throwaway prefix made for this benchmark run,
with its server kept up (`wineserver -p`) so that no run pays for starting
one, and both with the terminal as standard output: Wine gives a program a
console only when standard output or error is a terminal. For the walk,
dir's listing goes to a file through cmd's own redirection, as a user would
write it.

The console's own cost comes from a second comparison, in rounds of three:
vesk.exe /S with its blocks on the console, vesk.exe /S /V, and dir /s /a-d
with its listing on the console too. Each is reported with its median and
its spread (lowest and highest), and each ratio as the median of the
rounds' ratios with their spread.
"""

import os
import shutil
import subprocess
import tempfile

import totals
from commands import END_OF_REPORT, Command, dos_path
from pairs import Series, WrongRun, time_pairs

# vesk.exe /S with its blocks on the console against /S /V, at most.
BLOCKS_LIMIT = 1.5
# vesk.exe /S against dir /s /a-d, both on the console, at most.
DIR_ON_CONSOLE_LIMIT = 1.0


def wine_env(prefix):
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "TMUX", "TMUX_PANE"):
        env.pop(name, None)
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", LC_ALL="C.UTF-8",
               WINEDLLOVERRIDES="winemenubuilder.exe=d")  # no desktop menu entries
    return env


class WinePrefix:
    def __init__(self, work):
        self.env = wine_env(os.path.join(work, "prefix"))
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wine", "wineboot", "-i"], env=self.env, check=True, timeout=600, **quiet)
        subprocess.run(["wineserver", "-w"], env=self.env, check=True, timeout=600)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True)

    def close(self):
        subprocess.run(["wineserver", "-k"], env=self.env, stderr=subprocess.DEVNULL)


def skip_reason(vesk_exe):
    if not os.path.exists(vesk_exe):
        return "%s is not there (cmake --preset windows && cmake --build --preset windows)" % vesk_exe
    if not shutil.which("wine") or not shutil.which("wineserver"):
        return "Wine is not installed (packages wine, wine64)"
    return None


class WineResult:
    def __init__(self, series, vesk_totals, dir_totals, blocks, blocks_against_dir,
                 listing_calls=None):
        self.series = series  # vesk.exe /S /V against dir /s /a-d
        self.vesk_totals = vesk_totals
        self.dir_totals = dir_totals
        self.blocks = blocks  # vesk.exe /S (on the console) against vesk.exe /S /V
        self.blocks_against_dir = blocks_against_dir  # the same against dir on the console
        self.listing_calls = listing_calls  # FindFirstFileExW basic against FindFirstFileW


def time_console_rounds(terminal, blocks, summary, dir_s, rounds, env):
    """Runs blocks, summary and dir_s in turn, rounds times over; gives the
    two series blocks against summary and blocks against dir_s, with the
    same runs of blocks in both. A run that does not exit 0, or a vesk run
    whose report did not reach the end, is wrong."""
    walls = {c.label: [] for c in (blocks, summary, dir_s)}
    cpus = {c.label: [] for c in (blocks, summary, dir_s)}
    for _ in range(rounds):
        for command in (blocks, summary, dir_s):
            outcome = terminal.run(command.argv, env=env, stdout_is_terminal=True,
                                   last_shown=command.last_shown)
            if outcome.status != 0:
                raise WrongRun("%s exited with %d" % (command.label, outcome.status))
            if command.last_shown and command.last_shown not in outcome.shown:
                raise WrongRun("%s did not show its report to the end" % command.label)
            walls[command.label].append(outcome.wall)
            cpus[command.label].append(outcome.cpu)

    def series(b):
        return Series(blocks.label, b.label, walls[blocks.label], walls[b.label],
                      cpus[blocks.label], cpus[b.label])

    return series(summary), series(dir_s)


def _spread(values):
    return "%.3f-%.3f" % (min(values), max(values))


def _ratios(s):
    return [a / b for a, b in zip(s.a_wall, s.b_wall)]


def console_table(wine, tree):
    """The console's cost: medians and spreads of each command and of the
    rounds' ratios."""
    if not wine:
        return ""
    blocks, dir_s = wine.blocks, wine.blocks_against_dir
    header = ["tree", "command (on the console)", "median s", "lowest-highest s",
              "vesk.exe /S ÷ this, median", "lowest-highest"]
    rows = [[tree, blocks.a, "%.3f" % blocks.median("a"), _spread(blocks.a_wall), "", ""]]
    for s in (blocks, dir_s):
        rows.append([tree, s.b, "%.3f" % s.median("b"), _spread(s.b_wall), "%.2f" % s.ratio(),
                     "%.2f-%.2f" % (min(_ratios(s)), max(_ratios(s)))])
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(lines) + "\n\n(%d rounds of the three, in that order.)" % len(blocks.a_wall)


def console_targets(wine):
    """The console's targets, as (what, the figure measured, met)."""
    what_blocks = "Wine, small: vesk.exe /S (blocks on the console) at most %.1f x /S /V" % BLOCKS_LIMIT
    what_dir = "Wine, small: vesk.exe /S at most %.1f x dir /s /a-d, both on the console" % DIR_ON_CONSOLE_LIMIT
    if not wine:
        return [(what_blocks, "", None), (what_dir, "", None)]
    out = []
    for what, s, limit in ((what_blocks, wine.blocks, BLOCKS_LIMIT),
                           (what_dir, wine.blocks_against_dir, DIR_ON_CONSOLE_LIMIT)):
        ratios = _ratios(s)
        out.append((what, "%.2f (%.2f-%.2f)" % (s.ratio(), min(ratios), max(ratios)),
                    s.ratio() <= limit))
    return out


FIND_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wine_find.cpp")
MINGW = "x86_64-w64-mingw32-g++"


def build_lister(work):
    """wine_find.exe, the two listing calls of vesk.exe alone; None without
    the MinGW compiler."""
    if not shutil.which(MINGW):
        return None
    exe = os.path.join(work, "wine_find.exe")
    subprocess.run([MINGW, "-O2", "-municode", "-static", "-o", exe, FIND_SOURCE], check=True)
    return exe


def compare_listing_calls(terminal, prefix, lister, top, reference, pairs, work):
    """FindFirstFileExW with FindExInfoBasic and FIND_FIRST_EX_LARGE_FETCH,
    which vesk.exe uses, against FindFirstFileW with the standard information,
    its fallback before Windows 7: each walks the whole tree, and both must
    find what find finds."""
    def command(kind):
        out = os.path.join(work, kind.upper() + ".TXT")
        label = "FindFirstFileExW basic" if kind == "basic" else "FindFirstFileW"
        return Command(label, ["wine", lister, kind, dos_path(top), dos_path(out)]), out

    basic, basic_out = command("basic")
    standard, standard_out = command("standard")

    def checked(out):
        def check(_):
            with open(out) as f:
                files, size = (int(x) for x in f.read().split())
            if (files, size) != (reference.all_files.files, reference.all_files.bytes):
                raise WrongRun("wine_find.exe counts %d files, %d bytes; find %s"
                               % (files, size, reference.all_files))
        return check

    return time_pairs(terminal, basic, standard, pairs, check_a=checked(basic_out),
                      check_b=checked(standard_out), env=prefix.env, stdout_is_terminal=True)


def listing_calls_lines(series):
    """The listing calls' comparison, for the log."""
    return ["listing calls under Wine, the whole tree walked by each (CPU: the wine process's own):",
            "  %s: median %.3f s, CPU %.3f s" % (series.a, series.median("a"), series.median("a", "cpu")),
            "  %s: median %.3f s, CPU %.3f s" % (series.b, series.median("b"), series.median("b", "cpu")),
            "  %s ÷ %s: %.2f, CPU %.2f (medians of the pairs' ratios)"
            % (series.a, series.b, series.ratio(), series.ratio("cpu"))]


def compare(terminal, vesk_exe, top, reference, pairs, scratch, log=print):
    """Times vesk.exe /S /V against dir /s /a-d on top; raises WrongRun when
    either does not count what find counts."""
    work = tempfile.mkdtemp(prefix="vesk-bench-wine-")
    prefix = None
    try:
        log("making a Wine prefix for the Windows build ...")
        prefix = WinePrefix(work)
        report = os.path.join(scratch, "WINE.TXT")
        listing = os.path.join(scratch, "DIR.TXT")
        vesk = Command("wine vesk.exe /S /V", ["wine", vesk_exe, dos_path(top) + "\\*.*", "/S", "/V"])
        check = Command("wine vesk.exe /S /V +file", vesk.argv + ["+" + dos_path(report), "/AS"])
        dir_s = Command("wine cmd /c dir /s /a-d > file",
                        ["wine", "cmd", "/c", "dir /s /a-d %s > %s" % (dos_path(top), dos_path(listing))])

        def run_once(command):
            outcome = terminal.run(command.argv, env=prefix.env, stdout_is_terminal=True)
            if outcome.status != 0:
                raise WrongRun("%s exited with %d" % (command.label, outcome.status))

        run_once(check)
        vesk_totals = totals.vesk_totals(totals.read_text(report))
        run_once(dir_s)
        dir_totals = totals.wine_dir_totals(totals.read_text(listing))
        for name, got in (("vesk.exe", vesk_totals), ("dir /s", dir_totals)):
            if got != reference.reachable:
                raise WrongRun("under Wine %s counts %s, find %s" % (name, got, reference.reachable))

        def check_listing(_):
            if totals.wine_dir_totals(totals.read_text(listing)) != reference.reachable:
                raise WrongRun("dir /s listed other totals in a timed run")

        series = time_pairs(terminal, vesk, dir_s, pairs, check_b=check_listing, env=prefix.env,
                            stdout_is_terminal=True)
        log("the console under Wine: %d rounds" % pairs)
        blocks = Command("wine vesk.exe /S", vesk.argv[:-1], last_shown=END_OF_REPORT)
        summary = Command("wine vesk.exe /S /V", vesk.argv, last_shown=END_OF_REPORT)
        dir_on_console = Command("wine cmd /c dir /s /a-d",
                                 ["wine", "cmd", "/c", "dir /s /a-d %s" % dos_path(top)])
        blocks_series, against_dir = time_console_rounds(terminal, blocks, summary, dir_on_console,
                                                         pairs, prefix.env)
        listing_calls = None
        lister = build_lister(work)
        if lister:
            listing_calls = compare_listing_calls(terminal, prefix, lister, top, reference, pairs, work)
            for line in listing_calls_lines(listing_calls):
                log(line)
        else:
            log("listing calls not compared: no %s" % MINGW)
        return WineResult(series, vesk_totals, dir_totals, blocks_series, against_dir,
                          listing_calls)
    finally:
        if prefix:
            prefix.close()
        shutil.rmtree(work, ignore_errors=True)
