#include "platform/console_chars.h"

#include <gtest/gtest.h>

namespace {

struct CharCase {
  const char* label;
  char16_t unit;
  ConsoleCharKind kind;
  char16_t shown;  // looked at for kShown only
};

TEST(ConsoleChars, ControlsActOrShowAsPictures) {
  const CharCase cases[] = {
      {"CR", u'\r', ConsoleCharKind::kCarriageReturn, 0},
      {"LF", u'\n', ConsoleCharKind::kLineFeed, 0},
      {"BS", u'\b', ConsoleCharKind::kBackspace, 0},
      {"BEL is not shown", u'\a', ConsoleCharKind::kDropped, 0},
      {"NUL as a blank", u'\0', ConsoleCharKind::kShown, u' '},
      {"ESC as an arrow, never a sequence", u'\x1b', ConsoleCharKind::kShown, u'\u2190'},
      {"tab as its picture", u'\t', ConsoleCharKind::kShown, u'\u25CB'},
      {"code 1", u'\x01', ConsoleCharKind::kShown, u'\u263A'},
      {"code 20", u'\x14', ConsoleCharKind::kShown, u'\u00B6'},
      {"code 31", u'\x1f', ConsoleCharKind::kShown, u'\u25BC'},
      {"DEL", u'\x7f', ConsoleCharKind::kShown, u'\u2302'},
      {"C1 CSI", u'\u009b', ConsoleCharKind::kShown, u'\uFFFD'},
      {"C1 first", u'\u0080', ConsoleCharKind::kShown, u'\uFFFD'},
      {"C1 last", u'\u009f', ConsoleCharKind::kShown, u'\uFFFD'},
      {"space", u' ', ConsoleCharKind::kShown, u' '},
      {"tilde", u'~', ConsoleCharKind::kShown, u'~'},
      {"no-break space", u'\u00a0', ConsoleCharKind::kShown, u'\u00a0'},
      {"a grave", u'\u00e0', ConsoleCharKind::kShown, u'\u00e0'},
      {"euro", u'\u20ac', ConsoleCharKind::kShown, u'\u20ac'},
      {"L with stroke", u'\u0141', ConsoleCharKind::kShown, u'\u0141'},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.label);
    const ConsoleChar got = console_char(c.unit);
    EXPECT_EQ(got.kind, c.kind);
    if (c.kind == ConsoleCharKind::kShown) {
      EXPECT_EQ(got.shown, c.shown);
    }
  }
}

TEST(ConsoleChars, NoControlCodeReachesTheConsoleAsItIs) {
  // Whatever a name or a variable holds, the console is given no control
  // code but CR, LF and BS, so no sequence can start.
  for (int unit = 0; unit <= 0xFFFF; ++unit) {
    const ConsoleChar got = console_char(static_cast<char16_t>(unit));
    if (got.kind != ConsoleCharKind::kShown) continue;
    EXPECT_FALSE(got.shown < 0x20 || (got.shown >= 0x7F && got.shown <= 0x9F)) << unit;
  }
}

}  // namespace
