// The pickup frame's hand-offs and refresh over a real document and view:
// items from the price book in the order sent, dropped with no pickup open
// or one under review, and the layouts read again on request.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <cstdlib>

#include "ipcmessages.h"
#include "msgbox.h"
#include "pickupapp.h"
#include "pickupdocfixture.h"
#include "pickupframe.h"
#include "pickupview.h"
#include "popupdlg.h"
#include "settings.h"
#include "sharedblock.h"
#include "testapp.h"

using namespace pickupfixture;
using namespace pickup;

class PickupFrameTest : public PickupTest {
 protected:
  void SetUp() override {
    testsupport::EnsureApp();
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    PickupTest::SetUp();
    if (HasFatalFailure()) return;
    ::setenv("XDG_RUNTIME_DIR", Dir().c_str(), 1);
    m_block = qipc::SharedBlock::Create();
    ASSERT_TRUE(m_block);
    CPickupAppPorts appPorts;
    appPorts.document = [this] { return m_doc.get(); };
    m_app = std::make_unique<CPickupApp>(appPorts);
    FramePorts framePorts;  // no splash, no price book
    m_frame = std::make_unique<CMainFrame>(*m_app, *m_doc, nullptr, framePorts);
    CPickupViewPorts viewPorts;
    viewPorts.costLevel = [] { return 3; };
    m_view = new CPickupView(m_doc.get(), viewPorts);
    m_frame->SetView(m_view);
    ASSERT_EQ(m_frame->OnCreate(), 0);
    m_doc->Ports().updateAllViews = [this](DocHint hint, int argument) { m_view->OnUpdate(hint, argument); };
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    m_frame.reset();
    m_app.reset();
    m_block = {};
    PickupTest::TearDown();
    if (m_oldRuntime.isEmpty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.constData(), 1);
  }
  // Another program's WM_SHAREDADDITEM: the key in the block, then the
  // message as first received.
  void HandItem(const char* item) {
    qipc::SetRequestText(*m_block, Key(item).c_str());
    m_frame->WindowProc(qipc::WM_SHAREDADDITEM, 1, 0);
  }
  void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QByteArray m_oldRuntime;
  qipc::SharedBlock m_block;
  std::unique_ptr<CPickupApp> m_app;
  std::unique_ptr<CMainFrame> m_frame;
  CPickupView* m_view = nullptr;
};

TEST_F(PickupFrameTest, HandedItemsArriveInOrderOnlyInAnEditablePickup) {
  // None open: neither added nor remembered for a later pickup.
  m_doc->OnNewDocument();
  HandItem(kItemA);
  Settle();
  EXPECT_TRUE(m_frame->PendingItems().isEmpty());

  StartPickup();
  HandItem(kItemB);
  HandItem(kItemA);
  // Nothing is added while the sender could still be waiting.
  EXPECT_EQ(m_doc->GetLineCount(), 0);
  m_invoices = {{"INV00001", 0, false}, {"INV00002", 0, false}};
  Settle();
  ASSERT_EQ(m_doc->GetLineCount(), 2);
  CLineItem first, second;
  ASSERT_TRUE(m_doc->GetRow(0, first));
  ASSERT_TRUE(m_doc->GetRow(1, second));
  EXPECT_EQ(first.m_itemKey.Left(12), CString(kItemB));
  EXPECT_EQ(second.m_itemKey.Left(12), CString(kItemA));
}

TEST_F(PickupFrameTest, RefreshReadsTheLayoutsAgain) {
  StartPickup();
  const size_t before = m_view->Columns().size();
  settings::WriteProfileString("Displays\\Pickup Detailed Entry", "Item2", "1 30 0 1 0 Description");
  settings::WriteProfileString("Displays\\Pickup Detailed Entry", "Item17", "1 4 2 2 0 Qty");
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_REFRESHVIEW, 0, 0), 1);
  EXPECT_EQ(m_view->Columns().size(), before + 2);
}

// A customer from the order program opens a pickup, but not over a dialog
// of an open pickup; the block's text is read at once, whatever comes after.
TEST_F(PickupFrameTest, HandedCustomerWaitsForNoDialog) {
  m_doc->OnNewDocument();
  qipc::SetRequestText(*m_block, kCustomer);
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_PICKUPCUSTOMER, 1, 0), 1);
  qipc::SetRequestText(*m_block, "999999");
  EXPECT_EQ(m_frame->PendingCustomer(), CString(kCustomer));
  EXPECT_FALSE(m_doc->IsOrderOpen());
  Settle();
  ASSERT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->GetCustomerNumber(), CString(kCustomer));
  const int headers = m_headerShown;

  QDialog dialog(m_frame.get());
  dialog.show();
  qipc::SetRequestText(*m_block, kNoTaxCustomer);
  m_frame->WindowProc(qipc::WM_PICKUPCUSTOMER, 1, 0);
  Settle();
  EXPECT_EQ(m_doc->GetCustomerNumber(), CString(kCustomer));
  EXPECT_EQ(m_headerShown, headers);
}

// The close box runs Exit: an unsaved pickup is offered for saving first;
// Cancel keeps the program and the pickup, Yes saves it and lets it close.
TEST_F(PickupFrameTest, CloseBoxOffersTheSaveAndCancelKeepsTheProgram) {
  m_frame->show();
  StartPickup();
  Add(kItemA);
  {
    msgbox::Script cancel({msgbox::IdCancel});
    EXPECT_FALSE(m_frame->close());
    ASSERT_EQ(cancel.Shown().size(), 1u);
    EXPECT_EQ(cancel.Shown()[0].buttons, msgbox::Buttons::YesNoCancel);
  }
  EXPECT_TRUE(m_frame->isVisible());
  EXPECT_TRUE(m_doc->IsOrderOpen());
  EXPECT_TRUE(AllStored().empty());
  {
    msgbox::Script yes({msgbox::IdYes, msgbox::IdOk});
    EXPECT_TRUE(m_frame->close());
  }
  EXPECT_FALSE(m_frame->isVisible());
  ASSERT_EQ(AllStored().size(), 1u);
  EXPECT_EQ(AllStored()[0].GetItemCount(), 1);
}

// About Pickup shows the framework's box with the program's own line.
TEST_F(PickupFrameTest, AboutBoxShowsTheProgramsOwnLine) {
  QString caption, text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    if (!box) return;
    caption = box->windowTitle();
    if (auto* line = box->findChild<QLabel*>(QStringLiteral("aboutText"))) text = line->text();
    box->accept();
  });
  EXPECT_TRUE(m_frame->OnCommand(CMainFrame::kCmdAppAbout));
  EXPECT_EQ(caption, QStringLiteral("About ORDER"));
  EXPECT_TRUE(text.startsWith(QStringLiteral("Customer Pickup Application\nVersion "))) << text.toStdString();
}
