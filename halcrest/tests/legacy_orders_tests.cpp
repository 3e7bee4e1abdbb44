// The order files of older releases through the upgrade's own steps: each
// old record of a case, written at its release's offsets, must become the
// current record written out at the current offsets, byte for byte; the
// files are read from their first order in number order; a record of
// another length is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "legacy_orders.h"
#include "orderfixture.h"

namespace {

using halcrest::TableResult;
using ordfix::With;

struct Case {
  const char* what;
  int order;  // the order number (lines: with `line`), which sorts the converted file
  int line;
  std::vector<At> oldChanges;   // over the release's full old record
  std::vector<At> wantChanges;  // over the current record it becomes
};

class LegacyOrders : public upfix::UpgradeTest {
 protected:
  // Runs step `number` of the upgrade's own table on the folder.
  static TableResult Step(int number) {
    const halcrest::UpgradeStep& step = halcrest::UpgradeSteps().at(static_cast<size_t>(number - 1));
    EXPECT_EQ(step.number, number);
    halcrest::UpgradeRun run{.profilePrefix = upfix::kPrefix};
    const auto conversion = step.make();
    return halcrest::ConvertTable(run, *conversion, step.rules);
  }

  // Makes `file` of the cases' old records (stored in the cases' order),
  // runs the step and compares the file with the cases' current records in
  // key order, and its record length with the current one.
  static void ExpectConverted(int step, const char* file, int oldLength, const std::vector<tbl::Key>& keys,
                              const std::vector<Case>& cases, const std::function<std::vector<At>(const Case&)>& oldOf,
                              const std::function<std::vector<At>(const Case&)>& wantOf, size_t newLength) {
    SCOPED_TRACE(file);
    std::vector<std::string> old;
    for (const Case& c : cases) old.push_back(With(static_cast<size_t>(oldLength), oldOf(c), c.oldChanges));
    ASSERT_EQ(upfix::MakeFile(file, oldLength, keys, old), 0);

    const TableResult r = Step(step);
    ASSERT_EQ(r.end, TableResult::End::Committed) << r.reason.c_str();
    EXPECT_EQ(upfix::Records((std::string("SAVEDB\\") + file).c_str()), old);
    EXPECT_EQ(upfix::RecordLengthOf(file), static_cast<int>(newLength));

    std::vector<const Case*> inKeyOrder;
    for (const Case& c : cases) inKeyOrder.push_back(&c);
    std::stable_sort(inKeyOrder.begin(), inKeyOrder.end(), [](const Case* a, const Case* b) {
      return a->order != b->order ? a->order < b->order : a->line < b->line;
    });
    const std::vector<std::string> converted = upfix::Records(file);
    ASSERT_EQ(converted.size(), cases.size());
    for (size_t i = 0; i < converted.size(); ++i) {
      SCOPED_TRACE(inKeyOrder[i]->what);
      ExpectSame(converted[i], With(newLength, wantOf(*inKeyOrder[i]), inKeyOrder[i]->wantChanges));
    }
  }
};

std::string Blanks(size_t n) { return std::string(n, ' '); }

// 2.02 lines: every field at its current offset, the readers' upper-casing
// kept, the current price and its code taken from the manual ones, the
// unused bytes not carried, a flag other than 'Y' stored 'N'. The file is
// read from its first line, which belongs to order 5.
TEST_F(LegacyOrders, LinesOfRelease202) {
  const std::vector<Case> cases = {
      {"a line of order 9", 9, 0, {}, {}},
      {"every field", 5, 0, {}, {}},
      {"manual price -1 with a code of blanks",
       5,
       1,
       {{72, F32(-1.0f)}, {88, "    "}},
       {{72, F32(-1.0f)}, {88, "    "}, {168, F32(-1.0f)}, {172, "    "}}},
      {"a lower-case item key; description and comment keep their case",
       5,
       2,
       {{8, "xyz9        ea "}, {23, "mixed Case desc"}, {92, "a Comment"}},
       {{8, "XYZ9        EA "}, {23, "mixed Case desc"}, {92, "a Comment"}}},
      {"flags of ' ' and 'y'", 6, 0, {{156, " "}, {158, "y"}, {159, "y"}}, {{156, "N"}, {158, "N"}, {159, "N"}}},
      {"a description cut by a NUL", 6, 1, {{23, std::string("Salt\0 and pepper", 16)}}, {{23, Z("Salt", 30)}}},
  };
  for (const auto& [step, file] : {std::pair{8, "ORDRITEM.DB"}, std::pair{10, "HORDRITM.DB"}})
    ExpectConverted(
        step, file, 168, ordfix::kLineKeys, cases, [](const Case& c) { return ordfix::OldLine(c.order, c.line); },
        [](const Case& c) { return ordfix::CurrentLine(c.order, c.line); }, 176);
  EXPECT_EQ(upfix::KeyCountOf("ORDRITEM.DB"), 4);
}

// 3.04 lines are the current record: copied as read (the Y/N bytes read
// true for 'Y' only, as the line reader reads them); the file gets the
// fourth key.
TEST_F(LegacyOrders, LinesOfRelease304) {
  const std::vector<Case> cases = {
      {"every field", 3, 0, {}, {}},
      {"a line of order 0", 0, 4, {}, {}},
      {"flags of 'y' and NUL", 3, 1, {{156, "y"}, {158, Z(1)}}, {{156, "N"}, {158, "N"}}},
  };
  for (const auto& [step, file] : {std::pair{9, "ORDRITEM.DB"}, std::pair{11, "HORDRITM.DB"}}) {
    ExpectConverted(
        step, file, 176, ordfix::kLineKeys, cases, [](const Case& c) { return ordfix::OldLine0304(c.order, c.line); },
        [](const Case& c) { return ordfix::CurrentLine0304(c.order, c.line); }, 176);
    EXPECT_EQ(upfix::KeyCountOf(file), 4);
  }
}

// 3.01 headers: the order stamp is the order key and gives the date key
// (years above 50 are 19yy); a blank stamp gives a blank date key; order 0
// is read; the reference of 9 goes into the field of 14; ZIP, phone and
// fax of digits arrive as they were; ship-via 'T', cash-customer blank.
TEST_F(LegacyOrders, HeadersOfRelease301) {
  struct Stamp {
    const char* what;
    int order;
    const char* stamp;
    const char* dateKey;
  };
  const std::vector<Stamp> stamps = {
      {"31 December 1999, 23:59:59", 4, "123199235959", "19991231235959"},
      {"year digits 51", 2, "070451101010", "19510704101010"},
      {"year digits 50", 3, "070450101011", "20500704101011"},
      {"year digits 00", 1, "070400101012", "20000704101012"},
      {"twelve blanks", 5, "            ", "              "},
      {"order 0", 0, "010203040506", "20030102040506"},
  };
  std::vector<Case> cases;
  for (const Stamp& s : stamps) cases.push_back({s.what, s.order, 0, {{4, s.stamp}}, {{4, s.stamp}, {18, s.dateKey}}});
  for (const auto& [step, file, keys] : {std::tuple{28, "ORDER.DB", ordfix::kOrderKeys0301},
                                         std::tuple{33, "HORDER.DB", ordfix::kHistKeys0301}})
    ExpectConverted(
        step, file, 368, keys, cases, [](const Case& c) { return ordfix::OldHeader0301(c.order, "?"); },
        [](const Case& c) {
          return ordfix::CurrentHeader(c.order, "", "", "PO-" + ordfix::Text("%06d", c.order), "T ");
        },
        408);
}

// 3.04 headers: both keys take the old date key (the old order key, which
// differs, is dropped); the reference of 9 stands first in the field of 14;
// order 0 is read; ship-via 'T', cash-customer blank.
TEST_F(LegacyOrders, HeadersOfRelease304) {
  const std::vector<Case> cases = {
      {"order key and date key differing, a reference of 9", 6, 0, {}, {}},
      {"order 0", 0, 0, {}, {}},
      {"a reference cut by a NUL", 2, 0, {{38, std::string("PO-1\0xxxx", 9)}}, {{38, Z("PO-1", 14)}}},
  };
  for (const auto& [step, file, keys] :
       {std::tuple{29, "ORDER.DB", ordfix::kOrderKeys}, std::tuple{34, "HORDER.DB", ordfix::kHistKeys0304}})
    ExpectConverted(
        step, file, 384, keys, cases, [](const Case& c) { return ordfix::OldHeader0304(c.order); },
        [](const Case& c) {
          const std::string dateKey = ordfix::Text("2007030514%04d", c.order);
          return ordfix::CurrentHeader(c.order, dateKey, dateKey, "PO-" + ordfix::Text("%06d", c.order), "T ");
        },
        408);
}

// 3.06, 3.08 and 4.01 headers, one layout: what each release keeps of the
// ship-via code and the cash-customer flag (3.06 neither, 3.08 the code,
// 4.01 both), both keys from the old date key, the texts up to their width
// or a NUL, the ZIP and phone forms of the old readers packed again, flags
// other than 'Y' stored 'N', a negative ship date kept; the orders stored
// as 7, 3, 12 are visited as 3, 7, 12.
TEST_F(LegacyOrders, HeadersOfReleases306To401) {
  const std::string ship42 = "Deliver through the loading bay at the rear";  // 43: cut to 42
  const std::vector<Case> cases = {
      {"order 7, every field", 7, 0, {}, {}},
      {"order 3", 3, 0, {}, {}},
      {"order 12", 12, 0, {}, {}},
      {"a ship instruction of 42", 1, 0, {{53, ship42.substr(0, 42)}}, {{53, ship42.substr(0, 42)}}},
      {"a ship instruction cut by a NUL at its fifth character",
       2,
       0,
       {{53, std::string("Ship\0", 5) + std::string(37, 'x')}},
       {{53, Z("Ship", 42)}}},
      {"a ZIP of nine NULs", 4, 0, {{318, Z(9)}}, {{318, Blanks(9)}}},
      {"a ZIP of five digits and four blanks", 5, 0, {{318, "12345    "}}, {{318, "12345    "}}},
      {"a phone of NULs", 6, 0, {{348, Z(10)}}, {{348, Blanks(10)}}},
      {"a flag of 'y'", 8, 0, {{124, "y"}}, {{124, "N"}}},
      {"a flag of NUL", 9, 0, {{124, Z(1)}}, {{124, "N"}}},
      {"a negative ship date", 10, 0, {{120, I32(-86400)}}, {{120, I32(-86400)}}},
  };
  struct Release {
    int orderStep, histStep;
    const char* shipViaAndCash;
  };
  for (const Release& rel : {Release{30, 35, "T "}, Release{31, 36, "U "}, Release{32, 37, "UY"}}) {
    SCOPED_TRACE(rel.orderStep);
    for (const auto& [step, file, keys] : {std::tuple{rel.orderStep, "ORDER.DB", ordfix::kOrderKeys},
                                           std::tuple{rel.histStep, "HORDER.DB", ordfix::kHistKeys}})
      ExpectConverted(
          step, file, 392, keys, cases, [](const Case& c) { return ordfix::OldHeader392(c.order); },
          [&rel](const Case& c) {
            const std::string dateKey = ordfix::Text("2007030514%04d", c.order);
            return ordfix::CurrentHeader(c.order, dateKey, dateKey, "PO-" + ordfix::Text("%06d", c.order) + "-0001",
                                         rel.shipViaAndCash);
          },
          408);
    RecMgrStop();
    std::filesystem::remove_all("SAVEDB");
  }
}

// The first read of a layout's class on a file of `length`-byte records.
template <class DB>
int FirstRead() {
  DB table;
  typename DB::Record record;
  EXPECT_EQ(table.Open(), 0);
  return table.GetFirstRecord(record);
}

// Each old layout reads only records of its own length: a file of another
// release's layout stops at the first read with 22.
TEST_F(LegacyOrders, RecordOfAnotherLengthIsRefused) {
  struct Case {
    const char* what;
    const char* file;
    int length;
    int (*firstRead)();
  };
  const std::vector<Case> cases = {
      {"a 3.04 line file still at 168", "ORDRITEM.DB", 168, FirstRead<COrderItem0304DB>},
      {"a 2.02 line file at 176", "HORDRITM.DB", 176, FirstRead<CHistOrderItem0202DB>},
      {"a 3.04 header file read as 3.01", "ORDER.DB", 384, FirstRead<COrder0301DB>},
      {"a 3.01 header file read as 3.04", "HORDER.DB", 368, FirstRead<CHistOrder0304DB>},
      {"an ORDER.DB already at 408", "ORDER.DB", 408, FirstRead<COrder0401DB>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecMgrStop();
    std::filesystem::remove(c.file);
    ASSERT_EQ(upfix::MakeFile(c.file, c.length, {ordfix::kNumber}, {Image(static_cast<size_t>(c.length), {{0, I32(1)}})}),
              0);
    EXPECT_EQ(c.firstRead(), kStatusWrongLength);
  }
}

}  // namespace
