/*
 * Checks the guide tables, one of headers and one of lines, from stored bytes up to import and
 * export. A header belongs to a customer, a franchise, a chain or to nobody, depending on which of
 * its padded texts are filled, and a line belongs to its guide by number. Lines can be read along
 * two keys, by display sequence or by line number, and several tests read the same lines along
 * both. The import tests write an update file, run it into a table and look at what is left.
 */
#include <gtest/gtest.h>

#include "clock.h"
#include "guides.h"
#include "testdb.h"

namespace {
using Guides = DbFolderTest;

// The three level texts are padded to their stored widths, so a level that is not given becomes
// all blanks.
CGuideHdr Header(const std::string& number, const std::string& chain, const std::string& franchise,
                 const std::string& customer, const std::string& description = "Guide") {
  CGuideHdr h;
  h.GuideNumber = number;
  h.Chain = W(chain, 4);
  h.Franchise = W(franchise, 8);
  h.CustomerNumber = W(customer, 6);
  h.Description = description;
  return h;
}

// A date of -1 stands for a line without a date, which is also what an import with a blank date
// stores.
CGuideItem Line(const std::string& guide, int seq, int line, const std::string& item, qclock::Time date = -1) {
  CGuideItem g;
  g.GuideNumber = guide;
  g.Sequence = seq;
  g.LineNumber = line;
  g.ItemNumber = item;
  g.UnitCode = "CS";
  g.Date = date;
  return g;
}

std::string HeaderLine(const std::string& number, const std::string& customer, const std::string& chain,
                       const std::string& franchise, const std::string& description) {
  return W(number, 6) + W(customer, 6) + W(chain, 4) + W(franchise, 8) + W(description, 35) + "\n";
}
// The sequence comes before the item and the line number after the unit. Both are 10 wide, so
// swapped arguments would still give a line of valid length.
std::string ItemLine(const std::string& guide, int seq, const std::string& item, const std::string& unit, int line,
                     const std::string& date) {
  return W(guide, 6) + N(seq, 10) + W(item, 12) + W(unit, 3) + N(line, 10) + W(date, 10) + "\n";
}

// GetNextRecord runs on into the next guide, so the loop compares the guide number itself. Key 0
// gives the lines by sequence, key 1 by line number.
std::vector<int> LinesOf(CGuideItemDB& db, const char* guide, int keyNum) {
  std::vector<int> out;
  CGuideItem g;
  for (int s = db.FindFirstItem(g, guide, keyNum); s == 0 && g.GuideNumber == guide; s = db.GetNextRecord(g, keyNum))
    out.push_back(g.LineNumber);
  return out;
}
}  // namespace

TEST_F(Guides, RecordBytesAreTheFileLayout) {
  CGuideHdrDB hdr;
  ASSERT_EQ(hdr.CreateTable(CGuideHdrDB::kLocalFileName), 0);  // the local guides: same layout
  CGuideHdr h;
  h.GuideNumber = "000007";
  h.Chain = "ch";
  h.Franchise = "fr";
  h.CustomerNumber = "c1";
  h.Description = "Weekly order";
  ASSERT_EQ(hdr.InsertRecord(h), 0);
  EXPECT_EQ(h.Chain, "CH");
  uint8_t rec[59];
  uint16_t len = sizeof rec;
  char key[6] = {'0', '0', '0', '0', '0', '7'};
  ASSERT_EQ(hdr.GetEqual(rec, &len, key, 0), 0);
  ASSERT_EQ(len, 59);
  // The header is stored as chain 4, franchise 8, customer 6, number 6 and description 35,
  // together 59 bytes, padded with zeros. The import line has another order, with the guide number
  // first.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(rec), 59),
            W("CH", 4, '\0') + W("FR", 8, '\0') + W("C1", 6, '\0') + "000007" + W("Weekly order", 35, '\0'));

  CGuideItemDB items;
  ASSERT_EQ(items.CreateTable(CGuideItemDB::kLocalFileName), 0);
  CGuideItem g = Line("000007", -2, 5, "item1", 1700000000);
  ASSERT_EQ(items.InsertRecord(g), 0);
  uint8_t irec[33];
  // The length is both input and output: it must hold the size of the buffer before each read, and
  // the read above left the header's length in it.
  len = sizeof irec;
  uint8_t ikey[10];
  std::memcpy(ikey, "000007", 6);
  // Key 1 is the guide number followed by the line number as a 32-bit integer at offset 6, ten
  // bytes in all.
  fields::PutI32(ikey, 6, 5);
  ASSERT_EQ(items.GetEqual(irec, &len, ikey, 1), 0);
  ASSERT_EQ(len, 33);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(irec), 6), "000007");
  EXPECT_EQ(fields::GetI32(irec, 6), -2);
  EXPECT_EQ(fields::GetI32(irec, 10), 5);
  // Item and unit fill bytes 14 to 28, which puts the date at 29. The length 3 is given because a
  // plain literal would end at its zero byte.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(irec) + 14, 15), W("ITEM1", 12, '\0') + std::string("CS\0", 3));
  EXPECT_EQ(fields::GetI32(irec, 29), 1700000000);

  // A time that no longer fits in 32 bits comes back as its low bits, sign-extended.
  CGuideItem none = Line("000007", 1, 6, "I2", -1);
  ASSERT_EQ(items.InsertRecord(none), 0);
  CGuideItem back;
  ASSERT_EQ(items.GetRecord(back, "000007", 6, 1), 0);
  EXPECT_EQ(back.Date, -1);
  // The table has keys 0 and 1, and Btrieve answers 6 to a key number that does not exist.
  EXPECT_EQ(items.GetRecord(back, "000007", 6, 2), 6);
}

