// The header, ship-to and payment windows offscreen, worked as a user works
// them, through the library's exports where they have one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "apptest.h"
#include "hdrdlg.h"
#include "headerfixture.h"
#include "msgbox.h"
#include "orders.h"
#include "paymentdlg.h"
#include "qtdialogs.h"
#include "shiptodlg.h"
#include "testapp.h"
#include "vitrel.h"
#include "vitrelapp.h"

namespace {

class HeaderDialog : public HeaderTablesTest {
 protected:
  void SetUp() override {
    EnsureApp();
    InstallQtVitrelDialogs();
    HeaderTablesTest::SetUp();
    PutCustomer(Customer());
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

// CreateOrderHeader: OK hands the header and the hold flag to the caller's
// order; the PO typed is upper-cased and cut to its typing limit.
TEST_F(HeaderDialog, CreateOrderHeaderFillsTheOrderOnOk) {
  COrder order;
  unsigned char hold = 7;
  When<CHdrDlg>([](CHdrDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Header Data");
    EXPECT_EQ(Find<QLabel>(d, CHdrDlg::kIdBillName)->text(), "CORNER DELI\n(414) 555-0100\n(414) 555-0199");
    EXPECT_EQ(Find<QLabel>(d, CHdrDlg::kIdShipName)->text(), "SAME\n\n");
    QLineEdit* po = Find<QLineEdit>(d, CHdrDlg::kIdPONumber);
    QTest::keyClicks(po, "po12345678901");
    EXPECT_EQ(po->text(), "PO1234567");
    QTest::mouseClick(Find<QCheckBox>(d, CHdrDlg::kIdCash), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdOk), Qt::LeftButton);
  });
  int result = 0;
  {
    msgbox::Script boxes;
    result = CreateOrderHeader("C00001", &order, &hold, 1, nullptr);
    EXPECT_TRUE(boxes.Shown().empty());
  }
  EXPECT_EQ(result, VITREL_IDOK);
  EXPECT_EQ(order.CustomerNumber, "C00001");
  EXPECT_EQ(order.CustomerName, "CORNER DELI");
  EXPECT_EQ(order.PONumber, "PO1234567");
  EXPECT_EQ(order.ShipDate, kNow + kDay);
  EXPECT_EQ(order.CashFlag, 'Y');
  EXPECT_EQ(order.ShipToName, "SAME");
  EXPECT_EQ(hold, 0);
  EXPECT_FALSE(order.Changed);
}

// Cancel, and a dialog that may not be accepted, change nothing; a missing
// order is refused with -1 and no window.
TEST_F(HeaderDialog, CancelAndNoOkLeaveTheOrder) {
  COrder order;
  order.CustomerNumber = "C00001";
  order.PONumber = "KEEP";
  unsigned char hold = 1;
  When<CHdrDlg>([](CHdrDlg& d) {
    EXPECT_FALSE(Find<QPushButton>(d, CHdrDlg::kIdOk)->isEnabled());
    QTest::keyClicks(Find<QLineEdit>(d, CHdrDlg::kIdPONumber), "X");
    QTest::keyClick(&d, Qt::Key_Return);  // no default action without OK
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  EXPECT_EQ(ViewOrderHeader(&order, &hold, 0, nullptr), VITREL_IDCANCEL);
  EXPECT_EQ(order.PONumber, "KEEP");
  EXPECT_EQ(hold, 1);
  EXPECT_EQ(CreateOrderHeader("C00001", nullptr, &hold, 1, nullptr), -1);
  EXPECT_EQ(ViewOrderHeader(&order, nullptr, 1, nullptr), -1);
}

// ViewOrderHeader: OK without a change leaves the order unmarked; a refused
// OK keeps the window up with the message.
TEST_F(HeaderDialog, ViewOrderHeaderMarksOnlyChanges) {
  COrder order;
  order.CustomerNumber = "C00001";
  order.ShipDate = kNow + 2 * kDay;
  order.ShipToName = "SAME";
  order.PONumber = "ABCDEFGHIJKL";  // longer than what may be typed
  unsigned char hold = 0;
  When<CHdrDlg>([](CHdrDlg& d) { QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdOk), Qt::LeftButton); });
  EXPECT_EQ(ViewOrderHeader(&order, &hold, 1, nullptr), VITREL_IDOK);
  EXPECT_FALSE(order.Changed);
  EXPECT_EQ(order.PONumber, "ABCDEFGHIJKL");

  order.ShipDate = kNow;  // today: below the minimum
  When<CHdrDlg>([](CHdrDlg& d) {
    QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdOk), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    Find<QDateEdit>(d, CHdrDlg::kIdShipDate)->setDate(QDate(2024, 6, 14));
    QTest::mouseClick(Find<QCheckBox>(d, CHdrDlg::kIdHold), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdOk), Qt::LeftButton);
  });
  msgbox::Script boxes;
  EXPECT_EQ(ViewOrderHeader(&order, &hold, 1, nullptr), VITREL_IDOK);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Ship Date must be at least 06/13/24.");
  EXPECT_TRUE(order.Changed);
  EXPECT_EQ(hold, 1);
  EXPECT_EQ(order.ShipDate, qclock::FromLocal(2024, 6, 14, 10, 0, 0));  // the time of day kept
}

