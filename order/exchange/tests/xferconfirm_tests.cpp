// The transfer confirmation's countdown, on the pinned clock.
#include <gtest/gtest.h>

#include "clock.h"
#include "xferconfirmmodel.h"

namespace {

class XferConfirm : public ::testing::Test {
 protected:
  void SetUp() override { qclock::PinNow(kStart); }
  void TearDown() override { qclock::SetNowForTests({}); }
  static constexpr qclock::Time kStart = 1700000000;
};

// The representative reads how long he has left; at 30 s nobody answered
// and the session goes on without the files.
TEST_F(XferConfirm, CountsDownFrom30AndDeclinesWhenTheTimeIsUp) {
  CFileXferConfirmModel model;
  EXPECT_EQ(model.CountdownText(), "30 Seconds");
  const struct {
    qclock::Time elapsed;
    const char* text;
    bool goesOn;
  } ticks[] = {
      {0, "30 Seconds", true},  {0, "30 Seconds", true}, {1, "29 Seconds", true},
      {15, "15 Seconds", true}, {29, "1 Seconds", true}, {30, "0 Seconds", false},
  };
  for (const auto& tick : ticks) {
    SCOPED_TRACE(tick.elapsed);
    qclock::PinNow(kStart + tick.elapsed);
    EXPECT_EQ(model.OnTick(), tick.goesOn);
    if (tick.goesOn) {
      EXPECT_EQ(model.CountdownText(), tick.text);
    }
  }
  qclock::PinNow(kStart + 3600);  // a tick that came late
  EXPECT_FALSE(model.OnTick());
}

// Setting the clock back used to keep the question open for as long as the
// clock went back, holding the host session.
TEST_F(XferConfirm, ClockSetBackKeepsTheTimeAlreadyWaited) {
  CFileXferConfirmModel model;
  qclock::PinNow(kStart + 20);
  EXPECT_TRUE(model.OnTick());
  qclock::PinNow(kStart - 3600);
  EXPECT_TRUE(model.OnTick());
  EXPECT_EQ(model.CountdownText(), "10 Seconds");
  qclock::PinNow(kStart - 3600 + 10);
  EXPECT_FALSE(model.OnTick());
}

}  // namespace
