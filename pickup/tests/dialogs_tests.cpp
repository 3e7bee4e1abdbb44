// The pickup's header, pickup-from, reason and invoice windows offscreen,
// worked as a user works them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "headerdlg.h"
#include "invoiceseldlg.h"
#include "msgbox.h"
#include "pickupfixture.h"
#include "pickups.h"
#include "reasonseldlg.h"
#include "shiptodlg.h"
#include "testapp.h"

namespace {

class PickupDialogs : public PickupTablesTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    PickupTablesTest::SetUp();
    PutCustomer(Customer());
    PutReasons();
    CCustShipTo s = ShipTo("C00001", "01");
    s.TaxJurisdiction = "WI    ";
    Put<CCustShipToDB>(s);
    PutTax("WI    ", "WISCONSIN");
  }

  template <class W>
  static void When(std::function<void(W&)> act) {
    testsupport::WhenModal<W>(std::move(act));
  }
  template <class T, class W>
  static T* Find(W& w, int id) {
    return qobject_cast<T*>(w.Control(id));
  }
};

// The header shows both addresses and the reasons; the calendar draws the
// route days bold and a day picked there becomes the pickup date at 00:00.
TEST_F(PickupDialogs, HeaderCalendarMarksRouteDays) {
  PutRoute("C00001", "01", 5);  // Fridays
  pickup::CHdrModel m("C00001");
  pickup::CHdrDlg d(m, nullptr);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Header Data");
  EXPECT_EQ(Find<QLabel>(d, pickup::CHdrDlg::kIdCustomer)->text(), "C00001");
  EXPECT_EQ(Find<QLabel>(d, pickup::CHdrDlg::kIdCreditName)->text(), "CORNER DELI\n(414) 555-0100\n(414) 555-0199");
  EXPECT_EQ(Find<QLabel>(d, pickup::CHdrDlg::kIdPickupName)->text(), "WAREHOUSE\n(262) 555-0123\n(262) 555-0124");
  auto* reason = Find<QComboBox>(d, pickup::CHdrDlg::kIdReason);
  ASSERT_EQ(reason->count(), 2);
  EXPECT_EQ(reason->currentText(), "CR - REFUSED");
  auto* date = Find<QDateTimeEdit>(d, pickup::CHdrDlg::kIdPickupDate);
  EXPECT_EQ(date->date(), QDate(2024, 6, 14));  // the next Friday

  auto* calendar = Find<QCalendarWidget>(d, pickup::CHdrDlg::kIdCalendar);
  EXPECT_FALSE(calendar->isVisible());
  QTest::mouseClick(Find<QPushButton>(d, pickup::CHdrDlg::kIdCalendarButton), Qt::LeftButton);
  ASSERT_TRUE(calendar->isVisible());
  EXPECT_EQ(calendar->selectedDate(), QDate(2024, 6, 14));
  EXPECT_EQ(calendar->dateTextFormat(QDate(2024, 6, 21)).fontWeight(), QFont::Bold);
  EXPECT_NE(calendar->dateTextFormat(QDate(2024, 6, 20)).fontWeight(), QFont::Bold);
  calendar->setCurrentPage(2024, 7);  // another month is marked as it comes up
  EXPECT_EQ(calendar->dateTextFormat(QDate(2024, 7, 26)).fontWeight(), QFont::Bold);

  calendar->setSelectedDate(QDate(2024, 6, 20));
  EXPECT_EQ(m.PickupDate, qclock::FromLocal(2024, 6, 20, 0, 0, 0));
  EXPECT_EQ(date->date(), QDate(2024, 6, 20));
  QTest::mouseClick(Find<QPushButton>(d, pickup::CHdrDlg::kIdCalendarButton), Qt::LeftButton);
  EXPECT_FALSE(calendar->isVisible());
}

// OK refuses an empty reason with the message and keeps the dialog open with
// what was typed; a typed reason closes it with its first two characters.
TEST_F(PickupDialogs, HeaderOkTakesTheTypedValues) {
  pickup::CHdrModel m("C00001");
  When<pickup::CHdrDlg>([](pickup::CHdrDlg& d) {
    auto* reason = Find<QComboBox>(d, pickup::CHdrDlg::kIdReason);
    reason->setEditText(QString());
    QTest::keyClicks(Find<QWidget>(d, pickup::CHdrDlg::kIdInstructions), "side door");
    {
      msgbox::Script boxes;
      QTest::mouseClick(Find<QPushButton>(d, pickup::CHdrDlg::kIdOk), Qt::LeftButton);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text, "Reason selection is required");
    }
    EXPECT_TRUE(d.isVisible());
    QTest::keyClicks(reason->lineEdit(), "zq damaged");
    msgbox::Script boxes;
    QTest::mouseClick(Find<QPushButton>(d, pickup::CHdrDlg::kIdOk), Qt::LeftButton);
    EXPECT_TRUE(boxes.Shown().empty());
  });
  EXPECT_EQ(pickup::RunHeaderDialog(m, nullptr), msgbox::IdOk);
  EXPECT_EQ(m.Reason, "zq");
  EXPECT_EQ(m.Instructions, "SIDE DOOR");
}

