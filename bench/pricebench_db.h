// The generated pricing database of the benchmarks: 10,000 items, 1,000
// customers with contracts, specials, deviated costs, allowances, manual
// prices and history, and the 500 item units of one customer's order.
// BuildDatabase writes it into the current directory; "now" is the pricing
// scenario's. Shared by the price and the order pricing benchmarks.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pricefixture.h"
#include "recmgr.h"
#include "settings.h"
#include "tamsel.h"

namespace pricebench {

using namespace scenario;

constexpr int kItems = 10000;
constexpr int kCustomers = 1000;
constexpr int kChains = 50;
constexpr int kCategories = 50;
constexpr int kPricingKeys = 20;
constexpr int kOrderLines = 500;

// ---- The folder ------------------------------------------------------------

// A benchmark's scratch folder "/tmp/<name>-XXXXXX": the database in its
// "db", which becomes the current directory, one active profile (section
// kProfile) naming it in a settings file of its own, TZ and "now" pinned.
// Leave() ends the record-manager session and removes it all.
struct BenchFolder {
  static constexpr const char* kProfile = "Profiles\\ID1\\";
  std::string dir;
  std::string folder;

  bool Enter(const char* name) {
    setenv("TZ", "America/Chicago", 1);
    tzset();
    std::string tmpl = std::string("/tmp/") + name + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) return false;
    dir = tmpl;
    folder = dir + "/db";
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    settings::SetSettingsFile(QString::fromStdString(dir + "/Quintar 32.ini"));
    const CString section = kProfile;
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(folder.c_str()));
    if (ChangeProfileLocation(section) != 0) return false;
    qclock::PinNow(scenario::Now());
    return true;
  }
  void Leave() {
    RecMgrStop();
    std::error_code ec;
    std::filesystem::current_path(dir);
    std::filesystem::remove_all(dir, ec);
  }
};

// ---- The database --------------------------------------------------------

inline std::string Num(const char* prefix, int n, int width) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%0*d", prefix, width - static_cast<int>(std::strlen(prefix)), n);
  return b;
}
inline std::string ItemNo(int n) { return Num("ITEM", n, 12); }
inline std::string CustomerNo(int n) { return Num("2", n, 6); }
inline std::string ChainCode(int n) { return Num("C", n, 4); }
inline std::string FranchiseCode(int n) { return Num("FR", n, 8); }
inline std::string CategoryCode(int n) { return Num("CT", n, 5); }
inline std::string PricingKeyOf(int n) { return Num("PKEY", n, 8); }
inline std::string LineCode(int n) { return Num("L", n, 2); }

// The customer whose order is priced: in a chain and a franchise, price
// code P2, with contracts, specials, deviated costs, allowances, manual
// prices and history among the items of the order.
constexpr int kOrderCustomer = 17;
inline int ChainOfCustomer(int c) { return c % 5 == 4 ? -1 : c % kChains; }
inline bool HasFranchise(int c) { return c % 3 == 2; }

// The items of the order: 500 different item units.
inline std::vector<std::pair<int, const char*>> g_order;
inline int OrderItem(int line) { return g_order[static_cast<size_t>(line % kOrderLines)].first; }

