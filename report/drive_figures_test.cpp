/*
 * Checks DRIVE_FIGURES against a table of sizes and free figures: full, empty, quota, more free
 * than size, a failed query and zero-size drives.
 */
#include "report/drive_figures.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

TEST(DriveFigures, FreeUsedAndShare) {
  struct Case {
    const char* what;
    std::int64_t size, free;
    std::int64_t shown_free, used, used_percent;
  } cases[] = {
      {"a drive with free space", 40007729152, 10000000000, 10000000000, 30007729152, 75},
      {"extended precision decides", 100, 47, 47, 53, 52},
      {"full", 100, 0, 0, 100, 100},
      {"empty", 100, 100, 100, 0, 0},
      {"a quota wholly unused", 5368709120, 5368709120, 5368709120, 0, 0},
      {"more free than size: used is never negative", 100, 150, 100, 0, 0},
      {"free space query failed: shown as it came", 100, -1, -1, 101, 101},
      {"a drive of no size", 0, 0, 0, 0, 0},
      {"no size, yet free space reported", 0, 4096, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const DriveFigures f = DRIVE_FIGURES(c.size, c.free);
    EXPECT_EQ(f.free, c.shown_free) << c.what;
    EXPECT_EQ(f.used, c.used) << c.what;
    EXPECT_EQ(f.used_percent, c.used_percent) << c.what;
    // The sum holds in every case, even for the failed query, where -1 plus 101 gives 100, and
    // when 150 free is cut to 100 with 0 used.
    EXPECT_EQ(f.free + f.used, c.size) << c.what;
  }
}

}  // namespace
