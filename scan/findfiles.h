#ifndef VESK_SCAN_FINDFILES_H_
#define VESK_SCAN_FINDFILES_H_

#include "zazaz32/str255.h"

// Counts the files of one directory that match spec (a directory path and a
// name pattern) and pass the hidden/system and size filters, adds them to the
// run totals, and prints the directory's block (unless /V), with the paging
// prompt every fifth block under /P. The block's first line names the
// directory as shown gives it, the second the name pattern of spec. A directory with no counted
// file prints nothing.
void FINDFILES(const Str255& spec, const Str255& shown);

#endif  // VESK_SCAN_FINDFILES_H_
