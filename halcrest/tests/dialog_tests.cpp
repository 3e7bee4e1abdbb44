// The upgrade dialog's window offscreen: which control shows what in each
// state, that the buttons, Escape and a click during the run reach the
// model, the move's popup, and the About box of the context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "halcrestdlg.h"
#include "halcrestfixture.h"
#include "msgbox.h"
#include "popupdlg.h"
#include "testapp.h"

namespace {

using halcrest::CHalcrestDlgModel;
using State = CHalcrestDlgModel::State;
using halfix::C;
namespace fs = std::filesystem;

class Dialog : public halfix::HalcrestTest {
 protected:
  void SetUp() override {
    HalcrestTest::SetUp();
    testsupport::EnsureApp();
    fs::create_directory(Dir() / "db");
    fs::current_path(Dir() / "db");
  }
  HalcrestFolders Folders() const {
    const CString db = C(Dir() / "db");
    return {db, db, C(Prog()), upfix::kPrefix};
  }
  template <class W>
  static W* Find(QWidget& dlg, int id) {
    return dlg.findChild<W*>(QStringLiteral("id%1").arg(id));
  }
  static QPushButton* Button(QWidget& dlg, int id) { return Find<QPushButton>(dlg, id); }
};

// The controls of the window, their texts, and what each state enables.
TEST_F(Dialog, ControlsShowTheModelInEachState) {
  upfix::Stamp(0x200, 0);
  upfix::MakeOldDatabase(30);
  for (const bool unfinished : {false, true}) {
    SCOPED_TRACE(unfinished ? "unfinished" : "ready");
    settings::WriteProfileInt(CString(upfix::kPrefix) + "Upgrade", "UpgradeRunning", unfinished ? 1 : 0);
    CHalcrestDlg dlg(Folders());
    std::optional<State> state;
    const int result = dlg.Run([&](CHalcrestDlg& d) {
      state = d.Model().GetState();
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.windowTitle(), "Upgrading Databases");
      EXPECT_EQ(Find<QLabel>(d, 1003)->text(), d.Model().UpperText().ToQString());
      EXPECT_EQ(Find<QLabel>(d, 1004)->text(), "Waiting for user input.");
      QProgressBar* tables = Find<QProgressBar>(d, 1001);
      EXPECT_EQ(tables->maximum(), d.Model().Run().totalTables);
      EXPECT_EQ(tables->value(), 0);
      QProgressBar* records = Find<QProgressBar>(d, 1002);
      EXPECT_EQ(records->minimum(), 1);
      EXPECT_EQ(records->maximum(), 100);
      EXPECT_LT(records->value(), records->minimum());  // empty
      EXPECT_EQ(Button(d, 1)->text(), "Start Upgrade");
      EXPECT_EQ(Button(d, 2)->text(), "Cancel Upgrade");
      EXPECT_EQ(Button(d, 1005)->text(), "BackoutUpgrade");
      EXPECT_EQ(Button(d, 1)->isEnabled(), !unfinished);
      EXPECT_EQ(Button(d, 1005)->isEnabled(), unfinished);
      EXPECT_TRUE(Button(d, 2)->isEnabled());
      EXPECT_TRUE(Button(d, 1)->isDefault());
      EXPECT_EQ(Find<QLabel>(d, 1003)->text().contains("BackoutUpgrade"), unfinished);
      d.done(CHalcrestDlgModel::kIdCancel);
    });
    EXPECT_EQ(result, CHalcrestDlgModel::kIdCancel);
    EXPECT_EQ(state, unfinished ? State::Unfinished : State::Ready);
  }
}

