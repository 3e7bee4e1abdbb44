// The real inventory program from start to exit, offscreen, over the demo
// distributor's database, started for a customer as the order program
// starts it: counts typed into the first two rows, par levels after Par
// Levels, Create Order through the menu with its review and the order
// header confirmed in their dialogs, and Exit. Then the counts are looked
// for in INVITEM.DB and the order where the order program and the host
// exchange read it: ORDER.DB and ORDRITEM.DB.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "catalogue.h"
#include "demosetup.h"
#include "invcells.h"
#include "inventorydoc.h"
#include "inventoryframe.h"
#include "inventoryprogram.h"
#include "inventoryview.h"
#include "msgbox.h"
#include "orders.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "scripteduser.h"
#include "settings.h"

using namespace inventory;

namespace {

// "Blue Door Cafe" of the demo.
constexpr const char* kCustomer = "100110";
// The counts and par levels of the first two rows: the first is 7 below
// par, the second above it.
constexpr int kCounts[] = {3, 12};
constexpr int kPar = 10;

// The item of any of the frame's menus.
QAction* MenuAction(CMainFrame& frame, const QString& item) { return testsupport::MenuAction(frame, QString(), item); }

enum class UserStep { Count, ParLevels, CreateOrder, Review, Header, Exit, Done };

// Plays the user through the counts, the par levels and the order they make.
class User : public testsupport::ScriptedUser<UserStep> {
 public:
  using Step = UserStep;

  explicit User(CMainFrame& frame) : ScriptedUser(Step::Count, Step::Done), m_frame(frame) {}
  CString Item(int row) const { return m_items[static_cast<size_t>(row)]; }

 private:
  // Types the values into the first rows' cells, as a user would.
  bool Type(const int* values) {
    CInventoryView* view = m_frame.InventoryView();
    for (int row = 0; row < 2; ++row) {
      CInvEditBox* cell = view ? view->CountCellOfRow(row) : nullptr;
      if (!cell) return false;
      cell->selectAll();
      QTest::keyClicks(cell, QString::number(values[row]));
    }
    return true;
  }

  // A dialog under the one just answered comes back as the active one: each
  // is answered once.
  bool WasAnswered(QWidget* modal) const override { return m_handled.contains(modal); }

  void OnDialog(QWidget* modal) override {
    m_handled.insert(modal);
    QPointer<QWidget> dialog(modal);
    if (modal->inherits("inventory::CGenOrderDlg")) {
      if (At() != Step::Review) return Fault("order review out of turn");
      Next(Step::Header);
      Post([this, dialog] {
        if (!dialog) return;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
          if (b->text() == "Create Order") return QTest::mouseClick(b, Qt::LeftButton);
        Fault("the review has no Create Order");
      });
      return;
    }
    if (modal->inherits("CHdrDlg")) {
      if (At() != Step::Header) return Fault("order header out of turn");
      Next(Step::Exit);
      Post([this, dialog] {
        auto* ok = dialog ? dialog->findChild<QPushButton*>(QStringLiteral("id1")) : nullptr;
        if (!ok) return Fault("the header has no OK");
        QTest::mouseClick(ok, Qt::LeftButton);
      });
      return;
    }
    Fault("unexpected dialog " + std::string(modal->metaObject()->className()));
  }

  void OnFrame() override {
    CInventoryDoc& doc = m_frame.Doc();
    switch (At()) {
      case Step::Count: {
        if (!doc.IsOrderOpen()) return;
        if (doc.GetCustomerNumber() != kCustomer) return Fault("not the customer of the command line");
        if (doc.GetLineCount() < 2) return Fault("the demo customer has fewer than two items");
        for (int row = 0; row < 2; ++row) m_items.push_back(TrimBlanks(doc.GetLine(row)->m_itemKey.Left(12)));
        if (!Type(kCounts)) return Fault("no count cells");
        return Trigger(MenuAction(m_frame, "P&ar Levels"), "Par Levels", Step::ParLevels);
      }
      case Step::ParLevels: {
        if (!doc.IsParLevelMode()) return;
        const int levels[] = {kPar, kPar};
        if (!Type(levels)) return Fault("no par level cells");
        return Trigger(MenuAction(m_frame, "C&reate Order"), "Create Order", Step::Review);
      }
      case Step::Exit: {
        QAction* exit = MenuAction(m_frame, "E&xit Inventory");
        if (!exit) return Fault("no Exit Inventory");
        Next(Step::Done);
        Post([exit] { exit->trigger(); });
        return;
      }
      default: return;
    }
  }

