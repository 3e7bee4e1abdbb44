// The reorder sheets: the row rules, the rows from a guide or the history,
// the guide selection, the pages drawn and the guide export.
#include <QFile>

#include <map>

#include "guides.h"
#include "price.h"
#include "reorder.h"
#include "reorderrules.h"
#include "reporttest.h"
#include "velocity.h"

namespace {

// Sets just the three fields that the sort cases below compare; the other fields keep the defaults
// of CReorderItem.
CReorderItem Row(const char* item, const char* category, const char* description) {
  CReorderItem r;
  r.ItemNumber = item;
  r.Category = category;
  r.Description = description;
  return r;
}

// Pads on the right with blanks up to the width, so P("A100", 12) is the four characters and eight
// blanks and P("", 8) is eight blanks. A text already longer than the width comes back whole, not
// cut.
CString P(const char* text, int width) {
  CString s = text;
  while (s.GetLength() < width) s += ' ';
  return s;
}

}  // namespace

TEST(ReorderRules, HistoryRowsSortByTheChosenOrderKeepingReadingOrderOfEquals) {
  // The list is built for ties: item A stands in both categories with C2 read first, and three
  // rows share the description APPLES. An insert that put a new row before its equals would swap
  // them in the orders expected below.
  const std::vector<CReorderItem> read = {Row("B", "C2", "BEANS"), Row("A", "C2", "APPLES"), Row("C", "C1", "CORN"),
                                          Row("A", "C1", "APPLES"), Row("D", "C1", "APPLES")};
  struct Case {
    int sort;
    std::vector<std::string> order;  // item and category
  };
  // Sort 0 is category then item, 1 is category then description, 2 is item alone and 3 is
  // description alone. In sorts 2 and 3 A/C2 stays ahead of A/C1 because it was read first;
  // falling back on the category would turn the two round.
  for (const Case& c :
       {Case{0, {"A/C1", "C/C1", "D/C1", "A/C2", "B/C2"}}, Case{1, {"A/C1", "D/C1", "C/C1", "A/C2", "B/C2"}},
        Case{2, {"A/C2", "A/C1", "B/C2", "C/C1", "D/C1"}}, Case{3, {"A/C2", "A/C1", "D/C1", "B/C2", "C/C1"}}}) {
    // Each case starts from an empty list and inserts the rows one at a time, the way the order is
    // built up; a list kept from the previous case would already be sorted by another rule.
    std::vector<CReorderItem> rows;
    for (const auto& r : read) reorderrules::InsertSorted(rows, r, c.sort);
    std::vector<std::string> got;
    for (const auto& r : rows) got.push_back(r.ItemNumber.str() + "/" + r.Category.str());
    EXPECT_EQ(got, c.order) << c.sort;
  }
}

TEST(ReorderRules, PricePerServingByTheUnitsRatio) {
  using reorderrules::ServingRatio;
  using reorderrules::ServingText;
  // A case of 12 of an item whose first unit is the each, 4 servings each.
  EXPECT_DOUBLE_EQ(ServingRatio(false, false, 12, 1.0f), 12.0);
  // The price is divided by servings times ratio: 24.00 / (4 x 12) = 0.50. The blank on each side
  // belongs to the text, so comparisons have to include it.
  EXPECT_EQ(ServingText(24.0f, 4, ServingRatio(false, false, 12, 1.0f)), CString(" $0.50 "));
  // The first unit itself, or a single-unit item: the price over the servings.
  EXPECT_EQ(ServingText(24.0f, 4, ServingRatio(false, true, 12, 1.0f)), CString(" $6.00 "));
  // Either flag is enough to bring the ratio down to 1, which gives 24.00 / 4 = 6.00 whatever the
  // two quantities are.
  EXPECT_EQ(ServingText(24.0f, 4, ServingRatio(true, false, 12, 1.0f)), CString(" $6.00 "));
  // A first unit that cannot be read counts as 1; half-case units work too.
  EXPECT_DOUBLE_EQ(ServingRatio(false, false, 12, std::nullopt), 12.0);
  // The ratio is the unit's own quantity over that of the first unit, here 6 / 12.
  EXPECT_DOUBLE_EQ(ServingRatio(false, false, 6, 12.0f), 0.5);
  // Units without a quantity would divide by zero: they count as 1.
  EXPECT_DOUBLE_EQ(ServingRatio(false, false, 0, 1.0f), 1.0);
  EXPECT_DOUBLE_EQ(ServingRatio(false, false, 12, 0.0f), 1.0);
  // Not computed without a price or servings.
  EXPECT_EQ(ServingText(std::nullopt, 4, 1), CString("  "));
  EXPECT_EQ(ServingText(24.0f, 0, 1), CString("  "));
  // A negative amount is put in parentheses, and these take the place of the blanks around a
  // positive one.
  EXPECT_EQ(ServingText(-2.0f, 1, 1), CString("$(2.00)"));
}

