// The user of the order program's end-to-end tests: over the real program
// on the demo distributor's database, a new order through the Order menu,
// the customer chosen and the header confirmed in their dialogs, three items
// sent by another program the way the price book sends them, the order
// saved through the menu and the program left through its Exit command.
#pragma once
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <filesystem>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>

#include "childprocess.h"
#include "demosetup.h"
#include "mainframe.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "orderprogram.h"
#include "orders.h"
#include "qipc.h"
#include "runtimedir.h"
#include "scripteduser.h"
#include "settings.h"

namespace ordersession {

// "Blue Door Cafe" of the demo: no chain, typed by the start of its name.
inline constexpr const char* kCustomer = "100110";
inline constexpr const char* kCustomerTyped = "BLUE DOOR";
// Three items of the demo by the case, keyed as the price book sends them:
// the item number padded to 12, then the unit padded to 3.
inline const std::vector<std::string> kItemKeys = {"200001      CS ", "200002      CS ", "200003      CS "};
// The display library's control ids: OK, Cancel, the customer selection's
// find field and list.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdFindCustomer = 112;
inline constexpr int kIdCustomerList = 1000;
// Bound on every wait: a step that never comes fails the test, it does not hang.
inline constexpr int kStepLimitMs = 15000;

using testsupport::MenuAction;

inline constexpr const char* kPickupClass = "PickupAppClass";
inline constexpr const char* kInventoryClass = "InventoryAppClass";

// Ends the program that owns a window class (one started by the program under
// test, so not a child of this process): its process is the peer of the
// class's socket; it is ended and its class let go.
inline bool EndProgramOfClass(const char* windowClass) {
  const QByteArray path = (qipc::RuntimeFolder() + '/' + QString::fromLatin1(windowClass)).toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= static_cast<int>(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ucred peer{};
  socklen_t length = sizeof peer;
  const bool known = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.pid > 0;
  ::close(fd);
  if (!known || ::kill(peer.pid, SIGTERM) != 0) return false;
  QElapsedTimer waited;
  waited.start();
  while (qipc::FindWindow(QString::fromLatin1(windowClass)) && waited.elapsed() < kStepLimitMs) QThread::msleep(20);
  return !qipc::FindWindow(QString::fromLatin1(windowClass));
}

enum class UserStep {
  CancelFirstSelection,
  NewOrder,
  ChooseCustomer,
  ConfirmHeader,
  SendItems,
  StartPickup,
  Save,
  Exit,
  Done
};

// Plays the user: answers the program's modal dialogs and takes the order
// through the frame's menus, step by step.
class User : public testsupport::ScriptedUser<UserStep> {
 public:
  using Step = UserStep;

  // With startPickup, Utilities > Customer Pickup and then Customer
  // Inventory are chosen once the items are in, and the program each starts
  // must come up for the order. `first`: NewOrder for a program already
  // past its start; `beforeSave` looks at the order once its items are in.
  explicit User(CMainFrame& frame, bool startPickup = false, Step first = Step::CancelFirstSelection,
                std::function<void(CMainFrame&)> beforeSave = {})
      : ScriptedUser(first, Step::Done), m_frame(frame), m_beforeSave(std::move(beforeSave)) {
    if (startPickup) m_launches = {{"Customer &Pickup", kPickupClass}, {"Customer &Inventory", kInventoryClass}};
  }

 private:
  void Click(QWidget* dialog, int id) {
    auto* button = Control<QPushButton>(dialog, id);
    if (!button) return Fault("no button " + std::to_string(id) + " in " + dialog->metaObject()->className());
    QTest::mouseClick(button, Qt::LeftButton);
  }

  void OnDialog(QWidget* modal) override {
    Answered(modal);
    QPointer<QWidget> dialog(modal);
    if (modal->inherits("CGetCustDlg")) {
      if (At() == Step::CancelFirstSelection) {
        // The program offers a new order at start; the user goes through
        // the menu instead.
        Next(Step::NewOrder);
        Post([this, dialog] {
          if (dialog) Click(dialog, kIdCancel);
        });
        return;
      }
      if (At() != Step::ChooseCustomer) return Fault("customer selection out of turn");
      Next(Step::ConfirmHeader);
      Post([this, dialog] {
        if (!dialog) return;
        auto* name = Control<QLineEdit>(dialog, kIdFindCustomer);
        auto* list = Control<QTreeView>(dialog, kIdCustomerList);
        if (!name || !list) return Fault("customer selection without its find field or list");
        QTest::keyClicks(name, QString::fromLatin1(kCustomerTyped));
        if (!list->currentIndex().isValid()) return Fault("typing the name selected no customer");
        Click(dialog, kIdOk);
      });
      return;
    }
    if (modal->inherits("CHdrDlg")) {
      if (At() != Step::ConfirmHeader) return Fault("header dialog out of turn");
      Next(Step::SendItems);
      Post([this, dialog] {
        if (dialog) Click(dialog, kIdOk);
      });
      return;
    }
    if (auto* guide = qobject_cast<QDialog*>(modal); guide && modal->inherits("CGuideSelDlg")) {
      // No guide: the order starts blank (the question that follows is
      // answered by the message handler).
      Post([dialog] {
        if (dialog) static_cast<QDialog*>(dialog.data())->reject();
      });
      return;
    }
    if (modal->inherits("CCommMatrixDlg")) {
      // The commission figures of the saved order: read and closed.
      if (At() != Step::Exit) return Fault("commission figures before the save");
      Post([dialog] {
        if (dialog) static_cast<QDialog*>(dialog.data())->accept();
      });
      return;
    }
    Fault("unexpected dialog " + std::string(modal->metaObject()->className()) + " \"" +
          modal->windowTitle().toStdString() + "\"");
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
  }

  void OnFrame() override {
    COrderDoc& doc = m_frame.Doc();
    switch (At()) {
      case Step::NewOrder: {
        QAction* newOrder = MenuAction(m_frame, "&Order", "&New");
        if (!newOrder) return Fault("no Order > New");
        if (!newOrder->isEnabled()) return;
        Next(Step::ChooseCustomer);
        Post([newOrder] { newOrder->trigger(); });
        return;
      }
      case Step::SendItems:
        if (!doc.IsOrderOpen() || doc.IsBusy()) return;
        if (doc.GetCustomerNumber() != kCustomer) return Fault("the order is not the chosen customer's");
        if (!m_peer) {
          QStringList requests;
          for (const std::string& key : kItemKeys) requests << QString::fromStdString("add:" + key);
          m_peer = std::make_unique<testsupport::LineProcess>("order_frame_peer", requests);
          return;
        }
        if (doc.CurrentOrder().GetItemCount() < static_cast<int>(kItemKeys.size())) return;
        if (m_beforeSave) m_beforeSave(m_frame);
        Next(m_launches.empty() ? Step::Save : Step::StartPickup);
        return;
      case Step::StartPickup: {
        const auto [item, windowClass] = m_launches.front();
        if (!m_pickupChosen) {
          QAction* launcher = MenuAction(m_frame, "&Utilities", item);
          if (!launcher || !launcher->isEnabled())
            return Fault(std::string("Utilities > ") + item + " not there or disabled");
          m_pickupChosen = true;
          Post([launcher] { launcher->trigger(); });
          return;
        }
        // The real program, past its start-up: its window answers.
        const qipc::WindowRef window = qipc::FindWindow(QString::fromLatin1(windowClass));
        qipc::LResult answer = 0;
        if (!window || qipc::TrySendMessage(window, 0, 0, 0, answer, 1000) != qipc::SendStatus::Answered) return;
        if (!EndProgramOfClass(windowClass))
          return Fault(std::string("the program of ") + windowClass + " could not be ended");
        m_launches.erase(m_launches.begin());
        m_pickupChosen = false;
        Next(m_launches.empty() ? Step::Save : Step::StartPickup);
        return;
      }
      case Step::Save: return Trigger(MenuAction(m_frame, "&Order", "&Save"), "Order > Save", Step::Exit);
      case Step::Exit:
        // Saved: nothing is left to write.
        if (doc.IsBusy() || (doc.IsOrderOpen() && doc.IsDocModified())) return;
        return Trigger(MenuAction(m_frame, "&Order", "E&xit"), "Order > Exit", Step::Done);
      default: return;
    }
  }

  CMainFrame& m_frame;
  // The launchers still to try: menu item and window class.
  std::vector<std::pair<const char*, const char*>> m_launches;
  bool m_pickupChosen = false;
  std::function<void(CMainFrame&)> m_beforeSave;
  std::unique_ptr<testsupport::LineProcess> m_peer;
};

// The demo distributor's database in `root`/demo, its settings file the one
// of this process and of the programs started from here.
inline void MakeDemo(const std::filesystem::path& root) {
  const demosetup::Result demo = demosetup::Make((root / "demo").string());
  for (const std::string& m : demo.messages) ADD_FAILURE() << m;
  ASSERT_TRUE(demo.ok);
  const QString demoSettings = QString::fromStdString((root / "demo" / demosetup::kSettingsFileName).string());
  qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(demoSettings));
  settings::SetSettingsFile(demoSettings);
  qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The demo, and the programs' runtime folder and home pointed into `root`.
inline void UseDemo(const std::filesystem::path& root) {
  MakeDemo(root);
  const QString rootText = QString::fromStdString(root.string());
  QDir().mkpath(rootText + "/run");
  QFile::setPermissions(rootText + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", (rootText + "/run").toLocal8Bit());
  qputenv("HOME", (rootText + "/home").toLocal8Bit());
}

// Runs the real order program in-process and takes the order as the user
// above; then looks for it where the host exchange will read it, in the
// order and line tables of `dbFolder`: one order of the three items, each
// priced, the header's total theirs.
// The user's answer to the program's questions while taking the order: a
// blank guide, the order sent as it is, No to the rest.
inline int AnswerAsTheUser(const msgbox::Request& r) {
  if (r.text.Find("BLANK guide") >= 0 || r.text.Find("minimum for shipment") >= 0) return int(msgbox::IdYes);
  if (r.buttons == msgbox::Buttons::YesNo || r.buttons == msgbox::Buttons::YesNoCancel) return int(msgbox::IdNo);
  return msgbox::FirstButton(r.buttons);
}

inline void TakeOrderAndCheckItIsStored(const std::filesystem::path& dbFolder, bool startPickup = false,
                                        std::vector<COrderItem>* storedLines = nullptr) {
  std::vector<msgbox::Request> shown;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    shown.push_back(r);
    return AnswerAsTheUser(r);
  });

  std::vector<std::string> faults;
  bool done = false;
  std::unique_ptr<User> user;
  OrderProgramHooks hooks;
  hooks.frameShown = [&](CMainFrame& frame) {
    user = std::make_unique<User>(frame, startPickup);
    return true;
  };
  std::string arg0 = "order";
  char* argv[] = {arg0.data(), nullptr};
  const int code = RunOrderProgram(1, argv, &hooks);
  msgbox::SetHandler({});
  const bool user_made = user != nullptr;
  if (user) {
    faults = user->Faults();
    done = user->At() == User::Step::Done;
  }
  user.reset();
  for (const std::string& f : faults) ADD_FAILURE() << f;
  bool savedSaid = false;
  for (const msgbox::Request& r : shown) {
    EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();
    savedSaid = savedSaid || r.text == "Order has been saved.";
  }
  EXPECT_TRUE(savedSaid);
  ASSERT_TRUE(user_made) << "the frame was never shown";
  ASSERT_TRUE(done);
  EXPECT_EQ(code, 0);

  // The stored order, read back from the database.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dbFolder.string())));
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder header;
  ASSERT_EQ(orders.GetFirstOrder(header, false), 0);
  COrder other;
  EXPECT_NE(orders.GetNextOrder(other, false), 0) << "one order only";
  EXPECT_EQ(header.CustomerNumber, kCustomer);
  EXPECT_EQ(header.TotalPieces, 3);

  COrderItemDB lines;
  ASSERT_EQ(lines.Open(), 0);
  std::vector<COrderItem> stored;
  COrderItem line;
  for (int s = lines.GetFirstForOrder(line, header.Number); s == 0 && line.OrderNumber == header.Number;
       s = lines.GetNextRecord(line, 0))
    stored.push_back(line);
  ASSERT_EQ(stored.size(), kItemKeys.size());
  double merchandise = 0;
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(std::string(stored[i].ItemKey.c_str()), kItemKeys[i]) << i;
    EXPECT_EQ(stored[i].Quantity, 1) << i;
    // Priced from the demo's price tables on the way in.
    EXPECT_GT(stored[i].CurrentPrice, 0.0f) << i;
    merchandise += stored[i].CurrentPrice * stored[i].Quantity;
  }
  EXPECT_GT(header.MerchandiseTotal, 0.0);
  EXPECT_NEAR(header.MerchandiseTotal, merchandise, 0.011);
  if (storedLines) *storedLines = stored;
}

}  // namespace ordersession
