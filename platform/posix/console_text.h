#ifndef VESK_PLATFORM_POSIX_CONSOLE_TEXT_H_
#define VESK_PLATFORM_POSIX_CONSOLE_TEXT_H_

// What goes to the terminal for a text, and where the cursor stands after
// it, the way a Win32 console shows the same text. Pure.
//
// A printable character takes one column; when it lands in the last column
// the cursor moves to column 1 of the next row, and "\r\n" is sent at that
// point so that the terminal is there too instead of holding a pending wrap.
// In the program's own texts CR goes to column 1, LF to the next row in the
// same column, BS one column left unless in column 1; BEL is dropped. The
// terminal is to take the bytes as they are, its output processing off (LF
// then moves down only).
//
// Nothing else reaches the terminal as a control: the other C0 characters
// and DEL are shown as their code page 437 pictures in UTF-8, one column
// each (0 as a blank). So are the C1 controls, whether they come as a raw
// byte 0x80-0x9F that no UTF-8 character holds or as U+0080-U+009F encoded
// in UTF-8: each shows as the picture code page 437 gives its number. A
// valid UTF-8 character takes one column; any other byte past 0x9F passes
// unchanged and takes one column. A literal text (one that quotes a name)
// shows CR, LF, BS, BEL and TAB as pictures as well: none of its bytes acts.

#include <cstddef>
#include <string_view>

struct ConsoleCursor {
  int column = 1;  // 1-based
  int width = 80;  // columns of the terminal
};

enum class TextKind {
  kOwn,      // the program's own text: CR, LF and BS act
  kLiteral,  // text that quotes a name: every byte is shown
};

// The most bytes render_console_text writes for one byte of text.
constexpr std::size_t kRenderedBytesPerByte = 7;

// Writes the terminal's bytes for text into out (room for
// kRenderedBytesPerByte bytes per byte of text) and moves cursor along;
// returns the number of bytes written.
std::size_t render_console_text(std::string_view text, TextKind kind, ConsoleCursor& cursor,
                                char* out);

#endif  // VESK_PLATFORM_POSIX_CONSOLE_TEXT_H_
