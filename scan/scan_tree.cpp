#include "scan/scan_tree.h"

#include "driver/errors.h"
#include "driver/state.h"
#include "platform/platform.h"
#include "scan/findfiles.h"
#include "scan/subdir.h"
#include "zazaz32/path.h"

namespace {

// The walk is over: the list file is closed and, when this run created it,
// removed, and the ending no longer has to remove it.
void discard_list_file() {
  scan_tree_end();
  if (records_is_open(NF)) records_close(NF);
  io_status_clear();
  if (TMPFILES_OURS) {
    remove_file(TMPFILES);
    TMPFILES_OURS = false;
    remove_on_abort("");
  }
}

}  // namespace

void SCAN_TREE() {
  if (OUTFILE.empty()) con_put("Creazione del file temporaneo in corso ... ");
  // The walk and the tally below the start never enter a link: only the
  // start itself is reached as the user named it.
  const Str255 start = WITH_SEPARATOR(PATHOF(NOMEFILE));
  scan_tree_start(start);
  int r = SUBDIR(PATHOF(NOMEFILE));
  if (r == kWalkFileError) ERR(kErrListFile);
  if (r == kWalkEscape) ERR(kErrUserBreak);
  if (OUTFILE.empty()) con_put_line("fatto.\r\n");
  FINDFILES(PATH + NOMEFILE, PERCORSO);
  write_attributes(TMPFILES, kAttrArchive);
  records_open(NF, TMPFILES, kListRecordSize);
  if (io_status() != 0) ERR(kErrListFile);
  // Every record begins with the start path as typed; the names after it,
  // read from the disk, are shown as they are, never expanded.
  const int typed = start.length();
  NOMEFILE = NAMEOF(NOMEFILE);
  unsigned char record[kListRecordSize];
  while (!records_at_end(NF)) {
    records_read(NF, record);
    if (io_status() != 0) ERR(kErrListFile);
    if (ESCAPE_PRESSED()) ERR(kErrUserBreak);
    PATH = LIST_RECORD_PATH(record);
    if (PATH.last() != ':') PATH += '\\';
    FINDFILES(PATH + NOMEFILE, PERCORSO + PATH.copy(typed + 1, Str255::kMax));
  }
  discard_list_file();
}
