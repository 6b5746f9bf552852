// Directory enumeration: scan_first and scan_next.
//
// A walk lists the matching names of one directory once, sorts them the way
// the entries come on a DOS file system (by upper-cased name), and then
// delivers them one by one, each looked up with one stat when it is
// delivered. The names live in one buffer and one offset array, reused from
// walk to walk, so a walk allocates nothing per entry.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/name_match.h"
#include "platform/io_state.h"
#include "platform/platform.h"
#include "platform/posix/attributes.h"
#include "platform/posix/case_lookup.h"
#include "platform/posix/drive_map.h"
#include "platform/posix/error_status.h"

namespace {

constexpr int kErrNoMoreFiles = 18;  // the Win32 number for the end of a walk

struct Walk {
  int directory_fd = -1;
  std::string directory;  // the directory's Unix path, for the xattr reads
  // Each name is stored as its d_type byte, its length, the name, and a NUL.
  std::string names;
  std::vector<std::uint32_t> order;  // offsets into names, in delivery order
  std::size_t next = 0;
  std::uint16_t mask = 0;
  bool dirs_only = false;           // a walk of scan_dirs_first
  bool xattrs_unsupported = false;  // the file system said so once
  int failure = 0;                  // errno of an entry that could not be looked up
};

Walk walk;

// What the tally counts (scan_count_window): the next walk's, and this one's.
struct CountWindow {
  bool given = false;
  bool hidden_system_matter = true;
  std::int64_t min_size = 0;
  std::int64_t max_size = 0;
};

CountWindow next_window;
CountWindow window;

void end_walk() {
  if (walk.directory_fd >= 0) close(walk.directory_fd);
  walk.directory_fd = -1;
  walk.names.clear();
  walk.order.clear();
  walk.next = 0;
  walk.xattrs_unsupported = false;
  walk.failure = 0;
}

// A name of a directory entry is at most 255 bytes (NAME_MAX): its length
// is kept in one byte before it, so that no look-up measures it again.
void add_name(unsigned char type, std::string_view name) {
  walk.order.push_back(static_cast<std::uint32_t>(walk.names.size()));
  walk.names += static_cast<char>(type);
  walk.names += static_cast<char>(static_cast<unsigned char>(name.size()));
  walk.names += name;
  walk.names += '\0';
}

const char* c_name_at(std::uint32_t offset) {
  return walk.names.c_str() + offset + 2;
}

std::string_view name_at(std::uint32_t offset) {
  return std::string_view(c_name_at(offset), static_cast<unsigned char>(walk.names[offset + 1]));
}

bool is_dot_name(std::string_view name) {
  return name == "." || name == "..";
}

// The entries of the open directory of the walk, read straight from the
// kernel into one buffer reused from walk to walk: a listing costs its
// getdents64 calls and nothing else (no second handle, no flag calls).
struct Listing {
  alignas(8) char buffer[32768];
  long filled = 0;
  long at = 0;
  int error = 0;
};

Listing listing;

void start_listing() {
  listing.filled = 0;
  listing.at = 0;
  listing.error = 0;
}

// The next entry, or nullptr at the end; listing.error is the errno of a
// directory that could not be read.
const dirent64* next_listed() {
  if (listing.at >= listing.filled) {
    ssize_t got = getdents64(walk.directory_fd, listing.buffer, sizeof listing.buffer);
    if (got <= 0) {
      listing.error = got < 0 ? errno : 0;
      return nullptr;
    }
    listing.filled = got;
    listing.at = 0;
  }
  const auto* entry = reinterpret_cast<const dirent64*>(listing.buffer + listing.at);
  listing.at += entry->d_reclen;
  return entry;
}

// Whether an entry of this listed type may be a directory: the type says
// so, or it is a link (to one, perhaps), or the file system did not say.
bool may_be_directory(unsigned char type) {
  return type == DT_DIR || type == DT_LNK || type == DT_UNKNOWN;
}

// Lists the names of the open directory that match pattern; "." and ".." are
// left out at a drive's root, which has no parent to name. 0, or the errno
// of a directory that cannot be read.
int list_matching(std::string_view pattern, bool at_root) {
  start_listing();
  while (const dirent64* entry = next_listed()) {
    // A walk of directories keeps only the names that may be one: the sort
    // below then orders the directories alone.
    if (walk.dirs_only && !may_be_directory(entry->d_type)) continue;
    std::string_view name(entry->d_name);
    if (at_root && is_dot_name(name)) continue;
    if (wildcard_match(pattern, name)) add_name(entry->d_type, name);
  }
  if (listing.error != 0) return listing.error;
  // A count does not depend on the order (scan_count_window): the names of a
  // large directory are then not sorted at all.
  if (window.given) return 0;
  std::sort(walk.order.begin(), walk.order.end(),
            [](std::uint32_t a, std::uint32_t b) { return name_before(name_at(a), name_at(b)); });
  return 0;
}

// The one entry a name without wildcards asks for: as written if it exists
// so (no listing then), else the name on disk that equals it ignoring case.
// 0 also when there is no such entry; the errno of a failed lookup.
int find_named(std::string_view name, bool at_root) {
  if (at_root && is_dot_name(name)) return 0;
  std::string written(name);
  struct stat info;
  if (fstatat(walk.directory_fd, written.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
    add_name(S_ISLNK(info.st_mode) ? DT_LNK : DT_UNKNOWN, name);
    return 0;
  }
  if (errno != ENOENT) return errno;
  start_listing();
  while (const dirent64* entry = next_listed()) {
    if (equal_ignoring_case(entry->d_name, name)) {
      add_name(entry->d_type, entry->d_name);
      return 0;
    }
  }
  return listing.error;
}

// For a walk of directories only: fills entry when the name at offset is a
// directory or a link to one. The type from the listing saves a lookup of
// every file and of every plain directory; only links and names of unknown
// type are looked up.
bool describe_directory(std::uint32_t offset, DirEntry& entry) {
  auto type = static_cast<unsigned char>(walk.names[offset]);
  std::string_view name = name_at(offset);
  const char* c_name = c_name_at(offset);
  bool link = type == DT_LNK;
  if (!may_be_directory(type)) return false;
  if (type != DT_DIR) {
    struct stat info;
    if (fstatat(walk.directory_fd, c_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return false;
    link = S_ISLNK(info.st_mode);
    if (link && fstatat(walk.directory_fd, c_name, &info, 0) != 0) return false;
    if (!S_ISDIR(info.st_mode)) return false;
  }
  entry.name.truncate(0);  // in place: no temporary of the whole string type
  entry.name += name;
  entry.size = 0;
  entry.attr = static_cast<std::uint16_t>(kAttrDirectory | (link ? kAttrReparse : 0));
  return true;
}

// An entry that could not be looked up is left out; one that vanished since
// the listing is simply gone, any other failure is kept for the walk's end
// status, so that the caller learns the directory was not wholly read.
bool lookup_failed() {
  if (errno != ENOENT && walk.failure == 0) walk.failure = errno;
  return false;
}

// Whether the stored DOS attributes (one extended attribute read) can change
// what the caller of scan_count_window counts: not when it counts hidden and
// system files anyway, not for a file outside its size window, not for a name
// that is hidden already, and not for a directory, which it never counts.
bool stored_bits_matter(const struct stat& info, std::string_view name) {
  if (!window.given) return true;
  if (!window.hidden_system_matter || S_ISDIR(info.st_mode)) return false;
  if (name.size() > 1 && name[0] == '.') return false;
  auto size = static_cast<std::int64_t>(info.st_size);
  return size >= window.min_size && size <= window.max_size;
}

// Fills entry from the name at offset; false when it vanished meanwhile.
bool describe(std::uint32_t offset, DirEntry& entry) {
  if (walk.dirs_only) return describe_directory(offset, entry);
  auto type = static_cast<unsigned char>(walk.names[offset]);
  // A walk whose mask refuses directories would drop this one once looked
  // up; the listing already says what it is. (A link is never DT_DIR.)
  if (type == DT_DIR && (walk.mask & kAttrDirectory) == 0) return false;
  std::string_view name = name_at(offset);
  const char* c_name = c_name_at(offset);
  struct stat info;
  bool link = type == DT_LNK;
  if (!link) {
    if (fstatat(walk.directory_fd, c_name, &info, AT_SYMLINK_NOFOLLOW) != 0) return lookup_failed();
    link = S_ISLNK(info.st_mode);  // only when the listing could not tell
  }
  // A link is described by its target; a dangling one by itself.
  if (link && fstatat(walk.directory_fd, c_name, &info, 0) != 0 &&
      fstatat(walk.directory_fd, c_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return lookup_failed();
  }
  std::uint16_t bits = 0;
  if (!walk.xattrs_unsupported && stored_bits_matter(info, name) &&
      read_dosattrib_at(walk.directory_fd, walk.directory, c_name, bits) ==
          XattrRead::kUnsupported) {
    walk.xattrs_unsupported = true;
  }
  entry.name.truncate(0);  // in place: no temporary of the whole string type
  entry.name += name;
  entry.attr = attributes_of(info, name, link, bits);
  entry.size = S_ISDIR(info.st_mode) ? 0 : static_cast<std::int64_t>(info.st_size);
  return true;
}

// Delivers the next entry that the mask lets through.
bool deliver(DirEntry& entry, int status_at_end) {
  constexpr std::uint16_t kMaskable = kAttrHidden | kAttrSystem | kAttrVolume | kAttrDirectory;
  while (walk.next < walk.order.size()) {
    std::uint32_t offset = walk.order[walk.next++];
    // Described in place: a refused entry leaves entry changed, and the
    // walk's end is reported by the result, never by entry.
    if (!describe(offset, entry)) continue;
    if ((entry.attr & kMaskable & ~walk.mask) != 0) continue;
    os_set(0);
    return true;
  }
  int failure = walk.failure;
  end_walk();
  os_set(failure != 0 ? status_of_errno(failure, kErrAccessDenied) : status_at_end);
  return false;
}

// Where the last piece of a DOS pattern begins.
std::size_t last_piece_start(std::string_view pattern) {
  std::size_t separator = pattern.find_last_of("\\/");
  if (separator != std::string_view::npos) return separator + 1;
  return pattern.size() >= 2 && pattern[1] == ':' ? 2 : 0;
}

int open_directory(UnixPath& directory) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
  // A walk asks for one directory after another below the same parents: a
  // parent already found in another case leads straight there, and the
  // path as written, which failed then, is not tried again.
  UnixPath known = directory;
  if (apply_known_case(known)) {
    int fd = open(known.text.c_str(), kFlags);
    if (fd >= 0) {
      directory = std::move(known);
      return fd;
    }
  }
  int fd = open(directory.text.c_str(), kFlags);
  if (fd < 0 && case_may_differ(errno) && resolve_case(directory)) {
    fd = open(directory.text.c_str(), kFlags);
  }
  return fd;
}

// Whether a directory certainly holds no subdirectory: its link count is 2
// (its entry in the parent and its own "."), on a file system where every
// subdirectory's ".." adds a link to its parent. Most directories of a tree
// are such leaves, and a walk of directories then need not list them.
// Elsewhere (btrfs gives every directory one link, overlayfs may take the
// count from a lower layer) the answer is always no. The file system's type
// is known for one device at a time (a walk stays on one for long); on
// another, no_subdirectory_known says no and the caller asks with the open
// directory.
struct DeviceKind {
  dev_t device = 0;
  bool known = false;
  bool counts_subdirectories = false;
};

DeviceKind device_kind;

bool no_subdirectory_known(const struct stat& info) {
  return info.st_nlink == 2 && device_kind.known && info.st_dev == device_kind.device &&
         device_kind.counts_subdirectories;
}

bool holds_no_subdirectory(int fd) {
  constexpr long kExt = 0xEF53;  // ext2, ext3 and ext4
  constexpr long kXfs = 0x58465342;
  constexpr long kTmpfs = 0x01021994;
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  if (!device_kind.known || info.st_dev != device_kind.device) {
    struct statfs fs;
    const long type = fstatfs(fd, &fs) == 0 ? static_cast<long>(fs.f_type) : 0;
    device_kind.counts_subdirectories = type == kExt || type == kXfs || type == kTmpfs;
    device_kind.device = info.st_dev;
    device_kind.known = true;
  }
  return info.st_nlink == 2 && device_kind.counts_subdirectories;
}

// ------------------------------------------------- the start of a tree walk

// The start directory of a walk of a tree (scan_tree_start), open, and the
// directories from it down to the parent of the last directory opened below
// it, each open: a walk asks for the children of one parent one after
// another, and for the parents of one grandparent one after another, so
// each of them is one call relative to the directory above it, like the
// tree walkers of the system do. The chain is at most as deep as a path of
// 255 characters.
struct Ancestor {
  std::string piece;  // its name in the directory above it
  int fd = -1;        // opened without following a link
};

struct Tree {
  int fd = -1;
  std::string dos;        // the start as the walk's list names it
  std::string unix_path;  // the same on the Unix file system
  bool at_root = false;
  std::vector<Ancestor> chain;  // chain[0] is a child of the start
};

Tree tree;

constexpr int kOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
constexpr int kPathFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Closes the chain below its first depth directories.
void cut_chain(std::size_t depth) {
  while (tree.chain.size() > depth) {
    close(tree.chain.back().fd);
    tree.chain.pop_back();
  }
}

// Opens the directory piece of base with flags, not following it if it is a
// link: -1 with errno ELOOP then (O_NOFOLLOW with O_DIRECTORY refuses a link
// as "not a directory"), or with the failure's errno.
int open_piece(int base, const char* piece, int flags) {
  int fd = openat(base, piece, flags | O_NOFOLLOW);
  if (fd >= 0) return fd;
  int error = errno;
  struct stat info;
  if (error == ENOTDIR && fstatat(base, piece, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(info.st_mode)) {
    error = ELOOP;
  }
  errno = error;
  return -1;
}

// The status of a directory below the start that could not be opened or
// looked up; name is its last piece in the directory parent_fd, asked again
// when the error cannot tell a link from another kind of file.
int status_below(int error, int parent_fd, const char* name) {
  if (error == ENOTDIR && parent_fd >= 0) {
    struct stat info;
    if (fstatat(parent_fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
      return kErrLinkInPath;
    }
  }
  switch (error) {
    case ELOOP:
    case EXDEV:  // out of the start: only a link leads there
      return kErrLinkInPath;
    case ENOENT:
    case ENOTDIR:
      return kErrPathNotFound;
    default:
      return status_of_errno(error, kErrAccessDenied);
  }
}

// A scanned directory below the start: the Unix form of its path after the
// start, cut into its parent's part and its last piece.
struct Below {
  std::string parent;  // "a/b", empty for a child of the start
  std::string name;    // empty for the start itself
};

// Whether the DOS directory dir (ending in a separator, or empty, or "X:")
// is the start or a path below it made of plain names.
bool lies_below(std::string_view dir, Below& below) {
  if (tree.fd < 0 || !dir.starts_with(tree.dos)) return false;
  std::string_view rest = dir.substr(tree.dos.size());
  // Emptied, not replaced: the strings keep their room from walk to walk.
  below.parent.clear();
  below.name.clear();
  std::size_t from = 0;
  while (from < rest.size()) {
    std::size_t end = rest.find('\\', from);
    if (end == std::string_view::npos) return false;  // not a directory part
    std::string_view piece = rest.substr(from, end - from);
    if (piece.empty() || is_dot_name(piece) ||
        std::any_of(piece.begin(), piece.end(), [](char c) { return c == ':' || c == '/'; })) {
      return false;
    }
    if (!below.name.empty()) {
      if (!below.parent.empty()) below.parent += '/';
      below.parent += below.name;
    }
    below.name.assign(piece);
    from = end + 1;
  }
  return true;
}

// The parent of a directory below the start, opened once for all its
// children: the part of the chain it shares with the last parent is kept,
// the rest opened one piece at a time. -1 with the status set when it could
// not be.
int parent_of(const Below& below) {
  int fd = tree.fd;
  std::size_t depth = 0;
  std::string_view rest = below.parent;
  while (!rest.empty()) {
    std::size_t slash = rest.find('/');
    std::string_view piece = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    if (depth < tree.chain.size() && tree.chain[depth].piece == piece) {
      fd = tree.chain[depth++].fd;
      continue;
    }
    cut_chain(depth);
    Ancestor next{std::string(piece), -1};
    next.fd = open_piece(fd, next.piece.c_str(), kPathFlags);
    if (next.fd < 0) {
      os_set(status_below(errno, -1, ""));
      return -1;
    }
    fd = next.fd;
    tree.chain.push_back(std::move(next));
    ++depth;
  }
  cut_chain(depth);
  return fd;
}

// Opens a directory below the start for a walk. For a walk of directories
// whose pattern takes every name (leaf_test), a directory that the lookup in
// its parent shows to hold no subdirectory is not opened at all: leaf is
// set and -1 returned with status 0; decided tells whether that lookup
// settled the question (false on a device not met before). Otherwise the
// open directory, or -1 with the status set.
int open_below(const Below& below, bool leaf_test, bool& leaf, bool& decided) {
  leaf = false;
  decided = false;
  if (below.name.empty()) {
    int fd = openat(tree.fd, ".", kOpenFlags);
    if (fd < 0) os_set(status_below(errno, -1, ""));
    return fd;
  }
  int parent = parent_of(below);
  if (parent < 0) return -1;
  const char* name = below.name.c_str();
  if (leaf_test) {
    struct stat info;
    if (fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      os_set(status_below(errno, parent, name));
      return -1;
    }
    if (S_ISLNK(info.st_mode)) {
      os_set(kErrLinkInPath);
      return -1;
    }
    if (!S_ISDIR(info.st_mode)) {
      os_set(kErrPathNotFound);
      return -1;
    }
    decided = device_kind.known && info.st_dev == device_kind.device;
    if (no_subdirectory_known(info)) {
      leaf = true;
      os_set(0);
      return -1;
    }
  }
  int fd = openat(parent, name, kOpenFlags | O_NOFOLLOW);
  if (fd < 0) os_set(status_below(errno, parent, name));
  return fd;
}

// What a listing of a directory without subdirectories gives a walk of
// directories: its "." and "..", where the pattern takes them.
void add_dot_entries(std::string_view pattern, bool at_root) {
  if (at_root) return;
  for (std::string_view name : {std::string_view("."), std::string_view("..")}) {
    if (wildcard_match(pattern, name)) add_name(DT_DIR, name);
  }
}

bool start_walk(const Str255& pattern, std::uint16_t mask, bool dirs_only, DirEntry& entry) {
  end_walk();
  walk.mask = mask;
  walk.dirs_only = dirs_only;
  constexpr std::uint16_t kHiddenSystem = kAttrHidden | kAttrSystem;
  window = (mask & kHiddenSystem) == kHiddenSystem ? next_window : CountWindow{};
  next_window = CountWindow{};
  std::string_view text = pattern.view();
  std::size_t cut = last_piece_start(text);
  std::string_view piece = text.substr(cut);
  // Dots at the end of a name are not part of it on DOS ("A.TXT." names
  // A.TXT); "." and ".." themselves stay. In a pattern they still count
  // ("*." asks for the names without an extension): the matcher drops them.
  if (!has_wildcards(piece) && piece.find_first_not_of('.') != std::string_view::npos) {
    while (piece.ends_with('.')) piece.remove_suffix(1);
  }
  static Below below;  // reused: its strings keep their room
  bool beneath = lies_below(text.substr(0, cut), below);
  UnixPath directory;
  int error = 0;
  if (!beneath && !map_dos_path(text.substr(0, cut), false, directory, error)) {
    os_set(error);
    return false;
  }
  if (piece.empty() || !dos_piece_valid(piece, true)) {
    os_set(piece.empty() ? kErrFileNotFound : kErrInvalidName);
    return false;
  }
  bool at_root = directory.at_root;
  bool leaf = false;
  bool leaf_decided = false;
  if (beneath) {
    walk.directory_fd = open_below(below, dirs_only && has_wildcards(piece), leaf, leaf_decided);
    if (walk.directory_fd < 0 && !leaf) return false;
    at_root = below.name.empty() && tree.at_root;
    walk.directory.assign(tree.unix_path);
    if (walk.directory == "/" && !below.name.empty()) walk.directory.clear();
    for (const std::string* part : {&below.parent, &below.name}) {
      if (part->empty()) continue;
      walk.directory += '/';
      walk.directory += *part;
    }
  } else {
    walk.directory_fd = open_directory(directory);
    if (walk.directory_fd < 0) {
      os_set(case_may_differ(errno) ? kErrPathNotFound : status_of_errno(errno, kErrAccessDenied));
      return false;
    }
    walk.directory = directory.text;
  }
  int failure = 0;
  if (leaf) {
    add_dot_entries(piece, at_root);
  } else if (!has_wildcards(piece)) {
    failure = find_named(piece, at_root);
  } else if (dirs_only && !leaf_decided && holds_no_subdirectory(walk.directory_fd)) {
    add_dot_entries(piece, at_root);
  } else {
    failure = list_matching(piece, at_root);
  }
  if (failure != 0) {
    end_walk();
    os_set(status_of_errno(failure, kErrAccessDenied));
    return false;
  }
  return deliver(entry, kErrFileNotFound);
}

}  // namespace

bool scan_first(const Str255& pattern, std::uint16_t mask, DirEntry& entry) {
  return start_walk(pattern, mask, false, entry);
}

bool scan_next(DirEntry& entry) {
  return deliver(entry, kErrNoMoreFiles);
}

bool scan_dirs_first(const Str255& pattern, DirEntry& entry) {
  constexpr std::uint16_t kEveryDirectory = kAttrHidden | kAttrSystem | kAttrDirectory;
  return start_walk(pattern, kEveryDirectory, true, entry);
}

bool scan_dirs_next(DirEntry& entry) {
  return deliver(entry, kErrNoMoreFiles);
}

void scan_tree_start(const Str255& start) {
  scan_tree_end();
  UnixPath directory;
  int error = 0;
  if (!map_dos_path(start.view(), false, directory, error)) return;
  // Reached as the user named it, links included; nothing below it is.
  int fd = open_directory(directory);
  if (fd < 0) return;  // the walk then finds nothing here either
  tree.fd = fd;
  tree.dos = std::string(start.view());
  tree.unix_path = directory.text;
  if (tree.unix_path.size() > 1 && tree.unix_path.back() == '/') tree.unix_path.pop_back();
  tree.at_root = directory.at_root;
}

void scan_tree_end() {
  end_walk();
  cut_chain(0);
  if (tree.fd >= 0) close(tree.fd);
  tree = Tree{};
}

void scan_count_window(bool hidden_system_matter, std::int64_t min_size, std::int64_t max_size) {
  next_window = CountWindow{true, hidden_system_matter, min_size, max_size};
}
