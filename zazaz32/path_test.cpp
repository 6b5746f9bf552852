/*
 * Tests for the path functions, mostly as tables of cases run in a loop with SCOPED_TRACE naming
 * the failing input. ExpandTest makes WORK, under the scratch directory, the current directory and
 * sets or clears environment variables, so FEXPAND2, ESPANSIONE and expanded_length can be checked
 * against that known base. PathQueryTest builds a small tree of files and a directory so ISDIR and
 * EXIST answer against real entries. The split and case tests need neither fixture.
 */
#include "zazaz32/path.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir_fixture.h"

namespace {

// Without a ":" there is no drive part, so "\\SRV\SHARE\F.TXT" keeps its server prefix in dir. In
// "DIR.X\F" the "." stands before the last "\", so it stays in dir and is never taken as an
// extension.
TEST(PathOfNameOf, SplitDirectoryFromName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
  } const cases[] = {
      {"C:\\DATA\\*.TXT", "C:\\DATA\\", "*.TXT"},
      {"*.TXT", "", "*.TXT"},
      {"C:*.TXT", "C:", "*.TXT"},
      {"C:DATA\\F.TXT", "C:DATA\\", "F.TXT"},
      {"C:\\", "C:\\", ""},
      {"C:", "C:", ""},
      {"DIR\\SUB\\", "DIR\\SUB\\", ""},
      {"C:\\DATA", "C:\\", "DATA"},
      {"C:/DATA/F.TXT", "C:\\DATA\\", "F.TXT"},
      {"\\\\SRV\\SHARE\\F.TXT", "\\\\SRV\\SHARE\\", "F.TXT"},
      {"ARCHIVE.TAR.GZ", "", "ARCHIVE.TAR.GZ"},
      {"", "", ""},
      {"\\F", "\\", "F"},
      {"DIR.X\\F", "DIR.X\\", "F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("path \"") + c.path + "\"");
    EXPECT_EQ(PATHOF(c.path).str(), c.dir);
    EXPECT_EQ(NAMEOF(c.path).str(), c.name);
  }
}

// The extension starts at the last "." after the last "\". For "ARCHIVE.TAR.GZ" that "." is at 12,
// giving name copy(1, 11) = "ARCHIVE.TAR" and ext ".GZ". For ".profile" the "." is at 1, so name
// is copy(1, 0), the empty text.
TEST(PathSplit, ExtensionRunsFromTheLastDotOfTheName) {
  struct Case {
    const char* path;
    const char* dir;
    const char* name;
    const char* ext;
  } const cases[] = {
      {"C:\\DATA\\F.TXT", "C:\\DATA\\", "F", ".TXT"},
      {"ARCHIVE.TAR.GZ", "", "ARCHIVE.TAR", ".GZ"},
      {"C:\\DIR.X\\NAME", "C:\\DIR.X\\", "NAME", ""},
      {"C:\\X\\CON.TXT", "C:\\X\\", "CON", ".TXT"},
      {"F.", "", "F", "."},
      {".profile", "", "", ".profile"},
      {"a/b/c.d", "a\\b\\", "c", ".d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("path \"") + c.path + "\"");
    PathParts parts = path_split(c.path);
    EXPECT_EQ(parts.dir.str(), c.dir);
    EXPECT_EQ(parts.name.str(), c.name);
    EXPECT_EQ(parts.ext.str(), c.ext);
  }
}

TEST(Upstr, ChangesOnlyAToZ) {
  EXPECT_EQ(UPSTR("c:\\Dir\\f_1.txt").str(), "C:\\DIR\\F_1.TXT");
  EXPECT_EQ(UPSTR("").str(), "");
  // "@", "[", "`" and "{" sit just outside A to Z and a to z, and the high bytes are not ASCII
  // letters, so none of them may change.
  EXPECT_EQ(UPSTR("\xe0\xe8@[`{").str(), "\xe0\xe8@[`{");
  const std::string full(255, 'z');
  EXPECT_EQ(UPSTR(full).str(), std::string(255, 'Z'));
}

// The current directory is WORK inside the scratch directory; TEMP names a
// directory of the drive's root, A and B are x and y, UNDEF is not set.
class ExpandTest : public ScratchDirTest {
 protected:
  // The current directory must change before current_directory(0) is read, so that work_ names
  // WORK. UNDEF is cleared so that no outside environment can define it.
  void SetUp() override {
    ScratchDirTest::SetUp();
    make_dir("WORK");
    std::filesystem::current_path(native("WORK"));
    work_ = current_directory(0).str();
    // The first two characters of work_, the drive letter and ":".
    drive_ = work_.substr(0, 2);
    set_env("TEMP", drive_ + "\\TMP");
    set_env("A", "x");
    set_env("B", "y");
    unset_env("UNDEF");
  }

