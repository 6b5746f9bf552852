#include "platform/posix/wildcard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NameOrder, DotsFirstThenUpperCasedBytes) {
  std::vector<std::string> names = {"b.txt",  "_x",    "A.TXT", "..",   "a", "Zeta",
                                    "~tilde", "!bang", ".",     "\xe0", "B", "b"};
  std::sort(names.begin(), names.end(), name_before);
  // "_" (0x5F) sorts after the letters once they are upper-cased (0x41-0x5A)
  // and before "~"; "!" comes before every letter; bytes past 127 come last;
  // "B" and "b" fold alike and keep their byte order.
  const std::vector<std::string> expected = {".", "..",    "!bang", "a",  "A.TXT",  "B",
                                             "b", "b.txt", "Zeta",  "_x", "~tilde", "\xe0"};
  EXPECT_EQ(names, expected);
}

TEST(NameOrder, EqualIgnoringCaseFoldsOnlyAToZ) {
  EXPECT_TRUE(equal_ignoring_case("Data.TXT", "DATA.txt"));
  EXPECT_FALSE(equal_ignoring_case("DATA", "DATA1"));
  EXPECT_FALSE(equal_ignoring_case("\xe8", "\xc8"));  // accented letters keep their case
  EXPECT_FALSE(equal_ignoring_case("[", "{"));        // 0x5B and 0x7B differ by the case bit
}

}  // namespace
