"""The Windows program's own console: text written through the console's own
text output, which wraps past the last column and scrolls below the last
row; the cursor column; a console resized while the program runs; names
shown as typed whatever the console's code page; control codes that cannot
drive the console; the console reached with standard input and output
redirected; and keys at the prompts. Run only against vesk.exe.

What Wine cannot show: Windows Terminal is a pseudo-console whose buffer is
only its window, so the rows that scroll away live only in the terminal's
scrollback, which the pseudo-console fills from the text the console's own
text output (WriteConsoleW) scrolls, not reliably from rows moved with
ScrollConsoleScreenBuffer or drawn with WriteConsoleOutput. Wine has no
pseudo-console, but it draws its console on a terminal in the same spirit,
and ScrollbackTest shows there that every row of a long report reaches the
terminal's scrollback. For Windows Terminal itself the program keeps to what
Microsoft documents for a pseudo-console: text through WriteConsoleW, the
console doing line ends, wrapping and scrolling, and no cursor placed."""

import os
import re
import unittest

import expect
from vesk_e2e import ESC, PROGRAM, Key, TreeCase

if PROGRAM.lower().endswith(".exe"):
    import wine_runner

PROMPT = "Sovrascrivi, Accoda, Esci ?  [S,A,E] "
CREATING = "Creazione del file temporaneo in corso ... "
BROKEN_OFF = "Operazione interrotta dall' utente"
PAGE = "Premere un tasto per continuare ..."
F7 = b"\x1b[18~"
# Key presses as the console queues them: virtual key, scan code, character,
# control key state.
ENTER = (0x0D, 0x1C, 0x0D, 0)
LETTER_E = (0x45, 0x12, ord("e"), 0)


def wrapped(lines, width):
    """The rows lines take in a console width columns wide, trailing blanks
    dropped. A line of exactly width characters takes one row: Wine moves the
    cursor on at the next character of the same write, and the line end comes
    in the same write as its line."""
    rows = []
    for line in lines:
        rows += [line[i : i + width].rstrip() for i in range(0, max(len(line), 1), width)]
    return rows


def shown_free(rows):
    """The free space the summary shows, even with its line wrapped."""
    # A row ending in blanks lost them: none is needed between the figures.
    m = re.search(r"Spazio Libero  : (-?[\d.]+) ?bytes", "".join(rows))
    if not m:
        raise AssertionError("no free-space line in:\n" + "\n".join(rows))
    return int(m.group(1).replace(".", ""))


@unittest.skipUnless(PROGRAM.lower().endswith(".exe"), "the Win32 console layer only")
class ConsoleCase(TreeCase):
    def vesk(self, args, **options):
        return wine_runner.run(args, self.root, options.pop("env", None), options.pop("keys", ()),
                               options.pop("stdout_path", None), None, **options)

    def counted_dir(self, line_length):
        """A directory with one file, whose block's first line, "Percorso  : "
        and its path, is line_length characters long."""
        base = self.dos().upper() + "\\"
        name = "D" * (line_length - len("Percorso  : ") - len(base) - 1)
        self.file(os.path.join(name, "F.TXT"), 7)
        return base + name + "\\"


