// The Qt views over the dialog models: what each control shows and what
// OK, typing and double clicks do.
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "chainterms.h"
#include "reportdlgs.h"
#include "reporttest.h"
#include "testapp.h"
#include "velocity.h"

namespace {

// Finds a control by its object name, "id" plus the number, so 1008 looks for "id1008". The result
// is null when no child has both that name and the type W.
template <class W>
W* Control(QWidget& dialog, int id) {
  return dialog.findChild<W*>(QStringLiteral("id%1").arg(id));
}

}  // namespace

class ReportDialogs : public ReportTest {
 protected:
  void SetUp() override {
    // Widgets can't be created before an application object exists, so this comes ahead of
    // everything else.
    testsupport::EnsureApp();
    ReportTest::SetUp();
    ReportApp().SetDatabaseFolder(CString(Db()));
  }
};

TEST_F(ReportDialogs, SelectionNeedsAChoice) {
  msgbox::Script messages;
  CRptSelModel model(false);
  CRptSelDlg dialog(model, nullptr);
  ASSERT_EQ(dialog.List()->count(), 2);
  EXPECT_EQ(dialog.List()->item(0)->text(), "A/R Listing");
  // Nothing is current yet, so OK must show one message and leave the dialog open. The dialog is
  // never executed; its result simply stays at the initial 0 until something accepts it.
  dialog.OnOK();
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(dialog.result(), 0);
  dialog.List()->setCurrentRow(1);
  dialog.OnOK();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(model.Code(), kReportReorderSheets);
}

TEST_F(ReportDialogs, TitleShowsMarginsOnlyWhenTheModelAllows) {
  for (int level : {0, 2}) {
    CRptTitleModel model("Quote for X", level);
    // Only the first option is on, and it shows as box 1006. Ticking 1007 as well lets the last
    // check prove that OK copies both boxes back into the model.
    model.SetOptions(true, false, false, false);
    CRptTitleDlg dialog(model, nullptr);
    auto* margins = Control<QCheckBox>(dialog, 1008);
    EXPECT_EQ(margins->isEnabled(), level > 0);
    EXPECT_EQ(Control<QLineEdit>(dialog, 1034)->text(), "Quote for X");
    EXPECT_TRUE(Control<QCheckBox>(dialog, 1006)->isChecked());
    Control<QLineEdit>(dialog, 1034)->setText("New title");
    Control<QCheckBox>(dialog, 1007)->setChecked(true);
    dialog.OnOK();
    EXPECT_EQ(model.Title, CString("New title"));
    EXPECT_TRUE(model.Letterhead && model.PackSizes);
  }
}

TEST_F(ReportDialogs, CustomerListTypingAndDoubleClick) {
  // The customer that sorts last is added first. Finding it at row 1 below shows that the list is
  // sorted and not in insertion order.
  for (auto [number, name] : {std::pair{"C00042", "Harbor Street Deli"}, std::pair{"C00007", "Alder Cafe"}}) {
    CCustomer c;
    c.CustomerNumber = number;
    c.Name = name;
    c.City = "Chicago";
    AddCustomer(c);
  }
  CArDB ar;
  ASSERT_EQ(ar.CreateTable(DbFile("AR.DB").c_str()), 0);
  // Only C00042 gets an A/R record, yet both customers are expected in the list.
  CAr open;
  open.CustomerNumber = "C00042";
  ASSERT_EQ(ar.InsertRecord(open), 0);

  CSelCustModel model(false, 1);
  ASSERT_TRUE(model.Load());
  CSelCustDlg dialog(model, nullptr);
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 2);
  EXPECT_EQ(dialog.List()->topLevelItem(1)->text(1), "Harbor Street Deli");
  EXPECT_FALSE(Control<QCheckBox>(dialog, 1036)->isEnabled());  // A/R mode
  EXPECT_FALSE(Control<QCheckBox>(dialog, 1032)->isEnabled());
  // Typing searches by the start of the name: "Har" selects Harbor Street Deli and fills in its
  // number. One more letter makes "Harx", which matches nobody, so the selection and the number
  // field must both be emptied again.
  QTest::keyClicks(dialog.NameEdit(), "Har");
  EXPECT_EQ(Control<QLineEdit>(dialog, 161)->text(), "C00042");
  EXPECT_TRUE(dialog.List()->topLevelItem(1)->isSelected());
  QTest::keyClicks(dialog.NameEdit(), "x");
  EXPECT_TRUE(dialog.List()->selectedItems().isEmpty());
  EXPECT_EQ(Control<QLineEdit>(dialog, 161)->text(), "");
  dialog.List()->topLevelItem(1)->setSelected(true);
  EXPECT_EQ(Control<QLineEdit>(dialog, 113)->text(), "Chicago");
  // Emitting the signal stands in for the mouse; the double click has to end the dialog just as OK
  // does.
  emit dialog.List()->itemDoubleClicked(dialog.List()->topLevelItem(1), 0);
  EXPECT_EQ(dialog.result(), kDialogOk);
}

// A scripted guide dialog that records the window it was shown over.
class GuideUi : public ScriptedReportUi {
 public:
  void* guideParent = nullptr;
  // Notes the parent, then leaves the answer to the scripted base class, so the call is still
  // recorded in asked.
  int RunGuideSelection(CGuideSelModel& m, void* parent) override {
    guideParent = parent;
    return ScriptedReportUi::RunGuideSelection(m, parent);
  }
};

