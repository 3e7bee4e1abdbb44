// The order print-out drawn onto the recording canvas.
#include "reporttest.h"

class OrderPrintout : public ReportTest {
 protected:
  // Selects the print-out with the options the title dialog sets.
  void Choose(CReportOrder& order, std::function<void(CRptTitleModel&)> options = {}) {
    // The lambda stays in ui.title after Choose has returned, so it holds its own copy of options.
    // The test for an empty function is needed because calling an empty std::function throws.
    ui.title = [options](CRptTitleModel& m) {
      if (options) options(m);
      return kDialogOk;
    };
    Select(order, "Current Order");
    // The check counts everything in posted, so a test that calls Choose a second time must clear
    // posted first.
    ASSERT_EQ(posted.size(), 1u);
  }
};

TEST_F(OrderPrintout, GoldenPage) {
  AddItem("A100", "CS ", "ACME", "", "6/5 LB");
  CReportOrder order = MakeOrder(0);
  // The extension is quantity times price, 3 x 12.50 = 37.50. The second line leaves out the tax
  // argument and prints N.
  AddLine(order, "A100", "CS ", "FLOUR ALL PURPOSE", 3, 12.5f, "MX  ", 'Y');
  AddLine(order, "B200", "EA ", "NOT ON FILE", 1, 0.99f, "QU  ");
  order.ReportMerchandise = 38.49f;
  order.ReportTax = 2.75f;
  Choose(order);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // In the dump, T is a text with its anchor, alignment and content, and L is a line with its two
  // ends. Units are hundredths of an inch and y grows more negative down the page, so rows 16
  // apart go from -94 to -110.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]), std::string(R"(T 400 -14 C - Morvenith Foods
T 765 -14 R - PAGE:
T 795 -14 R -  1
T 5 -28 L - LAP07
T 400 -28 C - Order Summary for Harbor Street Deli
T 795 -28 R - 06/15/24
T 5 -42 L - NOT-TRANSMITED
T 400 -42 C - Saturday June 15, 2024
T 795 -42 R - 09:05:07
T 5 -70 L - ITEM
T 125 -70 L - UNT
T 165 -70 L - DESCRIPTION
T 565 -70 R - PRICE
T 595 -70 C - CDE
T 630 -70 C - TX
T 735 -70 R - EXTEND
T 795 -70 R - QTY
L 5 -89 775 -89
T 5 -94 L - A100        
T 125 -94 L - CS 
T 165 -94 L - FLOUR ALL PURPOSE
T 575 -94 R -      12.50 
T 595 -94 C - MX  
T 630 -94 C - Y
T 735 -94 R -  37.50 
T 795 -94 R -    3
T 5 -110 L - B200        
T 125 -110 L - EA 
T 165 -110 L - NOT ON FILE
T 575 -110 R -       0.99 
T 595 -110 C - QU  
T 630 -110 C - N
T 735 -110 R -  0.99 
T 795 -110 R -    1
L 5 -1025 795 -1025
T 5 -1030 L - MERCH:
T 185 -1030 R -  $38.49 
T 195 -1030 L - TX:
T 305 -1030 R -  $2.75 
T 315 -1030 L - SHIP DATE:
T 415 -1030 L - Tuesday, June 18, 2024
)"));
}

// Rows per page on the 11-inch test page with the 14-unit line: (1100 - 84) / 16 - 6.
constexpr int kRows = 57;

// The page count is lines / 57 + 1 in whole numbers: 56 lines give 1 page, 57 give 2 and 114 give
// 3. A last page filled to its end is followed by one with head and totals but no rows, and an
// order without lines still prints one page.
TEST_F(OrderPrintout, AnExactMultipleOfTheRowsEndsWithATotalsOnlyPage) {
  struct Case {
    int lines;
    size_t pages;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{kRows - 1, 1}, Case{kRows, 2}, Case{kRows + 1, 2},
                        Case{2 * kRows, 3}}) {
    posted.clear();
    CReportOrder order = MakeOrder(c.lines);
    Choose(order);
    const auto pages = PrintAll();
    ASSERT_EQ(pages.size(), c.pages) << c.lines << " lines";
    size_t printed = 0;
    for (const auto& page : pages) {
      // The rows are summed over all pages, so a line lost or printed twice at a page break
      // changes the total.
      printed += Find(page, "LINE").size();
      // Every page has its head, headings and totals.
      EXPECT_TRUE(Has(page, "PAGE:") && Has(page, "EXTEND") && Has(page, "MERCH:")) << c.lines;
    }
    EXPECT_EQ(printed, static_cast<size_t>(c.lines));
    if (c.lines > 0 && c.lines % kRows == 0) {
      EXPECT_TRUE(Find(pages.back(), "LINE").empty());
    }
    // The page number of the last page.
    EXPECT_EQ(Find(pages.back(), "PAGE:")[0].y, -14);
    // The page number is padded to two places, so page 2 is looked for as " 2".
    EXPECT_TRUE(Has(pages.back(), CString::Formatted("%2d", static_cast<int>(c.pages)).c_str()));
  }
}

