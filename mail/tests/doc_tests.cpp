// A message through Mail's changes, as MAIL.DB stores it and as the order
// program then reads it; the message IDs; the recipients.
#include <gtest/gtest.h>

#include <functional>

#include "destsel.h"
#include "maildoc.h"
#include "mailedit.h"
#include "mailfixture.h"
#include "msgbox.h"
#include "orderapp.h"
#include "xmitfile.h"

using namespace mail;

namespace {

using Doc = MailFolderTest;

// A text field of the record: the text, NUL-padded to its width.
std::string Field(const std::string& text, size_t width) {
  std::string f = text;
  f.resize(width, '\0');
  return f;
}

// The stored record: the fixed part, then the text and the destinations,
// each NUL-ended, and the three bytes the fixed part's length leaves.
std::string Record(const std::string& id, const std::string& from, const std::string& to, const std::string& subject,
                   qclock::Time t, char outgoing, char transmitted, char read, const std::string& text,
                   const std::string& destinations) {
  std::string r = Field(id, 15) + Field(from, 12) + Field(to, 12) + Field(subject, 30) + std::string(3, '\0');
  const uint32_t v = static_cast<uint32_t>(t);
  for (int b = 0; b < 4; ++b) r += static_cast<char>((v >> (8 * b)) & 0xff);
  r += std::string(4, '\0');
  r += outgoing;
  r += transmitted;
  r += read;
  r += text + '\0' + destinations + '\0' + std::string(3, '\0');
  return r;
}

// A stored message changed as the host exchange changes it (a read report,
// a transmission), written as the exchange writes it.
void ExchangeChanges(const char* id, const std::function<void(CMailMsg&)>& change, bool keepStoredRead) {
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  CMailMsg stored;
  ASSERT_EQ(db.GetRecord(stored, id), 0);
  change(stored);
  ASSERT_EQ(db.UpdateRecord(stored, keepStoredRead), 0);
}

// What the order program sees of MAIL.DB: its unread-mail question and
// whether a transmission has mail (messages, read notices) to send.
struct OrderView {
  bool unread;
  bool toSend;
  bool operator==(const OrderView&) const = default;
};
OrderView OrderProgramSees() {
  COrderApp order{COrderAppPorts{}};
  return {order.HasUnreadMail(), HasUntransmittedMail(true)};
}

// A new message's first save makes MAIL.DB, its ID and the record; the
// second rewrites the same record; a transmitted copy opens read-only.
TEST_F(Doc, NewMessageSavedTwiceThenTransmitted) {
  msgbox::Script boxes;
  CMailDoc doc;
  doc.OnNewDocument();
  std::vector<int> hints;
  doc.AddListener([&](const void*, int hint) { hints.push_back(hint); });
  doc.SetSubject("Truck schedule", nullptr);
  doc.SetText("Line 1\r\nLine 2", nullptr);
  doc.SetDestinations("ALICE       ,BOB         ");
  EXPECT_EQ(doc.IdLabel(), CString("Not Saved"));
  int saved = 0;
  doc.onSaved = [&] { ++saved; };

  ASSERT_TRUE(doc.OnSaveMessage(kProfile));
  EXPECT_EQ(doc.GetId(), CString("DEM043026081500"));
  EXPECT_EQ(doc.IdLabel(), CString("DEM043026081500"));
  EXPECT_EQ(hints.back(), kHintId);
  EXPECT_EQ(Stored("DEM043026081500"), Record("DEM043026081500", "", "ALICE       ", "Truck schedule", kApril30, 'Y',
                                              'N', 'N', "Line 1\r\nLine 2", "ALICE       ,BOB         "));
  EXPECT_EQ(OrderProgramSees(), (OrderView{false, true}));

  // The second save rewrites the record, keeping the stored read flag (the
  // host's read report arrived meanwhile).
  ExchangeChanges("DEM043026081500", [](CMailMsg& m) { m.Read = true; }, false);
  doc.SetText("Line 1 changed", nullptr);
  ASSERT_TRUE(doc.OnSaveMessage(kProfile));
  EXPECT_EQ(Stored("DEM043026081500"), Record("DEM043026081500", "", "ALICE       ", "Truck schedule", kApril30, 'Y',
                                              'N', 'Y', "Line 1 changed", "ALICE       ,BOB         "));
  EXPECT_EQ(saved, 2);
  EXPECT_TRUE(boxes.Shown().empty());

  // The host exchange marks it transmitted: opened again, it is read-only
  // and writes nothing, its Select Dest still enabled.
  ExchangeChanges("DEM043026081500", [](CMailMsg& m) { m.Transmitted = true; }, true);
  const std::string before = Stored("DEM043026081500");
  CMailDoc again;
  ASSERT_TRUE(again.OnOpenDocument("DEM043026081500"));
  EXPECT_FALSE(again.IsEditable());
  EXPECT_TRUE(again.SelectDestEnabled());
  EXPECT_EQ(Stored("DEM043026081500"), before);
  EXPECT_EQ(OrderProgramSees(), (OrderView{false, false}));
}

// A received message opened for the first time is read and its read notice
// waits (not transmitted); opened again nothing is written, so a notice the
// exchange sent meanwhile stays sent.
TEST_F(Doc, ReceivedMessageOpenedIsReadOnce) {
  CMailMsg m = Received("000000000000001", "HOST", "WELCOME", kApril30 - 60);
  m.Transmitted = true;  // as a host copy may arrive
  PutMessage(m);
  EXPECT_EQ(OrderProgramSees(), (OrderView{true, false}));

  CMailDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument("000000000000001"));
  EXPECT_FALSE(doc.IsEditable());
  EXPECT_FALSE(doc.SelectDestEnabled());
  EXPECT_EQ(doc.SenderLabel(), CString("HOST\nThursday April 30, 2026 08:14:00"));
  EXPECT_EQ(Stored("000000000000001"),
            Record("000000000000001", "HOST", "DEMO", "WELCOME", kApril30 - 60, 'N', 'N', 'Y', "Hello", "DEMO"));
  EXPECT_EQ(OrderProgramSees(), (OrderView{false, true}));

