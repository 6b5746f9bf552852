#ifndef VESK_SCAN_READ_NOTICE_H_
#define VESK_SCAN_READ_NOTICE_H_

// The console notice for a directory that a tally could not read, chosen by
// the enumeration's final status; nullptr when there is nothing to say: the
// walk ended normally, nothing matched, the name cannot exist, or (for the
// directory the user typed, whose absence the run reports as "File non
// trovato") the directory is not there. A directory of the walk's list was
// there when it was listed, so its absence is worth a notice.
const char* READ_NOTICE(int status, bool listed);

#endif  // VESK_SCAN_READ_NOTICE_H_
