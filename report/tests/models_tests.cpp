// The dialog models: every rule of the selection, title and customer
// dialogs, without a window.
#include "chainterms.h"
#include "reporttest.h"

// Entries are sorted by name while each keeps its own code, so a row's position says nothing about
// its code. Until a row is selected, Ok refuses and shows one message.
TEST(ReportSelection, AlphabeticalWithCodesAndAChoiceRequired) {
  CRptSelModel model(true);
  std::vector<std::pair<std::string, int>> entries;
  for (const auto& e : model.Entries()) entries.emplace_back(e.Name.str(), e.Code);
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{
                         {"A/R Listing", 3}, {"Current Order", 1}, {"Order Quote", 4}, {"Reorder Sheets", 2}}));
  msgbox::Script messages;
  EXPECT_FALSE(model.Ok());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Please select a report type"));
  EXPECT_EQ(messages.Shown()[0].icon, msgbox::Icon::None);
  // Select takes the row in the sorted list, counted from 0, not the code: row 2 is Order Quote,
  // whose code is 4.
  model.Select(2);
  EXPECT_TRUE(model.Ok());
  EXPECT_EQ(model.Code(), 4);
}

// MarginsShown needs both the allowance and a cost level above 0, so level 0 with the allowance
// and level 3 without it both hide the option.
TEST(ReportTitle, MarginsOnlyWhenAllowedAndTheUserSeesCosts) {
  struct Case {
    int costLevel;
    bool allowed;
    bool shown;
  };
  for (const Case& c : {Case{0, true, false}, Case{1, true, true}, Case{3, false, false}}) {
    CRptTitleModel model("T", c.costLevel);
    model.SetMarginsAllowed(c.allowed);
    EXPECT_EQ(model.MarginsShown(), c.shown) << c.costLevel << c.allowed;
    model.SetOptions(true, false, true, true);
    EXPECT_TRUE(model.PackSizes);
    EXPECT_FALSE(model.Letterhead);
    // Margins follows the allowance alone: at level 0 it is true although the option is hidden.
    // Whatever prints margins therefore has to look at the cost level too.
    EXPECT_EQ(model.Margins, c.allowed);
    EXPECT_TRUE(model.AltDescription);
  }
}

class CustomerSelection : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    ReportApp().SetDatabaseFolder(CString(Db()));
    // By name the customers sort as C00007, C00099, C00042, which is neither the order of
    // insertion nor that of the numbers, so a list sorted any other way fails.
    for (auto [number, name, city, chain] :
         {std::tuple{"C00042", "Harbor Street Deli", "Chicago", "CH01"}, std::tuple{"C00007", "Alder Cafe", "Evanston", ""},
          std::tuple{"C00099", "Harbor Lights Inn", "Gary", ""}}) {
      CCustomer c;
      c.CustomerNumber = number;
      c.Name = name;
      c.City = city;
      c.Chain = chain;
      AddCustomer(c);
    }
    // One open item for C00042 leaves the other two customers with nothing open, the difference on
    // which Ok decides in A/R mode.
    CArDB ar;
    ASSERT_EQ(ar.CreateTable(DbFile("AR.DB").c_str()), 0);
    CAr item;
    item.CustomerNumber = "C00042";
    item.InvoiceNumber = "INV1";
    item.EntryType = "DI";
    item.Amount = 10;
    ASSERT_EQ(ar.InsertRecord(item), 0);
  }
};

TEST_F(CustomerSelection, ListInNameOrderAndTheFieldsOfAnEntry) {
  CSelCustModel model(false, 1);
  ASSERT_TRUE(model.Load());
  ASSERT_EQ(model.Entries().size(), 3u);
  EXPECT_EQ(model.Entries()[0], CString("C00007\tAlder Cafe\tEvanston"));
  EXPECT_EQ(model.Entries()[1], CString("C00099\tHarbor Lights Inn\tGary"));
  model.Select(2);
  EXPECT_EQ(model.Number, CString("C00042"));
  EXPECT_EQ(model.Name, CString("Harbor Street Deli"));
  EXPECT_EQ(model.City, CString("Chicago"));
  // A/R mode hides the reorder options; reorder mode shows the margin only
  // to a user who sees costs.
  EXPECT_FALSE(model.PricesShown() || model.PackSizeShown() || model.AltDescriptionShown() || model.MarginShown());
  // The first argument chooses reorder mode and the second is the cost level; pack sizes show in
  // reorder mode even at level 0.
  EXPECT_TRUE(CSelCustModel(true, 1).MarginShown());
  EXPECT_FALSE(CSelCustModel(true, 0).MarginShown());
  EXPECT_TRUE(CSelCustModel(true, 0).PackSizeShown());
}