  // The exchange sent the read notice.
  ExchangeChanges("000000000000001", [](CMailMsg& m) { m.Transmitted = true; }, true);
  const std::string sent = Stored("000000000000001");
  CMailDoc again;
  ASSERT_TRUE(again.OnOpenDocument("000000000000001"));
  EXPECT_EQ(Stored("000000000000001"), sent);
  EXPECT_EQ(OrderProgramSees(), (OrderView{false, false}));
}

TEST_F(Doc, OpenFailuresAndMissingMessage) {
  msgbox::Script boxes;
  CMailDoc none;
  EXPECT_FALSE(none.OnOpenDocument("X"));  // no MAIL.DB
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString("Unable to open mail database"));

  PutMessage(Received("A1", "HOST", "x", kApril30));
  CMailDoc missing;
  ASSERT_TRUE(missing.OnOpenDocument("A9"));
  EXPECT_TRUE(missing.GetId().IsEmpty());
  EXPECT_EQ(missing.GetTimeText(), CString("Thursday April 30, 2026 08:15:00"));
}

// Without destinations nothing is written, not even the table.
TEST_F(Doc, SaveWithoutDestinationWritesNothing) {
  msgbox::Script boxes;
  CMailDoc doc;
  doc.OnNewDocument();
  EXPECT_FALSE(doc.OnSaveMessage(kProfile));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString("Please Select A Destination"));
  EXPECT_FALSE(std::filesystem::exists(Dir() / "MAIL.DB"));
  EXPECT_TRUE(doc.GetId().IsEmpty());
}

TEST_F(Doc, MakeIdTakesThreeCharactersOfTheLaptop) {
  struct Case {
    const char* laptop;
    const char* id;
  } cases[] = {{"DEMO01", "DEM043026081500"}, {"AB", "AB043026081500"}, {"", "043026081500"}};
  for (const Case& c : cases) {
    CMailMsg m;
    EXPECT_TRUE(m.MakeId(c.laptop));
    EXPECT_EQ(m.MessageId, CString(c.id));
    EXPECT_FALSE(m.MakeId("ZZZ"));  // an ID stays
    EXPECT_EQ(m.MessageId, CString(c.id));
  }
}

