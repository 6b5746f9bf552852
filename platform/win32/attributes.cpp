// The attributes of a path: the file system keeps the DOS bits itself.

#include <cstdint>

#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/win32/win32_base.h"

std::uint16_t read_attributes(const Str255& path) {
  const DWORD attributes = GetFileAttributesW(wide(path).text);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    os_set(status_of_last_error(kErrFileNotFound));
    return 0;
  }
  os_set(0);
  return static_cast<std::uint16_t>(attributes & 0xFFFF);
}

void write_attributes(const Str255& path, std::uint16_t attr) {
  os_set(SetFileAttributesW(wide(path).text, attr) ? 0 : status_of_last_error(kErrAccessDenied));
}