TEST(ReorderRules, MarginAndPriceTexts) {
  using reorderrules::Margin;
  // The last argument picks the base: (25 - 20) x 100 / 25 = 20 on the price, and (25 - 20) x 100
  // / 20 = 25 on the cost. The result is an optional, empty when an amount is missing or the base
  // is 0.
  EXPECT_DOUBLE_EQ(*Margin(25.0f, 20.0f, 1), 20.0);  // on the price
  EXPECT_DOUBLE_EQ(*Margin(25.0f, 20.0f, 0), 25.0);  // on the cost
  EXPECT_FALSE(Margin(25.0f, 0.0f, 0));              // a cost base of 0
  EXPECT_FALSE(Margin(0.0f, 5.0f, 1));               // a price base of 0
  EXPECT_FALSE(Margin(std::nullopt, 5.0f, 1));
  EXPECT_EQ(reorderrules::MarginText(20.0), CString("20.0"));
  EXPECT_EQ(reorderrules::PriceText(std::nullopt), CString(" ???? "));
  EXPECT_EQ(reorderrules::PriceText(3.5f), CString(" $3.50 "));
}

TEST(ReorderRules, ExportLineHasAFieldPerOptionAndNoMarginWithoutABase) {
  // The blanks in these values are there on purpose. The item number, unit, description and brand
  // lose them in the line, while the pack size, price and serving texts go out exactly as given.
  CReorderItem row = Row("A100        ", "C1", "");
  row.Unit = "CS ";
  ReorderValues v;
  v.Description = " FLOUR  ";
  v.Brand = "ACME ";
  v.PackSize = "12/1 EA  ";
  v.PriceText = " $24.00 ";
  v.ServingText = "  ";
  ReorderOptions all;
  all.Prices = all.PricePerServing = all.PackSize = all.Margin = true;
  // The margin option is on but v.Margin is still empty, so the line ends after the serving text
  // without even a tab for the missing field.
  EXPECT_EQ(reorderrules::ExportLine(row, all, v), CString("A100\tCS\tFLOUR\tACME\t12/1 EA  \t $24.00 \t  "));
  v.Margin = 12.5;
  EXPECT_EQ(reorderrules::ExportLine(row, all, v), CString("A100\tCS\tFLOUR\tACME\t12/1 EA  \t $24.00 \t  \t12.5"));
  // The values are still filled here; with default options the line stops after the brand, so the
  // options decide which of the later fields appear.
  EXPECT_EQ(reorderrules::ExportLine(row, ReorderOptions{}, v), CString("A100\tCS\tFLOUR\tACME"));
}

// --- Rows, pages and the export ------------------------------------------------

