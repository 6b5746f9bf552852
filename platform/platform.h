#ifndef VESK_PLATFORM_PLATFORM_H_
#define VESK_PLATFORM_PLATFORM_H_

// The services the core asks of the operating system: the console, directory
// enumeration, drives and directories, files, the environment and the process.
// Paths are DOS paths (drive letter, "\" separators) on every build; each
// backend maps them to its own file system. Only our own types cross here.
//
// Our text is single-byte. Where the system's names are in another form
// (Windows: UTF-16, our text in the ANSI code page), a name is never mapped
// onto another one: each character our text cannot hold comes as "?", which
// no file name holds, and text_lost() says so where the caller must know.

#include <cstdint>

#include "zazaz32/str255.h"

// ---------------------------------------------------------------- process

// Connects the console and records the command line. Without a console it
// writes "No way to get the console handle" on standard error and ends the
// process with status 1.
void platform_start(int argc, char** argv);

// Number of parameters after the program name, and parameter i (0 is the
// program's own file name; outside 0..arg_count() an empty text).
int arg_count();
Str255 arg_text(int i);

// The value of the first environment entry whose name matches, ignoring the
// case of a to z; empty when there is none.
Str255 env_lookup(const Str255& name);

// Whether the text that the last arg_text, env_lookup or current_directory
// gave lost a character our text cannot hold (shown there as "?"): such a
// text names nothing and must not be used as a name.
bool text_lost();

// Three letters naming the platform of this build ("WIN", "LNX").
Str255 platform_name();

// The file that must not outlive the process: every ending removes it,
// terminate(), a failing strict call, a signal and a closed terminal alike.
// An empty path clears it; a run that removed the file itself clears it first.
void remove_on_abort(const Str255& path);

// Removes the file registered with remove_on_abort, restores the console and
// ends the process with the exit code.
[[noreturn]] void terminate(int code);

// Ends the process at once with status 217 after a one-line message on
// standard error: the fate of every failing strict call.
[[noreturn]] void strict_failure(const char* what);

// ---------------------------------------------------------------- console

// Shows s, the program's own text, at the cursor: CR to column 1, LF to the
// next row, BS one column left unless in column 1, BEL not shown; past the
// last column the text goes on in the next row. No other control character
// acts: each shows as a picture. The text is on the console when the call
// returns, with any quoted text put before it. The console is reached even
// when standard output is redirected. Strict: a failure ends the process.
void con_put(const Str255& s);
void con_put_line(const Str255& s);  // s, then CR LF

// Shows s, a text that quotes what the program did not write itself (names
// from the disk, parameters, the environment: the report lines and the
// names in notices and error messages), with every byte as a character: no
// byte of it acts on the console, CR, LF, BS, TAB and BEL included; the line
// end that con_put_literal_line adds is the program's own and acts. The
// console may gather such text, so that lines and blocks go out together:
// never beyond the next con_put or con_put_line, con_read_key or the end of
// the process, and, while the program goes on showing lines or looking for
// keys, for no more than a few milliseconds. Strict, as con_put.
void con_put_literal(const Str255& s);
void con_put_literal_line(const Str255& s);  // s, then CR LF

// 1-based cursor column, read at start and then followed from our output.
int con_column();

// Waits for a key and gives its character; what was shown is on the console
// first. A key without one (arrows, function keys, Alt combinations) gives 0,
// and the next call gives its second value (the PC scan code) without
// waiting. Enter 13, Escape 27.
int con_read_key();

// Whether a key press is waiting; never waits; the key stays for con_read_key.
// Quoted text gathered for more than a few milliseconds is written out first.
bool con_key_waiting();

// ------------------------------------------------------------ enumeration

