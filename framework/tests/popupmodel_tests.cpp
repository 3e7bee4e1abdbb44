// The popups' rules without windows.
#include <gtest/gtest.h>

#include "popupmodel.h"

namespace {

TEST(PopupPlacement, CentresOnTheParentAndNeverGoesOffTheTopLeft) {
  // A popup bigger than a parent in the screen's corner: at 0, 0.
  EXPECT_EQ(framework::CentredPosition(QRect(0, 0, 300, 200), QRect(0, 0, 100, 50)), QPoint(0, 0));
  // Centred: (100 + 500 - 200 + 1) / 2, (50 + 350 - 100 + 1) / 2.
  EXPECT_EQ(framework::CentredPosition(QRect(0, 0, 200, 100), QRect(100, 50, 400, 300)), QPoint(200, 150));
  // Odd sizes round as the integer division does.
  EXPECT_EQ(framework::CentredPosition(QRect(0, 0, 101, 51), QRect(0, 0, 200, 100)), QPoint(50, 25));
}

TEST(PopupState, ShowTwiceMakesOneWindowAndCancelIsClearedByTheNextShow) {
  framework::CPopupModel m(true);
  EXPECT_FALSE(m.OnClose());  // never shown: nothing to close
  EXPECT_TRUE(m.OnShow());
  EXPECT_FALSE(m.OnShow());  // only the focus
  m.OnCancel();
  EXPECT_TRUE(m.Cancelled());
  EXPECT_TRUE(m.Created());  // hidden, not destroyed
  EXPECT_FALSE(m.OnShow());
  EXPECT_FALSE(m.Cancelled());
  EXPECT_TRUE(m.OnClose());
  EXPECT_TRUE(m.OnShow());  // afresh after Close
}

TEST(AboutBox, CaptionAndVersion) {
  framework::CAboutModel about("ORDER");
  EXPECT_EQ(about.caption, CString("About ORDER"));
  EXPECT_EQ(about.text, CString("ORDER Version 4.04, Build 4"));
}

}  // namespace
