#include "scan/subdir.h"

#include <algorithm>
#include <cstring>

#include "driver/state.h"
#include "platform/platform.h"
#include "scan/read_notice.h"
#include "scan/temp_file.h"
#include "zazaz32/names.h"
#include "zazaz32/path.h"
#include "zazaz32/tokens.h"

namespace {

constexpr int kEscape = 27;
// How many numbered names are tried when the list file's name is taken at
// the moment it is created (another run, or a file made since start).
constexpr int kCreateTries = 1000;

RecordFile LISTA;  // the list file while SUBDIR builds it

// The longest name pattern a listed directory's path is joined with later:
// "*.*" to list it, the target's own pattern to tally it, each after a "\".
// Taken once for a walk: the pattern does not change during it.
int pattern_room = 0;

int room_for_pattern() {
  return 1 + std::max(3, NAMEOF(NOMEFILE).length());
}

// Whether a path can hold name as one of its pieces. No DOS name has a
// reserved character or a backslash, but a Unix one may: a backslash would be
// read as a separator ("a\.." would lead back to the parent, over and over),
// the others name nothing.
bool fits_in_a_path(const Str255& name) {
  return CHARRESERVED(name, true) == 0 && !name.contains('\\');
}

// Writes the record of parent + name at the current position; false when the
// write failed. A path that would not fit, or a name no path can hold, is
// reported and skipped.
bool write_record(const Str255& parent, const Str255& name) {
  if (!fits_in_a_path(name)) {
    SHOW_NOTICE("Nome non valido, non esaminato: ", parent, name);
    return true;
  }
  if (parent.length() + name.length() > Str255::kMax - pattern_room) {
    SHOW_NOTICE("Percorso troppo lungo, non esaminato: ", parent, name);
    return true;
  }
  unsigned char record[kListRecordSize] = {};
  Str255 path = parent + name;
  record[0] = 255;
  std::memcpy(record + 1, path.data(), path.length());
  records_write(LISTA, record);
  return io_status() == 0;
}

bool is_subdirectory(const DirEntry& e) {
  if ((e.attr & kAttrDirectory) == 0) return false;
  if ((e.attr & kAttrReparse) != 0) return false;  // a link: never followed
  return !(e.name == ".") && !(e.name == "..");
}

// Appends a record for every subdirectory of parent; false on a write failure.
bool list_children(const Str255& parent, bool at_end) {
  DirEntry e;
  for (bool more = scan_dirs_first(parent + "*.*", e); more; more = scan_dirs_next(e)) {
    if (!is_subdirectory(e)) continue;
    if (at_end) records_seek(LISTA, records_count(LISTA));
    if (!write_record(parent, e.name)) return false;
  }
  return true;
}

// Creates the list file exclusively: a name taken by anything, even a link
// or a directory, is never opened; the next numbered name is tried instead.
bool create_list_file() {
  Str255 dir = PATHOF(TMPFILES);
  Str255 name = NAMEOF(TMPFILES);
  Str255 path = TMPFILES;
  for (int n = 0; n <= kCreateTries && !path.empty(); ++n) {
    records_create_new(LISTA, path, kListRecordSize);
    int status = io_status();
    if (status == 0) {
      TMPFILES = path;
      TMPFILES_OURS = true;
      remove_on_abort(path);
      return true;
    }
    if (status != kErrFileExists) return false;
    path = TMP_CANDIDATE(dir, name, n);
  }
  return false;
}

}  // namespace

int SUBDIR(const Str255& start_path) {
  if (!create_list_file()) return kWalkFileError;
  pattern_room = room_for_pattern();
  Str255 start = WITH_SEPARATOR(start_path);
  std::int64_t read_index = 0;
  if (!list_children(start, false)) return kWalkFileError;
  unsigned char record[kListRecordSize];
  for (;;) {
    if (ESCAPE_PRESSED()) return kWalkEscape;
    records_seek(LISTA, read_index);
    if (io_status() != 0) return kWalkFileError;
    if (records_at_end(LISTA)) {
      records_close(LISTA);
      return io_status() == 0 ? kWalkDone : kWalkFileError;
    }
    ++read_index;
    records_read(LISTA, record);
    if (io_status() != 0) return kWalkFileError;
    if (!list_children(WITH_SEPARATOR(LIST_RECORD_PATH(record)), true)) return kWalkFileError;
  }
}

bool ESCAPE_PRESSED() {
  if (!con_key_waiting()) return false;
  int k = con_read_key();
  if (k == 0) con_read_key();  // the second value of a key without a character
  return k == kEscape;
}

Str255 WITH_SEPARATOR(Str255 path) {
  if (!path.empty() && path.last() != ':' && path.last() != '\\') path += '\\';
  return path;
}

// A record written here is the path and then NULs only, so the path is what
// comes before the first NUL; a record with anything after that goes
// through FREECHAR.
Str255 LIST_RECORD_PATH(const unsigned char* record) {
  static constexpr unsigned char kNuls[Str255::kMax] = {};
  std::string_view bytes(reinterpret_cast<const char*>(record) + 1, Str255::kMax);
  std::size_t end = bytes.find('\0');
  if (end == std::string_view::npos) return Str255(bytes);
  if (std::memcmp(bytes.data() + end, kNuls, bytes.size() - end) == 0) {
    return Str255(bytes.substr(0, end));
  }
  return FREECHAR(Str255('\0'), Str255(bytes));
}