class WrapTest(ConsoleCase):
    def test_long_lines_go_on_in_the_next_row(self):
        # Past the last column the text goes on at the start of the next row.
        # A row filled to its last column: Windows moves the cursor on at once
        # (so documented for ENABLE_WRAP_AT_EOL_OUTPUT without
        # DISABLE_NEWLINE_AUTO_RETURN, which the program clears), so the CR LF
        # after it leaves an empty row there. Wine 8 moves it on only at the
        # next character of the same write, and the program writes a line and
        # its line end together: no empty row under Wine.
        for length, empty_row in ((100, []), (80, [])):
            with self.subTest(length=length):
                directory = self.counted_dir(length)
                result = self.vesk([directory + "*.*"])
                self.assertEqual(result.status, 0, result.text)
                block = expect.block(directory, "*.*", 7, 1)
                rows = [block[0][:80]] + ([block[0][80:]] if length > 80 else empty_row)
                self.assertEqual(result.rows[: len(rows) + 3], rows + [b.rstrip() for b in block[1:4]])

    def test_column_counts_from_the_start_of_the_row(self):
        # The program starts after text already on the console, and its own
        # progress line wraps or stops one short of the last column. Breaking
        # off with Escape then starts the message on a fresh row only when the
        # cursor is not in the first column.
        self.file("T/A/F.TXT", 1)
        self.dir("TEMPDIR")
        env = {"TMP": self.dos("TEMPDIR"), "TEMP": None}
        for before, rows in (
            ("x" * 37, ["x" * 37 + CREATING.rstrip(), BROKEN_OFF]),  # 80: on to column 1
            ("x" * 36, ["x" * 36 + CREATING.rstrip(), BROKEN_OFF]),  # column 80
        ):
            with self.subTest(before=len(before)):
                result = self.vesk([self.dos("T"), "/S"], env=env, keys=[Key(ESC)], before=before)
                self.assertEqual(result.status, 1, result.text)
                self.assertEqual(result.text, "\n".join(rows))

    def test_column_is_read_from_the_console_at_start(self):
        # Text left on the row by someone else: the help screen starts below it.
        result = self.vesk(["/?"], before="C:\\> ")
        self.assertEqual(result.status, 1)
        self.assertEqual(result.rows[:2], ["C:\\>",
                         "VESK : visualizza informazioni riassuntive sui files indicati e la loro unita'"])


class ScrollTest(ConsoleCase):
    def test_buffer_scrolls_up_below_its_last_row(self):
        # 7 blocks and the summary need more than the 25 rows of the buffer:
        # the buffer keeps the last 25, and the cursor rests on the empty row
        # under the report.
        for i in range(7):
            self.file(f"P/D{i}/F.TXT", i + 1)
        base = self.dos("P").upper() + "\\"
        self.dir("TEMPDIR")
        result = self.vesk([self.dos("P"), "/S"], env={"TMP": self.dos("TEMPDIR"), "TEMP": None})
        self.assertEqual(result.status, 0, result.text)
        lines = [CREATING + "fatto.", ""]
        for i in range(7):
            lines += expect.block(f"{base}D{i}\\", "*.*", i + 1, 1)
        lines += expect.drive_summary(result.rows, (7, 28, "*.*"))
        expected = [line.rstrip() for line in lines] + [""]
        self.assertEqual(len(result.rows), 25)
        self.assertEqual(result.rows, expected[-25:])


class ScrollbackTest(ConsoleCase):
    def test_every_row_reaches_the_terminals_scrollback(self):
        # Wine draws its console on a terminal, as a pseudo-console does on
        # Windows Terminal: 40 blocks scroll far past the 25 rows of the
        # window, and every line of the report, the first block's included,
        # is in the terminal's scrollback in order. Rows moved up inside the
        # buffer would reach the terminal only as a screen drawn again.
        for i in range(40):
            self.file(f"P/D{i:02}/F.TXT", i + 1)
        base = self.dos("P").upper() + "\\"
        self.dir("TEMPDIR")
        result = self.vesk([self.dos("P"), "/S"], env={"TMP": self.dos("TEMPDIR"), "TEMP": None},
                           scrollback=1000)
        self.assertEqual(result.status, 0, result.text)
        lines = [CREATING + "fatto.", ""]
        for i in range(40):
            lines += expect.block(f"{base}D{i:02}\\", "*.*", i + 1, 1)
        lines += expect.drive_summary(result.rows, (40, 820, "*.*"))
        expected = [line.rstrip() for line in lines]
        shown = result.scrollback
        while shown and not shown[-1]:
            shown.pop()
        self.assertEqual(shown, expected[:-1])


