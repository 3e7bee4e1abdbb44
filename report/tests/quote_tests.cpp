// The customer quote drawn onto the recording canvas.
#include "reporttest.h"

class Quote : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CCustomer c;
    c.CustomerNumber = "C00042";
    c.Name = "Harbor Street Deli";
    c.Phone[0] = "(312) 555-0100";
    // The blanks around the name are trimmed, as the golden page prints "Pat Quinn". The third
    // address line is left unset and still takes a line of its own there.
    c.Attention = "  Pat Quinn ";
    c.Address[0] = "12 Harbor St";
    c.Address[1] = "Suite 4";
    c.City = "Chicago";
    c.State = "IL";
    c.Zip = "60601-0000";
    AddCustomer(c);
  }
  void Choose(CReportOrder& order, std::function<void(CRptTitleModel&)> options = {}) {
    ui.title = [options](CRptTitleModel& m) {
      if (options) options(m);
      return kDialogOk;
    };
    Select(order, "Order Quote");
    ASSERT_EQ(posted.size(), 1u);
  }
  // The line numbers printed on a page.
  static std::vector<std::string> Numbers(const std::vector<RecordingCanvas::Item>& page) {
    // Line numbers are told from other texts by their place: right-aligned at x = 31.
    std::vector<std::string> out;
    for (const auto& i : page)
      if (!i.isLine && i.x == 31 && i.align == kAlignRight) out.push_back(i.text.str());
    return out;
  }
};

TEST_F(Quote, GoldenFirstPage) {
  AddItem("A100", "CS ", "ACME", "", "6/5 LB");
  CReportOrder order = MakeOrder(0);
  AddLine(order, "A100", "CS ", "FLOUR ALL PURPOSE", 3, 12.5f, "MX  ", 'Y', "CALL BEFORE DELIVERY");
  AddLine(order, "B200", "EA ", "NOT ON FILE", 1, -0.99f);
  Choose(order);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // A line takes two rows of 14 units, and its comment a third: the first line starts at -236, its
  // comment is at -250 and the second line follows at -278. The quantity is not printed, and a
  // negative price is put in parentheses.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]), std::string(R"(T 5 -14 L - Dana Reyes
T 400 -14 C - Morvenith Foods
T 5 -28 L - (312) 555-0188
T 400 -28 C - Quote for Harbor Street Deli
T 400 -42 C Arial16b Harbor Street Deli
T 400 -58 C Arial16b (312) 555-0100
T 400 -74 C Arial16b Pat Quinn
T 400 -90 C Arial16b 12 Harbor St
T 400 -106 C Arial16b Suite 4
T 400 -122 C Arial16b 
T 400 -138 C Arial16b Chicago IL 60601-0000
T 38 -198 L - ITEM
T 131 -198 L - UNT
T 164 -198 L - DESCRIPTION
T 384 -198 L - BRAND
T 477 -198 L - PACK SIZE
T 795 -198 R - YOUR PRICE
T 702 -198 R - OUR PRICE
L 5 -217 795 -217
T 31 -236 R -   1
T 38 -236 L - A100        
T 131 -236 L - CS 
T 164 -236 L - FLOUR ALL PURPOSE
T 384 -236 L - ACME
T 477 -236 L - 6/5 LB
T 795 -236 R - ___________
T 702 -236 R -      12.50 
T 679 -250 L b CALL BEFORE DELIVERY
T 31 -278 R -   2
T 38 -278 L - B200        
T 131 -278 L - EA 
T 164 -278 L - NOT ON FILE
T 384 -278 L - 
T 477 -278 L - 
T 795 -278 R - ___________
T 702 -278 R - (     0.99)
)"));
}