TEST_F(Guides, FindGuideByLevel) {
  CGuideHdrDB db;
  ASSERT_EQ(db.CreateTable("GDEHDR.DB"), 0);
  for (auto h : {Header("000001", "", "", ""), Header("000002", "", "", "C00001"), Header("000003", "", "", "C00003"),
                 Header("000004", "CH1", "", ""), Header("000005", "CH1", "FR1", ""), Header("000006", "CH1", "FR1", ""),
                 Header("000007", "CH2", "FR2", "")})
    ASSERT_EQ(db.InsertRecord(h), 0);
  struct Case {
    const char *customer, *franchise, *chain;
    int status;
    const char* guide;
  } cases[] = {
      {"C00001", "", "", 0, "000002"},
      {"c00001", "FR1", "CH1", 0, "000002"},         // a customer wins over the other levels
      {"C00002", "", "", 4, nullptr},                // another customer's guide follows
      {"C00009", "", "", 4, nullptr},                // nothing follows
      {"      ", "FR1     ", "CH1 ", 0, "000005"},   // the franchise's first, not the chain's
      {"", "", "CH1", 0, "000004"},
      {"", "", "CH0", 4, nullptr},                   // a chain without guides
      {"", "", "ch2", 0, "000007"},                  // only a franchise guide of that chain
      {"", "", "", 0, "000001"},
      {"      ", "        ", "    ", 0, "000001"},
  };
  // The most specific level given decides, and there is no fall back to a wider one: C00002 gets
  // status 4 although guide 000001 is for everyone. For chain CH1 alone the blank franchise sorts
  // first, so 000004 is found before 000005.
  for (const auto& c : cases) {
    // FindGuide may change the strings it is given, so each case works on its own copies.
    CString customer = c.customer, franchise = c.franchise, chain = c.chain;
    CGuideHdr h;
    int status = db.FindGuide(h, customer, franchise, chain);
    EXPECT_EQ(status, c.status) << c.customer << "/" << c.franchise << "/" << c.chain;
    if (c.status == 0) {
      EXPECT_EQ(h.GuideNumber, c.guide) << c.customer << "/" << c.franchise << "/" << c.chain;
    }
  }
  // The given texts are upper-cased in the caller's strings, for its own walk.
  CString customer = "c00001", franchise, chain = "ch1";
  CGuideHdr h;
  ASSERT_EQ(db.FindGuide(h, customer, franchise, chain), 0);
  EXPECT_EQ(customer, "C00001");
  EXPECT_EQ(chain, "ch1");  // not used at customer level
}

TEST_F(Guides, NextGuideNumber) {
  CGuideHdrDB db;
  // A table that cannot be read has no free number to offer.
  int status = 0;
  // The table has not been created yet, so the number is empty and the status says why.
  EXPECT_EQ(db.NextGuideNumber(&status), "");
  EXPECT_EQ(status, 3);
  ASSERT_EQ(db.CreateTable("LGDEHDR.DB"), 0);
  EXPECT_EQ(db.NextGuideNumber(), "000001");
  for (auto h : {Header("000001", "", "", ""), Header("000003", "", "", "")}) ASSERT_EQ(db.InsertRecord(h), 0);
  // The first gap is offered, not the number after the highest: 000002 lies between the two stored
  // guides. Status 4 is the good answer here, since a number that is not found is free.
  EXPECT_EQ(db.NextGuideNumber(&status), "000002");
  EXPECT_EQ(status, 4);
}