  std::string work_;   // e.g. Z:\tmp\vesk_test_42\WORK
  std::string drive_;  // e.g. Z:
};

struct ExpandCase {
  std::string text;
  std::string result;
};

TEST_F(ExpandTest, Fexpand2MakesFullPathsWithReferencesReplaced) {
  const std::string scratch = dos_root().str();
  // The drive letter moved to lower case, for example 'Z' - 'A' + 'a' = 'z', to check that the
  // result comes back with it upper-cased.
  const std::string lower_drive = std::string(1, static_cast<char>(drive_[0] - 'A' + 'a')) + ":";
  const ExpandCase cases[] = {
      {"*.TXT", work_ + "\\*.TXT"},
      {"..\\*.TXT", scratch + "\\*.TXT"},
      {"\\DATA", drive_ + "\\DATA"},
      {drive_, work_},
      {drive_ + "\\DATA\\", drive_ + "\\DATA\\"},
      {drive_ + "\\DATA\\..", drive_ + "\\"},
      {drive_ + "\\DATA\\.\\X", drive_ + "\\DATA\\X"},
      {drive_ + "\\..\\..\\X", drive_ + "\\X"},
      {drive_ + "SUB", work_ + "\\SUB"},
      {"DIR\\SUB\\", work_ + "\\DIR\\SUB\\"},
      {".", work_},
      {"", work_ + "\\"},
      {lower_drive + "/dir/f.txt", drive_ + "\\dir\\f.txt"},
      {"%TEMP%\\*.TXT", drive_ + "\\TMP\\*.TXT"},
      {"%temp%\\X", drive_ + "\\TMP\\X"},
      {"%A%%B%", work_ + "\\xy"},
      {"%UNDEF%\\*.TXT", "%UNDEF%\\*.TXT"},
      {"%TEMP%\\%UNDEF%", "%TEMP%\\%UNDEF%"},
      {"50%", "50%"},
      {"%A%\\50%", "%A%\\50%"},
      {"\\\\SRV\\SHARE\\D\\..\\F", "\\\\SRV\\SHARE\\F"},
      {"\\\\SRV\\SHARE\\..\\..", "\\\\SRV\\SHARE\\"},
      {"\\\\SRV", "\\\\SRV\\"},
      {"\\\\", "\\\\"},
      // A drive that cannot be selected starts from its root.
      {"Q:X", "Q:\\X"},
      {"//SRV/SHARE/F", "\\\\SRV\\SHARE\\F"},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(FEXPAND2(c.text).str(), c.result);
  }
}

// Without full no path is formed, so "..\y" stays relative and the empty text stays empty. One
// unknown reference still hands back the whole text unchanged.
TEST_F(ExpandTest, WithoutFullOnlyReferencesAreReplaced) {
  const ExpandCase cases[] = {
      {"%A%\\f.txt", "x\\f.txt"}, {"..\\%B%", "..\\y"},         {"", ""},
      {"%UNDEF%", "%UNDEF%"},     {"%A%%UNDEF%", "%A%%UNDEF%"},
  };
  for (const ExpandCase& c : cases) {
    SCOPED_TRACE("text \"" + c.text + "\"");
    EXPECT_EQ(ESPANSIONE(c.text, false).str(), c.result);
  }
}

// The value of INNER is scanned again: "%A%\%B%" becomes "x\%B%", then "x\y", and that is then
// expanded from work_.
TEST_F(ExpandTest, ValuesHoldingReferencesAreExpandedInTurn) {
  set_env("INNER", "%A%\\%B%");
  EXPECT_EQ(FEXPAND2("%INNER%").str(), work_ + "\\x\\y");
}

// Each of these keeps producing a reference until the pass count reaches kMaxSubstitutions, and
// then the text comes back as given.
TEST_F(ExpandTest, ReferencesThatNeverEndGiveBackTheText) {
  set_env("SELF", "%SELF%");
  set_env("PING", "%PONG%");
  set_env("PONG", "%PING%");
  EXPECT_EQ(FEXPAND2("%SELF%\\X").str(), "%SELF%\\X");
  EXPECT_EQ(FEXPAND2("%PING%").str(), "%PING%");
  EXPECT_EQ(ESPANSIONE("%PONG%", false).str(), "%PONG%");
}

TEST_F(ExpandTest, EveryReferenceOfAFullTextIsReplaced) {
  // 85 references fill 255 characters: the bound on the passes must not cut
  // such a text short.
  std::string text;
  for (int i = 0; i < 85; ++i) text += "%A%";
  ASSERT_EQ(text.size(), 255u);
  // Each pass replaces one reference, so 85 passes stay under the bound of 256.
  EXPECT_EQ(ESPANSIONE(text, false).str(), std::string(85, 'x'));
}

