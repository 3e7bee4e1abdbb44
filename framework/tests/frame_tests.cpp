// The generic frame: its window for other programs, the price book command,
// the requests reaching the view, the layout reload and the session end.
#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QTest>
#include <optional>

#include "control.h"
#include "genapp.h"
#include "genframe.h"
#include "ipcmessages.h"
#include "scratchruntime.h"
#include "scratchtest.h"
#include "sharedblock.h"
#include "allowallapp.h"
#include "testapp.h"
#include "testview.h"
#include "windowhandle.h"

namespace {

using App = CAllowAllApp;

// Finds "ROW17" in row 17.
class Doc : public CTestDoc {
 public:
  Doc() : CTestDoc(40) {}
  // The move flag is ignored and only a row number is returned, so a selection that moves in a
  // test was not moved by this document.
  int FindItemRow(const CString& text, bool) override { return text == "ROW17" ? 17 : -1; }
};

class View : public CTestView {
 public:
  using CTestView::CTestView;
  void LoadColumnLayout() override {
    // Counted before the base class does the real loading, so the view still gets its columns.
    ++loads;
    CTestView::LoadColumnLayout();
  }
  int loads = 0;
};

class GenFrameTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    testsupport::EnsureApp();
    // The runtime is built on the scratch folder's path, so the base set-up has to come first; the
    // optional puts off its construction until then.
    m_runtime.emplace(QString::fromStdString(Dir().string()));
  }
  void TearDown() override {
    // Ended before the base tear-down, in the reverse order of SetUp, while the folder it was
    // built on is still the fixture's.
    m_runtime.reset();
    ScratchTest::TearDown();
  }

  // Ports that record each call in the fixture instead of reaching other programs. The lambdas
  // hold this, so a frame made with them must not outlive the fixture.
  FramePorts Ports() {
    FramePorts p;
    p.showSplash = [this](void* w) {
      splashOver = w;
      return 0;
    };
    p.findWindow = [this](const QString& name) {
      found.push_back(name);
      // Read at the time of the call, so a test can let the price book "start running" after the
      // frame was built.
      return priceBook;
    };
    p.sendMessage = [this](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
      sent.push_back({to, msg, w, l});
      return qipc::LResult{1};
    };
    p.startProgram = [this](const QString& name, const QStringList& args) {
      started.push_back(name + (args.isEmpty() ? "" : " " + args.join(' ')));
      return true;
    };
    p.endRecordManagerSession = [this] { ++sessionEnds; };
    return p;
  }

  struct Sent {
    qipc::WindowRef to;
    std::uint32_t msg;
    qipc::WParam w;
    qipc::LParam l;
  };
  std::optional<ScratchRuntime> m_runtime;
  void* splashOver = nullptr;
  // Left as constructed, it stands for no running price book.
  qipc::WindowRef priceBook;
  QStringList found, started;
  std::vector<Sent> sent;
  int sessionEnds = 0;
};

TEST_F(GenFrameTest, CreationShowsTheSplashAndMakesTheFrameReachableAsHost) {
  App app;
  CGenFrame frame(app, nullptr, Ports());
  ASSERT_EQ(frame.OnCreate(), 0);
  // A void pointer carries no type, so the frame is cast to QWidget first to compare the address
  // of the same base part.
  EXPECT_EQ(splashOver, static_cast<void*>(static_cast<QWidget*>(&frame)));
  EXPECT_FALSE(frame.Window().IsNull());
  EXPECT_EQ(qipc::WindowOfHandle(static_cast<QWidget*>(&frame)), frame.Window());
}

// A second price book must never start while one runs: it is restored.
TEST_F(GenFrameTest, PriceBookIsRestoredWhenRunningAndStartedOtherwise) {
  App app;
  CGenFrame frame(app, nullptr, Ports());
  frame.OnCreate();
  EXPECT_TRUE(frame.OnCommand(CGenFrame::kCommandItemSearch));
  EXPECT_EQ(started, QStringList{"orlinda"});
  EXPECT_TRUE(sent.empty());

  // The fake sender only records its target, so any reference that is not null will do.
  priceBook = qipc::WindowRef(7, 1);
  frame.ShowPriceBook();
  // Still the one start from the command above: the second call sent a message instead.
  EXPECT_EQ(started.size(), 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].to, priceBook);
  EXPECT_EQ(sent[0].msg, qipc::WM_PRICEBOOKSHOW);
  EXPECT_EQ(sent[0].w, qipc::SW_RESTORE);
  EXPECT_EQ(sent[0].l, 0);
  // Two entries, one for each call: the window is looked up afresh and not remembered from the
  // first time.
  EXPECT_EQ(found, (QStringList{"PriceBookAppClass", "PriceBookAppClass"}));
}