// "Edit Pickup" opens the editor captioned for the pickup on the current
// pickup-from; an edit there comes back into the header's blocks without
// the predefined code.
TEST_F(PickupDialogs, EditPickupFrom) {
  pickup::CHdrModel m("C00001");
  When<pickup::CHdrDlg>([](pickup::CHdrDlg& d) {
    When<CShipToEditDlg>([](CShipToEditDlg& e) {
      EXPECT_EQ(e.windowTitle(), "Edit Pickup From");
      auto* name = Find<QLineEdit>(e, CShipToEditDlg::kIdName);
      EXPECT_EQ(name->text(), "WAREHOUSE");
      name->setText("YARD");
      auto* state = Find<QLineEdit>(e, CShipToEditDlg::kIdState);
      state->clear();
      QTest::keyClicks(state, "mn");
      msgbox::Script boxes;
      QTest::mouseClick(Find<QPushButton>(e, CShipToEditDlg::kIdOk), Qt::LeftButton);
      EXPECT_TRUE(boxes.Shown().empty());
    });
    QTest::mouseClick(Find<QPushButton>(d, pickup::CHdrDlg::kIdEditPickup), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(d, pickup::CHdrDlg::kIdPickupName)->text(), "YARD\n(262) 555-0123\n(262) 555-0124");
    EXPECT_TRUE(Find<QLabel>(d, pickup::CHdrDlg::kIdPickupAddress)->text().endsWith("\nMN 53403-1234"));
    d.reject();
  });
  EXPECT_EQ(pickup::RunHeaderDialog(m, nullptr), msgbox::IdCancel);
  EXPECT_EQ(m.PickupFrom().Code, "");
  CPickup p;
  m.ApplyTo(p);
  EXPECT_EQ(p.State, "MN");
}

// The reason window: its caption and item, the line's reason selected, and
// OK with a reason picked from the list.
TEST_F(PickupDialogs, ReasonSelection) {
  pickup::CReasonSelModel m("A100        ", "CS ", "WINGS", "DM", "");
  When<pickup::CReasonSel>([](pickup::CReasonSel& d) {
    EXPECT_EQ(d.windowTitle(), "Select Pickup Reason");
    EXPECT_EQ(Find<QLabel>(d, pickup::CReasonSel::kIdItem)->text(), "A100 - CS : WINGS");
    auto* reason = Find<QComboBox>(d, pickup::CReasonSel::kIdReason);
    EXPECT_EQ(reason->currentText(), "DM - DAMAGED");
    reason->setCurrentIndex(0);
    QTest::keyClicks(Find<QLineEdit>(d, pickup::CReasonSel::kIdComment), "Torn");
    QTest::mouseClick(Find<QPushButton>(d, pickup::CReasonSel::kIdOk), Qt::LeftButton);
  });
  EXPECT_EQ(pickup::RunReasonSelection(m, nullptr), msgbox::IdOk);
  EXPECT_EQ(m.Reason, "CR");
  EXPECT_EQ(m.Comment, "Torn");
}

// The invoice window lists the lines in columns in the model's order; OK
// without a row says so, OK on a row chooses it.
TEST_F(PickupDialogs, InvoiceSelection) {
  PutUnit("A100", "CS", 12.0f);
  PutHistory("C00001", "20000010", kNow, {{"A100", "CS", 1, 2}});
  PutHistory("C00001", "10000010", kNow, {{"A100", "CS", 4, 3, true}});
  pickup::CInvoiceSelModel m("C00001", "A100", "CS");
  When<pickup::CInvoiceSelDlg>([](pickup::CInvoiceSelDlg& d) {
    auto* list = Find<QTreeWidget>(d, pickup::CInvoiceSelDlg::kIdList);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "10000010");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "   4");
    EXPECT_EQ(list->topLevelItem(0)->text(5), "Yes");
    EXPECT_EQ(list->headerItem()->text(5), "Sub?");
    {
      msgbox::Script boxes;
      QTest::mouseClick(Find<QPushButton>(d, pickup::CInvoiceSelDlg::kIdOk), Qt::LeftButton);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text, "Invoice Selection Is Required");
    }
    list->setCurrentItem(list->topLevelItem(1));
    QTest::mouseClick(Find<QPushButton>(d, pickup::CInvoiceSelDlg::kIdOk), Qt::LeftButton);
  });
  EXPECT_EQ(pickup::RunInvoiceSelection(m, nullptr), msgbox::IdOk);
  EXPECT_EQ(m.Invoice(), "20000010");
  EXPECT_EQ(m.InvoiceLine(), 1);
}

}  // namespace
