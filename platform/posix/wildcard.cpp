#include "platform/posix/wildcard.h"

#include <cstddef>

#include "platform/dos/name_match.h"
#include "zazaz32/dos_chars.h"

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

namespace {

// 0 for ".", 1 for "..", 2 for every other name.
int dot_rank(std::string_view name) {
  if (name == ".") return 0;
  if (name == "..") return 1;
  return 2;
}

}  // namespace

bool name_before(std::string_view a, std::string_view b) {
  int rank_a = dot_rank(a);
  int rank_b = dot_rank(b);
  if (rank_a != rank_b) return rank_a < rank_b;
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto fa = static_cast<unsigned char>(fold_case(a[i]));
    auto fb = static_cast<unsigned char>(fold_case(b[i]));
    if (fa != fb) return fa < fb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Same name but for case ("readme" and "README" side by side): byte order.
  return a < b;
}
