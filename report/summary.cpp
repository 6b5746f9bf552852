/*
 * Prints the closing report block for a drive: its size, then free and used space in bytes and
 * megabytes with their percentages, and under SUB the run's file count and total size with their
 * share.
 */
#include "report/summary.h"

#include <cstdint>
#include <string>

#include "driver/errors.h"
#include "driver/output.h"
#include "driver/state.h"
#include "platform/platform.h"
#include "report/drive_figures.h"
#include "report/number_format.h"
#include "report/percent.h"
#include "zazaz32/path.h"

namespace {

constexpr std::int64_t kMb = 1048576;

Str255 decimal(std::int64_t v) {
  return Str255(std::to_string(v));
}

// The figure in bytes, then its Mb piece when it reaches one megabyte.
void bytes_and_mb(const Str255& label, std::int64_t v) {
  WRITE2(label + DIM_PUNTO(v) + " bytes    ");
  std::int64_t m = v / kMb;
  // Integer division truncates, so 1572864 bytes shows 1 Mb, and under 1048576 bytes no Mb piece
  // is written.
  if (m > 0) WRITE2(DIM_PUNTO(m) + " Mb    ");
}

}  // namespace

void RESOCONTO(const Str255& drive) {
  std::int64_t size = drive_capacity(drive);
  if (size == -1) ERR(kErrBadDrive);
  WRITELN2(Str255("Unita'         : ") + drive);
  bytes_and_mb("Dimensione     : ", size);
  WRITELN2("");
  const DriveFigures figures = DRIVE_FIGURES(size, drive_free(drive));
  std::int64_t p = figures.used_percent;
  bytes_and_mb("Spazio Libero  : ", figures.free);
  WRITELN2(decimal(100 - p) + "%");
  bytes_and_mb("Spazio Occupato: ", figures.used);
  WRITELN2(decimal(p) + "%");
  if (SUB) {
    WRITELN2(Str255("Trovati ") + DIM_PUNTO(TOT_COUNT) + " files " + NAMEOF(NOMEFILE));
    // q is the share left free by the found files, so 100 - q is their share; a size of 0 gives q
    // = 100 and shows 0%.
    std::int64_t q = size == 0 ? 100 : PERCENTUALE(size - TOT_SIZE, size);
    bytes_and_mb("Occupano ", TOT_SIZE);
    WRITELN2("(" + decimal(100 - q) + "%)");
  }
  WRITELN2("---FINE---");
  WRITELN2("");
}
