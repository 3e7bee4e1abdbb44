// The inventory program's start-up and frame over a real document and view:
// one copy per user, the customer of the command line (quoted or bare)
// without the selection, a cancelled selection ending the program, the
// order program's customer hand-off and the price book's items.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <cstdlib>

#include "inventoryapp.h"
#include "inventoryfixture.h"
#include "inventoryframe.h"
#include "inventoryview.h"
#include "ipcmessages.h"
#include "msgbox.h"
#include "sharedblock.h"
#include "testapp.h"

using namespace inventory;

class InventoryFrameTest : public InventoryTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    InventoryTest::SetUp();
    if (HasFatalFailure()) return;
    ::setenv("XDG_RUNTIME_DIR", Dir().c_str(), 1);
    settings::WriteProfileInt("Setup", "Installed", 1);
    m_boxes = std::make_unique<msgbox::Script>();
    m_block = qipc::SharedBlock::Create();
    ASSERT_TRUE(m_block);
  }
  void TearDown() override {
    m_frame.reset();
    m_app.reset();
    m_block = {};
    m_boxes.reset();
    InventoryTest::TearDown();
    if (m_oldRuntime.isEmpty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.constData(), 1);
  }

  CInventoryAppPorts AppPorts() {
    CInventoryAppPorts p;
    p.startup = StartupPorts{};
    p.startup.profileLocation = [] { return CString("Profiles\\ID1\\"); };
    p.startup.profileDatabaseLocation = [this] { return CString(Dir().string().c_str()); };
    p.startup.validatePassword = [] { return 1; };
    p.programExists = [](const QString&) { return true; };
    p.startProgram = [](const QString&, const QStringList&) { return true; };
    p.activateWindow = [this](qipc::WindowRef) { return ++m_activated, true; };
    p.document = [this] { return m_doc.get(); };
    p.createMainWindow = [this] {
      CInventoryPorts docPorts = Ports();
      docPorts.selectCust = [this](int, const char*, char* out, int) {
        ++m_selections;
        std::snprintf(out, 7, "%s", m_chosen.c_str());
        return m_chosen.IsEmpty() ? 2 : 1;
      };
      docPorts.updateAllViews = [this](DocHint hint, int argument) {
        if (m_view) m_view->OnUpdate(hint, argument);
      };
      m_doc = std::make_unique<CInventoryDoc>(docPorts);
      m_frame = std::make_unique<CMainFrame>(*m_app, *m_doc, m_app->GetReceiver(), FramePorts{});
      CInventoryViewPorts viewPorts;
      viewPorts.costLevel = [] { return 3; };
      m_view = new CInventoryView(m_doc.get(), viewPorts);
      m_frame->SetView(m_view);
      if (m_frame->OnCreate() != 0) return false;
      m_frame->resize(900, 500);
      m_view->OnInitialUpdate();
      return true;
    };
    return p;
  }
  // Starts the program's application object with that command line.
  int Start(const char* commandLine) {
    m_frame.reset();
    m_view = nullptr;
    m_app = std::make_unique<CInventoryApp>(AppPorts());
    m_app->SetCommandLine(commandLine);
    return m_app->InitInstance();
  }
  // The order program's hand-off: the text in the block, the message as
  // first received.
  void HandCustomer(const char* text) {
    qipc::SetRequestText(*m_block, text);
    EXPECT_EQ(m_frame->WindowProc(qipc::WM_INVENTORYCUSTOMER, 1, 0), 1);
  }
  void HandItem(const char* item) {
    qipc::SetRequestText(*m_block, (CString(item) + CString(' ', 12 - CString(item).GetLength()) + "CS ").c_str());
    EXPECT_EQ(m_frame->WindowProc(qipc::WM_SHAREDADDITEM, 1, 0), 1);
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QByteArray m_oldRuntime;
  qipc::SharedBlock m_block;
  std::unique_ptr<msgbox::Script> m_boxes;
  std::unique_ptr<CInventoryApp> m_app;
  std::unique_ptr<CMainFrame> m_frame;
  CInventoryView* m_view = nullptr;
  int m_selections = 0;
  int m_activated = 0;
};

// The command line's customer opens without the selection, quoted or bare;
// without one the user chooses, and a cancelled choice ends the program.
TEST_F(InventoryFrameTest, CommandLineCustomerSkipsTheSelection) {
  const std::string quoted = std::string("\"") + invfixture::kCustomer + "\"";
  for (const std::string& line : {quoted, std::string(invfixture::kCustomer)}) {
    SCOPED_TRACE(line);
    ASSERT_EQ(Start(line.c_str()), 1);
    EXPECT_EQ(m_selections, 0);
    ASSERT_TRUE(m_doc->IsOrderOpen());
    EXPECT_EQ(m_doc->GetCustomerNumber(), CString(invfixture::kCustomer));
    EXPECT_GT(m_view->QuantityCellCount(), 0);
  }
  // Its local tables were made.
  for (const char* table : {"PTNSIZE.DB", "INVITEM.DB", "ORDER.DB", "ORDRITEM.DB"})
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString((Dir() / table).string()))) << table;

  ASSERT_EQ(Start(""), 1);
  EXPECT_EQ(m_selections, 1);
  EXPECT_TRUE(m_doc->IsOrderOpen());
  m_chosen = "";
  EXPECT_EQ(Start(""), 0);
  EXPECT_EQ(m_selections, 2);
}

