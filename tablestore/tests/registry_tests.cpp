#include <gtest/gtest.h>

#include "customer.h"
#include "registry.h"
#include "testdb.h"

// Every table number gives a closed object of a class whose own names are
// the registry's: the two were written down apart, so this also checks each.
TEST_F(DbFolderTest, EveryTableNumberMakesItsTable) {
  for (int n = 0; n < tables::kTableCount; ++n) {
    SCOPED_TRACE(n);
    const tables::TableInfo* info = tables::FindTable(n);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->number, n);
    auto table = CreateTableObject(n);
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetFileName(), info->fileName);
    EXPECT_STREQ(table->GetTableName(), info->displayName);
    CString name, display;
    ASSERT_TRUE(GetTableFileName(name, n));
    ASSERT_TRUE(GetTableDisplayName(display, n));
    EXPECT_EQ(name, info->fileName);
    EXPECT_EQ(display, info->displayName);
    // Nothing is opened or read: the first operation finds the table closed.
    EXPECT_FALSE(table->IsOpen());
    uint8_t buf[8192];
    uint16_t len = sizeof buf;
    uint8_t key[256] = {};
    EXPECT_EQ(table->GetFirst(buf, &len, key, 0), 3);
  }
}

TEST(Registry, NumbersWithoutATable) {
  struct Case {
    int number;
    const char* file;  // nullptr: no table
    const char* display;
  } cases[] = {
      {7, "HORDER.DB", "Historical Order"},
      {34, "COMMWHS.DB", "Commision by Prod-line"},
      {19, "ITEMSUB.DB", "Item Substitue"},
      {256 + 3, "CUST.DB", "Customer"},  // only the low byte counts
      {53, nullptr, nullptr},
      {255, nullptr, nullptr},
      {-1, nullptr, nullptr},
      {256 + 53, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    CString name = "untouched", display = "untouched";
    EXPECT_EQ(GetTableFileName(name, c.number), c.file != nullptr);
    EXPECT_EQ(GetTableDisplayName(display, c.number), c.file != nullptr);
    EXPECT_EQ(name, c.file ? c.file : "untouched");
    EXPECT_EQ(display, c.display ? c.display : "untouched");
    EXPECT_EQ(CreateTableObject(c.number) != nullptr, c.file != nullptr);
  }
  auto customers = CreateTableObject(259);
  EXPECT_NE(dynamic_cast<CCustomerDB*>(customers.get()), nullptr);
}
