// The In/Out Box: its display lines as a table, their order, the lists
// without MAIL.DB, the active list, and deleting a message.
#include <gtest/gtest.h>

#include "boxdoc.h"
#include "mailapp.h"
#include "mailfixture.h"
#include "msgbox.h"

using namespace mail;

namespace {

using Box = MailFolderTest;

CMailMsg Message(const char* from, const char* to, const char* subject, qclock::Time t, bool outgoing,
                 bool transmitted, bool read) {
  CMailMsg m;
  m.SenderId = from;
  m.AddresseeId = to;
  m.Subject = subject;
  m.Created = t;
  m.Sent = -1;  // never shown: the box shows the stored time
  m.Outgoing = outgoing;
  m.Transmitted = transmitted;
  m.Read = read;
  return m;
}

// Each box line: the sort key, the fields cut to their widths, "?" for no
// time and the flags' marks.
TEST_F(Box, LinesShowTheStoredTimeAndCutFields) {
  const qclock::Time t = kApril30;  // 1777554900
  struct Case {
    CMailMsg msg;
    CString line;
  } cases[] = {
      {Message("HOSTSENDER12", "", "WELCOME TO THE DEMO", t, false, true, true),
       "008222445099\tHOSTSENDE\t04/30/26\t08:15\tWELCOME TO T\tR"},
      {Message("HOST", "", "Short", -1, false, false, false), "010000000000\tHOST\t?\t?\tShort\t "},
      // The to column: the first 9 of the stored 12, blanks included.
      {Message("", "AL          ", "Order desk hours", t + 1, true, false, false),
       "008222445098\tAL       \t04/30/26\t08:15\tOrder desk h\t   "},
      {Message("", "ALICE       ", "x", t, true, true, true), "008222445099\tALICE    \t04/30/26\t08:15\tx\tS R"},
      {Message("", "ALICE", "x", t, true, false, true), "008222445099\tALICE\t04/30/26\t08:15\tx\t  R"},
  };
  for (const Case& c : cases) {
    const CString line = c.msg.Outgoing ? OutBoxLine(c.msg) : InBoxLine(c.msg);
    EXPECT_EQ(line, c.line) << c.msg.Subject.c_str();
  }
  // The key of the latest 32-bit time does not fit 32 bits either.
  EXPECT_EQ(SortKey(2147483647), CString("007852516352"));
}

TEST_F(Box, DrawnFieldsDropTheKeyAndKeepTheRestTogether) {
  const std::vector<CString> fields = DrawnFields("008222445099\tALICE    \t04/30/26\t08:15\tx\tS R");
  const std::vector<CString> expected = {"ALICE    ", "04/30/26", "08:15", "x", "S R"};
  EXPECT_EQ(fields, expected);
}

// Two messages a second apart list the later one first in both boxes,
// whatever their ID order; each row keeps its message's box position.
TEST_F(Box, LaterMessageListsFirst) {
  PutMessage(Received("A1", "HOST", "older", kApril30));
  PutMessage(Received("A2", "HOST", "newer", kApril30 + 1));
  CMailMsg out1 = Received("B1", "", "older out", kApril30 + 1);
  CMailMsg out2 = Received("B2", "", "newer out", kApril30 + 2);
  out1.Outgoing = out2.Outgoing = true;
  PutMessage(out1);
  PutMessage(out2);

  CInOutBoxDoc doc;
  for (bool inBox : {true, false}) {
    const std::vector<BoxRow> rows = SortedRows(inBox ? doc.GetInBoxLines() : doc.GetOutBoxLines());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(doc.GetMessageId(rows[0].index, inBox), CString(inBox ? "A2" : "B2"));
    EXPECT_EQ(doc.GetMessageId(rows[1].index, inBox), CString(inBox ? "A1" : "B1"));
  }
  EXPECT_EQ(doc.GetMessageId(2, true), CString());
}

// No MAIL.DB (nothing was ever saved): two empty lists and no message.
TEST_F(Box, NoMailTableGivesEmptyListsQuietly) {
  msgbox::Script boxes;
  CInOutBoxDoc doc;
  EXPECT_TRUE(doc.GetInBoxLines().empty());
  EXPECT_TRUE(doc.GetOutBoxLines().empty());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_FALSE(std::filesystem::exists(Dir() / "MAIL.DB"));
}

// View Message follows the list that had the focus last: disabled on an
// empty one, enabled again on one with lines.
TEST_F(Box, ViewFollowsTheFocusedList) {
  PutMessage(Received("A1", "HOST", "hello", kApril30));
  CInOutBoxDoc doc;
  CBoxViewModel model(doc);
  EXPECT_FALSE(model.FocusEnters(false));
  EXPECT_EQ(model.SelectedId(0), CString());
  EXPECT_TRUE(model.FocusEnters(true));
  EXPECT_EQ(model.SelectedId(0), CString("A1"));
  EXPECT_EQ(model.SelectedId(-1), CString());
}

class Delete : public MailFolderTest {
 protected:
  void SetUp() override {
    MailFolderTest::SetUp();
    m_app = std::make_unique<CMailApp>(MailPorts{});
    m_box = m_app->AddBoxView(m_doc, [this] { ++m_fills; });
  }
  std::unique_ptr<CMailApp> m_app;
  CInOutBoxDoc m_doc;
  int m_box = 0;
  int m_fills = 0;
};

// The question names the subject and the sender; Yes deletes and refreshes
// the boxes, No changes nothing.
TEST_F(Delete, AsksThenDeletesAndRefreshes) {
  PutMessage(Received("A1", "HOST", "hello", kApril30));
  {
    msgbox::Script boxes({msgbox::IdNo});
    m_app->DeleteMessage("A1");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, CString("Are you sure you want to delete:\nhello\nFrom:HOST"));
    EXPECT_EQ(m_fills, 0);
  }
  msgbox::Script boxes({msgbox::IdYes});
  m_app->DeleteMessage("A1");
  EXPECT_EQ(m_fills, 1);
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  CMailMsg m;
  EXPECT_EQ(db.GetRecord(m, "A1"), kStatusKeyNotFound);
}

// A message the order program removed meanwhile: the message, and nothing
// changes.
TEST_F(Delete, MessageGoneMeanwhileIsReported) {
  PutMessage(Received("A1", "HOST", "hello", kApril30));
  msgbox::Script boxes;
  m_app->DeleteMessage("A9");
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString("Unable to retrieve mail message"));
  EXPECT_EQ(m_fills, 0);
  EXPECT_FALSE(Stored("A1").empty());
}

}  // namespace
