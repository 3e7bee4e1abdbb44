// The popups' windows: one window per popup, Escape's flag, the placement
// and the status window's line.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "popupdlg.h"
#include "testapp.h"

namespace {

class PopupTest : public testing::Test {
 protected:
  void SetUp() override { testsupport::EnsureApp(); }
};

TEST_F(PopupTest, ShowTwiceGivesOneWindowAndCloseOnANewPopupDoesNothing) {
  QWidget parent;
  parent.setGeometry(200, 200, 600, 400);
  parent.show();
  CPopupDlg popup(1200, true);
  popup.Close();  // never shown
  EXPECT_FALSE(popup.IsCreated());
  EXPECT_FALSE(popup.isVisible());

  const int before = QApplication::topLevelWidgets().size();
  QWidget* first = popup.Show(&parent);
  QWidget* second = popup.Show(&parent);
  EXPECT_EQ(first, &popup);
  EXPECT_EQ(second, &popup);
  EXPECT_TRUE(popup.isVisible());
  EXPECT_LE(QApplication::topLevelWidgets().size(), before + 1);
  popup.Close();
  EXPECT_FALSE(popup.isVisible());
  EXPECT_FALSE(popup.IsCreated());
}

// The update progress stops on the flag: Escape must set it, and the next
// Show must clear it, or the next update would stop at once.
TEST_F(PopupTest, EscapeHidesAndFlagsAndTheNextShowClearsTheFlag) {
  CPopupDlg popup(1200, false);
  popup.Show(nullptr);
  QTest::keyClick(&popup, Qt::Key_Escape);
  EXPECT_TRUE(popup.IsCancelled());
  EXPECT_FALSE(popup.isVisible());
  EXPECT_TRUE(popup.IsCreated());
  popup.Show(nullptr);
  EXPECT_FALSE(popup.IsCancelled());
  // Still hidden: its owner closes it to show it afresh.
  EXPECT_FALSE(popup.isVisible());
  popup.Close();
  popup.Show(nullptr);
  EXPECT_TRUE(popup.isVisible());
  popup.Close();
}

TEST_F(PopupTest, APopupBiggerThanItsParentInTheCornerSitsAtTheCorner) {
  QWidget parent;
  parent.setGeometry(0, 0, 60, 40);
  parent.show();
  CPopupDlg popup(1200, true);
  popup.setMinimumSize(300, 200);
  popup.Show(&parent);
  EXPECT_EQ(popup.frameGeometry().topLeft(), QPoint(0, 0));
  popup.Close();
}

TEST_F(PopupTest, InfoWindowShowsItsLineCentredOnItsParent) {
  QWidget parent;
  parent.setGeometry(100, 100, 800, 600);
  parent.show();
  CInfoDlg info;
  info.SetMessage("Cleaning Up Databases");
  info.Show(&parent);
  EXPECT_TRUE(info.isVisible());
  EXPECT_EQ(info.Message(), QString("Cleaning Up Databases"));
  const QRect r = info.frameGeometry();
  EXPECT_NEAR(r.center().x(), parent.frameGeometry().center().x(), 2);
  EXPECT_NEAR(r.center().y(), parent.frameGeometry().center().y(), 2);
  // Wide enough for its longest line.
  const QLabel* label = info.findChild<QLabel*>();
  ASSERT_NE(label, nullptr);
  info.SetMessage("Terminating Active Communications");
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(info.Message()));
  info.Close();
  EXPECT_FALSE(info.isVisible());
  info.Show(&parent);
  EXPECT_TRUE(info.isVisible());
  info.Close();
}

TEST_F(PopupTest, AboutBoxNamesTheProgramAndItsVersion) {
  CAboutDlg about("ORDER");
  EXPECT_EQ(about.windowTitle(), QString("About ORDER"));
  const QLabel* text = about.findChild<QLabel*>("aboutText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QString("ORDER Version 4.04, Build 4"));
}

}  // namespace