inline void BuildDatabase() {
  std::mt19937 rng(20240615);
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Keys already written, so that random picks never repeat a unique key.
  std::set<std::string> written;
  auto fresh = [&written](const std::string& key) { return written.insert(key).second; };

  // Price codes and the matrix.
  AddPriceCode("P1", 2, 3);
  AddPriceCode("P2", 1, 0);  // no market level: the order's customer is priced further on
  AddPriceCode("P3", 3, 4);
  AddPriceCode("P4", 2, 5);
  for (int k = 0; k < kPricingKeys; ++k)
    AddPricing(PricingKeyOf(k).c_str(), "SOIA"[k % 4],
               {{20.0f + k, 'M'}, {1.0f + k * 0.1f, 'C'}, {10.0f + k, 'P'}, {25.0f, 'M'}, {2.0f, 'C'}});

  // Product lines, chains and customers.
  for (int l = 0; l < 10; ++l) AddProductLine(LineCode(l).c_str(), l != 9);
  for (int c = 0; c < kChains; ++c) {
    if (c % 10 == 3)
      AddChain(ChainCode(c).c_str(), true, 'C', 0.75f, 'S');
    else
      AddChain(ChainCode(c).c_str(), false);
  }
  const char* codes[] = {"P1", "P2", "P3", "P4"};
  for (int c = 0; c < kCustomers; ++c) {
    const int chain = ChainOfCustomer(c);
    const std::string chainCode = chain >= 0 ? ChainCode(chain) : "";
    const std::string franchise = chain >= 0 && HasFranchise(c) ? FranchiseCode(chain) : "";
    if (c != kOrderCustomer && c % 40 == 7)
      AddMarkupCustomer(CustomerNo(c).c_str(), 'M', 15.0f, 0.05f, 'S');
    else
      AddCustomer(CustomerNo(c).c_str(), chainCode.c_str(), franchise.c_str(),
                  c == kOrderCustomer ? "P2" : codes[c % 4], "YRNY"[c % 4]);
  }
  // A few customers price by their own sequence.
  PriceSteps own;
  own.Special = 1;
  own.PriceContract = 2;
  own.Matrix = 3;
  own.Market = 4;
  own.Count = 4;
  own.CostPlus = own.LastMargin = own.PurchaseContract = own.Custom = -1;
  for (int c = 5; c < kCustomers; c += 50) AddSequence("", CustomerNo(c).c_str(), own, "");

  // Items, each with its case; every tenth also by the box.
  for (int i = 0; i < kItems; ++i) {
    const std::string item = ItemNo(i);
    AddItemAndUnit(item.c_str(), CategoryCode(i % kCategories).c_str(), LineCode(i % 10).c_str(),
                   PricingKeyOf(i % kPricingKeys).c_str());
    if (i % 10 == 0) {
      CItemUnit box = StandardUnit(item.c_str(), PricingKeyOf((i / 10) % kPricingKeys).c_str());
      box.UnitCode = "BOX";
      box.Description = "Box";
      testdata::Put<CItemUnitDB>(box);
    }
  }

  // The order: 500 different items spread over the catalogue, one in ten
  // by the box.
  std::vector<int> all(kItems);
  for (int i = 0; i < kItems; ++i) all[static_cast<size_t>(i)] = i;
  std::shuffle(all.begin(), all.end(), rng);
  for (int n = 0; n < kOrderLines; ++n) {
    const int i = all[static_cast<size_t>(n)];
    g_order.push_back({i, i % 10 == 0 && n % 2 == 0 ? "BOX" : kUnit});
  }

  // Contracts: five per customer, twenty per chain, five per franchise, on
  // random items; for the order's customer, every eighth line of the order.
  auto itemOf = [&](int c, int k) {
    if (c == kOrderCustomer && k * 8 < kOrderLines) return OrderItem(k * 8);
    return pick(kItems);
  };
  int contract = 0;
  auto contractId = [&contract] { return Num("K", ++contract, 8); };
  const char pricing[] = {'C', 'M', 'P', 'C'};
  for (int c = 0; c < kCustomers; ++c) {
    const int count = c == kOrderCustomer ? kOrderLines / 8 : 5;
    for (int k = 0; k < count; ++k) {
      const std::string id = contractId(), customer = CustomerNo(c), item = ItemNo(itemOf(c, k));
      Contract r;
      r.id = id.c_str();
      r.customer = customer.c_str();
      r.item = item.c_str();
      r.pricingLetter = pricing[k % 4];
      r.value = r.pricingLetter == 'C' ? 1.50f : 12.0f;
      if (k % 7 == 6) r.start = Now() + kDay;  // starts tomorrow
      AddContract(r);
    }
  }
  for (int ch = 0; ch < kChains; ++ch) {
    const std::string chain = ChainCode(ch), franchise = FranchiseCode(ch);
    for (int k = 0; k < 25; ++k) {
      const std::string id = contractId();
      const int i = ch == ChainOfCustomer(kOrderCustomer) && k < 20 ? OrderItem(8 * k + 3) : pick(kItems);
      const std::string item = ItemNo(i);
      Contract r;
      r.id = id.c_str();
      r.chain = chain.c_str();
      if (k >= 20) r.franchise = franchise.c_str();
      r.item = item.c_str();
      r.pricingLetter = k % 2 ? 'M' : 'C';
      r.value = k % 2 ? 18.0f : 1.25f;
      if (k % 5 == 4) {
        r.fixed = true;
        r.fixedPrice = 9.99f;
      }
      AddContract(r);
    }
  }
  const std::string orderCustomer = CustomerNo(kOrderCustomer);
  const std::string orderChain = ChainCode(ChainOfCustomer(kOrderCustomer));
  for (int k = 0; k < 300; ++k) {
    const int c = pick(kCustomers);
    const std::string number = Num("B", k, 5), customer = CustomerNo(c), item = ItemNo(pick(kItems));
    if (fresh("PC" + customer + item))
      AddPurchaseContract(number.c_str(), customer.c_str(), "", item.c_str(), 10.0f, 7.77f);
  }
  for (int k = 0; k < 10; ++k) {
    const std::string number = Num("Q", k, 5), item = ItemNo(OrderItem(40 * k + 5));
    if (fresh("PC" + orderCustomer + item))
      AddPurchaseContract(number.c_str(), orderCustomer.c_str(), "", item.c_str(), k % 2 ? 10.0f : 0.0f, 7.77f);
  }

  // Product-line markups: chain rules by category for every fifth chain,
  // customer rules by product line for a few customers.
  for (int ch = 0; ch < kChains; ch += 5) {
    const std::string chain = ChainCode(ch);
    for (int cat = 0; cat < kCategories; cat += 7) {
      const std::string category = CategoryCode(cat);
      AddMarkup({.chain = chain.c_str(), .category = category.c_str(), .type = 'P', .value = 12.0f});
    }
  }
  for (int c = 3; c < kCustomers; c += 97) {
    const std::string customer = CustomerNo(c);
    AddMarkup({.customer = customer.c_str(), .productLine = "L3", .type = 'C', .value = 2.50f});
  }
  if (ChainOfCustomer(kOrderCustomer) % 5 != 0) {
    const std::string category = CategoryCode(11);
    AddMarkup({.chain = orderChain.c_str(), .category = category.c_str(), .type = 'M', .value = 22.0f});
  }

  // Specials: open to every customer on 1,500 items (one in three a
  // discount), and under twenty headers with customer lists.
  for (int h = 0; h < 20; ++h) {
    const std::string id = Num("H", h, 6);
    AddSpecialHeader(id.c_str(), h % 2 == 0, Now() - 10 * kDay, h % 7 == 6 ? Now() : Now() + 10 * kDay);
    for (int e = 0; e < 10; ++e) {
      const std::string customer = CustomerNo(pick(kCustomers));
      if (customer != orderCustomer && fresh("SL" + id + customer))
        AddSpecialListEntry(id.c_str(), customer.c_str(), "", "", e % 3 != 0);
    }
    const std::string chain = ChainCode(h);
    AddSpecialListEntry(id.c_str(), "", chain.c_str(), "", h % 3 != 0);
    if (h == 4) AddSpecialListEntry(id.c_str(), orderCustomer.c_str(), "", "", true);
  }
  for (int k = 0; k < 1500; ++k) {
    const int i = k < 60 ? OrderItem(8 * k + 1) : pick(kItems);
    const std::string item = ItemNo(i);
    if (fresh("SP" + item))
      AddSpecial("", item.c_str(), k % 3 != 0, k % 3 ? 9.00f : 0.40f, k % 11 == 10 ? Now() : Now() + 30 * kDay);
  }
  for (int k = 0; k < 500; ++k) {
    const int i = k < 40 ? OrderItem(8 * k + 2) : pick(kItems);
    const std::string id = Num("H", k % 20, 6), item = ItemNo(i);
    if (fresh("SP" + id + item))
      AddSpecial(id.c_str(), item.c_str(), k % 2 == 0, k % 2 ? 0.25f : 8.50f);
  }

  // Deviated costs, allowances, manual prices and history.
  for (int k = 0; k < 2000; ++k) {
    const bool order = k < 40;
    const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
    const std::string item = ItemNo(order ? OrderItem(12 * k + 4) : pick(kItems));
    if (fresh("DC" + customer + item))
      AddDevCost(customer.c_str(), item.c_str(), 6.00f, 7.00f, 8.00f, k % 4 == 0, 5.00f, 6.00f, 7.00f);
  }
  for (int k = 0; k < 2000; ++k) {
    const bool order = k < 40;
    const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
    const std::string item = ItemNo(order ? OrderItem(12 * k + 6) : pick(kItems));
    if (fresh("AL" + customer + item))
      AddAllowance(customer.c_str(), item.c_str(), 0.30f);
  }
  for (int k = 0; k < 1000; ++k) {
    const bool order = k < 25;
    const std::string item = ItemNo(order ? OrderItem(20 * k + 7) : pick(kItems));
    if (order && k % 5 == 0) {
      if (fresh("MN" + orderChain + item)) AddManualPrice(orderChain.c_str(), "", "", item.c_str(), 'F', 10.10f);
    } else {
      const std::string customer = order ? orderCustomer : CustomerNo(pick(kCustomers));
      if (fresh("MN" + customer + item))
        AddManualPrice("", "", customer.c_str(), item.c_str(), "FCPM"[k % 4], k % 4 == 0 ? 11.11f : 5.0f);
    }
  }
  for (int n = 0; n < kOrderLines; n += 2) {
    const std::string item = ItemNo(OrderItem(n));
    if (fresh("VE" + orderCustomer + item)) AddHistory(orderCustomer.c_str(), item.c_str(), 12.00f, 9.00f);
  }
  for (int k = 0; k < 5000; ++k) {
    const std::string customer = CustomerNo(pick(kCustomers)), item = ItemNo(pick(kItems));
    if (fresh("VE" + customer + item)) AddHistory(customer.c_str(), item.c_str(), 11.00f + (k % 7), 9.00f);
  }
}

}  // namespace pricebench
