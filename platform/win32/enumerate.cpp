// Directory enumeration on FindFirstFileExW/FindNextFileW, in the order they
// deliver the entries, with the attribute mask applied here.
//
// FindExInfoBasic leaves out the short 8.3 name, which the program never
// uses, and FIND_FIRST_EX_LARGE_FETCH asks the file system for larger batches
// of entries per call. Both came with Windows 7 and Server 2008 R2; an older
// kernel refuses them with ERROR_INVALID_PARAMETER, and then FindFirstFileW
// with the standard information is used from there on.

#include <cstdint>

#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/reparse/reparse.h"
#include "platform/win32/win32_base.h"

namespace {

HANDLE g_find = INVALID_HANDLE_VALUE;
bool g_basic_refused = false;  // the kernel knows no FindExInfoBasic

// Bits an entry must not have unless the mask has them too.
constexpr std::uint16_t kMaskedBits = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;

void end_walk() {
  if (g_find != INVALID_HANDLE_VALUE) FindClose(g_find);
  g_find = INVALID_HANDLE_VALUE;
}

HANDLE find_first(const WideText& pattern, WIN32_FIND_DATAW& found) {
  if (!g_basic_refused) {
    const HANDLE find = FindFirstFileExW(pattern.text, FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find != INVALID_HANDLE_VALUE || GetLastError() != ERROR_INVALID_PARAMETER) return find;
    g_basic_refused = true;
  }
  return FindFirstFileW(pattern.text, &found);
}

// A name the code page cannot hold comes with "?" in place of each character
// it lacks: the tally needs only size and attributes, and counts the file; a
// walk of a tree refuses the name ("?" is no name's character) and says so.
void to_entry(const WIN32_FIND_DATAW& found, DirEntry& entry) {
  entry.name = from_system(found.cFileName);
  entry.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) |
                                         found.nFileSizeLow);
  // The low 16 bits keep every DOS bit. The reparse bit (0x400) stays only on
  // links (junctions, mount points, symbolic links); placeholders of cloud
  // files and other reparse points are walked like any directory.
  std::uint32_t attributes = found.dwFileAttributes & 0xFFFF;
  if (!reparse_is_link(found.dwFileAttributes, found.dwReserved0)) attributes &= ~kAttrReparse;
  entry.attr = static_cast<std::uint16_t>(attributes);
}

bool passes(const WIN32_FIND_DATAW& found, std::uint16_t mask) {
  return (found.dwFileAttributes & kMaskedBits & ~static_cast<DWORD>(mask)) == 0;
}

std::uint16_t g_mask = 0;

// A walk ends with the system's own status: ERROR_NO_MORE_FILES after the
// last entry, but ERROR_ACCESS_DENIED, a network error or any other for a
// directory that could not be read to its end, so that the caller can tell
// it from one that holds nothing more.
void walk_failed(int fallback) {
  os_set(last_error_status(fallback));
  end_walk();
}

// From an entry the walk stands on, the first one the mask lets through.
bool deliver(WIN32_FIND_DATAW& found, DirEntry& entry) {
  while (!passes(found, g_mask)) {
    if (!FindNextFileW(g_find, &found)) {
      walk_failed(ERROR_NO_MORE_FILES);
      return false;
    }
  }
  to_entry(found, entry);
  os_set(0);
  return true;
}

}  // namespace

bool link_below_tree(const Str255& pattern);  // scan_dirs.cpp

bool scan_first(const Str255& pattern, std::uint16_t mask, DirEntry& entry) {
  end_walk();
  g_mask = mask;
  if (link_below_tree(pattern)) return false;
  WIN32_FIND_DATAW found;
  g_find = find_first(wide(pattern), found);
  if (g_find == INVALID_HANDLE_VALUE) {
    // ERROR_FILE_NOT_FOUND when nothing matches, ERROR_PATH_NOT_FOUND when
    // the directory is not there, ERROR_ACCESS_DENIED (or another) when it
    // cannot be read.
    os_set(last_error_status(ERROR_FILE_NOT_FOUND));
    return false;
  }
  return deliver(found, entry);
}

bool scan_next(DirEntry& entry) {
  if (g_find == INVALID_HANDLE_VALUE) {
    os_set(ERROR_NO_MORE_FILES);
    return false;
  }
  WIN32_FIND_DATAW found;
  if (!FindNextFileW(g_find, &found)) {
    walk_failed(ERROR_NO_MORE_FILES);
    return false;
  }
  return deliver(found, entry);
}
