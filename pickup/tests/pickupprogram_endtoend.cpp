// The real pickup program from start to exit, offscreen, over the demo
// distributor's database, started as the order program's Customer Pickup
// starts it (the customer as its one argument): the header confirmed with a
// reason, two items sent by another process the way the price book sends
// them, each credited against the invoice the item history names, the
// pickup saved through the menu and the program left through its Exit.
// Then the pickup is looked for where the host exchange will read it:
// PICKUP.DB and PCKITEM.DB.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <functional>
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
constexpr int kStepLimitMs = 15000;

QAction* MenuAction(QMainWindow& frame, const QString& menu, const QString& item) {
  for (QAction* top : frame.menuBar()->actions()) {
    if (top->text() != menu || !top->menu()) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text().section('\t', 0, 0) == item) return a;
  }
  return nullptr;
}

// Plays the user from a timer, as the order program's end-to-end test does:
// each action is posted, so that the dialog it opens runs its own loop
// outside the timer's slot.
class User : public QObject {
 public:
  enum class Step { Header, SendItems, Save, Exit, Done };

  explicit User(CMainFrame& frame) : m_frame(frame) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start(10);
    m_clock.start();
  }
  Step At() const { return m_step; }
  const std::vector<std::string>& Faults() const { return m_faults; }
  int InvoicesChosen() const { return m_invoices; }

 private:
  void Fault(const std::string& what) {
    m_faults.push_back(what);
    m_step = Step::Done;
    QCoreApplication::exit(1);
  }
  void Post(std::function<void()> action) { QTimer::singleShot(0, this, std::move(action)); }
  void Next(Step s) {
    m_step = s;
    m_clock.restart();
  }
  void Tick() {
    if (m_step == Step::Done) return;
    if (m_clock.elapsed() > kStepLimitMs)
      return Fault("no progress at step " + std::to_string(static_cast<int>(m_step)));
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_handled) return OnDialog(modal);
    if (!modal) OnFrame();
  }
  template <class W>
  static W* Control(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
  }
  void ClickOk(QWidget* dialog) {
    auto* ok = Control<QPushButton>(dialog, kIdOk);
    if (!ok) return Fault(std::string("no OK in ") + dialog->metaObject()->className());
    QTest::mouseClick(ok, Qt::LeftButton);
  }

  void OnDialog(QWidget* modal) {
    m_handled = modal;
    QPointer<QWidget> dialog(modal);
    if (modal->inherits("pickup::CHdrDlg")) {
      if (m_step != Step::Header) return Fault("header dialog out of turn");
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
      if (m_step != Step::SendItems) return Fault("invoice selection out of turn");
      m_clock.restart();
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

  void OnFrame() {
    CPickupDoc& doc = m_frame.Doc();
    switch (m_step) {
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
      case Step::Save: {
        QAction* save = MenuAction(m_frame, "&Pickup", "&Save");
        if (!save || !save->isEnabled()) return Fault("Pickup > Save not there or disabled");
        Next(Step::Exit);
        Post([save] { save->trigger(); });
        return;
      }
      case Step::Exit: {
        if (doc.IsOrderOpen()) return;
        QAction* exit = MenuAction(m_frame, "&Pickup", "E&xit Pickup");
        if (!exit || !exit->isEnabled()) return Fault("Pickup > Exit Pickup not there or disabled");
        Next(Step::Done);
        Post([exit] { exit->trigger(); });
        return;
      }
      default: return;
    }
  }

  CMainFrame& m_frame;
  QTimer m_timer;
  QElapsedTimer m_clock;
  Step m_step = Step::Header;
  QPointer<QWidget> m_handled;
  std::unique_ptr<testsupport::LineProcess> m_peer;
  std::vector<std::string> m_faults;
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