// A second copy brings the running one forward and ends before any window.
TEST_F(InventoryFrameTest, SecondStartRaisesTheFirst) {
  ASSERT_EQ(Start(invfixture::kCustomer), 1);
  CInventoryApp second(AppPorts());
  second.SetCommandLine(invfixture::kCustomer);
  const CInventoryDoc* first = m_doc.get();
  EXPECT_EQ(second.InitInstance(), 0);
  EXPECT_EQ(m_activated, 1);
  EXPECT_EQ(m_doc.get(), first);
}

// The order program's customer opens at the re-post, not over a dialog of
// the open inventory; text that names no customer changes nothing.
TEST_F(InventoryFrameTest, HandedCustomerWaitsForNoDialogAndNeedsACustomer) {
  m_chosen = "";
  ASSERT_EQ(Start(invfixture::kCustomer), 1);
  m_doc->OnInventoryClear();
  ASSERT_FALSE(m_doc->IsOrderOpen());
  HandCustomer(invfixture::kCustomer);
  qipc::SetRequestText(*m_block, "999999");
  EXPECT_FALSE(m_doc->IsOrderOpen());
  Settle();
  ASSERT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->GetCustomerNumber(), CString(invfixture::kCustomer));

  m_doc->SetLineQuantity(0, 3);  // an unsaved count: any change would ask
  const size_t asked = m_boxes->Shown().size();
  const std::string overLong = std::string(scenario::kWtCustomer) + "9";
  for (const char* text : {"", "NOSUCH", overLong.c_str()}) {
    SCOPED_TRACE(text);
    HandCustomer(text);
    Settle();
    EXPECT_EQ(m_doc->GetCustomerNumber(), CString(invfixture::kCustomer));
    EXPECT_EQ(m_boxes->Shown().size(), asked);
  }
  {
    QDialog dialog(m_frame.get());
    dialog.show();
    HandCustomer(scenario::kWtCustomer);
    Settle();
  }
  EXPECT_EQ(m_doc->GetCustomerNumber(), CString(invfixture::kCustomer));
  EXPECT_EQ(m_boxes->Shown().size(), asked);
}

// Items from the price book are added in the order sent; one sent while no
// inventory is open is dropped, not kept for the next.
TEST_F(InventoryFrameTest, HandedItemsArriveInOrderOnlyIntoAnOpenInventory) {
  ASSERT_EQ(Start(invfixture::kCustomer), 1);
  m_doc->OnInventoryClear();
  HandItem(invfixture::kNew);
  Settle();
  EXPECT_TRUE(m_frame->PendingItems().isEmpty());

  m_doc->OpenForCustomerNumber(invfixture::kCustomer);
  const int rows = m_doc->GetLineCount();
  HandItem(invfixture::kNew);
  HandItem(invfixture::kGone);
  EXPECT_EQ(m_doc->GetLineCount(), rows);  // not while the sender waits
  Settle();
  ASSERT_EQ(m_doc->GetLineCount(), rows + 2);
  EXPECT_EQ(RowItems()[static_cast<size_t>(rows)], CString(invfixture::kNew));
  EXPECT_EQ(RowItems()[static_cast<size_t>(rows + 1)], CString(invfixture::kGone));
  EXPECT_EQ(m_view->GetSelectedRow(), rows + 1);
}

// Ctrl+C is Clear, as the menu shows; print waits for its reports.
TEST_F(InventoryFrameTest, MenuCommandsReachTheirOwners) {
  ASSERT_EQ(Start(invfixture::kCustomer), 1);
  m_frame->UpdateCommandStates();
  EXPECT_TRUE(m_frame->IsCommandEnabled(kCmdInventoryClear));
  EXPECT_FALSE(m_frame->IsCommandEnabled(kCmdInventoryPrint));
  int printed = 0;
  m_frame->SetReportHandler([&](int command) { printed += command == kCmdInventoryPrint; });
  EXPECT_TRUE(m_frame->IsCommandEnabled(kCmdInventoryPrint));
  m_frame->RunCommand(kCmdInventoryPrint);
  EXPECT_EQ(printed, 1);
  m_frame->RunCommand(kCmdInventoryParLevels);
  EXPECT_TRUE(m_doc->IsParLevelMode());
  EXPECT_EQ(m_view->Display(), displaylayout::kParLevels);
  m_frame->RunCommand(kCmdInventoryClear);
  EXPECT_FALSE(m_doc->IsOrderOpen());
  EXPECT_FALSE(m_frame->IsCommandEnabled(kCmdItemDetail));
}
