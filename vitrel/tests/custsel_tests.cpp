// The customer selection's rules over a small database: the nine lists,
// the name search as the user types, the credit check on Continue and the
// deletion of a quote customer.
#include <gtest/gtest.h>

#include "custfixture.h"
#include "custselmodel.h"
#include "headertables.h"
#include "mnprice.h"
#include "orders.h"

namespace {

using namespace custfixture;
using M = CCustSelectModel;

class CustomerSelection : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    AddCustomer({"100003", "CARLS DINER"});
    AddCustomer({"100001", "ADAMS CAFE"});
    AddCustomer({"100002", "BAKERS DOZEN", "WAUKESHA"});
    AddCustomer({"100004", "ADAMSON FOODS"});
    AddCustomer({"QO0001", "ZEBRA QUOTE", "MADISON", true});
  }
  M Model(bool credit = false, bool quotes = true) { return M({quotes, "Order", credit}, ui); }
  static std::vector<CString> Texts(const M& m, int list) {
    std::vector<CString> out;
    for (const M::Line& l : m.List(list)) out.push_back(l.text);
    return out;
  }
};

// A weekday list holds the customers visited that day, ordered by their
// visit time; a customer visited twice a week is in both lists with each
// day's time; the all and quote lists are by name.
TEST_F(CustomerSelection, ListsByWeekdayVisitTimeAndName) {
  AddSchedule("100002", {{1, {14, 5}}, {4, {8, 30}}});
  AddSchedule("100003", {{1, {9, 45}}});
  AddSchedule("100004", {});  // a note without visits
  M m = Model();
  m.LoadCustomerLists();
  EXPECT_EQ(Texts(m, 1), std::vector<CString>({"09:45\tCARLS DINER\t100003\t  \t(414) 555-0100\tMILWAUKEE",
                                              "14:05\tBAKERS DOZEN\t100002\t  \t(414) 555-0100\tWAUKESHA"}));
  EXPECT_EQ(Texts(m, 4), std::vector<CString>({"08:30\tBAKERS DOZEN\t100002\t  \t(414) 555-0100\tWAUKESHA"}));
  for (int day : {0, 2, 3, 5, 6}) EXPECT_TRUE(m.List(day).empty()) << day;
  ASSERT_EQ(m.List(M::kAllList).size(), 5u);
  std::vector<CString> names;
  for (const M::Line& l : m.List(M::kAllList)) names.push_back(l.Name());
  EXPECT_EQ(names, std::vector<CString>({"ADAMS CAFE", "ADAMSON FOODS", "BAKERS DOZEN", "CARLS DINER", "ZEBRA QUOTE"}));
  EXPECT_EQ(Texts(m, M::kQuoteList), std::vector<CString>({"\tZEBRA QUOTE\tQO0001\tQ \t(414) 555-0100\tMADISON"}));
}

// It opens on today's list (a Saturday), else on all customers.
TEST_F(CustomerSelection, OpensOnTodayElseOnAllCustomers) {
  {
    M m = Model();
    EXPECT_EQ(m.Open(nullptr), M::kStay);
    EXPECT_EQ(m.CurrentList(), M::kAllList);
    EXPECT_EQ(m.Title(), "All Customers");
    EXPECT_EQ(m.Selected(), 0);
    EXPECT_EQ(m.CustomerNumber(), "100001");
    EXPECT_EQ(m.NameText(), "ADAMS CAFE");
  }
  AddSchedule("100003", {{6, {10, 0}}});
  M m = Model();
  EXPECT_EQ(m.Open(nullptr), M::kStay);
  EXPECT_EQ(m.Title(), "Saturday Customers");
  EXPECT_EQ(m.CustomerNumber(), "100003");
  m.ListButton(M::kIdQuote);
  EXPECT_EQ(m.Title(), "Quote Customers");
  EXPECT_EQ(m.CustomerNumber(), "QO0001");
  m.ListButton(M::kIdMon);
  EXPECT_EQ(m.Title(), "Monday Customers");
  EXPECT_EQ(m.Selected(), -1);
  EXPECT_TRUE(m.CustomerNumber().IsEmpty());
}

// The search as the user types: the first line whose name begins with the
// text, exactly; a text nothing begins with leaves no line selected, and
// Continue then asks for a selection.
TEST_F(CustomerSelection, NamePrefixSearchAsTheUserTypes) {
  M m = Model();
  m.Open(nullptr);
  struct Step {
    const char* typed;
    int selected;
    const char* number;
  } steps[] = {{"A", 0, "100001"},     {"ADAMS", 0, "100001"}, {"ADAMSO", 1, "100004"}, {"ADAMSX", -1, ""},
               {"B", 2, "100002"},     {"", 0, "100001"},      {"b", -1, ""},           {"Z", 4, "QO0001"},
               {"ZEBRA QUOTE", 4, "QO0001"}, {"ZEBRA QUOTES", -1, ""}};
  for (const Step& s : steps) {
    m.NameChanged(s.typed);
    EXPECT_EQ(m.Selected(), s.selected) << s.typed;
    EXPECT_EQ(m.CustomerNumber(), s.number) << s.typed;
    EXPECT_EQ(m.NameText(), s.typed);
  }
  msgbox::Script script;
  EXPECT_EQ(m.Continue(), M::kStay);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Customer Selection is Required.");
  EXPECT_EQ(script.Shown()[0].caption, "ERROR");
  // Nothing selected: the arrow keys do nothing.
  EXPECT_FALSE(m.MoveSelection(1));
}

