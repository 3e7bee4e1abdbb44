// The real pickup program from start to exit, offscreen, over the demo
// distributor's database, started as the order program's Customer Pickup
// starts it (the customer as its one argument): the header confirmed with a
// reason, two items sent by another process the way the price book sends
// them, each credited against the invoice the item history names, the
// pickup saved through the menu and the program left through its Exit.
// Then the pickup is looked for where the host exchange will read it:
// PICKUP.DB and PCKITEM.DB.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "childprocess.h"
#include "demosetup.h"
#include "msgbox.h"
#include "pickupdoc.h"
#include "pickupframe.h"
#include "pickupprogram.h"
#include "pickups.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "scripteduser.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;
using pickup::CMainFrame;

// "Harbor Street Deli" of the demo, and two items of its last invoice by the
// case, keyed as the price book sends them.
constexpr const char* kCustomer = "100100";
constexpr const char* kInvoice = "00005100";
const std::vector<std::string> kItemKeys = {"200000      CS ", "200013      CS "};
constexpr int kIdOk = 1;
constexpr int kIdHeaderReason = 114;
constexpr int kIdInvoiceList = 1002;
using testsupport::MenuAction;

enum class UserStep { Header, SendItems, Save, Exit, Done };

// Plays the user, as the order program's end-to-end test does.
class User : public testsupport::ScriptedUser<UserStep> {
 public:
  using Step = UserStep;

  explicit User(CMainFrame& frame) : ScriptedUser(Step::Header, Step::Done), m_frame(frame) {}
  int InvoicesChosen() const { return m_invoices; }

 private:
  void ClickOk(QWidget* dialog) {
    auto* ok = Control<QPushButton>(dialog, kIdOk);
    if (!ok) return Fault(std::string("no OK in ") + dialog->metaObject()->className());
    QTest::mouseClick(ok, Qt::LeftButton);
  }

  void OnDialog(QWidget* modal) override {
    Answered(modal);
    QPointer<QWidget> dialog(modal);
    if (modal->inherits("pickup::CHdrDlg")) {
      if (At() != Step::Header) return Fault("header dialog out of turn");
      Next(Step::SendItems);
      Post([this, dialog] {
        if (!dialog) return;
        auto* reason = Control<QComboBox>(dialog, kIdHeaderReason);
        if (!reason || reason->count() == 0) return Fault("the header offers no reason");
        reason->setCurrentIndex(0);
        ClickOk(dialog);
      });
      return;
    }
    if (modal->inherits("pickup::CInvoiceSelDlg")) {
      if (At() != Step::SendItems) return Fault("invoice selection out of turn");
      Waited();
      Post([this, dialog] {
        if (!dialog) return;
        auto* list = Control<QTreeWidget>(dialog, kIdInvoiceList);
        if (!list || list->topLevelItemCount() == 0) return Fault("no invoice offered");
        if (list->topLevelItem(0)->text(0) != QLatin1String(kInvoice))
          return Fault("the invoice offered is " + list->topLevelItem(0)->text(0).toStdString());
        list->setCurrentItem(list->topLevelItem(0));
        ++m_invoices;
        ClickOk(dialog);
      });
      return;
    }
    Fault("unexpected dialog " + std::string(modal->metaObject()->className()) + " \"" +
          modal->windowTitle().toStdString() + "\"");
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
  }

  void OnFrame() override {
    CPickupDoc& doc = m_frame.Doc();
    switch (At()) {
      case Step::SendItems:
        if (!doc.IsOrderOpen()) return;
        if (doc.CurrentCustomer().CustomerNumber.Left(6) != kCustomer)
          return Fault("the pickup is not the command line's customer's");
        if (!m_peer) {
          QStringList requests{QStringLiteral("class:PickupAppClass")};
          for (const std::string& key : kItemKeys) requests << QString::fromStdString("add:" + key);
          m_peer = std::make_unique<testsupport::LineProcess>("order_frame_peer", requests);
          return;
        }
        if (doc.CurrentPickup().GetItemCount() < static_cast<int>(kItemKeys.size())) return;
        Next(Step::Save);
        return;
      case Step::Save: return Trigger(MenuAction(m_frame, "&Pickup", "&Save"), "Pickup > Save", Step::Exit);
      case Step::Exit:
        if (doc.IsOrderOpen()) return;
        return Trigger(MenuAction(m_frame, "&Pickup", "E&xit Pickup"), "Pickup > Exit Pickup", Step::Done);
      default: return;
    }
  }

