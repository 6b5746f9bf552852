/*
 * Tests the buffered text file functions on real files in the ScratchDirTest scratch directory:
 * content reads a file back byte for byte and write seeds one. The tests cover CRLF line ends,
 * bytes reaching disk only on a full buffer or at close, and a failure that sets io_status and
 * blocks later operations until io_status reads and clears it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"
#include "tests/support/scratch_dir_fixture.h"

namespace {

class TextFileTest : public ScratchDirTest {
 protected:
  std::string content(const std::string& relative) const {
    std::ifstream in(native(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const std::string& relative, const std::string& bytes) const {
    std::ofstream(native(relative), std::ios::binary) << bytes;
  }
};

TEST_F(TextFileTest, LinesEndInCrLf) {
  TextFile f;
  text_create(f, dos("OUT.TXT"));
  text_put(f, "Percorso  : ");
  text_put_line(f, "Z:\\DATA\\");
  text_put_line(f, "");
  text_close(f);
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(content("OUT.TXT"), "Percorso  : Z:\\DATA\\\r\n\r\n");
  // Closing sets the handle to -1, so the same TextFile can be opened again.
  EXPECT_EQ(f.handle, -1);
}

TEST_F(TextFileTest, ALineOfFullLengthKeepsItsLineEnd) {
  TextFile f;
  text_create(f, dos("OUT.TXT"));
  // A full Str255 leaves no room for the line end, so it must be written separately.
  text_put_line(f, Str255(std::string(255, 'x')));
  text_close(f);
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(content("OUT.TXT"), std::string(255, 'x') + "\r\n");
}

TEST_F(TextFileTest, WritesOnlyFullBuffersUntilTheClose) {
  TextFile f;
  text_create(f, dos("OUT.TXT"));
  // Lines of 200 characters, up to one past a full buffer.
  const Str255 line(std::string(200, 'a'));
  // Each line takes 202 bytes with its CRLF, so lines - 1 of them stay within kTextBuffer and the
  // last one crosses it.
  const int lines = kTextBuffer / 202 + 1;
  std::string expected;
  for (int i = 1; i < lines; ++i) {
    text_put_line(f, line);
    expected += line.str() + "\r\n";
  }
  EXPECT_EQ(content("OUT.TXT"), "");  // still in the buffer
  text_put_line(f, line);
  expected += line.str() + "\r\n";
  // The flush happens the moment the buffer fills, partway through the last line; the rest of that
  // line waits for the close.
  EXPECT_EQ(content("OUT.TXT"), expected.substr(0, kTextBuffer));  // the full buffer went out
  text_close(f);
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(content("OUT.TXT"), expected);
}

TEST_F(TextFileTest, TextForAFileThatDidNotOpenFailsAtOnce) {
  TextFile f;
  text_create(f, dos("MISSING\\OUT.TXT"));
  EXPECT_NE(io_status(), 0);
  text_put(f, "x");
  // The status read on the line above cleared the failure, so this call is not blocked and fails
  // on the -1 handle.
  EXPECT_EQ(io_status(), kErrInvalidHandle);
  text_put_line(f, "");
  EXPECT_EQ(io_status(), kErrInvalidHandle);
}

TEST_F(TextFileTest, CreateTruncatesAndAppendGoesOnAtTheEnd) {
  write("OUT.TXT", "old content that must go\r\n");
  TextFile f;
  text_create(f, dos("OUT.TXT"));
  text_put_line(f, "one");
  text_close(f);
  text_append(f, dos("OUT.TXT"));
  text_put_line(f, "two");
  text_close(f);
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(content("OUT.TXT"), "one\r\ntwo\r\n");
}

// The file exists in lower case, and the append names it in upper case.
TEST_F(TextFileTest, AppendFindsTheFileWhateverTheCaseOfItsName) {
  write("report.txt", "x\r\n");
  TextFile f;
  text_append(f, dos("REPORT.TXT"));
  text_put_line(f, "y");
  text_close(f);
  EXPECT_EQ(io_status(), 0);
  EXPECT_EQ(content("report.txt"), "x\r\ny\r\n");
}

TEST_F(TextFileTest, AFailureBlocksEveryOperationUntilItIsRead) {
  TextFile f;
  text_append(f, dos("MISSING.TXT"));  // append needs an existing file
  TextFile g;
  text_create(g, dos("OTHER.TXT"));
  // The unread failure makes text_create return before it opens anything.
  EXPECT_FALSE(exists("OTHER.TXT"));  // did nothing: the failure is unread
  EXPECT_EQ(io_status(), kErrFileNotFound);
  EXPECT_EQ(io_status(), 0);  // reading cleared it
  text_create(g, dos("OTHER.TXT"));
  text_close(g);
  EXPECT_EQ(io_status(), 0);
  EXPECT_TRUE(exists("OTHER.TXT"));
}

TEST_F(TextFileTest, CreatingInAMissingDirectoryFails) {
  TextFile f;
  text_create(f, dos("NO\\OUT.TXT"));
  EXPECT_NE(io_status(), 0);
  // A failed open leaves the handle at -1, which text_is_open reports as not open.
  EXPECT_EQ(f.handle, -1);
}

}  // namespace