class RedirectedTest(ConsoleCase):
    def test_console_reached_with_input_and_output_redirected(self):
        # Standard input is a file that would answer "S" and standard output
        # a file: the report and the prompt still use the console ("CONOUT$"),
        # and the answer comes from its keyboard ("CONIN$").
        self.file("D/A.TXT", 10)
        with open(self.path("OUT.TXT"), "wb") as f:
            f.write(b"old\r\n")
        with open(self.path("answer.txt"), "wb") as f:
            f.write(b"S\r\n")
        stdout = self.path("stdout.txt")
        result = self.vesk([self.dos("D"), "+OUT.TXT"], keys=[Key(b"a", after=PROMPT)],
                           stdout_path=stdout, stdin_path=self.path("answer.txt"))
        self.assertEqual(result.status, 0, result.text)
        self.assertEqual(result.text, "\n".join(["", "Il file di output esiste gia'", PROMPT + "A"]))
        self.assertEqual(os.path.getsize(stdout), 0)
        with open(self.path("OUT.TXT"), "rb") as f:
            self.assertTrue(f.read().startswith(b"old\r\nPercorso  : "))


class PromptKeyTest(ConsoleCase):
    def test_key_without_a_character_acts_by_its_second_value(self):
        # F7 has no character and the scan code 0x41, the code of "A": it
        # appends, and is echoed as "A". Letters are taken in either case.
        self.file("D/A.TXT", 10)
        for typed, echo in ((F7, "A"), (b"s", "S")):
            with self.subTest(typed=typed):
                with open(self.path("OUT.TXT"), "wb") as f:
                    f.write(b"old\r\n")
                result = self.vesk([self.dos("D"), "+OUT.TXT"], keys=[Key(typed, after=PROMPT)])
                self.assertEqual(result.status, 0, result.text)
                self.assertEqual(result.rows[2], PROMPT + echo)
                with open(self.path("OUT.TXT"), "rb") as f:
                    self.assertEqual(f.read().startswith(b"old\r\n"), echo == "A")

    def test_left_alt_gives_no_character(self):
        # Keys put into the input queue as Windows reports them (Wine's
        # terminal input never sets the Alt flags). Left Alt+S gives 0 and its
        # scan code, which the prompt refuses, so the "a" after it decides;
        # AltGr (right Alt with left Ctrl) types its character, here "s".
        left_alt, right_alt, left_ctrl = 0x02, 0x01, 0x08
        alt_s = (0x53, 0x1F, ord("s"))
        plain_a = (0x41, 0x1E, ord("a"), 0)
        self.file("D/A.TXT", 10)
        for state, echo in ((left_alt, "A"), (right_alt | left_ctrl, "S")):
            with self.subTest(state=state):
                with open(self.path("OUT.TXT"), "wb") as f:
                    f.write(b"old\r\n")
                result = self.vesk([self.dos("D"), "+OUT.TXT"], injected=[alt_s + (state,), plain_a])
                self.assertEqual(result.status, 0, result.text)
                self.assertEqual(result.rows[2], PROMPT + echo)
                with open(self.path("OUT.TXT"), "rb") as f:
                    self.assertEqual(f.read().startswith(b"old\r\n"), echo == "A")


if __name__ == "__main__":
    unittest.main()


