/*
 * Feeds hand-built update lines to the chain, terms and AR tables, compares the raw stored bytes
 * with records put together separately, and reads the same records back through the table classes.
 * Line builders and record builders each spell out one layout, so a field that moves on either
 * side breaks a comparison. An import answers with its list of messages, and an empty list means
 * nothing was reported. The statuses are Btrieve's: 0 success, 3 file not open, 4 key not found, 9
 * end of file.
 */
#include <gtest/gtest.h>

#include "chainterms.h"
#include "clock.h"
#include "testdb.h"

namespace {
using ChainTerms = DbFolderTest;

// Fixed columns, 254 characters with the newline. A number takes 11 of them, the last one for its
// sign. The default flags begin with a small y, which must be stored as Y, while the x in third
// place keeps its case.
std::string ChainLine(const std::string& code, const std::string& phone0 = "", const std::string& flags = "yNxY") {
  return W(code, 4) + W("T14", 14) + W("Chain Name", 25) + "C2" + W("Text 25", 25) + W("1 Main St", 25) +
         W("Suite 2", 25) + W("", 25) + W("Springfield", 15) + W(phone0, 13) + W("", 13) + W("", 13) + "IL" +
         W("", 10) + N(12.5, 11, 2) + "PS" + N(-0.25, 11, 2) + flags + W("PO-DEFAULT", 14) + "\n";
}

// The 244 bytes expected from a default ChainLine, with the code passed as it is stored. The
// line's three phones and its zip become zeros: Z(39) covers offsets 160 to 198 and Z(11) covers
// 201 to 211, so the first float starts at 212, a multiple of four.
std::string ChainRecord(const std::string& code) {
  return code + W("T14", 14) + W("Chain Name", 25) + "C2" + W("Text 25", 25) + W("1 Main St", 25) + W("Suite 2", 25) +
         W("", 25) + W("Springfield", 15) + Z(39) + "IL" + Z(11) + F32(12.5f) + "PS" + Z(2) + F32(-0.25f) + "YNxY" +
         W("PO-DEFAULT", 14) + Z(2);
}

// An empty due leaves the field out of the line, as in sections before 0x204. Ten blanks keep the
// field but carry no date, and the import treats the two differently.
std::string ArLine(double amount, char flag, const std::string& customer, const std::string& invoice,
                   const std::string& ship, const std::string& due = "") {
  std::string l = N(amount, 11, 2) + flag + W(customer, 6) + W("", 8) + W("Invoice text", 20) + N(-1.5, 11, 2) +
                  W(invoice, 8) + W("b8", 8) + "di" + W(ship, 10);
  if (!due.empty()) l += W(due, 10);
  return l + "\n";
}
}  // namespace

TEST_F(ChainTerms, ChainLineGivesTheRecordAndExportsBack) {
  CChainDB t;
  ASSERT_EQ(t.CreateTable("CHAIN.DB"), 0);
  std::string line = ChainLine("ab12", "(555)123-4567");
  ASSERT_EQ(line.size(), 254u);
  EXPECT_TRUE(ImportSection(t, 30, 0x309, {line}).empty());
  const std::string rec = Raw(t, "AB12");
  EXPECT_EQ(rec, ChainRecord("AB12"));

  CChain c;
  // GetRecord has to clear what the record cannot supply, or a reused CChain would show the phone
  // of an earlier chain.
  c.Phone[0] = "left over";
  ASSERT_EQ(t.GetRecord(c, "AB12"), 0);
  EXPECT_EQ(c.ChainCode, "AB12");
  EXPECT_EQ(c.Address[1], W("Suite 2", 25));
  EXPECT_FLOAT_EQ(c.MarkupValue, 12.5f);
  EXPECT_FLOAT_EQ(c.MarkupAddOn, -0.25f);
  EXPECT_EQ(c.MarkupType, 'P');
  EXPECT_EQ(c.MarkupCostType, 'S');
  EXPECT_TRUE(c.MarkupActive);
  EXPECT_FALSE(c.MarkupGivesZero);
  EXPECT_EQ(c.PricingLetter, 'x');
  EXPECT_TRUE(c.PORequired);
  EXPECT_TRUE(c.Phone[0].IsEmpty());  // not kept in the record
  EXPECT_EQ(t.GetRecord(c, "ab12"), 4);  // read as given

  // The export writes the update line (phones and zip, not kept, as blanks).
  char* buf = nullptr;
  size_t size = 0;
  // The buffer and size are final once the stream is closed, and the buffer must then be freed
  // here.
  FILE* out = open_memstream(&buf, &size);
  EXPECT_EQ(t.ExportRecord(reinterpret_cast<const uint8_t*>(rec.data()), out), 0);
  std::fclose(out);
  EXPECT_EQ(std::string(buf, size), ChainLine("AB12", "", "YNxY"));
  std::free(buf);
}

