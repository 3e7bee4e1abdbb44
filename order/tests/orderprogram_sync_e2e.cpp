// Sync on the demo, in-process and offscreen: an order taken through the
// real program as a user takes it, then the program started again and Sync
// chosen from the Comms menu. The demo's default profile, pointed at the
// host program the way ./run.sh points it, must carry the order to the host,
// which keeps it; the order turns 'N', the update and the confirmation wait
// in TEMP/RECEIVED for the idle import and the host's message shows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <map>
#include <mutex>

#include "clock.h"
#include "commprofiledlgs.h"
#include "confreviewdlgs.h"
#include "demodata.h"
#include "demosetup.h"
#include "hostserver.h"
#include "mailid.h"
#include "orderdialogs.h"
#include "ordersession.h"
#include "orderviewrules.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "xmitseldlgs.h"

namespace {

constexpr const char* kPassword = "Demo-Pass-46";

// Whether a shown window of the program holds the text (a label or a list row).
bool Showing(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (QLabel* l : top->findChildren<QLabel*>())
      if (l->text().contains(text)) return true;
    for (QAbstractItemView* v : top->findChildren<QAbstractItemView*>()) {
      QAbstractItemModel* m = v->model();
      for (int r = 0; m && r < m->rowCount(); ++r)
        if (m->data(m->index(r, 0)).toString().contains(text)) return true;
    }
  }
  return false;
}

class DemoSyncTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    ordersession::UseDemo(Dir());
  }
  void TearDown() override {
    if (m_host) m_host->Stop();
    qclock::SetNowForTests({});
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
  // The host program on loopback, the demo's default profile pointed at it.
  void StartHost(host::HostConfig cfg = {}) {
    cfg.dataDir = QString::fromStdString((Dir() / "host").string());
    cfg.ftpPassword = QString::fromLatin1(kPassword);
    cfg.controlPort = 0;
    m_host = std::make_unique<host::Host>(cfg, [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_logMutex);
      m_log += line + "\n";
    });
    ASSERT_TRUE(m_host->Start()) << m_host->ErrorText().toStdString();
    const demosetup::Result pointed = demosetup::PointAtHost((Dir() / "demo").string(), m_host->FtpPort(), kPassword);
    for (const std::string& m : pointed.messages) ADD_FAILURE() << m;
    ASSERT_TRUE(pointed.ok);
    // ./run.sh's host listens on the link's default port; this one on a free one.
    settings::WriteProfileInt("HostLink", "ControlPort", m_host->ControlPort());
  }
  std::string Log() {
    std::lock_guard<std::mutex> lock(m_logMutex);
    return m_log;
  }
  // The bytes of the one transmission file the host kept (a failure, and
  // nothing, when it kept none or more).
  QByteArray KeptFile() {
    const QStringList kept = QDir(m_host->ReceivedDir()).entryList(QDir::Files);
    EXPECT_EQ(kept.size(), 1) << Log();
    QFile file(m_host->ReceivedDir() + "/" + kept.value(0));
    if (kept.size() != 1 || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }
  static int RunProgram(OrderProgramHooks& hooks) {
    std::string arg0 = "order";
    char* argv[] = {arg0.data(), nullptr};
    return RunOrderProgram(1, argv, &hooks);
  }
  // Order, Exit, as the user ends the program.
  static void ExitProgram(CMainFrame& frame) {
    if (QAction* exit = ordersession::MenuAction(frame, "&Order", "E&xit"))
      exit->trigger();
    else
      QCoreApplication::exit(1);
  }
  std::unique_ptr<host::Host> m_host;
  std::mutex m_logMutex;
  std::string m_log;
};

