#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "auth.h"
#include "testdb.h"

namespace {
using Auth = DbFolderTest;

struct Parts {
  std::string chain, franchise, customer, productLine, majorCategory, category, item;
};

// The 40 characters of key 3, in record order.
std::string Key3(const Parts& p) {
  return W(p.chain, 4) + W(p.franchise, 8) + W(p.customer, 6) + W(p.productLine, 2) + W(p.majorCategory, 3) +
         W(p.category, 5) + W(p.item, 12);
}

// An update line: the action letter, the parts in line order, the flag.
std::string UpdateLine(const Parts& p, char flag, char action = 'A') {
  return std::string(1, action) + W(p.chain, 4) + W(p.franchise, 8) + W(p.customer, 6) + W(p.productLine, 2) +
         "ZZZZZ" + W(p.item, 12) + flag + W(p.majorCategory, 3) + W(p.category, 5) + "\n";
}

std::vector<std::string> Import(CAuthDB& db, const std::vector<std::string>& lines) {
  return ImportSection(db, 25, 0x309, lines);
}

bool Authorized(CAuthDB& db, const Parts& p) {
  CAuth a;
  EXPECT_EQ(db.GetFirstForKey(a, Key3(p).c_str(), 3), 0);
  EXPECT_EQ(Key3({a.Chain.str(), a.Franchise.str(), a.CustomerNumber.str(), a.ProductLine.str(),
                  a.MajorCategory.str(), a.Category.str(), a.ItemNumber.str()}),
            Key3(p));
  return a.Authorized;
}
}  // namespace

TEST_F(Auth, UpdateLineGivesTheRecordByteForByte) {
  CAuthDB db;
  ASSERT_EQ(db.CreateTable("AUTH.DB"), 0);
  EXPECT_EQ(db.GetImportLineLength(), 47);
  ASSERT_TRUE(Import(db, {UpdateLine({"ch01", "", "", "p1", "m01", "c0001", ""}, 'y')}).empty());
  char rec[64];
  uint16_t len = sizeof rec;
  std::string key = Key3({"CH01", "", "", "P1", "M01", "C0001", ""});
  ASSERT_EQ(db.GetEqual(rec, &len, key.data(), 3), 0);
  EXPECT_EQ(std::string(rec, len), "CH01" + W("", 8) + W("", 6) + "P1M01C0001" + W("", 12) + "Y");
}

TEST_F(Auth, LowerCaseLinesRewriteAndDeleteTheUpperCaseRecords) {
  CAuthDB db;
  ASSERT_EQ(db.CreateTable("AUTH.DB"), 0);
  const Parts item{"", "", "C00001", "", "", "", "ITEM00000001"};
  const Parts lower{"", "", "c00001", "", "", "", "item00000001"};
  const Parts other{"", "", "C00001", "", "MJ1", "", ""};
  ASSERT_TRUE(Import(db, {UpdateLine(item, 'Y'), UpdateLine(other, 'Y')}).empty());
  ASSERT_TRUE(Import(db, {UpdateLine(lower, 'N')}).empty());
  EXPECT_EQ(db.GetRecordCount(), 2);
  EXPECT_FALSE(Authorized(db, item));

  // Deletes, 'd' as 'D', followed by more lines that must still line up.
  const Parts added{"", "", "C00002", "", "", "CAT01", ""};
  EXPECT_TRUE(Import(db, {"d" + Key3(lower) + "\n", UpdateLine(added, 'Y'), "D" + Key3(other) + "\n",
                          "D" + Key3({"", "", "C00009", "", "", "", ""}) + "\n", UpdateLine(other, 'N')})
                  .empty());
  EXPECT_EQ(db.GetRecordCount(), 2);
  EXPECT_TRUE(Authorized(db, added));
  EXPECT_FALSE(Authorized(db, other));

  EXPECT_EQ(db.DeleteRecord(Key3({"", "", "c00002", "", "", "cat01", ""}).c_str()), 0);
  EXPECT_EQ(db.DeleteRecord(Key3(added).c_str()), 0);  // gone already: nothing to delete
  EXPECT_EQ(db.GetRecordCount(), 1);
}

