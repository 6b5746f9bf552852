#ifndef VESK_PLATFORM_CONSOLE_CHARS_H_
#define VESK_PLATFORM_CONSOLE_CHARS_H_

// What a console that takes UTF-16 text (the Win32 console's WriteConsoleW)
// is given for one code unit of the program's text, so that no text the
// program shows can drive the console or the terminal behind it. Pure.
//
// In the program's own text CR, LF and BS keep their meaning and BEL is
// dropped; in literal text (names, parameters, the environment) they show as
// their pictures like the rest. Every other control code (0 to 31, and DEL)
// is shown as its code page 437 picture, 0 as a blank: an Escape is an arrow,
// never the start of a sequence. The C1 controls (U+0080 to U+009F), which a
// terminal may read as the start of a sequence too, show as the replacement
// character. The rest passes as it is.

enum class ConsoleCharKind {
  kShown,           // the code unit `shown` takes its cell
  kCarriageReturn,  // to column 1
  kLineFeed,        // to the next row
  kBackspace,       // one column left unless in column 1
  kDropped,         // nothing happens
};

struct ConsoleChar {
  ConsoleCharKind kind;
  char16_t shown;  // for kShown
};

ConsoleChar console_char(char16_t unit, bool literal);

// Code page 437's picture for a control code (0 to 31, or DEL): what every
// console of the program shows in its place. 0 is a blank.
char16_t control_picture(unsigned char code);

#endif  // VESK_PLATFORM_CONSOLE_CHARS_H_
