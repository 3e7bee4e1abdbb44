// The reason of a pickup line without its window.
#include <gtest/gtest.h>

#include "msgbox.h"
#include "pickupfixture.h"
#include "reasonsel.h"

namespace {

using pickup::CReasonSelModel;

class ReasonSel : public PickupTablesTest {};

// The line's code selects its entry; a code that is not offered stays as it
// is; OK keeps the two-character code and the description after it, and
// refuses an empty reason.
TEST_F(ReasonSel, CodesAndTexts) {
  PutReasons();
  struct Case {
    const char* what;
    const char* lineCode;
    const char* typed;  // null: as opened
    const char* shown;
    const char* code;
    const char* description;
  };
  const Case cases[] = {
      {"offered code", "DM", nullptr, "DM - DAMAGED", "DM", "DAMAGED"},
      {"code not offered", "XX", nullptr, "XX", "XX", ""},
      {"another reason picked", "XX", "CR - REFUSED", "XX", "CR", "REFUSED"},
      {"typed text", "", "QRSTUV", "CR - REFUSED", "QR", "V"},
  };
  for (const Case& c : cases) {
    CReasonSelModel m("A100        ", "CS ", "CHICKEN WINGS", c.lineCode, "BENT");
    m.Open();
    EXPECT_EQ(m.Reason, c.shown) << c.what;
    if (c.typed) m.Reason = c.typed;
    msgbox::Script boxes;
    ASSERT_TRUE(m.OnOK()) << c.what;
    EXPECT_TRUE(boxes.Shown().empty()) << c.what;
    EXPECT_EQ(m.Reason, c.code) << c.what;
    EXPECT_EQ(m.Description(), CString(c.description)) << c.what;
    EXPECT_EQ(m.Comment, "BENT") << c.what;
  }
  CReasonSelModel m("A100        ", "CS ", "CHICKEN WINGS", "", "");
  EXPECT_EQ(m.ItemText(), "A100 - CS : CHICKEN WINGS");
}

// No reason table: the list is empty, the line's code stays, and an empty
// reason is refused with what was typed kept.
TEST_F(ReasonSel, WithoutTheTable) {
  CReasonSelModel m("A100", "CS", "WINGS", "DM", "");
  m.Open();
  EXPECT_TRUE(m.Entries().empty());
  EXPECT_EQ(m.Reason, "DM");
  m.Reason.Empty();
  m.Comment = "TORN BOX";
  msgbox::Script boxes;
  EXPECT_FALSE(m.OnOK());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Reason selection is required");
  EXPECT_EQ(boxes.Shown()[0].icon, msgbox::Icon::Warning);
  EXPECT_EQ(m.Comment, "TORN BOX");
}

}  // namespace
