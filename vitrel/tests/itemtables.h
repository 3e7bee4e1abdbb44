// A database folder with the tables the item dialogs read, and small writers
// of their records.
#pragma once

#include <gtest/gtest.h>

#include "catalogue.h"
#include "control.h"
#include "customer.h"
#include "historders.h"
#include "item.h"
#include "itemrel.h"
#include "itemunit.h"
#include "msgbox.h"
#include "records.h"
#include "scratchtest.h"
#include "tax.h"
#include "valuehelpers.h"
#include "velocity.h"

// Tables are made afresh for each test and left empty except for one control record, so a test
// adds the records it needs through the static writers.
class ItemTablesTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone. Without this check the
    // tables would be made although the scratch folder may not be ready.
    if (HasFatalFailure()) return;
    ResetCostCode();
    Make<CItemDB>("ITEM.DB");
    Make<CItemUnitDB>("ITEMUNIT.DB");
    Make<CBuyerDB>("BUYER.DB");
    Make<CVendorDB>("VENDOR.DB");
    Make<CStockStatusDB>("STOCKST.DB");
    Make<CCategoryDB>("CATEGORY.DB");
    Make<CItemSubDB>("ITEMSUB.DB");
    Make<CItemSugDB>("ITEMSUG.DB");
    Make<CCustomerDB>("CUST.DB");
    Make<CSalesTaxDB>("SLSTAX.DB");
    Make<CHistOrderDB>("HORDER.DB");
    Make<CHistOrderItemDB>("HORDRITM.DB");
    Make<CVelocityDB>("VELOCITY.DB");
    Make<CControlDB>("CONTROL.DB");
    // Cost codes as digits, so that costs read as numbers.
    Control("ENCODE_STATUS", 'C', false, "NORMAL");
  }
  void TearDown() override {
    ResetCostCode();
    ScratchTest::TearDown();
  }

  // The assertion leaves Make, not SetUp, so the remaining tables are still tried; GoogleTest then
  // skips the test body because a fatal failure was recorded.
  template <class T>
  static void Make(const char* file) {
    T t;
    ASSERT_EQ(t.CreateTable(file), 0) << file;
  }
  static void Control(const char* key, char type, bool flag, const char* value = "") {
    testdata::PutControl(key, type, flag, 0, 0.0, value);
  }
  // Builds the record without storing it, so a test can change fields before AddItem. Category
  // VEG01 gets no record here; a test that looks it up calls AddCategory.
  static CItem Item(const char* number, const char* description, std::initializer_list<const char*> units) {
    CItem i = testdata::Item(number, description, units);
    i.Category = "VEG01";
    i.MajorCategory = "PRD";
    i.ProductLine = "10";
    return i;
  }
  static void AddItem(const CItem& i) { testdata::Put<CItemDB>(i); }
  static void AddCategory(const char* code, const char* description) {
    CCategory c;
    c.Category = code;
    c.Description = description;
    testdata::Put<CCategoryDB>(c);
  }
  static void AddUnit(const char* item, const char* unit, float size, bool selling = true) {
    CItemUnit u = testdata::Unit(item, unit);
    u.UnitSize = size;
    u.SellingUnit = selling;
    testdata::Put<CItemUnitDB>(u);
  }
  static void AddCustomer(const char* number, const char* name) {
    CCustomer c = testdata::Customer(number, name);
    c.Address[0] = "1 Main St";
    c.City = "Springfield";
    c.TaxJurisdiction = "WI0001";
    testdata::Put<CCustomerDB>(c);
    CSalesTax t;
    t.TaxCode = "WI0001";
    t.Rate = 5.5f;
    CSalesTaxDB taxes;
    ASSERT_EQ(taxes.Open(), 0);
    CSalesTax have;
    // Customers written here share one tax code, so the 5.5 rate is inserted with the first of
    // them and found again for the next.
    if (taxes.GetRecord(have, "WI0001") != 0) {
      ASSERT_EQ(taxes.InsertRecord(t), 0);
    }
  }
};
