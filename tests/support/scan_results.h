#ifndef VESK_TESTS_SUPPORT_SCAN_RESULTS_H_
#define VESK_TESTS_SUPPORT_SCAN_RESULTS_H_

// What an enumeration delivered, entry by entry, for tests of scan_first and
// scan_next on either build.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Seen {
  std::string name;
  std::int64_t size;
  std::uint16_t attr;
  bool operator==(const Seen&) const = default;
};

inline void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "{" << seen.name << ", " << seen.size << ", 0x" << std::hex << seen.attr << "}";
}

// Every entry of one enumeration, in the order delivered; each delivery has
// status 0 and the end a status of its own.
inline std::vector<Seen> scan(const Str255& pattern, std::uint16_t mask) {
  std::vector<Seen> seen;
  DirEntry entry;
  for (bool more = scan_first(pattern, mask, entry); more; more = scan_next(entry)) {
    EXPECT_EQ(os_status(), 0);
    seen.push_back({entry.name.str(), entry.size, entry.attr});
  }
  EXPECT_NE(os_status(), 0);  // the end is reported as such
  return seen;
}

inline std::vector<std::string> names(const std::vector<Seen>& seen) {
  std::vector<std::string> result;
  for (const Seen& s : seen) result.push_back(s.name);
  return result;
}

#endif  // VESK_TESTS_SUPPORT_SCAN_RESULTS_H_
