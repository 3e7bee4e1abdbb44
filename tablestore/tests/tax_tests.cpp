/*
 * Imports update lines into the customer tax, tax table and sales tax tables, then checks stored
 * bytes, lookups, walks and deletes. In these tests a full line writes or rewrites the record with
 * its key, and a line holding just the key deletes it. Key texts are matched in upper case, so
 * lines, lookups and deletes may come in either case. Each test creates its table before importing
 * into it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tax.h"
#include "testdb.h"

namespace {
using Tax = DbFolderTest;

std::vector<std::string> Import(CBtrieveDB& db, int table, const std::vector<std::string>& lines) {
  return ImportSection(db, table, 0x309, lines);
}

// Nothing is padded here, so cust and code must be six characters and cls two; the line is then 33
// long with its newline. The amount -2.5 is written as "      2.50-".
std::string CustTaxLine(const std::string& cust, const std::string& code, const std::string& cls = "ab") {
  return cust + code + cls + N(16, 6) + N(-2.5, 11, 2) + "x\n";
}
}  // namespace

TEST_F(Tax, UpdateLinesGiveTheRecordsByteForByte) {
  std::string values;
  std::string stored;
  // Multiples of 1.5 are exact both in two decimals and in a float, so no rounding blurs the
  // comparison, and distinct values reveal a shifted element.
  for (int i = 0; i < 30; ++i) {
    values += N(i * 1.5, 11, 2);
    stored += F32(static_cast<float>(i * 1.5));
  }
  struct Case {
    const char* name;
    std::function<std::unique_ptr<CBtrieveDB>()> make;
    int table;
    std::string line;
    std::string key;
    int keyNum;
    std::string record;
  };
  // Zero bytes bring the four-byte values to multiples of four: 15 bytes of text and one zero put
  // the integer at 16, and 9 bytes and three zeros put the first float at 12. The leading "---" of
  // the sales tax line is not stored.
  const std::vector<Case> cases = {
      {"CUSTTAX", [] { return std::make_unique<CCustTaxDB>(); }, 41, CustTaxLine("c00001", "tx0001"),
       "C00001TX0001", 0, "C00001TX0001ABX" + Z(1) + I32(16) + F32(-2.5f)},
      {"TAXTABLE", [] { return std::make_unique<CTaxTableDB>(); }, 42, "tc0001c1f" + values + "\n", "TC0001C1", 1,
       "TC0001C1F" + Z(3) + stored},
      {"SLSTAX", [] { return std::make_unique<CSalesTaxDB>(); }, 16,
       "---" + N(7.25, 11, 2) + "ab" + "il001 " + W("Illinois state", 30) + "\n", "IL001 ", 0,
       "IL001 " + Z(2) + F32(7.25f) + "AB" + W("Illinois state", 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto db = c.make();
    ASSERT_EQ(db->CreateTable(db->GetFileName()), 0);
    EXPECT_EQ(static_cast<size_t>(db->GetImportLineLength()), c.line.size());
    EXPECT_TRUE(Import(*db, c.table, {c.line}).empty());
    EXPECT_EQ(RawRecord(*db, c.key, c.keyNum), c.record);
  }
}

TEST_F(Tax, CustomerTaxWalkEndsAtAnotherCustomer) {
  CCustTaxDB db;
  ASSERT_EQ(db.CreateTable("CUSTTAX.DB"), 0);
  // TAX002 goes in first, so the walk below shows key order and not insertion order.
  ASSERT_TRUE(Import(db, 41, {CustTaxLine("C00001", "TAX002"), CustTaxLine("C00001", "TAX001"),
                              CustTaxLine("C00003", "TAX001")})
                  .empty());
  CCustTax t;
  t.TaxCode = "KEEP";
  EXPECT_EQ(db.GetFirstForCustomer(t, "C00002"), 4);  // later customers have codes
  EXPECT_EQ(t.TaxCode, "KEEP");
  EXPECT_EQ(db.GetFirstForCustomer(t, "C00004"), 9);

  std::vector<std::string> codes;
  int status = db.GetFirstForCustomer(t, "c00001");
  // After GetFirstForCustomer the table object keeps to that customer, and GetNextRecord answers 4
  // on reaching C00003. GetFirstRecord starts a walk without this limit, which runs on to 9.
  for (; status == 0; status = db.GetNextRecord(t)) codes.push_back(t.TaxCode.str());
  EXPECT_EQ(status, 4);
  EXPECT_EQ(codes, (std::vector<std::string>{"TAX001", "TAX002"}));
  EXPECT_EQ(t.CustomerNumber, "C00001");  // the other customer's record is not handed out

  // A walk of the whole table does not stop at a customer.
  int all = 0;
  for (status = db.GetFirstRecord(t); status == 0; status = db.GetNextRecord(t)) ++all;
  EXPECT_EQ(all, 3);
  EXPECT_EQ(status, 9);

  // Deleting a code the customer does not have is no error.
  EXPECT_TRUE(Import(db, 41, {"C00001TAX009\n", "c00001tax001\n"}).empty());
  // TAX002 of C00001 and TAX001 of C00003 are left.
  EXPECT_EQ(db.GetRecordCount(), 2);
  EXPECT_EQ(db.DeleteRecord("c00001tax002"), 0);
  EXPECT_EQ(db.GetFirstForCustomer(t, "C00001"), 4);
}

TEST_F(Tax, SalesTaxCodesAreFoundWhateverTheirCase) {
  CSalesTaxDB db;
  ASSERT_EQ(db.CreateTable("SLSTAX.DB"), 0);
  auto line = [](const std::string& code, double rate) {
    return "   " + N(rate, 11, 2) + "ST" + code + W("County", 30) + "\n";
  };
  ASSERT_TRUE(Import(db, 16, {line("il001 ", 7), line("IL001 ", 8.5)}).empty());  // one record, rewritten
  EXPECT_EQ(db.GetRecordCount(), 1);
  CSalesTax t;
  ASSERT_EQ(db.GetRecord(t, "il001 "), 0);
  EXPECT_EQ(t.TaxCode, "IL001 ");
  EXPECT_FLOAT_EQ(t.Rate, 8.5f);
  t.TaxCode = "il001 ";
  t.Rate = 9;
  // The lower-case code must reach the record stored in upper case; the rate read back is then 9
  // and no longer 8.5.
  ASSERT_EQ(db.UpdateRecord(t), 0);
  ASSERT_EQ(db.GetRecord(t, "IL001 "), 0);
  EXPECT_FLOAT_EQ(t.Rate, 9);
  EXPECT_TRUE(Import(db, 16, {"il001 \n"}).empty());
  EXPECT_EQ(db.GetRecord(t, "IL001 "), 4);
  ASSERT_TRUE(Import(db, 16, {line("WI002 ", 5)}).empty());
  EXPECT_EQ(db.DeleteRecord("wi002 "), 0);
  EXPECT_EQ(db.GetRecordCount(), 0);
  EXPECT_EQ(db.DeleteRecord("wi002 "), 0);  // nothing left to delete
}

TEST_F(Tax, TaxTableEntriesAreWrittenAndDeletedByCodeAndClass) {
  CTaxTableDB db;
  ASSERT_EQ(db.CreateTable("TAXTABLE.DB"), 0);
  auto line = [](const std::string& key8, double first) {
    std::string l = key8 + "A" + N(first, 11, 2);
    for (int i = 1; i < 30; ++i) l += N(0, 11, 2);
    return l + "\n";
  };
  // Code and class form the key together, so the third line rewrites C2 from 2 to 3 and three
  // lines leave two records.
  ASSERT_TRUE(Import(db, 42, {line("TC0001C1", 1), line("TC0001C2", 2), line("tc0001c2", 3)}).empty());
  EXPECT_EQ(db.GetRecordCount(), 2);
  CTaxTable t;
  ASSERT_EQ(db.GetRecord(t, "tc0001c2"), 0);
  EXPECT_FLOAT_EQ(t.Values[0], 3);
  EXPECT_EQ(t.TaxType, 'A');
  ASSERT_EQ(db.GetRecord(t, "TC0001C1"), 0);
  EXPECT_FLOAT_EQ(t.Values[0], 1);  // the other class was left alone

  EXPECT_TRUE(Import(db, 42, {"tc0001c2\n"}).empty());
  EXPECT_EQ(db.GetRecord(t, "TC0001C2"), 4);
  EXPECT_EQ(db.GetRecord(t, "TC0001C1"), 0);

  // Defaults of an object nothing was read into; checking the last element shows that the zeros
  // reach the end of the array.
  CTaxTable fresh;
  EXPECT_EQ(fresh.TaxType, 'P');
  EXPECT_FLOAT_EQ(fresh.Values[29], 0);
}
