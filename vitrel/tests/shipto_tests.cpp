// The ship-to editor without a window: the predefined code kept only while
// nothing changed, the phone and tax jurisdiction checks, and the list.
#include <gtest/gtest.h>

#include "hdrmodel.h"
#include "headerfixture.h"
#include "msgbox.h"
#include "shiptomodel.h"

namespace {

class ShipTo : public HeaderTablesTest {
 protected:
  void SetUp() override {
    HeaderTablesTest::SetUp();
    PutCustomer(Customer());
    CCustShipTo s = HeaderTablesTest::ShipTo("C00001", "01");
    s.TaxJurisdiction = "WI    ";
    Put<CCustShipToDB>(s);
    CCustShipTo other = HeaderTablesTest::ShipTo("C00001", "02");
    other.Name = "STORE";
    other.City = "KENOSHA   ";
    other.TaxJurisdiction = "WI    ";
    Put<CCustShipToDB>(other);
    PutTax("WI    ", "WISCONSIN");
  }
};

// Picking a predefined ship-to and pressing OK unchanged keeps its code; a
// change to any one of the nine fields, even trailing text of an address
// line, makes it a one-off address. Trailing blanks are no change.
TEST_F(ShipTo, CodeIsKeptOnlyWhenAllNineFieldsAreUnchanged) {
  using Edit = void (*)(CShipToEditModel&);
  struct Case {
    const char* what;
    Edit edit;
    const char* code;
  };
  const Case cases[] = {
      {"nothing", [](CShipToEditModel&) {}, "01"},
      {"trailing blanks",
       [](CShipToEditModel& m) {
         m.Name += "  ";
         m.City += " ";
       },
       "01"},
      {"name", [](CShipToEditModel& m) { m.Name = "WAREHOUSE 2"; }, ""},
      {"attention", [](CShipToEditModel& m) { m.Attention = "DOCK"; }, ""},
      {"city", [](CShipToEditModel& m) { m.City = "RACINE WEST"; }, ""},
      {"state", [](CShipToEditModel& m) { m.State = "IL"; }, ""},
      {"phone", [](CShipToEditModel& m) { m.Phone = "(262) 555-0999"; }, ""},
      {"fax", [](CShipToEditModel& m) { m.Fax = ""; }, ""},
      {"zip", [](CShipToEditModel& m) { m.Zip = "53403-0000"; }, ""},
      {"tax",
       [](CShipToEditModel& m) {
         m.TaxJurisdiction = "IL";
         PutTax("IL    ", "ILLINOIS");
       },
       ""},
      {"address", [](CShipToEditModel& m) { m.Address = "5 DOCK RD\r\nGATE 2B\r\n"; }, ""},
  };
  for (const Case& c : cases) {
    CShipToEditModel m("C00001");
    ASSERT_TRUE(m.LoadShipTo("01"));
    m.Open();
    EXPECT_EQ(m.Address, "5 DOCK RD\r\nGATE 2\r\n");
    c.edit(m);
    msgbox::Script boxes;
    ASSERT_TRUE(m.OnOK()) << c.what;
    EXPECT_TRUE(boxes.Shown().empty()) << c.what;
    EXPECT_EQ(m.ShipToCode(), c.code) << c.what;
  }
  // Picked from the list rather than loaded: the same rule.
  CShipToEditModel m("C00001");
  m.SetFields({});
  m.Open();
  ASSERT_TRUE(m.OnPredefinedCloseUp(1));
  EXPECT_EQ(m.Name, "STORE");
  msgbox::Script boxes;
  ASSERT_TRUE(m.OnOK());
  EXPECT_EQ(m.ShipToCode(), "02");
}

// Phone and fax: no digits, 7 or 10 digits are accepted and normalised; any
// other count keeps the dialog open with the typed text.
TEST_F(ShipTo, PhoneNumbersAreCheckedAndNormalised) {
  struct Case {
    const char* phone;
    const char* fax;
    const char* message;  // null: accepted
    const char* phoneAfter;
    const char* faxAfter;
  };
  const Case cases[] = {
      {"555-1234", "", nullptr, "(   ) 555-1234", ""},
      {"2625550123", "262 555 0124", nullptr, "(262) 555-0123", "(262) 555-0124"},
      {"5551234X", "", nullptr, "(   ) 555-1234", ""},
      {"55512345", "", "Invalid Phone Number", "55512345", ""},
      {"", "12", "Invalid Fax Number", "", "12"},
  };
  for (const Case& c : cases) {
    CShipToEditModel m("C00001", vitrel::OrderShipToOptions());
    m.SetFields({});
    m.TaxJurisdiction = "WI";
    m.Phone = c.phone;
    m.Fax = c.fax;
    msgbox::Script boxes;
    EXPECT_EQ(m.OnOK(), c.message == nullptr) << c.phone;
    if (c.message) {
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text, c.message);
      EXPECT_EQ(boxes.Shown()[0].caption, "Error");
    }
    EXPECT_EQ(m.Phone, c.phoneAfter);
    EXPECT_EQ(m.Fax, c.faxAfter);
  }
  EXPECT_EQ(CShipToEditModel::PhoneChars("(4a1b4) 55x5-0"), "(414) 555-0");
}