class Reorder : public ReportTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it makes the scratch database folder and the profile that
    // the tables added below are written to.
    ReportTest::SetUp();
    AddTwoCustomers();

    // The four servings and the first unit EA are what the per-serving figures rest on: a case
    // holds 12 of the first unit, so it counts 48 servings. The last argument is the pricing flag
    // that a price request should carry.
    AddItemRecord("A100", "FLOUR ALL PURPOSE", "FLOUR AP", "BAK01", "ACME", 4, false, "EA ", true);
    AddUnit("A100", "EA ", "1 EA", 1, true, 2.0f);
    AddUnit("A100", "CS ", "12/1 EA", 12, true, 20.0f);
    AddItemRecord("B200", "SUGAR", "", "BAK00", "", 0, false, "BG ", false);
    AddUnit("B200", "BG ", "50 LB", 1, true, 10.0f);
    AddItemRecord("C300", "SALT", "", "BAK02", "MORTON", 0, false, "CS ", false);
    AddUnit("C300", "CS ", "24/26 OZ", 24, false, 8.0f);  // no longer sold
    AddUnit("D400", "EA ", "1 EA", 1, true, 1.0f);        // no item record

    // Prices: A100 CS 24.00 and EA 2.50; nothing for the rest.
    ReportApp().Services().defaultPrice = [this](PriceRequest* r) {
      // The request is copied before the answer is written into it, so the tests see FinalPrice as
      // the report sent it and not the 24.00 or 2.50 filled in below.
      requests.push_back(*r);
      const std::string key = std::string(r->ItemNumber) + r->UnitCode;
      // The key is the item number padded to 12 followed by the three-character unit code; an
      // unpadded number would not match, and the call would answer -1 as for an unpriced item.
      if (key == P("A100", 12).str() + "CS ")
        r->FinalPrice = 24.0f;
      else if (key == P("A100", 12).str() + "EA ")
        r->FinalPrice = 2.5f;
      else
        return -1;
      return 0;
    };
    // The quote for the case is 22.00 against a default price of 24.00, so the amount in a result
    // tells which of the two services it came from.
    ReportApp().Services().quotePrice = [this](QuotePriceRequest* r) {
      quotes.push_back(*r);
      if (std::string(r->ItemNumber) + r->UnitCode != P("A100", 12).str() + "CS ") return -1;
      r->Price = 22.0f;
      return 0;
    };
  }

  // The flag singleUnit is stored as RandomWeight and pricingFlag as UseAlternateCost; the latter
  // comes back as PricingFlag on a row and as UseAlternateCost in a price request.
  void AddItemRecord(const char* number, const char* description, const char* alternate, const char* category,
                     const char* brand, int servings, bool singleUnit, const char* firstUnit, bool pricingFlag) {
    CItemDB db;
    OpenOrCreate(db);
    CItem item;
    item.ItemNumber = P(number, 12);
    item.Description = description;
    item.Description2 = alternate;
    item.Category = category;
    item.Brand = brand;
    item.ServingQuantity = servings;
    item.RandomWeight = singleUnit;
    item.Units[0] = firstUnit;
    item.UseAlternateCost = pricingFlag;
    // A failed ASSERT in a helper returns from the helper alone. The test is marked as failed but
    // its body runs on, so later failures may only follow from this one.
    ASSERT_EQ(db.InsertRecord(item), 0);
  }
  void AddUnit(const char* number, const char* unit, const char* pack, float quantity, bool active, float cost) {
    CItemUnitDB db;
    OpenOrCreate(db);
    CItemUnit u;
    u.ItemNumber = P(number, 12);
    u.UnitCode = unit;
    u.Description = pack;
    u.UnitSize = quantity;
    u.SellingUnit = active;
    u.SalesCost = cost;
    // The three costs differ by one each, so a report that mixes them up is caught: the A100 case
    // has 20, 21 and 22.
    u.InvoiceCost = cost + 1;
    u.OfficeCost = cost + 2;
    ASSERT_EQ(db.InsertRecord(u), 0);
  }
  void AddGuide(const char* file, const char* number, const char* customer, const char* chain,
                const char* description) {
    CGuideHdrDB db;
    OpenOrCreate(db, file);
    CGuideHdr h;
    // Blank-padded, as the host sends them.
    h.GuideNumber = number;
    // An empty customer or chain becomes a field of blanks, not an empty string, so a guide for a
    // chain has six blanks as its customer number.
    h.CustomerNumber = P(customer, 6);
    h.Chain = P(chain, 4);
    h.Franchise = P("", 8);
    h.Description = description;
    ASSERT_EQ(db.InsertRecord(h), 0);
  }
  void AddGuideLine(const char* file, const char* guide, int sequence, const char* item, const char* unit,
                    qclock::Time date = qclock::kNoTime) {
    CGuideItemDB db;
    OpenOrCreate(db, file);
    CGuideItem line;
    line.GuideNumber = guide;
    line.Sequence = sequence;
    line.LineNumber = sequence;
    line.ItemNumber = P(item, 12);
    line.UnitCode = unit;
    // Left at kNoTime the line counts as not dated and can become a row; a line with a date is
    // passed over when the guide is read.
    line.Date = date;
    ASSERT_EQ(db.InsertRecord(line), 0);
  }
  void AddHistory(const char* item, const char* unit, const char* description, const char* category, bool active,
                  const char* customer = "C00042") {
    CVelocityDB db;
    OpenOrCreate(db);
    CVelocity v;
    // The customer number is stored as given, without padding, so callers pass all six characters.
    // Price, cost and price code are the same for every history line and come back as LastPrice,
    // LastCost and LastPriceCode in the price request.
    v.CustomerNumber = customer;
    v.ItemNumber = P(item, 12);
    v.UnitCode = unit;
    v.Description = description;
    v.Category = category;
    v.Active = active;
    v.Price = 23.0f;
    v.SalesmanCost = 19.0f;
    v.PriceCode = "FM  ";
    v.PurchaseDate = qclock::FromLocal(2024, 5, 1);
    ASSERT_EQ(db.InsertRecord(v), 0);
  }
  // The host guide 000123 of C00042: two lines ordered since, one unit no
  // longer sold, one item not on file.
  void AddHostGuide() {
    AddGuide("GDEHDR.DB", "000123", "C00042", "", "WEEKLY ORDER");
    AddGuideLine("GDEITEM.DB", "000123", 1, "A100", "CS ");
    AddGuideLine("GDEITEM.DB", "000123", 2, "B200", "BG ");
    AddGuideLine("GDEITEM.DB", "000123", 3, "A100", "EA ", qclock::FromLocal(2024, 6, 1));
    AddGuideLine("GDEITEM.DB", "000123", 4, "C300", "CS ");
    AddGuideLine("GDEITEM.DB", "000123", 5, "D400", "EA ");
  }
  // The customer dialog answers with the options and a guide.
  void Answer(int result, const ReorderOptions& o, int kind, const char* key, int sort = 6,
              const char* customer = "C00042") {
    // Everything is captured by value, so the options may be a temporary such as {}. The key and
    // customer are captured as pointers and must outlive the dialog, which string literals do.
    ui.customer = [=](CSelCustModel& m) {
      if (!m.Load()) return static_cast<int>(kDialogCancel);
      for (size_t i = 0; i < m.Entries().size(); ++i)
        if (m.Entries()[i].Left(6) == customer) m.Select(static_cast<int>(i));
      // The choices are written straight into the model and the result is returned without m.Ok(),
      // so the model's own check for a guide or history and the guide dialog are not part of tests
      // that use this answer.
      m.DisplayPrices = o.Prices;
      m.DisplayPriceServ = o.PricePerServing;
      m.DisplayPackSize = o.PackSize;
      m.DisplayMargin = o.Margin;
      m.QuoteFormat = o.QuoteFormat;
      m.DisplayAltDescription = o.AltDescription;
      m.GuideKind = kind;
      m.GuideKey = key;
      m.SortOrder = sort;
      return result;
    };
  }
  // Gives null when the current report is of another type or there is none, so tests assert on it
  // before they use the rows.
  CReorderSheet* Sheet() { return dynamic_cast<CReorderSheet*>(ReportApp().Current()); }
  static std::vector<std::string> Items(const std::vector<CReorderItem>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) {
      // Trim changes the string in place, hence the copy of the row's number. The unit keeps its
      // padding, which is why the expected texts have two blanks after CS.
      CString item = r.ItemNumber;
      out.push_back(item.Trim().str() + " " + r.Unit.str() + " " + r.Description.str());
    }
    return out;
  }
  // The fixture does not make the folder "out"; a test that expects a file there has to create it
  // before the export runs.
  std::string ExportPath() const { return DbFile("out/My Guide.txt"); }
  std::string ReadExport() const {
    QFile f(QString::fromStdString(ExportPath()));
    // A missing file gives a text that no export contains, so the comparison fails readably. The
    // file is opened without text mode, which keeps the \r\n line ends visible on any platform.
    if (!f.open(QIODevice::ReadOnly)) return "<none>";
    return f.readAll().toStdString();
  }

  // Both lists keep the calls in the order they were made and are new for each test, so
  // requests[0] is the first row asked about.
  std::vector<PriceRequest> requests;
  std::vector<QuotePriceRequest> quotes;
};

