#include "scan/read_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace {

std::string notice(int status, bool listed) {
  const char* text = READ_NOTICE(status, listed);
  return text == nullptr ? "" : text;
}

TEST(ReadNoticeTest, EachEndOfATallyGetsItsNoticeOrNone) {
  const std::string unreadable = "Directory non leggibile, non esaminata: ";
  const std::string vanished = "Directory scomparsa, non esaminata: ";
  const std::string link = "Collegamento nel percorso, non seguito: ";
  struct Case {
    int status;
    bool listed;
    std::string expected;
  };
  const Case cases[] = {
      {0, true, ""},                          // an entry came
      {18, true, ""},                         // the end of the walk
      {kErrFileNotFound, true, ""},           // nothing matched
      {kErrInvalidName, false, ""},           // a name no file can have
      {kErrPathNotFound, false, ""},          // the typed directory: "File non trovato"
      {kErrPathNotFound, true, vanished},     // listed, gone since
      {kErrLinkInPath, true, link},           // listed, a link now
      {kErrAccessDenied, false, unreadable},  // the typed directory, no access
      {kErrAccessDenied, true, unreadable},   // a listed one
      {kErrNotReady, true, unreadable},       // any other failure
      {kErrReadFault, false, unreadable},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(notice(c.status, c.listed), c.expected) << c.status << " listed " << c.listed;
  }
}

}  // namespace
