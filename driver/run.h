#ifndef VESK_DRIVER_RUN_H_
#define VESK_DRIVER_RUN_H_

#include "zazaz32/str255.h"

// One invocation, from the initial state to the exit code: options, output
// file, target, scan, not-found test, summary, close. Never returns.
[[noreturn]] void RUN();

// Whether the target, once completed, names a path of at most 255
// characters as far as it leans on a current directory: a target taken from
// the working directory, or a relative one, with or without a drive letter.
// A target that names its own root is not looked at.
bool TARGET_FITS();

// Completes the target specification in NOMEFILE and sets UNITA, the drive
// letter or the share (\\SERVER\SHARE) that holds it: the current directory
// when none was given, "*.*" after a drive, a "\" or a directory. A target
// read against a current directory whose name the program's text cannot hold
// ends the run with error 12. Sets PERCORSO, the directory the blocks name:
// the target as typed with its %NAME% references expanded, made a full path,
// or the working directory as it is.
void COMPLETE_TARGET();

// The name the summary gives the drive that holds path: its first character
// (the drive letter), or for a share (\\SERVER\SHARE\...) the server and
// the share, upper-cased as a typed target is.
Str255 DRIVE_NAME(const Str255& path);

// Error 12 for a command-line parameter the program's text cannot hold.
void CHECK_PARAMETERS();

#endif  // VESK_DRIVER_RUN_H_
