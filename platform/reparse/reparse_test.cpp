/*
 * Checks reparse_is_link against a table of reparse tags: with the reparse attribute set, each tag
 * must give the verdict in its row, and with the attribute absent every tag, link or not, must
 * give false; each failing expectation prints the row's description.
 */
#include "platform/reparse/reparse.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kDirectory = 0x10;
// The directory bit plus the reparse attribute: the only input under which the tag is looked at.
constexpr std::uint32_t kReparseDirectory = kDirectory | kFileAttributeReparsePoint;

// One row: a description shown on failure, the tag, and the expected verdict.
struct TagCase {
  const char* what;
  std::uint32_t tag;
  bool link;
};

// Tags as Microsoft's winnt.h defines them.
constexpr TagCase kTags[] = {
    {"junction or mount point (IO_REPARSE_TAG_MOUNT_POINT)", 0xA0000003, true},
    {"symbolic link (IO_REPARSE_TAG_SYMLINK)", 0xA000000C, true},
    {"global reparse link (IO_REPARSE_TAG_GLOBAL_REPARSE)", 0xA0000019, true},
    {"WSL symbolic link (IO_REPARSE_TAG_LX_SYMLINK)", 0xA000001D, true},
    {"container link (IO_REPARSE_TAG_WCI_LINK)", 0xA0000027, true},
    {"cloud files placeholder (IO_REPARSE_TAG_CLOUD)", 0x9000001A, false},
    {"OneDrive placeholder (IO_REPARSE_TAG_CLOUD_3)", 0x9000301A, false},
    {"cloud files, last variant (IO_REPARSE_TAG_CLOUD_F)", 0x9000F01A, false},
    {"OneDrive (IO_REPARSE_TAG_ONEDRIVE)", 0x80000021, false},
    {"deduplicated (IO_REPARSE_TAG_DEDUP)", 0x80000013, false},
    {"projected file system (IO_REPARSE_TAG_PROJFS)", 0x9000001C, false},
    {"hierarchical storage (IO_REPARSE_TAG_HSM)", 0xC0000004, false},
    {"container isolation (IO_REPARSE_TAG_WCI)", 0x80000018, false},
    {"tag not told (reserved 0; Wine 8 for a Unix symbolic link)", 0x00000000, true},
};

TEST(ReparseIsLink, OnlyNameSurrogateTagsAreLinks) {
  for (const TagCase& c : kTags) {
    EXPECT_EQ(reparse_is_link(kReparseDirectory, c.tag), c.link) << c.what;
  }
}

TEST(ReparseIsLink, TheTagCountsOnlyWithTheReparseBit) {
  // Without the reparse attribute the field holds nothing of meaning.
  for (const TagCase& c : kTags) {
    // Even tag 0 and the name-surrogate tags give false here, since the attribute is tested before
    // the tag.
    EXPECT_FALSE(reparse_is_link(kDirectory, c.tag)) << c.what;
  }
}

}  // namespace
