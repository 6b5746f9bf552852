#ifndef VESK_SCAN_READ_NOTICE_H_
#define VESK_SCAN_READ_NOTICE_H_

#include "zazaz32/str255.h"

// The console notice for a directory that a tally could not read, chosen by
// the enumeration's final status; nullptr when there is nothing to say: the
// walk ended normally, nothing matched, the name cannot exist, or (for the
// directory the user typed, whose absence the run reports as "File non
// trovato") the directory is not there. A directory of the walk's list was
// there when it was listed, so its absence is worth a notice.
const char* READ_NOTICE(int status, bool listed);

// Shows a notice about a directory on the console, on a line of its own:
// why, then the directory as parent and name, each as it is, no byte of them
// acting on the console. Never in the report.
void SHOW_NOTICE(const char* why, const Str255& parent, const Str255& name);

#endif  // VESK_SCAN_READ_NOTICE_H_
