#include "platform/dos/name_match.h"

#include <bitset>
#include <cstddef>

#include "zazaz32/dos_chars.h"

namespace {

constexpr std::size_t kLongest = 255;
constexpr char kDosStar = '<';
constexpr char kDosQm = '>';
constexpr char kDosDot = '"';

// The expression a pattern becomes on its way to the file system.
struct Expression {
  char text[kLongest];
  std::size_t length = 0;
};

Expression rewrite(std::string_view pattern) {
  Expression e;
  std::string_view core = pattern;
  while (core.ends_with('.')) core.remove_suffix(1);
  if (core.empty()) {
    // "." and ".." name themselves.
    pattern.copy(e.text, pattern.size());
    e.length = pattern.size();
    return e;
  }
  if (core == "*.*") {
    e.text[0] = '*';
    e.length = 1;
    return e;
  }
  // The dots at the end still turn a "*" before them into DOS_STAR; then
  // they go.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '?') {
      e.text[i] = kDosQm;
    } else if (c == '*' && next == '.') {
      e.text[i] = kDosStar;
    } else if (c == '.' && (next == '?' || next == '*')) {
      e.text[i] = kDosDot;
    } else {
      e.text[i] = c;
    }
  }
  e.length = pattern.size();
  while (e.text[e.length - 1] == '.') --e.length;
  return e;
}

// The steps that take nothing of the name, before the character c (or at
// the end of the name).
template <typename States>
void close_over_empty(const Expression& e, States& states, char c, bool at_end) {
  for (std::size_t i = 0; i < e.length; ++i) {
    if (!states[i]) continue;
    const char x = e.text[i];
    if (x == '*' || x == kDosStar || (x == kDosQm && (at_end || c == '.')) ||
        (x == kDosDot && at_end)) {
      states[i + 1] = true;
    }
  }
}

// The states are the set of expression positions (0 to length) a prefix of
// the name can have reached, N at least length + 1: one machine word for
// the expressions of every day. Every wildcard moves forward or stays, so
// one pass in increasing order takes each step that consumes no character.
template <std::size_t N>
bool match(const Expression& e, std::string_view name) {
  using States = std::bitset<N>;
  const std::size_t last_dot = name.rfind('.');
  States states;
  states[0] = true;
  for (std::size_t k = 0; k < name.size(); ++k) {
    const char c = name[k];
    close_over_empty(e, states, c, false);
    States next;
    for (std::size_t i = 0; i < e.length; ++i) {
      if (!states[i]) continue;
      const char x = e.text[i];
      if (x == '*') {
        next[i] = true;
      } else if (x == kDosStar) {
        // The last dot may end the run, never sit inside it.
        next[k == last_dot ? i + 1 : i] = true;
      } else if (x == kDosQm) {
        if (c != '.') next[i + 1] = true;
      } else if (x == kDosDot) {
        if (c == '.') next[i + 1] = true;
      } else if (fold_case(x) == fold_case(c)) {
        next[i + 1] = true;
      }
    }
    if (next.none()) return false;
    states = next;
  }
  close_over_empty(e, states, '\0', true);
  return states[e.length];
}

bool ends_with_ignoring_case(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) return false;
  name.remove_prefix(name.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (fold_case(name[i]) != fold_case(tail[i])) return false;
  }
  return true;
}

}  // namespace

bool has_wildcards(std::string_view piece) {
  for (char c : piece) {
    if (dos_char_wildcard(c)) return true;
  }
  return false;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern.empty() || name.empty()) return false;
  if (pattern.size() > kLongest || name.size() > kLongest) return false;
  const Expression e = rewrite(pattern);
  if (e.length == 1 && e.text[0] == '*') return true;
  // The commonest patterns ("*.TXT" is "<.TXT") ask only for the end of the
  // name: a star, then no wildcard. After DOS_STAR the rest must hold a dot,
  // which then takes the name's last dot, so the star never holds it.
  const std::string_view rest(e.text + 1, e.length - 1);
  if ((e.text[0] == '*' || e.text[0] == kDosStar) && !rest.empty() && !has_wildcards(rest) &&
      (e.text[0] == '*' || rest.find('.') != std::string_view::npos)) {
    return ends_with_ignoring_case(name, rest);
  }
  return e.length < 64 ? match<64>(e, name) : match<kLongest + 1>(e, name);
}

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
