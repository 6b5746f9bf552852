#include "platform/reparse/reparse.h"

namespace {

// Bit 29 of a reparse tag: the reparse point names another file or
// directory (IsReparseTagNameSurrogate).
constexpr std::uint32_t kNameSurrogate = 0x20000000;

}  // namespace

bool reparse_is_link(std::uint32_t attributes, std::uint32_t tag) {
  if ((attributes & kFileAttributeReparsePoint) == 0) return false;
  return tag == 0 || (tag & kNameSurrogate) != 0;
}