// PrintReport must find the first line of a page from CurrentPage, not from where the call before
// it stopped. With 60 lines, page 2 holds the last 3 each time it is drawn.
TEST_F(OrderPrintout, AnyPageCanBePrintedAgain) {
  CReportOrder order = MakeOrder(kRows + 3);
  Choose(order);
  RecordingCanvas canvas;
  CPrintInfo info;
  info.DrawRect = {0, 0, 800, 1100};
  // InitPrint comes once, before the first PrintReport, and takes the page size from DrawRect.
  ASSERT_EQ(InitPrint(&info), 0);
  for (int page : {1, 2, 2}) {
    info.CurrentPage = page;
    canvas.NewPage();
    ASSERT_EQ(PrintReport(&canvas, &info), 0);
  }
  // Pages() counts recorded pages from 0, so entries 1 and 2 are the two drawings of report page
  // 2.
  EXPECT_EQ(RecordingCanvas::Dump(canvas.Pages()[1]), RecordingCanvas::Dump(canvas.Pages()[2]));
  EXPECT_EQ(Find(canvas.Pages()[1], "LINE").size(), 3u);
}

TEST_F(OrderPrintout, NegativesPrintTheirAbsoluteValueInParentheses) {
  CReportOrder order = MakeOrder(0);
  AddLine(order, "R1", "CS ", "RETURN", 2, -2.5f, "CR  ");
  AddLine(order, "R2", "CS ", "CREDIT", -3, 1.0f);
  // The total is the sum of both extensions: 2 x -2.50 = -5.00 and -3 x 1.00 = -3.00 make -8.00.
  // Money goes into parentheses, while a negative quantity keeps its minus sign.
  order.ReportMerchandise = -8.0f;
  order.ReportTax = -0.4f;
  Choose(order);
  const auto page = PrintAll().at(0);
  EXPECT_TRUE(Has(page, "(     2.50)"));  // price
  EXPECT_TRUE(Has(page, "(5.00)"));       // extension of the negative price
  EXPECT_TRUE(Has(page, "(3.00)"));       // extension of the negative quantity
  EXPECT_TRUE(Has(page, "   2"));         // the quantities as they are
  EXPECT_TRUE(Has(page, "  -3"));
  EXPECT_TRUE(Has(page, "$(8.00)"));
  EXPECT_TRUE(Has(page, "$(0.40)"));
  EXPECT_TRUE(Has(page, "CR  "));
}

TEST_F(OrderPrintout, TheDateOfThePageHeadHasATwoDigitYear) {
  struct Case {
    int year;
    const char* date;
    const char* longDate;
  };
  for (const Case& c : {Case{2000, "01/03/00", "Monday January 3, 2000"},
                        Case{1999, "01/03/99", "Sunday January 3, 1999"},
                        Case{2009, "01/03/09", "Saturday January 3, 2009"}}) {
    posted.clear();
    // The clock is pinned before the order is made and printed, so the head shows this moment. The
    // years 2000 and 2009 need the leading zero in 00 and 09, and 23:59:58 shows a 24-hour clock.
    qclock::PinNow(qclock::FromLocal(c.year, 1, 3, 23, 59, 58));
    CReportOrder order = MakeOrder(1);
    Choose(order);
    const auto page = PrintAll().at(0);
    EXPECT_TRUE(Has(page, c.date)) << c.year;
    EXPECT_TRUE(Has(page, c.longDate)) << c.year;
    EXPECT_TRUE(Has(page, "23:59:58"));
  }
}

