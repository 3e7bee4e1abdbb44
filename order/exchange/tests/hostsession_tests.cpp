// The host session against the scripted host on loopback with a fake of
// Sendrix: the command loop's queue and types, UpdateFlags reset only after
// a confirmed request, names from the host checked before they are queued,
// the profile choice, the dial step and the failures' messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTimer>

#include "commprofilemodels.h"
#include "hostsession.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "scriptedhost.h"
#include "settings.h"
#include "tamsel.h"

namespace {

using hostpacket::Bytes;
// A one-space payload, the reply with which the scripted host confirms packet types 1 to 3 of the
// opening exchange.
Bytes Blank() { return Bytes{0x20}; }
// A host command: the byte 22, then the command character. The laptop's answers are single bytes,
// so the scripts compare their payload directly.
Bytes Command(char code) { return Bytes{22, static_cast<std::uint8_t>(code)}; }

// Bases are constructed in the order they are listed, so naming this one ahead of ScratchTest
// makes LinkTestApp() run before any ScratchTest construction.
struct AppFirst {
  AppFirst() { LinkTestApp(); }
};

// A dialer that records what it was asked.
struct FakeDialer : dialup::Dialer {
  // Not owned: it points at the fixture's dials, so the record remains after the session has
  // dropped its dialer.
  std::vector<std::string>* log;
  int result = 0;
  explicit FakeDialer(std::vector<std::string>* l, int r) : log(l), result(r) {}
  int Dial(const CString& entry, CString& error, const dialup::CancelCheck&) override {
    // Logged before the result is looked at, so a failed dial leaves an "up" entry too.
    log->push_back(std::string("up ") + entry.c_str());
    if (result != 0) error = "No carrier.";
    return result;
  }
  void HangUp() override { log->push_back("down"); }
  bool ListEntries(std::vector<CString>&, CString&) override { return true; }
};

class HostSession : private AppFirst, public testsupport::ScratchTest {
 protected:
  // The order matters: the scratch directory must exist before DatabaseDir can name it, the
  // profile location is switched before the modem table is created, and the table must exist
  // before AddProfile.
  void SetUp() override {
    ScratchTest::SetUp();
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    settings::WriteProfileInt("DialUp", "SettleMs", 0);
    CModemProfileDB db;
    ASSERT_EQ(db.CreateTable(db.GetFileName()), 0);
    CModemProfile p;
    p.ProfileName = "Loopback";
    p.HostAddress = "127.0.0.1";
    p.FtpLoginName = "rep";
    p.FtpPassword = "s3cret";
    ASSERT_EQ(db.AddProfile(p), 0);
    // The profile added above has this number; the dial-up test reads it back under the same key.
    commprofile::SetDefaultProfile("000001");
    // Starting from 7 lets the tests tell a flag that was reset (0) from one left alone (7) and
    // from one that is missing (-1, the fallback in Flag).
    for (const char* n : {"UpdateHigh", "UpdateLow", "UpdateHigh2", "UpdateLow2"})
      settings::WriteProfileInt(ProfileLocation() + "Generic", n, 7);
  }

