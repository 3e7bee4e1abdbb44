// The header write-back: an order is marked changed, and its fields stored
// cleaned, only when a value really differs.
#include <gtest/gtest.h>

#include "orders.h"

namespace {

COrder Stored() {
  COrder o;
  o.ShipViaCode = 'T';
  o.CashFlag = ' ';
  o.PONumber = "PO1";
  o.ShipDate = 1700000000;
  o.ShipInstructions = "BACK DOOR";
  o.ARInstructions = "";
  o.FaxBackNumber = "";
  o.ShipToCode = "01";
  o.ShipToName = "MAIN ST";
  o.ShipToAddress[0] = "1 MAIN";
  o.ShipToCity = "TOWN";
  o.ShipToState = "WI";
  o.ShipToTaxJurisdiction = "WI    ";
  o.ShipToZip = "53000-0000";
  o.ShipToPhone = "(414) 555-0100";
  return o;
}

// Viewing a header and pressing OK must not mark the order for saving.
TEST(OrderHeaderFields, UnchangedValuesStoreNothing) {
  COrder o = Stored();
  EXPECT_FALSE(o.SetHeaderFields('T', ' ', "PO1", 1700000000, "BACK DOOR", "", ""));
  EXPECT_FALSE(o.SetShipToFields(
      "01", {"MAIN ST", "", {"1 MAIN", "", ""}, "TOWN", "WI", "53000-0000", "(414) 555-0100", "", "WI    "}));
  EXPECT_FALSE(o.Changed);
}

// One changed value stores all of them, cleaned of what would shift the
// transmission file's fields.
TEST(OrderHeaderFields, OneChangeStoresAllCleaned) {
  COrder o = Stored();
  EXPECT_TRUE(o.SetHeaderFields('T', ' ', "PO1", 1700000000, "BACK\tDOOR", "CALL, FIRST", ""));
  EXPECT_TRUE(o.Changed);
  EXPECT_EQ(o.ShipInstructions, "BACK DOOR");
  EXPECT_EQ(o.ARInstructions, "CALL  FIRST");

  COrder s = Stored();
  EXPECT_TRUE(s.SetShipToFields(
      "", {"MAIN, ST", "", {"1 MAIN", "", ""}, "TOWN", "WI", "53000-0000", "(414) 555-0100", "", "WI    "}));
  EXPECT_TRUE(s.Changed);
  EXPECT_EQ(s.ShipToCode, "");
  EXPECT_EQ(s.ShipToName, "MAIN  ST");
}

}  // namespace
