// The order line: its defaults, the trimmed accessors, copying and the
// deal-cost rule.
#include "lineitem.h"

#include <gtest/gtest.h>

#include "orderfixture.h"

// A creator that forgets a field must still see the documented defaults.
TEST(LineItem, NewLineHasTheDocumentedDefaults) {
  CLineItem line;
  EXPECT_EQ(line.GetItemKey(), "UNKNWN");
  EXPECT_EQ(line.GetDescription(), "UNKNOWN ITEM");
  EXPECT_TRUE(line.m_taxable);
  EXPECT_EQ(line.m_quantityOrdered, 0);
  EXPECT_EQ(line.m_quantityShipped, 0);
  EXPECT_EQ(line.m_quantityBackordered, 0);
  EXPECT_TRUE(line.GetPriceCode().IsEmpty());
  EXPECT_EQ(line.m_portions, 1);
  EXPECT_EQ(line.m_itemPortions, 1);
}

// The item number is shown and searched without the key's padding.
TEST(LineItem, ItemNumberDropsBlanksOnBothSides) {
  struct Case {
    const char* key;
    const char* number;
  } cases[] = {{"  ABCD      CAS", "ABCD"}, {"", ""}, {"ITEM00000001CAS", "ITEM00000001"}};
  for (const Case& c : cases) {
    CLineItem line;
    line.m_itemKey = c.key;
    EXPECT_EQ(line.GetItemNumber(), c.number) << c.key;
  }
  CLineItem line;
  line.m_lastInvoiceNumber = "  123456 ";
  EXPECT_EQ(line.GetLastInvoiceNumber(), "123456");
  EXPECT_EQ(MakeItemKey("AB", "C"), "AB          C  ");
}

// A dialog that works on a copy must give back every value it did not edit.
TEST(LineItem, CopyCarriesDealCostsWeeksAndFlags) {
  CLineItem line;
  line.m_itemKey = "  ZZ        BOX";
  line.m_dealCost = true;
  line.m_dealSalesmanCost = 4.5f;
  line.m_dealOfficeCost = 3.5f;
  line.m_dealInvoiceCost = 2.5f;
  for (int i = 0; i < 6; ++i) line.m_weeklyQuantities[i] = i + 1;
  line.m_removed = true;
  line.m_substitutionAvailable = true;
  line.m_pickupFloats2[11] = 7.0f;
  line.m_dateCounted = 12345;
  CLineItem copy;
  copy.CopyFrom(line);
  EXPECT_TRUE(copy.m_dealCost);
  EXPECT_EQ(copy.m_dealSalesmanCost, 4.5f);
  EXPECT_EQ(copy.m_dealOfficeCost, 3.5f);
  EXPECT_EQ(copy.m_dealInvoiceCost, 2.5f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(copy.m_weeklyQuantities[i], i + 1);
  EXPECT_TRUE(copy.m_removed);
  EXPECT_TRUE(copy.m_substitutionAvailable);
  EXPECT_EQ(copy.m_pickupFloats2[11], 7.0f);
  EXPECT_EQ(copy.m_dateCounted, 12345);
  EXPECT_EQ(copy.GetItemNumber(), "ZZ");
  EXPECT_EQ(copy.GetUnit(), "BOX");
}

// Deal costs replace the plain ones only when the line has one and the
// caller allows it (the price library shows deal costs once loaded).
TEST_F(OrderTest, DealCostOnlyWithTheFlagAndWhenAllowed) {
  ASSERT_TRUE(DisplayDealCost());
  CLineItem line;
  line.m_salesmanCost = 10.0f;
  line.m_officeCost = 9.0f;
  line.m_invoiceCost = 8.0f;
  line.m_dealSalesmanCost = 7.0f;
  line.m_dealOfficeCost = 6.0f;
  line.m_dealInvoiceCost = 5.0f;
  EXPECT_EQ(line.GetSalesmanCost(true), 10.0f);
  line.m_dealCost = true;
  EXPECT_EQ(line.GetSalesmanCost(true), 7.0f);
  EXPECT_EQ(line.GetOfficeCost(true), 6.0f);
  EXPECT_EQ(line.GetInvoiceCost(true), 5.0f);
  EXPECT_EQ(line.GetSalesmanCost(false), 10.0f);
  EXPECT_EQ(line.GetOfficeCost(false), 9.0f);
  EXPECT_EQ(line.GetInvoiceCost(false), 8.0f);
}
