// The directories-only walk, and the start of a walk of a tree.
// FindFirstFileExW delivers every entry's attributes with its name at no extra
// cost, so the directories-only walk is the full walk with the files left
// out, and a count window (scan_count_window) saves nothing here.

#include <cstdint>

#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/reparse/reparse.h"
#include "platform/win32/win32_base.h"

namespace {

Str255 g_tree;  // the start of the walk of a tree, while one runs
bool g_in_tree = false;

}  // namespace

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
