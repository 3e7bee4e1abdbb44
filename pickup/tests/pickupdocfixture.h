// The pickup document's tests: a database folder with two customers (one
// without a tax record), three items (one without an item unit) and the
// pickup tables, and a document whose dialogs are scripted and whose hints
// are recorded.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "chainterms.h"
#include "custside.h"
#include "pickupdoc.h"
#include "records.h"
#include "tax.h"
#include "testdb.h"

namespace pickupfixture {

inline constexpr const char* kCustomer = "000100";
inline constexpr const char* kNoTaxCustomer = "000200";
// Codes at their full stored width, as the host sends them.
inline constexpr const char* kItemA = "ITEMA0000001";
inline constexpr const char* kItemB = "ITEMB0000002";
inline constexpr const char* kNoUnitItem = "NOUNIT000003";
inline constexpr const char* kUnit = "CAS";

inline void AddCustomer(const char* number, const char* name, const char* taxCode) {
  CCustomer c = testdata::Customer(number, name);
  c.TaxJurisdiction = taxCode;
  c.TermsCode = "N3";
  testdata::Put<CCustomerDB>(c);
}

inline void AddItem(const char* number, const char* description, bool withUnit) {
  CItem item = testdata::Item(number, description, {kUnit, "EA "});
  item.Category = testdata::Code("CAT01", 5);
  item.UnitValues[0] = 12.0f;
  item.UnitValues[1] = 1.0f;
  item.QtyOnHand = 30.0f;
  testdata::Put<CItemDB>(item);
  if (!withUnit) return;
  CItemUnit u = testdata::Unit(number, kUnit);
  u.Description = "12/1 LB";
  u.Bin = "CASE";
  u.UnitSize = 12.0f;
  u.MaximumQuantity = 99;
  testdata::Put<CItemUnitDB>(u);
}

inline void BuildTables() {
  AddCustomer(kCustomer, "Pickup Customer", "TX0001");
  AddCustomer(kNoTaxCustomer, "Untaxed Customer", "NOSUCH");
  CSalesTax tax;
  tax.TaxCode = "TX0001";
  tax.Description = "County";
  tax.Rate = 8.0f;
  testdata::Put<CSalesTaxDB>(tax);
  CTerms terms;
  terms.TermsCode = "N3";
  terms.Description = "Net 30";
  testdata::Put<CTermsDB>(terms);
  AddItem(kItemA, "Item A", true);
  AddItem(kItemB, "Item B", true);
  AddItem(kNoUnitItem, "Unitless item", false);
  testdata::MakeTable<CPickupDB>();
  testdata::MakeTable<CPickupItemDB>();
}

inline CString Key(const char* item) { return testdata::ItemKey(item, kUnit); }

// The stored pickup of that number with its lines; an empty one (number -1)
// when it cannot be read.
inline CPickup Stored(int number) {
  CPickupDB pickups;
  CPickup p;
  if (pickups.Open() != 0 || pickups.GetPickup(p, number, true) != 0) return CPickup();
  return p;
}

// Every stored pickup with its lines, in number order.
inline std::vector<CPickup> AllStored() {
  std::vector<CPickup> out;
  CPickupDB pickups;
  if (pickups.Open() != 0) return out;
  CPickup p;
  for (int s = pickups.GetFirstPickup(p, true); s == 0; s = pickups.GetNextPickup(p, true)) out.push_back(p);
  return out;
}

}  // namespace pickupfixture

// Each test in a new database folder with "now" pinned (a second on at
// each look); the document's
// header dialog answers OK with a pickup date, the invoice selection
// answers the invoices queued (OK with none when the queue is empty).
class PickupTest : public PinnedNowTest {
 protected:
  void SetUp() override {
    PinnedNowTest::SetUp();
    if (HasFatalFailure()) return;
    pickupfixture::BuildTables();
    if (HasFatalFailure()) return;
    // A pickup's key is the second of its first save, unique: every look
    // at the clock is a second later, so saves in a row get keys of their own.
    qclock::SetNowForTests([t = kNow]() mutable { return t++; });
    CPickupPorts ports = CPickupPorts::Defaults();
    ports.selectCust = [this](int, const char*, char* customer, int) {
      std::snprintf(customer, 7, "%s", m_chosenCustomer.c_str());
      return m_chosenCustomer.IsEmpty() ? 2 : 1;
    };
    ports.pickupHeader = [this](CPickup& p, bool existing) {
      ++m_headerShown;
      if (!m_headerOk) return false;
      if (!existing) {
        p.PickupDate = qclock::FromLocal(2024, 6, 18, 0, 0, 0);
        p.Code = "DM";
      }
      if (m_headerEdit) m_headerEdit(p);
      return true;
    };
    ports.selectInvoice = [this](const CString&, const CString&, const CString&, CPickupInvoice& invoice) {
      ++m_invoiceAsked;
      if (m_invoices.empty()) return m_invoiceOk;
      invoice = m_invoices.front();
      m_invoices.pop_front();
      return m_invoiceOk;
    };
    ports.custInfo = [](const char*) { return 1; };
    ports.customerNotes = [](const char*) { return 1; };
    ports.updateAllViews = [this](DocHint hint, int argument) { m_hints.push_back({hint, argument}); };
    ports.beep = [this] { ++m_beeps; };
    ports.showHistoricalOrder = [](int) { return true; };
    m_doc = std::make_unique<CPickupDoc>(std::move(ports));
  }
  void TearDown() override {
    m_doc.reset();
    PinnedNowTest::TearDown();
  }

  // A new pickup for the customer (the header answered OK), with no other
  // message expected on the way than those scripted.
  void StartPickup(const char* customer = pickupfixture::kCustomer) {
    m_doc->OpenForCustomerNumber(customer);
    ASSERT_TRUE(m_doc->IsOrderOpen());
  }
  int Add(const char* item, const char* invoice = "INV00001", int line = 0) {
    m_invoices.push_back({invoice, line, false});
    return m_doc->AddItemWithUnit(item, pickupfixture::kUnit, 1, 0);
  }
  struct HintSeen {
    DocHint hint;
    int argument;
    bool operator==(const HintSeen&) const = default;
  };

  std::unique_ptr<CPickupDoc> m_doc;
  CString m_chosenCustomer = pickupfixture::kCustomer;
  bool m_headerOk = true;
  std::function<void(CPickup&)> m_headerEdit;
  int m_headerShown = 0;
  bool m_invoiceOk = true;
  int m_invoiceAsked = 0;
  std::deque<CPickupInvoice> m_invoices;
  std::vector<HintSeen> m_hints;
  int m_beeps = 0;
};
