// The pickup's header and pickup-from editor without a window: the defaults,
// the date and reason rules, the reason list, and the pickup-from code kept
// only while the address is the predefined ship-to's.
#include <gtest/gtest.h>

#include "headermodel.h"
#include "msgbox.h"
#include "pickupfixture.h"
#include "pickups.h"

namespace {

using pickup::CHdrModel;

class PickupHeader : public PickupTablesTest {
 protected:
  void SetUp() override {
    PickupTablesTest::SetUp();
    PutCustomer(Customer());
    CCustShipTo s = ShipTo("C00001", "01");
    s.TaxJurisdiction = "WI    ";
    Put<CCustShipToDB>(s);
    PutTax("WI    ", "WISCONSIN");
    PutTax("IL    ", "ILLINOIS");
  }
};

// A new pickup: the first predefined ship-to and the next route day; a
// customer without ship-tos "SAME" and, without route days, this time
// tomorrow.
TEST_F(PickupHeader, NewPickupDefaults) {
  PutRoute("C00001", "01", 5);  // Friday
  CHdrModel m("C00001");
  EXPECT_EQ(m.PickupFrom().Code, "01");
  EXPECT_EQ(m.PickupFrom().Address.Name, "WAREHOUSE");
  EXPECT_EQ(m.PickupDate, kNow + 2 * kDay);
  m.Open();
  EXPECT_EQ(m.CreditToNameText(), "CORNER DELI\n(414) 555-0100\n(414) 555-0199");
  EXPECT_EQ(m.PickupFromNameText(), "WAREHOUSE\n(262) 555-0123\n(262) 555-0124");
  EXPECT_EQ(m.PickupFromAddressText(), "5 DOCK RD\nGATE 2\n\nRECEIVING\nRACINE\nWI 53403-1234");
  EXPECT_TRUE(m.RouteDays().Day(5));
  EXPECT_FALSE(m.RouteDays().Day(3));

  PutCustomer(Customer("C00002"));
  CHdrModel other("C00002");
  EXPECT_EQ(other.PickupFrom().Code, "");
  EXPECT_EQ(other.PickupFrom().Address.Name, "SAME");
  EXPECT_EQ(other.PickupDate, kNow + kDay);
  CHdrModel unknown("C00009");
  EXPECT_EQ(unknown.PickupFrom().Address.Name, "");
}

// OK: the earliest date from the control offset (today with 0, tomorrow
// without the key), the reason required, and the question from 481 hours
// ahead on. A refused OK keeps what was typed.
TEST_F(PickupHeader, DateAndReasonRules) {
  PutReasons();
  const qclock::Time today0 = qclock::FromLocal(2024, 6, 12, 0, 0, 0);
  const char* tooEarly = "Pickup Date must be at least 06/13/24.";
  const char* farAhead = "WARNING: Pickup Date of 07/02/24\n is more than 20 days in the future.\n\nAre you sure?";
  struct Case {
    const char* what;
    int offset;  // -1: no key
    qclock::Time date;
    const char* reason;
    int answer;
    const char* message;  // null: none
    bool ok;
  };
  const Case cases[] = {
      {"offset 0 takes today", 0, today0, "DM - DAMAGED", 0, nullptr, true},
      {"no key: today refused", -1, kNow, "DM - DAMAGED", 0, tooEarly, false},
      {"no key: tomorrow", -1, today0 + kDay, "DM - DAMAGED", 0, nullptr, true},
      {"480 hours: quiet", -1, kNow + 480 * 3600, "DM - DAMAGED", 0, nullptr, true},
      {"481 hours: No", -1, kNow + 481 * 3600, "DM - DAMAGED", msgbox::IdNo, farAhead, false},
      {"481 hours: Yes", -1, kNow + 481 * 3600, "DM - DAMAGED", msgbox::IdYes, farAhead, true},
      {"no reason", -1, kNow + kDay, "", 0, "Reason selection is required", false},
      {"typed reason", -1, kNow + kDay, "ZZ TOP", 0, nullptr, true},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("CONTROL.DB");
    MakeTable<CControlDB>();
    if (c.offset >= 0) PutControlInt("R_CONTROL.SHIPDT_OFFSET", c.offset);
    CHdrModel m("C00001");
    m.Open();
    m.PickupDate = c.date;
    m.Reason = c.reason;
    m.Instructions = "BACK DOOR";
    msgbox::Script boxes({c.answer ? c.answer : msgbox::IdOk});
    EXPECT_EQ(m.OnOK(), c.ok) << c.what;
    if (c.message) {
      ASSERT_EQ(boxes.Shown().size(), 1u) << c.what;
      EXPECT_EQ(boxes.Shown()[0].text, c.message) << c.what;
      EXPECT_EQ(boxes.Shown()[0].icon, c.answer ? msgbox::Icon::Question : msgbox::Icon::Warning) << c.what;
    } else {
      EXPECT_TRUE(boxes.Shown().empty()) << c.what;
    }
    EXPECT_EQ(m.Reason, c.ok ? CString(c.reason).Left(2) : CString(c.reason)) << c.what;
    EXPECT_EQ(m.Instructions, "BACK DOOR") << c.what;
  }
}

// The reason list offers the pickup reasons only, sorted; the pickup's code
// selects its entry, else the first is taken. No pickup reason at all: an
// empty list and an empty reason, which OK refuses.
TEST_F(PickupHeader, ReasonList) {
  PutReasons();
  CHdrModel m("C00001");
  m.Reason = "dm";
  m.Open();
  EXPECT_EQ(m.ReasonEntries(), (std::vector<CString>{"CR - REFUSED", "DM - DAMAGED"}));
  EXPECT_EQ(m.Reason, "DM - DAMAGED");
  EXPECT_EQ(m.SelectedReason(), 1);
  CHdrModel unmatched("C00001");
  unmatched.Reason = "QQ";
  unmatched.Open();
  EXPECT_EQ(unmatched.Reason, "CR - REFUSED");

  std::filesystem::remove("REASON.DB");
  MakeTable<CReasonDB>();
  PutReason("XX", "ORDER ONLY", false);
  CHdrModel none("C00001");
  none.Open();
  EXPECT_TRUE(none.ReasonEntries().empty());
  EXPECT_EQ(none.Reason, "");
  msgbox::Script boxes;
  EXPECT_FALSE(none.OnOK());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Reason selection is required");
}

// The pickup-from code survives only while the address equals the stored
// ship-to: one edit clears it, choosing the ship-to again restores it. The
// state typed goes back into the pickup with the other fields.
TEST_F(PickupHeader, PickupFromCodeAndState) {
  CHdrModel m("C00001");
  m.Open();
  CShipToEditModel edit = m.StartPickupFromEdit();
  EXPECT_EQ(edit.Options().Caption, "Edit Pickup From");
  EXPECT_EQ(edit.ShipToCode(), "01");
  edit.Open();
  edit.State = "IL";
  edit.TaxJurisdiction = "IL";
  {
    msgbox::Script boxes;
    ASSERT_TRUE(edit.OnOK());
  }
  m.TakePickupFrom(edit);
  EXPECT_EQ(m.PickupFrom().Code, "");
  EXPECT_EQ(m.PickupFromAddressText(), "5 DOCK RD\nGATE 2\n\nRECEIVING\nRACINE\nIL 53403-1234");

  CPickup p;
  p.CustomerNumber = "C00001";
  EXPECT_TRUE(m.ApplyTo(p));
  EXPECT_EQ(p.State, "IL");
  EXPECT_EQ(p.TaxJurisdiction, "IL    ");
  EXPECT_EQ(p.AddressCode, "");
  p.MarkSaved();
  EXPECT_FALSE(m.ApplyTo(p));  // nothing differs any more
  EXPECT_FALSE(p.LinesChanged);

  CShipToEditModel again = m.StartPickupFromEdit();
  again.Open();
  ASSERT_EQ(again.Entries().size(), 1u);
  ASSERT_TRUE(again.OnPredefinedCloseUp(0));
  {
    msgbox::Script boxes;
    ASSERT_TRUE(again.OnOK());
  }
  m.TakePickupFrom(again);
  EXPECT_EQ(m.PickupFrom().Code, "01");
  EXPECT_TRUE(m.ApplyTo(p));
  EXPECT_EQ(p.AddressCode, "01");
  EXPECT_EQ(p.State, "WI");
}

// What the pickup-from editor takes: a one-line address fills the first line
// and empties the others, a fourth line is refused, a short tax code is
// padded for its look-up, and the phone numbers stay as typed.
TEST_F(PickupHeader, PickupFromEditorInput) {
  CHdrModel m("C00001");
  CShipToEditModel edit = m.StartPickupFromEdit();
  edit.Open();
  edit.Address = "1 ELM ST";
  edit.Phone = "12";
  edit.TaxJurisdiction = "IL";
  edit.OnTaxJurisdictionKillFocus();
  EXPECT_EQ(edit.TaxJurisdiction, "IL    ");
  EXPECT_EQ(edit.TaxDescription, "ILLINOIS");
  {
    msgbox::Script boxes;
    ASSERT_TRUE(edit.OnOK());
    EXPECT_TRUE(boxes.Shown().empty());
  }
  m.TakePickupFrom(edit);
  const CAddress& a = m.PickupFrom().Address;
  EXPECT_EQ(a.Lines[0], "1 ELM ST");
  EXPECT_EQ(a.Lines[1], "");
  EXPECT_EQ(a.Lines[2], "");
  EXPECT_EQ(a.Phone, "12");

  edit.Address = "1\r\n2\r\n3\r\n4";
  msgbox::Script boxes;
  EXPECT_FALSE(edit.OnOK());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "The address can have at most three lines.");
  EXPECT_EQ(edit.Address, "1\r\n2\r\n3\r\n4");
  edit.Address = "1";
  edit.TaxJurisdiction = "ZZ";
  msgbox::Script bad;
  EXPECT_FALSE(edit.OnOK());
  ASSERT_EQ(bad.Shown().size(), 1u);
  EXPECT_EQ(bad.Shown()[0].text, "Invalid Tax Jurisdiction Code");
}

// An existing pickup's values replace the defaults; applied back unchanged
// they leave the pickup as it was.
TEST_F(PickupHeader, ExistingPickupRoundTrip) {
  PutReasons();
  CPickup p;
  p.CustomerNumber = "C00001";
  p.PickupDate = kNow + 3 * kDay;
  p.Instructions = "RING BELL";
  p.Code = "CR";
  p.AddressName = "BACK LOT";
  p.Address[0] = "9 LANE";
  p.State = "WI";
  p.TaxJurisdiction = "WI    ";
  CHdrModel m("");
  m.LoadPickup(p);
  m.Open();
  EXPECT_EQ(m.Customer(), "C00001");
  EXPECT_EQ(m.Reason, "CR - REFUSED");
  EXPECT_EQ(m.PickupFromNameText(), "BACK LOT\n\n");
  msgbox::Script boxes;
  ASSERT_TRUE(m.OnOK());
  EXPECT_FALSE(m.ApplyTo(p));
  EXPECT_FALSE(p.LinesChanged);
}

}  // namespace
