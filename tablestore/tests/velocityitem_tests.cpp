// The item-history walk of one item: an exact read on the item key, then
// Get Next along it until another item's line comes.
#include <gtest/gtest.h>

#include "testdb.h"
#include "velocity.h"

namespace {

class ItemHistory : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    ASSERT_EQ(db.CreateTable("VELOCITY.DB"), 0);
  }
  void TearDown() override {
    db.Close();
    DbFolderTest::TearDown();
  }
  void Add(const char* customer, const char* item, const char* unit) {
    CVelocity v;
    v.CustomerNumber = customer;
    v.ItemNumber = item;
    v.UnitCode = unit;
    ASSERT_EQ(db.InsertRecord(v), 0);
  }
  CVelocityDB db;
};

// Without the exact read on the item key, a walk would start at the next item
// or go on along the customer key.
TEST_F(ItemHistory, FirstForItemReadsTheItemKeyAndTheWalkFollowsIt) {
  Add("C00002", "ITEM1       ", "CS ");
  Add("C00001", "ITEM1       ", "EA ");
  Add("C00001", "ITEM2       ", "CS ");
  Add("C00003", "ITEM1       ", "CS ");
  CVelocity v;
  // Lower case, and a unit behind the 12 characters: both as stored.
  ASSERT_EQ(db.GetFirstForItem(v, "item1       CS "), 0);
  EXPECT_EQ(db.GetCurrentKey(), 2);
  std::vector<std::string> seen;
  int status = 0;
  while (status == 0 && v.ItemNumber == "ITEM1       ") {
    seen.push_back(v.CustomerNumber.str());
    status = db.GetNextRecord(v);
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(status, 0);  // stopped at ITEM2's line
  EXPECT_EQ(v.ItemNumber, "ITEM2       ");

  // An item without lines: 4, and the key is still the item key.
  EXPECT_EQ(db.GetFirstForItem(v, "ITEM0       "), 4);
  EXPECT_EQ(db.GetCurrentKey(), 2);
  db.Close();
  EXPECT_EQ(db.GetFirstForItem(v, "ITEM1       "), 3);  // not open: the status as it is
}

}  // namespace