// Two new messages saved in one second: the second takes the next free
// second, and the first stays as it was saved.
TEST_F(Doc, SecondNewMessageInTheSameSecondDoesNotOverwriteTheFirst) {
  auto save = [](const char* subject) {
    CMailDoc doc;
    doc.OnNewDocument();
    doc.SetSubject(subject, nullptr);
    doc.SetDestinations("ALICE       ");
    EXPECT_TRUE(doc.OnSaveMessage(kProfile));
    return doc.GetId();
  };
  EXPECT_EQ(save("first"), CString("DEM043026081500"));
  EXPECT_EQ(save("second"), CString("DEM043026081501"));
  CMailMsgDB db;
  ASSERT_EQ(db.Open(), 0);
  CMailMsg m;
  ASSERT_EQ(db.GetRecord(m, "DEM043026081500"), 0);
  EXPECT_EQ(m.Subject, CString("first"));
}

// The recipients: ids as stored (blanks included) are chosen, an id that
// is only the beginning of a chosen one is not.
TEST_F(Doc, DestinationsChooseWholeIdsOnly) {
  const CString alice = CIdDB::PadId("ALICE");
  const CString bob = CIdDB::PadId("BOB");
  const CString al = CIdDB::PadId("AL");
  struct Case {
    CString destinations;
    CString id;
    bool chosen;
  } cases[] = {
      {alice + "," + bob, alice, true},  {alice + "," + bob, bob, true},   {alice, alice, true},
      {bob + "," + alice + "," + al, alice, true}, {alice + "," + bob, al, false}, {"ALICE", alice, false},
      {"", alice, false},                {CString("ALICEB      ,") + bob, "ALICE", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsChosen(c.destinations, c.id), c.chosen) << c.destinations.c_str() << " / " << c.id.c_str();
}

TEST_F(Doc, RecipientDialogMovesEntriesAndMakesTheText) {
  PutIds({{"BOB", "Bob Baker"}, {"ALICE", "Alice Archer"}, {"AL", "Al Zimmer"}});
  CDestinationSelectionModel model;
  model.Load();
  ASSERT_EQ(model.Recipients().size(), 3u);
  model.Init(CIdDB::PadId("BOB"));
  ASSERT_EQ(model.Chosen().size(), 1u);
  EXPECT_EQ(model.Chosen()[0].name, CString("Bob Baker"));
  ASSERT_EQ(model.Available().size(), 2u);
  EXPECT_EQ(model.Available()[0].name, CString("Al Zimmer"));  // by name
  EXPECT_FALSE(model.AddEnabled());

  model.Add();  // nothing selected: nothing moves
  EXPECT_EQ(model.Chosen().size(), 1u);
  model.SelectAvailable(1);  // Alice
  EXPECT_TRUE(model.AddEnabled());
  model.Add();
  ASSERT_EQ(model.Chosen().size(), 2u);
  EXPECT_EQ(model.ChosenSelection(), 0);  // Alice sorts before Bob
  EXPECT_TRUE(model.RemoveEnabled());
  EXPECT_EQ(model.AvailableSelection(), -1);
  model.Ok();
  EXPECT_EQ(model.Destinations(), CIdDB::PadId("ALICE") + "," + CIdDB::PadId("BOB"));

  // The document shows their names; an id ID.DB lacks is left out.
  CMailDoc doc;
  doc.SetDestinations(model.Destinations() + ",NOBODY");
  EXPECT_EQ(doc.GetDestinationNames(), (std::vector<CString>{"Alice Archer", "Bob Baker"}));
}

TEST_F(Doc, NoIdTableOffersNobodyAndClearsTheToField) {
  CDestinationSelectionModel model;
  model.Load();
  EXPECT_TRUE(model.Recipients().empty());
  CMailDoc doc;
  doc.SetDestinations("ALICE");
  EXPECT_TRUE(doc.GetDestinationNames().empty());
  EXPECT_TRUE(doc.Message().AddresseeId.IsEmpty());
}

// At 70 characters a line takes only Enter, Backspace and the full stop;
// a selection in the line makes room; a read-only edit takes nothing.
TEST(MailEdit, SeventyCharacterLine) {
  struct Case {
    bool readOnly;
    int length;
    int selected;
    char ch;
    bool accepted;
  } cases[] = {
      {false, 69, 0, 'a', true},        {false, 70, 0, 'a', false},      {false, 70, 0, kEnter, true},
      {false, 70, 0, kBackspace, true}, {false, 70, 0, '.', true},       {false, 75, 0, ',', false},
      {false, 70, 1, 'a', true},        {true, 0, 0, 'a', false},        {true, 0, 0, kEnter, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MailEditAccepts(c.readOnly, c.length, c.selected, c.ch), c.accepted)
        << c.length << " " << c.selected << " " << int(c.ch);
}

}  // namespace
