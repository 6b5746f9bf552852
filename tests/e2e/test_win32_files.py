"""The Windows program's file-system side under Wine: names outside the ANSI
code page (1252 here, as on Italian and Western Windows) in a walk, as a
target, as the working directory and in TMP; a lower-case drive letter in the
working directory; a path with a root of its own (the "\\\\?\\Z:" form Wine
accepts) summarised by that root; the free space as this user sees it; and
directory links that a walk does not follow. Run only against vesk.exe.

These runs start vesk.exe with `wine` itself, in a pseudo-terminal, rather
than through the console helper: Wine hands the program its Unix arguments,
environment and registry in UTF-16, which is the only way a name such as
"Łódź" reaches it whole.

What only real Windows can show was checked against Microsoft's documentation
of each call instead: cloud-files placeholders (OneDrive) carry a reparse tag
without the name-surrogate bit and are walked (the tag table in
platform/reparse/reparse_test.cpp); a disk quota shows in
GetDiskFreeSpaceExW's lpTotalNumberOfBytes and lpFreeBytesAvailableToCaller,
the two figures the summary takes; FindFirstFileW fails with
ERROR_ACCESS_DENIED on a directory the user may not list, and that status
reaches os_status unchanged; GetDiskFreeSpaceExW takes a share's root
"\\\\server\\share\\", and a process may run with such a directory as its
current one.
"""

import os
import shlex
import subprocess
import unittest

import pyte

import expect
from vesk_e2e import PROGRAM, TreeCase, dos

if PROGRAM.lower().endswith(".exe"):
    import wine_runner

ROWS = 60
NOT_EXAMINED = "Nome non valido, non esaminato: "
LOST_NAME = "Nome con caratteri non rappresentabili: "


