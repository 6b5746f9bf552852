"""Everything measured on one tree: VESK's totals checked against find's,
du's against find's, the paired timings, peak memory and the list file's
system calls."""

import dataclasses
import os

import commands
import floor
import peak_memory
import syscall_log
import totals
from pairs import WrongRun, time_pairs


@dataclasses.dataclass
class TreeResult:
    name: str
    reference: totals.Reference
    vesk_totals: totals.Totals
    against_du: object = None  # Series: vesk /S /V, du
    against_find: object = None  # Series: vesk /S /V, find
    hidden_against_du: object = None  # Series: vesk /S /V /H, du
    cold: object = None  # Series: vesk /S /V, du, each run after the page cache was dropped
    cold_note: str = ""  # why there is no cold series
    floors: list = dataclasses.field(default_factory=list)  # Series: a one-pass program, du
    variants: list = dataclasses.field(default_factory=list)  # Series: /S /V, a variant
    peaks: dict = dataclasses.field(default_factory=dict)  # label -> KiB
    list_file: tuple = None  # (calls on the list file, records written)

    def vesk_walls(self):
        return self.against_du.a_wall + self.against_find.a_wall

    def vesk_cpus(self):
        return self.against_du.a_cpu + self.against_find.a_cpu


def must_equal(what, got, expected):
    if got != expected:
        raise WrongRun("%s: %s, expected %s" % (what, got, expected))


def run_checked(terminal, command, env):
    outcome = terminal.run(command.argv, cwd=command.cwd, env=env, last_shown=command.last_shown)
    if outcome.status != 0:
        raise WrongRun("%s exited with %d: %s" % (command.label, outcome.status, outcome.text[-300:]))
    return outcome


def check_du(terminal, top, reference, env, scratch):
    """du's apparent total must be find's file bytes plus the directories'
    own sizes, to the byte."""
    out = os.path.join(scratch, "DU.TXT")
    du = commands.du_apparent(top)
    outcome = terminal.run(du.argv, env=env, stdout=out)
    must_equal("du exit code", outcome.status, 0)
    must_equal("du -sb total", totals.du_total(totals.read_text(out)),
               reference.all_files.bytes + reference.directory_bytes)


def measure(terminal, name, top, vesk, pairs, env, scratch, log=print, one_pass=None):
    reference = totals.reference_of(top)
    vesk_v = commands.vesk_summary(vesk, top)
    du = commands.du_apparent(top)
    find = commands.find_sizes(top)
    report = os.path.join(scratch, "REPORT.TXT")

    log("%s: warming the cache and checking the totals" % name)
    for command in (vesk_v, du, find):
        run_checked(terminal, command, env)
    check_du(terminal, top, reference, env, scratch)
    run_checked(terminal, commands.vesk_summary_to_file(vesk, top, report), env)
    found = totals.vesk_totals(totals.read_text(report))
    must_equal("vesk totals on %s" % name, found, reference.reachable)
    result = TreeResult(name, reference, found)

    def check_console(outcome):
        must_equal("vesk totals shown on %s" % name, totals.vesk_totals(outcome.text), reference.reachable)

    # Given relative to its parent, the tree's paths are shorter: more of a
    # deep tree fits in 255 characters.
    relative_reference = totals.reference_of(top, os.path.basename(top)).reachable

    def check_relative(outcome):
        must_equal("vesk totals shown on %s, name relative" % name, totals.vesk_totals(outcome.text),
                   relative_reference)

    def check_report_file(_):
        must_equal("vesk totals in the report file on %s" % name,
                   totals.vesk_totals(totals.read_text(report)), reference.reachable)

    vesk_h = commands.vesk_summary_hidden(vesk, top)
    run_checked(terminal, vesk_h, env)
    log("%s: %d pairs against du, then against find, then /H against du" % (name, pairs))
    result.against_du = time_pairs(terminal, vesk_v, du, pairs, check_a=check_console, env=env)
    result.against_find = time_pairs(terminal, vesk_v, find, pairs, check_a=check_console, env=env)
    result.hidden_against_du = time_pairs(terminal, vesk_h, du, pairs, check_a=check_console, env=env)
    if one_pass:
        log("%s: %d pairs of a one-pass walk against du, with and without the attribute read" % (name, pairs))
        for command in floor.commands_for(one_pass, top):
            must_equal("%s totals on %s" % (command.label, name),
                       floor.found_totals(terminal, command, env, os.path.join(scratch, "ONEPASS.TXT")),
                       reference.all_files)
            result.floors.append(time_pairs(terminal, command, du, pairs, env=env))
    log("%s: %d pairs of /S /V against the blocks and the relative name" % (name, pairs))
    for variant, check in ((commands.vesk_blocks_on_terminal(vesk, top), check_console),
                           (commands.vesk_blocks_to_nul(vesk, top), None),
                           (commands.vesk_blocks_to_file(vesk, top, report), check_report_file),
                           (commands.vesk_summary_exact_case(vesk, top), check_relative)):
        result.variants.append(time_pairs(terminal, vesk_v, variant, pairs, check_a=check_console,
                                          check_b=check, env=env))
    if peak_memory.available():
        for command in (vesk_v, du, find):
            result.peaks[command.label] = peak_memory.peak_kib(terminal, command, env)
    if syscall_log.available():
        result.list_file = syscall_log.list_file_calls(syscall_log.trace(terminal, vesk_v, env))
    totals.remove_quietly(report)
    return result


DROP_CACHES = "/proc/sys/vm/drop_caches"


def drop_page_cache():
    """Writes out what is dirty, then drops the page cache and the cached
    directory entries and inodes, as after a reboot."""
    os.sync()
    with open(DROP_CACHES, "w") as f:
        f.write("3\n")


def cold_cache_unavailable():
    """Why the page cache cannot be dropped here (not root, a container's
    read-only /proc), or "" when it can: tried once."""
    try:
        drop_page_cache()
    except OSError as error:
        return "not available: %s (%s)" % (DROP_CACHES, error.strerror or error)
    return ""


def measure_cold(terminal, result, top, vesk, pairs, env, log=print):
    """vesk /S /V against du with the page cache dropped before every run
    of either, as in a user's first run over a tree; the totals are checked
    on every run of vesk."""
    result.cold_note = cold_cache_unavailable()
    if result.cold_note:
        log("%s, cold cache: %s" % (result.name, result.cold_note))
        return
    log("%s, cold cache: %d pairs against du, the page cache dropped before each run" % (result.name, pairs))

    def check_console(outcome):
        must_equal("vesk totals shown on %s, cold" % result.name, totals.vesk_totals(outcome.text),
                   result.reference.reachable)

    result.cold = time_pairs(terminal, commands.vesk_summary(vesk, top), commands.du_apparent(top), pairs,
                             check_a=check_console, env=env, before_each=drop_page_cache)
