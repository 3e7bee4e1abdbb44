// The order tests' database: the pricing scenario of the price tests (items,
// units, matrix, specials, deviated costs ...) plus one order customer with
// a sales tax, terms and items of our own, in a profile whose database
// folder is the test's scratch folder. "Now" is the scenario's.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "chainterms.h"
#include "commission.h"
#include "control.h"
#include "custside.h"
#include "historders.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "orders.h"
#include "price.h"
#include "pricescenario.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamsel.h"
#include "tax.h"

namespace orderfixture {

constexpr const char* kCustomer = "300001";        // no chain, price code P2, tax code TX0001 at 8 %
constexpr const char* kNoTaxCustomer = "300002";   // tax code that SLSTAX.DB lacks
constexpr const char* kWeighed = "WEIGHED00001";   // catch weight, weight 10.5 per unit
constexpr const char* kLimited = "LIMITED00001";   // at most 5 per line
constexpr const char* kNoFactor = "NOFACTOR0001";  // unit factor 0

using testdata::Put;

inline void AddOrderCustomer(const char* number, const char* taxCode) {
  CCustomer c = testdata::Customer(number, (CString("Order Customer ") + number).c_str());
  c.Chain = testdata::Blanks(4);
  c.Franchise = testdata::Blanks(8);
  c.PriceCode = testdata::Code("P2", 4);
  c.TaxStatus = 'Y';
  c.TaxJurisdiction = taxCode;
  c.TermsCode = "N3";
  Put<CCustomerDB>(c);
}

inline void AddOwnItem(const char* number, bool catchWeight, float weight, int maximum, float unitSize) {
  CItem item = testdata::Item(number, nullptr, {scenario::kUnit});
  item.Category = testdata::Code("CAT09", 5);
  item.MajorCategory = testdata::Code("MJ9", 3);
  item.ProductLine = testdata::Code("PL", 2);
  item.RandomWeight = catchWeight;
  item.Flag224 = true;
  item.UnitValues[0] = 1.0f;
  item.TaxClass = "TC";
  Put<CItemDB>(item);
  CItemUnit u = scenario::StandardUnit(number);
  u.Weight = weight;
  u.MaximumQuantity = maximum;
  u.UnitSize = unitSize;
  Put<CItemUnitDB>(u);
}

inline void BuildOrderTables() {
  AddOrderCustomer(kCustomer, "TX0001");
  AddOrderCustomer(kNoTaxCustomer, "NOSUCH");
  CSalesTax tax;
  tax.TaxCode = "TX0001";
  tax.Description = "County";
  tax.Rate = 8.0f;
  Put<CSalesTaxDB>(tax);
  CTerms terms;
  terms.TermsCode = "N3";
  terms.Description = "Net 30";
  Put<CTermsDB>(terms);
  AddOwnItem(kWeighed, true, 10.5f, 0, 1.0f);
  AddOwnItem(kLimited, false, 0.0f, 5, 1.0f);
  AddOwnItem(kNoFactor, false, 0.0f, 0, 0.0f);
  // The scenario's items carry one unit of factor 1 for the order size.
  CItemDB items;
  ASSERT_EQ(items.Open(), 0);
  CItem plain;
  ASSERT_EQ(items.GetRecord(plain, scenario::kPlain), 0);
  plain.Units[0] = scenario::kUnit;
  plain.UnitValues[0] = 1.0f;
  plain.Flag224 = true;
  ASSERT_EQ(items.UpdateRecord(plain), 0);
  CItemUnitDB units;
  ASSERT_EQ(units.Open(), 0);
  CItemUnit unit;
  ASSERT_EQ(units.GetRecord(unit, scenario::kPlain, scenario::kUnit), 0);
  unit.UnitSize = 1.0f;
  ASSERT_EQ(units.UpdateRecord(unit), 0);
}

// The saved orders' tables, empty, for tests that store an order.
inline void CreateOrderTables() {
  COrderDB orders;
  if (orders.Open() != 0) {
    ASSERT_EQ(orders.CreateTable("ORDER.DB"), 0);
  }
  COrderItemDB lines;
  if (lines.Open() != 0) {
    ASSERT_EQ(lines.CreateTable("ORDRITEM.DB"), 0);
  }
}

}  // namespace orderfixture

// Each test on a fresh copy of the database, the libraries reloaded on it,
// with a recorder of the hints, beeps and cost-manager calls.
class OrderTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    qclock::PinNow(scenario::Now());
    scenario::BuildTables();
    orderfixture::BuildOrderTables();
    scenario::PutOrderEntryControls();
    ExtraControl();
    ReloadSystemParameters();
    ReloadCommissionParameters();
    m_doc = std::make_unique<COrderDoc>(Ports());
  }
  void TearDown() override {
    m_doc.reset();
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }
  virtual void ExtraControl() {}

  COrderPorts Ports() {
    COrderPorts p = COrderPorts::Defaults();
    p.selectCust = [this](int, const char*, char* out, int) {
      std::strcpy(out, m_selectCustomer);
      return m_selectResult;
    };
    p.createOrderHeader = [this](const char*, COrder* order, unsigned char* hold, int) {
      order->ShipDate = scenario::Now() + scenario::kDay;
      *hold = 0;
      return m_headerResult;
    };
    p.viewOrderHeader = [](COrder*, unsigned char*, int) { return 2; };
    p.custInfo = [](const char*) { return 1; };
    p.customerNotes = [this](const char*) {
      ++m_notesShown;
      return 1;
    };
    p.updateCostManager = [this](const char* item, const char*, float price) {
      m_costManager.push_back({CString(item), price});
    };
    p.beep = [this] { ++m_beeps; };
    p.updateAllViews = [this](DocHint hint, int arg) { m_hints.push_back({hint, arg}); };
    p.saveOrder = [this](COrderDoc&) {
      ++m_saves;
      return true;
    };
    return p;
  }

  // A new order of the customer on the blank guide.
  void OpenNew(const char* customer = orderfixture::kCustomer) {
    m_selectCustomer = customer;
    m_doc->OnNewOrder();
    ASSERT_TRUE(m_doc->IsOrderOpen());
  }
  int Add(const char* item) { return m_doc->AddItemWithUnit(item, scenario::kUnit, 0, 1); }

  std::unique_ptr<COrderDoc> m_doc;
  const char* m_selectCustomer = orderfixture::kCustomer;
  int m_selectResult = 1;
  int m_headerResult = 1;
  int m_notesShown = 0;
  int m_beeps = 0;
  int m_saves = 0;
  std::vector<std::pair<CString, float>> m_costManager;
  std::vector<std::pair<DocHint, int>> m_hints;
};