  CMainFrame& m_frame;
  QSet<QWidget*> m_handled;
  std::vector<CString> m_items;
};

class InventoryEndToEndTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    const demosetup::Result demo = demosetup::Make((Dir() / "demo").string());
    for (const std::string& m : demo.messages) ADD_FAILURE() << m;
    ASSERT_TRUE(demo.ok);
    const QString demoSettings = QString::fromStdString((Dir() / "demo" / demosetup::kSettingsFileName).string());
    qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(demoSettings));
    settings::SetSettingsFile(demoSettings);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString run = QString::fromStdString((Dir() / "run").string());
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", run.toLocal8Bit());
  }
  void TearDown() override {
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
};

// If any wire between the cells, the menus, the review, the header and the
// save is missing, the counts or the order never reach the tables.
TEST_F(InventoryEndToEndTest, CountsParLevelsAndTheOrderMadeFromThemAreStored) {
  std::vector<msgbox::Request> shown;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    shown.push_back(r);
    // The counts are saved before the order is made.
    if (r.text.Find("not saved") >= 0) return int(msgbox::IdYes);
    if (r.buttons == msgbox::Buttons::YesNo || r.buttons == msgbox::Buttons::YesNoCancel) return int(msgbox::IdNo);
    return msgbox::FirstButton(r.buttons);
  });
  std::unique_ptr<User> user;
  InventoryProgramHooks hooks;
  hooks.frameShown = [&](CMainFrame& frame) {
    user = std::make_unique<User>(frame);
    return true;
  };
  std::string arg0 = "inventory", arg1 = std::string("\"") + kCustomer + "\"";
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  const int code = RunInventoryProgram(2, argv, &hooks);
  msgbox::SetHandler({});
  ASSERT_TRUE(user) << "the frame was never shown";
  for (const std::string& f : user->Faults()) ADD_FAILURE() << f;
  ASSERT_EQ(user->At(), User::Step::Done);
  EXPECT_EQ(code, 0);
  for (const msgbox::Request& r : shown) EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();

  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((Dir() / "demo" / demosetup::kDatabaseFolderName).string())));
  // The counts and par levels, saved before the order was made.
  CInventoryItemDB counts;
  ASSERT_EQ(counts.Open(), 0);
  std::map<CString, CInventoryItem> stored;
  CInventoryItem record;
  for (int s = counts.FindFirstForCustomer(record, kCustomer); s == 0; s = counts.NextForCustomer(record))
    stored[TrimBlanks(record.ItemNumber)] = record;
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(stored.count(user->Item(row)), 1u);
    EXPECT_EQ(stored[user->Item(row)].Number40, kCounts[row]);
    EXPECT_EQ(stored[user->Item(row)].Number48, kPar);
  }

  // One order of the customer: the first row's item, up to its par level.
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder header;
  ASSERT_EQ(orders.GetFirstOrder(header, false), 0);
  COrder other;
  EXPECT_NE(orders.GetNextOrder(other, false), 0) << "one order only";
  EXPECT_EQ(header.CustomerNumber, kCustomer);
  COrderItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  std::vector<COrderItem> items;
  COrderItem line;
  for (int s = lines.GetFirstForOrder(line, header.Number); s == 0 && line.OrderNumber == header.Number;
       s = lines.GetNextRecord(line, 0))
    items.push_back(line);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(TrimBlanks(items[0].ItemKey.Left(12)), user->Item(0));
  EXPECT_EQ(items[0].Quantity, kPar - kCounts[0]);
  EXPECT_EQ(header.TotalPieces, kPar - kCounts[0]);
}

}  // namespace
