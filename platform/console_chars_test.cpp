#include "platform/console_chars.h"

#include <gtest/gtest.h>

namespace {

constexpr ConsoleCharKind kShown = ConsoleCharKind::kShown;

struct CharCase {
  const char* label;
  char16_t unit;
  ConsoleCharKind kind;  // in the program's own text
  char16_t shown;        // when kind is kShown, and always in literal text
};

TEST(ConsoleChars, ControlsActOrShowAsPictures) {
  const CharCase cases[] = {
      {"CR", u'\r', ConsoleCharKind::kCarriageReturn, u'\u266A'},
      {"LF", u'\n', ConsoleCharKind::kLineFeed, u'\u25D9'},
      {"BS", u'\b', ConsoleCharKind::kBackspace, u'\u25D8'},
      {"BEL", u'\a', ConsoleCharKind::kDropped, u'\u2022'},
      {"NUL as a blank", u'\0', kShown, u' '},
      {"ESC as an arrow, never a sequence", u'\x1b', kShown, u'\u2190'},
      {"tab as its picture", u'\t', kShown, u'\u25CB'},
      {"code 1", u'\x01', kShown, u'\u263A'},
      {"code 20", u'\x14', kShown, u'\u00B6'},
      {"code 31", u'\x1f', kShown, u'\u25BC'},
      {"DEL", u'\x7f', kShown, u'\u2302'},
      {"C1 CSI", u'\u009b', kShown, u'\uFFFD'},
      {"C1 first", u'\u0080', kShown, u'\uFFFD'},
      {"C1 last", u'\u009f', kShown, u'\uFFFD'},
      {"space", u' ', kShown, u' '},
      {"tilde", u'~', kShown, u'~'},
      {"no-break space", u'\u00a0', kShown, u'\u00a0'},
      {"a grave", u'\u00e0', kShown, u'\u00e0'},
      {"euro", u'\u20ac', kShown, u'\u20ac'},
      {"L with stroke", u'\u0141', kShown, u'\u0141'},
  };
  for (const CharCase& c : cases) {
    SCOPED_TRACE(c.label);
    const ConsoleChar own = console_char(c.unit, false);
    EXPECT_EQ(own.kind, c.kind);
    if (c.kind == kShown) {
      EXPECT_EQ(own.shown, c.shown);
    }
    const ConsoleChar literal = console_char(c.unit, true);
    EXPECT_EQ(literal.kind, kShown);
    EXPECT_EQ(literal.shown, c.shown);
  }
}

TEST(ConsoleChars, NoControlCodeReachesTheConsoleAsItIs) {
  // Whatever a name or a variable holds, the console is given no control
  // code but CR, LF and BS of the program's own text, so no sequence can
  // start.
  for (bool literal : {false, true}) {
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
      const ConsoleChar got = console_char(static_cast<char16_t>(unit), literal);
      if (got.kind != kShown) {
        EXPECT_FALSE(literal) << unit;
        continue;
      }
      EXPECT_FALSE(got.shown < 0x20 || (got.shown >= 0x7F && got.shown <= 0x9F)) << unit;
    }
  }
}

}  // namespace