@unittest.skipUnless(PROGRAM.lower().endswith(".exe"), "the Win32 file-system layer only")
class Win32FilesCase(TreeCase):
    def setUp(self):
        super().setUp()
        self.prefix = wine_runner._Prefix()

    def tearDown(self):
        self.prefix.close()
        super().tearDown()

    def wine(self, command, cwd=None):
        """Runs `wine` with command in a terminal of 80 x ROWS; the exit code
        and the screen Wine drew, one string per row."""
        line = "stty rows %d cols 80; exec wine %s" % (ROWS, shlex.join(command))
        proc = subprocess.run(["script", "-qec", line, "/dev/null"], cwd=cwd or self.root,
                              env=self.prefix.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        screen = pyte.Screen(80, ROWS)
        pyte.ByteStream(screen).feed(proc.stdout)
        return proc.returncode, "\n".join(row.rstrip() for row in screen.display)

    def vesk(self, args, cwd=None):
        return self.wine([PROGRAM] + list(args), cwd)

    def set_user_variable(self, name, value):
        # Wine takes TMP and TEMP from the registry, not from Unix.
        # Not through pipes: the Wine processes it starts keep them open.
        subprocess.run(["wine", "reg", "add", "HKCU\\Environment", "/v", name, "/d", value, "/f"],
                       env=self.prefix.env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


class NamesOutsideTheCodePageTest(Win32FilesCase):
    def test_a_walk_names_the_directory_and_counts_the_rest(self):
        # "Łódź" has no byte in code page 1252. Read by best fit it became
        # "Lodz", which names nothing: its file went uncounted without a
        # word. Now the directory is named on the console and left out, and a
        # file whose name the code page lacks is still counted where it
        # stands: the tally needs only its size and attributes.
        self.file("A.TXT", 10)
        self.file("Łódź/B.TXT", 20)
        self.file("Łódź/SUB/E.TXT", 40)
        self.file("città/C.TXT", 100)
        self.file("dź.txt", 1000)
        status, screen = self.vesk([self.dos() + "\\*.*", "/S"])
        self.assertEqual(status, 0, screen)
        self.assertIn(NOT_EXAMINED + self.dos().upper() + "\\?", screen)
        self.assertIn("Trovati 3 files *.*", screen)
        self.assertIn("Occupano 1.110 bytes", screen)

    def test_a_target_ends_the_run_with_its_own_error(self):
        self.file("Łódź/B.TXT", 20)
        self.file("Lodz/B.TXT", 20)  # what best fit would have counted
        for target in ("Łódź\\*.*", self.dos("Łódź"), "+" + self.dos("Łukasz.txt")):
            with self.subTest(target=target):
                status, screen = self.vesk([target])
                self.assertEqual(status, 1, screen)
                self.assertIn(LOST_NAME, screen)
                self.assertNotIn("Unita'", screen)
        self.assertEqual(sorted(os.listdir(self.root)), ["Lodz", "Łódź"])

    def test_a_working_directory_ends_the_run_unless_the_target_has_a_root(self):
        self.file("A.TXT", 10)
        here = self.dir("Łódź")
        self.file("Łódź/B.TXT", 20)
        for args in ([], ["*.TXT"], ["\\" + self.dos()[3:] + "\\*.*"]):
            with self.subTest(args=args):
                status, screen = self.vesk(args, cwd=here)
                self.assertEqual(status, 1, screen)
                self.assertIn(LOST_NAME + self.dos() + "\\?", screen)
        status, screen = self.vesk([self.dos() + "\\*.*"], cwd=here)
        self.assertEqual(status, 0, screen)
        self.assertIn("Quantita' : 1", screen)

    def test_tmp_outside_the_code_page_is_passed_over_for_temp(self):
        # Read by best fit, TMP named ...\Lukasz\Temp, which the program
        # then made: a stray tree, left behind. Now TEMP is taken, here a
        # directory not made yet, so that its making shows that it was.
        self.file("T/SUB/F.TXT", 5)
        self.set_user_variable("TMP", self.dos("Łukasz", "Temp"))
        self.set_user_variable("TEMP", self.dos("tmp", "new"))
        status, screen = self.vesk([self.dos("T"), "/S", "/V"])
        self.assertEqual(status, 0, screen)
        self.assertIn("Trovati 1 files *.*", screen)
        self.assertEqual(sorted(os.listdir(self.root)), ["T", "tmp"])
        self.assertEqual(os.listdir(self.path("tmp", "new")), [])


class DrivesTest(Win32FilesCase):
    def drive_c(self, *pieces):
        return os.path.join(self.prefix.path, "drive_c", *pieces)

    def test_a_lower_case_drive_letter_is_shown_upper_case(self):
        # cmd keeps "c:\lc" as typed; editors hand a program such a
        # directory too.
        os.makedirs(self.drive_c("lc", "sub"))
        with open(self.drive_c("lc", "sub", "F.TXT"), "wb") as f:
            f.write(b"12345")
        command = "cd /d c:\\lc & " + dos(PROGRAM) + " /S"
        status, screen = self.wine(["cmd", "/c", command])
        self.assertEqual(status, 0, screen)
        self.assertIn("Percorso  : C:\\lc\\sub\\", screen)
        self.assertIn("Unita'         : C\n", screen + "\n")
        self.assertNotIn("c:\\", screen)

    def test_a_path_with_a_root_of_its_own_is_summarised_by_that_root(self):
        # Started on drive C:, a target under the root "\\?\Z:" (the form of
        # a rooted path Wine accepts; a share's is "\\SERVER\SHARE") gets
        # that root's figures and name, not those of the current drive. The
        # free space is what this user can still write (f_bavail, as Wine
        # reports a Unix drive), not the blocks kept for root as well.
        self.file("D/F.TXT", 7)
        os.makedirs(self.drive_c("lc"))
        target = "\\\\?\\" + self.dos("D").upper() + "\\*.*"
        status, screen = self.wine(["cmd", "/c", "cd /d c:\\lc & " + dos(PROGRAM) + " " + target])
        disk = os.statvfs(self.root)
        self.assertEqual(status, 0, screen)
        self.assertIn("Unita'         : \\\\?\\Z:\n", screen + "\n")
        size = disk.f_blocks * disk.f_frsize
        self.assertIn("Dimensione     : %s bytes" % expect.grouped(size), screen)
        # Other processes write meanwhile; the blocks kept for root are far
        # more than they change (5% of a disk by default).
        free = expect.shown_free(screen.split("\n"))
        self.assertLess(abs(free - disk.f_bavail * disk.f_frsize), 256 * expect.MB, screen)


class LinksTest(Win32FilesCase):
    def test_directory_links_are_not_followed(self):
        # Wine reports a Unix symbolic link as a reparse point without its
        # tag; the walk takes it for a link, since one that leads back up
        # would make the walk endless.
        self.file("D/F.TXT", 3)
        os.symlink("..", self.path("D", "UP"))
        os.symlink("D", self.path("ALSO"))
        status, screen = self.vesk([self.dos() + "\\*.*", "/S", "/V"])
        self.assertEqual(status, 0, screen)
        self.assertIn("Trovati 1 files *.*", screen)


if __name__ == "__main__":
    unittest.main()
