/*
 * Checks the DOS character rules against chosen bytes, including control codes, the neighbours of
 * the letters and bytes above 127, and sweeps fold_case over every byte value, so that a change to
 * the sets or to the folding shows.
 */
#include "zazaz32/dos_chars.h"

#include <gtest/gtest.h>

namespace {

TEST(FoldCase, OnlyAToZChange) {
  const struct {
    char in, out;
  } cases[] = {
      {'a', 'A'}, {'m', 'M'},   {'z', 'Z'},       {'A', 'A'},       {'Z', 'Z'},
      {'`', '`'}, {'{', '{'},   {'@', '@'},       {'[', '['},       {'_', '_'},
      {'1', '1'}, {'\0', '\0'}, {'\xe8', '\xe8'}, {'\xc8', '\xc8'}, {'\xff', '\xff'},
  };
  for (const auto& c : cases) EXPECT_EQ(fold_case(c.in), c.out) << static_cast<int>(c.in);
  int changed = 0;
  // All 256 byte values are folded: exactly the 26 letters a to z may change, so folding an
  // accented byte or a neighbour such as "`" or "{" would raise the count.
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    if (fold_case(c) != c) ++changed;
  }
  EXPECT_EQ(changed, 26);
}

TEST(DosChars, ReservedAndWildcards) {
  const struct {
    char c;
    bool reserved, wildcard, search_wildcard;
  } cases[] = {
      {'\0', true, false, false},    {'\x1f', true, false, false}, {'/', true, false, false},
      {':', true, false, false},     {'|', true, false, false},    {'*', false, true, false},
      {'?', false, true, false},     {'<', false, true, true},     {'>', false, true, true},
      {'"', false, true, true},      {' ', false, false, false},   {'\\', false, false, false},
      {'.', false, false, false},    {'A', false, false, false},   {'\x7f', false, false, false},
      {'\xe8', false, false, false},
  };
  // "<", ">" and the double quote must test true for both wildcard checks, since dos_char_wildcard
  // takes in both sets.
  for (const auto& c : cases) {
    EXPECT_EQ(dos_char_reserved(c.c), c.reserved) << static_cast<int>(c.c);
    EXPECT_EQ(dos_char_wildcard(c.c), c.wildcard) << static_cast<int>(c.c);
    EXPECT_EQ(dos_char_search_wildcard(c.c), c.search_wildcard) << static_cast<int>(c.c);
  }
}

}  // namespace
