#ifndef VESK_PLATFORM_WIN32_WIN32_BASE_H_
#define VESK_PLATFORM_WIN32_WIN32_BASE_H_

// What every file of the Win32 backend needs: our strings as the system's
// names and back, the translation of GetLastError into our status numbers,
// and the connection between the console and the process services.

#include <windows.h>

#include <string>

#include "zazaz32/str255.h"

// The program's text is single-byte, in the ANSI code page (CP_ACP); the
// system's names are UTF-16 and go through the W functions, so that no name
// is mapped by best fit onto another one.

// A Str255 as a NUL-terminated UTF-16 name; each byte gives at most one
// UTF-16 unit.
struct WideText {
  static constexpr int kMax = Str255::kMax;
  wchar_t text[kMax + 1];
};
// false when s is not text of the code page (a broken double-byte sequence).
bool to_system(const Str255& s, WideText& out);
// The same for a path handed to a call; text that cannot be converted becomes
// a name that every call refuses.
WideText wide(const Str255& s);

// A name from the system in the program's text. Each character the code page
// lacks becomes lost_mark and sets lost; nothing is mapped by best fit.
std::string from_system(const wchar_t* wide, int length, char lost_mark, bool& lost);
// The same with "?" (a character no Windows name holds) as the mark, cut to
// 255 characters; the flag that text_lost() reports is set from it.
Str255 from_system(const wchar_t* wide);
// Sets what text_lost() reports (process.cpp).
void set_text_lost(bool lost);

// The status number for a failed call, from GetLastError (error_status.cpp).
// Our numbers are the Win32 ones; fallback stands in when the call left no
// error behind.
int status_of_last_error(int fallback);

// Connects the console at start: the screen buffer and the keyboard, through
// "CONOUT$" and "CONIN$" when the standard handles are redirected. Returns
// false after writing the reason on standard error.
bool console_connect();
// Shows the text the console output still holds back. Strict.
void console_flush();
// The same once that text has waited a few milliseconds.
void console_flush_when_due();
// Shows the text still held back, whatever comes of it (when called on the
// thread that writes), and gives the console output and input back the
// modes they had at start.
void console_restore();
HANDLE console_input();

// Writes one line to standard error, whatever it is connected to (process.cpp).
void write_stderr_line(const char* text);

#endif  // VESK_PLATFORM_WIN32_WIN32_BASE_H_
