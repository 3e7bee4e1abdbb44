// Guide records for the guide dialogs' tests: headers of a scope, records
// written into a local file, and the lines a local guide holds.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "clock.h"
#include "customer.h"
#include "guides.h"
#include "pricescenario.h"
#include "velocity.h"

namespace guidefixture {

inline CGuideHdr Header(const char* number, const char* customer, const char* chain, const char* franchise,
                        const char* description) {
  CGuideHdr h;
  h.GuideNumber = number;
  h.CustomerNumber = testdata::Code(customer, 6);
  h.Chain = testdata::Code(chain, 4);
  h.Franchise = testdata::Code(franchise, 8);
  h.Description = description;
  return h;
}

struct SavedLine {
  CString item;
  qclock::Time date;
};

// The lines of a local guide in sequence order.
inline std::vector<SavedLine> GuideLines(const char* number) {
  std::vector<SavedLine> out;
  CGuideItemDB db;
  EXPECT_EQ(db.Open(CGuideItemDB::kLocalFileName), 0);
  CGuideItem g;
  for (int s = db.FindFirstItem(g, number, 0); s == 0 && g.GuideNumber == number; s = db.GetNextRecord(g, 0))
    out.push_back({g.ItemNumber, g.Date});
  return out;
}

// The guides a copy starts from. Customers in name order: Alpha Cafe
// (400003: a system guide and a purchase history), Beta Bistro (400002,
// chain CH01: its own local guide and the chain's), Gamma Grill (400005,
// chain CH02, franchise FR000001: the franchise's guide), Own Customer
// (400001, chain CH01: the one copying, with its guide 000004 of ten lines)
// and Zeta Deli (400004: nothing). One global local guide.
constexpr const char* kCopyingCustomer = "400001";

inline void AddCopyCustomer(const char* number, const char* name, const char* chain, const char* franchise) {
  CCustomer c = testdata::Customer(number, name);
  c.Chain = testdata::Code(chain, 4);
  c.Franchise = testdata::Code(franchise, 8);
  testdata::Put<CCustomerDB>(c);
}

inline void AddGuideLine(const char* file, const char* guide, int sequence, const char* item) {
  CGuideItem g;
  g.GuideNumber = guide;
  g.Sequence = g.LineNumber = sequence;
  g.ItemNumber = testdata::Code(item, 12);
  g.UnitCode = "CS ";
  g.Date = -1;
  testdata::Put<CGuideItemDB>(g, file);
}

// History lines of Alpha Cafe, each order of the copy giving another
// sequence: item, category, major category, description.
inline void AddCopyHistory() {
  const char* lines[][4] = {{"ITEMA3", "C1", "M2", "Beans"},
                            {"ITEMB1", "C2", "M1", "Apples"},
                            {"ITEM0C", "C2", "M2", "Beans"},
                            {"ITEMD4", "C1", "M1", "Apricots"}};
  for (auto& l : lines) {
    CVelocity v;
    v.CustomerNumber = "400003";
    v.ItemNumber = testdata::Code(l[0], 12);
    v.UnitCode = "CS ";
    v.Category = testdata::Code(l[1], 5);
    v.MajorCategory = testdata::Code(l[2], 3);
    v.Description = l[3];
    v.Active = true;
    testdata::Put<CVelocityDB>(v);
  }
}

inline void CopyScenario() {
  AddCopyCustomer("400001", "Own Customer", "CH01", "");
  AddCopyCustomer("400002", "Beta Bistro", "CH01", "");
  AddCopyCustomer("400003", "Alpha Cafe", "", "");
  AddCopyCustomer("400004", "Zeta Deli", "", "");
  AddCopyCustomer("400005", "Gamma Grill", "CH02", "FR000001");
  for (auto h : {Header("000001", "", "", "", "Everybody"), Header("000002", "400002", "", "", "Beta own"),
                 Header("000003", "", "CH01", "", "Chain list"), Header("000004", "400001", "", "", "Own guide"),
                 Header("000006", "", "CH02", "FR000001", "Franchise list")})
    testdata::Put<CGuideHdrDB>(h, CGuideHdrDB::kLocalFileName);
  // Sequence order is not item order.
  AddGuideLine(CGuideItemDB::kLocalFileName, "000002", 1, "ITEMB3");
  AddGuideLine(CGuideItemDB::kLocalFileName, "000002", 2, "ITEMB1");
  AddGuideLine(CGuideItemDB::kLocalFileName, "000002", 3, "ITEMB2");
  for (int i = 1; i <= 10; ++i)
    AddGuideLine(CGuideItemDB::kLocalFileName, "000004", i, CString::Formatted("OLD%d", i).c_str());
  CGuideHdr sys = Header("000010", "400003", "", "", "Sys alpha");
  testdata::Put<CGuideHdrDB>(sys);
  const CString systemItems = CGuideItemDB().GetFileName();
  AddGuideLine(systemItems.c_str(), "000010", 1, "ITEMS1");
  AddGuideLine(systemItems.c_str(), "000010", 2, "ITEMS2");
  AddCopyHistory();
}

}  // namespace guidefixture