TEST_F(Reorder, GuideRowsAreTheUndatedLinesWithAnActiveUnit) {
  AddHostGuide();
  Answer(kDialogOk, {}, 2, "000123");
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  ASSERT_EQ(posted.size(), 1u);
  ASSERT_TRUE(Sheet());
  // Called by hand so that the rows can be looked at before any page is drawn; PrintAll further
  // down starts a print run of its own.
  EXPECT_TRUE(Sheet()->BeginPrinting(nullptr));
  EXPECT_EQ(Items(Sheet()->Rows()),
            (std::vector<std::string>{"A100 CS  FLOUR ALL PURPOSE", "B200 BG  SUGAR", "D400 EA  "}));
  EXPECT_TRUE(Sheet()->Rows()[0].PricingFlag);
  // No option asks for a price: the price library is not asked.
  PrintAll();
  // Means something only after the print run, because the list would be empty before it in any
  // case.
  EXPECT_TRUE(requests.empty());
}

TEST_F(Reorder, AGuideWhoseLinesAreAllDatedPrintsItsHeadAndHeadingsOnly) {
  AddGuide("LGDEHDR.DB", "000009", "C00042", "", "OLD");
  AddGuideLine("LGDEITM.DB", "000009", 1, "A100", "CS ", qclock::FromLocal(2024, 6, 1));
  AddGuideLine("LGDEITM.DB", "000009", 2, "B200", "BG ", qclock::FromLocal(2024, 6, 2));
  // Kind 3 is a local guide, kept in the LGDE tables, and kind 2 a host guide from the GDE tables.
  // The key is the guide number.
  Answer(kDialogOk, {}, 3, "000009");
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  ASSERT_EQ(posted.size(), 1u);
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // Two OH/OR boxes fit here, each 75 wide: 590 to 665 and 665 to 740, with the headings at the
  // rounded middles 628 and 703. Without rows there are no vertical rules, just the one under the
  // headings.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]),
            ListingHead("REORDER FORMS", "C00042 Harbor Street Deli") + std::string(R"(T 5 -70 L - ITEM
T 105 -70 L - UNT
T 145 -70 L - DESCRIPTION
T 455 -70 L - BRAND
T 628 -70 C - OH/OR
T 703 -70 C - OH/OR
L 5 -89 740 -89
)"));
}

