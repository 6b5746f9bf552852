"""Names and patterns as a Windows user means them: the wildcard rules of a
directory search, paths with spaces in one quoted parameter, directory names
shown as they are on the disk, and a working directory too deep for a path."""

import os
import unittest

import expect
from vesk_e2e import PROGRAM, TreeCase, dos, run

WINDOWS = PROGRAM.lower().endswith(".exe")

CREATING = "Creazione del file temporaneo in corso ... fatto."
TOO_DEEP = "Percorso della directory corrente troppo lungo"


class NamesCase(TreeCase):
    def setUp(self):
        super().setUp()
        self.env = {"TMP": self.dos("TEMPDIR"), "TEMP": None}
        self.dir("TEMPDIR")
        self.dir("OUT")

    def report(self, args, out="OUT\\R.TXT", env=None):
        """The run's report, written to the output file out (relative to
        the fixture's root), which is then removed."""
        result = run(args + ["+" + self.dos() + "\\" + out], cwd=self.root, env=env or self.env)
        self.assertEqual((result.status, result.text), (0, ""))
        path = self.path(*out.split("\\"))
        with open(path, "rb") as f:
            data = f.read()
        os.remove(path)
        return data.decode("latin-1")


class PatternTest(NamesCase):
    # Each file has its own power of two as size, so the byte total of a
    # block tells exactly which files a pattern matched.
    FILES = ["A", "AA", "ABC", ".A", "A.B", "AB.C", "A.B.C", "readme", "NOTES.TXT", "NOTES.TXT.BAK"]

    def test_patterns_match_as_a_directory_search_on_windows(self):
        for i, name in enumerate(self.FILES):
            self.file("P/" + name, 2**i)
        d = self.dos("P").upper() + "\\"
        everything = self.FILES
        cases = [
            # (pattern, the names it finds on Windows, the same under Wine 8)
            ("*", everything, True),
            ("*.*", everything, True),
            ("*.TXT", ["NOTES.TXT"], True),
            ("A.*", ["A", "A.B", "A.B.C"], True),
            # Each ".*" may match nothing at the end of the name.
            ("*.*.*", everything, True),
            # Where Wine 8 differs, the third column is False and the row
            # runs on the Linux program only; what Wine 8 finds instead is
            # said beside it. "*." is DOS_STAR on Windows: the names without
            # an extension (Wine 8: every name).
            ("*.", ["A", "AA", "ABC", "readme"], False),
            # "?" is DOS_QM on Windows: one character, or nothing at the end
            # of the name or before a dot (Wine 8: exactly one character, so
            # "A?" finds AA only, and "??." finds AA and .A).
            ("A?", ["A", "AA"], False),
            ("??.", ["A", "AA"], False),
            # The dot before "?" is DOS_DOT, which also matches at the end of
            # the name (Wine 8: .A, A.B, AB.C and A.B.C only).
            ("*.?", ["A", "AA", "ABC", ".A", "A.B", "AB.C", "A.B.C", "readme"], False),
            # "<" typed is DOS_STAR (Wine 8 takes it literally: no file).
            ("<", ["A", "AA", "ABC", "readme"], False),
        ]
        for pattern, names, wine_agrees in cases:
            if WINDOWS and not wine_agrees:
                # Only real Windows shows these. They were written from
                # Microsoft's rules (MS-FSA 2.1.4.4 and the Win32 rewriting
                # of the pattern); the Linux program is held to them here,
                # and its matcher to a table of the same rules.
                continue
            with self.subTest(pattern=pattern):
                text = self.report([self.dos("P") + "\\" + pattern, "/H"])
                total = sum(2**self.FILES.index(n) for n in names)
                self.assertEqual(text, expect.report_file([(d, pattern, total, len(names))], text))


class SpacesTest(NamesCase):
    def setUp(self):
        super().setUp()
        self.file("MY DIR/ONE FILE.TXT", 10)
        self.file("MY DIR/NOTE.DOC", 300)
        self.file("MY DIR/SUB DIR/TWO.TXT", 20)
        self.file("MY DIR/SUB DIR/HIDDEN.TXT", 5, hidden=True)
        self.dir("MY REPORTS")

    def test_quoted_path_with_spaces(self):
        top = self.dos("MY DIR").upper() + "\\"
        sub = top + "SUB DIR\\"
        cases = [
            # One quoted parameter: the spaces in the names stay, the one
            # before "/S" separates.
            ([self.dos("MY DIR") + "\\*.TXT /S"], [(top, "*.TXT", 10, 1), (sub, "*.TXT", 20, 1)],
             (2, 30, "*.TXT")),
            ([self.dos("MY DIR"), "/S /H"], [(top, "*.*", 310, 2), (sub, "*.*", 25, 2)],
             (4, 335, "*.*")),
            ([self.dos("MY DIR") + " /S /H /V"], [], (4, 335, "*.*")),
            ([self.dos("MY DIR") + "\\*.TXT"], [(top, "*.TXT", 10, 1)], None),
        ]
        for args, blocks, found in cases:
            with self.subTest(args=args):
                text = self.report(args, out="MY REPORTS\\MY REPORT.TXT")
                self.assertEqual(text, expect.report_file(blocks, text, found))
        self.assertEqual(os.listdir(self.path("MY REPORTS")), [])

    def test_output_name_with_a_space_in_the_same_parameter(self):
        top = self.dos("MY DIR").upper() + "\\"
        out = self.dos("MY REPORTS") + "\\R 1.TXT"
        result = run([self.dos("MY DIR") + "\\*.DOC +" + out + " /AS"], cwd=self.root,
                     env=self.env)
        self.assertEqual((result.status, result.text), (0, ""))
        with open(self.path("MY REPORTS", "R 1.TXT"), "rb") as f:
            text = f.read().decode("latin-1")
        self.assertEqual(text, expect.report_file([(top, "*.DOC", 300, 1)], text))
        # Spaces alone make no token: the target stays the one given.
        result = run([" ", self.dos("MY DIR") + "\\*.DOC", "  "], cwd=self.root, env=self.env)
        self.assertEqual(result.status, 0, result.text)
        self.assertTrue(result.text.startswith("Percorso  : " + top), result.text)


