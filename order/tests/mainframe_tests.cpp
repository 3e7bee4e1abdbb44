// The order program's main frame over the order tests' database: items and
// orders asked for by another program, the main system's messages, the
// session end's save question, and the menus and keys.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "beep.h"
#include "childprocess.h"
#include "genapp.h"
#include "hostmessage.h"
#include "ipcmessages.h"
#include "mainframe.h"
#include "msgdlg.h"
#include "orderfixture.h"
#include "orderview.h"
#include "sharedblock.h"
#include "allowallapp.h"
#include "testapp.h"

using namespace orderfixture;

namespace {

using App = CAllowAllApp;

// Records the historical orders it is asked to show.
class Doc : public COrderDoc {
 public:
  using COrderDoc::COrderDoc;
  int ShowHistoricalOrder(int number) override {
    shown.push_back(number);
    return 1;
  }
  std::vector<int> shown;
};

CString Key(const char* item) {
  CString key = item;
  while (key.GetLength() < 12) key += ' ';
  return key + scenario::kUnit;
}

class MainFrameTest : public OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    if (HasFatalFailure()) return;
    testsupport::EnsureApp();
    const QString runtime = QString::fromStdString((Dir() / "run").string());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    msgbox::SetHandler(msgbox::AnswerOnStderr);
    framework::SetBeepHandler([this] { ++m_frameBeeps; });
    COrderPorts ports = Ports();
    ports.saveOrder = [this](COrderDoc&) {
      ++m_saves;
      return m_saveResult;
    };
    m_doc = std::make_unique<Doc>(ports);
    m_block = qipc::SharedBlock::Create();
    m_receiver.emplace(QLatin1String(CMainFrame::kWindowClass));
    FramePorts fp;
    // A price book runs: the frame's show commands to it are kept.
    fp.findWindow = [](const QString& name) {
      return name == QLatin1String(CGenFrame::kPriceBookClass) ? qipc::WindowRef(7, 1) : qipc::WindowRef();
    };
    fp.sendMessage = [this](qipc::WindowRef, std::uint32_t msg, qipc::WParam w, qipc::LParam) -> qipc::LResult {
      if (msg == qipc::WM_PRICEBOOKSHOW) m_bookShows.push_back(w);
      return 1;
    };
    m_frame = std::make_unique<CMainFrame>(m_app, *m_doc, &*m_receiver, MainFramePorts{}, fp);
    m_view = new COrderView(m_doc.get());
    m_doc->Ports().updateAllViews = [this](DocHint hint, int arg) { m_view->OnUpdate(hint, arg); };
    m_frame->SetView(m_view);
    ASSERT_EQ(m_frame->OnCreate(), 0);
    m_frame->resize(1000, 600);
    m_frame->show();
    m_view->OnInitialUpdate();
  }
  void TearDown() override {
    m_frame.reset();
    m_receiver.reset();
    qipc::SharedBlock::Unlink();
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    framework::SetBeepHandler({});
    msgbox::SetHandler({});
    OrderTest::TearDown();
  }
  Doc& D() { return static_cast<Doc&>(*m_doc); }

  App m_app;
  QByteArray m_oldRuntime;
  qipc::SharedBlock m_block;
  std::optional<qipc::Receiver> m_receiver;
  std::unique_ptr<CMainFrame> m_frame;
  COrderView* m_view = nullptr;
  int m_frameBeeps = 0;
  bool m_saveResult = true;
  std::vector<qipc::WParam> m_bookShows;
};

// The price book sends two items in quick succession: each must be taken
// from the block while its sender waits and added after, in the order sent,
// with quantity 1, and the view must end on the second one; the price book
// is then minimised, so that the order comes forward.
TEST_F(MainFrameTest, ItemsSentByAnotherProgramAreAddedInOrderWithQuantityOne) {
  OpenNew();
  ASSERT_EQ(m_receiver->status(), qipc::Receiver::Status::Listening);
  testsupport::LineProcess peer("order_frame_peer",
                                {"add:" + Key(scenario::kPlain).ToQString(), "add:" + Key(kLimited).ToQString()});
  ASSERT_TRUE(testsupport::SpinUntil([&] { return m_doc->CurrentOrder().Items.size() == 2; }))
      << peer.Lines().join('|').toStdString();
  EXPECT_EQ(peer.WaitExit(), 0);
  EXPECT_EQ(peer.Lines(), (QList<QByteArray>{"sent 1", "sent 1"}));
  const auto& items = m_doc->CurrentOrder().Items;
  EXPECT_EQ(CString(items[0]->ItemKey).Left(12), CString(scenario::kPlain).Left(12));
  EXPECT_EQ(CString(items[1]->ItemKey).Left(12), CString(kLimited).Left(12));
  for (const auto& item : items) EXPECT_EQ(item->Quantity, 1);
  const int second = m_doc->RowOfLineKey(items[1]->LineKey);
  EXPECT_EQ(m_view->GetSelectedRow(), second);
  EXPECT_TRUE(m_frame->PendingItems().isEmpty());
  ASSERT_FALSE(m_bookShows.empty());
  for (qipc::WParam command : m_bookShows) EXPECT_EQ(command, qipc::SW_MINIMIZE);
}