  CMainFrame& m_frame;
  std::unique_ptr<testsupport::LineProcess> m_peer;
  int m_invoices = 0;
};

class PickupEndToEndTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    const demosetup::Result demo = demosetup::Make((Dir() / "demo").string());
    for (const std::string& m : demo.messages) ADD_FAILURE() << m;
    ASSERT_TRUE(demo.ok);
    const QString demoSettings = QString::fromStdString((Dir() / "demo" / demosetup::kSettingsFileName).string());
    qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(demoSettings));
    settings::SetSettingsFile(demoSettings);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString root = QString::fromStdString(Dir().string());
    QDir().mkpath(root + "/run");
    QFile::setPermissions(root + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (root + "/run").toLocal8Bit());
    qputenv("HOME", (root + "/home").toLocal8Bit());
  }
  void TearDown() override {
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
};

// The whole way of a pickup through the program: a missing wire between the
// command line, the header, the messages of another program, the invoice
// selection, the save and the exit leaves the pickup out of the tables the
// host exchange sends.
TEST_F(PickupEndToEndTest, PickupStartedForACustomerIsStoredWithTheHandedItemsAndTheirInvoices) {
  std::vector<msgbox::Request> shown;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    shown.push_back(r);
    if (r.buttons == msgbox::Buttons::YesNo || r.buttons == msgbox::Buttons::YesNoCancel) return int(msgbox::IdNo);
    return msgbox::FirstButton(r.buttons);
  });
  std::unique_ptr<User> user;
  pickup::PickupProgramHooks hooks;
  hooks.frameShown = [&](CMainFrame& frame) {
    user = std::make_unique<User>(frame);
    return true;
  };
  std::string arg0 = "pickup", arg1 = kCustomer;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  const int code = pickup::RunPickupProgram(2, argv, &hooks);
  msgbox::SetHandler({});
  ASSERT_TRUE(user) << "the frame was never shown";
  for (const std::string& f : user->Faults()) ADD_FAILURE() << f;
  EXPECT_EQ(user->At(), User::Step::Done);
  EXPECT_EQ(user->InvoicesChosen(), static_cast<int>(kItemKeys.size()));
  user.reset();
  for (const msgbox::Request& r : shown) EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();
  EXPECT_EQ(code, 0);

  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString((Dir() / "demo" / demosetup::kDatabaseFolderName).string())));
  CPickupDB pickups;
  ASSERT_EQ(pickups.Open(), 0);
  CPickup stored;
  ASSERT_EQ(pickups.GetFirstPickup(stored, false), 0);
  CPickup other;
  EXPECT_NE(pickups.GetNextPickup(other, false), 0) << "one pickup only";
  EXPECT_EQ(stored.CustomerNumber.Left(6), kCustomer);
  EXPECT_EQ(stored.Code.Left(2), "DM");
  EXPECT_EQ(stored.TransmitState, 'Y');
  EXPECT_EQ(stored.PieceCount, static_cast<int>(kItemKeys.size()));

  CPickupItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  std::vector<CPickupItem> items;
  CPickupItem line;
  for (int s = lines.GetFirstForPickup(line, stored.Number); s == 0 && line.PickupNumber == stored.Number;
       s = lines.GetNextLine(line))
    items.push_back(line);
  ASSERT_EQ(items.size(), kItemKeys.size());
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(std::string(items[i].ItemKey.c_str()), kItemKeys[i]) << i;
    EXPECT_EQ(items[i].Quantity, 1) << i;
    EXPECT_EQ(items[i].InvoiceNumber.Left(8), kInvoice) << i;
    // The invoice's line of the item: the item history's n-th purchase.
    EXPECT_EQ(items[i].LineValue, static_cast<int>(i) + 1) << i;
  }
}

}  // namespace
