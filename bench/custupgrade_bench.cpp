// The upgrade's conversion of a CUST.DB of release 3.08: a run over a
// profile of 3.08 whose database holds 100,000 customers in that layout (the
// one file of the folder, so the customer step is the run's only
// conversion), as the Start Upgrade button runs it, against raw SQLite
// inserting the same current records (an index per key) in one
// transaction. The repetitions are interleaved and the ratio comes from the
// medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <QString>

#include "bench_common.h"
#include "conversion.h"
#include "customer.h"
#include "legacy_customers.h"
#include "recmgr.h"
#include "settings.h"
#include "tabledef.h"
#include "upgradebench.h"

namespace {

constexpr int kCustomers = 100000;
constexpr const char* kOldCopy = "OLDCUST.DB";

// A customer as the host sends them: every text and code set, the amounts
// and flags varied.
CCustomer Customer(int n) {
  static const char* const kCities[] = {"Madison", "Verona", "Middleton", "Sun Prairie", "Fitchburg"};
  static const char* const kChains[] = {"", "LAKE", "NRTH", "", "SUPR"};
  CCustomer c;
  c.HeadCode = "01";
  c.CustomerNumber = CString::Formatted("%06d", 100000 + n);
  c.Name = CString::Formatted("Customer %d Grill & Bar", n);
  c.Chain = kChains[n % 5];
  c.Franchise = n % 3 ? CString::Formatted("FR%06d", n % 700) : CString();
  c.Address[0] = CString::Formatted("%d Harbor Way", 100 + n % 9000);
  c.Address[1] = n % 4 ? "Suite 4" : "";
  c.City = kCities[n % 5];
  c.State = "WI";
  c.Zip = CString::Formatted("%05d-%04d", 53700 + n % 90, n % 10000);
  c.Attention = "Kitchen";
  c.Phone[0] = CString::Formatted("(608) %03d-%04d", 200 + n % 700, n % 10000);
  c.Phone[1] = CString::Formatted("(608) 555-%04d", (n * 7) % 10000);
  c.PhoneContact[0] = "Chef";
  c.PhoneContact[1] = "Manager";
  c.Fax = CString::Formatted("(608) 556-%04d", n % 10000);
  c.TaxJurisdiction = "WIDANE";
  c.SalesRep = "R07";
  c.TermsCode = n % 2 ? "N3" : "CD";
  c.PriceCode = n % 7 ? "P1" : "P2";
  c.Text328 = "abc";
  c.BackordersAllowed = n % 2 == 0;
  c.CreditHold = n % 50 == 0;
  c.Flag320 = n % 3 == 0;
  c.QuoteCustomer = n % 97 == 0;
  c.Code331 = 'K';
  c.TaxStatus = 'T';
  c.CreditLimit = 1000 * (n % 20);
  c.Number332 = n;
  for (int i = 0; i < 6; ++i) c.Amounts[i] = 0.25f * static_cast<float>((n + i) % 400);
  c.SalesYear = static_cast<float>(n % 50000) * 1.5f;
  c.SalesMonth = static_cast<float>(n % 5000) * 0.5f;
  c.BudgetYear = 60000.0f;
  c.BudgetMonth = 5000.0f;
  c.SubstitutionsAllowed = n % 4 != 0;
  for (int i = 0; i < 6; ++i) c.Codes4[i] = CString::Formatted("C%d", i + 1);
  return c;
}

// Exposes the current table's record image.
struct CustomerImage : CCustomerDB {
  std::vector<uint8_t> Of(const CCustomer& c) {
    std::vector<uint8_t> r(kRecordLength, 0);
    ToRecord(c, r.data());
    return r;
  }
};

// The database as release 3.08 left it: 3.08 stored every field where the
// current layout does and ended at 496, so its record is the first 496
// bytes of the current one. Written in no particular order. Answers the
// current records in the order the conversion writes them (by number).
std::vector<std::vector<uint8_t>> MakeOldFile() {
  std::vector<int> order(kCustomers);
  for (int n = 0; n < kCustomers; ++n) order[static_cast<size_t>(n)] = n;
  std::shuffle(order.begin(), order.end(), std::mt19937(308));
  CustomerImage image;
  halcrest::CNamedTable old(kOldCopy);
  std::vector<uint8_t> spec = tbl::BuildSpec(CCustomer0308DB::kRecordLength, 1024, false, CCustomer0308DB::Def().keys);
  if (old.Create(spec.data(), static_cast<uint16_t>(spec.size()), kOldCopy, 0) != 0 || old.Open() != 0)
    bench::UpgradeFail("create");
  std::vector<uint8_t> key(256, 0);
  if (old.BeginTransaction() != 0) bench::UpgradeFail("begin");
  for (int n : order) {
    std::vector<uint8_t> rec = image.Of(Customer(n));
    uint16_t len = CCustomer0308DB::kRecordLength;
    if (old.Insert(rec.data(), &len, key.data(), 0) != 0) bench::UpgradeFail("insert");
  }
  if (old.EndTransaction() != 0) bench::UpgradeFail("end");
  static_cast<void>(old.Close());
  RecMgrStop();

  std::vector<std::vector<uint8_t>> records;
  for (int n = 0; n < kCustomers; ++n) {
    CCustomer c = Customer(n);
    c.CreditDays = 0;
    c.Flag500 = false;
    records.push_back(image.Of(c));
  }
  return records;
}

void Convert(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    // The database and the profile as release 3.08 left them.
    bench::ResetOldDatabase("CUST.DB", kOldCopy, 0x308, 0);
    state.ResumeTiming();
    bench::RunUpgradeOnce(kCustomers);
  }
}

void RawInsert(benchmark::State& state, const std::vector<std::vector<uint8_t>>& records) {
  for (auto _ : state) bench::RawInsertOnce("RAWCUST.DB", CCustomerDB::Def(), records);
}

}  // namespace

int main(int argc, char** argv) {
  bench::ProfileScratchFolder folder("quintar-custupgrade");
  const std::vector<std::vector<uint8_t>> records = MakeOldFile();

  bench::RegisterPass("CustomerConversion", Convert, kCustomers);
  bench::RegisterPass(
      "RawInsert", [&records](benchmark::State& s) { RawInsert(s, records); }, kCustomers);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);

  const double ours = reporter.Time("CustomerConversion");
  const double raw = reporter.Time("RawInsert");
  if (ours > 0 && raw > 0) {
    std::printf("\nMedian times for %d customers: conversion %.1f ms, raw SQLite %.1f ms\n", kCustomers, ours, raw);
    std::printf("ratio raw (one transaction) / conversion: %.2f (goal >= 0.70)\n", raw / ours);
  }
  return 0;
}