// The host sends a delete as 'D' and the 40 key characters, with or without
// a newline after them: both forms delete, and the lines after them still
// line up (the next line may start right after the key).
TEST_F(Auth, DeleteLinesApplyWithAndWithoutTheirNewline) {
  CAuthDB db;
  ASSERT_EQ(db.CreateTable("AUTH.DB"), 0);
  const Parts a{"", "", "C00001", "", "", "", "ITEM00000001"};
  const Parts b{"", "", "C00001", "", "", "", "ITEM00000002"};
  const Parts c{"", "", "C00002", "", "", "", "ITEM00000003"};
  const Parts d{"CH01", "", "", "", "", "", "ITEM00000004"};
  const Parts added{"", "", "C00003", "", "", "", "ITEM00000005"};
  ASSERT_TRUE(Import(db, {UpdateLine(a, 'Y'), UpdateLine(b, 'Y'), UpdateLine(c, 'Y'), UpdateLine(d, 'Y')}).empty());

  EXPECT_TRUE(Import(db, {"D" + Key3(a),                // no newline, an update line next
                          UpdateLine(b, 'N'),
                          "d" + Key3(c),                // no newline, a delete line next
                          "D" + Key3(d) + "\n",         // with its newline, an update line next
                          UpdateLine(added, 'N')})
                  .empty());
  CAuth found;
  ASSERT_EQ(db.GetFirstForKey(found, Key3(a).c_str(), 3), 0);
  EXPECT_EQ(found.ItemNumber, "ITEM00000002");  // b, the next one: a is gone
  EXPECT_FALSE(Authorized(db, b));
  EXPECT_FALSE(Authorized(db, added));
  EXPECT_EQ(db.GetRecordCount(), 2);

  // Without a newline as the section's last line: the section end is still seen.
  EXPECT_TRUE(Import(db, {"D" + Key3(added)}).empty());
  EXPECT_EQ(db.GetRecordCount(), 1);
  EXPECT_FALSE(Authorized(db, b));
}

TEST_F(Auth, OwnerWalksEndAtAnotherOwner) {
  CAuthDB db;
  ASSERT_EQ(db.CreateTable("AUTH.DB"), 0);
  ASSERT_TRUE(Import(db, {UpdateLine({"", "", "C00002", "", "", "", "ITEM2"}, 'Y'),
                          UpdateLine({"", "", "C00001", "", "", "", "ITEMB"}, 'Y'),
                          UpdateLine({"", "", "C00001", "P1", "", "", ""}, 'N'),
                          UpdateLine({"", "", "C00001", "", "", "", "ITEMA"}, 'Y'),
                          UpdateLine({"CH01", "", "", "", "", "", "ITEMC"}, 'N')})
                  .empty());
  std::vector<std::string> seen;
  CAuth a;
  int status = db.GetFirstForKey(a, "c00001", 2);
  for (; status == 0; status = db.GetNextRecord(a, 2)) seen.push_back(a.ItemNumber.str() + a.ProductLine.str());
  EXPECT_EQ(status, 4);  // at C00002's record
  EXPECT_EQ(a.CustomerNumber, "C00001");
  // Duplicates of a key come in the order they were written.
  EXPECT_EQ(seen, (std::vector<std::string>{W("ITEMB", 12) + W("", 2), W("", 12) + "P1", W("ITEMA", 12) + W("", 2)}));

  EXPECT_EQ(db.GetFirstForKey(a, W("", 6).c_str(), 2), 0);  // the chain's row has a blank customer
  EXPECT_EQ(a.Chain, "CH01");
  EXPECT_EQ(db.GetFirstForKey(a, "C00000", 2), 4);
  EXPECT_EQ(db.GetFirstForKey(a, "C00003", 2), 9);
  EXPECT_EQ(db.GetFirstForKey(a, "CH01", 0), 0);
  EXPECT_EQ(db.GetNextRecord(a, 0), 9);
  EXPECT_EQ(db.GetFirstForKey(a, "C00001", 4), 6);
  EXPECT_EQ(db.GetNextRecord(a, 7), 6);

  // A walk of the whole table along a key does not stop at an owner.
  int all = 0;
  for (status = db.GetFirstRecord(a, 2); status == 0; status = db.GetNextRecord(a, 2)) ++all;
  EXPECT_EQ(all, 5);
  EXPECT_EQ(status, 9);
  EXPECT_TRUE(CAuth().Authorized);
}
