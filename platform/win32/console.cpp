// Console output through the console's own text output, WriteConsoleW: the
// console does the line ends, the wrapping and the scrolling. A row that
// scrolls away is then a row of the scrollback, in a console window and in a
// pseudo-console (Windows Terminal, where the buffer is only the window)
// alike, and a window resized at any moment costs nothing: the program never
// places the cursor itself, and asks the console where it is when it needs
// the column.
//
// The program's text is single-byte in the ANSI code page. It becomes UTF-16
// here, so that a name shows as the user typed it whatever the console's
// output code page (437, 850, 65001 ...), which stays the user's. Every code
// unit goes through console_char: in the program's own text CR, LF and BS
// act and BEL is dropped, in quoted text (names, parameters, variables)
// those show as pictures too, and every other control shows as its picture
// in both, so nothing a name holds can drive the console or the terminal
// behind it.
//
// Quoted text (the report and the names in notices and messages) is gathered
// and given to the console in one call once it has waited a few
// milliseconds (looked at whenever the program shows more or looks for a
// key), when a key is waiting or read, when a page's worth is held, when the
// program's own text follows, and before the program ends: a report of a
// thousand blocks costs a few dozen calls instead of one for every piece and
// cursor move, and all of it is on the screen before the program waits for
// a key or takes one. The program's own text is on the screen when its call
// returns.

#include "platform/console_chars.h"
#include "platform/platform.h"
#include "platform/win32/win32_base.h"

namespace {

constexpr char kWriteFailed[] = "Scrittura sulla console non riuscita";

HANDLE g_out = INVALID_HANDLE_VALUE;
HANDLE g_in = INVALID_HANDLE_VALUE;
DWORD g_in_mode_at_start = 0;
bool g_in_mode_changed = false;
DWORD g_out_mode_at_start = 0;
bool g_out_mode_changed = false;
// The thread that writes; the console control handler runs on another one.
DWORD g_writer = 0;

// Text not yet given to the console, and when the first of it came.
constexpr DWORD kHeld = 4096;
wchar_t g_held[kHeld];
DWORD g_held_count = 0;
LARGE_INTEGER g_held_since{};
// How long text may wait, in milliseconds: the eye sees no delay.
constexpr LONGLONG kGatherMs = 15;
// The last code unit given was a CR: the cursor is in column 1.
bool g_after_cr = false;

HANDLE open_console(const char* name) {
  return CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

// Gives the held text to the console; false when the console refused it.
// The text is let go either way, so that it is never tried twice.
bool write_held() {
  const wchar_t* text = g_held;
  DWORD left = g_held_count;
  g_held_count = 0;
  while (left > 0) {
    DWORD written = 0;
    if (!WriteConsoleW(g_out, text, left, &written, nullptr) || written == 0 || written > left) {
      return false;
    }
    text += written;
    left -= written;
  }
  return true;
}

void flush() {
  if (!write_held()) strict_failure(kWriteFailed);
}

void hold(wchar_t c) {
  // A surrogate pair is never cut between two writes.
  const bool high_surrogate = c >= 0xD800 && c <= 0xDBFF;
  if (g_held_count == kHeld || (high_surrogate && g_held_count + 1 == kHeld)) flush();
  if (g_held_count == 0) QueryPerformanceCounter(&g_held_since);
  g_held[g_held_count++] = c;
}

// Whether the text held has waited long enough.
bool held_long_enough() {
  if (g_held_count == 0) return false;
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return (now.QuadPart - g_held_since.QuadPart) * 1000 >= kGatherMs * frequency.QuadPart;
}

// The 0-based column of the console's cursor, after the text held: the
// console's own answer, right whatever the window went through.
SHORT cursor_x() {
  flush();
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(g_out, &info)) strict_failure(kWriteFailed);
  return info.dwCursorPosition.X;
}

// The program's text in UTF-16, from the ANSI code page it is kept in.
int to_utf16(const Str255& s, wchar_t* wide) {
  const int length = s.length();
  if (length == 0) return 0;
  const int n = MultiByteToWideChar(CP_ACP, 0, s.data(), length, wide, Str255::kMax + 1);
  if (n > 0) return n;
  // Not expected from an ANSI code page; each byte then stands for itself.
  for (int i = 0; i < length; ++i) wide[i] = static_cast<unsigned char>(s.data()[i]);
  return length;
}

// Shows s, then a line end if asked; literal for quoted text.
void put_text(const Str255& s, bool line, bool literal) {
  wchar_t wide[Str255::kMax + 1];
  const int n = to_utf16(s, wide);
  for (int i = 0; i < n; ++i) {
    const ConsoleChar c = console_char(static_cast<char16_t>(wide[i]), literal);
    switch (c.kind) {
      case ConsoleCharKind::kShown:
        hold(static_cast<wchar_t>(c.shown));
        g_after_cr = false;
        break;
      case ConsoleCharKind::kCarriageReturn:
        hold(L'\r');
        g_after_cr = true;
        break;
      case ConsoleCharKind::kLineFeed: {
        // The console's LF also returns to column 1; an LF that follows no
        // CR keeps its column by blanks in the new row.
        const SHORT column = g_after_cr ? 0 : cursor_x();
        hold(L'\n');
        for (SHORT k = 0; k < column; ++k) hold(L' ');
        g_after_cr = false;
        break;
      }
      case ConsoleCharKind::kBackspace:
        // In column 1 a BS does nothing, whatever the console would do with
        // it at the start of a row that a long line wrapped into.
        if (!g_after_cr && cursor_x() > 0) hold(L'\b');
        break;
      case ConsoleCharKind::kDropped:
        break;
    }
  }
  if (line) {
    hold(L'\r');
    hold(L'\n');
    g_after_cr = false;
  }
  if (!literal || held_long_enough()) flush();
}

}  // namespace

