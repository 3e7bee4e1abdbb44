// The tables of the price book's tests, written into the test's folder, and
// a pricing library that answers what the test tells it and keeps what it
// was asked.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "item.h"
#include "itemunit.h"
#include "pricecolumns.h"
#include "velocity.h"

namespace booktest {

// Writes one record, creating the table when it is missing.
template <class DB, class R>
void Put(R record) {
  DB db;
  if (db.Open() != 0) {
    ASSERT_EQ(db.CreateTable(db.GetFileName()), 0) << db.GetFileName();
  }
  ASSERT_EQ(db.InsertRecord(record), 0) << db.GetFileName();
}

// A listed item sold by the case and the each.
inline CItem Item(const char* number, const char* category = "CANVG", int sequence = 10) {
  CItem i;
  i.ItemNumber = number;
  i.Category = category;
  i.Number76 = sequence;
  i.Description = CString("ITEM ") + number;
  i.Flag171 = true;
  i.Units[0] = "CS";
  i.Units[1] = "EA";
  i.QtyAvailable = 37;
  i.StockStatus = 'A';
  return i;
}

inline CItemUnit Unit(const char* item, const char* code, float salesCost = 10.0f) {
  CItemUnit u;
  u.ItemNumber = item;
  u.UnitCode = code;
  u.Description = CString("PACK ") + code;
  u.SellingUnit = true;
  u.SalesCost = salesCost;
  u.UnitSize = 1;
  return u;
}

inline void History(const char* customer, const char* item, const char* unit, float price, float cost) {
  CVelocity v;
  v.CustomerNumber = customer;
  v.ItemNumber = item;
  v.UnitCode = unit;
  v.PurchaseDate = qclock::kNoTime;
  v.SecondDate = qclock::kNoTime;
  v.Price = price;
  v.SalesmanCost = cost;
  Put<CVelocityDB>(v);
}

// The pricing library of a test: DefaultPrice answers `defaultResult` and
// writes `defaultAnswer` as the price; MatrixPrice answers `matrixResult`,
// with `matrixFound` and `matrixAnswer`; the deviated costs are marked found.
struct FakePrices {
  int defaultResult = 0;
  float defaultAnswer = 12.5f;
  int matrixResult = 0;
  bool matrixFound = true;
  float matrixAnswer = 11.25f;

  std::vector<PriceRequest> defaultAsked;
  std::vector<MatrixPriceRequest> matrixAsked;
  std::vector<DeviatedCostRecord> matrixDevCosts;
  std::vector<DeviatedCostRecord> devCostAsked;

  pricebook::PriceLibrary Library() {
    pricebook::PriceLibrary p;
    p.defaultPrice = [this](PriceRequest* r) {
      defaultAsked.push_back(*r);
      if (defaultResult == 0) r->ComputedPrice = defaultAnswer;
      return defaultResult;
    };
    p.matrixPrice = [this](MatrixPriceRequest* r, const DeviatedCostRecord* d) {
      matrixAsked.push_back(*r);
      matrixDevCosts.push_back(d ? *d : DeviatedCostRecord{});
      if (matrixResult == 0) {
        r->Found = matrixFound ? 1 : 0;
        r->Price = matrixAnswer;
      }
      return matrixResult;
    };
    p.deviatedCost = [this](DeviatedCostRecord* r) {
      devCostAsked.push_back(*r);
      r->Found = 1;
      return 0;
    };
    return p;
  }
};

}  // namespace booktest
