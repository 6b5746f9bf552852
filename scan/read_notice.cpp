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
      return listed ? "Directory scomparsa, non esaminata: " : nullptr;
    case kErrLinkInPath:
      return "Collegamento nel percorso, non seguito: ";
    default:
      return "Directory non leggibile, non esaminata: ";
  }
}