bool console_connect() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  g_out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleScreenBufferInfo(g_out, &info)) {
    // Standard output is a file or a pipe: the report still goes to the
    // console the program runs in.
    g_out = open_console("CONOUT$");
    if (g_out == INVALID_HANDLE_VALUE) {
      write_stderr_line("No way to get the console handle");
      return false;
    }
    if (!GetConsoleScreenBufferInfo(g_out, &info)) {
      write_stderr_line("No way to get console screen buffer info");
      return false;
    }
  }
  g_writer = GetCurrentThreadId();
  // The console itself ends lines, wraps and scrolls. A row filled to its
  // last column moves the cursor on at once, as it always has on Windows,
  // not at the next character, and no Escape starts a sequence: a console
  // left with virtual terminal processing on (a shell may leave it so) has
  // it off while the program writes, and gets it back at the end.
  DWORD mode = 0;
  if (GetConsoleMode(g_out, &mode)) {
    const DWORD wanted =
        (mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT) &
        ~static_cast<DWORD>(ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN);
    if (wanted != mode && SetConsoleMode(g_out, wanted)) {
      g_out_mode_at_start = mode;
      g_out_mode_changed = true;
    }
  }

  g_in = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(g_in, &mode)) {
    g_in = open_console("CONIN$");
    if (g_in == INVALID_HANDLE_VALUE || !GetConsoleMode(g_in, &mode)) {
      // No keyboard: the key services report no key, and a prompt that
      // must wait for one ends the program.
      g_in = INVALID_HANDLE_VALUE;
      return true;
    }
  }
  // Keys only: no mouse or window events in the queue, no line editing, and
  // Ctrl+C as a signal to the handler of the process. The quick-edit and
  // insert settings are the user's and stay.
  const DWORD kept = mode & (ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE);
  if (SetConsoleMode(g_in, kept | ENABLE_PROCESSED_INPUT)) {
    g_in_mode_at_start = mode;
    g_in_mode_changed = true;
  }
  return true;
}

