#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailid.h"
#include "testdb.h"

namespace {
using Mail = DbFolderTest;

const qclock::Time kMarch5 = qclock::FromLocal(2007, 3, 5, 14, 2);

CMailMsg SampleMessage() {
  CMailMsg m;
  m.MessageId = "MSG000000000001";
  m.SenderId = "JSMITH";
  m.AddresseeId = "OFFICE";
  m.Subject = "Price list";
  m.Text = "Line one\r\nLine two";
  m.Recipients = "OFFICE,SALES";
  m.Created = kMarch5;
  m.Sent = kMarch5;
  return m;
}

// A message line as the host writes it.
std::string MessageLine(char kind, const std::string& id, const std::string& text, const std::string& recipients,
                        const std::string& created = "03/05/0714:02", const std::string& sent = "03/06/0709:30",
                        char receipt = 'N') {
  return std::string(1, kind) + W(id, 15) + W("OFFICE", 12) + W("JSMITH", 12) + W("Prices", 30) + W(created, 13) +
         "   " + W(sent, 13) + "   " + receipt + text + "\n" + recipients + "\n";
}

std::vector<std::string> ImportMail(const std::vector<std::string>& lines) {
  CMailMsgDB db;
  if (db.Open() == kStatusFileNotFound) {
    EXPECT_EQ(db.CreateTable("MAIL.DB"), 0);
  }
  return ImportSection(db, 21, 0x307, lines);
}

CMailMsg Stored(const char* id) {
  CMailMsgDB db;
  EXPECT_EQ(db.Open(), 0);
  CMailMsg m;
  EXPECT_EQ(db.GetRecord(m, id), 0) << id;
  return m;
}
}  // namespace

TEST_F(Mail, RecordIsTheFileLayout) {
  CMailMsgDB db;
  ASSERT_EQ(db.CreateTable("MAIL.DB"), 0);
  // The flag bytes: 80 outgoing, 81 transmitted, 82 read.
  struct Case {
    bool outgoing, transmitted, read;
    const char* bytes;
  };
  const Case cases[] = {{true, false, false, "YNN"}, {false, true, true, "NYY"}, {false, false, true, "NNY"}};
  for (const Case& c : cases) {
    CMailMsg m = SampleMessage();
    m.Outgoing = c.outgoing;
    m.Transmitted = c.transmitted;
    m.Read = true;
    ASSERT_EQ(db.InsertRecord(m), 0);
    EXPECT_FALSE(m.Read);  // a new message has no receipt yet
    m.Read = c.read;
    ASSERT_EQ(db.UpdateRecord(m, false), 0);
    std::string rec = RawRecord(db, "MSG000000000001");
    std::string expected = std::string("MSG000000000001") + Z("JSMITH", 12) + Z("OFFICE", 12) + Z("Price list", 30) +
                           std::string(3, '\0') + I32(static_cast<int32_t>(kMarch5)) + std::string(4, '\0') +
                           c.bytes + "Line one\r\nLine two" + '\0' + "OFFICE,SALES" + '\0' + std::string(3, '\0');
    EXPECT_EQ(rec.size(), 86u + 18 + 1 + 12 + 1);
    EXPECT_EQ(rec, expected) << c.bytes;
    ASSERT_EQ(db.DeleteRecordByObjectKey(m), 0);
  }
}

TEST_F(Mail, TextsAreCutAtTheirFields) {
  CMailMsgDB db;
  ASSERT_EQ(db.CreateTable("MAIL.DB"), 0);
  CMailMsg m = SampleMessage();
  m.Text = std::string(5000, 't');
  m.Recipients = std::string(1100, 'r');
  ASSERT_EQ(db.InsertRecord(m), 0);
  EXPECT_EQ(RawRecord(db, "MSG000000000001").size(), 5208u);
  CMailMsg back;
  back.Sent = 77;
  ASSERT_EQ(db.GetRecord(back, "MSG000000000001"), 0);
  EXPECT_EQ(back.Text.GetLength(), 4096);
  EXPECT_EQ(back.Recipients.GetLength(), 1024);
  EXPECT_EQ(back.Created, kMarch5);
  EXPECT_EQ(back.Sent, 77);  // not stored: the reader's own value stays
  CMailMsg walk;
  ASSERT_EQ(db.GetFirstRecord(walk), 0);
  EXPECT_EQ(db.GetNextRecord(walk), 9);
  EXPECT_EQ(db.GetRecord(walk, "NONE"), 4);
}

