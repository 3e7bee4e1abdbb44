// The real order program from start to exit, offscreen, over the demo
// distributor's database: a new order through the Order menu, the customer
// chosen and the header confirmed in their dialogs as a user would, three
// items sent by another program the way the price book sends them, the order
// saved through the menu and the program left through its Exit command.
// Then the order is looked for where the host exchange will read it: the
// order and line tables on disk.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <csignal>

#include "demosetup.h"
#include "ipcwindow.h"
#include "launch.h"
#include "ordersession.h"
#include "recmgr.h"
#include "scratchtest.h"

namespace {

class OrderEndToEndTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    ordersession::UseDemo(Dir());
  }
  void TearDown() override {
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
};

// The whole way of an order through the program: if any wire between the
// menus, the dialogs, the messages of other programs, the save and the exit
// is missing, the order never reaches the tables the host exchange sends.
// On the way, Customer Pickup starts the real pickup program for the order.
TEST_F(OrderEndToEndTest, OrderTakenThroughMenusDialogsAndPriceBookIsStored) {
  ordersession::TakeOrderAndCheckItIsStored(Dir() / "demo" / demosetup::kDatabaseFolderName, true);
}

// The processes of the suite's program of that name that run with this
// test's runtime folder (the programs it started, and only those).
std::vector<qint64> ProgramsOfThisTest(const QString& name) {
  std::vector<qint64> out;
  const QString exe = QFileInfo(qipc::ProgramFolder() + "/" + name).canonicalFilePath();
  const QByteArray runtime = "XDG_RUNTIME_DIR=" + qgetenv("XDG_RUNTIME_DIR");
  QDirIterator it("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    const QString dir = it.next();
    bool number = false;
    const qint64 pid = QFileInfo(dir).fileName().toLongLong(&number);
    if (!number || QFileInfo(dir + "/exe").canonicalFilePath() != exe) continue;
    QFile environ(dir + "/environ");
    if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(runtime)) out.push_back(pid);
  }
  return out;
}

// Utilities > Customer Inventory starts the suite's own inventory program,
// which claims its window class on the same desktop.
TEST_F(OrderEndToEndTest, CustomerInventoryStartsTheInventoryProgram) {
  ASSERT_TRUE(qipc::ProgramExists("inventory"));
  // No to the unread mail of the demo: only the inventory program starts.
  msgbox::Script boxes({msgbox::IdNo});
  bool started = false;
  OrderProgramHooks hooks;
  QTimer watch;
  QElapsedTimer clock;
  hooks.frameShown = [&](CMainFrame& frame) {
    QAction* inventory = ordersession::MenuAction(frame, "&Utilities", "Customer &Inventory");
    EXPECT_NE(inventory, nullptr);
    if (!inventory) return false;
    clock.start();
    QObject::connect(&watch, &QTimer::timeout, [&, inventory] {
      // The order program's own offer of a new order is declined.
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) return d->reject();
      if (!started) {
        started = true;
        return inventory->trigger();
      }
      if (qipc::FindWindow("InventoryAppClass") || clock.elapsed() > ordersession::kStepLimitMs)
        QCoreApplication::exit(0);
    });
    watch.start(20);
    return true;
  };
  std::string arg0 = "order";
  char* argv[] = {arg0.data(), nullptr};
  RunOrderProgram(1, argv, &hooks);
  watch.stop();
  EXPECT_TRUE(qipc::FindWindow("InventoryAppClass")) << "the inventory program did not come up";
  const std::vector<qint64> children = ProgramsOfThisTest("inventory");
  EXPECT_EQ(children.size(), 1u);
  for (qint64 pid : children) ::kill(static_cast<pid_t>(pid), SIGTERM);
  EXPECT_TRUE(testsupport::SpinUntil([] { return !qipc::FindWindow("InventoryAppClass"); }, 10000));
}

}  // namespace