// With every column the price columns move left by what would run past the
// page's right edge, and the pack heading has a line of its own.
TEST_F(Reorder, GoldenSheetWithEveryColumn) {
  AddHostGuide();
  ReorderOptions o;
  o.Prices = o.PricePerServing = o.Margin = o.PackSize = true;
  Answer(kDialogOk, o, 2, "000123");
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  ASSERT_EQ(posted.size(), 1u);
  const auto pages = PrintAll(1100);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]),
            ListingHead("REORDER FORMS", "C00042 Harbor Street Deli") + std::string(R"(T 5 -70 L - ITEM
T 105 -70 L - UNT
T 145 -70 L - DESCRIPTION
T 455 -70 L - BRAND
T 650 -70 R - PRICE
T 750 -70 R - $/SRV
T 800 -70 R - MRG
T 145 -84 L - PACK
L 5 -103 795 -103
T 5 -108 L - A100        
T 105 -108 L - CS 
T 145 -108 L - FLOUR ALL PURPOSE
T 455 -108 L - ACME
T 650 -108 R -  $24.00 
T 750 -108 R -  $0.50 
T 790 -108 R - 16.7
T 145 -122 L - 12/1 EA
L 5 -141 795 -141
T 5 -146 L - B200        
T 105 -146 L - BG 
T 145 -146 L - SUGAR
T 455 -146 L - 
T 650 -146 R -  ???? 
T 750 -146 R -   
T 145 -160 L - 50 LB
L 5 -179 795 -179
T 5 -184 L - D400        
T 105 -184 L - EA 
T 145 -184 L - 
T 455 -184 L - 
T 650 -184 R -  ???? 
T 750 -184 R -   
T 145 -198 L - 1 EA
L 5 -217 795 -217
L 795 -103 795 -217
)"));
  // The request carries the row's pricing flag, the history and the costs.
  ASSERT_FALSE(requests.empty());
  // Holds a reference into the list, so nothing that could ask for another price may run while it
  // is in use.
  const PriceRequest& r = requests[0];
  EXPECT_EQ(std::string(r.CustomerNumber), "C00042");
  EXPECT_EQ(r.UseAlternateCost, 1);
  EXPECT_FLOAT_EQ(r.SalesCost, 20.0f);
  EXPECT_FLOAT_EQ(r.InvoiceCost, 21.0f);
  EXPECT_FLOAT_EQ(r.OfficeCost, 22.0f);
  // The field goes out as -1, so a price service that leaves it alone cannot be taken to have
  // answered with a price of 0.
  EXPECT_FLOAT_EQ(r.FinalPrice, -1.0f);
  EXPECT_EQ(r.LastMarginWanted, 0);  // no history
  // Printing never asks for the quote.
  EXPECT_TRUE(quotes.empty());
}

