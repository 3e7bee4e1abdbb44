// The pickup tests' database: the header fixture's tables (now pinned to
// Wednesday 12 June 2024 10:00) with a customer, a predefined ship-to, a
// sales tax code, reasons and a small order history.
#pragma once

#include <filesystem>

#include "headerfixture.h"
#include "historders.h"
#include "itemunit.h"
#include "reason.h"

class PickupTablesTest : public HeaderTablesTest {
 protected:
  static void PutReason(const char* code, const char* description, bool pickup) {
    CReason r;
    r.ReasonCode = code;
    r.Description = description;
    r.Flags[4] = pickup;
    Put<CReasonDB>(r);
  }
  // Two pickup reasons and one that is not offered for pickups.
  static void PutReasons() {
    PutReason("DM", "DAMAGED", true);
    PutReason("CR", "REFUSED", true);
    PutReason("XX", "ORDER ONLY", false);
  }
  static void PutUnit(const char* item, const char* unit, float size) {
    // Blank-padded, as the host's update files fill the table.
    CItemUnit u = testdata::Unit(testdata::Code(item, 12), testdata::Code(unit, 3));
    u.UnitSize = size;
    Put<CItemUnitDB>(u);
  }

  // One history line of an invoice.
  struct HistLine {
    const char* item;
    const char* unit;
    int line;
    int quantity;
    bool substitution = false;
  };
  // A history order of the customer with that invoice and its lines.
  static void PutHistory(const char* customer, const char* invoice, qclock::Time date,
                         const std::vector<HistLine>& lines) {
    COrder o = testdata::Order(customer, 'C');
    o.PONumber = invoice;
    o.ShipDate = date;
    std::vector<COrderItem> items;
    for (const HistLine& h : lines) {
      COrderItem l = testdata::OrderLine(h.item, h.unit, h.quantity);
      l.LineNumber = h.line;
      l.ThirdFlag = h.substitution;
      items.push_back(l);
    }
    testdata::StoreOrder<CHistOrderDB>(o, items);
  }
};
