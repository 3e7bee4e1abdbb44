// Test support of the order files of older releases: the files' key tables
// as those releases made them (positions counted from 1), a record of each
// layout with every field set and its offsets written out, and the current
// record the upgrade must make of it, written out from the current
// layouts' offsets. A case changes a few fields of both.
#pragma once
#include <string>
#include <vector>

#include "recmgr.h"
#include "recordimage.h"
#include "tabledef.h"
#include "upgradefixture.h"

namespace ordfix {

using tbl::Key;
using tbl::Segment;
constexpr uint16_t kDup = recmgr::kDuplicates;
constexpr uint16_t kMod = recmgr::kModifiable;
constexpr uint16_t kDupMod = upfix::kDupMod;
constexpr uint8_t kInt = recmgr::kInteger;

// ---- key tables -----------------------------------------------------------------

// ORDRITEM.DB and HORDRITM.DB of 2.02 and 3.04: order and line number;
// order and item key; order and item number.
inline const std::vector<Key> kLineKeys = {
    Key{{Segment{1, 4, kMod, kInt}, Segment{5, 4, kMod, kInt}}},
    Key{{Segment{1, 4, kDup, kInt}, Segment{9, 15, kDup}}},
    Key{{Segment{1, 4, kDup, kInt}, Segment{9, 12, kDup}}},
};
inline const Key kNumber{{Segment{1, 4, 0, kInt}}};
// ORDER.DB of 3.01: the number, the order stamp (unique).
inline const std::vector<Key> kOrderKeys0301 = {kNumber, Key{{Segment{5, 12, 0}}}};
// HORDER.DB of 3.01: the number, the reference, the customer.
inline const std::vector<Key> kHistKeys0301 = {kNumber, Key{{Segment{23, 9, kDupMod}}}, Key{{Segment{17, 6, kDupMod}}}};
// ORDER.DB from 3.04: the number, the order key, the date key (unique).
inline const std::vector<Key> kOrderKeys = {kNumber, Key{{Segment{5, 14, 0}}}, Key{{Segment{19, 14, 0}}}};
// HORDER.DB of 3.04: the number, order key, date key, reference (9), customer.
inline const std::vector<Key> kHistKeys0304 = {kNumber, Key{{Segment{5, 14, kDupMod}}}, Key{{Segment{19, 14, kDupMod}}},
                                               Key{{Segment{39, 9, kDupMod}}}, Key{{Segment{33, 6, kDupMod}}}};
// HORDER.DB from 3.06: and the reference of 14, the status letter.
inline const std::vector<Key> kHistKeys = {kNumber,
                                           Key{{Segment{5, 14, kDupMod}}},
                                           Key{{Segment{19, 14, kDupMod}}},
                                           Key{{Segment{39, 14, kDupMod}}},
                                           Key{{Segment{33, 6, kDupMod}}},
                                           Key{{Segment{53, 1, kDupMod}}}};

// ---- records --------------------------------------------------------------------

// The fields over a base: the later bytes at an offset win.
inline std::string With(size_t length, std::vector<At> base, const std::vector<At>& changes) {
  base.insert(base.end(), changes.begin(), changes.end());
  return Image(length, base);
}

inline std::string Text(const char* fmt, int n) { return upfix::Text(fmt, n); }

// A 2.02 line (168 bytes) of every field; the 3.04 line (176) adds the
// current price and its code. Lower case where the readers upper-case, the
// unused bytes 162 and 163 set.
inline std::vector<At> OldLine(int order, int line) {
  return {{0, I32(order)},
          {4, I32(line)},
          {8, "abc123      cs "},
          {23, "Flour 50lb"},
          {53, "bk"},
          {56, I32(4)},
          {60, I32(10)},
          {64, I32(11)},
          {68, I32(12)},
          {72, F32(12.5f)},
          {76, F32(8.25f)},
          {80, F32(-1.0f)},
          {84, F32(3.5f)},
          {88, "mn"},
          {92, "Rush: call first"},
          {152, I32(1)},
          {156, "Y"},
          {157, "y"},
          {158, "Y"},
          {159, "N"},
          {160, "r1"},
          {162, "\x7f\x7f"},
          {164, I32(9)}};
}
inline std::vector<At> OldLine0304(int order, int line) {
  std::vector<At> r = OldLine(order, line);
  r.push_back({168, F32(11.75f)});
  r.push_back({172, "qu"});
  return r;
}

// The current line (176 bytes): 0 order, 4 line, 8 item key (15, upper),
// 23 description (30), 53 category (3, upper), 56 position, 60, 64, 68
// quantities, 72 manual price, 76 cost, 80, 84 floats, 88 manual price
// code (4, upper), 92 comment (60), 152 comment kind, 156 'Y'/'N', 157 tax
// flag (upper), 158, 159 'Y'/'N', 160 code (2, upper), 164 integer,
// 168 current price, 172 current price code (4, upper); 162 and 163 zero.
// Of the old line above, with the current price and code of a 2.02 line
// (its manual price and code).
inline std::vector<At> CurrentLine(int order, int line) {
  return {{0, I32(order)},
          {4, I32(line)},
          {8, "ABC123      CS "},
          {23, "Flour 50lb"},
          {53, "BK"},
          {56, I32(4)},
          {60, I32(10)},
          {64, I32(11)},
          {68, I32(12)},
          {72, F32(12.5f)},
          {76, F32(8.25f)},
          {80, F32(-1.0f)},
          {84, F32(3.5f)},
          {88, "MN"},
          {92, "Rush: call first"},
          {152, I32(1)},
          {156, "Y"},
          {157, "Y"},
          {158, "Y"},
          {159, "N"},
          {160, "R1"},
          {164, I32(9)},
          {168, F32(12.5f)},
          {172, "MN"}};
}
inline std::vector<At> CurrentLine0304(int order, int line) {
  std::vector<At> r = CurrentLine(order, line);
  r.push_back({168, F32(11.75f)});
  r.push_back({172, "QU"});
  return r;
}

// A header of 3.01 (368 bytes) of every field, order `n`: 0 number,
// 4 stamp (12, MMDDYYhhmmss), 16 customer (6), 22 reference (9), 31 ship
// instructions (42), 73 A/R instructions (25), 100 ship date, 104 status,
// 105 flag, 108 line count, 112 to 144 five doubles, 152 customer name,
// 177 ship-to name, 202, 227, 252 address, 277 city, 292 state, 294 ZIP
// (5 + 4), 303 attention, 318 tax jurisdiction, 324 phone, 334 fax,
// 344 ship-to code, 346 fax-back; the unused bytes 98, 106 and 366 set.
inline std::vector<At> OldHeader0301(int n, const std::string& stamp) {
  return {{0, I32(n)},           {4, stamp},
          {16, "ab1234"},        {22, "PO-" + Text("%06d", n)},
          {31, "Leave at door"}, {73, "Net 30"},
          {98, "\x7f\x7f"},      {100, I32(1173182400)},
          {104, "H"},            {105, "Y"},
          {106, "\x7f\x7f"},     {108, I32(12)},
          {112, F64(5.5)},       {120, F64(100.25)},
          {128, F64(7.5)},       {136, F64(60.0)},
          {144, F64(55.0)},      {152, "Corner Deli"},
          {177, "Back dock"},    {202, "1 Main St"},
          {227, "Suite 2"},      {252, "Rear"},
          {277, "Springfield"},  {292, "TX"},
          {294, "627011234"},    {303, "Pat"},
          {318, "IL001"},        {324, "2175550100"},
          {334, "2175550199"},   {344, "02"},
          {346, "5550001111"},   {366, "\x7f\x7f"}};
}

// A header of 3.04 (384 bytes): 0 number, 4 order key (14), 18 date key
// (14), 32 customer, 38 reference (9), 47 ship instructions, 89 A/R
// instructions, 116 ship date, 120 status, 121 flag, 124 line count, 128
// to 160 the doubles, 168 customer name, 193 ship-to name, 218, 243, 268
// address, 293 city, 308 state, 310 ZIP, 319 attention, 334 tax
// jurisdiction, 340 phone, 350 fax, 360 ship-to code, 362 fax-back; unused
// 114, 122 and 382 set. Its order key and date key differ.
inline std::vector<At> OldHeader0304(int n) {
  return {{0, I32(n)},
          {4, Text("ok%012d", n)},
          {18, Text("2007030514%04d", n)},
          {32, "ab1234"},
          {38, "PO-" + Text("%06d", n)},
          {47, "Leave at door"},
          {89, "Net 30"},
          {114, "\x7f\x7f"},
          {116, I32(1173182400)},
          {120, "H"},
          {121, "Y"},
          {122, "\x7f\x7f"},
          {124, I32(12)},
          {128, F64(5.5)},
          {136, F64(100.25)},
          {144, F64(7.5)},
          {152, F64(60.0)},
          {160, F64(55.0)},
          {168, "Corner Deli"},
          {193, "Back dock"},
          {218, "1 Main St"},
          {243, "Suite 2"},
          {268, "Rear"},
          {293, "Springfield"},
          {308, "TX"},
          {310, "627011234"},
          {319, "Pat"},
          {334, "IL001"},
          {340, "2175550100"},
          {350, "2175550199"},
          {360, "02"},
          {362, "5550001111"},
          {382, "\x7f\x7f"}};
}

// A header of 3.06 to 4.01 (392 bytes): the current offsets up to 390;
// 390 ship-via code and 391 cash-customer flag set ('U', 'Y'), which
// 3.06 has no field for and 3.08 only the first; unused 125 to 127 and
// 132 to 135 set.
inline std::vector<At> OldHeader392(int n) {
  return {{0, I32(n)},
          {4, Text("ok%012d", n)},
          {18, Text("2007030514%04d", n)},
          {32, "ab1234"},
          {38, "PO-" + Text("%06d", n) + "-0001"},
          {52, "H"},
          {53, "Leave at door"},
          {95, "Net 30"},
          {120, I32(1173182400)},
          {124, "Y"},
          {125, "\x7f\x7f\x7f"},
          {128, I32(12)},
          {132, "\x7f\x7f\x7f\x7f"},
          {136, F64(5.5)},
          {144, F64(100.25)},
          {152, F64(7.5)},
          {160, F64(60.0)},
          {168, F64(55.0)},
          {176, "Corner Deli"},
          {201, "Back dock"},
          {226, "1 Main St"},
          {251, "Suite 2"},
          {276, "Rear"},
          {301, "Springfield"},
          {316, "TX"},
          {318, "627011234"},
          {327, "Pat"},
          {342, "IL001"},
          {348, "2175550100"},
          {358, "2175550199"},
          {368, "02"},
          {370, "5550001111"},
          {390, "U"},
          {391, "Y"}};
}

// The current header (408 bytes): 0 number, 4 order key (14, upper),
// 18 date key (14, upper), 32 customer (6, upper), 38 reference (14),
// 52 status, 53 ship instructions (42), 95 A/R instructions (25), 120 ship
// date, 124 'Y'/'N', 128 line count, 136 to 168 five doubles, 176 customer
// name, 201 ship-to name, 226, 251, 276 address, 301 city (15), 316 state,
// 318 ZIP (9, digits blank-padded), 327 attention (15), 342 tax
// jurisdiction (6), 348 phone, 358 fax (10 each, digits blank-padded),
// 368 ship-to code, 370 fax-back (20), 390 ship-via, 391 cash-customer
// flag, 392 extra text (15); every byte no field covers zero. The header
// any of the old ones above becomes, with these keys, reference and
// ship-via code and cash-customer flag.
inline std::vector<At> CurrentHeader(int n, const std::string& orderKey, const std::string& dateKey,
                                     const std::string& reference, const char* shipViaAndCash) {
  return {{0, I32(n)},
          {4, orderKey},
          {18, dateKey},
          {32, "AB1234"},
          {38, reference},
          {52, "H"},
          {53, "Leave at door"},
          {95, "Net 30"},
          {120, I32(1173182400)},
          {124, "Y"},
          {128, I32(12)},
          {136, F64(5.5)},
          {144, F64(100.25)},
          {152, F64(7.5)},
          {160, F64(60.0)},
          {168, F64(55.0)},
          {176, "Corner Deli"},
          {201, "Back dock"},
          {226, "1 Main St"},
          {251, "Suite 2"},
          {276, "Rear"},
          {301, "Springfield"},
          {316, "TX"},
          {318, "627011234"},
          {327, "Pat"},
          {342, "IL001"},
          {348, "2175550100"},
          {358, "2175550199"},
          {368, "02"},
          {370, "5550001111"},
          {390, shipViaAndCash}};
}

}  // namespace ordfix
