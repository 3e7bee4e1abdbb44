// The real order program from start to exit, offscreen, over the demo
// distributor's database: a new order through the Order menu, the customer
// chosen and the header confirmed in their dialogs as a user would, three
// items sent by another program the way the price book sends them, the order
// saved through the menu and the program left through its Exit command.
// Then the order is looked for where the host exchange will read it: the
// order and line tables on disk.
#include <gtest/gtest.h>

#include "demosetup.h"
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
// On the way, Customer Pickup and Customer Inventory start the real pickup
// and inventory programs for the order.
TEST_F(OrderEndToEndTest, OrderTakenThroughMenusDialogsAndPriceBookIsStored) {
  ordersession::TakeOrderAndCheckItIsStored(Dir() / "demo" / demosetup::kDatabaseFolderName, true);
}

}  // namespace
