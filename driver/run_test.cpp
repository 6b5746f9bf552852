#include "driver/run.h"

#include <gtest/gtest.h>

namespace {

TEST(DriveName, ALetterOrAShare) {
  struct Case {
    const char* path;
    const char* drive;
  } cases[] = {
      {"C:\\DATA\\*.TXT", "C"},
      {"c:\\data", "c"},  // the working directory's letter comes upper-case already
      {"D:*.*", "D"},
      {"\\\\SERVER\\SHARE\\DIR\\*.*", "\\\\SERVER\\SHARE"},
      {"\\\\server\\share\\dir", "\\\\SERVER\\SHARE"},
      {"\\\\SERVER\\SHARE\\", "\\\\SERVER\\SHARE"},
      {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE"},
      {"\\\\SERVER", "\\\\SERVER"},  // no share: names nothing the summary can size
      {"\\\\?\\Z:\\TMP\\*.*", "\\\\?\\Z:"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DRIVE_NAME(c.path).str(), c.drive) << c.path;
  }
}

}  // namespace