// Start runs the upgrade: a Cancel clicked while it runs reaches the model
// at the window's next turn, asks its question (Yes), and the window then
// offers the backout; the backout's click offers Start again, whose run
// ends the dialog with OK.
TEST_F(Dialog, ClicksReachTheModelAlsoDuringTheRun) {
  upfix::Stamp(0x200, 0);
  upfix::MakeOldDatabase(200);
  CHalcrestDlg dlg(Folders());
  msgbox::Script script({msgbox::IdYes});
  bool cancelledShown = false;
  const int result = dlg.Run([&](CHalcrestDlg& d) {
    // Queued now, taken by the run's first turn.
    QTimer::singleShot(0, &d, [&d] { Button(d, 2)->click(); });
    Button(d, 1)->click();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_TRUE(script.Shown()[0].text.str().starts_with("Are you sure that you want to cancel the upgrade"));
    EXPECT_EQ(d.Model().GetState(), State::Unfinished);
    EXPECT_FALSE(Button(d, 1)->isEnabled());
    EXPECT_TRUE(Button(d, 1005)->isEnabled());
    EXPECT_LT(Find<QProgressBar>(d, 1002)->value(), 1);
    cancelledShown = true;
    QTest::mouseClick(Button(d, 1005), Qt::LeftButton);
    EXPECT_EQ(d.Model().GetState(), State::Ready);
    EXPECT_TRUE(Button(d, 1)->isEnabled());
    QTest::keyClick(&d, Qt::Key_Return);  // the default button: Start
  });
  EXPECT_TRUE(cancelledShown);
  EXPECT_EQ(result, CHalcrestDlgModel::kIdOk);
  EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x404);
}

// Escape and closing the window ask whether to leave (No stays); a
// database already current never shows the window.
TEST_F(Dialog, EscapeAndCloseAskBeforeLeaving) {
  upfix::Stamp(0x403, 0);
  CHalcrestDlg dlg(Folders());
  msgbox::Script script({msgbox::IdNo, msgbox::IdNo, msgbox::IdYes});
  const int result = dlg.Run([&](CHalcrestDlg& d) {
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());
    d.close();
    EXPECT_TRUE(d.isVisible());
    Button(d, 2)->click();
  });
  EXPECT_EQ(result, CHalcrestDlgModel::kIdCancel);
  ASSERT_EQ(script.Shown().size(), 3u);
  for (const auto& shown : script.Shown())
    EXPECT_TRUE(shown.text.str().starts_with("Are you sure that you want to leave the upgrade program?"));

  upfix::Stamp(0x404, 4);
  CHalcrestDlg current(Folders());
  bool shown = false;
  EXPECT_EQ(current.Run([&](CHalcrestDlg&) { shown = true; }), CHalcrestDlgModel::kIdOk);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shown);
  EXPECT_FALSE(current.isVisible());
}

// The move shows its popup over the desktop and closes it.
TEST_F(Dialog, MoveShowsItsPopupAndClosesIt) {
  upfix::Stamp(0x303, 0);
  halfix::MakeTable(Prog() / "ORDER.DB", "old order");
  CHalcrestDlg dlg(Folders());
  bool shownDuringMove = false;
  dlg.Model();  // the popup is made with the window, not shown
  EXPECT_FALSE(dlg.InfoPopup().IsCreated());
  const int result = dlg.Run([&](CHalcrestDlg& d) {
    shownDuringMove = d.InfoPopup().Message().startsWith("Moving File ORDER.DB to ");
    EXPECT_FALSE(d.InfoPopup().IsCreated());
    EXPECT_FALSE(d.InfoPopup().isVisible());
    d.done(CHalcrestDlgModel::kIdCancel);
  });
  EXPECT_EQ(result, CHalcrestDlgModel::kIdCancel);
  EXPECT_TRUE(shownDuringMove);
  EXPECT_TRUE(fs::exists(Dir() / "db" / "ORDER.DB"));
}

// The context menu holds the About item, which shows the program's box.
TEST_F(Dialog, ContextMenuShowsTheAboutBox) {
  upfix::Stamp(0x403, 0);
  CHalcrestDlg dlg(Folders());
  QString caption, text;
  dlg.Run([&](CHalcrestDlg& d) {
    const QList<QAction*> items = d.ContextMenu()->actions();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), "&About Halcrest...");
    QTimer::singleShot(0, [&] {
      auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(about, nullptr);
      caption = about->windowTitle();
      text = about->Text().ToQString();
      about->accept();
    });
    items[0]->trigger();
    d.done(CHalcrestDlgModel::kIdCancel);
  });
  EXPECT_EQ(caption, "About Halcrest");
  EXPECT_EQ(text, "Halcrest Version 1.0");
}

}  // namespace