// The all list is in name order without regard to case; the search still
// takes the exact case typed.
TEST_F(CustomerSelection, SearchTakesTheCaseTypedInACaseBlindOrder) {
  AddCustomer({"100005", "Bakers Mixed"});
  AddCustomer({"100006", "BAKERS MIXER"});
  M m = Model();
  m.Open(nullptr);
  const char* want[] = {"ADAMS CAFE", "ADAMSON FOODS", "BAKERS DOZEN", "Bakers Mixed", "BAKERS MIXER", "CARLS DINER",
                        "ZEBRA QUOTE"};
  ASSERT_EQ(m.Lines().size(), 7u);
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(m.Lines()[i].Name(), want[i]);
  m.NameChanged("BAKERS M");
  EXPECT_EQ(m.CustomerNumber(), "100006");
  m.NameChanged("Bakers");
  EXPECT_EQ(m.CustomerNumber(), "100005");
  m.NameChanged("BAKERS MIXED");
  EXPECT_EQ(m.Selected(), -1);
}

TEST_F(CustomerSelection, ArrowsStayWithinTheList) {
  M m = Model();
  m.Open(nullptr);
  EXPECT_FALSE(m.MoveSelection(-1));
  EXPECT_TRUE(m.MoveSelection(1));
  EXPECT_EQ(m.NameText(), "ADAMSON FOODS");
  m.SelectLine(4);
  EXPECT_FALSE(m.MoveSelection(1));  // Down on the last line keeps it
  EXPECT_EQ(m.Selected(), 4);
  EXPECT_EQ(m.CustomerNumber(), "QO0001");
}

class OneCustomer : public CustomerTest {};

// The only customer is chosen at once; when the caller asks for the credit
// check it gets it, and refused, the dialog stays open.
TEST_F(OneCustomer, IsChosenAtOnceAfterItsCreditCheck) {
  AddCustomer({"200001", "ONLY ONE", "RACINE", false, 0, 0, true});
  SetControl("OE_CONTROL.CREDIT_HOLD_FLAG", 'T', 0, "N");
  msgbox::Script script;
  M unchecked({false, "Inventory", false}, ui);
  EXPECT_EQ(unchecked.Open(nullptr), VITREL_IDOK);
  EXPECT_EQ(unchecked.Chosen(), "200001");
  EXPECT_TRUE(script.Shown().empty());
  M checked({false, "Order", true}, ui);
  EXPECT_EQ(checked.Open(nullptr), M::kStay);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Customer is on credit hold.\nOrders will not be allowed.");
}

TEST_F(OneCustomer, NoCustomerAtAllCancels) {
  msgbox::Script script;
  M m({false, "Order", true}, ui);
  EXPECT_EQ(m.Open(nullptr), VITREL_IDCANCEL);  // no CUST.DB: its error, then none found
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "Error 12 Opening Customer Database.");
  EXPECT_EQ(script.Shown()[1].text, "No Customer Records Found");
  // The box carries the program's name, never a library's file name.
  EXPECT_EQ(script.Shown()[1].caption, vitrel::BoxTitle());
  EXPECT_EQ(script.Shown()[1].caption.Find(".dll"), -1);
}

// Continue with the credit check: a warning is shown and accepted, a refusal
// keeps the dialog; the A/R records decide the limits.
TEST_F(CustomerSelection, ContinueChecksCreditWithTheReceivables) {
  AddCustomer({"300001", "OVER DRAWN", "KENOSHA", false, 1000, 30});
  AddAr("300001", {"I1", "DI", Noon() - 40 * kDay, 900.0f, 200.0f});
  SetControl("OE_CONTROL.DAY_LIMIT_FLAG", 'T', 0, "W");
  SetControl("OE_CONTROL.CREDIT_LIMIT_FLAG", 'T', 0, "W");
  msgbox::Script script;
  M m = Model(true);
  m.Open(nullptr);
  m.NameChanged("OVER");
  EXPECT_EQ(m.Continue(), VITREL_IDOK);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Customer is Over Days Limit and Over Credit Limit.\nOrder may be put on hold.");
  EXPECT_EQ(script.Shown()[0].caption, "WARNING");
  AddCustomer({"300002", "OVER BAD", "KENOSHA", false, 0, 0, false, true});
  M again = Model(true);
  again.Open(nullptr);
  again.NameChanged("OVER B");
  EXPECT_EQ(again.Continue(), M::kStay);
  EXPECT_EQ(script.Shown().back().text, "Customer is on bad debt.\nOrders will not be allowed.");
}