// Without an open order the key is dropped, and nothing waits for a later order.
TEST_F(MainFrameTest, ItemSentWithoutAnOrderIsDropped) {
  qipc::SetRequestText(*m_block, Key(scenario::kPlain));
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_SHAREDADDITEM, 1, 0), 1);
  QApplication::processEvents();
  EXPECT_TRUE(m_frame->PendingItems().isEmpty());
  EXPECT_FALSE(m_doc->IsOrderOpen());
  EXPECT_TRUE(m_bookShows.empty());
}

// An order asked for while the header dialog is up would replace the order
// under the dialog: refused with a beep. The program's own dialogs (the
// open-order list) pass the frame as the sender and are obeyed.
TEST_F(MainFrameTest, OpenOrderRefusedWhileADialogIsUpUnlessFromTheFrameItself) {
  OpenNew();
  QDialog dialog(m_frame.get());
  dialog.setModal(true);
  dialog.show();
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_OPENORDER, 1234, 0), 1);
  EXPECT_EQ(m_frameBeeps, 1);
  EXPECT_TRUE(D().shown.empty());
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_OPENORDER, 1234, m_frame->Window().ToParam()), 1);
  EXPECT_EQ(D().shown, std::vector<int>{1234});
  dialog.hide();
  // From another program: answered at once, opened after the sender went on.
  testsupport::LineProcess peer("order_frame_peer", {"open:77"});
  ASSERT_TRUE(testsupport::SpinUntil([&] { return D().shown.size() == 2; }));
  EXPECT_EQ(D().shown.back(), 77);
  EXPECT_EQ(peer.WaitExit(), 0);
  EXPECT_EQ(m_frameBeeps, 1);
}

// The messages of the main system reach the window as tickets; every line
// of the run stays, the newest at the top, also after OK closed the window.
TEST_F(MainFrameTest, HostMessagesAreSplitIntoLinesAndKeptForTheRun) {
  auto send = [&](const char* text) {
    return qipc::SendMessage(m_frame->Window(), qipc::WM_HOSTMESSAGE, 0, hostmessage::Leave(text));
  };
  EXPECT_EQ(send("ORDERS RECEIVED\nTRUCK LEAVES AT 5"), 1);
  CMsgDlg* dlg = m_frame->HostMessages();
  ASSERT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowTitle(), "Messages From Main System");
  EXPECT_EQ(dlg->List()->count(), 2);
  EXPECT_EQ(send("PRICES CHANGED"), 1);
  ASSERT_EQ(dlg->List()->count(), 3);
  EXPECT_EQ(dlg->List()->item(0)->text(), "ORDERS RECEIVED");
  EXPECT_EQ(dlg->List()->item(1)->text(), "TRUCK LEAVES AT 5");
  EXPECT_EQ(dlg->List()->item(2)->text(), "PRICES CHANGED");
  EXPECT_EQ(dlg->Model().TopLine(), 2);
  QMetaObject::invokeMethod(dlg, "accept");
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(send("\nLAST"), 1);
  ASSERT_EQ(dlg->List()->count(), 5);
  EXPECT_EQ(dlg->List()->item(3)->text(), "");
  EXPECT_EQ(dlg->Model().AllMessages(), "ORDERS RECEIVED\nTRUCK LEAVES AT 5\nPRICES CHANGED\n\nLAST");
  // A number that is no ticket (another program, a stale one) shows nothing.
  EXPECT_EQ(m_frame->WindowProc(qipc::WM_HOSTMESSAGE, 0, 123456789), 0);
  EXPECT_EQ(dlg->List()->count(), 5);
}