// An order that is not current prints HISTORICAL whatever its status: N gives TRANSMITED in the
// second case but HISTORICAL in the last.
TEST_F(OrderPrintout, StatusAndCatchWeightFollowTheKindOfOrder) {
  AddItem("CW1", "LB ", "", "", "", 2.5f);
  struct Case {
    bool current;
    char status;
    const char* text;
    const char* extension;
  };
  // 4 cases of 2.00 a pound: 4 x 2.5 lb ordered; 7.25 lb shipped.
  for (const Case& c : {Case{true, 'Y', "NOT-TRANSMITED", " 20.00 "}, Case{true, 'N', "TRANSMITED", " 20.00 "},
                        Case{true, 'P', "UPDATED", " 20.00 "}, Case{false, 'N', "HISTORICAL", " 14.50 "}}) {
    posted.clear();
    CReportOrder order = MakeOrder(0);
    order.CurrentOrder = c.current;
    order.Status = c.status;
    AddLine(order, "CW1", "LB ", "BRISKET", 4, 2.0f);
    // The flag and the shipped weight are the same in all four cases, so CurrentOrder alone
    // decides between them: 4 x 2.5 x 2.00 = 20.00 for a current order, 7.25 x 2.00 = 14.50 for a
    // past one.
    order.Items.back()->LineFlag = true;
    order.Items.back()->SecondValue = 7.25f;
    Choose(order);
    const auto page = PrintAll().at(0);
    EXPECT_TRUE(Has(page, c.text)) << c.text;
    EXPECT_TRUE(Has(page, c.extension)) << c.text << "\n" << RecordingCanvas::Dump(page);
  }
}

TEST_F(OrderPrintout, MarginsForEachCostLevelTheUserMaySee) {
  CReportOrder order = MakeOrder(1);
  order.ReportMerchandise = 200.0f;
  order.ReportCost[0] = 150.0f;
  order.ReportCost[1] = 250.0f;
  order.ReportCost[2] = 100.0f;
  // The same order is selected and printed again for each level, with Margins switched on every
  // time, so the differences come from the cost level and from what is changed between the calls.
  auto margins = [&](int level) {
    costLevel = level;
    posted.clear();
    Choose(order, [](CRptTitleModel& m) { m.Margins = true; });
    const auto page = PrintAll().at(0);
    std::vector<std::string> out;
    // The margins have no label and are found by position: right-aligned at x = 800, where the
    // columns and totals use 795.
    for (const auto& i : page)
      if (!i.isLine && i.x == 800 && i.align == kAlignRight) out.push_back(i.text.str() + "@" + std::to_string(i.y));
    return out;
  };
  // Without CONTROL.DB the flag counts as set: the base is the merchandise.
  EXPECT_TRUE(margins(0).empty());
  // Level 2 shows the first two costs: (200 - 150) / 200 is 25.00 and (200 - 250) / 200 is -25.00,
  // in parentheses. Level 5 adds the third, (200 - 100) / 200 = 50.00, and no more, as there are
  // three.
  EXPECT_EQ(margins(2), (std::vector<std::string>{" 25.00  (25.00)@-1046"}));
  EXPECT_EQ(margins(5), (std::vector<std::string>{" 25.00  (25.00)  50.00 @-1046"}));
  // Not set: the base is each level's cost; a zero base prints 0.00.
  SetControlFlag("SLS_CONTROL.SALES_COST&", false);
  // A zero cost is now the divisor and must give 0.00 instead of a division by zero. The others
  // become 50 / 150 = 33.33 and 100 / 100 = 100.00.
  order.ReportCost[1] = 0.0f;
  EXPECT_EQ(margins(3), (std::vector<std::string>{" 33.33   0.00   100.00 @-1046"}));
}

TEST_F(OrderPrintout, OptionsPackSizesAltDescriptionAndLetterhead) {
  AddItem("A100", "CS ", "ACME", "ALT FLOUR", "6/5 LB");
  CReportOrder order = MakeOrder(0);
  AddLine(order, "A100", "CS ", "FLOUR", 3, 1.0f);
  AddLine(order, "ZZ9", "CS ", "UNKNOWN", 1, 1.0f);  // no item or unit: empty texts
  Choose(order, [](CRptTitleModel& m) {
    m.PackSizes = m.AltDescription = m.Letterhead = true;
    m.Title = "  Weekly order  ";
  });
  const auto page = PrintAll().at(0);
  // The letterhead moves the head down by 150 units, from -14 to -164.
  EXPECT_EQ(Find(page, "Morvenith Foods")[0].y, -164);
  EXPECT_TRUE(Has(page, "Weekly order"));
  // BRAND stands one text line below ITEM, as pack sizes give both the headings and each order
  // line a second row.
  EXPECT_EQ(Find(page, "BRAND")[0].y, Find(page, "ITEM")[0].y - 14);
  EXPECT_EQ(Find(page, "ALT FLOUR")[0].y, -258);  // rule at y - 5 below both headings, first row 10 lower
  EXPECT_EQ(Find(page, "ACME")[0].y, -272);
  EXPECT_EQ(Find(page, "6/5 LB")[0].x, 165);
  EXPECT_EQ(Find(page, "UNKNOWN")[0].y, -258 - 30);  // two rows and 2 between lines
  // Texts are compared whole, so "ALT FLOUR" does not count as "FLOUR". The alternate description
  // replaces the line's own, while UNKNOWN, which has none, keeps its text.
  EXPECT_FALSE(Has(page, "FLOUR"));
}

