// The review dialogs offscreen: which control shows what, that the buttons
// reach the models, that a row is completed when it is first drawn and
// that differences are drawn red.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "beep.h"
#include "confreviewdlgs.h"
#include "conftest.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "testapp.h"

namespace {

using conftest::AddLaptopOrder;
using conftest::Fixture;
using conftest::WriteFile;

class ConfReviewView : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    testsupport::EnsureApp();
    framework::SetBeepHandler([this] { ++m_beeps; });
    qclock::PinNow(qclock::FromLocal(2024, 6, 20, 9, 0, 0));
  }
  void TearDown() override {
    framework::SetBeepHandler({});
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }
  template <class T>
  static T* Find(QWidget& dialog, int id) {
    T* w = dialog.findChild<T*>(QStringLiteral("id%1").arg(id));
    EXPECT_TRUE(w) << id;
    return w;
  }
  int m_beeps = 0;
};

// The list shows the model's rows in its five columns with the first row
// selected; Delete asks about an unreviewed confirmation and, answered No,
// beeps and stays; Review ends the dialog with the chosen file.
TEST_F(ConfReviewView, SelectionShowsTheListAndEndsWithTheChosenFile) {
  WriteFile("CONFS/CONF.HDR", "1NCONFS\\CONF.001 CONF0615.TXT\n2YCONFS\\CONF.002 CONF0616.XML\n");
  WriteFile("CONFS/CONF.001", Fixture("report.txt"));
  WriteFile("CONFS/CONF.002", Fixture("report.xml"));
  CConfSelModel model;
  CConfSelDlg dialog(model);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), "Confirmation Selection");
  QTableWidget* list = Find<QTableWidget>(dialog, CConfSelModel::kIdList);
  ASSERT_EQ(list->rowCount(), 2);
  ASSERT_EQ(list->columnCount(), 5);
  EXPECT_EQ(list->horizontalHeaderItem(3)->text(), "Remote Filename");
  EXPECT_EQ(list->item(1, 1)->text(), "Reviewed");
  EXPECT_EQ(list->item(1, 2)->text(), "06/15/2024");
  EXPECT_EQ(list->item(0, 4)->text(), "CONFS\\CONF.001");
  EXPECT_EQ(list->columnWidth(0), 40);
  EXPECT_TRUE(list->item(0, 0)->isSelected());

  msgbox::Script boxes({msgbox::IdNo});
  Find<QPushButton>(dialog, CConfSelModel::kIdDelete)->click();
  EXPECT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(m_beeps, 1);
  EXPECT_TRUE(dialog.isVisible());

  list->selectRow(1);
  Find<QPushButton>(dialog, CConfSelModel::kIdReview)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), CConfSelModel::kIdReview);
  EXPECT_EQ(model.LocalPath(), "CONFS\\CONF.002");
}

// The review's texts and lists follow the shown order; the rows are two
// character lines high; a row is completed once drawn; a difference is
// drawn red and an equal row has no red at all; the ends only beep.
TEST_F(ConfReviewView, ReviewShowsOrderByOrderAndDrawsDifferencesRed) {
  WriteFile("CONFS/CONF.001", Fixture("report.txt"));
  AddLaptopOrder(1, "20240614093000", 'N',
                 {{"PLAIN0000001", "CAS", 2, 13.33f, "P2"}, {"MATRIX100001", "CAS", 5, 12.0f, "MN"}});
  CRevConfDlg dialog("CONFS\\CONF.001", "CONF0615.TXT");
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.windowTitle(), "Review Confirmation");
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdOrderText)->text(), "000123\n300001");
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdShipText)->text(), "06/17/2024\nHarbor Street Deli");
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdFileText)->text(), "CONFS\\CONF.001");
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdDateText)->text(), "06/15/24 10:30:15");
  QListWidget* messages = Find<QListWidget>(dialog, CRevConfModel::kIdMessages);
  ASSERT_EQ(messages->count(), 2);
  EXPECT_EQ(messages->item(1)->text(), "Credit limit exceeded");
  QListWidget* lines = Find<QListWidget>(dialog, CRevConfModel::kIdLines);
  ASSERT_EQ(lines->count(), 3);
  EXPECT_EQ(lines->item(0)->text(), "  1\tPLAIN0000001\tCAS");
  EXPECT_EQ(dialog.RowHeight(), static_cast<int>(2.25 * lines->fontMetrics().height()));
  EXPECT_EQ(lines->visualItemRect(lines->item(0)).height(), dialog.RowHeight());

  const QImage image = lines->viewport()->grab().toImage();
  EXPECT_TRUE(dialog.Model().Confirmation().Lines[0].LookedUp);
  auto redIn = [&](int row) {
    const QRect r = lines->visualItemRect(lines->item(row)).intersected(image.rect());
    int red = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (image.pixelColor(x, y) == QColor(255, 0, 0)) ++red;
    return red;
  };
  EXPECT_EQ(redIn(0), 0);  // 2 at 13.33 P2 on both sides
  EXPECT_GT(redIn(1), 0);  // the laptop ordered 5
  EXPECT_GT(redIn(2), 0);  // a line the laptop did not have

  Find<QPushButton>(dialog, CRevConfModel::kIdPrevious)->click();
  EXPECT_EQ(m_beeps, 1);
  Find<QPushButton>(dialog, CRevConfModel::kIdNext)->click();
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdOrderText)->text(), "000124\n300002");
  EXPECT_EQ(messages->count(), 0);
  EXPECT_EQ(lines->count(), 1);
  Find<QPushButton>(dialog, CRevConfModel::kIdNext)->click();
  Find<QPushButton>(dialog, CRevConfModel::kIdNext)->click();
  EXPECT_EQ(m_beeps, 2);
  EXPECT_EQ(Find<QLabel>(dialog, CRevConfModel::kIdOrderText)->text(), "UNKNOWN0\nUNKNOWN");
  EXPECT_EQ(messages->item(0)->text(), "Order Not Processed");

  Find<QPushButton>(dialog, CRevConfModel::kIdClose)->click();
  EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