TEST(MsgModel, EmptyTextAddsNothingAndSetMessagesStartsAfresh) {
  CMsgModel m;
  m.AddMessage("");
  EXPECT_TRUE(m.Lines().empty());
  EXPECT_EQ(m.TopLine(), -1);
  m.AddMessage("A\n");
  EXPECT_EQ(m.Lines(), (std::vector<CString>{"A", ""}));
  m.SetMessages("B");
  EXPECT_EQ(m.Lines(), std::vector<CString>{"B"});
  EXPECT_EQ(m.AllMessages(), "B");
}

// Cancel of the session end's question must keep the unsaved order and the
// session, and so must a Yes whose save failed; No closes the order
// without saving.
TEST_F(MainFrameTest, SessionEndCancelKeepsTheOrderAndRefuses) {
  OpenNew();
  Add(scenario::kPlain);
  ASSERT_TRUE(m_doc->IsDocModified());
  {
    msgbox::Script script({msgbox::IdCancel});
    EXPECT_FALSE(m_frame->OnQueryEndSession());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Current order is not saved.\nWould you like to save it?\n");
    EXPECT_EQ(script.Shown()[0].buttons, msgbox::Buttons::YesNoCancel);
  }
  EXPECT_TRUE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_doc->CurrentOrder().Items.size(), 1u);
  EXPECT_EQ(m_saves, 0);
  // Yes with a save that did not happen: the order must not be lost.
  m_saveResult = false;
  {
    msgbox::Script script({msgbox::IdYes});
    EXPECT_FALSE(m_frame->OnQueryEndSession());
    EXPECT_EQ(m_saves, 1);
    EXPECT_TRUE(m_doc->IsOrderOpen());
  }
  // No: closed without saving, and without the same question again.
  msgbox::Script script({msgbox::IdNo});
  EXPECT_TRUE(m_frame->OnQueryEndSession());
  EXPECT_EQ(std::count_if(script.Shown().begin(), script.Shown().end(),
                          [](const msgbox::Request& r) { return r.buttons == msgbox::Buttons::YesNoCancel; }),
            1);
  EXPECT_FALSE(m_doc->IsOrderOpen());
  EXPECT_EQ(m_saves, 1);
}

// The close box runs the Exit command: Cancel keeps the program.
TEST_F(MainFrameTest, CloseBoxCancelledKeepsTheWindow) {
  OpenNew();
  Add(scenario::kPlain);
  msgbox::Script script({msgbox::IdCancel});
  EXPECT_FALSE(m_frame->close());
  EXPECT_TRUE(m_frame->isVisible());
  EXPECT_TRUE(m_doc->IsOrderOpen());
}