TEST_F(Reorder, QuoteFormatPrintsACompetitorColumnInsteadOfTheBoxes) {
  AddHostGuide();
  ReorderOptions o;
  o.QuoteFormat = true;
  Answer(kDialogOk, o, 2, "000123");
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // The heading takes two lines, COMPETITOR over PRICE, yet its rule stays at -89. A line of
  // underscores to write on stands in each row, and the row rules and the closing vertical rule
  // end at 690.
  EXPECT_EQ(RecordingCanvas::Dump(pages[0]),
            ListingHead("REORDER FORMS", "C00042 Harbor Street Deli") + std::string(R"(T 5 -70 L - ITEM
T 105 -70 L - UNT
T 145 -70 L - DESCRIPTION
T 455 -70 L - BRAND
T 685 -70 R - COMPETITOR
T 685 -84 R - PRICE
L 5 -89 690 -89
T 5 -94 L - A100        
T 105 -94 L - CS 
T 145 -94 L - FLOUR ALL PURPOSE
T 455 -94 L - ACME
T 675 -94 R - ________
L 5 -113 690 -113
T 5 -118 L - B200        
T 105 -118 L - BG 
T 145 -118 L - SUGAR
T 455 -118 L - 
T 675 -118 R - ________
L 5 -137 690 -137
T 5 -142 L - D400        
T 105 -142 L - EA 
T 145 -142 L - 
T 455 -142 L - 
T 675 -142 R - ________
L 5 -161 690 -161
L 690 -89 690 -161
)"));
}

TEST_F(Reorder, HistoryRowsInTheChosenOrderFromActiveLines) {
  // The category ZZZ differs from the item's own BAK01 so that the sort shows which one is used.
  // Going by the history's category, D400 with BAK00 would come before B200 and A100.
  AddHistory("A100", "CS ", "HIST FLOUR", "ZZZ", true);
  AddHistory("B200", "BG ", "HIST SUGAR", "ZZZ", true);
  AddHistory("A100", "EA ", "HIST FLOUR EACH", "ZZZ", false);  // inactive line
  AddHistory("D400", "EA ", "HIST WIDGET", "BAK00", true);     // no item: its own texts
  AddHistory("C300", "CS ", "HIST SALT", "ZZZ", true);         // unit not sold
  AddHistory("B200", "BG ", "OTHER CUSTOMER", "ZZZ", true, "C00050");
  msgbox::Script messages;
  ui.customer = [](CSelCustModel& m) {
    m.Load();
    m.Select(1);  // Harbor Street Deli (name order)
    m.DisplayAltDescription = true;
    // Ok() runs the model's own checks and leads on to the guide dialog scripted below, which the
    // Answer helper passes by.
    return m.Ok();
  };
  std::vector<std::string> offered;
  ui.guide = [&](CGuideSelModel& m) {
    for (const auto& e : m.Entries()) offered.push_back(e.Text.str());
    // The index counts from 0 over all entries, so 2 is the third one offered. Its text ends in 3,
    // but the sort order it stands for is 1, as checked below.
    m.Select(2);  // Category/Description Sequence
    return m.Choose(false);
  };
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(offered, (std::vector<std::string>{"HISTORY\tItem Number Sequence\t1", "HISTORY\tCategory/Item Sequence\t2",
                                               "HISTORY\tCategory/Description Sequence\t3",
                                               "HISTORY\tItem Description\t4", "BLANK\tNo Order Guide\t1"}));
  ASSERT_TRUE(Sheet());
  EXPECT_EQ(Sheet()->GuideKind, 1);
  // The same number that the row rules take for category then description.
  EXPECT_EQ(Sheet()->SortOrder, 1);
  Sheet()->BeginPrinting(nullptr);
  // Category, then description: the item's category where the item is on
  // file; the alternate description where there is one.
  EXPECT_EQ(Items(Sheet()->Rows()),
            (std::vector<std::string>{"B200 BG  HIST SUGAR", "D400 EA  HIST WIDGET", "A100 CS  FLOUR AP"}));
  EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(Reorder, GuideSelectionListsLocalHostAndHistoryEntries) {
  // Five guides are added and three should be listed: the customer's own local one, the local one
  // of its chain CH01, and the customer's host guide. Chain CH02 and customer C00099 match neither
  // argument of the model.
  AddGuide("LGDEHDR.DB", "000001", "C00042", "", "MY LIST");
  AddGuide("LGDEHDR.DB", "000002", "", "CH01", "CHAIN LIST");
  AddGuide("LGDEHDR.DB", "000003", "", "CH02", "OTHER CHAIN");
  AddGuide("GDEHDR.DB", "000123", "C00042", "", "WEEKLY ORDER");
  AddGuide("GDEHDR.DB", "000124", "C00099", "", "SOMEBODY ELSE");
  AddHistory("A100", "CS ", "HIST FLOUR", "ZZZ", false);  // inactive history offers no sequences
  CGuideSelModel model("C00042", "CH01");
  model.Load();
  std::vector<std::string> texts;
  for (const auto& e : model.Entries()) texts.push_back(e.Text.str() + " " + std::to_string(e.Kind));
  EXPECT_EQ(texts, (std::vector<std::string>{"CUST:LCL\tMY LIST\t000001 3", "CHAIN:LCL\tCHAIN LIST\t000002 3",
                                             "CUST:SYS\tWEEKLY ORDER\t000123 2", "BLANK\tNo Order Guide\t1 0"}));
  EXPECT_EQ(model.EntryCount(), 4);

  msgbox::Script messages;
  // Nothing is selected yet, so Choose refuses with 0 and a message instead of a dialog result.
  // The argument tells export (true) from print (false).
  EXPECT_EQ(model.Choose(false), 0);
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Please select a guide type"));
  model.Select(2);
  EXPECT_EQ(model.Choose(true), kDialogExport);
  EXPECT_EQ(model.Key, CString("000123"));
  EXPECT_EQ(model.Kind, 2);
  const GuideChoice choice = model.Answer(kDialogExport);
  EXPECT_EQ(choice.How, GuideChoice::Export);
  EXPECT_FALSE(choice.NoGuideEntry);
  // The blank entry is a valid choice but has no guide behind it; Answer marks it with
  // NoGuideEntry so that the caller can tell it from a guide.
  model.Select(3);
  EXPECT_EQ(model.Choose(false), kDialogOk);
  EXPECT_TRUE(model.Answer(kDialogOk).NoGuideEntry);
  // The blank entry is still selected at this point, and the cancel result takes precedence over
  // it.
  EXPECT_EQ(model.Answer(kDialogCancel).How, GuideChoice::Cancelled);

  // Nothing at all: the list is empty and the customer dialog says so.
  CGuideSelModel none("C00050", "");
  none.Load();
  // Even the blank entry is left out when the customer has neither a guide nor history.
  EXPECT_TRUE(none.Entries().empty());
  CSelCustModel customer(true, 0);
  ASSERT_TRUE(customer.Load());
  customer.Select(0);  // Alder Cafe
  EXPECT_EQ(customer.Ok(), 0);
  // The script collects all messages since it was made, so the earlier prompt is still the first
  // of the two.
  ASSERT_EQ(messages.Shown().size(), 2u);
  EXPECT_EQ(messages.Shown()[1].text, CString("Customer C00050 does not have an order guide or history"));
}

// --- The export ------------------------------------------------------------------

TEST_F(Reorder, GuideExportGoldensPerOptionSet) {
  AddHostGuide();
  QDir().mkpath(QString::fromStdString(DbFile("out")));
  struct Case {
    const char* name;
    ReorderOptions options;
    const char* file;
  };
  ReorderOptions prices;
  prices.Prices = true;
  ReorderOptions everything;
  everything.Prices = everything.PricePerServing = everything.Margin = everything.PackSize = true;
  everything.AltDescription = true;
  ReorderOptions pack;
  pack.PackSize = true;
  // The figures come from the quote of 22.00: 22 / 48 servings = 0.46 and (22 - 20) x 100 / 22 =
  // 9.1. B200 has no alternate description and keeps SUGAR under that option; without a price its
  // line ends after the blank serving text.
  const Case cases[] = {
      {"no options", {}, "A100\tCS\tFLOUR ALL PURPOSE\tACME\r\nB200\tBG\tSUGAR\t\r\nD400\tEA\t\t\r\n"},
      {"pack size", pack,
       "A100\tCS\tFLOUR ALL PURPOSE\tACME\t12/1 EA\r\nB200\tBG\tSUGAR\t\t50 LB\r\nD400\tEA\t\t\t1 EA\r\n"},
      // The quote comes first in the export.
      {"prices", prices,
       "A100\tCS\tFLOUR ALL PURPOSE\tACME\t $22.00 \r\nB200\tBG\tSUGAR\t\t ???? \r\nD400\tEA\t\t\t ???? \r\n"},
      {"everything", everything,
       "A100\tCS\tFLOUR AP\tACME\t12/1 EA\t $22.00 \t $0.46 \t9.1\r\n"
       "B200\tBG\tSUGAR\t\t50 LB\t ???? \t  \r\n"
       "D400\tEA\t\t\t1 EA\t ???? \t  \r\n"},
  };
  for (const Case& c : cases) {
    // A new script for each case starts the message count at zero again, so exactly one message is
    // expected per export.
    msgbox::Script messages;
    Answer(kDialogExport, c.options, 2, "000123");
    std::vector<CString> offered;
    ui.exportFile = [&](const CString& name) {
      offered.push_back(name);
      return CString(ExportPath());
    };
    CReportOrder order = MakeOrder(0);
    Select(order, "Reorder Sheets");
    EXPECT_TRUE(posted.empty()) << c.name;
    // The report only proposes this name. The file is written to the path the dialog returns,
    // which has another name here.
    EXPECT_EQ(offered, std::vector<CString>{"Guide.txt"});
    EXPECT_EQ(ReadExport(), c.file) << c.name;
    ASSERT_EQ(messages.Shown().size(), 1u) << c.name;
    EXPECT_EQ(messages.Shown()[0].text, CString("Exported 3 order guide lines to " + ExportPath())) << c.name;
  }
}

TEST_F(Reorder, AMarginBaseOfZeroLeavesTheMarginOut) {
  AddHostGuide();
  SetControlFlag("SLS_CONTROL.SALES_COST&", false);  // margins on the cost
  // A second unit for B200 at a cost of 0, put last in the guide by sequence 6. Its line should
  // end after the empty brand, with no margin field.
  AddUnit("B200", "EA ", "1 LB", 1, true, 0.0f);     // priced below, but without a cost
  AddGuideLine("GDEITEM.DB", "000123", 6, "B200", "EA ");
  ReportApp().Services().defaultPrice = [](PriceRequest* r) {
    r->FinalPrice = 5.0f;
    return 0;
  };
  // With the quote refused, the export falls back on the default price, which is 5.00 for every
  // item here; D400 at a cost of 1 then gives (5 - 1) x 100 / 1 = 400.
  ReportApp().Services().quotePrice = [](QuotePriceRequest*) { return -1; };
  ReorderOptions o;
  // The price column is off, yet the price still has to be fetched, because the margin is worked
  // out from it.
  o.Margin = true;
  Answer(kDialogExport, o, 2, "000123");
  QDir().mkpath(QString::fromStdString(DbFile("out")));
  ui.exportFile = [&](const CString&) { return CString(ExportPath()); };
  msgbox::Script messages;
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  // (5 - 20) x 100 / 20 on the case, (5 - 10) x 100 / 10 on the bag; the
  // pound has no cost to divide by.
  EXPECT_EQ(ReadExport(),
            "A100\tCS\tFLOUR ALL PURPOSE\tACME\t-75.0\r\nB200\tBG\tSUGAR\t\t-50.0\r\n"
            "D400\tEA\t\t\t400.0\r\nB200\tEA\tSUGAR\t\r\n");
}

TEST_F(Reorder, AnExportThatCannotBeWrittenIsReportedAsAFailure) {
  AddHostGuide();
  Answer(kDialogExport, {}, 2, "000123");
  ui.exportFile = [&](const CString&) { return CString(DbFile("no/such/folder/Guide.txt")); };
  msgbox::Script messages;
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, CString("Export File Open Failed"));

  // A cancelled save dialog exports nothing and says nothing.
  ui.exportFile = [](const CString&) { return CString(); };
  Select(order, "Reorder Sheets");
  // The count is still 1 from the failed export above, so the second run added no message.
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_TRUE(posted.empty());
}

TEST_F(Reorder, AnExportKeepsTheEarlierFileUntilTheNewOneIsComplete) {
  AddHostGuide();
  QDir().mkpath(QString::fromStdString(DbFile("out")));
  {
    // The block ends the life of this file object, which closes the file and puts its bytes on
    // disk before the export replaces it.
    QFile old(QString::fromStdString(ExportPath()));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export\r\n");
  }
  Answer(kDialogExport, {}, 2, "000123");
  ui.exportFile = [&](const CString&) { return CString(ExportPath()); };
  msgbox::Script messages;
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  EXPECT_EQ(ReadExport(), "A100\tCS\tFLOUR ALL PURPOSE\tACME\r\nB200\tBG\tSUGAR\t\r\nD400\tEA\t\t\r\n");
  // The rows stay with the report; no print command was posted.
  ASSERT_TRUE(Sheet());
  // The rows can be read here without a print run, since the export has already filled them.
  EXPECT_EQ(Sheet()->Rows().size(), 3u);
  EXPECT_TRUE(posted.empty());
}

TEST_F(Reorder, TheBoxGridClosesEveryRowAndThePriceRequestCarriesTheHistory) {
  AddHostGuide();
  AddHistory("A100", "CS ", "HIST FLOUR", "BAK01", true);
  ReorderOptions o;
  o.Prices = true;
  Answer(kDialogOk, o, 2, "000123");
  CReportOrder order = MakeOrder(0);
  Select(order, "Reorder Sheets");
  const auto pages = PrintAll();
  ASSERT_EQ(pages.size(), 1u);
  // After the price column one box fits: a rule before and one after it,
  // from the heading rule to the last row's rule, where the row rules end.
  std::vector<std::string> vertical;
  for (const auto& i : pages[0])
    if (i.isLine && i.x == i.x2)
      vertical.push_back(std::to_string(i.x) + ":" + std::to_string(i.y) + ">" + std::to_string(i.y2));
  // The box is 75 wide, 690 to 765, and its rules run over three rows of 24: 89 + 72 = 161.
  EXPECT_EQ(vertical, (std::vector<std::string>{"690:-89>-161", "765:-89>-161"}));
  EXPECT_EQ(Find(pages[0], "OH/OR").size(), 1u);
  // The heading is centred on the box: 690 + 75 / 2 = 727.5, rounded to 728.
  EXPECT_EQ(Find(pages[0], "OH/OR")[0].x, 728);
  for (const auto& i : pages[0]) {
    if (i.isLine && i.y == i.y2) {
      EXPECT_EQ(i.x2, 765);
    }
  }
  // The printed sheet shows the default price of 24.00, not the quote of 22.00 that an export
  // would give.
  EXPECT_EQ(Find(pages[0], " $24.00 ").size(), 1u);

  // One request for each of the three rows, in row order, so the second is for B200, which has no
  // history.
  ASSERT_EQ(requests.size(), 3u);
  const PriceRequest& r = requests[0];
  EXPECT_EQ(std::string(r.ItemNumber), P("A100", 12).str());
  EXPECT_EQ(std::string(r.UnitCode), "CS ");
  EXPECT_FLOAT_EQ(r.LastPrice, 23.0f);
  EXPECT_FLOAT_EQ(r.LastCost, 19.0f);
  EXPECT_EQ(std::string(r.LastPriceCode), "FM  ");
  EXPECT_EQ(r.LastMarginWanted, 1);  // history found
  EXPECT_EQ(requests[1].LastMarginWanted, 0);
}
