// Drives and directories. The current directory of a drive other
// than the current one lives, as it does under the command prompt, in the
// hidden environment variable "=X:", which GetFullPathNameW("X:") reads;
// SetCurrentDirectoryW keeps no such record itself, so enter_dir writes it.

#include <cstdint>

#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/win32/win32_base.h"
#include "zazaz32/dos_chars.h"

namespace {

bool is_drive_letter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// fold_case for a UTF-16 unit: only the ASCII range can change.
wchar_t upper(wchar_t c) {
  return static_cast<unsigned>(c) <= 0x7F ? static_cast<wchar_t>(fold_case(static_cast<char>(c)))
                                          : c;
}

// The root GetDiskFreeSpaceExW takes for the summary's name of a drive: "X:\"
// for a letter, "\\SERVER\SHARE\" for a share's root; false for anything else.
bool space_root(const Str255& drive, WideText& root) {
  if (drive.length() == 1 && is_drive_letter(static_cast<unsigned char>(drive[0]))) {
    return to_system(drive + Str255(":\\"), root);
  }
  if (drive.length() > 2 && drive[0] == '\\' && drive[1] == '\\') {
    return to_system(drive + Str255("\\"), root);
  }
  return false;
}

struct DriveSpace {
  std::int64_t size = -1;
  std::int64_t free = -1;
};

// The user's view of the drive: its size as the system gives it to this user
// (under a disk quota, the quota) and, as free space, what this user can
// still write. The volume's own free figure is not the user's under a quota,
// and would make used space come out wrong.
DriveSpace drive_space(const Str255& drive) {
  DriveSpace space;
  WideText root;
  ULARGE_INTEGER caller_free, total;
  if (space_root(drive, root) && GetDiskFreeSpaceExW(root.text, &caller_free, &total, nullptr)) {
    space.size = static_cast<std::int64_t>(total.QuadPart);
    space.free = static_cast<std::int64_t>(caller_free.QuadPart);
  }
  return space;
}

// The current directory as our text; an empty text when it cannot be had,
// and text_lost() set when the code page lacks a character of its name. A
// lower-case drive letter, which editors and "cd /d c:\..." hand down, is
// given upper-case, as a typed target's letter is.
Str255 directory_text(wchar_t* path, DWORD length) {
  if (length >= 2 && path[1] == L':') path[0] = upper(path[0]);
  return from_system(path);
}

// Where the drive of the current directory keeps its own, for later.
void remember_current_directory() {
  wchar_t here[MAX_PATH];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH, here);
  if (length < 2 || length >= MAX_PATH || here[1] != L':' || !is_drive_letter(here[0])) return;
  const wchar_t name[] = {L'=', upper(here[0]), L':', L'\0'};
  SetEnvironmentVariableW(name, here);
}

}  // namespace

std::int64_t drive_capacity(const Str255& drive) {
  return drive_space(drive).size;
}

std::int64_t drive_free(const Str255& drive) {
  return drive_space(drive).free;
}

Str255 current_directory(int d) {
  wchar_t path[MAX_PATH];
  set_text_lost(false);
  if (d <= 0) {
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, path);
    return length > 0 && length < MAX_PATH ? directory_text(path, length) : Str255();
  }
  const char letter = static_cast<char>('A' + d - 1);
  const char drive[] = {letter, ':', '\0'};
  const wchar_t wide_drive[] = {static_cast<wchar_t>(letter), L':', L'\0'};
  DWORD length = GetFullPathNameW(wide_drive, MAX_PATH, path, nullptr);
  if (length == 0 || length >= MAX_PATH) return Str255(drive) + Str255("\\");
  // Wine answers "Z:" with a final backslash even below the root.
  if (length > 3 && path[length - 1] == L'\\') path[--length] = L'\0';
  return directory_text(path, length);
}

void create_dir(const Str255& path) {
  if (io_blocked() || path.empty()) return;
  if (!CreateDirectoryW(wide(path).text, nullptr)) io_fail(status_of_last_error(kErrAccessDenied));
}

void enter_dir(const Str255& path) {
  if (io_blocked() || path.empty()) return;
  const WideText target = wide(path);
  wchar_t full[MAX_PATH];
  const wchar_t* name = target.text;
  // "X:" alone selects drive X at its own current directory.
  if (path.length() == 2 && path[1] == ':' &&
      is_drive_letter(static_cast<unsigned char>(path[0]))) {
    const DWORD length = GetFullPathNameW(target.text, MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH) {
      io_fail(status_of_last_error(kErrPathNotFound));
      return;
    }
    name = full;
  }
  remember_current_directory();
  if (!SetCurrentDirectoryW(name)) {
    io_fail(status_of_last_error(kErrPathNotFound));
    return;
  }
  remember_current_directory();
}

void remove_file(const Str255& path) {
  DeleteFileW(wide(path).text);
}