void console_flush() {
  flush();
}

void console_flush_when_due() {
  if (held_long_enough()) flush();
}

void console_restore() {
  // The text still held is shown first, unless the console's control
  // handler is the caller: the writing thread may be adding to it.
  if (GetCurrentThreadId() == g_writer) write_held();
  if (g_out_mode_changed) SetConsoleMode(g_out, g_out_mode_at_start);
  g_out_mode_changed = false;
  if (g_in_mode_changed) SetConsoleMode(g_in, g_in_mode_at_start);
  g_in_mode_changed = false;
}

HANDLE console_input() {
  return g_in;
}

void con_put(const Str255& s) {
  put_text(s, false, false);
}

void con_put_line(const Str255& s) {
  put_text(s, true, false);
}

void con_put_literal(const Str255& s) {
  put_text(s, false, true);
}

void con_put_literal_line(const Str255& s) {
  put_text(s, true, true);
}

int con_column() {
  return cursor_x() + 1;
}

// Keys from the console input queue. Only key presses count: releases, mouse,
// focus, menu and size events, and the modifier and lock keys pressed on their
// own, are dropped on the way.

namespace {

constexpr char kReadFailed[] = "Lettura della tastiera non riuscita";

// The second value of the last key, waiting for the next con_read_key.
int g_second = -1;
// A key press that Windows reported once for several presses (the key held
// down): the presses not yet handed out.
KEY_EVENT_RECORD g_held_key;
WORD g_held_left = 0;

bool is_key_press(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
      return false;
    default:
      return true;
  }
}

// The first value of a key; a key that has two leaves the second in g_second.
int key_value(const KEY_EVENT_RECORD& key) {
  // Enter and Escape by their virtual keys: the numeric pad's Enter is an
  // enhanced key, and some consoles give Escape no character.
  if (key.wVirtualKeyCode == VK_RETURN) return 13;
  if (key.wVirtualKeyCode == VK_ESCAPE) return 27;
  const auto character = static_cast<unsigned char>(key.uChar.AsciiChar);
  // The right Alt is left out on purpose: with Ctrl it is AltGr, which types
  // ordinary characters on many keyboards.
  if (character == 0 || (key.dwControlKeyState & (ENHANCED_KEY | LEFT_ALT_PRESSED)) != 0) {
    g_second = key.wVirtualScanCode;
    return 0;
  }
  return character;
}

HANDLE keyboard() {
  const HANDLE in = console_input();
  if (in == INVALID_HANDLE_VALUE) strict_failure(kReadFailed);
  return in;
}

}  // namespace

int con_read_key() {
  console_flush();  // all the text before a key is on the screen
  if (g_second >= 0) {
    const int second = g_second;
    g_second = -1;
    return second;
  }
  if (g_held_left > 0) {
    --g_held_left;
    return key_value(g_held_key);
  }
  const HANDLE in = keyboard();
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (!ReadConsoleInputA(in, &record, 1, &count)) strict_failure(kReadFailed);
    if (count == 1 && is_key_press(record)) {
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      if (key.wRepeatCount > 1) {
        g_held_key = key;
        g_held_left = static_cast<WORD>(key.wRepeatCount - 1);
      }
      return key_value(key);
    }
  }
}

bool con_key_waiting() {
  // A walk looks for keys once for every directory: what it printed is
  // shown once it has waited a few milliseconds, and at once when a key is
  // there to be read.
  console_flush_when_due();
  if (g_second >= 0 || g_held_left > 0) return true;
  const HANDLE in = console_input();
  if (in == INVALID_HANDLE_VALUE) return false;
  for (;;) {
    INPUT_RECORD record;
    DWORD count = 0;
    if (!PeekConsoleInputA(in, &record, 1, &count) || count == 0) return false;
    if (is_key_press(record)) {
      console_flush();
      return true;
    }
    ReadConsoleInputA(in, &record, 1, &count);  // not a key: dropped
  }
}
