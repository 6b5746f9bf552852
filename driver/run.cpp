#include "driver/run.h"

#include <string>

#include "driver/errors.h"
#include "driver/options.h"
#include "driver/output_file.h"
#include "driver/state.h"
#include "platform/platform.h"
#include "report/summary.h"
#include "scan/findfiles.h"
#include "scan/scan_tree.h"
#include "zazaz32/path.h"

namespace {

// Whether path starts from a root of its own ("X:\" or "\\SERVER"), so
// that no current directory plays a part in it.
bool rooted(const Str255& path) {
  if (path.starts_with("\\\\")) return true;
  return path.length() >= 3 && path[1] == ':' && path[2] == '\\';
}

// The current directory of drive d (0 the current one) that a target is read
// against. A name with a character the program's text cannot hold names
// nothing: the run ends rather than count some other directory.
Str255 working_directory(int d) {
  Str255 directory = current_directory(d);
  if (text_lost()) {
    TESTA = directory;
    ERR(kErrLostName);
  }
  return directory;
}

// The target's completion on a target that is not empty: "*.*" after a
// drive or a directory part, "\*.*" after a directory's name. Without the
// cut at 255 characters, so that the caller can tell whether it fits; cut,
// it is what a Str255 built from it holds, as if cut at each step.
std::string completed(const Str255& target) {
  std::string t = target.str();
  if (t.ends_with(':') || t.ends_with('\\')) t += "*.*";
  if (ISDIR(Str255(t))) t += "\\*.*";
  return t;
}

// Whether target leans on a current directory: empty, or relative with or
// without a drive letter.
bool leans_on_current_directory(const Str255& target) {
  const int start = target.at(2) == ':' ? 3 : 1;
  return target.at(start) != '\\' && target.at(start) != '/';
}

}  // namespace

Str255 DRIVE_NAME(const Str255& path) {
  if (!path.starts_with("\\\\")) return path.empty() ? Str255() : Str255(path.first());
  int pieces = 0;
  int end = 3;
  for (; end <= path.length(); ++end) {
    if (path.at(end) == '\\' && ++pieces == 2) break;
  }
  return UPSTR(path.copy(1, end - 1));
}

bool TARGET_FITS() {
  if (NOMEFILE.empty()) {
    const Str255 here = current_directory(0);
    return here.length() + (here.last() == '\\' ? 0 : 1) + 3 <= Str255::kMax;
  }
  if (!leans_on_current_directory(NOMEFILE)) return true;
  const std::string target = completed(NOMEFILE);
  return target.size() <= static_cast<std::size_t>(Str255::kMax) &&
         expanded_length(Str255(target)) <= static_cast<std::size_t>(Str255::kMax);
}

void COMPLETE_TARGET() {
  // Only the target as typed has its %NAME% references expanded on the
  // blocks; the working directory is a name read from the disk.
  const bool typed = !NOMEFILE.empty();
  bool has_drive = NOMEFILE.length() >= 2 && NOMEFILE[1] == ':';
  Str255 here;
  if (!rooted(NOMEFILE)) {
    int d = has_drive ? static_cast<unsigned char>(NOMEFILE[0]) - 'A' + 1 : 0;
    here = working_directory(d >= 1 && d <= 26 ? d : 0);
  }
  if (NOMEFILE.empty()) {
    NOMEFILE = here;
    if (NOMEFILE.last() != '\\') NOMEFILE += '\\';
    NOMEFILE += "*.*";
    has_drive = NOMEFILE.length() >= 2 && NOMEFILE[1] == ':';
  }
  if (has_drive || NOMEFILE.starts_with("\\\\")) {
    UNITA = DRIVE_NAME(NOMEFILE);
  } else {
    UNITA = DRIVE_NAME(here);
  }
  NOMEFILE = Str255(completed(NOMEFILE));
  PERCORSO = typed ? PATHOF(FEXPAND2(NOMEFILE)) : PATHOF(NOMEFILE);
}

// A parameter with a character the program's text cannot hold would name
// some other file, or none: the run ends before any is read.
void CHECK_PARAMETERS() {
  for (int i = 1; i <= arg_count(); ++i) {
    Str255 parameter = arg_text(i);
    if (text_lost()) {
      TESTA = parameter;
      ERR(kErrLostName);
    }
  }
}

void RUN() {
  reset_state();
  CHECK_PARAMETERS();
  READ_OPTIONS();
  // Before anything is created or scanned: a cut path names another place.
  if (!TARGET_FITS()) ERR(kErrPathTooLong);
  if (!OUTFILE.empty()) OPEN_OUTPUT();
  COMPLETE_TARGET();
  if (SUB) {
    SCAN_TREE();
  } else {
    FINDFILES(NOMEFILE, PERCORSO);
  }
  if (TOT_COUNT == 0) ERR(kErrNotFound);
  RESOCONTO(UNITA);
  if (text_is_open(TESTO)) {
    // The report is complete only once the file has taken its last buffer.
    text_close(TESTO);
    if (io_status() != 0) ERR(kErrOutputFile);
  }
  io_status_clear();
  terminate(0);
}
