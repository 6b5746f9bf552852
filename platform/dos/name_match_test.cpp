#include "platform/dos/name_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Names of one directory, "." and ".." included; "a." is a Linux name only
// (Windows drops a final dot when it creates a file).
const std::vector<std::string> kNames = {".",     "..",     "a",         "aa",           "abc",
                                         ".a",    "a.",     "a.b",       "a.bc",         "ab.c",
                                         "a.b.c", "README", "notes.txt", "notes.txt.bak"};

struct PatternCase {
  const char* pattern;
  std::vector<std::string> matches;  // in the order of kNames
};

TEST(WildcardMatch, FindsTheNamesADirectorySearchOnWindowsFinds) {
  const std::vector<std::string> all = kNames;
  const PatternCase cases[] = {
      {"*", all},
      {"*.*", all},  // becomes "*": the names without a dot too
      {"*.*.", all},
      {"*.*.*", all},  // <"<"*: each DOS_DOT may match at the end of the name
      // "*." is DOS_STAR alone: no dot but the last, and that one only at the
      // very end. (Wine 8 lets "*." match every name.)
      {"*.", {".", "..", "a", "aa", "abc", "a.", "README"}},
      {"<", {".", "..", "a", "aa", "abc", "a.", "README"}},  // DOS_STAR typed
      // "?" is DOS_QM: one character other than a dot, or nothing at the end
      // or before a dot. (Wine 8: exactly one character, so "a?" misses a.)
      {"?", {"a"}},
      {">", {"a"}},
      {"??", {"a", "aa"}},
      {"??.", {"a", "aa"}},  // not ".a": DOS_QM never takes a dot
      {"?.", {"a"}},
      {"a?", {"a", "aa"}},
      {"a??", {"a", "aa", "abc"}},
      {"?.b", {"a.b"}},
      // "." before a wildcard is DOS_DOT, which also matches at the end of
      // the name: "*.?" finds the names without an extension too.
      {"*.?", {".", "..", "a", "aa", "abc", ".a", "a.", "a.b", "ab.c", "a.b.c", "README"}},
      {"*.??", {".", "..", "a", "aa", "abc", ".a", "a.", "a.b", "a.bc", "ab.c", "a.b.c", "README"}},
      {"a.*", {"a", "a.", "a.b", "a.bc", "a.b.c"}},
      {"a\"*", {"a", "a.", "a.b", "a.bc", "a.b.c"}},  // DOS_DOT typed
      {"a\"", {"a", "a."}},
      {".*", {".", "..", ".a"}},
      // DOS_STAR takes every dot but the last, and may stop at any of them.
      {"*.b", {"a.b"}},
      {"*.b*", {"a.b", "a.bc", "a.b.c", "notes.txt.bak"}},
      {"*.TXT", {"notes.txt"}},  // case never counts
      // A "*" before anything but a dot stays a plain "*".
      {"*a", {"a", "aa", ".a"}},
      {"a*", {"a", "aa", "abc", "a.", "a.b", "a.bc", "ab.c", "a.b.c"}},
      {"*c", {"abc", "a.bc", "ab.c", "a.b.c"}},
      // Without wildcards: the name itself, ignoring case; a final dot goes.
      {"readme", {"README"}},
      {"README.", {"README"}},
      {"NOTES.TXT", {"notes.txt"}},
      {"notes.tx", {}},
      {".", {"."}},
      {"..", {".."}},
  };
  for (const PatternCase& c : cases) {
    std::vector<std::string> found;
    for (const std::string& name : kNames) {
      if (wildcard_match(c.pattern, name)) found.push_back(name);
    }
    EXPECT_EQ(found, c.matches) << "pattern \"" << c.pattern << "\"";
  }
}

TEST(WildcardMatch, ComparesBytesPast127AsThemselves) {
  EXPECT_TRUE(wildcard_match("\xe8*", "\xe8t\xe0"));
  EXPECT_FALSE(wildcard_match("\xc8*", "\xe8t\xe0"));  // accented letters keep their case
  EXPECT_FALSE(wildcard_match("[*", "{x"));            // 0x5B and 0x7B differ by the case bit
}

TEST(WildcardMatch, LongestNamesAndEmptyTexts) {
  const std::string longest(255, 'x');
  EXPECT_TRUE(wildcard_match("*.", longest));
  EXPECT_TRUE(wildcard_match(longest, longest));
  EXPECT_TRUE(wildcard_match(std::string(254, '?') + "x", longest));
  EXPECT_FALSE(wildcard_match("*", longest + "x"));  // no DOS name is so long
  EXPECT_FALSE(wildcard_match("", "a"));
  EXPECT_FALSE(wildcard_match("*", ""));
}

TEST(WildcardMatch, HasWildcardsSeesTheDosWildcardsToo) {
  for (const char* piece : {"*.TXT", "A?", "A<", "A>", "A\"B"}) {
    EXPECT_TRUE(has_wildcards(piece)) << piece;
  }
  for (const char* piece : {"NOTES.TXT", "[a]", "A.B."}) {
    EXPECT_FALSE(has_wildcards(piece)) << piece;
  }
}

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
