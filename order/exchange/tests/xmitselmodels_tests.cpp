// The choices before a session without their windows: the request's masks,
// which orders and pickups are listed, and what the buttons hand back.
#include <gtest/gtest.h>

#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "testdb.h"
#include "xmitfixture.h"
#include "xmitselmodels.h"

namespace {

using namespace xmitfixture;

class XmitSelection : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
  }
};

std::vector<int32_t> Numbers(const CRecordSelModel& m) {
  std::vector<int32_t> n;
  for (const auto& r : m.Rows()) n.push_back(r.number);
  return n;
}

TEST(ReqDBModel, MasksAndFlagsOfTheChoices) {
  struct Case {
    bool incremental, openOrders;
    uint32_t mask1, mask2;
    int flags;
  };
  for (const Case& c : {Case{true, false, 0x7FFFFFFF, 0x003FFFFF, 0}, Case{false, false, 0, 0, 0},
                        Case{true, true, 0x7FFFFFFF, 0x003FFFFF, 2}, Case{false, true, 0, 0, 2}}) {
    CReqDBModel m;
    EXPECT_TRUE(m.incremental);  // the dialog opens on incremental updates
    m.incremental = c.incremental;
    m.requestOpenOrders = c.openOrders;
    EXPECT_EQ(m.Ok(), msgbox::IdOk);
    EXPECT_EQ(m.Mask1(), c.mask1);
    EXPECT_EQ(m.Mask2(), c.mask2);
    EXPECT_EQ(m.RequestFlags(), c.flags);
  }
}

// Only saved orders waiting for transmission are offered (not held, sent or
// confirmed ones), all selected; an order whose save was still pending when
// the dialog opened is among them.
TEST_F(XmitSelection, OrdersWaitingAreListedAfterThePendingSave) {
  PutOrders();
  PutOrder(5, "20260304100005", 'P', COrder(), {});
  bool saved = false;
  CXmitSelModel m([&saved] {
    if (!saved) {
      COrder o;
      o.CustomerNumber = "400009";
      o.CustomerName = "Late Bistro";
      PutOrder(6, "20260304100006", 'Y', o, {Line("ITEM00001   CS ", 1, 1.0f, "", 'Y', "", 0, 0, "x", -1)});
      saved = true;
      return true;
    }
    return false;
  });
  msgbox::Script answers;
  EXPECT_EQ(m.Start(), 0);
  EXPECT_EQ(Numbers(m), (std::vector<int32_t>{1, 2, 6}));
  EXPECT_EQ(m.Rows()[0].text, "03/05/26\tPO-1001\t400001\tCorner Deli, Inc");
  EXPECT_EQ(m.Rows()[1].text.Left(1), "\t");  // no ship date
  EXPECT_TRUE(answers.Shown().empty());
}

// The buttons: all rows; the selected rows, -1 for the others; none
// selected keeps the dialog with its message. OK stores the confirmation
// request in the profile.
TEST_F(XmitSelection, ButtonsHandBackTheChosenNumbers) {
  PutOrders();
  msgbox::Script answers;
  CXmitSelModel m;
  ASSERT_EQ(m.Start(), 0);
  EXPECT_EQ(m.XmitSelected({}), 0);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "No Orders Selected For Transmision");
  EXPECT_EQ(answers.Shown()[0].icon, msgbox::Icon::Warning);
  EXPECT_FALSE(settings::HasProfileValue(ProfileLocation() + "Generic", "RequestConfirmation"));
  EXPECT_EQ(m.XmitSelected({1}), msgbox::IdOk);
  EXPECT_EQ(m.Selection(), (std::vector<int>{-1, 2}));
  EXPECT_EQ(settings::GetProfileInt(ProfileLocation() + "Generic", "RequestConfirmation", 0), 1);
  EXPECT_EQ(m.XmitAll(), msgbox::IdOk);
  EXPECT_EQ(m.Selection(), (std::vector<int>{1, 2}));
  EXPECT_EQ(m.XmitNone(), msgbox::IdCancel);
}

// Why a selection does not open, each said with the error icon.
TEST_F(XmitSelection, SelectionsThatCannotOpenSaySo) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    bool pickups;
    const char* message;
  };
  const Case cases[] = {
      {"no order table", [] {}, false, "FATAL SYSTEM ERROR:\nFailed to open order database."},
      {"no order line table",
       [] {
         COrderDB db;
         Create(db);
       },
       false, "FATAL SYSTEM ERROR:\nFailed to open order item database."},
      {"nothing saved", [] { PutOrder(3, "20260304100003", 'H', COrder(), {}); }, false, "No orders to transmit."},
      {"no pickup table", [] {}, true, "Failed to open Pickup database."},
      {"no pickup waiting", [] { PutPickup(2, "030426100001", 'N', {}); }, true, "No Pickups to transmit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"ORDER.DB", "ORDRITEM.DB", "PICKUP.DB", "PCKITEM.DB"}) ASSERT_EQ(RecMgrDeleteFile(f), 0);
    c.arrange();
    msgbox::Script answers;
    std::unique_ptr<CRecordSelModel> m;
    if (c.pickups)
      m = std::make_unique<CPickupSelModel>();
    else
      m = std::make_unique<CXmitSelModel>();
    EXPECT_EQ(m->Start(), msgbox::IdCancel);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, c.message);
    EXPECT_EQ(answers.Shown()[0].icon, msgbox::Icon::Error);
  }
}

TEST_F(XmitSelection, PickupsWaitingAreListed) {
  PutPickups();
  PutPickup(3, "030426100003", 'Y', {});
  msgbox::Script answers;
  CPickupSelModel m;
  ASSERT_EQ(m.Start(), 0);
  EXPECT_EQ(Numbers(m), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(m.Rows()[0].text, "03/06/26\t400001\tCorner Deli");
  EXPECT_EQ(m.XmitSelected({}), 0);
  EXPECT_EQ(answers.Shown().back().text, "No Pickups Selected For Transmision");
  EXPECT_EQ(m.XmitSelected({1}), msgbox::IdOk);
  EXPECT_EQ(m.Selection(), (std::vector<int>{-1, 3}));
  EXPECT_FALSE(settings::HasProfileValue(ProfileLocation() + "Generic", "RequestConfirmation"));
}

}  // namespace