TEST_F(ChainTerms, ChainUpdateKeepsUnusedBytesAndDeletesByUpperCaseCode) {
  CChainDB t;
  ASSERT_EQ(t.CreateTable("CHAIN.DB"), 0);
  std::string rec = ChainRecord("AB12");
  // Offset 160 starts the phone area and 243 is the last byte of the record. An import that built
  // a fresh record instead of changing the stored one would lose both marks.
  rec[160] = 'r';  // bytes the table class does not write
  rec[243] = 'z';
  uint16_t len = static_cast<uint16_t>(rec.size());
  std::string key = "AB12" + Z(60);
  ASSERT_EQ(t.Insert(rec.data(), &len, key.data(), 0), 0);
  EXPECT_TRUE(ImportSection(t, 30, 0x309, {ChainLine("ab12")}).empty());
  std::string back = Raw(t, "AB12");
  EXPECT_EQ(back[160], 'r');
  EXPECT_EQ(back[243], 'z');
  EXPECT_EQ(t.GetRecordCount(), 1);
  // A line with just the code is a delete. The small ab12 finds AB12 because the import
  // upper-cases it, which GetRecord does not do.
  EXPECT_TRUE(ImportSection(t, 30, 0x309, {"ab12\n", "none\n"}).empty());  // a missing chain is no error
  EXPECT_EQ(t.GetRecordCount(), 0);
}

// Sections from file version 0x204 on carry the four aging boundaries; a
// 0x204 section is read in that one layout throughout.
TEST_F(ChainTerms, TermsLinesByFileVersion) {
  struct Case {
    int version;
    std::string line;
    int32_t aging[4];
  };
  // Four numbers of six columns each, sign last, so -60 travels as 60 followed by a minus. They
  // lengthen the line from 23 to 47 characters.
  const std::string longTail = N(10, 6) + N(30, 6) + N(-60, 6) + N(90, 6);
  const std::vector<Case> cases = {
      {0x203, W("Net 30", 20) + "n3\n", {0, 0, 0, 0}},
      {0x204, W("Net 30", 20) + "n3" + longTail + "\n", {10, 30, -60, 90}},
      {0x309, W("Net 30", 20) + "n3" + longTail + "\n", {10, 30, -60, 90}},
  };
  for (const auto& c : cases) {
    CTermsDB t;
    ASSERT_EQ(t.CreateTable("TERMS.DB"), 0);
    EXPECT_TRUE(ImportSection(t, 14, c.version, {c.line}).empty()) << std::hex << c.version;
    // The line has the text first, the record the code. Two zero bytes then bring the first
    // boundary to offset 24.
    EXPECT_EQ(Raw(t, "n3"), "n3" + W("Net 30", 20) + Z(2) + I32(c.aging[0]) + I32(c.aging[1]) + I32(c.aging[2]) +
                                 I32(c.aging[3]))
        << std::hex << c.version;
    CTerms terms;
    ASSERT_EQ(t.GetRecord(terms, "n3"), 0);  // stored and searched as sent
    EXPECT_EQ(terms.AgingDays[2], c.aging[2]);
    EXPECT_TRUE(ImportSection(t, 14, c.version, {"n3\n", "zz\n"}).empty());
    EXPECT_EQ(t.GetRecordCount(), 0);
  }
}

TEST_F(ChainTerms, FailedChainAndTermsLinesCarryTheirMessages) {
  CChainDB chain;  // closed: every operation answers 3
  // The failed delete does not end the section, as the second line still gives its own message.
  // The code is quoted as sent, in small letters.
  EXPECT_EQ(ImportSection(chain, 30, 0x309, {"ab12\n", ChainLine("ab12")}),
            (std::vector<std::string>{"Error 3 Deleting Chain ab12", "Error 3 Writing to Database"}));
  CTermsDB terms;
  EXPECT_EQ(ImportSection(terms, 14, 0x309, {"n3\n", W("x", 20) + "n3" + W("", 24) + "\n"}),
            (std::vector<std::string>{"Error 3 Deleting Terms n3", "Error 3 Writing to Database"}));
}