// A program with a launcher of its own (the order program) gets the command
// and Tab in the view: the frame neither looks nor starts.
TEST_F(GenFrameTest, PriceBookGoesToTheProgramsLauncherWhenItHasOne) {
  App app;
  FramePorts ports = Ports();
  int launched = 0;
  // Only this port is added to the recording ones, so the empty lists at the end show that the
  // usual search and start were passed over.
  ports.showPriceBook = [&] { ++launched; };
  CGenFrame frame(app, nullptr, ports);
  frame.OnCreate();
  Doc doc;
  auto* view = new View(&doc, Layout({1, 2}));
  frame.SetView(view);
  EXPECT_TRUE(frame.OnCommand(CGenFrame::kCommandItemSearch));
  view->ShowPriceBook();
  // One launch came from the frame's command and one from the view, which reaches the launcher
  // through the frame it was set into.
  EXPECT_EQ(launched, 2);
  EXPECT_TRUE(found.isEmpty());
  EXPECT_TRUE(started.isEmpty());
}

// The find request with the move flag reaches the view: it selects row 17.
TEST_F(GenFrameTest, FindRequestThroughTheWindowMovesTheViewAndRefreshReloadsTheLayout) {
  App app;
  CGenFrame frame(app, nullptr, Ports());
  frame.OnCreate();
  Doc doc;
  auto* view = new View(&doc, Layout({1, 2}));
  frame.SetView(view);
  frame.resize(500, 300);
  view->OnInitialUpdate();
  frame.show();

  // The request carries only its code; the text and the flag travel in this block, which must
  // therefore exist and be filled before the message is sent.
  qipc::SharedBlock block = qipc::SharedBlock::Create();
  ASSERT_TRUE(block);
  qipc::SetRequestText(*block, "ROW17");
  block->flag = 1;
  // Sent with the real layer to the frame's own window, not through the recording ports, so the
  // whole way from message to view is covered.
  EXPECT_EQ(qipc::SendMessage(frame.Window(), qipc::WM_SHAREDREQUEST, qipc::SRQ_FINDITEM, 0), 1);
  EXPECT_EQ(block->row, 17);
  EXPECT_EQ(block->flag, 1);
  EXPECT_EQ(view->GetSelectedRow(), 17);

  // Earlier steps may have loaded the layout already, so the test compares against this count and
  // expects exactly one more.
  const int loads = view->loads;
  EXPECT_EQ(qipc::SendMessage(frame.Window(), qipc::WM_REFRESHVIEW, 0, 0), 1);
  EXPECT_EQ(view->loads, loads + 1);
  // A message the frame does not know is answered with 0, unlike the two before it.
  EXPECT_EQ(qipc::SendMessage(frame.Window(), 0x4ff, 0, 0), 0);
}

// The order program's Ctrl+4, pressed three times from "ENCODE".
TEST_F(GenFrameTest, CtrlFourThreeTimesFromEncodeGivesOffNormalEncode) {
  {
    CControlDB db;
    ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
    CControl c;
    c.Key = "ENCODE_STATUS";
    c.Type = 'C';
    c.Value = "ENCODE";
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  App app;
  CGenFrame frame(app, nullptr, Ports());
  frame.OnCreate();
  frame.CostDisplayAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_4));
  frame.show();
  frame.activateWindow();
  // Qt fires a window's shortcut only while that window is active, so the key presses below would
  // be lost without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  std::vector<CString> seen;
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(&frame, Qt::Key_4, Qt::ControlModifier);
    // Opened anew after each press, so the value comes from the table: the first pass reads OFF,
    // the second NORMAL, the third ENCODE.
    CControlDB db;
    ASSERT_EQ(db.Open(), 0);
    CControl c;
    ASSERT_EQ(db.GetControl(c, "ENCODE_STATUS"), 0);
    seen.push_back(c.Value);
  }
  EXPECT_EQ(seen, (std::vector<CString>{"OFF", "NORMAL", "ENCODE"}));
}

TEST_F(GenFrameTest, ClosingTheFrameEndsTheRecordManagerSession) {
  App app;
  CGenFrame frame(app, nullptr, Ports());
  frame.OnCreate();
  frame.show();
  frame.close();
  // Exactly one call: closing must neither skip the session's end nor repeat it.
  EXPECT_EQ(sessionEnds, 1);
}

}  // namespace