  // The callbacks capture the fixture, not copies of its fields, so a test can change canceled,
  // selectAnswer or dialResult after the ports are made and the session sees the new value at its
  // next call.
  CHostSessionPorts Ports() {
    CHostSessionPorts ports;
    ports.link.limits.controlPort = host.Port();
    ports.link.limits.replyMs = 5000;
    ports.link.limits.transferMs = 5000;
    ports.link.limits.connectMs = 5000;
    ports.link.limits.shutdownMs = 300;
    ports.link.limits.cancelCheckMs = 10;
    CHostLinkFtp& f = ports.link.ftp;
    f.login = [this](const char*, const char*, const char* pw, int, int, int) {
      passwords.emplace_back(pw);
      return 0;
    };
    f.loggedIn = [] { return true; };
    f.sendFile = [](const char*, const char*) { return 0; };
    // Writes the local file at once but reports completion from a 10 ms timer, so OnTransferDone
    // comes from the event loop after this call has returned. It goes through the session member,
    // which must therefore be set before the run starts.
    f.receiveFile = [this](const char* remote, const char* local) {
      received.emplace_back(remote);
      QFile out(QString::fromLatin1(local));
      if (out.open(QIODevice::WriteOnly)) out.write("abc");
      QTimer::singleShot(10, [this] { session->OnTransferDone(0); });
      return 0;
    };
    f.ftpWorking = [] { return false; };
    f.cancelFtp = [] {};
    f.commCanceled = [this] { return canceled; };
    f.setCommInfo = [this](const char* t) { info.emplace_back(t); };
    ports.selectProfile = [this](CString& number) {
      ++selections;
      // An empty answer plays the user pressing Cancel.
      if (selectAnswer.IsEmpty()) return false;
      number = selectAnswer;
      return true;
    };
    ports.hostMessage = [this](const CString& t) { messages.emplace_back(t.c_str()); };
    ports.dialer = [this](const CString& entry) -> std::unique_ptr<dialup::Dialer> {
      // A profile without an entry gets the no-op dialer, so dials stays empty for it.
      if (entry.IsEmpty()) return dialup::MakeNoDialer();
      return std::make_unique<FakeDialer>(&dials, dialResult);
    };
    return ports;
  }

  // The host of the opening exchange (no upload), then the commands given,
  // each after the laptop's answer to the one before; a file command is
  // followed by its remote-name request.
  void PlayCommands(std::vector<char> commands, std::vector<std::string> names = {}) {
    // The counters are shared pointers because the script outlives this call and its lambda's own
    // copies are const. Each PlayCommands starts again at the first command and name.
    auto next = std::make_shared<size_t>(0);
    auto nameAt = std::make_shared<size_t>(0);
    host.SetScript([=, this](CScriptedHost& h, const CSentPacket& p) {
      auto sendNext = [&](std::uint16_t type) {
        // Once the list is used up the host just falls silent; an empty list gives a host that
        // confirms the request and then sends no command.
        if (*next < commands.size()) h.Reply(type, Command(commands[(*next)++]));
      };
      if (p.type <= 2) h.Reply(p.type, Blank());
      if (p.type == 3) {
        // No reply at all, so the laptop has to run into its reply limit.
        if (requestFails) return;
        h.Reply(3, Blank());
        sendNext(5);
        return;
      }
      if (p.type < 5 || p.payload.size() != 1) return;
      const std::uint8_t b = p.payload[0];
      if (b == '5' || b == '9') {
        // Files beyond the given names are called FILE0, FILE1 and so on, by their place in the
        // session.
        const std::string name = *nameAt < names.size() ? names[*nameAt] : "FILE" + std::to_string(*nameAt);
        ++*nameAt;
        h.Reply(p.type, RemoteNameReply(3, name));
      } else if (b == 26) {
        // A finished transfer answers on its own type, one above its command's. With a file
        // command on 5, the 26 comes on 6 and the next command goes out on 7.
        sendNext(static_cast<std::uint16_t>(p.type + 1));
      } else if (b == 27) {
        // the laptop refused the file: nothing more
      } else if (b != 16) {
        // Other answers come without a transfer, so the type moves by two to reach the next
        // command's.
        sendNext(static_cast<std::uint16_t>(p.type + 2));
      }
    });
  }

  void Run(bool transmit, bool request, bool interactive, bool useDefault) {
    // Assigned before Run because the receiveFile callback reaches the session through this
    // member. The queue is not cleared here; a test that runs more than once must do that itself
    // if it matters.
    session = std::make_unique<CHostSession>(Ports());
    session->Run(transmit, request, interactive, useDefault, queue);
  }
  int Flag(const char* name) { return settings::GetProfileInt(ProfileLocation() + "Generic", name, -1); }