TEST_F(ChainTerms, ArLinesGiveTheRecordBytes) {
  struct Case {
    int version;
    std::string line;
    qclock::Time ship, due;
  };
  // The three forms of a due date: left out, it takes the ship date; given, it is stored; blank,
  // it becomes -1. Dates are kept as noon of their day, and the year 24 reads as 2024.
  const std::vector<Case> cases = {
      {0x203, ArLine(-120.25, 'Y', "c00001", "inv1", "03/15/2024"), Noon(2024, 3, 15), Noon(2024, 3, 15)},
      {0x204, ArLine(-120.25, 'Y', "c00001", "inv1", "03/15/2024", "04/14/2024"), Noon(2024, 3, 15),
       Noon(2024, 4, 14)},
      {0x309, ArLine(-120.25, 'Y', "c00001", "inv1", "03/15/24", W("", 10)), Noon(2024, 3, 15), -1},
  };
  for (const auto& c : cases) {
    // There is no CreateTable here because importing an AR section makes the table itself.
    CArDB t;
    EXPECT_TRUE(ImportSection(t, 0, c.version, {c.line}).empty()) << std::hex << c.version;
    EXPECT_EQ(Raw(t, "c00001"), "c00001" + Z(2) + I32(static_cast<int32_t>(c.ship)) +
                                    I32(static_cast<int32_t>(c.due)) + W("Invoice text", 20) + W("inv1", 8) +
                                    W("b8", 8) + "di" + Z(2) + F32(-120.25f) + F32(-1.5f) + "Y" + Z(3))
        << std::hex << c.version;
    CAr a;
    ASSERT_EQ(t.GetFirstForCustomer(a, "c00001"), 0);
    EXPECT_EQ(a.InvoiceNumber, W("INV1", 8));  // read upper-cased
    EXPECT_EQ(a.EntryType, "DI");
    EXPECT_EQ(a.ShipDate, c.ship);
    EXPECT_EQ(a.DueDate, c.due);
    EXPECT_TRUE(a.Flag);
  }
}

// Every section replaces the whole table; a customer's items are walked
// with GetFirstForCustomer and GetNextRecord.
TEST_F(ChainTerms, ArSectionsReplaceTheTable) {
  UpdateFile f;
  uint32_t first = f.Section(0, 0x309);
  for (int i = 0; i < 4; ++i) f.Line(ArLine(i, 'N', "old00" + std::to_string(i), "i", "01/01/2024", "01/01/2024"));
  uint32_t second = f.Section(0, 0x309);
  f.Line(ArLine(1, 'N', "c00001", "i1", "01/01/2024", "01/31/2024"))
      .Line(ArLine(2, 'y', "c00002", "i2", "01/01/2024", "01/31/2024"))
      .Line(ArLine(3, 'N', "c00001", "i3", "01/01/2024", "01/31/2024"));
  std::string path = f.Write();
  CArDB t;
  EXPECT_TRUE(RunImport(t, path, first, 0x309).empty());
  EXPECT_EQ(t.GetRecordCount(), 4);
  EXPECT_TRUE(RunImport(t, path, second, 0x309).empty());
  // Three and not seven: the four old records went when the second section was read.
  EXPECT_EQ(t.GetRecordCount(), 3);

  CAr a;
  ASSERT_EQ(t.GetFirstForCustomer(a, "c00001"), 0);
  EXPECT_FLOAT_EQ(a.Amount, 1);
  // Items of one customer come in the order they were sent, amount 1 and then 3. The walk itself
  // does not end with the customer, so the number has to be checked after each step.
  ASSERT_EQ(t.GetNextRecord(a), 0);
  EXPECT_FLOAT_EQ(a.Amount, 3);
  ASSERT_EQ(t.GetNextRecord(a), 0);
  EXPECT_EQ(a.CustomerNumber, "c00002");  // the caller stops at another customer
  EXPECT_FALSE(a.Flag);               // only 'Y' is true
  EXPECT_EQ(t.GetNextRecord(a), 9);
  EXPECT_EQ(t.GetFirstForCustomer(a, "old000"), 4);
}
