// The recipe editor's window offscreen over a small database: a new recipe
// with a line added, its cost summary shown, saved through the button and
// printed to a PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "listprintsetup.h"
#include "menulistctrl.h"
#include "msgbox.h"
#include "qtprintjob.h"
#include "recipedlg.h"
#include "records.h"
#include "testapp.h"
#include "testdb.h"
#include "valuehelpers.h"

namespace {

using namespace testdata;

// Prints without the setup dialog, to a file.
class DirectUi : public CQtPrintJobUi {
 public:
  // Hands the model's own initial fields straight back to it; a negative result from Accept counts
  // here as a confirmed setup.
  bool ListPrintSetup(CListPrintSetupModel& model) override { return model.Accept(model.InitialFields()) < 0; }
};

class RecipeWindow : public DbFolderTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    DbFolderTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it is checked before
    // any table is written.
    if (HasFatalFailure()) return;
    Put<CCustomerDB>(Customer("C00001", "HARBOR DELI"));
    CItem chicken = Item(PadBlanksTo("CHICKEN", 12), "CHICKEN BREAST", {"CS "});
    chicken.Brand = "FARM";
    Put<CItemDB>(chicken);
    MakeTable<CMenuHdrDB>();
    MakeTable<CMenuItemDB>();
    MakeTable<CMenuCategoryDB>();
  }
  static RecipeEditorPorts Ports() {
    RecipeEditorPorts p;
    // Whatever the item, the answer is 24.00, the figure the cost checks below build on.
    p.list.defaultPrice = [](PriceRequest* r) {
      r->ComputedPrice = 24.0f;
      return 0;
    };
    return p;
  }
};

TEST_F(RecipeWindow, NewRecipeToSaveAndPrint) {
  CRecipeDlg dlg("C00001", Ports());
  ASSERT_TRUE(dlg.Start());
  EXPECT_TRUE(dlg.findChild<QLabel*>("id1002")->text().startsWith("C00001 - HARBOR DELI"));
  EXPECT_EQ(dlg.findChild<QLineEdit*>("id1000")->text(), "NEW RECIPE");
  dlg.show();

  // The cost of 0.0 leaves the price to the port: 24.00 / 4 portions per item x 2 portions gives
  // the 12.00 expected below.
  ASSERT_GE(dlg.List()->AddLine("CHICKEN", "CS", "", 0.0, 4.0, "PC", 2.0), 0);
  dlg.Model().OnLineChanged(1);
  auto* price = dlg.findChild<QLineEdit*>("id1004");
  price->setFocus();
  // With the old text selected, the typed digits replace it instead of joining it.
  price->selectAll();
  QTest::keyClicks(price, "30");
  // Neither Return nor a focus change follows the typing, so the signal is raised by hand.
  emit price->editingFinished();
  EXPECT_EQ(dlg.findChild<QLabel*>("id1005")->text(), "12.00");
  // Cost as a percentage of the sell price: 12.00 / 30.00 = 40.00.
  EXPECT_EQ(dlg.findChild<QLabel*>("id1007")->text(), "40.00");
  dlg.findChild<QLineEdit*>("id1000")->setText("CHICKEN PLATE");

  {
    // Must exist before the click, since the save reports through a message box.
    msgbox::Script answers;
    for (QPushButton* b : dlg.findChildren<QPushButton*>())
      if (b->text() == "Save Recipe") b->click();
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Recipe has been saved.");
  }
  EXPECT_FALSE(dlg.Model().Modified());
  // This fixture pins no clock, so only the key's fixed prefix can be compared.
  EXPECT_EQ(dlg.Model().RecipeKey().Left(2), "AA");

  const QString pdf = QString::fromStdString((Dir() / "recipe.pdf").string());
  DirectUi ui;
  ui.SetPdfOutput(pdf);
  dlg.PrintWith(ui);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(4) == "%PDF");
  QProcess text;
  // The "-" sends the extracted text to standard output, which is read below.
  text.start("/usr/bin/pdftotext", {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  // The line was added without a description, so CHICKEN BREAST has to come from the item record.
  for (const char* expected : {"HARBOR DELI", "CHICKEN PLATE", "CHICKEN BREAST", "$30.00"})
    EXPECT_TRUE(printed.contains(expected)) << expected << "\n" << printed.toStdString();
}

}  // namespace
