// The inventory's tests over the pricing scenario's tables: a customer
// with item history (a plain item, a quoted one, a catch-weight item, one
// without an item unit, and a line the host deleted), the inventory and
// order tables, and a document whose dialogs are scripted and whose hints
// and cost-manager calls are recorded.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "control.h"
#include "inventorydoc.h"
#include "orders.h"
#include "price.h"
#include "pricescenario.h"
#include "records.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamsel.h"
#include "velocity.h"

namespace invfixture {

inline constexpr const char* kCustomer = scenario::kChainCustomer;
inline constexpr const char* kCatch = "CATCHWT00001";
inline constexpr const char* kGone = "GONEHIST0001";  // a history line the host deleted
inline constexpr const char* kNew = "AAANEW000001";   // history that arrives later, first in item order

inline void AddHistoryLine(const char* item, bool active = true) {
  CVelocity v;
  v.CustomerNumber = kCustomer;
  v.ItemNumber = item;
  v.UnitCode = scenario::kUnit;
  v.Description = CString("Item ") + item;
  v.PurchaseDate = scenario::Now() - 7 * scenario::kDay;
  v.SecondDate = qclock::kNoTime;
  v.Price = 12.0f;
  v.SalesmanCost = 9.0f;
  v.UnitIndex = 1;
  v.Active = active;
  testdata::Put<CVelocityDB>(v);
}

inline void BuildTables() {
  scenario::AddItem(kCatch, "CAT00", "PL", true);
  CItemUnit u = scenario::StandardUnit(kCatch);
  u.Weight = 10.0f;
  testdata::Put<CItemUnitDB>(u);
  scenario::AddItemAndUnit(kGone);
  scenario::AddItemAndUnit(kNew);
  for (const char* item : {scenario::kPlain, scenario::kQuote, scenario::kNoUnit, kCatch}) AddHistoryLine(item);
  AddHistoryLine(kGone, false);
  testdata::MakeTable<CInventoryItemDB>();
  testdata::MakeTable<COrderDB>();
  testdata::MakeTable<COrderItemDB>();
}

// The customer's stored inventory records by item number (trimmed).
inline std::map<CString, CInventoryItem> Stored() {
  std::map<CString, CInventoryItem> out;
  CInventoryItemDB t;
  if (t.Open() != 0) return out;
  CInventoryItem r;
  for (int s = t.FindFirstForCustomer(r, kCustomer); s == 0; s = t.NextForCustomer(r)) {
    CString item = r.ItemNumber;
    TrimRightBlanks(item);
    out[item] = r;
  }
  return out;
}

// Every stored order with its lines.
inline std::vector<COrder> Orders() {
  std::vector<COrder> out;
  COrderDB t;
  if (t.Open() != 0) return out;
  COrder o;
  for (int s = t.GetFirstOrder(o, true); s == 0; s = t.GetNextOrder(o, true)) out.push_back(o);
  return out;
}

}  // namespace invfixture

class InventoryTest : public testsupport::ScratchTest {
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
    invfixture::BuildTables();
    scenario::PutOrderEntryControls();
    ReloadSystemParameters();
    m_doc = std::make_unique<CInventoryDoc>(Ports());
  }
  void TearDown() override {
    m_doc.reset();
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }

  CInventoryPorts Ports() {
    CInventoryPorts p = CInventoryPorts::Defaults();
    p.selectCust = [this](int, const char*, char* out, int) {
      std::snprintf(out, 7, "%s", m_chosen.c_str());
      return m_chosen.IsEmpty() ? 2 : 1;
    };
    p.custInfo = [](const char*) { return 1; };
    p.customerNotes = [](const char*) { return 1; };
    p.updateAllViews = [this](DocHint hint, int arg) { m_hints.push_back({hint, arg}); };
    p.info = [this](const CString& text) {
      if (!text.IsEmpty()) m_info.push_back(text);
    };
    p.updateCostManager = [this](const CString& item, const CString&, float price) {
      m_costManager.push_back({TrimBlanks(item), price});
    };
    p.generateOrder = [this](CInventoryDoc&) { ++m_generated; };
    p.showHistoricalOrder = [](int) { return true; };
    return p;
  }

  void Open() {
    m_doc->OpenForCustomerNumber(invfixture::kCustomer);
    ASSERT_TRUE(m_doc->IsOrderOpen());
  }
  // The row of the item, -1 when none.
  int RowOf(const char* item) {
    for (int i = 0; i < m_doc->RowCount(); ++i) {
      CLineItem* r = m_doc->GetLine(i);
      if (r && TrimBlanks(r->m_itemKey.Left(12)) == item) return i;
    }
    return -1;
  }
  // The rows' item numbers, in list order, without loading them.
  std::vector<CString> RowItems() {
    std::vector<CString> out;
    for (int i = 0; i < m_doc->RowCount(); ++i) {
      CLineItem copy;
      out.push_back(TrimBlanks(m_doc->GetRow(i, copy) ? copy.m_itemKey.Left(12) : CString()));
    }
    return out;
  }

  std::unique_ptr<CInventoryDoc> m_doc;
  CString m_chosen = invfixture::kCustomer;
  std::vector<std::pair<DocHint, int>> m_hints;
  std::vector<CString> m_info;
  std::vector<std::pair<CString, float>> m_costManager;
  int m_generated = 0;
};