TEST_F(ReportDialogs, GuideSelectionShowsTypeAndDescriptionAndEndsAsChosen) {
  CVelocityDB history;
  ASSERT_EQ(history.CreateTable(DbFile("VELOCITY.DB").c_str()), 0);
  CVelocity line;
  line.CustomerNumber = "C00042";
  line.ItemNumber = "A100";
  line.UnitCode = "CS";
  line.Active = true;
  ASSERT_EQ(history.InsertRecord(line), 0);
  CGuideSelModel model("C00042", "");
  model.Load();
  ASSERT_EQ(model.Entries().size(), 5u);
  CGuideSelDlg dialog(model, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Order Guide Selection");
  ASSERT_EQ(dialog.List()->topLevelItemCount(), 5);
  EXPECT_EQ(dialog.List()->columnCount(), 2);
  EXPECT_EQ(dialog.List()->headerItem()->text(0), "Type");
  EXPECT_EQ(dialog.List()->topLevelItem(2)->text(0), "HISTORY");
  EXPECT_EQ(dialog.List()->topLevelItem(2)->text(1), "Category/Description Sequence");
  EXPECT_EQ(dialog.List()->topLevelItem(4)->text(1), "No Order Guide");

  msgbox::Script messages;
  // The button is clicked through its object name, so its connection to the dialog is tested as
  // well as the handler.
  dialog.findChild<QPushButton*>("id3")->click();  // Export Guide without a choice
  EXPECT_EQ(messages.Shown().size(), 1u);
  EXPECT_EQ(dialog.result(), 0);
  dialog.List()->topLevelItem(2)->setSelected(true);
  dialog.findChild<QPushButton*>("id3")->click();
  // Export and print take their choice from the same list and differ in the result code. The sort
  // order belongs to the row: row 2 gives 1, and row 0 further down gives 2.
  EXPECT_EQ(dialog.result(), kDialogExport);
  EXPECT_EQ(model.SortOrder, 1);
  // Clears the earlier choice first, so that row 0 is the only one selected.
  dialog.List()->clearSelection();
  dialog.List()->topLevelItem(0)->setSelected(true);
  emit dialog.List()->itemDoubleClicked(dialog.List()->topLevelItem(0), 0);  // Print Guide
  EXPECT_EQ(dialog.result(), kDialogOk);
  EXPECT_EQ(model.SortOrder, 2);

  // The customer dialog shows the guide selection over itself.
  CCustomer c;
  c.CustomerNumber = "C00042";
  c.Name = "Harbor Street Deli";
  AddCustomer(c);
  GuideUi guides;
  SetReportUi(&guides);
  // With these arguments OK goes on to ask for a guide, unlike the A/R mode model of the test
  // above.
  CSelCustModel customer(true, 0);
  ASSERT_TRUE(customer.Load());
  CSelCustDlg customerDialog(customer, nullptr);
  customerDialog.List()->topLevelItem(0)->setSelected(true);
  customerDialog.OnOK();
  EXPECT_EQ(guides.asked, std::vector<std::string>{"guide"});
  EXPECT_EQ(guides.guideParent, static_cast<void*>(&customerDialog));
  // The local guides object is about to go out of scope, so the fixture's own ui is put back in
  // its place.
  SetReportUi(&ui);
}

TEST_F(ReportDialogs, DateRangeExchangesTheTwoDays) {
  CDateRangeModel model{qclock::FromLocal(2024, 5, 1), qclock::FromLocal(2024, 5, 31)};
  CDateRangeSelect dialog(model);
  // Control 634 holds the first day and 633 the last. Only 633 is changed, so the start must come
  // back as it was while the end moves to June 2.
  EXPECT_EQ(Control<QDateEdit>(dialog, 634)->date(), QDate(2024, 5, 1));
  Control<QDateEdit>(dialog, 633)->setDate(QDate(2024, 6, 2));
  dialog.OnOK();
  EXPECT_EQ(model.From, qclock::FromLocal(2024, 5, 1));
  EXPECT_EQ(model.To, qclock::FromLocal(2024, 6, 2));
}

TEST_F(ReportDialogs, DialogsCentreOverTheirParentAndStayOnScreen) {
  QWidget parent;
  parent.setGeometry(20, 30, 900, 700);
  parent.show();
  CRptTitleModel model("T", 0);
  CRptTitleDlg dialog(model, &parent);
  CentreReportDialog(dialog);
  const QRect own = dialog.frameGeometry();
  const QRect over = parent.frameGeometry();
  // One pixel of tolerance absorbs the rounding when an odd size is halved.
  EXPECT_NEAR(own.center().x(), over.center().x(), 1);
  EXPECT_NEAR(own.center().y(), over.center().y(), 1);
  // A parent this small in the corner has its centre near (25, 20). A dialog 300 pixels wide would
  // start at about 25 - 150 = -125, so the position has to be held at 0.
  parent.setGeometry(0, 0, 50, 40);
  CentreReportDialog(dialog);
  EXPECT_GE(dialog.frameGeometry().left(), 0);
  EXPECT_GE(dialog.frameGeometry().top(), 0);
}
