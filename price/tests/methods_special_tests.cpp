// CalcSpecialPrice: which specials apply to a customer, the price found last
// and the discounts summed.
#include <gtest/gtest.h>

#include "methods.h"
#include "scenario.h"

namespace {

using namespace scenario;

// Runs CalcSpecialPrice against the scenario's tables and checks which special prices and
// discounts reach a customer. A test adds the headers, specials and list entries it needs, builds
// a request with the helper here and reads the answer from the same struct. The helper presets the
// output fields to 9 and -7, so a field the call leaves alone can be told from one it cleared. As
// the struct carries both question and answer, a new request is built for each further lookup.
SpecialPriceRequest Special(const char* item, const char* customer = kChainCustomer, const char* chain = kChain,
                            const char* franchise = kFranchise) {
  SpecialPriceRequest s{};
  pricemethods::SetField(s.ItemNumber, item);
  pricemethods::SetField(s.UnitCode, kUnit);
  pricemethods::SetField(s.Chain, testdata::Code(chain, 4));
  pricemethods::SetField(s.Franchise, testdata::Code(franchise, 8));
  pricemethods::SetField(s.CustomerNumber, customer);
  s.PriceFound = 9;
  s.DiscountFound = 9;
  s.Restricted = 9;
  s.SpecialPrice = -7.0f;
  s.Discount = -7.0f;
  return s;
}

TEST_F(PriceScenario, SpecialPriceAndDiscountsAddUp) {
  SpecialPriceRequest s = Special(kSpecial);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 1);
  EXPECT_EQ(s.DiscountFound, 1);
  EXPECT_FLOAT_EQ(s.SpecialPrice, 9.00f);
  EXPECT_FLOAT_EQ(s.Discount, 0.75f);
  EXPECT_EQ(s.Restricted, 0);

  // Nothing applies: the flags and the discount cleared, the rest left.
  s = Special(kPlain);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
  EXPECT_EQ(s.DiscountFound, 0);
  EXPECT_FLOAT_EQ(s.Discount, 0.0f);
  // Still the helper's preset: SpecialPrice and Restricted mean something only when PriceFound is
  // 1, so a caller has to test the flag first.
  EXPECT_FLOAT_EQ(s.SpecialPrice, -7.0f);
  EXPECT_EQ(s.Restricted, 9);
  // Only the null request answers -1. Finding no special is a normal 0, so the return value does
  // not say whether a price was found.
  EXPECT_EQ(CalcSpecialPrice(nullptr), -1);
}

TEST_F(PriceScenario, TheLaterSpecialPriceInKeyOrderWins) {
  AddSpecialHeader("HDR003", true);
  // Both specials apply to this customer. The blank id sorts before HDR003, so 9.00 is met first
  // and 8.00 then replaces it.
  AddSpecial("", kPlain, true, 9.00f);
  AddSpecial("HDR003", kPlain, true, 8.00f);
  SpecialPriceRequest s = Special(kPlain);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_FLOAT_EQ(s.SpecialPrice, 8.00f);
}

TEST_F(PriceScenario, SpecialEndingNowIsOverHeaderEndingNowIsNot) {
  // With an end equal to the current time, a special's own end has to lie later and fails, while a
  // header's end may be equal and passes.
  SpecialPriceRequest s = Special(kSpecialEndsNow);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);

  s = Special(kHeaderEndsNow);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 1);
  EXPECT_FLOAT_EQ(s.SpecialPrice, 8.50f);

  // One second later neither applies.
  qclock::PinNow(Now() + 1);
  s = Special(kHeaderEndsNow);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
}

TEST_F(PriceScenario, RestrictedSpecialsOnlyWhenAskedFor) {
  // The blank id needs no header and the end is a day ahead, so the restricted flag alone can keep
  // this special out.
  AddSpecial("", kPlain, true, 7.00f, Now() + kDay, true);
  SpecialPriceRequest s = Special(kPlain);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
  s = Special(kPlain);
  // The helper zeroes this switch, so it has to be set after the request is built.
  s.IncludeRestricted = 1;
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 1);
  EXPECT_EQ(s.Restricted, 1);
}

