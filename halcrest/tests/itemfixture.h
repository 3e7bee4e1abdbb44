// Sentinel records of the item, item unit and item history files of older
// releases: every field at the offset each release stored it and the bytes
// the current writer stores for it, the layouts with a stamp that selects
// each, and the old and current records built from them.
#pragma once
#include <stdlib.h>
#include <time.h>

#include <array>
#include <string>
#include <vector>

#include "fields.h"
#include "item.h"
#include "recordimage.h"
#include "upgradefixture.h"

namespace itemfix {

using upfix::FieldRow;
using upfix::Now;
using upfix::Old;

// ---- ITEM.DB -------------------------------------------------------------------

inline constexpr int32_t kDue = 1700017200;

// Item fields by layout: 2.08, 3.08, 3.09 before build 5, 4.00. Texts that
// the readers upper-case are stored in lower case; the Y/N flag at 80 holds
// 'y', which these releases did not read as yes.
inline const std::vector<FieldRow>& ItemRows() {
  static const std::vector<FieldRow> rows = {
      {{0, 0, 0, 0}, "item01", 0, "ITEM01"},
      {{12, 12, 12, 12}, "mc", 12, "MC"},
      {{15, 15, 15, 15}, "cat", 15, "CAT"},
      {{20, 20, 20, 20}, "k20", 20, "K20"},
      {{32, 32, 32, 32}, F32(1.25f), 32, F32(1.25f)},
      {{36, 36, 36, 36}, F32(2.5f), 36, F32(2.5f)},
      {{40, 40, 40, 40}, "Y", 40, "Y"},
      {{41, 41, 41, -1}, "nine-code", -1, ""},  // dropped
      {{-1, -1, -1, 41}, "kshr", 41, "KSHR"},   // the kosher code, 4.00 only
      {{52, 52, 52, 48}, I32(7), 48, I32(7)},
      {{56, 56, 56, 52}, I32(8), 52, I32(8)},
      {{60, 60, 60, 56}, "by", 56, "BY"},
      {{62, 62, 62, 58}, "Brand Name", 58, "Brand Name"},
      {{80, 80, 80, 76}, I32(76), 76, I32(76)},
      {{84, 84, 84, 80}, "y", 80, "N"},
      {{85, 85, 85, 81}, "z", 81, " "},  // always a blank
      {{88, 88, 88, 84}, F32(3.5f), 84, F32(3.5f)},
      {{92, 92, 92, 88}, I32(9), 88, I32(9)},
      {{96, 96, 96, 92}, F32(4.5f), 92, F32(4.5f)},
      {{100, 100, 100, 96}, "Mixed Case Description", 96, "Mixed Case Description"},
      {{130, 130, 150, 146}, "Y", 146, "Y"},
      {{132, 132, 152, 148}, F32(5.5f), 148, F32(5.5f)},
      {{136, 136, 156, 152}, "sz", 152, "SZ"},
      {{139, 139, 159, 155}, "q", 155, "Q"},
      {{148, 140, 160, 156}, F32(6.5f), 156, F32(6.5f)},  // on hand
      {{152, 144, 164, 160}, F32(7.5f), 160, F32(7.5f)},
      {{156, 148, 168, 164}, F32(8.5f), 164, F32(8.5f)},
      {{160, 152, 172, 168}, "t68", 168, "T68"},
      {{163, 155, 175, 171}, "Y", 171, "Y"},
      {{164, 156, 176, 172}, "N", 172, "N"},
      {{168, 160, 180, 176}, F32(9.5f), 176, F32(9.5f)},
      {{172, 164, 184, 180}, "oz", 180, "OZ"},
      {{176, 168, 188, 184}, I32(12), 184, I32(12)},
      {{180, 172, 192, 188}, I32(30), 188, I32(30)},
      {{184, 176, 196, 192}, F32(10.5f), 192, F32(10.5f)},
      {{188, 180, 200, 196}, "Y", 196, "Y"},
      {{189, 181, 201, 197}, "Y", 197, "Y"},
      {{190, 182, 202, 198}, "a", 198, "A"},
      {{191, 183, 203, 199}, "t199", 199, "T199"},
      {{203, 195, 215, 211}, "t211", 211, "T211"},
      {{215, 207, 227, 223}, "Y", 223, "Y"},
      {{216, 208, 228, 224}, "N", 224, "N"},
      {{217, 209, 229, 225}, "cs", 225, "CS"},
      {{220, 212, 232, 228}, "ea", 228, "EA"},
      {{223, 215, 235, 231}, "lb", 231, "LB"},
      {{226, 218, 238, 234}, "v12345", 234, "V12345"},
      {{232, 224, 244, 240}, "vi-77", 240, "VI-77"},
      {{247, 239, 259, 255}, "pl", 255, "PL"},
      {{252, 244, 264, 260}, F32(1.0f), 260, F32(1.0f)},
      {{256, 248, 268, 264}, F32(2.0f), 264, F32(2.0f)},
      {{260, 252, 272, 268}, F32(3.0f), 268, F32(3.0f)},
      {{264, 256, 276, 272}, I32(kDue), 272, I32(kDue)},  // due date
      {{268, 260, 280, 276}, "c7", 276, "C7"},
      // Both are stored upper-cased by the current writer.
      {{-1, -1, 282, 278}, "second description", 278, "SECOND DESCRIPTION"},
      {{-1, -1, 332, 328}, "mfr-9", 328, "MFR-9"},
  };
  return rows;
}

// The same with another item number (stored as given, read upper-cased).
inline std::vector<FieldRow> ItemRowsFor(const std::string& item) {
  std::vector<FieldRow> rows = ItemRows();
  rows[0].stored = item;
  rows[0].converted = CString(item.c_str()).MakeUpper().str();
  return rows;
}

struct ItemLayout {
  const char* what;
  int release, build;  // a stamp that selects the layout
  size_t column;
  int fixed;   // the record length (the fixed part for a variable one)
  int textAt;  // where the item text is (-1: the field of 8 at 140)
};

inline const std::vector<ItemLayout> kItemLayouts = {
    {"2.08", 0x208, 0, 0, 272, -1},
    {"3.08", 0x308, 0, 1, 263, 262},
    {"3.09 build 4", 0x309, 4, 2, 347, 347},
    {"3.09 build 5, in the 4.00 layout", 0x309, 5, 3, 343, 343},
};

// An old item record: the sentinel's fields and the item text (for 2.08
// the field at 140, otherwise behind the fixed part, with its NUL).
inline std::string OldItem(const ItemLayout& l, const std::string& text,
                           const std::vector<FieldRow>& rows = ItemRows()) {
  if (l.textAt < 0) return Image(272, {{0, Old(rows, l.column, 272)}, {140, text}});
  return Old(rows, l.column, static_cast<size_t>(l.textAt)) + text + std::string(1, '\0');
}

// The current record of it: the notes at 384, the record 388 bytes and the
// notes long.
inline std::string NowItem(const ItemLayout& l, const std::string& notes) {
  const size_t length = 388 + notes.size();
  return Image(length, {{0, Now(ItemRows(), l.column, length)}, {384, notes}});
}

// ---- ITEMUNIT.DB ---------------------------------------------------------------

// Unit fields by layout: 3.01, 3.08, 3.09, 4.00. 3.01's character code and
// its pair sit 4 bytes before the later layouts', which put the minimum
// price there.
inline const std::vector<FieldRow>& UnitRows() {
  static const std::vector<FieldRow> rows = [] {
    std::vector<FieldRow> r = {
        {{0, 0, 0, 0}, "item01", 0, "ITEM01"},
        {{12, 12, 12, 12}, "s", 12, "S"},
        {{13, 13, 13, 13}, "cs", 13, "CS"},
        {{16, 16, 16, 16}, "bin-a4", 16, "BIN-A4"},
        {{28, 28, 28, 28}, F32(0.5f), 28, F32(0.5f)},
        {{32, 32, 32, 32}, F32(1.75f), 32, F32(1.75f)},
        {{36, 36, 36, 36}, "01/02/99", 36, "01/02/99"},
        {{44, 44, 44, 44}, F32(12.5f), 44, F32(12.5f)},
        {{48, 48, 48, 48}, "12/31/98", 48, "12/31/98"},
        {{56, 56, 56, 56}, I32(56), 56, I32(56)},
        {{60, 60, 60, 60}, F32(11.0f), 60, F32(11.0f)},
        {{64, 64, 64, 64}, F32(64.0f), 64, F32(64.0f)},
        {{68, 68, 68, 68}, "12/1 lb Pack", 68, "12/1 lb Pack"},
        {{98, 98, 98, 98}, "pk-13", 98, "PK-13"},
        {{111, 111, 111, 111}, "Y", 111, "Y"},
        {{112, 112, 112, 112}, F32(12.0f), 112, F32(12.0f)},
        {{116, 116, 116, 116}, F32(9.25f), 116, F32(9.25f)},
        {{120, 120, 120, 120}, "y", 120, "N"},
        {{124, 124, 124, 124}, F32(13.5f), 124, F32(13.5f)},
        {{128, -1, -1, -1}, "YYY", -1, ""},  // dropped
        {{131, 131, 131, 131}, "Y", 131, "Y"},
        {{132, -1, -1, -1}, F32(99.0f), -1, ""},  // dropped
        {{216, 216, 216, 216}, "t216", 216, "t216"},
        {{264, 264, 264, 264}, F32(26.4f), 264, F32(26.4f)},
        {{268, 268, 268, 268}, F32(26.8f), 268, F32(26.8f)},
        {{272, 272, 272, 272}, F32(27.2f), 272, F32(27.2f)},
        {{276, 276, 276, 276}, F32(27.6f), 276, F32(27.6f)},
        {{-1, 280, 280, 280}, F32(8.0f), 280, F32(8.0f)},  // minimum price: 0 from 3.01
        {{280, 284, 284, 284}, "x", 284, "X"},
        {{284, 288, 288, 288}, F32(1.5f), 288, F32(1.5f)},
        {{288, 292, 292, 292}, F32(2.5f), 292, F32(2.5f)},
        {{-1, -1, 296, 296}, F32(29.6f), 296, F32(29.6f)},
        {{-1, -1, 300, 300}, F32(30.0f), 300, F32(30.0f)},
        {{-1, -1, 304, 304}, F32(30.4f), 304, F32(30.4f)},
        {{-1, -1, 308, 308}, "t308", 308, "t308"},
        {{-1, -1, -1, 316}, "upc-0123", 316, "UPC-0123"},
    };
    for (int n = 0; n < 10; ++n) {
      const std::string text = "txt" + std::to_string(n);
      r.push_back({{136 + 8 * n, 136 + 8 * n, 136 + 8 * n, 136 + 8 * n}, text, 136 + 8 * n, text});
      const std::string level = F32(static_cast<float>(n) + 0.25f);
      r.push_back({{224 + 4 * n, 224 + 4 * n, 224 + 4 * n, 224 + 4 * n}, level, 224 + 4 * n, level});
    }
    return r;
  }();
  return rows;
}

struct UnitLayout {
  const char* what;
  int release, build;
  size_t column;
  int length;
  const char* fileName;  // as the release spelled it
};

inline const std::vector<UnitLayout> kUnitLayouts = {
    {"3.01", 0x301, 0, 0, 292, "ItemUnit.DB"},
    {"3.08", 0x308, 0, 1, 296, "ITEMUNIT.DB"},
    {"3.09 build 5, in the 3.09 layout", 0x309, 5, 2, 316, "ITEMUNIT.DB"},
    {"4.00", 0x400, 0, 3, 336, "ITEMUNIT.DB"},
};

// The sentinel unit of an item and unit code (stored as given), and the
// current record of it.
inline std::vector<FieldRow> UnitRowsFor(const std::string& item, const std::string& unit) {
  std::vector<FieldRow> rows = UnitRows();
  rows[0] = {rows[0].old, item, 0, CString(item.c_str()).MakeUpper().str()};
  rows[2] = {rows[2].old, unit, 13, CString(unit.c_str()).MakeUpper().str()};
  return rows;
}
inline std::string OldUnit(const UnitLayout& l, const std::string& item, const std::string& unit) {
  return Old(UnitRowsFor(item, unit), l.column, static_cast<size_t>(l.length));
}
// (The current writer puts three blanks at 128.)
inline std::string NowUnit(const UnitLayout& l, const std::string& item, const std::string& unit) {
  return Now(UnitRowsFor(item, unit), l.column, 356).replace(128, 3, "   ");
}

// ---- VELOCITY.DB ---------------------------------------------------------------

// The date key is the local date: the tests' time zone is Chicago's, also
// when a runner gives the process another.
inline void PinTimeZone() {
  setenv("TZ", "America/Chicago", 1);
  tzset();
}

// 14 November 2023, 21:00 in Chicago (03:00 the next day in UTC): the date
// key is the local date.
inline constexpr int32_t kBought = 1700017200;
inline constexpr int32_t kSecond = 1600000000;

inline std::string DateKey(int day, int month, int year) {
  std::string k(4, '\0');
  k[0] = static_cast<char>(day);
  k[1] = static_cast<char>(month);
  fields::PutU16(reinterpret_cast<uint8_t*>(k.data()), 2, static_cast<uint16_t>(year));
  return k;
}

// Fields by layout: 2.01, 2.08, 3.04, 4.01. Texts but the description are
// stored in lower case; the first flag holds 'y', which counts as yes.
inline std::vector<FieldRow> HistoryRows(const std::string& customer, int32_t bought) {
  std::vector<FieldRow> rows = {
      {{0, 0, 0, 0}, customer, 0, CString(customer.c_str()).MakeUpper().str()},
      {{6, 6, 6, 6}, "item01", 6, "ITEM01"},
      {{18, 18, 18, 18}, "cs", 18, "CS"},
      {{21, 21, 21, 21}, "cat", 21, "CAT"},
      {{26, 26, 26, 26}, "maj", 26, "MAJ"},
      {{-1, 29, 29, 29}, "\x09\x09\x09\x09", -1, ""},  // the old date key: not read
      {{32, 36, 36, 36}, I32(2), 36, I32(2)},
      {{36, 40, 40, 40}, "c", 40, "c"},
      {{37, 41, 41, 41}, "Mixed Case Desc", 41, "Mixed Case Desc"},
      {{68, 72, 72, 72}, F32(4.25f), 72, F32(4.25f)},
      {{72, 76, 76, 76}, F32(3.75f), 76, F32(3.75f)},
      {{-1, -1, -1, 80}, F32(3.5f), 80, F32(3.5f)},
      {{-1, -1, -1, 84}, F32(3.25f), 84, F32(3.25f)},
      {{76, 80, 80, 88}, "pc", 88, "PC"},
      {{80, 84, 84, 92}, "y", 92, "Y"},
      {{81, 85, 85, 93}, "inv-123", 93, "INV-123"},
      {{92, 96, 96, 104}, I32(bought), 104, I32(bought)},
      {{-1, -1, 100, 108}, I32(kSecond), 108, I32(kSecond)},
      {{120, 124, 128, 136}, I32(100), 136, I32(100)},
      {{124, 128, 132, 140}, I32(50), 140, I32(50)},
      {{128, 132, 136, 144}, F32(4.0f), 144, F32(4.0f)},  // the local price
      {{132, 136, 140, 148}, "lp", 148, "LP"},
      {{136, 140, 144, 152}, "N", 152, "N"},
  };
  for (int n = 0; n < 6; ++n)
    rows.push_back({{96 + 4 * n, 100 + 4 * n, 104 + 4 * n, 112 + 4 * n}, I32(n + 1), 112 + 4 * n, I32(n + 1)});
  return rows;
}

struct HistoryLayout {
  const char* what;
  int release, build;  // a stamp that selects the layout
  size_t column;
  int length;
  const char* fileName;  // as the release spelled it
};

inline const std::vector<HistoryLayout> kHistoryLayouts = {
    {"2.01", 0x201, 0, 0, 140, "VELOCITY.DB"},
    {"2.08", 0x208, 0, 1, 144, "VELOCITY.DB"},
    {"3.04", 0x304, 0, 2, 148, "VELOCITY.DB"},
    {"4.01", 0x401, 3, 3, 156, "Velocity.DB"},
};

inline std::string OldLine(const HistoryLayout& l, const std::string& customer, int32_t bought) {
  return Old(HistoryRows(customer, bought), l.column, static_cast<size_t>(l.length));
}

// The current line: the second date 0 from 2.01 and the last purchase date
// from 2.08; the date key the local date of the purchase, zero for none.
inline std::string NowLine(const HistoryLayout& l, const std::string& customer, int32_t bought) {
  std::string line = Now(HistoryRows(customer, bought), l.column, 160);
  if (l.column == 1) line.replace(108, 4, I32(bought));
  if (bought != -1) line.replace(29, 4, DateKey(14, 11, 2023));
  return line;
}

}  // namespace itemfix
