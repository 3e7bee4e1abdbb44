// The tables of the price book's tests, written into the test's folder; a
// pricing library that answers what the test tells it and keeps what it
// was asked; and the order, pickup and inventory programs as the price
// book's messages find them, answering through the real shared block.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handoff.h"
#include "ipcmessages.h"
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

// One of the programs an item can go to.
struct FakeProgram {
  bool running = false;
  bool editable = true;  // its answer to SRQ_ORDEREDITABLE
  CString customer;      // written on SRQ_GETCUSTOMER
  int hostFlag = 0;      // SRQ_HOSTFLAG
  // SRQ_ACCEPTITEM's answer for the block's text; empty: 1.
  std::function<bool(const QByteArray& text)> accept;
  std::vector<QByteArray> added;  // the texts of WM_SHAREDADDITEM
};

class FakePrograms {
 public:
  FakeProgram order, pickup, inventory;
  // "<program> <message> <wParam>" and the block's 68 bytes, as each
  // message arrived.
  std::vector<std::string> messages;
  std::vector<std::string> blocks;

  pricebook::ProgramLink Link() {
    pricebook::ProgramLink p;
    p.findWindow = [this](const QString& name) {
      const FakeProgram* f = Of(qipc::EndpointOf(name));
      return f && f->running ? qipc::WindowRef(qipc::EndpointOf(name), 1) : qipc::WindowRef();
    };
    p.sendMessage = [this](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam) {
      return Answer(to, msg, w);
    };
    p.openBlock = [] { return qipc::SharedBlock::Open(); };
    return p;
  }

 private:
  FakeProgram* Of(std::uint32_t endpoint) {
    if (endpoint == qipc::EndpointOf(pricebook::kOrderClass)) return &order;
    if (endpoint == qipc::EndpointOf(pricebook::kPickupClass)) return &pickup;
    if (endpoint == qipc::EndpointOf(pricebook::kInventoryClass)) return &inventory;
    return nullptr;
  }
  const char* NameOf(const FakeProgram* f) const {
    return f == &order ? "order" : f == &pickup ? "pickup" : "inventory";
  }
  qipc::LResult Answer(qipc::WindowRef to, std::uint32_t msg, qipc::WParam w) {
    FakeProgram* f = Of(to.endpoint());
    qipc::SharedBlock block = qipc::SharedBlock::Open();
    if (!f || !f->running || !block) return 0;
    messages.push_back(std::string(NameOf(f)) + " " + std::to_string(msg) + " " + std::to_string(w));
    blocks.emplace_back(reinterpret_cast<const char*>(block.get()), sizeof(qipc::SharedRequestBlock));
    if (msg == qipc::WM_SHAREDADDITEM) {
      f->added.push_back(qipc::RequestText(*block));
      return 1;
    }
    if (msg != qipc::WM_SHAREDREQUEST) return 0;
    switch (w) {
      case qipc::SRQ_ORDEREDITABLE: block->flag = f->editable ? 1 : 0; return 1;
      case qipc::SRQ_GETCUSTOMER: qipc::SetCustomerNumber(*block, f->customer); return 1;
      case qipc::SRQ_HOSTFLAG: block->flag = static_cast<std::uint8_t>(f->hostFlag); return 1;
      case qipc::SRQ_ACCEPTITEM: return !f->accept || f->accept(qipc::RequestText(*block)) ? 1 : 0;
      default: return 1;
    }
  }
};

}  // namespace booktest
