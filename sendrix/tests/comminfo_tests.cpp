// The status window's rules without a window: the totals text, the
// activity bars and their decay, the idle text, showing again, and Cancel.
#include <gtest/gtest.h>

#include <vector>

#include "clock.h"
#include "comminfomodel.h"
#include "msgbox.h"
#include "qipc.h"
#include "transfermessages.h"

namespace {

// A pinned tick count and a message window that records what it got.
class CommInfo : public ::testing::Test {
 protected:
  void SetUp() override { qclock::PinTickCount(now); }
  void TearDown() override { qclock::SetTickCountForTests({}); }
  void At(qclock::Ticks t) {
    now = t;
    qclock::PinTickCount(now);
  }

  qclock::Ticks now = 1'000'000;
  struct Message {
    std::uint32_t msg;
    qipc::WParam w;
    bool operator==(const Message&) const = default;
  };
  std::vector<Message> messages;
  qipc::Receiver receiver;
  qipc::WindowRef window = receiver.AddWindow([this](std::uint32_t msg, qipc::WParam w, qipc::LParam) {
    messages.push_back({msg, w});
    return qipc::LResult{0};
  });
  CCommInfoModel model{window};
};

}  // namespace

// The totals' units switch only above 1024 and 1,048,576 bytes; an empty
// total leaves its line empty.
TEST_F(CommInfo, TotalsText) {
  const struct {
    std::uint64_t bytes;
    const char* sent;
  } cases[] = {{0, ""},
               {5, "   5 Bytes Sent"},
               {1024, "1024 Bytes Sent"},
               {1025, "1.00 KB Sent"},
               {1048576, "1024.00 KB Sent"},
               {1048577, "1.00 MB Sent"},
               {std::uint64_t{5000} * 1048576 * 1024, "5120000.00 MB Sent"},
               {std::uint64_t{90000} * 1048576 * 1024, "92160000.00 MB Sent"}};
  for (const auto& c : cases) EXPECT_EQ(CCommInfoModel::TotalsPart(c.bytes, "Sent"), c.sent) << c.bytes;
  EXPECT_EQ(CCommInfoModel::TotalsPart(1048577, "Received"), "1.00 MB Received");
  EXPECT_EQ(CCommInfoModel::TotalsPart(std::uint64_t{90000} * 1048576 * 1024, "Received"), "92160000.00 MB Rece")
      << "a part is at most 19 characters";

  model.Show(nullptr);
  model.AddSent(1025);
  EXPECT_EQ(model.TotalsText(), "1.00 KB Sent\n");
  model.AddReceived(1024);
  EXPECT_EQ(model.TotalsText(), "1.00 KB Sent\n1024 Bytes Received");
}

// Each block raises its bar one step up to 4; the bars sink from the same
// tick, the receive bar a step per 150 ms and the send bar per 200 ms, never
// below 0, and the timer stops once both are down.
TEST_F(CommInfo, ActivityBarsRiseAndSink) {
  model.Show(nullptr);
  for (int i = 0; i < 5; ++i) model.AddReceived(10);
  EXPECT_EQ(model.ReceiveLevel(), 4);
  EXPECT_TRUE(model.TimerArmed());

  CCommInfoModel two{window};
  two.Show(nullptr);
  two.AddReceived(10);
  two.AddReceived(10);
  At(now + 450);
  two.OnTimer();
  EXPECT_EQ(two.ReceiveLevel(), 0) << "450 ms is three steps, but the bar stops at 0";
  EXPECT_FALSE(two.TimerArmed());
  two.AddReceived(10);
  EXPECT_EQ(two.ReceiveLevel(), 1);
  EXPECT_TRUE(two.TimerArmed()) << "the next block arms the timer again";

  CCommInfoModel send{window};
  send.Show(nullptr);
  send.AddSent(10);
  const qclock::Ticks step = now;
  for (qclock::Ticks after : {150, 199}) {
    At(step + after);
    EXPECT_TRUE(send.DecayActivity());
    EXPECT_EQ(send.SendLevel(), 1) << after;
  }
  At(step + 399);
  EXPECT_FALSE(send.DecayActivity());
  EXPECT_EQ(send.SendLevel(), 0);
}