TEST_F(Guides, HeaderImport) {
  CGuideHdrDB db;
  ASSERT_EQ(db.CreateTable("GDEHDR.DB"), 0);
  // Stored before the import to show that the section works on the existing table: this guide goes
  // only because a line deletes it.
  CGuideHdr old = Header("000009", "", "", "C1");
  ASSERT_EQ(db.InsertRecord(old), 0);
  UpdateFile f;
  uint32_t start = f.Section(28, 0x309);
  // A full line inserts or rewrites by guide number, and a line with nothing but the number
  // deletes. One old record, two new ones, one rewrite and one delete leave two.
  f.Line(HeaderLine("000001", "c00001", "", "", "Produce"))
      .Line(HeaderLine("000002", "", "CH1", "FR1", "Dairy"))
      .Line(HeaderLine("000001", "C00001", "", "", "Produce and fruit"))  // rewrite
      .Line("000009\n")                                                  // delete
      .Line("000077\n");                                                 // missing: no message
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  EXPECT_EQ(db.GetRecordCount(), 2);
  CGuideHdr h;
  ASSERT_EQ(db.GetRecord(h, "000001"), 0);
  EXPECT_EQ(h.CustomerNumber, "C00001");
  EXPECT_EQ(h.Chain, "    ");
  EXPECT_EQ(h.Description, W("Produce and fruit", 35));
  // Key 1 is chain, franchise, customer and guide number, each padded to its width, 24 characters
  // in all.
  ASSERT_EQ(db.GetRecord(h, (W("CH1", 4) + W("FR1", 8) + W("", 6) + "000002").c_str(), 1), 0);
  EXPECT_EQ(h.GuideNumber, "000002");
  EXPECT_EQ(db.GetRecord(h, "000009"), 4);
}

TEST_F(Guides, ItemImport) {
  CGuideItemDB db;
  ASSERT_EQ(db.CreateTable("GDEITEM.DB"), 0);
  UpdateFile f;
  uint32_t start = f.Section(29, 0x309);
  f.Line(ItemLine("000001", 2, "item1", "cs", 10, "7/4/05"))
      .Line(ItemLine("000001", -1, "ITEM2", "EA", 11, ""))
      .Line(ItemLine("000001", 3, "ITEM3", "EA", 12, ""))
      .Line(ItemLine("000001", 1, "ITEM1", "BX", 10, ""))  // the line numbered 10 again: rewritten
      .Line("000001" + N(12, 10) + "\n");                    // delete by line number
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  EXPECT_EQ(LinesOf(db, "000001", 1), (std::vector<int>{10, 11}));
  CGuideItem g;
  ASSERT_EQ(db.GetRecord(g, "000001", 10, 1), 0);
  EXPECT_EQ(g.Sequence, 1);
  EXPECT_EQ(g.UnitCode, "BX ");
  EXPECT_EQ(g.Date, -1);
  ASSERT_EQ(db.GetRecord(g, "000001", 11, 1), 0);
  EXPECT_EQ(g.Sequence, -1);

  UpdateFile f2;
  start = f2.Section(29, 0x309);
  f2.Line(ItemLine("000002", 1, "ITEM1", "CS", 1, "7/4/05"));
  path = f2.Write("U2.TXT");
  EXPECT_TRUE(RunImport(db, path, start, 0x309).empty());
  ASSERT_EQ(db.GetRecord(g, "000002", 1, 0), 0);
  // A two-digit year 05 is read as 2005, and the date is stored as noon local time.
  EXPECT_EQ(g.Date, qclock::FromLocal(2005, 7, 4, 12, 0, 0));
}

