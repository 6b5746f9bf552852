#ifndef VESK_REPORT_DRIVE_FIGURES_H_
#define VESK_REPORT_DRIVE_FIGURES_H_

#include <cstdint>

// The figures of the summary's drive lines from the drive's size and the free
// space its user can still write: free, used = size - free, and the used
// share p (the free share shown is 100 - p).
struct DriveFigures {
  std::int64_t free = 0;
  std::int64_t used = 0;
  std::int64_t used_percent = 0;
};

// Used space is never negative: a free figure above the size (which a file
// system may report under a quota, or in a race between its two counters) is
// shown as the size, so that free and used add up to it. A failed free query
// (-1) is shown as it came. A drive of size 0 is shown as wholly free.
DriveFigures DRIVE_FIGURES(std::int64_t size, std::int64_t free);

#endif  // VESK_REPORT_DRIVE_FIGURES_H_
