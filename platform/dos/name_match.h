#ifndef VESK_PLATFORM_DOS_NAME_MATCH_H_
#define VESK_PLATFORM_DOS_NAME_MATCH_H_

// How a directory search on Windows matches long names against a pattern and
// in which order it delivers them; how two names compare. The case of a to z
// never counts, every other byte is itself (fold_case). Pure functions.

#include <string_view>

// Holds a wildcard: "*", "?", or one of the DOS wildcards "<", ">" and "\"".
bool has_wildcards(std::string_view piece);

// Whether name matches the pattern of a directory search, ignoring the case
// of a to z. The pattern is first rewritten as the Win32 layer does it:
// "*.*" (with any dots after it) becomes "*"; every "?" becomes DOS_QM
// (">"); a "*" followed by "." becomes DOS_STAR ("<"); a "." followed by "?"
// or "*" becomes DOS_DOT ("\""); then the dots at its end are dropped ("*."
// is "<", "A.TXT." is "A.TXT"). A pattern of dots only stays as it is. The
// rewritten expression then matches as the file system's does:
//   "*"  any run of characters, none included;
//   "<"  any run of characters, none included, that holds the name's last
//        dot only as its own last character;
//   ">"  one character other than a dot, or nothing before a dot or at the
//        end of the name;
//   "\"" a dot, or nothing at the end of the name;
//   any other character itself.
// So "*." finds the names without an extension (and those that end in their
// last dot, "." and ".." among them), "??." the names of one or two
// characters without one, "A?" both A and AB, "*.*.*" every name. An empty
// pattern or name, or one longer than 255 characters, matches nothing.
bool wildcard_match(std::string_view pattern, std::string_view name);

// Whether a and b name the same file: equal but for the case of a to z.
bool equal_ignoring_case(std::string_view a, std::string_view b);

// The order in which a directory's entries are delivered: "." first, ".."
// second, then the names compared byte by byte (unsigned) after folding the
// case; names that fold alike keep their byte order, so the order is total.
bool name_before(std::string_view a, std::string_view b);

#endif  // VESK_PLATFORM_DOS_NAME_MATCH_H_