// The ship-to editor from the header: a predefined ship-to picked, OK, and
// the header shows it and hands back its code.
TEST_F(HeaderDialog, EditShipToPicksAPredefinedShipTo) {
  CCustShipTo s = ShipTo("C00001", "01");
  s.TaxJurisdiction = "WI    ";
  Put<CCustShipToDB>(s);
  std::filesystem::remove("CUSTRTE.DB");
  PutTax("WI    ", "WISCONSIN");
  COrder order;
  order.CustomerNumber = "C00001";
  order.ShipDate = kNow + kDay;
  order.ShipToName = "SAME";
  unsigned char hold = 0;
  When<CHdrDlg>([](CHdrDlg& d) {
    When<CShipToEditDlg>([](CShipToEditDlg& e) {
      EXPECT_EQ(e.windowTitle(), "Edit Ship To");
      auto* combo = Find<QComboBox>(e, CShipToEditDlg::kIdPredefined);
      ASSERT_EQ(combo->count(), 1);
      EXPECT_EQ(combo->currentIndex(), -1);
      combo->showPopup();
      combo->setCurrentIndex(0);
      combo->hidePopup();
      EXPECT_EQ(Find<QLineEdit>(e, CShipToEditDlg::kIdName)->text(), "WAREHOUSE");
      EXPECT_EQ(Find<QLabel>(e, CShipToEditDlg::kIdTaxDescription)->text(), "WISCONSIN");
      // Letters typed in the phone go at once.
      QLineEdit* phone = Find<QLineEdit>(e, CShipToEditDlg::kIdPhone);
      phone->clear();
      QTest::keyClicks(phone, "2a6b2-555-0123");
      EXPECT_EQ(phone->text(), "262-555-0123");
      phone->setText("(262) 555-0123");  // as stored, so that the code is kept
      QTest::mouseClick(Find<QPushButton>(e, CShipToEditDlg::kIdOk), Qt::LeftButton);
    });
    QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdEditShipTo), Qt::LeftButton);
    EXPECT_EQ(Find<QLabel>(d, CHdrDlg::kIdShipName)->text(), "WAREHOUSE\n(262) 555-0123\n(262) 555-0124");
    QTest::mouseClick(Find<QPushButton>(d, CHdrDlg::kIdOk), Qt::LeftButton);
  });
  msgbox::Script boxes;
  EXPECT_EQ(ViewOrderHeader(&order, &hold, 1, nullptr), VITREL_IDOK);
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(order.ShipToCode, "01");
  EXPECT_EQ(order.ShipToAddress[1], "GATE 2");
  EXPECT_TRUE(order.Changed);
}

// Payment posting: a click on a "Pay?" cell ticks the invoice and the check
// pays what the cash does not; Save Payment writes the day's record.
TEST_F(HeaderDialog, PaymentPostingTogglesAndSaves) {
  PutAr("C00001", "INV120", "DI", 120.0f, kNow - 5 * kDay);
  MakeTable<CCustCollectionDB>();
  CCustCollectEditDlg dlg("C00001", nullptr);
  dlg.show();
  QLineEdit* cash = Find<QLineEdit>(dlg, CCustCollectEditDlg::kIdCash);
  cash->setText("20");
  CArListCtrl* list = dlg.List();
  ASSERT_EQ(list->GetItemCount(), 1);
  EXPECT_EQ(list->GetItemText(0, CArInvoiceList::kPay), "No");
  const QRect cell = list->visualItemRect(list->topLevelItem(0));
  const int x = list->columnViewportPosition(CArInvoiceList::kPay) + 5;
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
  EXPECT_EQ(list->GetItemText(0, CArInvoiceList::kPay), "Yes");
  EXPECT_EQ(Find<QLineEdit>(dlg, CCustCollectEditDlg::kIdCheckAmount)->text(), "100.00");
  EXPECT_EQ(Find<QLineEdit>(dlg, CCustCollectEditDlg::kIdTotalPayment)->text(), "120");
  // A click elsewhere in the row only selects.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, cell.center().y()));
  EXPECT_EQ(list->GetItemText(0, CArInvoiceList::kPay), "Yes");
  EXPECT_FALSE(Find<QPushButton>(dlg, CCustCollectEditDlg::kIdPayAll + 1)->isVisible());  // no limits

  msgbox::Script boxes;
  QTest::mouseClick(Find<QPushButton>(dlg, CCustCollectEditDlg::kIdSave), Qt::LeftButton);
  ASSERT_EQ(boxes.Shown().size(), 1u);  // a check without its number
  EXPECT_EQ(boxes.Shown()[0].text, "Check Number is Required when posting check amounts.");
  QTest::keyClicks(Find<QLineEdit>(dlg, CCustCollectEditDlg::kIdCheckNumber), "7001");
  QTest::mouseClick(Find<QPushButton>(dlg, CCustCollectEditDlg::kIdSave), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  CCustCollectionDB db;
  CCustCollection c;
  ASSERT_EQ(db.Open(), 0);
  ASSERT_EQ(db.GetRecord(c, "C00001", "20240612"), 0);
  EXPECT_DOUBLE_EQ(c.CheckAmount, 100.0);
  EXPECT_DOUBLE_EQ(c.CashAmount, 20.0);
  EXPECT_EQ(c.CheckNumber, "7001");
}

}  // namespace

int main(int argc, char** argv) {
  // The library's first call makes its database folder current: with no
  // profile, Documents "Quintar 32" of a home of the test's own, before any
  // test enters its scratch folder.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QTemporaryDir home;
  setenv("HOME", home.filePath("home").toLocal8Bit().constData(), 1);
  setenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit().constData(), 1);
  setenv("XDG_CONFIG_HOME", home.filePath("xdg").toLocal8Bit().constData(), 1);
  EnsureApp();
  VitrelApp();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
