// The price request of the listing programs, byte by byte: the pricing
// library reads the fields at fixed offsets, so a field in the wrong place
// prices every row wrongly without any error.
#include "pricerequest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "item.h"
#include "itemunit.h"
#include "velocity.h"

namespace {

struct Bytes {
  const unsigned char* p;
  explicit Bytes(const PriceRequest& r) : p(reinterpret_cast<const unsigned char*>(&r)) {}
  std::string Text(int at, int n) const { return std::string(reinterpret_cast<const char*>(p + at), n); }
  float Float(int at) const {
    float f;
    std::memcpy(&f, p + at, sizeof f);
    return f;
  }
  const void* Pointer(int at) const {
    const void* v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
  }
  int Byte(int at) const { return p[at]; }
};

}  // namespace

// Everything given: names blank-padded and NUL-ended, the three pricing
// flags at 52, 53 and 70, the unit's key at 54 with zeros at 67 and 68, the
// history at 28 and 32 with its flag at 69, the costs at 76 to 84, 0.0 at
// 108, -1.0 at 112 and the unit object at 148; the rest zero.
TEST(ListPriceRequest, FieldsStandAtTheirOffsets) {
  CItem item;
  item.Flag224 = true;           // -> 52
  item.Flag223 = false;          // -> 53
  item.UseAlternateCost = true;  // -> 70
  CItemUnit unit;
  unit.PricingKey = "PK02";
  unit.SalesCost = 10.5f;
  unit.InvoiceCost = 9.25f;
  unit.OfficeCost = 9.75f;
  CVelocity history;
  history.Price = 14.0f;
  history.SalesmanCost = 10.0f;
  framework::ListPriceInputs in;
  in.itemNumber = "200012";
  in.unitCode = "CS";
  in.customerNumber = "100101";
  in.item = &item;
  in.unit = &unit;
  in.unitObject = &unit;
  in.history = &history;
  const PriceRequest r = framework::MakeListPriceRequest(in);
  const Bytes b(r);

  EXPECT_EQ(b.Text(0, 13), std::string("200012      \0", 13));
  EXPECT_EQ(b.Text(13, 4), std::string("CS \0", 4));
  EXPECT_EQ(b.Text(17, 7), std::string("100101\0", 7));
  EXPECT_EQ(b.Float(28), 14.0f);
  EXPECT_EQ(b.Float(32), 10.0f);
  EXPECT_EQ(b.Byte(36), 0);
  EXPECT_EQ(b.Byte(52), 1);
  EXPECT_EQ(b.Byte(53), 0);
  EXPECT_EQ(b.Text(54, 13), "PK02         ");
  EXPECT_EQ(b.Byte(67), 0);
  EXPECT_EQ(b.Byte(68), 0);
  EXPECT_EQ(b.Byte(69), 1);
  EXPECT_EQ(b.Byte(70), 1);
  EXPECT_EQ(b.Float(76), 10.5f);
  EXPECT_EQ(b.Float(80), 9.25f);
  EXPECT_EQ(b.Float(84), 9.75f);
  EXPECT_EQ(b.Float(108), 0.0f);
  EXPECT_EQ(b.Float(112), -1.0f);
  EXPECT_EQ(b.Float(120), 0.0f);
  EXPECT_EQ(b.Float(124), 0.0f);
  EXPECT_EQ(b.Byte(133), 0);
  EXPECT_EQ(b.Byte(134), 0);
  EXPECT_EQ(b.Pointer(148), &unit);
  EXPECT_EQ(framework::ListPriceAnswer(r), -1.0f);
}

// Nothing but the names: no history (flag and amounts 0), no costs, no key,
// and no unit object, so the library reads the unit itself.
TEST(ListPriceRequest, WhatIsNotGivenIsZero) {
  framework::ListPriceInputs in;
  in.itemNumber = "ITEM1234567890";  // longer than the field: cut
  in.unitCode = "EA";
  in.customerNumber = "1";
  const PriceRequest r = framework::MakeListPriceRequest(in);
  const Bytes b(r);
  EXPECT_EQ(b.Text(0, 13), std::string("ITEM12345678\0", 13));
  EXPECT_EQ(b.Text(17, 7), std::string("1     \0", 7));
  for (int at : {28, 32, 76, 80, 84, 108}) EXPECT_EQ(b.Float(at), 0.0f) << at;
  for (int at : {36, 52, 53, 54, 69, 70}) EXPECT_EQ(b.Byte(at), 0) << at;
  EXPECT_EQ(b.Float(112), -1.0f);
  EXPECT_EQ(b.Pointer(148), nullptr);
}
