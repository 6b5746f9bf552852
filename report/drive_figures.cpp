/*
 * Derives a drive's free, used and used-share figures, capping free at the size so that free and
 * used add up to it.
 */
#include "report/drive_figures.h"

#include "report/percent.h"

DriveFigures DRIVE_FIGURES(std::int64_t size, std::int64_t free) {
  DriveFigures figures;
  figures.free = free > size ? size : free;
  figures.used = size - figures.free;
  figures.used_percent = size <= 0 ? 0 : PERCENTUALE(figures.used, size);
  return figures;
}