TEST_F(ExpandTest, ResultsAreCutTo255Characters) {
  set_env("LONG", std::string(200, 'L'));
  // Two values of 200 characters make 400, which is cut to the first 255.
  Str255 cut = ESPANSIONE("%LONG%%LONG%", false);
  EXPECT_EQ(cut.str(), std::string(255, 'L'));
  Str255 full = FEXPAND2(std::string(250, 'F'));
  // work_, a "\" and 250 characters are more than 255, so only the start of that text survives.
  EXPECT_EQ(full.str(), (work_ + "\\" + std::string(250, 'F')).substr(0, 255));
}

TEST_F(ExpandTest, ExpandedLengthCountsPastTheCut) {
  const std::string long_name(250, 'F');
  // The current directory, one "\" and the 250 characters, counted past the cut.
  EXPECT_EQ(expanded_length(long_name), work_.size() + 1 + 250);
  EXPECT_EQ(expanded_length("*.TXT"), work_.size() + 6);
  // ".." pieces are taken back before the length is counted.
  EXPECT_EQ(expanded_length(long_name + "\\..\\X"), work_.size() + 2);
  // An absolute path does not use the current directory: 2 for the drive plus 5 for "\DATA".
  EXPECT_EQ(expanded_length(drive_ + "\\DATA"), drive_.size() + 5);
}

// A small tree: a directory with a file in it, files of 5 and 0 bytes and a
// hidden one, all in the scratch directory, which is also the current one.
class PathQueryTest : public ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    make_dir("SUB");
    make_file("SUB\\INNER.DAT", 7);
    make_file("FILE.TXT", 5);
    make_file("EMPTY", 0);
    make_file(".hidden", 3);
  }
};

// "SUB" alone works only because the scratch directory is the current one. copy(1, 3) keeps the
// drive's "X:\". A final single "\" still names the directory.
TEST_F(PathQueryTest, IsdirTrueOnlyForExistingDirectories) {
  struct Case {
    Str255 path;
    bool is_dir;
  } const cases[] = {
      {dos_root(), true},
      {dos("SUB"), true},
      {dos("SUB\\"), true},
      {"SUB", true},
      {dos_root().copy(1, 3), true},  // the drive's root
      {dos("FILE.TXT"), false},
      {dos(".hidden"), false},
      {dos("MISSING"), false},
      {dos("MISSING\\SUB"), false},
      {"", false},
      {"\\\\", false},
      // Doubled backslashes after the start name no directory, even where
      // the system would read them as one.
      {dos_root() + Str255("\\\\SUB"), false},
      {dos("SUB\\\\"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path \"" + c.path.str() + "\"");
    EXPECT_EQ(ISDIR(c.path), c.is_dir);
  }
}

// SUB gives -1 because directories are left out, while EMPTY gives 0, so a zero-length file must
// not look absent.
TEST_F(PathQueryTest, ExistGivesTheSizeOfFilesOnly) {
  struct Case {
    Str255 path;
    std::int64_t size;
  } const cases[] = {
      {dos("FILE.TXT"), 5},
      {"FILE.TXT", 5},
      {dos("SUB\\INNER.DAT"), 7},
      {dos("EMPTY"), 0},
      {dos(".hidden"), 3},
      {dos("SUB"), -1},
      {dos("SUB\\"), -1},
      {dos("MISSING"), -1},
      {"", -1},
      // A final "." or a wildcard names no single file, even with one there.
      {dos("FILE.TXT."), -1},
      {dos("EMPTY."), -1},
      {dos("FILE.*"), -1},
      {dos("FILE.TX?"), -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("path \"" + c.path.str() + "\"");
    EXPECT_EQ(EXIST(c.path), c.size);
  }
}

TEST_F(PathQueryTest, ExistGivesTheRealSizeOfLargeFiles) {
  // Sparse files: their low 32 bits would read as negative or as a small
  // size, and the first would look absent.
  const std::int64_t two_gib = std::int64_t{1} << 31;
  const std::int64_t four_gib_and_one = (std::int64_t{1} << 32) + 1;
  make_file("TWO.GIB", static_cast<std::uintmax_t>(two_gib));
  make_file("FOUR.GIB", static_cast<std::uintmax_t>(four_gib_and_one));
  EXPECT_EQ(EXIST(dos("TWO.GIB")), two_gib);
  EXPECT_EQ(EXIST(dos("FOUR.GIB")), four_gib_and_one);
}

}  // namespace
