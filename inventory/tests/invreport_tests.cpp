// The inventory's reports printed onto the recording canvas through the
// program's own entry point (the type chosen by script), one printed to a
// PDF file, and the report type selection's window.
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <algorithm>

#include "inventoryfixture.h"
#include "invparseldlg.h"
#include "invreports.h"
#include "msgbox.h"
#include "recordingcanvas.h"
#include "testapp.h"

using namespace inventory;
using invfixture::kCatch;
using Page = std::vector<RecordingCanvas::Item>;

namespace {

CString RowText(const CString& item) { return item + "/" + scenario::kUnit; }

// The item of the page drawn with that text; null when none.
const RecordingCanvas::Item* Find(const Page& page, const CString& text) {
  for (const auto& i : page)
    if (i.kind == RecordingCanvas::Kind::Text && i.text == text) return &i;
  return nullptr;
}

// The texts drawn on the line of y, by their anchor.
std::map<int, CString> LineAt(const Page& page, int y) {
  std::map<int, CString> out;
  for (const auto& i : page)
    if (i.kind == RecordingCanvas::Kind::Text && i.y == y) out[i.x] = i.text;
  return out;
}

int Rules(const Page& page) {
  return static_cast<int>(std::count_if(page.begin(), page.end(), [](const auto& i) { return i.isLine; }));
}

}  // namespace

class InventoryReportTest : public InventoryTest {
 protected:
  // Prints the report of that index (-1: Cancel) onto a recording canvas
  // of a page 8.5 inches wide and pageHeight hundredths high; the pages
  // the run answered.
  int Print(int choice, int pageHeight = 1100) {
    m_canvas = RecordingCanvas(100);
    m_printRuns = 0;
    invreports::InventoryReportHooks hooks;
    hooks.chooseReport = [choice](QWidget*, CInvParSelModel& model) {
      EXPECT_EQ(model.Selected(), 0) << "the valuation is chosen as the selection opens";
      model.Select(choice);
      return choice >= 0;
    };
    hooks.print = [this, pageHeight](QWidget*, const ReportPrintFunctions& f, const ReportPrintOptions&) {
      ++m_printRuns;
      CPrintInfo info;
      info.DrawRect = {0, 0, 850, pageHeight};
      if (f.initPrint(&info) != 0) return -1;
      const int pages = PrintAllPages(f, m_canvas, info, [this] { m_canvas.NewPage(); });
      f.cleanup(nullptr, &info);
      return pages;
    };
    return invreports::RunInventoryReports(nullptr, *m_doc, {}, hooks);
  }
  const std::vector<Page>& Pages() const { return m_canvas.Pages(); }

  void SetUp() override {
    InventoryTest::SetUp();
    if (HasFatalFailure()) return;
    settings::WriteProfileString("Profiles\\ID1\\Generic", "CompanyName", "Lakeshore Provisions");
    settings::WriteProfileString("Profiles\\ID1\\Generic", "LaptopId", "LAP07");
  }

  RecordingCanvas m_canvas;
  int m_printRuns = 0;
  msgbox::Script m_answers;  // the row without an item unit says so once
};

// Thousandths of an inch: the recording canvas's default line is 140 high,
// so a page's rows start at -1120 and each takes 350.
TEST_F(InventoryReportTest, AnEmptyInventoryIsOnePageWithHeaderHeadingsRulesAndAZeroTotal) {
  ASSERT_EQ(Print(0), 1);
  ASSERT_EQ(Pages().size(), 1u);
  const Page& page = Pages()[0];
  const std::map<int, CString> line1 = LineAt(page, -140), line2 = LineAt(page, -280);
  EXPECT_EQ(line1.at(4250), "Lakeshore Provisions");
  EXPECT_EQ(line1.at(8500 - 3 * 70), "PAGE:");
  EXPECT_EQ(line1.at(8450), " 1");
  EXPECT_EQ(line2.at(50), "LAP07");
  EXPECT_EQ(line2.at(4250), "INVENTORY VALUATION");
  EXPECT_EQ(line2.at(8450), "06/15/24");
  EXPECT_EQ(LineAt(page, -420).at(4250), "Saturday June 15, 2024");
  EXPECT_EQ(LineAt(page, -420).at(8450), "12:00:00");
  EXPECT_EQ(LineAt(page, -700), (std::map<int, CString>{{50, "ITEM #"},
                                                        {1150, "DESCRIPTION"},
                                                        {5500, "QTY COUNT"},
                                                        {6300, "PRICE"},
                                                        {7100, "VALUE"},
                                                        {8000, "WEIGHT"}}));
  EXPECT_EQ(LineAt(page, -840), (std::map<int, CString>{{50, "BRAND"}, {1350, "PACK"}, {5500, "DATE COUNT"}}));
  EXPECT_EQ(Rules(page), 3);
  // The closing rule 1.5 lines below where the first row would start, the
  // total two lines below it.
  EXPECT_EQ(LineAt(page, -1120 - 210 - 280), (std::map<int, CString>{{6300, "INVENTORY TOTAL:"}, {7100, "$0.00"}}));
}

