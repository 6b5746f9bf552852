// What the Windows build's platform services promise, against a real scratch
// directory: enumeration, attributes, directories, drives, files and the
// environment, through platform.h only.
//
// Run under Wine by ctest. Where Wine 8 and Windows differ, the cases here
// keep to what both do as Microsoft documents it: names without a short-name
// twin (Wine matches 8.3 names as well), no names beginning with "." (Wine
// reads them as hidden, Windows does not), and of a drive root only its
// directory bit (an NTFS root is hidden and system as well).

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/scan_results.h"
#include "tests/support/scratch_dir_fixture.h"

namespace {

constexpr std::uint16_t kEverything = 0x37;  // files and directories, hidden and system too
constexpr std::uint16_t kAllFiles = 0x26;
constexpr std::uint16_t kPlainFiles = 0x00;

class ServicesTest : public ScratchDirTest {
 protected:
  void TearDown() override {
    // A read-only file would outlive the scratch directory.
    for (const auto& item : std::filesystem::recursive_directory_iterator(native(""))) {
      SetFileAttributesA(item.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    ScratchDirTest::TearDown();
  }

  // data\ with a file of each kind of attribute, set through the service
  // under test (read back by the cases).
  void make_data_tree() {
    make_dir("data\\sub");
    make_file("data\\b.txt", 10);
    make_file("data\\A.TXT", 3);
    make_file("data\\hid.txt", 1);
    make_file("data\\sys.dat", 2);
    make_file("data\\both.dat", 4);
    make_file("data\\ro.txt", 5);
    make_file("data\\Zeta", 6);
    make_file("data\\_under", 7);
    write_attributes(dos("data\\hid.txt"), kAttrArchive | kAttrHidden);
    write_attributes(dos("data\\sys.dat"), kAttrArchive | kAttrSystem);
    write_attributes(dos("data\\both.dat"), kAttrArchive | kAttrHidden | kAttrSystem);
    write_attributes(dos("data\\ro.txt"), kAttrArchive | kAttrReadOnly);
    ASSERT_EQ(os_status(), 0);
  }

  // The number of the drive holding the scratch directory (1 A:, 3 C: ...),
  // and of a drive this system does not have.
  int own_drive() const { return dos_root().at(1) - 'A' + 1; }
  static int missing_drive() {
    DWORD present = GetLogicalDrives();
    for (int d = 26; d >= 3; --d) {
      if ((present & (DWORD{1} << (d - 1))) == 0) return d;
    }
    return 0;
  }
  static std::filesystem::path cwd() { return std::filesystem::current_path(); }
};

TEST_F(ServicesTest, DeliversEveryEntryInOrderOfTheUpperCasedNames) {
  make_data_tree();
  const std::vector<Seen> expected = {
      {".", 0, 0x10},        {"..", 0, 0x10},      {"A.TXT", 3, 0x20},  {"b.txt", 10, 0x20},
      {"both.dat", 4, 0x26}, {"hid.txt", 1, 0x22}, {"ro.txt", 5, 0x21}, {"sub", 0, 0x10},
      {"sys.dat", 2, 0x24},  {"Zeta", 6, 0x20},    {"_under", 7, 0x20},
  };
  EXPECT_EQ(scan(dos("data\\*.*"), kEverything), expected);
  EXPECT_EQ(scan(dos("DATA\\*"), kEverything), expected);
}

TEST_F(ServicesTest, TheMaskLeavesOutWhatItLacks) {
  make_data_tree();
  EXPECT_EQ(names(scan(dos("data\\*.*"), kAllFiles)),
            (std::vector<std::string>{"A.TXT", "b.txt", "both.dat", "hid.txt", "ro.txt", "sys.dat",
                                      "Zeta", "_under"}));
  EXPECT_EQ(names(scan(dos("data\\*.*"), kPlainFiles)),
            (std::vector<std::string>{"A.TXT", "b.txt", "ro.txt", "Zeta", "_under"}));
  EXPECT_EQ(names(scan(dos("data\\*.TXT"), kPlainFiles)),
            (std::vector<std::string>{"A.TXT", "b.txt", "ro.txt"}));
}

TEST_F(ServicesTest, TheDirectoryWalkGivesOnlyDirectories) {
  make_data_tree();
  make_dir("data\\Another");
  std::vector<std::string> seen;
  DirEntry entry;
  for (bool more = scan_dirs_first(dos("data\\*.*"), entry); more; more = scan_dirs_next(entry)) {
    EXPECT_NE(entry.attr & kAttrDirectory, 0) << entry.name.str();
    seen.push_back(entry.name.str());
  }
  EXPECT_NE(os_status(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "Another", "sub"}));
}

TEST_F(ServicesTest, SizesAreTheRealLengthsPastFourGigabytes) {
  constexpr std::int64_t kFiveGiB = std::int64_t{5} << 30;
  // Never written: sparse under Wine on ext4; on NTFS it takes the space for
  // the test's length.
  make_file("big.bin", static_cast<std::uintmax_t>(kFiveGiB));
  EXPECT_EQ(scan(dos("BIG.BIN"), kAllFiles), (std::vector<Seen>{{"big.bin", kFiveGiB, 0x20}}));
}

TEST_F(ServicesTest, WhatCannotBeListedGivesNoEntryAndAStatus) {
  make_file("f.txt", 1);
  const Str255 patterns[] = {dos("no-such-dir\\*.*"), dos("f.txt\\*.*"), dos("*.none")};
  for (const Str255& pattern : patterns) {
    SCOPED_TRACE(pattern.str());
    DirEntry entry;
    EXPECT_FALSE(scan_first(pattern, kEverything, entry));
    EXPECT_NE(os_status(), 0);
  }
}

TEST_F(ServicesTest, ANewScanAbandonsTheOneBefore) {
  make_data_tree();
  DirEntry entry;
  ASSERT_TRUE(scan_first(dos("data\\*.TXT"), kAllFiles, entry));
  ASSERT_TRUE(scan_first(dos("data\\*.DAT"), kAllFiles, entry));
  EXPECT_EQ(entry.name, Str255("both.dat"));
  ASSERT_TRUE(scan_next(entry));
  EXPECT_EQ(entry.name, Str255("sys.dat"));
  EXPECT_FALSE(scan_next(entry));
}

TEST_F(ServicesTest, AttributesAreReadAndWrittenAndFailuresSetTheStatus) {
  make_data_tree();
  const struct {
    Str255 path;
    std::uint16_t attr;
  } cases[] = {
      {dos("data"), 0x10},         {dos("DATA\\"), 0x10},        {dos("data\\both.dat"), 0x26},
      {dos("data\\RO.TXT"), 0x21}, {dos("data\\hid.txt"), 0x22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.str());
    EXPECT_EQ(read_attributes(c.path), c.attr);
    EXPECT_EQ(os_status(), 0);
  }
  EXPECT_NE(read_attributes(dos_root().copy(1, 3)) & kAttrDirectory, 0);  // the drive's root
  write_attributes(dos("data\\both.dat"), kAttrArchive);
  EXPECT_EQ(os_status(), 0);
  EXPECT_EQ(read_attributes(dos("data\\both.dat")), 0x20);
  const Str255 failing[] = {dos("data\\none"), dos("data\\b.txt\\x")};
  for (const Str255& path : failing) {
    SCOPED_TRACE(path.str());
    EXPECT_EQ(read_attributes(path), 0);
    EXPECT_NE(os_status(), 0);
    write_attributes(path, kAttrArchive);
    EXPECT_NE(os_status(), 0);
  }
}

TEST_F(ServicesTest, EnterDirMovesTheCurrentDirectoryAndFailuresBlockUntilRead) {
  make_dir("sub\\deeper");
  make_file("file", 1);
  std::filesystem::path root = cwd();
  EXPECT_EQ(current_directory(0).str(), root.string());
  EXPECT_EQ(current_directory(own_drive()).str(), root.string());
  enter_dir("SUB");  // as typed: Windows keeps the case given
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(current_directory(0).str(), dos("SUB").str());
  EXPECT_TRUE(std::filesystem::equivalent(cwd(), root / "sub"));
  enter_dir(dos("sub\\deeper"));
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(cwd(), root / "sub" / "deeper");
  enter_dir("..\\..");
  enter_dir("");  // nothing at all
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(cwd(), root);
  const Str255 failing[] = {"missing", "file"};
  for (const Str255& path : failing) {
    SCOPED_TRACE(path.str());
    enter_dir(path);
    EXPECT_NE(io_status(), 0);
    EXPECT_EQ(cwd(), root);
  }
  enter_dir("missing");
  enter_dir("sub");  // does nothing while the failure is unread
  EXPECT_EQ(cwd(), root);
  EXPECT_EQ(io_status(), kErrFileNotFound);
  enter_dir("sub");
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(cwd(), root / "sub");
}

TEST_F(ServicesTest, CreateDirMakesOneLevel) {
  make_dir("parent");
  create_dir(dos("PARENT\\New"));
  EXPECT_EQ(io_status(), 0);
  EXPECT_TRUE(std::filesystem::is_directory(native("parent\\New")));
  create_dir(dos("parent\\NEW"));  // exists in another case
  EXPECT_NE(io_status(), 0);
  create_dir(dos("a\\b"));  // no level above it
  EXPECT_NE(io_status(), 0);
  EXPECT_FALSE(exists("a"));
  create_dir("");
  EXPECT_EQ(io_status(), 0);
}

TEST_F(ServicesTest, DrivesGiveTheirSizesAndAMissingOneFails) {
  const Str255 own(std::string(1, dos_root().at(1)));
  std::int64_t capacity = drive_capacity(own);
  EXPECT_GT(capacity, 0);
  EXPECT_EQ(drive_capacity(Str255(std::string(1, static_cast<char>(own.at(1) - 'A' + 'a')))),
            capacity);  // either case names the drive
  std::int64_t free_bytes = drive_free(own);
  EXPECT_GE(free_bytes, 0);
  EXPECT_LE(free_bytes, capacity);
  int missing = missing_drive();
  ASSERT_NE(missing, 0) << "every drive letter is in use";
  Str255 letter(std::string(1, static_cast<char>('A' + missing - 1)));
  SCOPED_TRACE(letter.str());
  EXPECT_EQ(drive_capacity(letter), -1);
  EXPECT_EQ(drive_free(letter), -1);
  EXPECT_EQ(current_directory(missing).str(), letter.str() + ":\\");  // its root
  enter_dir(letter + Str255(":"));
  EXPECT_NE(io_status(), 0);
  EXPECT_EQ(cwd().string(), dos_root().str());
}

TEST_F(ServicesTest, RemoveFileRemovesFilesOnly) {
  make_file("list.tmp", 1);
  remove_file(dos("LIST.TMP"));
  EXPECT_FALSE(exists("list.tmp"));
  make_dir("dir");
  remove_file(dos("dir"));  // a directory is no file
  EXPECT_TRUE(exists("dir"));
  remove_file(dos("none"));  // nothing there: nothing happens
}

TEST_F(ServicesTest, EnvironmentNamesMatchWhateverTheirCase) {
  set_env("Vesk_Probe", "C:\\TMP");
  unset_env("VESK_ABSENT");
  EXPECT_EQ(env_lookup("VESK_PROBE").str(), "C:\\TMP");
  EXPECT_EQ(env_lookup("vesk_probe").str(), "C:\\TMP");
  EXPECT_EQ(env_lookup("VESK_PROB").str(), "");
  EXPECT_EQ(env_lookup("VESK_ABSENT").str(), "");
  // The entry is cut to 255 characters before its value is taken.
  set_env("VESK_LONG", std::string(300, 'v'));
  EXPECT_EQ(env_lookup("VESK_LONG").str(), std::string(255 - 10, 'v'));
}

TEST_F(ServicesTest, ThePlatformIsWindows) {
  EXPECT_EQ(platform_name().str(), "WIN");
}

}  // namespace
