// The price column dialog's rules: what it shows of the stored values and
// what OK writes, and the typing it refuses.
#include "priceconfigmodel.h"

#include <gtest/gtest.h>

#include "booktables.h"
#include "msgbox.h"
#include "pricetables.h"
#include "scratchtest.h"
#include "settings.h"

using namespace pricebook;

namespace {

const CString kProfile = "Profiles\\ID0\\";

class PriceConfig : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    for (const auto& [code, name] : {std::pair{"P1", "STREET ACCOUNTS"}, std::pair{"P2", "CHAIN ACCOUNTS"}}) {
      CPriceCode c;
      c.Code = code;
      c.Description = name;
      booktest::Put<CPriceCodeDB>(c);
    }
  }
  static void Store(std::initializer_list<const char*> values) {
    int n = 1;
    for (const char* v : values) settings::WriteProfileString(PriceBookSection(kProfile), ColumnEntry(n++), v);
  }
  static CString Stored(int n) { return settings::GetProfileString(PriceBookSection(kProfile), ColumnEntry(n), "?"); }
};

}  // namespace

// The choices are the price codes, then the four rules. Each stored slot
// shows in its own group (not moved up): its rule or price code, and the
// markup of a rule; an empty or unreadable value leaves its box unticked.
TEST_F(PriceConfig, OpensOnTheStoredSlots) {
  Store({"B P2  ", "", "m 20.000000", "X 5"});
  const CPriceBookConfigModel m(kProfile);
  EXPECT_EQ(m.Choices(), (std::vector<CString>{"P1   - STREET ACCOUNTS", "P2   - CHAIN ACCOUNTS", "Cost Plus",
                                               "Percent", "Margin", "Default"}));
  EXPECT_TRUE(m.GetGroup(0).used);
  EXPECT_EQ(m.GetGroup(0).choice, 1);
  EXPECT_FALSE(m.MarkupUsed(0));
  EXPECT_FALSE(m.GetGroup(1).used);
  EXPECT_TRUE(m.GetGroup(2).used);
  EXPECT_EQ(m.GetGroup(2).choice, 4);
  EXPECT_EQ(m.GetGroup(2).markup, "20");
  EXPECT_FALSE(m.GetGroup(3).used);
}

// OK writes each ticked group as its letter and the markup as "%f", or "B"
// and the price code's four characters; an unticked group writes nothing.
TEST_F(PriceConfig, OkWritesTheTickedColumns) {
  Store({"C 1.000000", "D 0.000000", "P 5.000000", "M 9.000000"});
  CPriceBookConfigModel m(kProfile);
  m.SetChoice(0, 5);  // Default
  m.SetMarkup(0, "0");
  m.SetUsed(1, false);
  m.SetChoice(2, 0);  // P1
  m.SetChoice(3, 2);  // Cost Plus
  m.SetMarkup(3, " 2.5 ");
  msgbox::Script script;
  ASSERT_TRUE(m.OnOK());
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_EQ(Stored(1), "D 0.000000");
  EXPECT_EQ(Stored(2), "");
  EXPECT_EQ(Stored(3), "B P1  ");
  EXPECT_EQ(Stored(4), "C 2.500000");
  // What was written reads back as the same columns.
  EXPECT_EQ(ReadPriceColumns(kProfile).size(), 3u);
}

// A ticked group needs a choice, and a rule needs a markup that is a
// number: OK says so, names the control to go back to and writes nothing.
TEST_F(PriceConfig, OkRefusesAMissingChoiceOrAMarkupThatIsNoNumber) {
  Store({"C 1.000000"});
  struct Case {
    int group, choice;
    const char* markup;
    int control;
    const char* message;
  } cases[] = {
      {1, -1, "", 1005, "Choose the price of Price Column 2."},
      {2, 3, "ten", 1009, "Please enter a number."},
      {3, 4, "", 1012, "Please enter a number."},
  };
  for (const Case& c : cases) {
    CPriceBookConfigModel m(kProfile);
    m.SetUsed(c.group, true);
    m.SetChoice(c.group, c.choice);
    m.SetMarkup(c.group, c.markup);
    msgbox::Script script;
    int group = -1, control = -1;
    EXPECT_FALSE(m.OnOK(&group, &control)) << c.message;
    EXPECT_EQ(group, c.group);
    EXPECT_EQ(control, c.control);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, c.message);
    EXPECT_EQ(Stored(1), "C 1.000000");
    EXPECT_EQ(Stored(2), "?");
  }
}