TEST_F(CustomerSelection, TypingANameSelectsTheFirstThatBeginsWithIt) {
  CSelCustModel model(false, 0);
  ASSERT_TRUE(model.Load());
  struct Case {
    const char* typed;
    int selected;
  };
  // One model serves all the cases, so "harbor" after "A" also shows that a failed search clears
  // the selection instead of keeping row 0. "Harbor" begins two names and takes the upper one; an
  // empty text begins every name and so takes row 0.
  for (const Case& c : {Case{"Harbor", 1}, Case{"Harbor S", 2}, Case{"A", 0}, Case{"harbor", -1},
                        Case{"Harbor Street Deli and more", -1}, Case{"", 0}}) {
    model.TypeName(c.typed);
    EXPECT_EQ(model.Selected(), c.selected) << c.typed;
    if (c.selected >= 0) {
      // The fixture's customer numbers have 6 characters, so the first 6 of an entry are its
      // number.
      EXPECT_EQ(model.Number, model.Entries()[static_cast<size_t>(c.selected)].Left(6));
    }
  }
}

// Ok returns 0 when it refuses. The third call succeeds and adds no message, which leaves the two
// of the refusals.
TEST_F(CustomerSelection, OkNeedsACustomerAndInArModeOpenItems) {
  msgbox::Script messages;
  CSelCustModel model(false, 0);
  ASSERT_TRUE(model.Load());
  EXPECT_EQ(model.Ok(), 0);
  model.Select(0);  // Alder Cafe: nothing open
  EXPECT_EQ(model.Ok(), 0);
  model.Select(2);
  EXPECT_EQ(model.Ok(), kDialogOk);
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Customer Selection is Required."));
  EXPECT_EQ(messages.Shown()[1].text, CString("Customer C00007 does not have any open A/R."));
  for (const auto& m : messages.Shown()) {
    EXPECT_EQ(m.caption, CString("ERROR"));
    EXPECT_EQ(m.icon, msgbox::Icon::Information);
  }
  CCustomer customer;
  EXPECT_TRUE(model.GetCustomer(customer));
  EXPECT_EQ(customer.Name, CString("Harbor Street Deli"));
}

TEST_F(CustomerSelection, ReorderModeEndsAsTheGuideSelectionDid) {
  msgbox::Script messages;
  CSelCustModel model(true, 0);
  ASSERT_TRUE(model.Load());
  model.Select(2);
  std::vector<std::string> asked;
  GuideChoice next;
  // The lambda captures next by reference, so each change to it below alters the answer the
  // following Ok gets, without setting the chooser again.
  model.SetGuideChooser([&](const CString& number, const CString& chain) {
    asked.push_back(number.str() + "/" + chain.str());
    return next;
  });
  next.How = GuideChoice::Export;
  next.Key = "000123";
  next.Kind = 2;
  next.SortOrder = 5;
  EXPECT_EQ(model.Ok(), kDialogExport);
  EXPECT_EQ(model.GuideKey, CString("000123"));
  EXPECT_EQ(model.SortOrder, 5);
  next.How = GuideChoice::Print;
  EXPECT_EQ(model.Ok(), kDialogOk);
  // How is still Print from the step before, so NoGuideEntry outweighs it: Ok refuses, and without
  // a message.
  next.NoGuideEntry = true;
  EXPECT_EQ(model.Ok(), 0);
  next = GuideChoice{};
  EXPECT_EQ(model.Ok(), 0);
  EXPECT_TRUE(messages.Shown().empty());
  // Of the three refusals in this test, the empty list is the one the user is told about.
  next.ListWasEmpty = true;
  EXPECT_EQ(model.Ok(), 0);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Customer C00042 does not have an order guide or history"));
  EXPECT_EQ(asked.front(), "C00042/CH01");
}

TEST_F(CustomerSelection, AMissingCustomerTableEndsTheDialogWithItsError) {
  // The folder is changed after SetUp and before Load, so the model looks for its table where
  // there is none.
  ReportApp().SetDatabaseFolder(CString(Db() + "/nothing-here"));
  msgbox::Script messages;
  CSelCustModel model(false, 0);
  EXPECT_FALSE(model.Load());
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Error 12 Opening Customer Database."));
}