TEST_F(DemoSyncTest, SyncFromTheCommsMenuCarriesTheOrderToTheDemoHost) {
  const std::filesystem::path db = Dir() / "demo" / demosetup::kDatabaseFolderName;
  ordersession::TakeOrderAndCheckItIsStored(db);
  if (HasFatalFailure()) return;

  StartHost();
  if (HasFatalFailure()) return;

  std::vector<msgbox::Request> shown;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    shown.push_back(r);
    if (r.buttons == msgbox::Buttons::YesNo || r.buttons == msgbox::Buttons::YesNoCancel) return int(msgbox::IdNo);
    return msgbox::FirstButton(r.buttons);
  });
  std::vector<std::string> faults;
  bool synced = false, messageShown = false;
  QStringList received;
  OrderProgramHooks hooks;
  QTimer user;
  bool busy = false;
  hooks.frameShown = [&](CMainFrame& frame) {
    QObject::connect(&user, &QTimer::timeout, &frame, [&] {
      if (busy) return;  // the session's waits serve this timer too
      // The program offers a new order when it starts; the user declines.
      if (auto* offered = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        offered->reject();
        return;
      }
      QAction* sync = ordersession::MenuAction(frame, "&Comms", "&Sync (Orders && Updates)");
      if (frame.Doc().IsOrderOpen()) return;
      busy = true;
      user.stop();
      if (!sync || !sync->isEnabled()) {
        faults.push_back("Comms > Sync not there or disabled");
      } else {
        sync->trigger();  // the whole session runs inside
        synced = true;
        messageShown = Showing(QString::fromLatin1("Welcome to the demo distributor. Your orders have been received."));
        received = QDir(QString::fromStdString((db / "TEMP" / "RECEIVED").string())).entryList(QDir::Files);
      }
      ExitProgram(frame);
    });
    user.start(100);
    return true;
  };
  EXPECT_EQ(RunProgram(hooks), 0);
  msgbox::SetHandler({});
  for (const std::string& f : faults) ADD_FAILURE() << f;
  ASSERT_TRUE(synced);
  for (const msgbox::Request& r : shown) EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();
  EXPECT_TRUE(messageShown);
  ASSERT_EQ(received.size(), 2) << received.join(' ').toStdString();
  EXPECT_EQ(received.filter(QStringLiteral("UPD")).size(), 1);
  EXPECT_EQ(received.filter(QStringLiteral("CNF")).size(), 1);

  // The host kept the order's transmission file; the order is sent.
  const QByteArray bytes = KeptFile();
  EXPECT_TRUE(bytes.contains(QByteArray("ORDER\t")));
  EXPECT_TRUE(bytes.contains(QByteArray(ordersession::kCustomer))) << bytes.left(300).toStdString();
  EXPECT_NE(Log().find("kept as"), std::string::npos) << Log();
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(db.string())));
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder header;
  ASSERT_EQ(orders.GetFirstOrder(header, false), 0);
  EXPECT_EQ(header.Status, 'N');
}

// A message written on the laptop goes with the order when the user
// transmits from the Comms menu: the default profile, all orders, Yes to the
// mail question and all in the mail selection; the host keeps both in the
// transmission file and the message is marked sent.
TEST_F(DemoSyncTest, TransmitCarriesTheMailTheUserChose) {
  const std::filesystem::path db = Dir() / "demo" / demosetup::kDatabaseFolderName;
  ordersession::TakeOrderAndCheckItIsStored(db);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(db.string())));
  CMailMsg written;
  {
    CMailMsgDB mail;
    ASSERT_EQ(mail.Open(), 0);
    ASSERT_TRUE(written.MakeId(CString("DEMO01")));
    written.SenderId = "DEMO01";
    written.AddresseeId = "HOST";
    written.Subject = "CASE COUNT QUESTION";
    written.Text = "Please call about the short case.";
    written.Outgoing = true;
    ASSERT_EQ(mail.InsertRecord(written), 0);
  }
  RecMgrStop();

  StartHost();
  if (HasFatalFailure()) return;

  bool askedForMail = false, selected = false;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    if (r.text.Find("untransmitted mail messages") >= 0) {
      askedForMail = true;
      return int(msgbox::IdYes);
    }
    EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();
    return ordersession::AnswerAsTheUser(r);
  });
  std::vector<std::string> faults;
  bool synced = false;
  OrderProgramHooks hooks;
  QTimer user, dialogs;
  hooks.frameShown = [&](CMainFrame& frame) {
    // The dialogs of the transmission, answered while it runs (a timer does
    // not fire again while its own handler runs).
    QObject::connect(&dialogs, &QTimer::timeout, &frame, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (auto* profile = qobject_cast<CSelProfileDlg*>(modal)) {
        // The demo's one profile, the one pointed at the host.
        if (profile->Model().Select(0) == msgbox::IdOk) profile->accept();
      } else if (auto* orders = qobject_cast<CXmitSelDlg*>(modal)) {
        orders->XmitAll();
      } else if (auto* mail = qobject_cast<CMailSelDlg*>(modal)) {
        selected = true;
        mail->XmitAll();
      } else if (modal) {
        modal->reject();  // the new order offered at the start
      }
    });
    dialogs.start(50);
    QObject::connect(&user, &QTimer::timeout, &frame, [&] {
      if (QApplication::activeModalWidget() || frame.Doc().IsOrderOpen()) return;
      user.stop();
      QAction* transmit = ordersession::MenuAction(frame, "&Comms", "&Transmit Orders");
      if (!transmit || !transmit->isEnabled()) {
        faults.push_back("Comms > Transmit Orders not there or disabled");
      } else {
        synced = true;
        transmit->trigger();
      }
      ExitProgram(frame);
    });
    user.start(50);
    return true;
  };
  EXPECT_EQ(RunProgram(hooks), 0);
  msgbox::SetHandler({});
  for (const std::string& f : faults) ADD_FAILURE() << f;
  ASSERT_TRUE(synced);
  EXPECT_TRUE(askedForMail);
  EXPECT_TRUE(selected);

  const QByteArray bytes = KeptFile();
  EXPECT_TRUE(bytes.contains(QByteArray("ORDER\t")));
  EXPECT_TRUE(bytes.contains(QByteArray("CASE COUNT QUESTION"))) << bytes.toStdString();
  EXPECT_TRUE(bytes.contains(QByteArray(written.MessageId.c_str())));
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(db.string())));
  CMailMsgDB mail;
  ASSERT_EQ(mail.Open(), 0);
  CMailMsg stored;
  ASSERT_EQ(mail.GetRecord(stored, written.MessageId.c_str()), 0);
  EXPECT_TRUE(stored.Transmitted);
}

}  // namespace

