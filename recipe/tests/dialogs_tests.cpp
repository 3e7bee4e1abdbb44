// The recipe program's dialogs offscreen: the conversion chart's rows and
// bands, the print setup's margins and size boxes, the status window's
// Cancel, the print dialog, and a whole job printed to a PDF that
// pdftotext reads back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "childprocess.h"
#include "convchart.h"
#include "convertioninfodlg.h"
#include "listprint.h"
#include "listprintsetup.h"
#include "msgbox.h"
#include "printstatus.h"
#include "qtprintjob.h"
#include "samplelist.h"
#include "testapp.h"

namespace {

// Runs `act` on the first modal dialog of type T that opens (within the
// next seconds).
template <class T>
void WhenModal(std::function<void(T*)> act) {
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act, tries] {
    if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
      timer->stop();
      timer->deleteLater();
      act(dlg);
    } else if (++*tries > 500) {
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(10);
}

QPushButton* Button(QWidget* dlg, const QString& text) {
  for (QPushButton* b : dlg->findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

QString Poppler(const char* tool, const QString& file) {
  QProcess p;
  p.start(QString("/usr/bin/") + tool, tool == std::string("pdfinfo") ? QStringList{file} : QStringList{file, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString("%1 failed").arg(tool);
  return QString::fromUtf8(p.readAllStandardOutput());
}

void ExpectChart(CMyListCtrl& list, const ChartTable& table) {
  ASSERT_EQ(list.GetItemCount(), static_cast<int>(table.rows.size()));
  ASSERT_EQ(list.GetColumnCount(), static_cast<int>(table.columns.size()));
  for (int r = 0; r < list.GetItemCount(); ++r) {
    for (int c = 0; c < list.GetColumnCount(); ++c)
      EXPECT_EQ(list.CListCtrlStyled::GetItemText(r, c), table.rows[r][c]) << r << "," << c;
    EXPECT_EQ(list.CellStyle(r, 1, false).Back, CConvertionInfoModel::Band(r)) << r;
  }
}

}  // namespace

// 17 liquid and 9 dry rows, every text as written, the first row of each
// in the even band; a second chart shows the same.
TEST(ConversionChart, ShowsBothTablesInBands) {
  testsupport::EnsureApp();
  for (int open = 0; open < 2; ++open) {
    CConvertionInfoDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Conversion Tables");
    EXPECT_EQ(dlg.LiquidList().GetItemCount(), 17);
    EXPECT_EQ(dlg.DryList().GetItemCount(), 9);
    ExpectChart(dlg.LiquidList(), CConvertionInfoModel::Liquid());
    ExpectChart(dlg.DryList(), CConvertionInfoModel::Dry());
    EXPECT_EQ(dlg.LiquidList().CellStyle(0, 0, false).Back, ListRgb(200, 255, 255));
    EXPECT_EQ(dlg.DryList().CellStyle(1, 0, false).Back, ListRgb(175, 255, 175));
    EXPECT_EQ(dlg.LiquidList().CListCtrlStyled::GetItemText(6, 2), "10 tablespoons + 2 teaspoon");
    EXPECT_EQ(dlg.LiquidList().headerItem()->textAlignment(1) & Qt::AlignHCenter, Qt::AlignHCenter);
  }
}

// A margin of 301 keeps the setup open with the range message, on the
// margins page; a margin in range closes it with the values taken.
TEST(PrintSetup, AMarginOutOfRangeKeepsTheSetupOpen) {
  testsupport::EnsureApp();
  msgbox::Script messages;
  CListPrintSetupModel model;
  model.fonts = {PrintFontChoice{"Arial", 12}, PrintFontChoice{"Times New Roman", 6}, PrintFontChoice{"Arial", 8}};
  model.headerText = "C00042 - Deli";
  model.pageFormat = "Page %d of %d";
  CListPrintSetup dlg(model, nullptr);
  dlg.show();
  for (int font = 0; font < 3; ++font) {
    QComboBox* sizes = dlg.Page1()->SizeBox(font);
    ASSERT_EQ(sizes->count(), 11);
    EXPECT_EQ(sizes->itemText(0), "6");
    EXPECT_EQ(sizes->itemText(10), "22");
    EXPECT_GE(dlg.Page1()->FontList(font)->currentIndex(), 0);
  }
  dlg.Page1()->SizeBox(CListPrintSetupModel::kFooterFont)->setEditText("9");
  dlg.Page2()->Margin(CListPrintSetupModel::kTop)->setValue(301);
  QPushButton* print = Button(&dlg, "Print ...");
  ASSERT_NE(print, nullptr);
  print->click();
  ASSERT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(messages.Shown()[0].text, "Please enter an integer between 0 and 300.");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.Tabs()->currentWidget(), dlg.Page2());
  EXPECT_EQ(model.fonts[CListPrintSetupModel::kFooterFont].size, 6);  // nothing taken yet

  dlg.Page2()->Margin(CListPrintSetupModel::kTop)->setValue(25);
  print->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(model.margins[CListPrintSetupModel::kTop], 25);
  EXPECT_EQ(model.fonts[CListPrintSetupModel::kFooterFont].size, 9);
}

TEST(PrintSetup, FontListsHoldScalableFacesOnly) {
  testsupport::EnsureApp();
  CFontCombo fonts;
  fonts.FillFonts();
  ASSERT_TRUE(fonts.Filled());
  ASSERT_GT(fonts.count(), 0);
  for (int i = 0; i < fonts.count(); ++i) EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(fonts.itemText(i)));
}

TEST(PrintStatusWindow, CancelSetsTheFlag) {
  testsupport::EnsureApp();
  bool cancel = false;
  CPrintStatus status("Stampa di senza nome in corso ..", "Printing senza nome on PDF on x.pdf  ..", &cancel);
  status.show();
  status.Update(1, 3, "33 %", "Page 1 of 3, ?? left to end ..");
  EXPECT_EQ(status.PercentLabel()->text(), "33 %");
  EXPECT_EQ(status.PageLabel()->text(), "Page 1 of 3, ?? left to end ..");
  EXPECT_EQ(status.Progress()->value(), 1);
  QPushButton* button = status.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
  button->click();
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(status.isVisible());
}

// The application exists before the fixture's widgets are made.
struct WithApp {
  WithApp() { testsupport::EnsureApp(); }
};

class PrintToPdf : public ::testing::Test, private WithApp {
 protected:
  void SetUp() override {
    m_list.SetEditLabels(false);
    recipesample::Fill(m_list);
  }
  void Describe(CListCtrlPrint& job) {
    ListPrintSettings& s = job.Settings();
    s.List = &m_list;
    s.CustomerText = "C00042 - Harbor Street Deli\r\n1200 Lake Shore Drive\r\nChicago IL 60610";
    s.RecipeText = "Blueberry Pancakes";
    s.CostText = "$6.50\n$6.52\n$-0.02\n100.31%";
    s.FooterText = "Rest the batter ten minutes.";
    s.PageFormat = "Page %d of %d";
  }
  QString Pdf(const char* name) const { return m_dir.path() + "/" + name; }

  CMyListCtrl m_list;
  QTemporaryDir m_dir;
};

// The whole job through the setup dialog ("Print ...") to a PDF: the title
// block, every row and the footer are on its pages.
TEST_F(PrintToPdf, TheListPrintsToAPdf) {
  for (int r = m_list.GetItemCount(); r < 70; ++r)
    m_list.AddItem({CString::Formatted("%d", 90000 + r), "ADDED INGREDIENT", "1", "PC", "0.10", "01/01/24"});
  CQtPrintJobUi ui;
  ui.SetPdfOutput(Pdf("recipe.pdf"));
  CListCtrlPrint job(ui);
  Describe(job);
  bool setupSeen = false;
  WhenModal<CListPrintSetup>([&](CListPrintSetup* dlg) {
    setupSeen =
        dlg->Page1()->Preview(CListPrintSetupModel::kHeaderFont)->property("plainText").toString().startsWith("C00042");
    Button(dlg, "Print ...")->click();
  });
  ASSERT_EQ(job.Print(), CPrinterJob::Outcome::Printed);
  EXPECT_TRUE(setupSeen);
  const int pages = job.Layout().pages;
  EXPECT_GE(pages, 2);
  EXPECT_TRUE(
      Poppler("pdfinfo", Pdf("recipe.pdf")).contains(QRegularExpression(QString("Pages:\\s+%1\\b").arg(pages))));
  const QString text = Poppler("pdftotext", Pdf("recipe.pdf"));
  for (const char* expected : {"Customer:", "Harbor Street Deli", "Recipe:", "Blueberry Pancakes", "Sell Price:",
                               "100.31%", "Item No.", "Portion Type", "FLOUR ALL PURPOSE 50 LB", "MAPLE SYRUP GRADE A",
                               "90069", "Rest the batter ten minutes.", "Page 1 of", "Page 2 of"})
    EXPECT_TRUE(text.contains(expected)) << expected << "\n" << text.toStdString();
  EXPECT_EQ(ui.Status(), nullptr);  // the status window went with the job
}

// Cancel in the status window ends the job at the next page; the PDF cut
// short is not left behind.
TEST_F(PrintToPdf, CancelInTheStatusWindowLeavesNoPdf) {
  for (int r = m_list.GetItemCount(); r < 300; ++r) m_list.AddItem({CString::Formatted("%d", 90000 + r), "MORE"});
  CQtPrintJobUi ui;
  ui.SetPdfOutput(Pdf("cancelled.pdf"));
  CListCtrlPrint job(ui);
  Describe(job);
  WhenModal<CListPrintSetup>([&](CListPrintSetup* dlg) { Button(dlg, "Print ...")->click(); });
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (CPrintStatus* status = ui.Status(); status && status->isVisible())
      status->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  });
  watch.start(0);
  EXPECT_EQ(job.Print(), CPrinterJob::Outcome::Aborted);
  EXPECT_FALSE(QFile::exists(Pdf("cancelled.pdf")));
}

// The print dialog offers a PDF file among its printers; cancelling it
// prints nothing.
TEST_F(PrintToPdf, TheCancelledPrintDialogPrintsNothing) {
  CQtPrintJobUi ui;
  CListCtrlPrint job(ui);
  Describe(job);
  bool toFile = false;
  WhenModal<CListPrintSetup>([&](CListPrintSetup* dlg) {
    Button(dlg, "Print ...")->click();
    WhenModal<QPrintDialog>([&](QPrintDialog* print) {
      toFile = print->testOption(QAbstractPrintDialog::PrintToFile);
      print->reject();
    });
  });
  EXPECT_EQ(job.Print(), CPrinterJob::Outcome::NotStarted);
  EXPECT_TRUE(toFile);
}