// Attribute bits of a directory entry.
constexpr std::uint16_t kAttrReadOnly = 0x01;
constexpr std::uint16_t kAttrHidden = 0x02;
constexpr std::uint16_t kAttrSystem = 0x04;
constexpr std::uint16_t kAttrVolume = 0x08;
constexpr std::uint16_t kAttrDirectory = 0x10;
constexpr std::uint16_t kAttrArchive = 0x20;
constexpr std::uint16_t kAttrReparse = 0x400;  // a link: a walk must not follow it

struct DirEntry {
  Str255 name;
  std::int64_t size = 0;  // the entry's real length in bytes
  std::uint16_t attr = 0;
};

// Walks the entries that the pattern (a directory path and a last piece with
// the wildcards "*" and "?") matches, ordered by their upper-cased names, "."
// and ".." first except at a drive root. An entry is skipped when its attr has
// a bit of 0x02, 0x04, 0x08 or 0x10 that mask lacks. Each call sets os_status:
// 0 when an entry came (and true is returned), non-zero at the end or when
// nothing matched: kErrFileNotFound, kErrPathNotFound or 18 (no more files)
// when nothing (more) is there, another status (kErrAccessDenied ...) when
// the directory could not be read. A new scan_first abandons the walk before it.
// A name with a character our text cannot hold comes with "?" in its place.
bool scan_first(const Str255& pattern, std::uint16_t mask, DirEntry& entry);
bool scan_next(DirEntry& entry);

// The same walk limited to the subdirectories among the matching entries
// ("." and ".." included), for a walk of a tree: each comes with its name and
// the directory and reparse bits; size and the other bits are not looked up.
// Where the listing itself tells an entry's type, no file is looked at, and
// where the file system tells that a directory holds no subdirectory, it is
// not listed at all: links to directories (which a walk never follows) may
// then be left out.
bool scan_dirs_first(const Str255& pattern, DirEntry& entry);
bool scan_dirs_next(DirEntry& entry);

// The start directory of a walk of a tree (a DOS path, as the walk's list
// names it: every listed directory is this text followed by names from the
// listings). Until scan_tree_end, a scan whose directory is the start or lies
// below it never enters a link below the start: a piece of the path after the
// start that is a link when it is opened fails the scan with os_status
// kErrLinkInPath, one that is no longer there or no longer a directory with
// kErrPathNotFound. The start itself may be reached through links, as the
// user gave it. Where the system can, each directory is opened relative to
// the directory above it instead of being looked up from the root again; the
// directories above the last one scanned may stay open until scan_tree_end,
// so a piece is checked for a link when it is first opened, not at every
// scan below it.
void scan_tree_start(const Str255& start);
void scan_tree_end();

// What the caller of the next scan_first will count, for that walk alone:
// only files whose size lies in [min_size, max_size], and, when
// hidden_system_matter is false, hidden and system files as any other. An
// entry's hidden and system bits are then looked up only where they can
// change the count: with hidden_system_matter false, or for a file outside
// the window, the bits that only a separate lookup would tell (the stored DOS
// attributes of a Unix file) may read 0, and the entries may come in any
// order, since a count depends on neither. Every entry is still delivered,
// with every other bit, its name and its size as promised above. Without
// this call every bit is looked up and the order is kept.
void scan_count_window(bool hidden_system_matter, std::int64_t min_size, std::int64_t max_size);

// Status of the last enumeration or attribute call; 0 is success. A walk
// that met an entry or a directory it could not read ends with the status
// of that failure rather than the end-of-walk status.
int os_status();

// ----------------------------------------------------- drives, directories

// Bytes of a drive, -1 on failure. drive is its name in the summary: a
// letter ("C", either case) or the root of a share ("\\SERVER\SHARE");
// any other text names nothing. The figures are the user's view: the size
// the system gives this user (under a disk quota, the quota) and, as free
// space, what this user can still write.
std::int64_t drive_capacity(const Str255& drive);
std::int64_t drive_free(const Str255& drive);