// The menus exactly as the program has them: texts with mnemonics and key
// texts, separators ("-") and commands; then the keys, the function bar,
// the items without a handler and the Function Bar check mark.
TEST_F(MainFrameTest, MenusKeysAndFunctionBarAreThoseOfTheProgram) {
  const std::vector<std::pair<QString, std::vector<std::pair<QString, int>>>> expected = {
      {"&Order",
       {{"&New\tCtrl+N", 32773}, {"&Clear\tCtrl+C", 32774}, {"&Save\tCtrl+S", 32775}, {"Du&mp", 32843},
        {"&Delete\tCtrl+D", 32841}, {"&Load", 32853}, {"-", 0}, {"H&eader", 32790}, {"S&ummary", 32792},
        {"&Updated\tCtrl+U", 32848}, {"-", 0}, {"Outs && Subs List", 32907}, {"&Payment Summary", 32908},
        {"D&aily Summary", 32895}, {"&Open Order Summary", 32906}, {"View Suggested Items", 32909},
        {"E&xit\tCtrl+Q", 57665}}},
      {"Order &Guide",
       {{"&Item Search", 1002}, {"&ByItem Search", 32900}, {"&Select Guide", 32819}, {"&Remove Item", 32851},
        {"Manual Item Sort", 32849}, {"-", 0}, {"Save &Guide", 619}, {"Save &Prices", 620}, {"-", 0},
        {"Item &Detail", 32822}, {"Item N&otes", 32893}, {"Item &History", 32823}, {"&Add Comment", 32830},
        {"C&ustomer Info", 32824}, {"Add To Cost &Manager", 32862}, {"&View Overrides", 32863}}},
      {"&Comms",
       {{"&Sync (Orders && Updates)", 601}, {"Sync Orders", 32910}, {"Sync Updates", 32911},
        {"&Transmit Orders", 32781}, {"&Request Updates", 32846}, {"&Mail", 32850}, {"-", 0},
        {"Continue Updates", 32840}}},
      {"&Utilities",
       {{"&Menu Costing", 32783}, {"&Quote", 32784}, {"Price &Book", 32785}, {"&Reports", 32852},
        {"Review &Confirmations", 32854}, {"Customer &Pickup", 32856}, {"Customer &Inventory", 32892}, {"-", 0},
        {"B&ackup Databases", 32859}, {"R&estore Databases", 32860}}},
      {"&Setup",
       {{"&Font", 32799}, {"&Communications", 32844}, {"&Display Fields", 32803}, {"&System Parameters", 32845},
        {"-", 0}, {"Item Labels", 32801}, {"Totals Bar", 32842}, {"Function Bar", 32802}}},
      {"&Reports", {{"", 32852}}},
      {"&Help", {{"Contents\tF1", 57670}, {"-", 0}, {"&About ORDER...", 57664}}},
      {"   ", {{"", 32837}}},
  };
  const QList<QAction*> bar = m_frame->menuBar()->actions();
  ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    QAction* top = bar[static_cast<qsizetype>(i)];
    EXPECT_EQ(top->text(), expected[i].first);
    std::vector<std::pair<QString, int>> got;
    if (top->menu()) {
      for (QAction* a : top->menu()->actions())
        got.emplace_back(a->isSeparator() ? "-" : a->text(), a->isSeparator() ? 0 : a->data().toInt());
    } else {
      got.emplace_back("", top->data().toInt());
    }
    EXPECT_EQ(got, expected[i].second) << expected[i].first.toStdString();
  }

  std::map<QString, int> keys;
  for (QAction* a : m_frame->actions())
    for (const QKeySequence& k : a->shortcuts()) keys[k.toString()] = a->data().toInt();
  keys[m_frame->ItemSearchAction()->shortcuts().value(0).toString()] = 1002;
  const std::map<QString, int> expectedKeys = {
      {"Ctrl+N", 32773}, {"Ctrl+C", 32774}, {"Ctrl+S", 32775}, {"Del", 32841},   {"Ctrl+U", 32848},
      {"Ctrl+Q", 57665}, {"Ctrl+G", 32819}, {"Ctrl+O", 32893}, {"Ctrl+P", 115},   {"F1", 57670},
      {"F2", 32900},     {"Ctrl+F", 1002},  {"Ctrl+I", 0},     {"Ctrl+4", 0},
  };
  for (const auto& [key, id] : expectedKeys) {
    ASSERT_TRUE(keys.count(key)) << key.toStdString();
    if (id) {
      EXPECT_EQ(keys[key], id) << key.toStdString();
    }
  }
  EXPECT_FALSE(keys.count("Ctrl+D"));
  EXPECT_EQ(m_frame->CostDisplayAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_4));
  EXPECT_TRUE(m_frame->ItemSearchAction()->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::Key_I)));

  QStringList buttons;
  for (QToolButton* b : m_frame->FunctionBar()->findChildren<QToolButton*>())
    if (b->property("command").isValid()) buttons << b->text() + "=" + QString::number(b->property("command").toInt());
  EXPECT_EQ(buttons.join(' '),
            "Clear=32774 Save=32775 Header=32790 Summary=32792 Suggest=32909 Search=1002 Guide=32819 "
            "Detail=32822 Hist=32823 Comment=32830 Cust Info=32824 Note=32825 Save Guide=619 "
            "Save Prices=620 Sync All=601 Sync Orders=32910 Sync Updates=32911");

  m_frame->UpdateCommandStates();
  auto action = [&](int id) -> QAction* {
    for (QAction* top : bar)
      if (top->menu())
        for (QAction* a : top->menu()->actions())
          if (!a->isSeparator() && a->data().toInt() == id) return a;
    return nullptr;
  };
  for (int id : {32853, 32893, 32784, 57670}) EXPECT_FALSE(action(id)->isEnabled()) << id;
  EXPECT_TRUE(action(32802)->isChecked());
  EXPECT_TRUE(m_frame->FunctionBar()->isVisible());
  m_frame->RunCommand(32802);
  EXPECT_FALSE(action(32802)->isChecked());
  EXPECT_FALSE(m_frame->FunctionBar()->isVisible());
  EXPECT_EQ(m_frame->windowTitle(), "Order Windows Application");
}

}  // namespace