TEST_F(InventoryReportTest, RowsShowCountsPricesAndValuesACatchWeightRowByItsWeight) {
  Open();
  const int plain = RowOf(scenario::kPlain), catchRow = RowOf(kCatch);
  // A value past 100,000 is printed whole.
  m_doc->SetLineQuantity(plain, 50000);
  m_doc->SetLineQuantity(catchRow, 3);
  ASSERT_TRUE(m_doc->SetLineWeight(catchRow, 4.5f));
  ASSERT_EQ(Print(0), 1);
  const Page& page = Pages()[0];
  EXPECT_EQ(LineAt(page, -140).at(8450 - 0), " 1");
  EXPECT_EQ(LineAt(page, -420).at(50), CString(invfixture::kCustomer) + " " + TrimBlanks(m_doc->GetCustomerName()));

  const float plainPrice = m_doc->GetLine(plain)->m_price, catchPrice = m_doc->GetLine(catchRow)->m_price;
  ASSERT_GT(plainPrice, 1.0f);
  const RecordingCanvas::Item* plainRow = Find(page, RowText(scenario::kPlain));
  ASSERT_TRUE(plainRow);
  const std::map<int, CString> plainLine = LineAt(page, plainRow->y);
  EXPECT_EQ(plainLine.at(5500), "50000");
  EXPECT_EQ(plainLine.at(6300), CString::Formatted("$%.2f", plainPrice));
  const CString bigValue = plainLine.at(7100);
  EXPECT_EQ(bigValue, CString::Formatted("$%.2f", 50000.0f * plainPrice));
  EXPECT_GE(bigValue.GetLength(), 10);
  EXPECT_EQ(plainLine.count(8000), 0u) << "only a catch-weight row has a weight";
  const std::map<int, CString> plainSecond = LineAt(page, plainRow->y - 140);
  EXPECT_EQ(plainSecond.at(1350), "Case");
  EXPECT_EQ(plainSecond.at(5500), "06/15/2024");

  const RecordingCanvas::Item* catchItem = Find(page, RowText(kCatch));
  ASSERT_TRUE(catchItem);
  const std::map<int, CString> catchLine = LineAt(page, catchItem->y);
  EXPECT_EQ(catchLine.at(5500), "3");
  EXPECT_EQ(catchLine.at(7100), CString::Formatted("$%.2f", 4.5f * catchPrice));
  EXPECT_EQ(catchLine.at(8000), "4.50#");

  // Rows in list order, each 2.5 lines below the one before.
  int y = -1120;
  for (const CString& item : RowItems()) {
    const RecordingCanvas::Item* at = Find(page, RowText(item));
    ASSERT_TRUE(at) << item.str();
    EXPECT_EQ(at->y, y) << item.str();
    y -= 350;
  }
  EXPECT_EQ(LineAt(page, y - 210 - 280).at(7100), CString::Formatted("$%.2f", m_doc->GetInventoryValue()));
}

