// Sync on the demo, in-process and offscreen: an order taken through the
// real program as a user takes it, then the program started again and Sync
// chosen from the Comms menu. The demo's default profile, pointed at the
// host program the way ./run.sh points it, must carry the order to the host,
// which keeps it; the order turns 'N', the update and the confirmation wait
// in TEMP/RECEIVED for the idle import and the host's message shows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLabel>
#include <QTimer>
#include <mutex>

#include "demosetup.h"
#include "hostserver.h"
#include "ordersession.h"
#include "recmgr.h"
#include "scratchtest.h"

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
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
  std::unique_ptr<host::Host> m_host;
};

TEST_F(DemoSyncTest, SyncFromTheCommsMenuCarriesTheOrderToTheDemoHost) {
  const std::filesystem::path db = Dir() / "demo" / demosetup::kDatabaseFolderName;
  ordersession::TakeOrderAndCheckItIsStored(db);
  if (HasFatalFailure()) return;

  host::HostConfig cfg;
  cfg.dataDir = QString::fromStdString((Dir() / "host").string());
  cfg.ftpPassword = QString::fromLatin1(kPassword);
  cfg.controlPort = 0;
  std::mutex logMutex;
  std::string log;
  m_host = std::make_unique<host::Host>(cfg, [&](const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    log += line + "\n";
  });
  ASSERT_TRUE(m_host->Start()) << m_host->ErrorText().toStdString();
  const demosetup::Result pointed = demosetup::PointAtHost((Dir() / "demo").string(), m_host->FtpPort(), kPassword);
  for (const std::string& m : pointed.messages) ADD_FAILURE() << m;
  ASSERT_TRUE(pointed.ok);
  // ./run.sh's host listens on the link's default port; this one on a free one.
  settings::WriteProfileInt("HostLink", "ControlPort", m_host->ControlPort());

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
      QAction* exit = ordersession::MenuAction(frame, "&Order", "E&xit");
      if (exit)
        exit->trigger();
      else
        QCoreApplication::exit(1);
    });
    user.start(100);
    return true;
  };
  std::string arg0 = "order";
  char* argv[] = {arg0.data(), nullptr};
  EXPECT_EQ(RunOrderProgram(1, argv, &hooks), 0);
  msgbox::SetHandler({});
  for (const std::string& f : faults) ADD_FAILURE() << f;
  ASSERT_TRUE(synced);
  for (const msgbox::Request& r : shown) EXPECT_NE(r.icon, msgbox::Icon::Error) << r.text.c_str();
  EXPECT_TRUE(messageShown);
  ASSERT_EQ(received.size(), 2) << received.join(' ').toStdString();
  EXPECT_EQ(received.filter(QStringLiteral("UPD")).size(), 1);
  EXPECT_EQ(received.filter(QStringLiteral("CNF")).size(), 1);

  // The host kept the order's transmission file; the order is sent.
  const QStringList kept = QDir(m_host->ReceivedDir()).entryList(QDir::Files);
  ASSERT_EQ(kept.size(), 1) << log;
  QFile file(m_host->ReceivedDir() + "/" + kept[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.contains(QByteArray("ORDER\t")));
  EXPECT_TRUE(bytes.contains(QByteArray(ordersession::kCustomer))) << bytes.left(300).toStdString();
  EXPECT_NE(log.find("kept as"), std::string::npos) << log;
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(db.string())));
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder header;
  ASSERT_EQ(orders.GetFirstOrder(header, false), 0);
  EXPECT_EQ(header.Status, 'N');
}

}  // namespace
