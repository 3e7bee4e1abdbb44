// The sheet and the display page offscreen: what only the view does (which
// control shows what, that a click reaches the model, Apply's state, OK and
// Cancel).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "configdlg.h"
#include "displayspage.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "settings.h"
#include "testapp.h"

using namespace displaylayout;

namespace {

class Sheet : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    ScratchTest::SetUp();
    settings::WriteProfileString(DisplaySection(kDetailedHistorical), FieldEntry(2), "1 30 0 1 0 Description");
    settings::WriteProfileString(DisplaySection(kDetailedHistorical), FieldEntry(17), "1 5 2 2 0 Qty");
  }
  template <class T>
  static T* Control(QWidget& parent, int id) {
    T* w = parent.findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
  }
  static CString Stored(int display, int field) {
    return settings::GetProfileString(DisplaySection(display), FieldEntry(field), "<missing>");
  }
  // The libraries' side of the system parameters page: this profile, level
  // 0, no host control.
  static MainPagePorts Ports() {
    MainPagePorts p;
    p.currentProfile = [] { return CString("Profiles\\ID0\\"); };
    p.costLevel = [] { return 0; };
    p.hostControlsState = [] { return false; };
    return p;
  }
  CString m_profile = "Profiles\\ID0\\";
};

}  // namespace

// "config DISPLAY 3" opens the page on display 3 with its shown fields
// first; a click on Displayed reaches the model, enables Apply, and Apply
// writes it; Cancel afterwards writes nothing more.
TEST_F(Sheet, DisplayStartShowsThatDisplayAndApplyWrites) {
  CConfigDlg sheet(ParseConfigCommandLine("DISPLAY 3"), m_profile, Ports());
  sheet.show();
  ASSERT_EQ(sheet.PageCount(), 2);
  EXPECT_EQ(sheet.windowTitle(), "Quintar Configuration");
  EXPECT_EQ(sheet.Tabs()->tabText(0), "System Parameters");
  EXPECT_EQ(sheet.Tabs()->tabText(1), "Display Parameters");
  EXPECT_EQ(sheet.Tabs()->currentIndex(), 1);
  auto* combo = Control<QComboBox>(sheet, CConfigDisplays::kIdDisplayCombo);
  auto* list = Control<QTreeWidget>(sheet, CConfigDisplays::kIdFieldList);
  auto* apply = Control<QPushButton>(sheet, CConfigDlg::kIdApply);
  EXPECT_EQ(combo->count(), 12);
  EXPECT_EQ(combo->currentText(), "Detailed Historical Order");
  ASSERT_GT(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Description");
  EXPECT_EQ(list->topLevelItem(1)->text(5), "Qty");
  EXPECT_EQ(list->topLevelItem(2)->text(1), "Disabled");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
  EXPECT_EQ(Control<QLabel>(sheet, CConfigDisplays::kIdFieldName)->text(), "Description");
  EXPECT_EQ(Control<QSpinBox>(sheet, CConfigDisplays::kIdWidth)->value(), 30);
  EXPECT_TRUE(Control<QRadioButton>(sheet, CConfigDisplays::kIdLeft)->isChecked());
  EXPECT_FALSE(apply->isEnabled());

  // Show the first field not shown: it goes below "Qty" as sequence 3.
  const QString name = list->topLevelItem(2)->text(0);
  list->setCurrentItem(list->topLevelItem(2));
  Control<QCheckBox>(sheet, CConfigDisplays::kIdDisplayed)->click();
  EXPECT_EQ(list->topLevelItem(2)->text(1), "Enabled");
  EXPECT_EQ(list->topLevelItem(2)->text(4), "3");
  EXPECT_EQ(Control<QSpinBox>(sheet, CConfigDisplays::kIdSequence)->value(), 3);
  EXPECT_TRUE(apply->isEnabled());
  apply->click();
  EXPECT_FALSE(apply->isEnabled());
  EXPECT_EQ(Stored(kDetailedHistorical, 0), "1 0 0 3 0 ");
  EXPECT_EQ(name, "Current Line Number");

  Control<QRadioButton>(sheet, CConfigDisplays::kIdRight)->click();
  EXPECT_TRUE(apply->isEnabled());
  Control<QPushButton>(sheet, CConfigDlg::kIdCancel)->click();
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
  EXPECT_EQ(Stored(kDetailedHistorical, 0), "1 0 0 3 0 ");
}

// The system parameters start opens on the system parameters page; turning
// to the display page opens display 0. Hiding the first column and pressing
// OK (with the label still being typed) saves both and closes.
TEST_F(Sheet, OkTakesWhatIsTypedAndSaves) {
  settings::WriteProfileString(DisplaySection(kOrderList), FieldEntry(0), "1 4 2 1 0 Ln");
  settings::WriteProfileString(DisplaySection(kOrderList), FieldEntry(22), "1 8 0 2 0 Cust #");
  CConfigDlg sheet(ParseConfigCommandLine("SYSTEMPARAMS"), m_profile, Ports());
  sheet.show();
  EXPECT_EQ(sheet.Tabs()->currentIndex(), 0);
  sheet.Tabs()->setCurrentIndex(1);
  auto* list = Control<QTreeWidget>(sheet, CConfigDisplays::kIdFieldList);
  EXPECT_EQ(Control<QComboBox>(sheet, CConfigDisplays::kIdDisplayCombo)->currentText(), "Order List");
  Control<QCheckBox>(sheet, CConfigDisplays::kIdDisplayed)->click();
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Item # (Cust # in order list)");
  EXPECT_EQ(list->topLevelItem(0)->text(4), "1");
  auto* label = Control<QLineEdit>(sheet, CConfigDisplays::kIdLabelEdit);
  EXPECT_EQ(label->maxLength(), 69);  // the hidden field: "0 4 2 0 0 " leaves 69 of 79
  label->setText(QStringLiteral("Line"));
  Control<QPushButton>(sheet, CConfigDlg::kIdOk)->click();
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_EQ(Stored(kOrderList, 0), "0 4 2 0 0 Line");
  EXPECT_EQ(Stored(kOrderList, 22), "1 8 0 1 0 Cust #");
}

// A refused sequence puts the spin back on the entry's own number; the
// combo's choice asks about unsaved changes and shows the other display.
TEST_F(Sheet, RefusedSequenceGoesBackAndAnotherDisplayAsks) {
  CConfigDlg sheet(ParseConfigCommandLine("DISPLAY 3"), m_profile, Ports());
  sheet.show();
  auto* sequence = Control<QSpinBox>(sheet, CConfigDisplays::kIdSequence);
  auto* list = Control<QTreeWidget>(sheet, CConfigDisplays::kIdFieldList);
  sequence->setValue(5);
  EXPECT_EQ(sequence->value(), 1);
  sequence->setValue(2);  // swaps with "Qty"
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Quantity ordered");
  EXPECT_EQ(list->currentItem(), list->topLevelItem(1));

  msgbox::Script script({msgbox::IdNo});
  auto* combo = Control<QComboBox>(sheet, CConfigDisplays::kIdDisplayCombo);
  combo->setCurrentIndex(kPriceBook);
  emit combo->activated(kPriceBook);
  EXPECT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(list->topLevelItem(0)->text(0), "Item ID (item # + suffix)");
  EXPECT_EQ(Stored(kDetailedHistorical, 2), "1 30 0 1 0 Description");
}
