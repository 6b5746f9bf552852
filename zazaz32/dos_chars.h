#ifndef VESK_ZAZAZ32_DOS_CHARS_H_
#define VESK_ZAZAZ32_DOS_CHARS_H_

// The DOS rules for single characters of a name, one copy for the program's
// own routines and for both platform layers. Pure and in the header, so that
// the inner loop of the wildcard matcher folds without a call.

#include <string_view>

// a to z become A to Z; every other byte stays (accented letters keep their
// case, and so do "[" and "{", which differ by the same bit).
constexpr char fold_case(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Besides the codes 0 to 31, the characters no DOS name holds: the path
// separator "/", the drive's ":" and the vertical bar.
inline constexpr std::string_view kDosReservedChars = "/:|";
// The wildcards of a directory search that no name holds and a user does not
// type: DOS_STAR, DOS_QM and DOS_DOT.
inline constexpr std::string_view kDosSearchWildcards = "<>\"";
// The wildcards a user types.
inline constexpr std::string_view kDosWildcards = "?*";

namespace dos_chars_detail {

// One look-up per character instead of a search of the sets: a name's every
// byte is tested in the walk's inner loops.
struct Classes {
  bool reserved[256] = {};
  bool search_wildcard[256] = {};
  bool wildcard[256] = {};
};

constexpr Classes make_classes() {
  Classes classes;
  for (int code = 0; code < 32; ++code) classes.reserved[code] = true;
  for (char c : kDosReservedChars) classes.reserved[static_cast<unsigned char>(c)] = true;
  for (char c : kDosSearchWildcards) classes.search_wildcard[static_cast<unsigned char>(c)] = true;
  for (char c : kDosWildcards) classes.wildcard[static_cast<unsigned char>(c)] = true;
  return classes;
}

inline constexpr Classes kClasses = make_classes();

}  // namespace dos_chars_detail

// Whether c is one of the codes 0 to 31 or of kDosReservedChars.
constexpr bool dos_char_reserved(char c) {
  return dos_chars_detail::kClasses.reserved[static_cast<unsigned char>(c)];
}

// Whether c is one of kDosSearchWildcards.
constexpr bool dos_char_search_wildcard(char c) {
  return dos_chars_detail::kClasses.search_wildcard[static_cast<unsigned char>(c)];
}

// Whether c is one of kDosWildcards or kDosSearchWildcards.
constexpr bool dos_char_wildcard(char c) {
  return dos_chars_detail::kClasses.wildcard[static_cast<unsigned char>(c)] ||
         dos_char_search_wildcard(c);
}

#endif  // VESK_ZAZAZ32_DOS_CHARS_H_