class ResizeTest(ConsoleCase):
    """The console resized while the program runs, as Windows Terminal does to
    its buffer with every change of its window: the run goes on and the report
    is whole, wrapped at the new width."""

    def setUp(self):
        super().setUp()
        for i in range(7):
            self.file(f"P/D{i}/F.TXT", i + 1)
        self.dir("TEMPDIR")
        self.env = {"TMP": self.dos("TEMPDIR"), "TEMP": None}

    def test_resize_at_the_paging_prompt(self):
        # The sizes that lost the report when the program placed the cursor
        # itself: narrower, shorter than the row the prompt is on, both.
        base = self.dos("P").upper() + "\\"
        for size in ((50, 25), (80, 20), (40, 10)):
            with self.subTest(size=size):
                step = wine_runner.Step(PAGE, resize=size, press=[ENTER])
                result = self.vesk([self.dos("P"), "/S", "/P"], env=self.env, step=step)
                self.assertEqual(result.status, 0, result.text)
                self.assertEqual(result.stderr, b"")
                after = [""]
                for i in (5, 6):
                    after += expect.block(f"{base}D{i}\\", "*.*", i + 1, 1)
                after += expect.summary("Z", expect.root_size(), shown_free(result.rows),
                                        (7, 28, "*.*"))
                tail = [PAGE] + wrapped(after, size[0]) + [""]  # the cursor's row
                shown = min(size[1], len(tail))
                self.assertEqual(result.rows[-shown:], tail[-shown:])

    def test_resize_at_the_overwrite_prompt(self):
        # The prompt stands on row 21 of 25, below rows another program
        # filled; the console shrinks to 10 rows of 40 columns, and its
        # cursor stays in the prompt's column on the last row it kept (Wine
        # keeps the top rows, Windows the cursor's). The answer is echoed
        # there, and the message starts on the next row, neither on the echo's
        # row nor after an empty one: the column is the console's.
        self.file("D/A.TXT", 10)
        with open(self.path("OUT.TXT"), "wb") as f:
            f.write(b"old\r\n")
        step = wine_runner.Step(PROMPT, resize=(40, 10), press=[LETTER_E])
        result = self.vesk([self.dos("D"), "+OUT.TXT"], step=step, before="x" * 80 * 18)
        self.assertEqual(result.status, 1, result.text)
        self.assertEqual(result.stderr, b"")
        echo_row, message_row = result.text.split("\n")[-2:]
        self.assertEqual((echo_row[len(PROMPT) :][:1], message_row), ("E", BROKEN_OFF))
        with open(self.path("OUT.TXT"), "rb") as f:
            self.assertEqual(f.read(), b"old\r\n")

    def test_resizes_all_through_a_run(self):
        # The console changes size every few milliseconds, during the walk,
        # between blocks and in the middle of them: the run goes on to its
        # end (status 0: the summary was written, every console write was
        # taken) with nothing on standard error. The rows themselves are not
        # compared: a shrink that comes after the last text and before the
        # program has ended drops the bottom rows, since Wine keeps a
        # shrinking buffer's top rows (Windows keeps the cursor's); that the
        # whole report reaches the terminal is the scrollback test's.
        for i in range(150):
            self.file(f"R/D{i:03}/F.TXT", 1)
        result = self.vesk([self.dos("R"), "/S"], env=self.env, storm=(50, 12))
        self.assertEqual(result.status, 0, result.text)
        self.assertEqual(result.stderr, b"")


class CodePageTest(ConsoleCase):
    def test_accented_names_whatever_the_code_page(self):
        # Names are kept in the ANSI code page (1252); the console shows them
        # as typed under the OEM code pages of the US and of Western Europe
        # and under UTF-8 (chcp 437, 850, 65001), and the user's code page is
        # the same after the run. One name comes from the command line, the
        # other from the walk of the tree.
        self.file("città/Società €/F.TXT", 3)
        base = self.dos().upper() + "\\CITTà\\"
        for codepage in (437, 850, 65001):
            with self.subTest(codepage=codepage):
                result = self.vesk([self.dos("città"), "/S"], env=self.temp_env(), codepage=codepage)
                self.assertEqual(result.status, 0, result.text)
                self.assertEqual(result.rows[2:4], ["Percorso  : " + base + "Società €\\",
                                                    "Nomi files: *.*"])
                self.assertEqual(result.codepage, codepage)

    def temp_env(self):
        self.dir("TEMPDIR")
        return {"TMP": self.dos("TEMPDIR"), "TEMP": None}


class ControlCodeTest(ConsoleCase):
    def test_control_codes_in_a_path_show_as_pictures(self):
        # A variable named in the target puts control codes into the path
        # shown on the block, which quotes it: none of them acts. An Escape
        # sequence, a control code, DEL, a byte that is a C1 control in code
        # page 1252 (0x9D, OSC), a bell, and BS, LF and CR: each shows as its
        # picture, the C1 control as the replacement character, and the
        # block's lines follow one to a row.
        self.file("%X%/F.TXT", 4)
        first = "Percorso  : " + self.dos().upper() + "\\"
        cases = [
            ("\x1b[2J\x01\x7f\x9d\x07!", "\u2190[2J\u263a\u2302\ufffd\u2022!"),
            ("A\bB\nC\r\bD", "A\u25d8B\u25d9C\u266a\u25d8D"),
        ]
        for value, shown in cases:
            with self.subTest(value=value):
                result = self.vesk([self.dos("%X%")], env={"X": value})
                self.assertEqual(result.status, 0, result.text)
                self.assertEqual(result.rows[:2], [first + shown + "\\", "Nomi files: *.*"])
