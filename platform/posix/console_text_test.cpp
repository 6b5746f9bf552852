/*
 * Checks render_console_text against tables of cases. Each case starts the cursor at a given
 * column on a 10-column terminal, renders its text, and compares the bytes sent and the column
 * left. The program's own text is the default kind; the C1 table runs under both kinds, and the
 * last table under literal text only.
 */
#include "platform/posix/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RenderCase {
  const char* label;
  int start_column;
  std::string text;
  std::string shown;  // the bytes the terminal receives
  int column;         // the cursor column afterwards
};

std::string render(std::string_view text, ConsoleCursor& cursor, TextKind kind = TextKind::kOwn) {
  // The buffer is sized by the bound of kRenderedBytesPerByte output bytes per input byte, then
  // cut to the count the call returns, so the string holds exactly the bytes sent.
  std::string out(text.size() * kRenderedBytesPerByte, '\0');
  out.resize(render_console_text(text, kind, cursor, out.data()));
  return out;
}

void check(const RenderCase& c, TextKind kind = TextKind::kOwn) {
  SCOPED_TRACE(c.label);
  ConsoleCursor cursor;
  // A width of 10 keeps wrap cases short: "0123456789ab" from column 1 fills ten columns, gets
  // "\r\n", and "ab" leaves the cursor in column 3.
  cursor.width = 10;
  cursor.column = c.start_column;
  EXPECT_EQ(render(c.text, cursor, kind), c.shown);
  EXPECT_EQ(cursor.column, c.column);
}

TEST(ConsoleText, FollowsTheColumnTheWayAWin32ConsoleDoes) {
  const RenderCase cases[] = {
      {"plain text", 1, "abc", "abc", 4},
      {"from the start column", 5, "abc", "abc", 8},
      {"CR", 1, "ab\rc", "ab\rc", 2},
      {"BS", 1, "ab\b", "ab\b", 2},
      {"BS in column 1 stays", 1, "\bx", "x", 2},
      {"BEL is not shown", 1, "a\ab", "ab", 3},
      {"ESC as its glyph", 1, "\x1b[2J", "\u2190[2J", 5},
      {"tab as its glyph", 1, "\tx", "\u25CBx", 3},
      {"NUL as a blank", 1, std::string("\0x", 2), " x", 3},
      {"DEL as its glyph", 1, "\x7f", "\u2302", 2},
      {"control 20 as its glyph", 1, "\x14", "\u00B6", 2},
      {"UTF-8 takes one column", 1, "citt\xc3\xa0", "citt\xc3\xa0", 6},
      {"a byte past 127 alone", 1, "\xe8x", "\xe8x", 3},
  };
  for (const RenderCase& c : cases) check(c);
}

TEST(ConsoleText, WrapsAtTheLastColumnAndMovesTheTerminalThere) {
  // The last case starts in column 12 on width 10, as after a shrink. The room is then taken as
  // one column, so "a" wraps at once and "b" ends in column 2.
  const RenderCase cases[] = {
      {"fills the row", 1, "0123456789", "0123456789\r\n", 1},
      {"goes on in the next row", 1, "0123456789ab", "0123456789\r\nab", 3},
      {"from column 9", 9, "ab", "ab\r\n", 1},
      {"a UTF-8 letter in the last column", 9, "a\xc3\xa8x", "a\xc3\xa8\r\nx", 2},
      {"a glyph in the last column", 10, "\x1b", "\u2190\r\n", 1},
      {"line end", 4, "ab\r\n", "ab\r\n", 1},
      {"LF keeps the column", 3, "ab\nc", "ab\nc", 6},
      {"a row and a half", 1, "0123456789abcdefghijklmno", "0123456789\r\nabcdefghij\r\nklmno", 6},
      {"past the last column after a shrink", 12, "ab", "a\r\nb", 2},
  };
  for (const RenderCase& c : cases) check(c);
}

// No C1 control reaches the terminal, in any kind of text: a raw byte
// 0x80-0x9F outside a UTF-8 character and U+0080-U+009F in UTF-8 both show as
// code page 437's character for their number.
TEST(ConsoleText, ShowsC1ControlsAsCharacters) {
  // The surrogate case shows the byte-by-byte fallback. ED followed by A0 is refused as UTF-8, so
  // ED and A0 each pass unchanged in one column, and the stray 80 becomes the picture for its
  // number, ending in column 4.
  const RenderCase cases[] = {
      {"CSI in UTF-8", 1,
       "\xc2\x9b"
       "2J",
       "\u00A2"
       "2J",
       4},
      {"OSC in UTF-8", 1,
       "a\xc2\x9d"
       "b",
       "a\u00A5b", 4},
      {"U+0080", 1, "\xc2\x80", "\u00C7", 2},
      {"raw CSI", 1,
       "\x9b"
       "2J",
       "\u00A2"
       "2J",
       4},
      {"raw 0x80 and 0x9F", 1, "\x80\x9f", "\u00C7\u0192", 3},
      {"a lead byte cut short, then CSI", 1, "\xe2\x9bx", "\xe2\u00A2x", 4},
      {"an overlong CSI", 1, "\xc1\x9b", "\xc1\u00A2", 3},
      {"U+00A0 is no control", 1, "\xc2\xa0", "\xc2\xa0", 2},
      {"a three-byte character", 1, "\xe2\x82\xac", "\xe2\x82\xac", 2},
      {"a four-byte character", 1, "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", 2},
      {"a surrogate is not UTF-8", 1, "\xed\xa0\x80", "\xed\xa0\u00C7", 4},
  };
  // None of these texts holds CR, LF, BS or BEL, so both kinds must give the same bytes and
  // column.
  for (TextKind kind : {TextKind::kOwn, TextKind::kLiteral}) {
    for (const RenderCase& c : cases) check(c, kind);
  }
}

// A literal text quotes a name: none of its bytes acts, and the others show
// as they do in the program's own texts.
TEST(ConsoleText, ALiteralTextShowsEveryControlAsAPicture) {
  // Each picture takes one column: CR from column 3 leaves "ab" ending at 5, the picture at 6 and
  // "c" in column 7.
  const RenderCase cases[] = {
      {"CR", 3, "ab\rc", "ab\u266Ac", 7},
      {"LF", 1, "a\nb", "a\u25D9b", 4},
      {"CR LF", 1, "a\r\n", "a\u266A\u25D9", 4},
      {"BS", 2, "a\b", "a\u25D8", 4},
      {"BEL", 1, "\a", "\u2022", 2},
      {"TAB", 1, "\t", "\u25CB", 2},
      {"ESC", 1, "\x1b[2J", "\u2190[2J", 5},
      {"DEL", 1, "\x7f", "\u2302", 2},
      {"a picture wraps like a letter", 10, "\r", "\u266A\r\n", 1},
      {"plain text", 1, "Percorso", "Percorso", 9},
  };
  for (const RenderCase& c : cases) check(c, TextKind::kLiteral);
}

}  // namespace
