// The directory-search matching: wildcard_match against a reference built
// another way (the pattern rewritten after its final dots are cut off, then a
// table over every pair of expression and name suffixes), and the order of
// entries (name_before) as a strict total order. The input holds up to three
// NUL-separated texts of at most 255 bytes: the pattern, the name, and a
// third name for the order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/dos/name_match.h"
#include "zazaz32/dos_chars.h"

namespace {

constexpr std::size_t kLongestName = 255;

// The Win32 rewriting, cutting the final dots first and remembering them: a
// "*" they followed becomes DOS_STAR.
std::string reference_expression(std::string_view pattern) {
  std::string_view core = pattern;
  while (!core.empty() && core.back() == '.') core.remove_suffix(1);
  if (core.empty()) return std::string(pattern);
  if (core == "*.*") return "*";
  std::string e(core);
  for (std::size_t i = 0; i < core.size(); ++i) {
    const char next = i + 1 < core.size() ? core[i + 1] : '\0';
    if (core[i] == '?') e[i] = '>';
    if (core[i] == '*' && next == '.') e[i] = '<';
    if (core[i] == '.' && (next == '?' || next == '*')) e[i] = '"';
  }
  if (core.size() < pattern.size() && e.back() == '*') e.back() = '<';
  return e;
}

// matches[i][j]: the expression from i on matches the name from j on.
bool reference_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || name.empty()) return false;
  const std::string e = reference_expression(pattern);
  const std::size_t m = e.size();
  const std::size_t n = name.size();
  const std::size_t last_dot = name.rfind('.');
  std::vector<std::vector<bool>> matches(m + 1, std::vector<bool>(n + 1, false));
  matches[m][n] = true;
  for (std::size_t i = m; i-- > 0;) {
    for (std::size_t j = n + 1; j-- > 0;) {
      const bool more = j < n;
      const char c = more ? name[j] : '\0';
      bool ok = false;
      switch (e[i]) {
        case '*':
          ok = matches[i + 1][j] || (more && matches[i][j + 1]);
          break;
        case '<':  // stops anywhere; goes on over any character but the last dot
          ok = matches[i + 1][j] || (more && j != last_dot && matches[i][j + 1]) ||
               (more && j == last_dot && matches[i + 1][j + 1]);
          break;
        case '>':
          ok = (more && c != '.' && matches[i + 1][j + 1]) ||
               ((!more || c == '.') && matches[i + 1][j]);
          break;
        case '"':
          ok = (more && c == '.' && matches[i + 1][j + 1]) || (!more && matches[i + 1][j]);
          break;
        default:
          ok = more && fold_case(e[i]) == fold_case(c) && matches[i + 1][j + 1];
          break;
      }
      matches[i][j] = ok;
    }
  }
  return matches[0][0];
}

void check_order(std::string_view a, std::string_view b, std::string_view c) {
  check(!name_before(a, a), "no name comes before itself", a);
  if (a != b) {
    check(name_before(a, b) != name_before(b, a), "of two names exactly one comes first", a, b);
  }
  if (name_before(a, b) && name_before(b, c)) {
    check(name_before(a, c), "the order is transitive", a, c);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string_view> texts = split_at_nul(as_text(data, size));
  for (std::string_view& text : texts) text = text.substr(0, kLongestName);
  texts.resize(3);
  const std::string_view pattern = texts[0];
  const std::string_view name = texts[1];
  const bool matched = wildcard_match(pattern, name);
  check(matched == reference_match(pattern, name), "the match agrees with the reference matcher",
        pattern, name);
  if (!has_wildcards(pattern) && !name.empty() &&
      pattern.find_first_not_of('.') != std::string_view::npos) {
    std::string_view plain = pattern;
    while (plain.back() == '.') plain.remove_suffix(1);
    check(matched == equal_ignoring_case(plain, name),
          "without wildcards a pattern matches its own name only", pattern, name);
  }
  check_order(pattern, name, texts[2]);
  return 0;
}