// The idle seconds count from the later of the caller's tick and the last
// activity; under a second shows nothing.
TEST_F(CommInfo, IdleTextCountsFromTheLaterTick) {
  model.Show(nullptr);
  const qclock::Ticks start = now;
  At(start + 999);
  model.SetIdleSince(start);
  EXPECT_EQ(model.IdleText(), "");
  At(start + 7500);
  model.SetIdleSince(start);
  EXPECT_EQ(model.IdleText(), "7 sec idle");
  model.AddSent(1);  // activity now
  At(start + 9600);
  model.SetIdleSince(start);
  EXPECT_EQ(model.IdleText(), "2 sec idle");
  model.SetIdleSince(start + 9000);
  EXPECT_EQ(model.IdleText(), "");
}

// Showing a shown window keeps its counters and bars; showing it again
// after Erase starts them afresh, but texts set meanwhile are kept.
TEST_F(CommInfo, ShowingAgainKeepsTheCountersUntilErased) {
  model.Show(nullptr);
  model.AddSent(5000);
  model.AddReceived(7000);
  model.Show(nullptr);
  EXPECT_EQ(model.SentTotal(), 5000u);
  EXPECT_EQ(model.ReceivedTotal(), 7000u);
  EXPECT_EQ(model.SendLevel(), 1);

  model.Erase();
  EXPECT_FALSE(model.IsShown());
  model.SetInfoText("Logging In");
  model.SetActivityText("Waiting");
  EXPECT_EQ(model.InfoText(), "Logging In") << "a text set while hidden is kept for the next showing";
  model.Show(nullptr);
  EXPECT_TRUE(model.IsShown());
  EXPECT_EQ(model.SentTotal(), 0u);
  EXPECT_EQ(model.SendLevel(), 0);
  EXPECT_EQ(model.InfoText(), "Logging In");
  EXPECT_EQ(model.ActivityText(), "Waiting");
}

// Cancel pauses the transfer around its question; Yes confirms and cancels,
// No leaves the mark unset; both end the pause.
TEST_F(CommInfo, CancelAsksWhilePaused) {
  using namespace sendrix;
  for (int answer : {msgbox::IdNo, msgbox::IdYes}) {
    messages.clear();
    msgbox::Script boxes({answer});
    model.OnCancelTransfer();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Are you sure you want to cancel current file transfer?");
    EXPECT_EQ(boxes.Shown()[0].buttons, msgbox::Buttons::YesNo);
    const bool yes = answer == msgbox::IdYes;
    EXPECT_EQ(model.CancelConfirmed(), yes);
    std::vector<Message> expected = {{WM_TRANSFERPAUSE, 1}};
    if (yes) expected.push_back({WM_TRANSFERCANCEL, 0});
    expected.push_back({WM_TRANSFERPAUSE, 0});
    EXPECT_EQ(messages, expected);
  }
  model.Show(nullptr);
  EXPECT_FALSE(model.CancelConfirmed()) << "a new showing clears the mark";
}

// What a transfer's report changes at once reaches the window in one
// refresh, after the last change, and not before.
TEST_F(CommInfo, ChangesMadeTogetherReachTheWindowOnce) {
  struct CountingUi : CCommWindowUi {
    struct View : CCommInfoView {
      explicit View(CountingUi& ui) : ui(ui) {}
      void Refresh() override { ui.seen.push_back(ui.model->InfoText()); }
      void Focus() override {}
      CountingUi& ui;
    };
    std::unique_ptr<CCommInfoView> Create(CCommInfoModel& m, void*) override {
      model = &m;
      return std::make_unique<View>(*this);
    }
    CCommInfoModel* model = nullptr;
    std::vector<CString> seen;
  } ui;
  InstallCommWindowUi(&ui);
  model.Show(nullptr);
  ui.seen.clear();
  {
    CCommInfoModel::Changes changes(model);
    model.SetTitleText("Sending to ORDERS.DAT", true);
    model.AddSent(8192, 3);
    model.SetProgressPos(7);
    model.SetInfoText("Sent 24576 of 300000 bytes");
    EXPECT_TRUE(ui.seen.empty());
  }
  EXPECT_EQ(ui.seen, std::vector<CString>{"Sent 24576 of 300000 bytes"});
  model.SetInfoText("Logging In");
  EXPECT_EQ(ui.seen.size(), 2u) << "outside a batch each change shows at once";
  model.Erase();
  InstallCommWindowUi(nullptr);
}
