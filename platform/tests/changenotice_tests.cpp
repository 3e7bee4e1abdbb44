// A model's notice to its view.
#include <gtest/gtest.h>

#include <memory>

#include "changenotice.h"

namespace {

// A model with one event that calls another, as models' events do.
struct Counter {
  int value = 0;
  CChangeNotice notice;
  void Add(int n) {
    const auto notify = notice.Begin();
    value += n;
  }
  void AddTwice(int n) {
    const auto notify = notice.Begin();
    Add(n);
    Add(n);
  }
};

// The view is shown once when it connects and once per event, also for an
// event made of others; what it does to the model while it is shown shows
// nothing more, and a view that is gone is not called.
TEST(ChangeNotice, ShowsOncePerEventAndNeverAGoneView) {
  Counter model;
  int shown = 0, seen = -1;
  {
    auto view = std::make_unique<CChangeNotice::Connection>(model.notice.Connect([&] {
      ++shown;
      seen = model.value;
      EXPECT_TRUE(model.notice.Showing());
      // A control set while showing reports back into the model.
      if (model.value == 1) model.Add(10);
    }));
    EXPECT_EQ(shown, 1);
    model.AddTwice(3);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(seen, 6);
    EXPECT_FALSE(model.notice.Showing());
    model.value = 0;
    model.Add(1);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(model.value, 11);
  }
  model.Add(1);  // the view has gone
  EXPECT_EQ(shown, 3);
  // A copy of the model is nobody's view's.
  Counter copy = model;
  int copies = 0;
  auto copyView = copy.notice.Connect([&] { ++copies; });
  model.Add(1);
  EXPECT_EQ(copies, 1);
}

}  // namespace
