/*
 * Turns one UTF-16 code unit into what the console is given: codes 0 to 31 become their pictures
 * from kPictures, DEL its own picture, U+0080 to U+009F the replacement character, and the rest
 * passes unchanged. console_char lets CR, LF and BS act and drops BEL only in the program's own
 * text. control_picture reads the same table.
 */
#include "platform/console_chars.h"

namespace {

// Code page 437's pictures for the codes 0 to 31; 0 is a blank cell.
constexpr char16_t kPictures[32] = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};
constexpr char16_t kDeletePicture = u'\u2302';
constexpr char16_t kReplacement = u'\uFFFD';

// What a code unit from 32 up shows as.
char16_t shown(char16_t unit) {
  if (unit == 0x7F) return kDeletePicture;
  if (unit >= 0x80 && unit <= 0x9F) return kReplacement;
  return unit;
}

}  // namespace

char16_t control_picture(unsigned char code) {
  // Every code from 32 up gives the DEL picture, so 127 and 200 both give U+2302.
  return code < 32 ? kPictures[code] : kDeletePicture;
}

ConsoleChar console_char(char16_t unit, bool literal) {
  // Literal text skips the switch below, so CR shows as U+266A instead of moving the cursor.
  if (literal) return {ConsoleCharKind::kShown, unit < 32 ? kPictures[unit] : shown(unit)};
  switch (unit) {
    case u'\r':
      return {ConsoleCharKind::kCarriageReturn, unit};
    case u'\n':
      return {ConsoleCharKind::kLineFeed, unit};
    case u'\b':
      return {ConsoleCharKind::kBackspace, unit};
    case u'\a':
      return {ConsoleCharKind::kDropped, unit};
    default:
      break;
  }
  return {ConsoleCharKind::kShown, unit < 32 ? kPictures[unit] : shown(unit)};
}