// Page 1 has 53 rows, later pages 61 (2 per line, 3 with a comment).
TEST_F(Quote, ALineAndItsCommentMoveToTheNextPageTogether) {
  struct Case {
    const char* last;  // the comment of line 26
    size_t onFirstPage;
  };
  for (const Case& c : {Case{"", 26}, Case{"KEEP COLD", 25}}) {
    posted.clear();
    CReportOrder order = MakeOrder(0);
    for (int i = 0; i < 24; ++i) AddLine(order, "P", "CS ", "PLAIN", 1, 1.0f);
    AddLine(order, "C", "CS ", "NOTED", 1, 1.0f, "MX  ", 'N', "FIRST NOTE");  // rows 49-51
    AddLine(order, "L", "CS ", "LAST", 1, 1.0f, "MX  ", 'N', c.last);
    Choose(order);
    const auto pages = PrintAll();
    ASSERT_EQ(Numbers(pages.at(0)).size(), c.onFirstPage) << c.last;
    EXPECT_EQ(Numbers(pages.at(0)).back(), c.onFirstPage == 26 ? " 26" : " 25");
    if (c.onFirstPage == 25) {
      ASSERT_EQ(pages.size(), 2u);
      EXPECT_EQ(Numbers(pages[1]), std::vector<std::string>{" 26"});
      EXPECT_TRUE(Has(pages[1], "KEEP COLD"));
      EXPECT_FALSE(Has(pages[0], "KEEP COLD"));
      // No customer block after the first page.
      EXPECT_FALSE(Has(pages[1], "Harbor Street Deli"));
      // Without the customer block the headings start at -70 instead of -198, which is where the
      // extra rows of later pages come from.
      EXPECT_EQ(Find(pages[1], "ITEM")[0].y, -70);
    } else {
      EXPECT_EQ(pages.size(), 1u);
    }
  }
}

// Without this rule the first line would be put off from page to page and the printing would not
// get past it. The second page has room for the other two lines, 3 rows each.
TEST_F(Quote, EveryPageTakesAtLeastTheLineItStartsWith) {
  // 330 units: one row on the first page, so a line with a comment (3 rows)
  // would never fit; it is printed whole and the quote moves on.
  CReportOrder order = MakeOrder(0);
  for (int i = 0; i < 3; ++i) AddLine(order, "N", "CS ", "NOTED", 1, 1.0f, "MX  ", 'N', "NOTE");
  Choose(order);
  const auto pages = PrintAll(330);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Numbers(pages[0]), std::vector<std::string>{"  1"});
  EXPECT_EQ(Find(pages[0], "NOTE").size(), 1u);
  EXPECT_EQ(Numbers(pages[1]), (std::vector<std::string>{"  2", "  3"}));
}

TEST_F(Quote, HasNoTotalsPageNumberOrDateAndOffersNoMargins) {
  costLevel = 3;
  CReportOrder order = MakeOrder(1);
  order.CustomerNumber = "NOSUCH";  // an unreadable customer prints empty lines
  // It starts as true, so the check below passes only if the title dialog was really asked and
  // answered no. At cost level 3, it is the quote itself that rules the margins out.
  bool marginsShown = true;
  Choose(order, [&](CRptTitleModel& m) {
    marginsShown = m.MarginsShown();
    EXPECT_TRUE(m.PackSizes);
    m.Margins = true;
    m.PackSizes = false;
  });
  EXPECT_FALSE(marginsShown);
  const auto page = PrintAll().at(0);
  for (const char* absent : {"MERCH:", "PAGE:", "06/15/24", "PACK SIZE", "Harbor Street Deli"})
    EXPECT_FALSE(Has(page, absent)) << absent;
  // An empty text matches only empty items, as texts are compared whole. The 7 lines are name,
  // phone, attention, three of address, and the city line.
  EXPECT_EQ(Find(page, "").size(), 8u);  // 7 empty customer lines and the missing brand
  // Without pack sizes the columns are 78 units of the width.
  EXPECT_EQ(Find(page, "BRAND")[0].x, 5 + 40 + 111 + 40 + 263);
}
