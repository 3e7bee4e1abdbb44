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
#include "scratchtest.h"
#include "tax.h"
#include "valuehelpers.h"
#include "velocity.h"

class ItemTablesTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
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

  template <class T>
  static void Make(const char* file) {
    T t;
    ASSERT_EQ(t.CreateTable(file), 0) << file;
  }
  template <class T, class R>
  static void Insert(R r) {
    T t;
    ASSERT_EQ(t.Open(), 0);
    ASSERT_EQ(t.InsertRecord(r), 0);
  }

  static void Control(const char* key, char type, bool flag, const char* value = "") {
    CControl c;
    c.Key = key;
    c.Type = type;
    c.Flag = flag;
    c.Value = value;
    Insert<CControlDB>(c);
  }
  static CItem Item(const char* number, const char* description, std::initializer_list<const char*> units) {
    CItem i;
    i.ItemNumber = number;
    i.Description = description;
    i.Category = "VEG01";
    i.MajorCategory = "PRD";
    i.ProductLine = "10";
    int n = 0;
    for (const char* u : units) i.Units[n++] = u;
    return i;
  }
  static void AddItem(const CItem& i) { Insert<CItemDB>(i); }
  static void AddCategory(const char* code, const char* description) {
    CCategory c;
    c.Category = code;
    c.Description = description;
    Insert<CCategoryDB>(c);
  }
  static void AddUnit(const char* item, const char* unit, float size, bool selling = true) {
    CItemUnit u;
    u.ItemNumber = item;
    u.UnitCode = unit;
    u.UnitSize = size;
    u.SellingUnit = selling;
    Insert<CItemUnitDB>(u);
  }
  static void AddCustomer(const char* number, const char* name) {
    CCustomer c;
    c.CustomerNumber = number;
    c.Name = name;
    c.Address[0] = "1 Main St";
    c.City = "Springfield";
    c.TaxJurisdiction = "WI0001";
    Insert<CCustomerDB>(c);
    CSalesTax t;
    t.TaxCode = "WI0001";
    t.Rate = 5.5f;
    CSalesTaxDB taxes;
    ASSERT_EQ(taxes.Open(), 0);
    CSalesTax have;
    if (taxes.GetRecord(have, "WI0001") != 0) {
      ASSERT_EQ(taxes.InsertRecord(t), 0);
    }
  }
};
