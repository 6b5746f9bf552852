#ifndef VESK_SCAN_SUBDIR_H_
#define VESK_SCAN_SUBDIR_H_

#include "zazaz32/str255.h"

// Results of SUBDIR.
constexpr int kWalkDone = 0;       // the list is complete and closed
constexpr int kWalkFileError = 1;  // an operation on the list file failed
constexpr int kWalkEscape = 2;     // the user pressed Escape

// Lists every directory below start_path, breadth-first, into a new list file
// of 256-byte records at TMPFILES (or at the next free numbered name when that
// one is taken by then; TMPFILES then names the file made). The unread tail of
// the file is the queue of directories still to expand, so memory does not
// grow with the tree. Links to directories are not followed, and a directory
// whose path would not fit in 255 characters, or whose name no path can hold
// (a Unix name with "\" or ":" in it), is named on the console and not listed.
int SUBDIR(const Str255& start_path);

// The list file's form, shared with SCAN_TREE, which reads it back: records
// of kListRecordSize bytes, a byte 255 and then the directory's path.
constexpr int kListRecordSize = 256;
// The path a record holds: its bytes after the first, every NUL removed.
Str255 LIST_RECORD_PATH(const unsigned char* record);

// Any key waiting is read; true when it was Escape. Other keys are dropped.
bool ESCAPE_PRESSED();

// A path that is not empty and does not end in ":" or "\" gets a "\".
Str255 WITH_SEPARATOR(Str255 path);

#endif  // VESK_SCAN_SUBDIR_H_