// Both order reports: a page that cannot hold one row of the report tells
// the user so and prints nothing (100 units: (100 - 84) / 16 - 6 rows of the
// print-out; 300 units: (300 - 212) / 15 - 6 of the quote).
TEST_F(OrderPrintout, APageThatCannotHoldOneRowPrintsNothing) {
  // The row counts come out as -5 and -1. The page is still begun, so one page is recorded, but it
  // stays empty and the user gets one warning.
  for (auto [name, height] : {std::pair{"Current Order", 100}, std::pair{"Order Quote", 300}}) {
    posted.clear();
    CReportOrder order = MakeOrder(3);
    Select(order, name);
    ASSERT_EQ(posted.size(), 1u);
    msgbox::Script messages;
    const auto pages = PrintAll(height);
    ASSERT_EQ(pages.size(), 1u) << name;
    EXPECT_TRUE(pages[0].empty()) << name;
    ASSERT_EQ(messages.Shown().size(), 1u) << name;
    EXPECT_EQ(messages.Shown()[0].icon, msgbox::Icon::Warning);
  }
}

TEST_F(OrderPrintout, TablesAreReadInTheProfilesFolder) {
  AddItem("A100", "CS ", "ACME", "ALT", "6/5 LB");
  // The process's current directory holds other tables of the same names.
  QTemporaryDir other;
  const QString old = QDir::currentPath();
  // A table opened by its bare name would now come from this folder and print WRONG FOLDER.
  QDir::setCurrent(other.path());
  {
    CItemUnitDB units;
    ASSERT_EQ(units.CreateTable("ITEMUNIT.DB"), 0);
    CItemUnit u;
    u.ItemNumber = "A100";
    u.UnitCode = "CS ";
    u.Description = "WRONG FOLDER";
    ASSERT_EQ(units.InsertRecord(u), 0);
  }
  CReportOrder order = MakeOrder(0);
  AddLine(order, "A100", "CS ", "FLOUR", 3, 1.0f);
  Choose(order, [](CRptTitleModel& m) { m.PackSizes = true; });
  const auto page = PrintAll().at(0);
  // Printing must also leave the current directory as it found it. It is set back before the
  // temporary folder is removed at the end of the test.
  EXPECT_EQ(QDir::currentPath(), other.path());
  QDir::setCurrent(old);
  EXPECT_TRUE(Has(page, "6/5 LB"));
  EXPECT_FALSE(Has(page, "WRONG FOLDER"));
}

TEST(ReportText, LongDatesAndAlignment) {
  // The two formats differ: the page head has no comma after the weekday and an unpadded day, the
  // ship date has the comma and two digits. A time of -1 gives an empty text in both.
  EXPECT_EQ(CReport::FormatLongDate(qclock::FromLocal(2024, 2, 29, 12)), CString("Thursday February 29, 2024"));
  EXPECT_EQ(CReport::FormatLongDate(-1), CString());
  EXPECT_EQ(reportfmt::ShipDate(qclock::FromLocal(2000, 12, 1)), CString("Friday, December 01, 2000"));
  EXPECT_EQ(reportfmt::ShipDate(-1), CString());
  RecordingCanvas dc;
  // "abcde" is 5 x 7 wide: left edges 100, 65 and 83 (halved towards zero).
  struct Probe : RecordingCanvas {
    std::vector<int> lefts;
    void DrawText(int left, int y, const CString& t, int x, int a) override {
      // left is the edge worked out from the text's width, while x is the anchor passed on for the
      // record. The centred text starts at 100 - 35 / 2 = 83.
      lefts.push_back(left);
      RecordingCanvas::DrawText(left, y, t, x, a);
    }
  } probe;
  for (int align : {kAlignLeft, kAlignRight, kAlignCenter}) CReport::DrawAlignedText(probe, 100, -5, align, "abcde");
  EXPECT_EQ(probe.lefts, (std::vector<int>{100, 65, 83}));
}
