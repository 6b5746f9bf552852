// Between the system's names (UTF-16) and the program's single-byte text in
// the ANSI code page. A character that code page lacks is never replaced by a
// look-alike ("Ł" by "L"): that would name another file, or none. It becomes
// a "?", which no Windows name holds, and the caller is told.

#include <string>

#include "platform/win32/win32_base.h"

namespace {

bool ansi_is_utf8() {
  static const bool utf8 = GetACP() == CP_UTF8;
  return utf8;
}

// One conversion; false when some character had no equivalent. UTF-8 holds
// every character, but refuses, with WC_ERR_INVALID_CHARS, a lone surrogate,
// and takes neither of the other two arguments.
bool narrow(const wchar_t* wide, int length, std::string& out) {
  out.clear();
  if (length == 0) return true;
  const DWORD flags = ansi_is_utf8() ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* used = ansi_is_utf8() ? nullptr : &used_default;
  const int size = WideCharToMultiByte(CP_ACP, flags, wide, length, nullptr, 0, nullptr, used);
  if (size <= 0) return false;
  out.resize(static_cast<std::size_t>(size));
  used_default = FALSE;
  const int done =
      WideCharToMultiByte(CP_ACP, flags, wide, length, out.data(), size, nullptr, used);
  return done == size && !used_default;
}

}  // namespace

std::string from_system(const wchar_t* wide, int length, char lost_mark, bool& lost) {
  std::string out;
  lost = !narrow(wide, length, out);
  if (!lost) return out;
  // Character by character (a surrogate pair is one), each that cannot be
  // had becoming lost_mark.
  out.clear();
  std::string piece;
  for (int i = 0; i < length;) {
    int n = 1;
    if (IS_HIGH_SURROGATE(wide[i]) && i + 1 < length && IS_LOW_SURROGATE(wide[i + 1])) n = 2;
    if (narrow(wide + i, n, piece)) {
      out += piece;
    } else {
      out += lost_mark;
    }
    i += n;
  }
  return out;
}

Str255 from_system(const wchar_t* wide) {
  bool lost = false;
  const std::string text = from_system(wide, static_cast<int>(wcslen(wide)), '?', lost);
  set_text_lost(lost);
  return Str255(text);
}

bool to_system(const Str255& s, WideText& out) {
  out.text[0] = L'\0';
  if (s.empty()) return true;
  const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, s.data(), s.length(),
                                         out.text, WideText::kMax);
  if (length <= 0) return false;
  out.text[length] = L'\0';
  return true;
}

WideText wide(const Str255& s) {
  WideText out;
  // A text the code page cannot read back (a broken double-byte sequence)
  // becomes "|", a name no call accepts and no search reads as a wildcard, so the call fails
  // instead of naming some other file.
  if (!to_system(s, out)) {
    out.text[0] = L'|';
    out.text[1] = L'\0';
  }
  return out;
}