  CScriptedHost host;
  // Declared after host, so it is destroyed first, while the host still exists.
  std::unique_ptr<CHostSession> session;
  std::vector<CString> queue;
  std::vector<std::string> info, received, messages, dials, passwords;
  bool canceled = false;
  bool requestFails = false;
  int selections = 0;
  CString selectAnswer;
  int dialResult = 0;
  // Collects the boxes of every run within a test, which is why later checks look at the last one.
  msgbox::Script boxes;
};

// '5', '5', '9', '4': three files queued in order with their kinds, the
// command and transfer types 5 to 11 in turn, and UpdateFlags reset after
// the confirmed request.
TEST_F(HostSession, UpdatesAndConfirmationQueuedWithTypesInTurn) {
  PlayCommands({'5', '5', '9', '4'}, {"UPD0001.Z", "UPD0002.Z", "CNF0001.TXT"});
  Run(false, true, false, true);
  // Each file command takes a pair of types, 5 and 6, 7 and 8, 9 and 10, and the closing '4' takes
  // 11.
  EXPECT_EQ(session->TypesUsed(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
  ASSERT_EQ(queue.size(), 3u);
  // A queue entry is local path, remote name and kind, separated by tabs. The path varies, so only
  // the end is compared here and the path is checked on its own below.
  const char* kinds[] = {"UPD0001.Z\tUpdate", "UPD0002.Z\tUpdate", "CNF0001.TXT\tConfirm"};
  for (size_t i = 0; i < 3; ++i) {
    const QString entry = queue[i].ToQString();
    EXPECT_TRUE(entry.endsWith(QString::fromLatin1(kinds[i]))) << entry.toStdString();
    const QString path = entry.section('\t', 0, 0);
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(i < 2 ? "UPD" : "CNF"));
  }
  for (const char* n : {"UpdateHigh", "UpdateLow", "UpdateHigh2", "UpdateLow2"}) EXPECT_EQ(Flag(n), 0) << n;
  // A single entry: one login serves all three transfers.
  EXPECT_EQ(passwords, std::vector<std::string>{"s3cret"});
  EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(HostSession, HostMessageReachesTheMainWindow) {
  host.SetScript([](CScriptedHost& h, const CSentPacket& p) {
    if (p.type <= 2) h.Reply(p.type, Blank());
    if (p.type == 3) {
      h.Reply(3, Blank());
      Bytes msg = Command('8');
      // The bytes 5 and 0 agree with the five characters of "Hello" as a 16-bit count, low byte
      // first.
      msg.push_back(5);
      msg.push_back(0);
      for (char c : std::string("Hello")) msg.push_back(static_cast<std::uint8_t>(c));
      h.Reply(5, msg);
    }
    if (p.type == 5 && p.payload.size() == 1) h.Reply(5, Command('4'));  // a message does not advance the type
  });
  Run(false, true, false, true);
  EXPECT_EQ(messages, std::vector<std::string>{"Hello"});
  EXPECT_TRUE(queue.empty());
}

// A request the host never confirms leaves UpdateFlags as they were and
// says why.
TEST_F(HostSession, FailedRequestKeepsUpdateFlags) {
  requestFails = true;
  PlayCommands({});
  CHostSessionPorts ports = Ports();
  // Run() would use the 5000 ms limit from Ports(), so the session is built by hand with 50 ms and
  // the retries run out quickly.
  ports.link.limits.replyMs = 50;
  session = std::make_unique<CHostSession>(ports);
  session->Run(false, true, false, true, queue);
  for (const char* n : {"UpdateHigh", "UpdateLow", "UpdateHigh2", "UpdateLow2"}) EXPECT_EQ(Flag(n), 7) << n;
  ASSERT_FALSE(boxes.Shown().empty());
  EXPECT_TRUE(boxes.Shown().back().text.ToQString().startsWith("SEND FAILED: 5 RETRIES - ERROR CODE -100"));
  EXPECT_TRUE(queue.empty());
}

// A name the host gives is refused before anything is stored or queued.
TEST_F(HostSession, UnsafeRemoteNamesAreRefusedBeforeTheQueue) {
  // A tab would add a field to the tab-separated queue entry, and a separator or ".." could lead
  // out of the receiving directory.
  for (const char* bad : {"UPD\t1", "UPD 1", "a/b", "a\\b", "..", "x\r", "x\n", "\xff"}) {
    queue.clear();
    received.clear();
    PlayCommands({'5', '4'}, {bad});
    // A script for each name, so a box shown for an earlier name cannot satisfy the check.
    msgbox::Script these;
    Run(false, true, false, true);
    EXPECT_TRUE(queue.empty()) << bad;
    EXPECT_TRUE(received.empty()) << bad;  // nothing was transferred under it
    ASSERT_FALSE(these.Shown().empty()) << bad;
    EXPECT_EQ(these.Shown().back().text, "File Transfer Failed") << bad;
    // This also holds if TEMP was never made, since listing a missing directory gives an empty
    // list.
    EXPECT_TRUE(QDir("TEMP").entryList(QDir::Files).isEmpty()) << bad;
  }
  // The counterpart to the loop: an ordinary name must still pass.
  EXPECT_TRUE(IsSafeHostFileName("UPD0001.Z"));
}

// An empty default opens the selection; Cancel then Yes ends quietly.
TEST_F(HostSession, EmptyDefaultOpensTheSelection) {
  commprofile::SetDefaultProfile("");
  // selectAnswer is still empty, so the selection is cancelled and this Yes answers the question
  // that follows.
  boxes.Answer(msgbox::IdYes);
  Run(false, true, false, true);
  EXPECT_EQ(selections, 1);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text,
            "Modem profile selection is required.\nWould you like to cancel communications request?");
  EXPECT_TRUE(host.Received().empty());

  // The selection's choice is used.
  selectAnswer = "000001";
  PlayCommands({'4'});
  Run(false, true, false, true);
  // The count runs on from the first run: the default is still empty, so the selection opens a
  // second time.
  EXPECT_EQ(selections, 2);
  EXPECT_FALSE(host.Received().empty());
}

TEST_F(HostSession, DialUpEntryIsDialledAndHungUp) {
  CModemProfileDB db;
  CModemProfile p;
  ASSERT_EQ(db.Open(), 0);
  ASSERT_EQ(db.GetRecord(p, "000001"), 0);
  p.UseDialUp = 1;
  p.DialUpEntry = "Office VPN";
  ASSERT_EQ(db.UpdateRecord(p), 0);
  db.Close();
  PlayCommands({'4'});
  Run(false, true, false, true);
  EXPECT_EQ(dials, (std::vector<std::string>{"up Office VPN", "down"}));

  dials.clear();
  dialResult = 1;
  Run(false, true, false, true);
  // A failed dial is still followed by a hang-up.
  EXPECT_EQ(dials, (std::vector<std::string>{"up Office VPN", "down"}));
  EXPECT_EQ(boxes.Shown().back().text, "No carrier.");
}

TEST_F(HostSession, NothingSelectedAndUnreachableHostSayWhy) {
  // Neither transmit nor request is set, so there is nothing to do.
  Run(false, false, false, true);
  EXPECT_EQ(boxes.Shown().back().text, "Nothing was selected for send/receive");
  host.Close();
  CHostSessionPorts ports = Ports();
  ports.link.limits.controlPort = 1;  // nothing listens there
  session = std::make_unique<CHostSession>(ports);
  session->Run(false, true, false, true, queue);
  EXPECT_EQ(boxes.Shown().back().text, "Network connection failed");
  // Neither of the two runs confirmed a request, so the flags keep their starting value.
  for (const char* n : {"UpdateHigh", "UpdateLow"}) EXPECT_EQ(Flag(n), 7) << n;
}

// A host that never says it is done keeps the session waiting until the
// user cancels.
TEST_F(HostSession, CancelEndsAHostThatNeverFinishes) {
  PlayCommands({});
  // The session sees this through the commCanceled callback. The timer can fire only because the
  // session keeps the event loop turning while it waits.
  QTimer::singleShot(300, [this] { canceled = true; });
  Run(false, true, false, true);
  EXPECT_EQ(boxes.Shown().back().text, "Communication Activity Canceled.");
  EXPECT_FALSE(session->Running());
}

}  // namespace
