/*
 * Follows item unit lines of five layout versions into their records, and checks the deletes, the
 * key walks and the effect a withdrawn unit has on the sales history. UnitLine and UnitRecord
 * describe the same unit, once as the line sent and once as the 356 bytes stored, each with its
 * own offsets. The history test depends on the order of its steps: it imports first without
 * VELOCITY.DB, then fills that table, closes it, and reopens it after an import to see what
 * changed. Stock status codes and the messages of closed tables come last.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "itemunit.h"
#include "testdb.h"
#include "velocity.h"

namespace {
using ItemUnits = DbFolderTest;

// A full line of the newest layout; older versions take its first part.
std::string UnitLine(const std::string& item, const std::string& unit, char selling, int version, char suffix = 'b') {
  std::string l(543, ' ');
  // Replaces as many characters as it puts in, so the line stays 543 long and the positions below
  // remain valid.
  auto put = [&l](size_t pos, const std::string& s) { l.replace(pos, s.size(), s); };
  put(0, "bin-a1");
  put(10, "Yx");
  put(12, N(1.25, 11, 2));
  put(23, N(2.5, 11, 2));
  put(34, "01/02/24");
  put(42, N(3.75, 11, 2));
  put(53, "02/03/24");
  put(61, W(item, 12));
  put(73, N(-17, 6));
  put(79, N(4.5, 11, 2));
  put(90, N(-5.5, 11, 2));
  put(101, W("Widget case", 30));
  put(131, "zzz");
  put(134, std::string(1, selling));
  put(135, N(24, 11, 2));
  put(146, N(6.25, 11, 2));
  put(157, std::string("y") + suffix);
  put(159, W(unit, 3));
  put(162, N(7.5, 11, 2));
  for (int i = 0; i < 10; ++i) put(173 + 8 * i, W("t136-" + std::to_string(i), 8));
  put(253, W("t216", 8));
  for (int i = 0; i < 10; ++i) put(261 + 11 * i, N(10 + i, 11, 2));
  put(371, N(8.5, 11, 2));
  put(382, N(9.5, 11, 2));
  put(393, N(10.5, 11, 2));
  put(404, N(11.5, 11, 2));
  put(415, "r");
  put(416, W("pkey-1", 13));
  put(429, N(12.5, 11, 2));
  put(440, N(13.5, 11, 2));
  put(451, N(14.5, 11, 2));
  put(462, N(15.5, 11, 2));
  put(473, W("t308", 8));
  put(481, N(16.5, 11, 2));
  put(492, N(17.5, 11, 2));
  put(503, W("bc0123", 20));
  put(523, W("t336", 20));
  // Each newer layout only appends. 0x302 adds one number at 451, 0x309 the fields from 462, 0x400
  // the 20 characters at 503 and 0x401 the 20 at 523, so cutting the full line gives a true older
  // one.
  size_t end = version >= 0x401 ? 543 : version >= 0x400 ? 523 : version >= 0x309 ? 503 : version >= 0x302 ? 462 : 451;
  return l.substr(0, end) + "\n";
}

// The record the line above gives in a section of that version.
std::string UnitRecord(int version) {
  // The record has its full size in every version. Fields that an older line doesn't carry stay
  // zero, even the text fields.
  std::vector<uint8_t> r(356, 0);
  uint8_t* p = r.data();
  using namespace fields;
  PutText(p, 0, 12, W("ITEM-1", 12));
  p[12] = 'B';
  PutText(p, 13, 3, "CS ");
  PutText(p, 16, 10, W("BIN-A1", 10));
  PutF32(p, 28, 1.25f);
  PutF32(p, 32, 2.5f);
  PutText(p, 36, 8, "01/02/24");
  PutF32(p, 44, 3.75f);
  PutText(p, 48, 8, "02/03/24");
  PutI32(p, 56, -17);
  PutF32(p, 60, 4.5f);
  PutF32(p, 64, -5.5f);
  // The description keeps its case, while the item, unit, suffix, bin and the 13 characters after
  // the description are upper-cased.
  PutText(p, 68, 30, W("Widget case", 30));
  PutText(p, 98, 13, W("PKEY-1", 13));
  p[111] = 'Y';
  PutF32(p, 112, 24);
  PutF32(p, 116, 6.25f);
  p[120] = 'N';  // only 'Y' is true
  PutF32(p, 124, 7.5f);
  // The "zzz" at 131 of the line is not stored anywhere; these bytes are blank whatever was sent.
  PutText(p, 128, 3, "   ");
  p[131] = 'Y';
  for (int i = 0; i < 10; ++i) PutText(p, 136 + 8 * i, 8, W("t136-" + std::to_string(i), 8));
  PutText(p, 216, 8, W("t216", 8));
  for (int i = 0; i < 10; ++i) PutF32(p, 224 + 4 * i, static_cast<float>(10 + i));
  PutF32(p, 264, 8.5f);
  PutF32(p, 268, 9.5f);
  PutF32(p, 272, 10.5f);
  PutF32(p, 276, 11.5f);
  // The first field that depends on the version: a 0x301 line ends before it, so it stays 0.
  if (version >= 0x302) PutF32(p, 280, 14.5f);
  p[284] = 'R';
  PutF32(p, 288, 12.5f);
  PutF32(p, 292, 13.5f);
  if (version >= 0x309) {
    PutF32(p, 296, 15.5f);
    PutF32(p, 300, 16.5f);
    PutF32(p, 304, 17.5f);
    PutText(p, 308, 8, W("t308", 8));
  }
  // This text and the next are stored as sent, in lower case; reading a record through CItemUnit
  // upper-cases them.
  if (version >= 0x400) PutText(p, 316, 20, W("bc0123", 20));
  if (version >= 0x401) PutText(p, 336, 20, W("t336", 20));
  return std::string(reinterpret_cast<char*>(p), r.size());
}

// Key 2 is item and unit, without the suffix, and so names one record.
const std::string kKey2 = W("ITEM-1", 12) + "CS ";
}  // namespace

TEST_F(ItemUnits, EachLineVersionGivesItsRecord) {
  for (int version : {0x301, 0x302, 0x309, 0x400, 0x401}) {
    CItemUnitDB t;
    ASSERT_EQ(t.CreateTable("ITEMUNIT.DB"), 0);
    std::string line = UnitLine("item-1", "cs", 'Y', version);
    EXPECT_TRUE(ImportSection(t, 6, version, {line}).empty()) << std::hex << version;
    // The length includes the newline: 452 for 0x301, 544 for 0x401.
    EXPECT_EQ(t.GetImportLineLength(), static_cast<int>(line.size()));
    EXPECT_EQ(Raw(t, kKey2, 2), UnitRecord(version)) << std::hex << version;
  }
  CItemUnitDB t;
  CItemUnit u;
  // Reads the record that the last round, version 0x401, left behind, so all its fields are
  // filled.
  ASSERT_EQ(t.Open(), 0);
  ASSERT_EQ(t.GetRecord(u, W("item-1", 12).c_str(), "cs "), 0);
  EXPECT_EQ(u.Barcode, W("BC0123", 20));  // upper-cased when read
  EXPECT_EQ(u.Text336, W("T336", 20));
  EXPECT_EQ(u.UnitSuffix, 'B');
  // The levels in the line are 10 + i, so the last one is 19.
  EXPECT_FLOAT_EQ(u.PriceLevels[9], 19);
  EXPECT_FLOAT_EQ(u.MinimumPrice, 14.5f);
  EXPECT_EQ(u.MaximumQuantity, -17);
}

TEST_F(ItemUnits, UnitsOfAnItemAndDeletesByKey) {
  CItemUnitDB t;
  ASSERT_EQ(t.CreateTable("ITEMUNIT.DB"), 0);
  const int v = 0x401;
  // The suffixes b, a, c differ from both the order of the lines and that of the unit codes, so
  // the walks below show which key is in use. The fourth line puts a second item behind the first.
  EXPECT_TRUE(ImportSection(t, 6, v,
                            {UnitLine("item-1", "cs", 'Y', v, 'b'), UnitLine("item-1", "ea", 'Y', v, 'a'),
                             UnitLine("item-1", "bx", 'Y', v, 'c'), UnitLine("item-2", "cs", 'Y', v, 'a')})
                  .empty());
  // Key 0 lists the units in suffix order.
  CItemUnit u;
  ASSERT_EQ(t.GetFirstRecord(u, 0), 0);
  EXPECT_EQ(u.UnitCode, "EA ");
  ASSERT_EQ(t.GetNextRecord(u, 0), 0);
  EXPECT_EQ(u.UnitCode, "CS ");
  // Key 3 is refused with 6, the status for an invalid key number.
  EXPECT_EQ(t.GetNextRecord(u, 3), 6);

  // Key 1 holds just the item. Its units come in the order they were imported, CS before EA, not
  // by suffix as in key 0.
  ASSERT_EQ(t.GetFirstForItem(u, W("item-1", 12).c_str()), 0);
  EXPECT_EQ(u.UnitCode, "CS ");
  ASSERT_EQ(t.GetNextRecord(u, 1), 0);
  EXPECT_EQ(u.UnitCode, "EA ");
  ASSERT_EQ(t.GetRecordByKey(u, (W("item-1", 12) + "bx ").c_str()), 0);
  EXPECT_EQ(u.UnitSuffix, 'C');

  // Key 1 deletes only the first unit of the item.
  EXPECT_EQ(t.DeleteRecord(W("item-1", 12).c_str(), 1), 0);
  // CS was the first unit under key 1; EA, BX and the unit of item-2 remain.
  EXPECT_EQ(t.GetRecord(u, W("item-1", 12).c_str(), "cs "), 4);
  EXPECT_EQ(t.GetRecordCount(), 3);
  // A key without a record is no error for a delete, but a key number that doesn't exist is.
  EXPECT_EQ(t.DeleteRecord("nothing", 1), 0);
  EXPECT_EQ(t.DeleteRecord("x", 7), 6);
  // A delete line by item and unit, sent in lower case.
  EXPECT_TRUE(ImportSection(t, 6, v, {W("item-1", 12) + "ea \n", W("item-9", 12) + "ea \n"}).empty());
  EXPECT_EQ(t.GetRecordCount(), 2);
}

TEST_F(ItemUnits, WithdrawnUnitDeactivatesItsHistory) {
  const int v = 0x401;
  {
    // Without VELOCITY.DB the withdrawal is no error, on insert or update.
    CItemUnitDB t;
    ASSERT_EQ(t.CreateTable("ITEMUNIT.DB"), 0);
    // The first line inserts the unit and the second updates it, so both paths meet the missing
    // history table.
    EXPECT_TRUE(ImportSection(t, 6, v, {UnitLine("item-1", "cs", 'N', v), UnitLine("item-1", "cs", 'N', v)}).empty());
    // The import must not create the history table either.
    ASSERT_FALSE(std::filesystem::exists("VELOCITY.DB"));
  }
  CVelocityDB history;
  ASSERT_EQ(history.CreateTable("VELOCITY.DB"), 0);
  // Two units of the same item, so that the withdrawal of one can be seen to leave the other
  // alone.
  for (const char* unit : {"CS ", "EA "}) {  // as the host sends them
    CVelocity line;
    line.CustomerNumber = "C00001";
    line.ItemNumber = W("ITEM-1", 12);
    line.UnitCode = unit;
    line.Active = true;
    ASSERT_EQ(history.InsertRecord(line), 0);
  }
  // The history is closed before each import and opened again afterwards, so the checks read what
  // the import left in the file.
  history.Close();
  CItemUnitDB t;
  ASSERT_EQ(t.Open(), 0);
  EXPECT_TRUE(ImportSection(t, 6, v, {UnitLine("item-1", "cs", 'Y', v)}).empty());  // still sold: nothing changes
  ASSERT_EQ(history.Open(), 0);
  CVelocity line;
  ASSERT_EQ(history.GetRecord(line, "C00001", W("ITEM-1", 12).c_str(), "CS "), 0);
  EXPECT_TRUE(line.Active);
  history.Close();

  // 'N' in the selling field withdraws CS: its history line becomes inactive, while EA, the same
  // customer and item, stays active.
  EXPECT_TRUE(ImportSection(t, 6, v, {UnitLine("item-1", "cs", 'N', v)}).empty());
  ASSERT_EQ(history.Open(), 0);
  ASSERT_EQ(history.GetRecord(line, "C00001", W("ITEM-1", 12).c_str(), "CS "), 0);
  EXPECT_FALSE(line.Active);
  ASSERT_EQ(history.GetRecord(line, "C00001", W("ITEM-1", 12).c_str(), "EA "), 0);
  EXPECT_TRUE(line.Active);
}

TEST_F(ItemUnits, StockStatusCodesAreUpperCasedForStoreAndLookup) {
  CStockStatusDB t;
  ASSERT_EQ(t.CreateTable("STOCKST.DB"), 0);
  // Both lines have the code 'd', so the second rewrites the first and one record remains.
  EXPECT_TRUE(ImportSection(t, 13, 0x309, {W("Discontinued", 20) + "d\n", W("Discontinued now", 20) + "d\n"}).empty());
  EXPECT_EQ(t.GetRecordCount(), 1);
  // The line ends with the code, the record begins with it.
  EXPECT_EQ(Raw(t, "D", 0), "D" + W("Discontinued now", 20));
  CStockStatus s;
  ASSERT_EQ(t.GetRecord(s, 'd'), 0);
  EXPECT_EQ(s.StatusCode, 'D');
  // A line of just a code and a newline deletes. 'd' finds the stored 'D', and the unknown 'q'
  // records no error.
  EXPECT_TRUE(ImportSection(t, 13, 0x309, {"d\n", "q\n"}).empty());
  EXPECT_EQ(t.GetRecordCount(), 0);
}

TEST_F(ItemUnits, FailedLinesCarryTheirMessages) {
  CItemUnitDB units;  // closed: every operation answers 3
  // The failed delete doesn't stop the section, so the line after it is tried and leaves its own
  // message. Only the delete names its unit.
  EXPECT_EQ(ImportSection(units, 6, 0x401, {W("item-1", 12) + "cs \n", UnitLine("item-1", "cs", 'Y', 0x401)}),
            (std::vector<std::string>{"Error 3 Deleting Item Unit " + W("item-1", 12) + "cs ",
                                      "Error 3 Writing to Unit Database"}));
  CStockStatusDB stock;
  // The message shows the code as sent, 'x', although lookups use it upper-cased.
  EXPECT_EQ(ImportSection(stock, 13, 0x309, {"x\n", W("y", 20) + "Y\n"}),
            (std::vector<std::string>{"Error 3 Deleting Stock Status x", "Error 3 Writing to Database"}));
}
