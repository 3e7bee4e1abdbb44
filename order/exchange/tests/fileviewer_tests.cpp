// The file viewer's text: every line whole, whatever its end.
#include <gtest/gtest.h>

#include <fstream>

#include "fileviewermodel.h"
#include "scratchtest.h"

namespace {

class FileViewer : public testsupport::ScratchTest {
 protected:
  static void Write(const char* path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
};

// The viewer used to stop at the first line over 114 characters and show
// only its start: the rest of the confirmation was never seen.
TEST_F(FileViewer, ShowsEveryLineWholeWhateverItsLengthOrEnd) {
  const std::string longLine(200, 'L');
  Write("CONF.001", "ORDER 000123\r\n" + longLine + "\r\nLF only\n\nlast, no line end");
  const CFileViewModel model("CONF.001");
  EXPECT_EQ(model.Caption(), "Review File");
  EXPECT_EQ(model.Path(), "CONF.001");
  const std::vector<CString> expected = {"ORDER 000123", longLine, "LF only", "", "last, no line end"};
  EXPECT_EQ(model.Lines(), expected);
}

// The review passes the path as the confirmation list holds it.
TEST_F(FileViewer, PathWithBackslashesIsReadAndAMissingFileShowsNothing) {
  std::filesystem::create_directory("CONFS");
  Write("CONFS/CONF.002", "one\n");
  EXPECT_EQ(CFileViewModel("CONFS\\CONF.002").Lines(), (std::vector<CString>{"one"}));
  const CFileViewModel missing("CONFS\\CONF.404");
  EXPECT_TRUE(missing.Lines().empty());
  EXPECT_EQ(missing.Path(), "CONFS\\CONF.404");
}

}  // namespace