class ExpansionTest(NamesCase):
    def test_directory_names_are_never_expanded(self):
        secret = "VESK-E2E-SECRET-VALUE"
        self.file("TOP/%VESK_SECRET%/A.TXT", 1)
        self.file("TOP/%X%%Y%/B.TXT", 2)
        self.dir("ETC")
        env = dict(self.env, VESK_SECRET=secret, X="..\\..", Y="\\ETC")
        top = self.dos("TOP").upper() + "\\"
        text = self.report([self.dos("TOP"), "/S"], env=env)
        blocks = [(top + "%VESK_SECRET%\\", "*.*", 1, 1), (top + "%X%%Y%\\", "*.*", 2, 1)]
        self.assertEqual(text, expect.report_file(blocks, text, (2, 3, "*.*")))
        self.assertNotIn(secret, text)

    def test_the_working_directory_is_never_expanded(self):
        self.file("%VESK_SECRET%/A.TXT", 1)
        env = dict(self.env, VESK_SECRET="VESK-E2E-SECRET-VALUE")
        result = run([], cwd=self.path("%VESK_SECRET%"), env=env)
        self.assertEqual(result.status, 0, result.text)
        self.assertTrue(result.text.startswith(
            "Percorso  : " + self.dos("%VESK_SECRET%") + "\\\n"), result.text)


class DeepWorkingDirectoryTest(NamesCase):
    def working_directory(self, length):
        """A directory whose DOS path has length characters, with a file."""
        path = self.path("W" * (length - len(self.dos()) - 1))
        self.file(os.path.join(path, "F.TXT"), 1)
        self.assertEqual(len(dos(path)), length)
        return path

    def test_the_working_directory_with_the_pattern_must_fit(self):
        # 251 characters and "\*.*" make 255: the run goes ahead. One more,
        # and the target would be cut; both fit in a Windows working
        # directory (MAX_PATH, 260).
        result = run([], cwd=self.working_directory(251), env=self.env)
        self.assertEqual(result.status, 0, result.text)
        self.assertIn("Quantita' : 1", result.text)
        cwd = self.working_directory(252)
        out = self.dos("OUT", "R.TXT")
        for args, env in ([[], self.env], [["F.TXT"], self.env], [["/S"], {"TMP": None, "TEMP": None}],
                          [["+" + out], self.env], [["Z:"], self.env]):
            with self.subTest(args=args):
                result = run(args, cwd=cwd, env=env)
                self.assertEqual((result.status, result.text), (1, TOO_DEEP))
        self.assertEqual(os.listdir(self.path("OUT")), [])
        self.assertEqual(os.listdir(self.path("TEMPDIR")), [])
        self.assertEqual(os.listdir(cwd), ["F.TXT"])
        # A target that names its own root does not lean on the working
        # directory.
        result = run([self.dos()], cwd=cwd, env=self.env)
        self.assertEqual(result.status, 1, result.text)
        self.assertEqual(result.text, "File non trovato")

    @unittest.skipIf(WINDOWS, "a Windows working directory is shorter than MAX_PATH (260)")
    def test_a_working_directory_longer_than_a_path(self):
        # The working directory's DOS path passes 255 characters; cut at
        # 255, it would name the sibling file beside it.
        parent = self.dir("P" * 100 + "/" + "Q" * 60)
        self.file(os.path.join(parent, "X" * (255 - len(dos(parent)) - 1)), 7)
        cwd = os.path.dirname(self.file(os.path.join(parent, "X" * 100, "F.TXT"), 1))
        for args in ([], ["*.TXT"], ["SUB\\*.*"], ["/S"]):
            with self.subTest(args=args):
                result = run(args, cwd=cwd, env=self.env)
                self.assertEqual((result.status, result.text), (1, TOO_DEEP))
        self.assertEqual(os.listdir(self.path("TEMPDIR")), [])
        result = run([dos(parent)], cwd=cwd, env=self.env)
        self.assertEqual(result.status, 0, result.text)
        self.assertIn("Dimensione: 7 bytes", result.text)

if __name__ == "__main__":
    unittest.main()