TEST_F(Mail, EmailRecords) {
  CMailMsg m = SampleMessage();
  m.Text = "Line one\r\nLine\ttwo\r\nLine \xfe" "three  ";
  m.Subject = "Re:\tprices,\r\n";
  struct Case {
    bool outgoing, read;
    qclock::Time sent;
    std::string expected;
  };
  const Case cases[] = {
      {true, false, kMarch5,
       "EMAIL\tN\tRe: prices\tLine one\xfeLine two\xfeLine  three\xfe\tU\tOFFICE\xfeSALES\t03/05/07\t14:02\t"
       "JSMITH\tMSG000000000001\tOFFICE"},
      {true, true, qclock::kNoTime,
       "EMAIL\tN\tRe: prices\tLine one\xfeLine two\xfeLine  three\xfe\tU\tOFFICE\xfeSALES\t?\t?\t"
       "JSMITH\tMSG000000000001\tOFFICE"},
      {false, true, kMarch5, "EMAIL\tR\tMSG000000000001\t03/05/07\t14:02"},
      {false, false, kMarch5, ""},
  };
  for (const Case& c : cases) {
    m.Outgoing = c.outgoing;
    m.Read = c.read;
    m.Sent = c.sent;
    EXPECT_EQ(Written([&](FILE* f) { m.WriteTransmitLines(f); }), c.expected);
  }
}

TEST_F(Mail, HostMessagesAreWrittenByTheirKind) {
  PinnedClock clock(qclock::FromLocal(2007, 3, 9, 8, 15));
  auto errors = ImportMail({
      MessageLine('O', "OUT1", "one\xfetwo", "A\xfe" "B", "12/31/9923:59"),
      MessageLine('I', "IN1", "hello", "ME", std::string(13, ' '), std::string(13, ' '), 'Y'),
  });
  EXPECT_TRUE(errors.empty());
  CMailMsg out = Stored("OUT1           ");
  EXPECT_TRUE(out.Outgoing);
  EXPECT_TRUE(out.Transmitted);
  EXPECT_FALSE(out.Read);  // a new message is inserted without a receipt
  {
    // Kind 'O' sets bytes 80 (outgoing) and 81 (transmitted); the others
    // are received messages.
    CMailMsgDB db;
    ASSERT_EQ(db.Open(), 0);
    EXPECT_EQ(RawRecord(db, W("OUT1", 15)).substr(80, 3), "YYN");
    EXPECT_EQ(RawRecord(db, W("IN1", 15)).substr(80, 3), "NNN");
  }
  EXPECT_EQ(out.Text, "one\r\ntwo");
  EXPECT_EQ(out.Recipients, "A,B");
  EXPECT_EQ(out.Created, qclock::FromLocal(1999, 12, 31, 23, 59));
  EXPECT_EQ(out.Subject, W("Prices", 30).c_str());
  EXPECT_EQ(out.SenderId, "OFFICE      ");
  CMailMsg in = Stored("IN1            ");
  EXPECT_FALSE(in.Outgoing);
  EXPECT_FALSE(in.Transmitted);
  EXPECT_EQ(in.Created, qclock::FromLocal(2007, 3, 9, 8, 15));  // blanks: now

  // A rewrite keeps the stored receipt unless the message is outgoing.
  {
    CMailMsgDB db;
    ASSERT_EQ(db.Open(), 0);
    in.Read = true;
    ASSERT_EQ(db.UpdateRecord(in, false), 0);
  }
  EXPECT_TRUE(ImportMail({MessageLine('I', "IN1", "hello again", "ME", "", "", 'N'),
                          MessageLine('O', "OUT1", "new", "A", "", "", 'Y')})
                  .empty());
  in = Stored("IN1            ");
  EXPECT_TRUE(in.Read);
  EXPECT_EQ(in.Text, "hello again");
  out = Stored("OUT1           ");
  EXPECT_TRUE(out.Read);
  EXPECT_EQ(out.Text, "new");
}

