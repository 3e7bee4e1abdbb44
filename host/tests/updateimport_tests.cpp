// The whole-file import: sections are counted by their marks, so that what
// follows a section's last line without a mark is no section of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "reason.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "updateimport.h"

namespace {

class UpdateImport : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
  updateimport::Result Import(const std::string& bytes) {
    std::ofstream("UPDATES.TXT", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return updateimport::ImportFile("UPDATES.TXT");
  }
};

// A reason section (table 17, no version) with one line for the code.
std::string ReasonSection(const std::string& code) {
  return std::string("\xff\x11\n") + "Returned goods " + code + "YNNNNNN\n";
}

}  // namespace

TEST_F(UpdateImport, OnlyMarkedSectionsCount) {
  struct Case {
    const char* name;
    std::string bytes;
    int sections;
  };
  const Case cases[] = {
      {"one section", ReasonSection("R1"), 1},
      {"a newline after the last line", ReasonSection("R1") + "\n", 1},
      {"another byte after the last line", ReasonSection("R1") + "x", 1},
      {"an end-of-file byte after the last line", ReasonSection("R1") + "\x1a", 1},
      {"two sections", ReasonSection("R1") + ReasonSection("R2"), 2},
      {"two sections and a stray byte", ReasonSection("R1") + ReasonSection("R2") + "\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecMgrStop();
    RecMgrDeleteFile("REASON.DB");
    const updateimport::Result r = Import(c.bytes);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors.front());
    EXPECT_EQ(r.sections, c.sections);
    CReasonDB reasons;
    ASSERT_EQ(reasons.Open(), 0);
    CReason out;
    EXPECT_EQ(reasons.GetRecord(out, "R1"), 0);
    EXPECT_EQ(reasons.GetRecord(out, "R2"), c.sections == 2 ? 0 : 4);
  }
}
