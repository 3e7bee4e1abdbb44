// The real order program run in-process offscreen, over a profile of the
// test's own: the historical order of its command line, and a second start
// of the executable that brings this one forward and ends.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "backupdlg.h"
#include "childprocess.h"
#include "historders.h"
#include "launch.h"
#include "mainframe.h"
#include "orderfixture.h"
#include "orderprogram.h"
#include "valuehelpers.h"

using namespace orderfixture;

namespace {

// The order tests' database in a profile that the start-up accepts: the
// suite's database version, the profile list made, the set-up done, no
// password; with historical orders 0 and 1234 of the order customer.
class OrderProgramTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    m_doc.reset();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt("Profiles", "Created", 1);
    settings::WriteProfileString("Profiles", "ActiveProfile", section);
    settings::WriteProfileInt(section + "Generic", "DBVersion", GetProgramVersion());
    settings::WriteProfileInt(section + "Generic", "Build", GetProgramBuild());
    settings::WriteProfileString(section + "Generic", "MachineID", "{TEST}");
    settings::WriteProfileInt("Setup", "Installed", 1);
    for (int number : {0, 1234}) {
      COrder o = testdata::Order(kCustomer, 'C');
      o.Number = number;
      testdata::StoreOrder<CHistOrderDB>(o, {testdata::OrderLine(kLimited, scenario::kUnit)},
                                         {1, 50.0, 4.0, 40.0, 30.0, 2.0}, true);
    }
    const QString runtime = QString::fromStdString((Dir() / "run").string());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("QUINTAR_SETTINGS_FILE", SettingsPath().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  // Runs the program with the arguments; the hook sees the shown frame.
  int Run(const std::vector<std::string>& args, const std::function<bool(CMainFrame&)>& shown,
          std::function<void()> forward = {}) {
    std::vector<std::string> all{"order"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    OrderProgramHooks hooks;
    hooks.frameShown = shown;
    hooks.broughtForward = std::move(forward);
    return RunOrderProgram(static_cast<int>(all.size()), argv.data(), &hooks);
  }
};

// The number on the command line names the historical order to show, read
// only; text that holds no number asks for order 0 (atoi's answer).
TEST_F(OrderProgramTest, CommandLineShowsThatHistoricalOrderReadOnly) {
  for (const auto& [arg, number] : std::vector<std::pair<std::string, int>>{{"1234", 1234}, {"abc", 0}}) {
    msgbox::Script script;
    bool shown = false;
    Run({arg}, [&, number = number](CMainFrame& frame) {
      shown = true;
      EXPECT_TRUE(frame.isVisible());
      EXPECT_TRUE(frame.Doc().IsOrderOpen());
      EXPECT_TRUE(frame.Doc().IsHistorical());
      EXPECT_FALSE(frame.Doc().IsOrderEditable());
      EXPECT_EQ(frame.Doc().CurrentOrder().Number, number);
      EXPECT_EQ(frame.Doc().GetCustomerNumber(), kCustomer);
      return false;
    });
    EXPECT_TRUE(shown) << arg;
    // The start-up gave the laptop its identifier once; it stays.
    EXPECT_EQ(settings::GetProfileString("Profiles\\ID1\\Generic", "MachineID", ""), "{TEST}");
    QDir::setCurrent(QString::fromStdString(Dir().string()));
  }
}

// A second start of the executable must not run a second order program: it
// brings the running one forward and ends.
TEST_F(OrderProgramTest, SecondStartBringsTheFirstForwardAndEnds) {
  const QString program = qipc::ProgramFolder() + "/order";
  ASSERT_TRUE(QFile::exists(program));
  msgbox::Script script;
  bool forward = false;
  int exitCode = -1;
  Run(
      {"1234"},
      [&](CMainFrame& frame) {
        EXPECT_FALSE(frame.Window().IsNull());
        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(program, {});
        EXPECT_TRUE(second.waitForStarted(5000));
        EXPECT_TRUE(testsupport::SpinUntil([&] { return second.state() == QProcess::NotRunning && forward; }, 10000));
        exitCode = second.exitCode();
        return false;
      },
      [&] { forward = true; });
  EXPECT_TRUE(forward);
  EXPECT_EQ(exitCode, 0);
}

// Utilities > Backup Databases and Restore Databases in the running program,
// with a historical order shown (its tables open): the file dialog takes
// the backup folder, Begin runs, every table of the folder is backed up and
// restored whole with nothing to report, and the order's lines are still
// priced from the tables afterwards (the document's tables open again).
TEST_F(OrderProgramTest, BackupAndRestoreRunFromTheUtilitiesMenu) {
  const QString folder = QString::fromStdString((Dir() / "bk").string());
  QDir().mkpath(folder);
  msgbox::Script script;
  int begun = 0;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    QWidget* w = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(w)) {
      files->selectFile(folder + "/BACKUP.TXT");
      QMetaObject::invokeMethod(files, "accept");
    } else if (auto* window = qobject_cast<CBackupDBDlg*>(w); window && !window->property("begun").toBool()) {
      window->setProperty("begun", true);
      ++begun;
      window->BeginButton()->click();
    }
  });
  Run({"1234"}, [&](CMainFrame& frame) {
    EXPECT_TRUE(frame.Doc().IsOrderOpen());
    EXPECT_GT(frame.Doc().RowCount(), 0);
    if (frame.Doc().RowCount() == 0) return false;
    CLineItem* row = frame.Doc().GetRow(0);
    const CString pack = row->m_packSize;
    const float cost = row->m_officeCost;
    EXPECT_FALSE(pack.IsEmpty());
    driver.start(20);
    for (const char* item : {"B&ackup Databases", "R&estore Databases"}) {
      QAction* command = nullptr;
      for (QAction* top : frame.menuBar()->actions())
        if (top->text() == "&Utilities" && top->menu())
          for (QAction* a : top->menu()->actions())
            if (a->text() == item) command = a;
      if (!command) {
        ADD_FAILURE() << item;
        break;
      }
      command->trigger();
    }
    driver.stop();
    row->m_packSize.Empty();
    row->m_officeCost = -1;
    row->m_priced = false;  // priced again from the tables the commands closed
    EXPECT_EQ(frame.Doc().GetRow(0), row);
    EXPECT_TRUE(row->m_priced);
    EXPECT_EQ(row->m_packSize, pack);
    EXPECT_EQ(row->m_officeCost, cost);
    return false;
  });
  EXPECT_EQ(begun, 2);
  EXPECT_TRUE(script.Shown().empty());
  EXPECT_TRUE(QFile::exists(folder + "/BACKUP.TXT"));
  for (const char* copy : {"HORDER.D_", "HORDRITM.D_", "ITEM.D_", "CUST.D_", "MNPRICE.D_"})
    EXPECT_TRUE(QFile::exists(folder + "/" + copy)) << copy;
  QDir::setCurrent(QString::fromStdString(Dir().string()));
  CHistOrderDB hist;
  ASSERT_EQ(hist.Open(), 0);
  COrder o;
  EXPECT_EQ(hist.GetHistOrder(o, "1234", 0, true), 0);
  EXPECT_EQ(o.CustomerNumber, kCustomer);
}

}  // namespace
