// The answers to the shared requests, over a fake document and application.
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fakeapp.h"
#include "ipcmessages.h"
#include "scratchruntime.h"
#include "scratchtest.h"
#include "sharedrequest.h"

namespace {

struct RequestCase {
  const char* name;
  std::uint32_t code;
  const char* text;
  std::uint8_t flagIn;
  bool open, editable;
  const char* customer;
  int authorize, hostFlag;
  // Expected.
  qipc::LResult result;
  std::optional<std::uint8_t> flagOut;  // nullopt: left as it was
  std::optional<int> rowOut;            // nullopt: left as it was
  const char* customerOut;              // nullptr: left as it was
  const char* asked;                    // the authorization question, "" when none
  int goTo;                             // the row the view went to, -1 when none
};

constexpr int kRowBefore = 99;
constexpr std::uint8_t kFlagBefore = 7;

class SharedRequestTable : public testing::TestWithParam<RequestCase> {};

// Each answer writes exactly its fields: an asker reads the flag, the row or
// the customer back, and reads garbage (or a stale answer) if a request
// writes the wrong one or none.
TEST_P(SharedRequestTable, AnswersAndWritesOnlyItsFields) {
  const RequestCase& c = GetParam();
  CFakeDoc doc;
  for (int i = 0; i < 30; ++i) doc.items.push_back(CString::Formatted("ITEM%02d", i));
  doc.items[17] = "ab1234567890";
  doc.open = c.open;
  doc.editable = c.editable;
  doc.customer = c.customer;
  CFakeApp app;
  app.authorize = c.authorize;
  app.hostFlag = c.hostFlag;
  int wentTo = -1;
  framework::SharedRequestContext context{&doc, &app, [&](int row) { wentTo = row; }};

  qipc::SharedRequestBlock block;
  std::memset(&block, 0x5a, sizeof block);
  std::memcpy(block.customerNumber, "XXXXXX", 7);
  qipc::SetRequestText(block, c.text);
  block.row = kRowBefore;
  block.flag = c.flagIn;
  qipc::SharedRequestBlock expected = block;
  if (c.flagOut) expected.flag = *c.flagOut;
  if (c.rowOut) expected.row = *c.rowOut;
  if (c.customerOut) qipc::SetCustomerNumber(expected, c.customerOut);

  EXPECT_EQ(framework::AnswerSharedRequest(c.code, block, context), c.result);
  EXPECT_EQ(std::memcmp(&block, &expected, sizeof block), 0)
      << "flag " << int(block.flag) << " row " << block.row << " customer " << qipc::CustomerNumber(block).constData();
  EXPECT_EQ(app.asked.empty() ? std::string() : app.asked.front(), std::string(c.asked));
  EXPECT_EQ(wentTo, c.goTo);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Requests, SharedRequestTable,
    testing::Values(
        RequestCase{"OrderOpen", qipc::SRQ_ORDEROPEN, "", kFlagBefore, true, true, "000123", 1, 0, 1, 1, {}, nullptr, "", -1},
        RequestCase{"NoOrderOpen", qipc::SRQ_ORDEROPEN, "", kFlagBefore, false, true, "000123", 1, 0, 1, 0, {}, nullptr, "", -1},
        RequestCase{"Editable", qipc::SRQ_ORDEREDITABLE, "", kFlagBefore, true, true, "000123", 1, 0, 1, 1, {}, nullptr, "", -1},
        RequestCase{"HistoricalNotEditable", qipc::SRQ_ORDEREDITABLE, "", kFlagBefore, true, false, "000123", 1, 0, 1, 0, {}, nullptr, "", -1},
        RequestCase{"ClosedNotEditable", qipc::SRQ_ORDEREDITABLE, "", kFlagBefore, false, true, "000123", 1, 0, 1, 0, {}, nullptr, "", -1},
        RequestCase{"AcceptFourFields", qipc::SRQ_ACCEPTITEM, "ITEM1\tCAT01\tMAJ\tPL", kFlagBefore, true, true, "000123", 1, 0, 1, {}, {}, nullptr, "ITEM1|CAT01|MAJ|PL", -1},
        RequestCase{"AcceptRefused", qipc::SRQ_ACCEPTITEM, "ITEM1\tCAT01\tMAJ\tPL", kFlagBefore, true, true, "000123", 0, 0, 0, {}, {}, nullptr, "ITEM1|CAT01|MAJ|PL", -1},
        // An answer other than 1 is no.
        RequestCase{"AcceptOnlyOne", qipc::SRQ_ACCEPTITEM, "ITEM1\tC\tM\tP", kFlagBefore, true, true, "000123", 2, 0, 0, {}, {}, nullptr, "ITEM1|C|M|P", -1},
        RequestCase{"AcceptWithoutTab", qipc::SRQ_ACCEPTITEM, "ITEM1", kFlagBefore, true, true, "000123", 1, 0, 1, {}, {}, nullptr, "|||ITEM1", -1},
        RequestCase{"AcceptOneTab", qipc::SRQ_ACCEPTITEM, "ITEM1\tREST", kFlagBefore, true, true, "000123", 1, 0, 1, {}, {}, nullptr, "ITEM1|||REST", -1},
        RequestCase{"CustomerOfEightCut", qipc::SRQ_GETCUSTOMER, "", kFlagBefore, true, true, "12345678", 1, 0, 1, {}, {}, "123456", "", -1},
        RequestCase{"ShortCustomer", qipc::SRQ_GETCUSTOMER, "", kFlagBefore, false, true, "42", 1, 0, 1, {}, {}, "42", "", -1},
        RequestCase{"HostFlag", qipc::SRQ_HOSTFLAG, "", kFlagBefore, true, true, "000123", 1, 1, 1, 1, {}, nullptr, "", -1},
        RequestCase{"HostFlagExactlyOne", qipc::SRQ_HOSTFLAG, "", kFlagBefore, true, true, "000123", 1, 2, 1, 0, {}, nullptr, "", -1},
        RequestCase{"FindWithoutOrder", qipc::SRQ_FINDITEM, "ITEM0", 1, false, true, "000123", 1, 0, 1, 0, {}, nullptr, "", -1},
        RequestCase{"FindAndMoveToRow17", qipc::SRQ_FINDITEM, "AB12", 1, true, true, "000123", 1, 0, 1, 1, 17, nullptr, "", 17},
        RequestCase{"FindWithoutMove", qipc::SRQ_FINDITEM, "ab12", 0, true, true, "000123", 1, 0, 1, 1, 17, nullptr, "", -1},
        RequestCase{"FindNothing", qipc::SRQ_FINDITEM, "ZZ", 1, true, true, "000123", 1, 0, 1, 0, -1, nullptr, "", -1},
        RequestCase{"Code6", 6, "ITEM0", 1, true, true, "000123", 1, 1, 0, {}, {}, nullptr, "", -1},
        RequestCase{"CodeFFFF", 0xffff, "ITEM0", 1, true, true, "000123", 1, 1, 0, {}, {}, nullptr, "", -1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A document whose rows name no item answers no to every find, even with
// rows to search.
TEST(SharedRequest, ADocumentWithoutItemNumbersFindsNothing) {
  struct Plain : CFakeDoc {
    CString RowItemNumber(int) override { return {}; }
  } doc;
  doc.items = {"ITEM00", "ITEM01"};
  CFakeApp app;
  qipc::SharedRequestBlock block{};
  qipc::SetRequestText(block, "ITEM00");
  block.flag = 1;
  EXPECT_EQ(framework::AnswerSharedRequest(qipc::SRQ_FINDITEM, block, {&doc, &app, {}}), 1);
  EXPECT_EQ(block.flag, 0);
  EXPECT_EQ(block.row, -1);
  EXPECT_TRUE(doc.shown.empty());
}

// Through the user's block: no block, or one that others could have written,
// gives 0 and the document is not asked.
class SharedBlockTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    m_runtime.emplace(QString::fromStdString(Dir().string()));
  }
  void TearDown() override {
    m_runtime.reset();
    ScratchTest::TearDown();
  }
  std::optional<ScratchRuntime> m_runtime;
};

TEST_F(SharedBlockTest, AnswersOnlyThroughTheUsersOwnBlock) {
  CFakeDoc doc;
  doc.customer = "004711";
  CFakeApp app;
  framework::SharedRequestContext context{&doc, &app, {}};
  EXPECT_EQ(framework::OnSharedRequest(qipc::SRQ_GETCUSTOMER, context), 0);

  {
    qipc::SharedBlock made = qipc::SharedBlock::Create();
    ASSERT_TRUE(made);
    EXPECT_EQ(framework::OnSharedRequest(qipc::SRQ_GETCUSTOMER, context), 1);
    EXPECT_EQ(qipc::CustomerNumber(*made), QByteArray("004711"));
  }
  // A block that is not the user's own is refused when it is first opened
  // (the inter-program layer's own tests); once mapped, a process keeps its
  // mapping for its run.
}

}  // namespace
