// Directory enumeration on FindFirstFileExW/FindNextFileW, in the order they
// deliver the entries, with the attribute mask applied here.
//
// FindExInfoBasic leaves out the short 8.3 name, which the program never
// uses, and FIND_FIRST_EX_LARGE_FETCH asks the file system for larger batches
// of entries per call. Both came with Windows 7 and Server 2008 R2; an older
// kernel refuses them with ERROR_INVALID_PARAMETER, and then FindFirstFileW
// with the standard information is used from there on.
//
// FindFirstFileExW delivers every entry's attributes with its name at no extra
// cost, so the directories-only walk is the full walk with the files left
// out, and a count window (scan_count_window) saves nothing here.

#include <cstdint>

#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/reparse/reparse.h"
#include "platform/win32/win32_base.h"

namespace {

HANDLE g_find = INVALID_HANDLE_VALUE;
bool g_basic_refused = false;  // the kernel knows no FindExInfoBasic
Str255 g_tree;                 // the start of the walk of a tree, while one runs
bool g_in_tree = false;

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
  os_set(status_of_last_error(fallback));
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

// FindFirstFileExW follows junctions and symbolic links on the way and
// cannot be told not to, nor opened relative to a handle. So before a
// directory below the start is listed, its own entry is looked at: a link
// there (a name-surrogate reparse point: a junction, a mount point, a
// symbolic link; not a cloud placeholder) refuses the scan with
// kErrLinkInPath. Its parents were looked at the same way when they were
// listed themselves, which the list's order (a parent before its children)
// guarantees; a parent swapped for a link after that is not seen here,
// unlike the Linux program's opens relative to the parent.
bool link_below_tree(const Str255& pattern) {
  if (!g_in_tree || pattern.length() <= g_tree.length()) return false;
  if (pattern.view().substr(0, static_cast<std::size_t>(g_tree.length())) != g_tree.view()) {
    return false;
  }
  std::size_t cut = pattern.view().find_last_of('\\');
  if (cut == std::string_view::npos || cut <= static_cast<std::size_t>(g_tree.length())) {
    return false;  // the start itself, reached as the user named it
  }
  const WideText directory = wide(Str255(pattern.view().substr(0, cut)));
  DWORD attributes = GetFileAttributesW(directory.text);
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return false;  // the scan itself tells what is not there
  }
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(directory.text, &found);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  if (!reparse_is_link(found.dwFileAttributes, found.dwReserved0)) return false;
  os_set(kErrLinkInPath);
  return true;
}

}  // namespace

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
    os_set(status_of_last_error(ERROR_FILE_NOT_FOUND));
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

bool scan_dirs_next(DirEntry& entry) {
  while (scan_next(entry)) {
    if ((entry.attr & kAttrDirectory) != 0) return true;
  }
  return false;
}

bool scan_dirs_first(const Str255& pattern, DirEntry& entry) {
  constexpr std::uint16_t kFilesAndDirectories = 0x37;
  if (!scan_first(pattern, kFilesAndDirectories, entry)) return false;
  return (entry.attr & kAttrDirectory) != 0 || scan_dirs_next(entry);
}

void scan_tree_start(const Str255& start) {
  g_tree = start;
  g_in_tree = true;
}

void scan_tree_end() {
  g_in_tree = false;
}

void scan_count_window(bool, std::int64_t, std::int64_t) {}