namespace {

// The price a row of the open order shows, and the line itself.
struct ShownLine {
  CLineItem line;
  CString price;
};
std::map<std::string, ShownLine> ShownLines(CMainFrame& frame) {
  std::map<std::string, ShownLine> rows;
  COrderDoc& doc = frame.Doc();
  for (int r = 0; r < doc.RowCount(); ++r) {
    ShownLine shown;
    if (!doc.CopyRow(r, shown.line)) continue;
    orderview::FieldContext context;
    context.row = r;
    shown.price = orderview::FieldText(4, shown.line, context).text;
    rows[std::string(shown.line.GetItemKey().c_str())] = shown;
  }
  return rows;
}

}  // namespace

// The whole exchange on the demo, as a user goes through it: an order taken
// and saved; Sync from the Comms menu carries it to the host program, whose
// kept file is the golden one byte for byte; the distributor's next update
// (one item's price up) and the confirmation of the order come back and are
// imported while the program idles: the confirmation is filed and shown for
// review, matched to the order, which turns 'P', the Update Status shows the
// summary; a new order of the same items then shows the new price for that
// item and the old ones for the others.
TEST_F(DemoSyncTest, TheWholeExchangeFromTheOrderToItsConfirmation) {
  // The clock stands still until the order is sent, so that what the host
  // keeps is the same on every run; it moves on from then (a new order's
  // number comes from it).
  const qclock::Time start = qclock::FromLocal(2026, 12, 28, 9, 30, 0);
  qclock::PinNow(start);
  const std::filesystem::path db = Dir() / "demo" / demosetup::kDatabaseFolderName;
  std::vector<COrderItem> taken;
  ordersession::TakeOrderAndCheckItIsStored(db, false, &taken);
  if (HasFatalFailure()) return;
  std::map<std::string, float> before;  // the order's line prices by item key
  for (const COrderItem& line : taken) before[std::string(line.ItemKey.c_str())] = line.CurrentPrice;
  RecMgrStop();

  host::HostConfig cfg;
  cfg.priceChange = true;
  cfg.updateName = QString::fromLatin1(demodata::kPriceChangeUpdateName);
  StartHost(cfg);
  if (HasFatalFailure()) return;

  std::vector<msgbox::Request> shown;
  msgbox::SetHandler([&](const msgbox::Request& r) {
    shown.push_back(r);  // the second order is taken as the first; no mail now
    return ordersession::AnswerAsTheUser(r);
  });
  std::vector<std::string> faults;
  bool synced = false, reviewed = false, imported = false;
  int confirmed = -1;
  QString summary;
  QStringList receivedAfterSync;
  std::map<std::string, ShownLine> rows;
  std::unique_ptr<ordersession::User> user;
  OrderProgramHooks hooks;
  QTimer watch;
  bool busy = false;
  QElapsedTimer clock;
  clock.start();
  hooks.frameShown = [&](CMainFrame& frame) {
    QObject::connect(&watch, &QTimer::timeout, &frame, [&] {
      if (busy) return;  // the session's waits serve this timer too
      if (clock.elapsed() > 60000) {
        faults.push_back("the exchange did not finish within a minute");
        watch.stop();
        QCoreApplication::exit(1);
        return;
      }
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (auto* review = qobject_cast<CRevConfDlg*>(modal)) {
          reviewed = true;
          confirmed = review->Model().Outcome().Confirmed;
          review->accept();
        } else if (modal->inherits("CUpdCompDlg")) {
          for (QLabel* l : modal->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("Update"))) summary = l->text();
          imported = true;
          modal->accept();
        } else if (!synced && modal->inherits("CGetCustDlg")) {
          modal->reject();  // the program offers a new order at its start
        } else {
          faults.push_back("unexpected dialog " + std::string(modal->metaObject()->className()));
          modal->reject();
        }
        return;
      }
      if (!synced) {
        if (frame.Doc().IsOrderOpen()) return;
        QAction* sync = ordersession::MenuAction(frame, "&Comms", "&Sync (Orders && Updates)");
        if (!sync || !sync->isEnabled()) {
          faults.push_back("Comms > Sync not there or disabled");
          QCoreApplication::exit(1);
          return;
        }
        busy = true;
        sync->trigger();  // the whole session runs inside
        busy = false;
        synced = true;
        qclock::SetNowForTests([start, since = std::chrono::steady_clock::now()] {
          return start + 60 +
                 std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - since).count();
        });
        receivedAfterSync = QDir(QString::fromStdString((db / "TEMP" / "RECEIVED").string())).entryList(QDir::Files);
        return;
      }
      if (!imported) return;
      // Imported and summed up: the user takes the same items again.
      watch.stop();
      user = std::make_unique<ordersession::User>(frame, false, ordersession::User::Step::NewOrder,
                                                  [&](CMainFrame& f) { rows = ShownLines(f); });
    });
    watch.start(50);
    return true;
  };
  EXPECT_EQ(RunProgram(hooks), 0);
  msgbox::SetHandler({});
  if (user) {
    for (const std::string& f : user->Faults()) faults.push_back(f);
    EXPECT_EQ(user->At(), ordersession::User::Step::Done);
  }
  user.reset();
  for (const std::string& f : faults) ADD_FAILURE() << f;
  ASSERT_TRUE(synced);
  for (const msgbox::Request& r : shown) EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();

  // The order reached the host as its golden lines.
  EXPECT_EQ(receivedAfterSync.size(), 2) << receivedAfterSync.join(' ').toStdString();
  QFile golden(QStringLiteral(QUINTAR_GOLDEN_DIR "/demo_order_transmit.dat"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
  EXPECT_EQ(KeptFile(), golden.readAll());

  // Imported in idle time: the confirmation filed, reviewed and matched.
  EXPECT_TRUE(imported);
  EXPECT_EQ(summary, QStringLiteral("Update Completed without errors"));
  EXPECT_TRUE(reviewed);
  EXPECT_EQ(confirmed, 1);
  EXPECT_TRUE(QDir(QString::fromStdString((db / "TEMP" / "RECEIVED").string())).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(std::filesystem::exists(db / "CONFS" / "CONF.001"));
  EXPECT_FALSE(std::filesystem::exists(db / "DBTEXT" / "UPDATES.TXT"));

  // The new price shows in the second order's row of that item, the others
  // stay.
  ASSERT_EQ(rows.size(), ordersession::kItemKeys.size());
  for (const std::string& key : ordersession::kItemKeys) {
    ASSERT_TRUE(rows.count(key)) << key;
    const ShownLine& row = rows[key];
    CLineItem old = row.line;
    old.m_price = before[key];
    const CString oldText = orderview::FieldText(4, old, {}).text;
    if (key.rfind(demodata::kPriceChangeItem, 0) == 0) {
      EXPECT_NEAR(row.line.m_price, before[key] * (1 + demodata::kPriceChangePercent / 100.0), 0.05 * before[key])
          << key;
      EXPECT_NE(row.price, oldText) << key;
    } else {
      EXPECT_FLOAT_EQ(row.line.m_price, before[key]) << key;
      EXPECT_EQ(row.price, oldText) << key;
    }
  }

  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(db.string())));
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder first, second;
  ASSERT_EQ(orders.GetFirstOrder(first, false), 0);
  EXPECT_EQ(first.Status, 'P');
  ASSERT_EQ(orders.GetNextOrder(second, false), 0);
  EXPECT_EQ(second.Status, 'Y');
  EXPECT_EQ(settings::GetProfileString(CString(demosetup::kProfileSection) + "Generic", "LastFilename", "").Trim(),
            CString(demodata::kPriceChangeUpdateName));
}
