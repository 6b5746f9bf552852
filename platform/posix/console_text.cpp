#include "platform/posix/console_text.h"

#include <algorithm>
#include <cstring>

#include "platform/console_chars.h"

namespace {

// Code page 437's characters for 0x80 to 0x9F, the numbers of the C1 controls.
constexpr const char* kHighGlyphs[32] = {
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7",
    "\u00EA", "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5",
    "\u00C9", "\u00E6", "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9",
    "\u00FF", "\u00D6", "\u00DC", "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192",
};

struct Output {
  char* out;
  std::size_t length = 0;
  void put(std::string_view bytes) {
    std::memcpy(out + length, bytes.data(), bytes.size());
    length += bytes.size();
  }
  // A character of the Basic Multilingual Plane, in UTF-8.
  void put(char16_t unit) {
    char bytes[3];
    std::size_t n = 0;
    if (unit < 0x80) {
      bytes[n++] = static_cast<char>(unit);
    } else if (unit < 0x800) {
      bytes[n++] = static_cast<char>(0xC0 | (unit >> 6));
      bytes[n++] = static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      bytes[n++] = static_cast<char>(0xE0 | (unit >> 12));
      bytes[n++] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      bytes[n++] = static_cast<char>(0x80 | (unit & 0x3F));
    }
    put(std::string_view(bytes, n));
  }
};

// A character has been put: its column is taken.
void advance(ConsoleCursor& cursor, Output& output) {
  if (cursor.column >= cursor.width) {
    output.put("\r\n");
    cursor.column = 1;
  } else {
    ++cursor.column;
  }
}

bool plain(char c) {
  return c >= 0x20 && c < 0x7F;
}

// The printable ASCII characters from text[i] on, most of a report, go out
// a row's worth at a time; i is left on the last of them. Same columns and
// wraps as advance() one character at a time.
void put_plain_run(std::string_view text, std::size_t& i, ConsoleCursor& cursor, Output& output) {
  std::size_t end = i + 1;
  while (end < text.size() && plain(text[end])) ++end;
  while (i < end) {
    // A cursor past the last column (the terminal shrank) wraps after one.
    const std::size_t room = cursor.column >= cursor.width
                                 ? 1
                                 : static_cast<std::size_t>(cursor.width - cursor.column + 1);
    const std::size_t k = std::min(end - i, room);
    output.put(text.substr(i, k));
    i += k;
    if (k == room) {
      output.put("\r\n");
      cursor.column = 1;
    } else {
      cursor.column += static_cast<int>(k);
    }
  }
  --i;
}

struct Utf8 {
  std::size_t length = 0;  // 0: no valid character starts here
  unsigned code = 0;
};

bool continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The well-formed UTF-8 character at the front of text, if there is one:
// no overlong form, no surrogate, nothing past U+10FFFF.
Utf8 utf8_at(std::string_view text) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(0);
  std::size_t length;
  unsigned code;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {};
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return {};
  for (std::size_t k = 1; k < length; ++k) {
    if (!continuation(byte(k))) return {};
    code = (code << 6) | (byte(k) & 0x3Fu);
  }
  return {length, code};
}

}  // namespace

std::size_t render_console_text(std::string_view text, TextKind kind, ConsoleCursor& cursor,
                                char* out) {
  Output output{out};
  if (cursor.width < 1) cursor.width = 80;
  const bool own = kind == TextKind::kOwn;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    auto byte = static_cast<unsigned char>(c);
    if (own) {
      switch (byte) {
        case '\r':
          output.put("\r");
          cursor.column = 1;
          continue;
        case '\n':
          output.put("\n");
          continue;
        case '\b':
          if (cursor.column > 1) {
            output.put("\b");
            --cursor.column;
          }
          continue;
        case '\a':
          continue;
        default:
          break;
      }
    }
    if (byte >= 0x20 && byte < 0x7F) {
      put_plain_run(text, i, cursor, output);
      continue;
    }
    if (byte < 32 || byte == 0x7F) {
      output.put(control_picture(byte));
    } else if (byte < 0x80) {
      output.put(std::string_view(&c, 1));
    } else if (Utf8 u = utf8_at(text.substr(i)); u.length > 0) {
      if (u.code >= 0x80 && u.code <= 0x9F) {
        output.put(kHighGlyphs[u.code - 0x80]);
      } else {
        output.put(text.substr(i, u.length));
      }
      i += u.length - 1;
    } else if (byte <= 0x9F) {
      output.put(kHighGlyphs[byte - 0x80]);
    } else {
      output.put(std::string_view(&c, 1));
    }
    advance(cursor, output);
  }
  return output.length;
}
