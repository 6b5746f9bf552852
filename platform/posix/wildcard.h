#ifndef VESK_PLATFORM_POSIX_WILDCARD_H_
#define VESK_PLATFORM_POSIX_WILDCARD_H_

// How DOS names compare: the case of a to z never counts, every other byte is
// itself (fold_case, zazaz32/dos_chars.h). Pure functions; the pattern matching of a directory
// search is wildcard_match, in platform/dos/name_match.h.

#include <string_view>

bool equal_ignoring_case(std::string_view a, std::string_view b);

// The order in which a directory's entries are delivered: "." first, ".."
// second, then the names compared byte by byte (unsigned) after folding the
// case; names that fold alike keep their byte order, so the order is total.
bool name_before(std::string_view a, std::string_view b);

#endif  // VESK_PLATFORM_POSIX_WILDCARD_H_