// Entitlement by header and customer list: per case a header, one discount
// special of it on an item of its own, and one list entry.
TEST_F(PriceScenario, SpecialEntitlementByHeaderAndCustomerList) {
  struct Case {
    const char* what;
    bool openToAll;
    const char* customer;  // the list entry's side: one of these three
    const char* chain;
    const char* franchise;
    // With a closed header a listed customer gets the special even though this is false. With an
    // open header the same false shuts the listed chain out.
    bool included;
    bool applies;
  };
  const Case cases[] = {
      {"closed header, customer listed", false, kChainCustomer, "", "", false, true},
      {"closed header, chain listed", false, "", kChain, "", false, true},
      {"closed header, franchise listed", false, "", "", kFranchise, false, true},
      {"closed header, another customer listed", false, kMarketCustomer, "", "", true, false},
      {"open header, customer listed and included", true, kChainCustomer, "", "", true, true},
      {"open header, chain listed and kept out", true, "", kChain, "", false, false},
      {"open header, another customer listed", true, kMarketCustomer, "", "", false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The increment happens here and the item below reuses n, so the first case gets LIST01 and
    // LISTED000001. Records of earlier cases stay in the tables, hence the separate names.
    const CString id = CString::Formatted("LIST%02d", ++n);
    const CString item = CString::Formatted("LISTED%06d", n);
    AddItemAndUnit(item);
    AddSpecialHeader(id, c.openToAll);
    AddSpecial(id, item, false, 1.00f);
    AddSpecialListEntry(id, c.customer, c.chain, c.franchise, c.included);
    SpecialPriceRequest s = Special(item);
    ASSERT_EQ(CalcSpecialPrice(&s), 0);
    EXPECT_EQ(s.DiscountFound, c.applies ? 1 : 0);
  }
}

TEST_F(PriceScenario, SpecialHeaderWindow) {
  struct Case {
    const char* what;
    // The start has to lie before the current time, so a header starting now does not apply yet.
    // No start counts as already begun.
    qclock::Time start;
    // No end counts as already over, the reverse of a missing start.
    qclock::Time end;
    bool applies;
  };
  const Case cases[] = {
      {"started yesterday", Now() - kDay, Now() + kDay, true},
      {"starts now", Now(), Now() + kDay, false},
      {"starts tomorrow", Now() + kDay, Now() + 2 * kDay, false},
      {"no start", qclock::kNoTime, Now() + kDay, true},
      {"no end", Now() - kDay, qclock::kNoTime, false},
      {"ended yesterday", Now() - 2 * kDay, Now() - kDay, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CString id = CString::Formatted("WIN%03d", ++n);
    const CString item = CString::Formatted("WINDOW%06d", n);
    AddItemAndUnit(item);
    // Open to all, so that the window alone decides and no list entry is needed.
    AddSpecialHeader(id, true, c.start, c.end);
    AddSpecial(id, item, true, 5.00f);
    SpecialPriceRequest s = Special(item);
    ASSERT_EQ(CalcSpecialPrice(&s), 0);
    EXPECT_EQ(s.PriceFound, c.applies ? 1 : 0);
  }

  // A special whose header is missing, and one that has no end.
  AddSpecial("NOHDR", kPlain, true, 5.00f);
  // The blank id rules out any header check, so the missing end is what stops this one. It sits on
  // another item to keep the two lookups apart.
  AddSpecial("", kContractChain, true, 5.00f, qclock::kNoTime);
  SpecialPriceRequest s = Special(kPlain);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
  s = Special(kContractChain);
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
}

TEST_F(PriceScenario, ABlankSpecialIdAppliesToEveryCustomer) {
  // A list entry that would keep the customer out is not looked at.
  AddSpecialHeader("      ", false);
  AddSpecialListEntry("      ", kMarketCustomer, "", "", false);
  // Asked without chain or franchise, so only the blank id can let the market customer in.
  SpecialPriceRequest s = Special(kSpecial, kMarketCustomer, "", "");
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 1);
  EXPECT_FLOAT_EQ(s.SpecialPrice, 9.00f);
}

// Built on PriceTest and not on PriceScenario, so the scenario's records are not there.
class PriceSpecialsWithoutTables : public PriceTest {};

TEST_F(PriceSpecialsWithoutTables, NothingApplies) {
  SpecialPriceRequest s = Special(kSpecial);
  // Lookups without their tables answer 0 with both flags cleared, just like a lookup that finds
  // nothing.
  ASSERT_EQ(CalcSpecialPrice(&s), 0);
  EXPECT_EQ(s.PriceFound, 0);
  EXPECT_EQ(s.DiscountFound, 0);
}

}  // namespace