// The sub-dialogs get the first six characters of the number; an order
// opened from the history ends the selection with 1272; a changed schedule
// rebuilds the lists.
TEST_F(CustomerSelection, SubDialogsAndTheirResults) {
  M m = Model();
  m.Open(nullptr);
  ui.historyResult = VITREL_ORDER_OPENED;
  EXPECT_EQ(m.OrderHistory(nullptr), VITREL_ORDER_OPENED);
  ui.infoChangesSchedule = true;
  AddSchedule("100002", {{6, {7, 15}}});
  EXPECT_EQ(m.Info(nullptr), M::kStay);
  EXPECT_EQ(m.List(6).size(), 1u);
  M noQuotes = Model(false, false);
  noQuotes.Open(nullptr);
  noQuotes.AddCustomer(nullptr);
  EXPECT_EQ(ui.calls, std::vector<CString>({"history 100001", "info 100001", "beep"}));
}

TEST_F(CustomerSelection, AddedQuoteCustomerAppearsInTheLists) {
  ui.addResult = VITREL_IDOK;
  ui.onAdd = [] { AddCustomer({"QO0002", "NEW QUOTE", "MADISON", true}); };
  M m = Model();
  m.Open(nullptr);
  m.ListButton(M::kIdQuote);
  m.AddCustomer(nullptr);
  EXPECT_EQ(m.Lines().size(), 2u);
}

// Deleting a customer: refused while it has an order to transmit; otherwise
// asked, then its orders, its manual prices (a quote customer's) and its
// record go.
TEST_F(CustomerSelection, DeleteQuoteCustomerWithItsOrdersAndPrices) {
  COrderDB orders;
  ASSERT_EQ(orders.CreateTable("ORDER.DB"), 0);
  ASSERT_EQ(orders.Open(), 0);
  COrder o;
  o.CustomerNumber = "QO0001";
  o.Status = 'Y';
  ASSERT_EQ(orders.AddOrder(o, 0, 0, 0, 0, 0, 0, true), 0);
  qclock::PinNow(Noon() + 1);  // a stamp of its own
  COrder other;
  other.CustomerNumber = "100001";
  other.Status = 'N';
  ASSERT_EQ(orders.AddOrder(other, 0, 0, 0, 0, 0, 0, true), 0);
  CManualPriceDB prices;
  ASSERT_EQ(prices.CreateTable("MNPRICE.DB"), 0);
  ASSERT_EQ(prices.Open(), 0);
  ASSERT_EQ(prices.SavePrice("", "", "QO0001", "ITEM1", "CS", 1.0f, "", 'M', false), 0);
  ASSERT_EQ(prices.SavePrice("", "", "QO0001", "ITEM2", "CS", 2.0f, "", 'M', false), 0);
  ASSERT_EQ(prices.SavePrice("", "", "100001", "ITEM1", "CS", 3.0f, "", 'M', false), 0);
  // Order entry writes the chain and franchise parts as blanks, which sort
  // after another customer's empty ones.
  ASSERT_EQ(prices.SavePrice("    ", "        ", "QO0001", "ITEM3", "CS", 4.0f, "", 'M', false), 0);
  ASSERT_EQ(prices.SavePrice("    ", "        ", "100001", "ITEM3", "CS", 5.0f, "", 'M', false), 0);

  msgbox::Script script({msgbox::IdOk, msgbox::IdNo});
  M m = Model();
  m.Open(nullptr);
  m.ListButton(M::kIdQuote);
  m.DeleteCustomer();
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Customer has untransmitted orders.\nTransmit orders before deleting customer.");

  o.Status = 'H';
  ASSERT_EQ(orders.UpdateOrder(o, 0, 0, 0, 0, 0, 0, false), 0);
  m.DeleteCustomer();  // answered No
  EXPECT_EQ(script.Shown().back().text, "Are you sure that you want to permenently delete customer QO0001?");
  EXPECT_EQ(m.Lines().size(), 1u);
  m.DeleteCustomer();  // Yes
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_EQ(m.List(M::kAllList).size(), 4u);
  COrder read;
  EXPECT_NE(orders.GetOrder(read, o.Number, false), 0);
  EXPECT_EQ(orders.GetOrder(read, other.Number, false), 0);
  CManualPrice p;
  std::vector<CString> left;
  for (int s = prices.GetFirstRecord(p); s == 0; s = prices.GetNextRecord(p))
    left.push_back(p.CustomerNumber + p.ItemNumber.Left(5));
  EXPECT_EQ(left, (std::vector<CString>{"100001ITEM1", "100001ITEM3"}));
}

}  // namespace
