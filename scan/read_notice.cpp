/*
 * Chooses the console notice for a tally's final status and writes it on its own line, ending any
 * partial line first.
 */
#include "scan/read_notice.h"

#include "platform/platform.h"

namespace {

constexpr int kErrNoMoreFiles = 18;

}  // namespace

const char* READ_NOTICE(int status, bool listed) {
  switch (status) {
    case 0:
    case kErrNoMoreFiles:
    case kErrFileNotFound:
    case kErrInvalidName:
      return nullptr;
    case kErrPathNotFound:
      // A missing directory gets a notice only when it came from the walk's list.
      return listed ? "Directory scomparsa, non esaminata: " : nullptr;
    case kErrLinkInPath:
      return "Collegamento nel percorso, non seguito: ";
    default:
      return "Directory non leggibile, non esaminata: ";
  }
}

void SHOW_NOTICE(const char* why, const Str255& parent, const Str255& name) {
  if (con_column() != 1) con_put_line("");
  con_put(why);
  con_put_literal(parent);
  if (!name.empty()) con_put_literal(name);
  con_put_line("");
}