TEST_F(InventoryReportTest, TheParLevelReportShowsLevelsWithoutValuesOrTotal) {
  Open();
  m_doc->OnParLevels();
  m_doc->SetLineQuantity(RowOf(kCatch), 12);
  ASSERT_EQ(Print(1), 1);
  const Page& page = Pages()[0];
  EXPECT_EQ(LineAt(page, -280).at(4250), "PAR LEVEL REPORT");
  EXPECT_EQ(LineAt(page, -700), (std::map<int, CString>{{50, "ITEM #"}, {1150, "DESCRIPTION"}, {5500, "PAR LEVEL"}}));
  EXPECT_EQ(LineAt(page, -840), (std::map<int, CString>{{50, "BRAND"}, {1350, "PACK"}}));
  const RecordingCanvas::Item* catchItem = Find(page, RowText(kCatch));
  ASSERT_TRUE(catchItem);
  EXPECT_EQ(LineAt(page, catchItem->y).at(5500), "12");
  EXPECT_EQ(LineAt(page, catchItem->y).count(8000), 0u);
  EXPECT_FALSE(Find(page, "INVENTORY TOTAL:"));
}

// The six rows over pages of different heights: a page with no room for a
// row still takes one, and rows that fill the last page add none after it.
TEST_F(InventoryReportTest, PagesHoldTheRowsTheirHeightAllows) {
  struct Case {
    const char* name;
    int height;  // hundredths of an inch
    std::vector<int> rowsPerPage;
  } cases[] = {
      {"tiny page: a row a page", 100, {1, 1, 1, 1, 1, 1}},
      {"two a page, the last page full", 220, {2, 2, 2}},
      {"four a page", 300, {4, 2}},
      {"a letter page", 1100, {6}},
  };
  Open();
  const std::vector<CString> items = RowItems();
  ASSERT_EQ(items.size(), 6u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Print(0, c.height), static_cast<int>(c.rowsPerPage.size()));
    ASSERT_EQ(Pages().size(), c.rowsPerPage.size());
    size_t next = 0;
    for (size_t p = 0; p < Pages().size(); ++p) {
      int rows = 0;
      for (; next < items.size() && Find(Pages()[p], RowText(items[next])); ++next) ++rows;
      EXPECT_EQ(rows, c.rowsPerPage[p]) << "page " << p + 1;
      EXPECT_EQ(LineAt(Pages()[p], -140).at(8450), CString::Formatted("%2d", static_cast<int>(p) + 1));
      EXPECT_EQ(Find(Pages()[p], "INVENTORY TOTAL:") != nullptr, p + 1 == Pages().size());
    }
    EXPECT_EQ(next, items.size());
  }
}

TEST_F(InventoryReportTest, NothingIsPrintedOnCancelOrWithoutADatabaseFolder) {
  Open();
  EXPECT_EQ(Print(-1), 0);
  EXPECT_EQ(m_printRuns, 0);
  EXPECT_TRUE(Pages().empty());

  settings::WriteProfileString("Profiles\\ID1\\Directories", "DatabaseDir", "");
  EXPECT_EQ(Print(0), 0);
  EXPECT_EQ(m_printRuns, 1);
  for (const Page& page : Pages()) EXPECT_TRUE(page.empty());
}

// The program's own print run onto a PDF file, through the painter canvas.
TEST_F(InventoryReportTest, TheValuationPrintsToAPdfFile) {
  testsupport::EnsureApp();
  Open();
  QTemporaryDir dir;
  const QString file = dir.filePath("valuation.pdf");
  invreports::InventoryReportHooks hooks;
  hooks.chooseReport = [](QWidget*, CInvParSelModel&) { return true; };
  EXPECT_EQ(invreports::RunInventoryReports(nullptr, *m_doc, {file, false}, hooks), 1);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST(InvParSelDlg, OpensOnTheValuationAndTakesTheChoice) {
  testsupport::EnsureApp();
  CInvParSelModel model;
  CInvParSelDlg dialog(model, nullptr);
  dialog.show();
  auto* valuation = qobject_cast<QRadioButton*>(dialog.Control(CInvParSelModel::kIdValuation));
  auto* par = qobject_cast<QRadioButton*>(dialog.Control(CInvParSelModel::kIdParLevel));
  ASSERT_TRUE(valuation && par);
  EXPECT_TRUE(valuation->isChecked());
  EXPECT_EQ(valuation->text(), "Inventory Valuation");
  QTest::mouseClick(par, Qt::LeftButton);
  EXPECT_EQ(model.Type(), InvReportType::ParLevel);
  model.Select(5);
  EXPECT_EQ(model.Selected(), 1);
  model.Select(0);
  EXPECT_TRUE(valuation->isChecked());
}