// The jurisdiction is padded to six for the look-up and shown padded; an
// unknown one or a missing table refuses OK with its message.
TEST_F(ShipTo, TaxJurisdictionIsValidated) {
  CShipToEditModel m("C00001");
  m.SetFields({});
  m.TaxJurisdiction = "WI";
  m.OnTaxJurisdictionKillFocus();
  EXPECT_EQ(m.TaxJurisdiction, "WI    ");
  EXPECT_EQ(m.TaxDescription, "WISCONSIN");

  m.TaxJurisdiction = "XX";
  {
    msgbox::Script boxes;
    EXPECT_FALSE(m.OnOK());
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Invalid Tax Jurisdiction Code");
    EXPECT_EQ(m.TaxDescription, "WISCONSIN");  // keeps its previous text
  }
  std::filesystem::remove("SLSTAX.DB");
  m.TaxJurisdiction = "WI";
  msgbox::Script boxes;
  EXPECT_FALSE(m.OnOK());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Error 12 opening Tax Database\nUnable to validate \"State\".");
}

// The list shows code, name, city and state; the ship-to's code is selected.
// Closing it on nothing is refused (a beep).
TEST_F(ShipTo, PredefinedList) {
  CShipToEditModel m("C00001");
  ASSERT_TRUE(m.LoadShipTo("02"));
  m.Open();
  EXPECT_EQ(m.Entries(), (std::vector<CString>{"01 - WAREHOUSE RACINE,WI", "02 - STORE KENOSHA,WI"}));
  EXPECT_EQ(m.SelectedEntry(), 1);
  EXPECT_FALSE(m.OnPredefinedCloseUp(-1));
  EXPECT_FALSE(m.LoadShipTo("09"));
  EXPECT_EQ(m.ShipToCode(), "02");

  CShipToEditModel none("C00009");
  none.Open();
  EXPECT_TRUE(none.Entries().empty());
  EXPECT_FALSE(none.OnPredefinedCloseUp(0));
}

// The address splits into three lines; a fourth line would be lost in the
// order, so it is refused instead.
TEST_F(ShipTo, AddressLines) {
  CShipToEditModel m("C00001");
  m.SetFields({});
  m.TaxJurisdiction = "WI";
  m.Address = "A";
  EXPECT_EQ(m.AddressLines(), (std::vector<CString>{"A", "", ""}));
  m.Address = "B\r\nC";
  EXPECT_EQ(m.AddressLines(), (std::vector<CString>{"B", "C", ""}));
  m.Address = "1\r\n2\r\n3\r\n4";
  msgbox::Script boxes;
  EXPECT_FALSE(m.OnOK());
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "The address can have at most three lines.");
}

}  // namespace
