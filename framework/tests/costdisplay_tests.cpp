// The cost display command's cycle through CONTROL.DB.
#include <gtest/gtest.h>

#include "control.h"
#include "costdisplay.h"
#include "scratchtest.h"
#include "valuehelpers.h"

namespace {

class CostDisplayTest : public testsupport::ScratchTest {
 protected:
  // Reads the mode back through a database object of its own, so a test sees what reached the
  // table. The two bracketed texts keep a table that does not open apart from a missing record.
  CString Stored() {
    CControlDB db;
    if (db.Open() != 0) return "(no table)";
    CControl c;
    CString v = db.GetControl(c, "ENCODE_STATUS") == 0 ? c.Value : CString("(none)");
    db.Close();
    return v;
  }
  void TearDown() override {
    ResetCostCode();
    ScratchTest::TearDown();
  }
};

// Ctrl+4 pressed three times from "ENCODE" comes back to it; the formatter
// shows each new mode at once.
TEST_F(CostDisplayTest, ThreePressesFromEncodeGiveOffNormalEncode) {
  {
    CControlDB db;
    ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
    CControl c;
    c.Key = "ENCODE_STATUS";
    c.Type = 'C';
    c.Value = "ENCODE";
    ASSERT_EQ(db.InsertRecord(c), 0);
    db.Close();
  }
  EXPECT_EQ(framework::CycleCostDisplay(), 0);
  EXPECT_EQ(Stored(), CString("OFF"));
  // OFF leaves a lone point once the blanks are trimmed, while NORMAL below gives the plain
  // figures.
  EXPECT_EQ(FormatCostCode(12.34f, true, true).Trim(), CString("."));
  EXPECT_EQ(framework::CycleCostDisplay(), 0);
  EXPECT_EQ(Stored(), CString("NORMAL"));
  EXPECT_EQ(FormatCostCode(12.34f, true, true), CString("12.34"));
  EXPECT_EQ(framework::CycleCostDisplay(), 0);
  EXPECT_EQ(Stored(), CString("ENCODE"));
}

TEST_F(CostDisplayTest, AMissingParameterIsAddedAsEncodeAndAnyOtherValueBecomesEncode) {
  {
    CControlDB db;
    ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  }
  // The table exists but holds no record, so the first press stores ENCODE itself instead of
  // stepping on to OFF.
  EXPECT_EQ(framework::CycleCostDisplay(), 0);
  EXPECT_EQ(Stored(), CString("ENCODE"));
  {
    CControlDB db;
    ASSERT_EQ(db.Open(), 0);
    CControl c;
    ASSERT_EQ(db.GetControl(c, "ENCODE_STATUS"), 0);
    // The stored key comes back padded with blanks, although the lookup takes the bare name.
    EXPECT_EQ(c.Key, CString("ENCODE_STATUS                 "));
    EXPECT_EQ(c.Type, 'C');
  }
  EXPECT_EQ(framework::NextEncodeStatus("SOMETHING"), CString("ENCODE"));
  EXPECT_EQ(framework::NextEncodeStatus(""), CString("ENCODE"));
}

TEST_F(CostDisplayTest, WithoutTheTableNothingIsMade) {
  // No table is created here: the cycle must report an error, and the open inside Stored must
  // still fail afterwards.
  EXPECT_NE(framework::CycleCostDisplay(), 0);
  EXPECT_EQ(Stored(), CString("(no table)"));
}

}  // namespace