TEST_F(Guides, LinesOfAGuide) {
  // The clock is fixed so that the date stamped on a retired line can be compared exactly. The
  // last statement of the test releases it.
  qclock::PinNow(1700000000);
  CGuideItemDB db;
  ASSERT_EQ(db.CreateTable("GDEITEM.DB"), 0);
  for (auto g : {Line("000001", 3, 1, "A"), Line("000001", 1, 2, "B"), Line("000001", 2, 3, "C"),
                 Line("000002", 1, 1, "D")})
    ASSERT_EQ(db.InsertRecord(g), 0);
  EXPECT_EQ(LinesOf(db, "000001", 0), (std::vector<int>{2, 3, 1}));  // display order
  EXPECT_EQ(LinesOf(db, "000001", 1), (std::vector<int>{1, 2, 3}));
  CGuideItem g;
  // A guide without lines gives 4 whether the search runs past the last guide, as here, or lands
  // on another one, as for 000000.
  EXPECT_EQ(db.FindFirstItem(g, "000003", 0), 4);
  EXPECT_EQ(db.FindFirstItem(g, "000000", 0), 4);
  EXPECT_EQ(db.FindFirstItem(g, "000001", 2), 6);

  // Retire a line, delete another; missing lines are no error.
  EXPECT_EQ(db.StampOrDeleteItem("000001", 3, false), 0);
  ASSERT_EQ(db.GetRecord(g, "000001", 3, 1), 0);
  EXPECT_EQ(g.Date, 1700000000);
  EXPECT_EQ(db.StampOrDeleteItem("000001", 2, true), 0);
  EXPECT_EQ(db.StampOrDeleteItem("000001", 9, true), 0);
  EXPECT_EQ(db.StampOrDeleteItem("000001", 9, false), 0);
  EXPECT_EQ(LinesOf(db, "000001", 1), (std::vector<int>{1, 3}));

  CString guide = "000001";
  EXPECT_EQ(db.DeleteGuideItems(guide), 0);
  EXPECT_EQ(LinesOf(db, "000001", 1), std::vector<int>{});
  EXPECT_EQ(LinesOf(db, "000002", 1), std::vector<int>{1});
  EXPECT_EQ(db.DeleteGuideItems(guide), 0);  // a guide without lines
  CString last = "000002";
  EXPECT_EQ(db.DeleteGuideItems(last), 0);  // the last lines of the table
  EXPECT_EQ(db.GetRecordCount(), 0);
  qclock::SetNowForTests({});
}

TEST_F(Guides, UpdateRecordFindsTheLineByNumber) {
  CGuideItemDB db;
  ASSERT_EQ(db.CreateTable("GDEITEM.DB"), 0);
  CGuideItem g = Line("000001", 1, 7, "A");
  ASSERT_EQ(db.InsertRecord(g), 0);
  // The sequence may change because the line is looked up by guide and line number. Changing the
  // line number to 8 instead makes the lookup fail with 4, and nothing is inserted.
  g.Sequence = 5;
  g.UnitCode = "ea";
  ASSERT_EQ(db.UpdateRecord(g), 0);
  CGuideItem back;
  ASSERT_EQ(db.GetRecord(back, "000001", 5, 0), 0);
  EXPECT_EQ(back.LineNumber, 7);
  EXPECT_EQ(back.UnitCode, "EA");
  g.LineNumber = 8;
  EXPECT_EQ(db.UpdateRecord(g), 4);
  CGuideItem copy;
  EXPECT_EQ(copy.CopyFrom(back)->LineNumber, 7);
}

TEST_F(Guides, ExportWritesTheLines) {
  CGuideHdrDB hdr;
  ASSERT_EQ(hdr.CreateTable("GDEHDR.DB"), 0);
  CGuideHdr h = Header("000001", "CH1", "", "", "Dairy");
  ASSERT_EQ(hdr.InsertRecord(h), 0);
  CGuideItemDB items;
  ASSERT_EQ(items.CreateTable("GDEITEM.DB"), 0);
  CGuideItem g = Line("000001", -3, 12, "ITEM1", qclock::FromLocal(2005, 7, 4, 12));
  ASSERT_EQ(items.InsertRecord(g), 0);
  // Exports until a status other than 0 ends the table, then reads the text back. The rewind is
  // required between writing and reading the same stream, and the final resize cuts the buffer to
  // what was read, at most 256 characters.
  auto exported = [](CBtrieveDB& t) {
    FILE* out = std::tmpfile();
    int status = t.ExportFirst(out);
    while (status == 0) status = t.ExportNext(out);
    std::string text(256, '\0');
    std::rewind(out);
    text.resize(std::fread(text.data(), 1, text.size(), out));
    std::fclose(out);
    return text;
  };
  // The header's texts right-aligned; the line's numbers one wider than the import's.
  EXPECT_EQ(exported(hdr), "000001      " + std::string("CH1 ") + std::string(8, ' ') + W("", 30) + "Dairy\n");
  // The item is right-aligned in 12 characters and the unit in 3, so "       ITEM1" is followed by
  // " CS". The date is written with a four-digit year, unlike the short form the import accepts.
  EXPECT_EQ(exported(items), "000001" + N(-3, 11) + "       ITEM1 CS" + N(12, 11) + "07/04/2005\n");
}
