// The option reader's cutting of parameters into tokens, and the number rule
// of /MAX and /MIN. The input is a command line as the program receives it:
// parameters separated by NUL bytes. Each is cut to 255 characters and
// upper-cased, then walked with NEXT_TOKEN as the option loop walks it; the
// path walk of the name checks (TESTA_CODA at "\") gets the same parameter.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/options.h"
#include "fuzz/fuzz_check.h"
#include "zazaz32/path.h"
#include "zazaz32/tokens.h"

namespace {

// The plain decimal form of a number from 0 to 2147483647, decided on the
// text alone: digits only, no sign, no leading zero but for "0" itself, and
// not above the largest value when compared as text of equal length.
bool plain_decimal_in_range(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  if (digits.size() > 1 && digits[0] == '0') return false;
  return digits.size() < 10 || digits <= "2147483647";
}

void check_number_rule(const Str255& token) {
  const Str255 digits = token.copy(5, Str255::kMax);
  std::int32_t value = -7;
  const bool accepted = size_limit_value(digits, value);
  check(accepted == plain_decimal_in_range(digits.view()), "/MAX and /MIN accept plain numbers",
        token.view());
  if (!accepted) {
    check(value == -7, "a refused number leaves the limit alone", token.view());
    return;
  }
  std::int32_t expected = -1;
  std::from_chars(digits.data(), digits.data() + digits.length(), expected);
  check(value == expected, "an accepted number keeps its value", token.view());
}

// Walks source token by token with TESTA_CODA. Every head must be a step
// forward, and head and tail together must be the text they came from: so
// the walk ends, and every character of the path goes through once.
void walk_path(const Str255& source) {
  const Str255 separators("\\");
  Str255 rest = source;
  while (!rest.empty()) {
    Str255 head;
    Str255 tail;
    TESTA_CODA(rest, separators, head, tail);
    check(!head.empty(), "every token has a character", rest.view());
    check(head + tail == rest, "head and tail together give the source", rest.view(),
          (head + Str255("|") + tail).view());
    check(head.view().substr(1).find('\\') == std::string_view::npos,
          "a separator only starts a token", rest.view(), head.view());
    check(tail.empty() || tail.first() == '\\', "the tail starts at a separator", rest.view(),
          tail.view());
    rest = tail;
  }
}

// Walks a parameter as the option loop does. Only the spaces before a token
// are dropped; head and tail together give the rest of the text, so the walk
// ends and every other character goes through the option table once.
void walk_options(const Str255& source) {
  Str255 rest = source;
  while (!rest.empty()) {
    Str255 head;
    Str255 tail;
    NEXT_TOKEN(rest, head, tail);
    const std::string_view text = rest.view();
    const std::size_t first = text.find_first_not_of(' ');
    const std::string_view trimmed = first == std::string_view::npos ? "" : text.substr(first);
    check(head + tail == Str255(trimmed), "head and tail give the text without its first spaces",
          text, (head + Str255("|") + tail).view());
    check(head.empty() == trimmed.empty(), "only spaces give no token", text, head.view());
    if (head.empty()) break;
    const std::string_view h = head.view();
    check(h.front() != ' ' && h.back() != ' ', "no token begins or ends with a space", text, h);
    check(h.find('/', 1) == std::string_view::npos, "a slash only starts a token", text, h);
    check(h.find(" +") == std::string_view::npos, "spaces before a plus end a token", text, h);
    const std::size_t next = tail.view().find_first_not_of(' ');
    check(tail.empty() || tail.first() == '/' ||
              (tail.first() == ' ' &&
               (next == std::string_view::npos || tail.at(static_cast<int>(next) + 1) == '/' ||
                tail.at(static_cast<int>(next) + 1) == '+')),
          "a token ends at a slash or at spaces before an option", text, tail.view());
    if (head.copy(1, 4) == "/MAX" || head.copy(1, 4) == "/MIN") check_number_rule(head);
    rest = tail;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::string_view parameter : split_at_nul(as_text(data, size))) {
    const Str255 testa = UPSTR(Str255(parameter));
    walk_options(testa);
    walk_path(testa);
  }
  return 0;
}