TEST_F(Mail, ReadReceipts) {
  ASSERT_TRUE(ImportMail({MessageLine('I', "IN1", "x", "ME")}).empty());
  const std::string receipt = "R" + W("IN1", 15) + "03/06/0709:30\n";
  EXPECT_TRUE(ImportMail({"R" + W("NOSUCH", 15) + "03/06/0709:30\n"}).empty());
  EXPECT_TRUE(ImportMail({receipt}).empty());
  EXPECT_TRUE(Stored("IN1            ").Read);
  auto errors = ImportMail({receipt});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Error 0 updating mail message " + W("IN1", 15));
  errors = ImportMail({"R" + W("IN1", 15) + "03/06/0709:30X", MessageLine('I', "IN2", "y", "ME")});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  CMailMsg m;
  EXPECT_EQ(db.GetRecord(m, W("IN2", 15).c_str()), 4);
}

TEST_F(Mail, HostTextsAreCutAndSectionsEndAtTheirMark) {
  // Host text past the fields' sizes is cut, not overrun.
  ASSERT_TRUE(ImportMail({MessageLine('I', "BIG", std::string(4000, 'a') + "\xfe" + std::string(500, 'b'),
                                      std::string(1100, 'r'))})
                  .empty());
  CMailMsg big = Stored("BIG            ");
  EXPECT_EQ(big.Text.GetLength(), 4096);
  EXPECT_EQ(big.Text.Mid(4000, 3), "\r\nb");
  EXPECT_EQ(big.Recipients.GetLength(), 1024);

  // A message that runs into the next section is written as read so far,
  // and the section ends at the mark.
  UpdateFile f;
  uint32_t start = f.Section(21, 0x307);
  std::string cut = MessageLine('I', "CUT", "partial text", "X");
  f.Line(cut.substr(0, cut.find('\n')));
  uint32_t next = f.Section(21, 0x307);
  f.Line(MessageLine('I', "NEXT", "n", "X"));
  std::string path = f.Write();
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  EXPECT_TRUE(RunImport(db, path, start, 0x307).empty());
  EXPECT_EQ(db.GetImportOffset(), next - 8);
  CMailMsg m;
  ASSERT_EQ(db.GetRecord(m, W("CUT", 15).c_str()), 0);
  EXPECT_EQ(m.Text, "partial text");
  EXPECT_EQ(db.GetRecord(m, W("NEXT", 15).c_str()), 4);

  // Data that ends inside a message is a format error; nothing is written.
  UpdateFile g;
  start = g.Section(21, 0x307);
  g.Line(MessageLine('I', "END", "text", "X").substr(0, 108));  // ends after the text
  path = g.Write();
  auto errors = RunImport(db, path, start, 0x307);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(db.GetRecord(m, W("END", 15).c_str()), 4);
}

using Ids = DbFolderTest;

TEST_F(Ids, RecordLinesAndDeletes) {
  CIdDB db;
  ASSERT_EQ(db.CreateTable("ID.DB"), 0);
  CId keep;
  keep.Id = "KEEP";
  keep.Name = "Kept";
  ASSERT_EQ(db.UpdateRecord(keep), 4);
  EXPECT_EQ(keep.Id, "KEEP        ");  // padded in the object too
  ASSERT_EQ(db.InsertRecord(keep), 0);

  UpdateFile f;
  uint32_t start = f.Section(18, 0x307);
  f.Line(W("JSMITH", 12) + W("John Smith", 30) + "\n")
      .Line(W("KEEP", 12) + "\n")
      .Line(W("NOSUCH", 12) + "\n")
      .Line(W("JSMITH", 12) + W("John Q. Smith", 30) + "\n");
  std::string path = f.Write();
  EXPECT_TRUE(RunImport(db, path, start, 0x307).empty());
  EXPECT_EQ(RawRecord(db, "JSMITH      "), "JSMITH      " + W("John Q. Smith", 30));
  CId out;
  ASSERT_EQ(db.GetRecord(out, "JSMITH"), 0);
  EXPECT_EQ(out.Name, W("John Q. Smith", 30).c_str());
  EXPECT_EQ(db.GetRecord(out, "KEEP"), 4);
  EXPECT_EQ(db.DeleteRecord("KEEP"), 0);
  EXPECT_EQ(db.GetRecordCount(), 1);
}