// The current directory of drive d (0 the current drive); the drive's root
// when the drive cannot be selected; only a root ends in "\". A drive letter
// comes upper-case; on Windows the current directory may also be a share's
// (\\SERVER\SHARE\...).
Str255 current_directory(int d);

// Attributes of a path (0 on failure) and setting them; both set os_status.
std::uint16_t read_attributes(const Str255& path);
void write_attributes(const Str255& path, std::uint16_t attr);

// One directory level, created or entered; "X:" selects drive X at its
// current directory. An empty path does nothing and succeeds. Both set
// io_status.
void create_dir(const Str255& path);
void enter_dir(const Str255& path);

// Removes a file; no status.
void remove_file(const Str255& path);

// Returns and clears the status of the text, record and directory operations
// (0 success, otherwise a Win32 error number). While it is non-zero, every
// further such operation does nothing.
[[nodiscard]] int io_status();
// Clears that status on purpose, where a failure has already been reported or
// no longer matters (the clean-up on the way out).
void io_status_clear();

// Status values shared by the backends (the Win32 error numbers).
constexpr int kErrFileNotFound = 2;
constexpr int kErrPathNotFound = 3;
constexpr int kErrAccessDenied = 5;
constexpr int kErrInvalidHandle = 6;
constexpr int kErrWriteFault = 29;
constexpr int kErrReadFault = 30;
constexpr int kErrHandleEof = 38;
constexpr int kErrFileExists = 80;
constexpr int kErrDiskFull = 112;
constexpr int kErrInvalidName = 123;
constexpr int kErrNotReady = 21;
constexpr int kErrLinkInPath = 681;  // ERROR_STOPPED_ON_SYMLINK

// ------------------------------------------------------------ text files

// A text file written through a buffer of kTextBuffer bytes, flushed when
// full and at close. A page's worth: a report of many blocks costs a write
// every few dozen blocks, not one for every two or three.
constexpr int kTextBuffer = 4096;

struct TextFile {
  std::intptr_t handle = -1;
  int used = 0;
  char buffer[kTextBuffer];
};

void text_create(TextFile& f, const Str255& path);  // new or truncated
void text_append(TextFile& f, const Str255& path);  // existing file, at its end
void text_put(TextFile& f, const Str255& s);
void text_put_line(TextFile& f, const Str255& s);  // s, then CR LF
void text_close(TextFile& f);
// Whether f is open: created or appended and not closed since.
bool text_is_open(const TextFile& f);

// ---------------------------------------------------------- record files

// A file of fixed-size records, read and written at a current record.
// Appends and reads go through two buffers of the file's own, so a long run
// of records costs one system call per buffer, not one per record; the file
// on disk is still the whole list. Records may be up to kRecordBuffer bytes.
constexpr int kRecordBuffer = 32768;

struct RecordFile {
  std::intptr_t handle = -1;
  int size = 0;                   // bytes per record
  std::int64_t position = 0;      // current record, from 0
  std::int64_t on_disk = 0;       // records that the file itself holds
  int appended = 0;               // records after those, still in `tail`
  std::int64_t cached_first = 0;  // number of the first record in `cache`
  int cached = 0;                 // records in `cache`
  unsigned char tail[kRecordBuffer];
  unsigned char cache[kRecordBuffer];
};

// Creates a new file that must not exist yet (io_status kErrFileExists when it
// does); never follows a link, never truncates.
void records_create_new(RecordFile& f, const Str255& path, int size);
// Opens an existing writable file.
void records_open(RecordFile& f, const Str255& path, int size);
void records_read(RecordFile& f, unsigned char* record);
void records_write(RecordFile& f, const unsigned char* record);
void records_seek(RecordFile& f, std::int64_t k);
std::int64_t records_count(RecordFile& f);  // strict
bool records_at_end(RecordFile& f);         // strict
void records_close(RecordFile& f);
// Whether f is open: created or opened and not closed since.
bool records_is_open(const RecordFile& f);

#endif  // VESK_PLATFORM_PLATFORM_H_
