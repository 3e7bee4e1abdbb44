// The transmission file: its bytes against golden files written by hand from
// the host's field lists, what each kind of build chooses, and that a
// failure leaves no file and nothing marked.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "testdb.h"
#include "xmitfile.h"
#include "xmitfixture.h"

namespace {

namespace fs = std::filesystem;
using namespace xmitfixture;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Golden(const char* name) {
  std::string text = ReadFile(fs::path(QUINTAR_GOLDEN_DIR) / name);
  EXPECT_FALSE(text.empty()) << name;
  return text;
}

// A database folder with TEMP and DBTEXT, the active profile's laptop id,
// and "now" pinned.
class XmitFile : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    fs::create_directory(Dir() / "DBTEXT");
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Generic", "LaptopId", "LAPTOP7  ");
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
    qclock::PinNow(Now());
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    DbFolderTest::TearDown();
  }

  // Ports of a build that chooses everything listed and shows nothing.
  CXmitBuildPorts Ports(int costLevel = 1) {
    CXmitBuildPorts p;
    p.costLevel = [costLevel] { return costLevel; };
    p.selectOrders = [this](std::vector<int>& n) {
      n = m_orders;
      return !n.empty();
    };
    p.selectPickups = [this](std::vector<int>& n) {
      n = m_pickups;
      return !n.empty();
    };
    p.selectMail = [this](std::vector<CString>& ids) {
      ++m_mailDialogs;
      ids = m_mail;
      return m_mailOk;
    };
    p.statusLine = [this](const CString& t) { m_status.push_back(t); };
    return p;
  }

  fs::path Transmitted() const { return Dir() / "DBTEXT" / "ORDERS.DAT"; }
  bool TempIsEmpty() const { return fs::is_empty(Dir() / "TEMP"); }

  static std::vector<char> OrderStates() {
    COrderDB db;
    std::vector<char> states;
    if (db.Open() != 0) return states;
    COrder o;
    for (int s = db.GetFirstOrder(o, false); s == 0; s = db.GetNextOrder(o, false)) states.push_back(o.Status);
    return states;
  }

  std::vector<int> m_orders = {1, -1, 2};
  std::vector<int> m_pickups = {1};
  std::vector<CString> m_mail = {"MSG000000000001", "", "MSG000000000002"};
  bool m_mailOk = true;
  int m_mailDialogs = 0;
  std::vector<CString> m_status;
};

// Everything chosen: orders with their lines, the pickup with its lines,
// the outgoing message and the read receipt (neither ending its record),
// and the changed price, byte for byte. The build marks nothing.
TEST_F(XmitFile, EverythingChosenGivesTheGoldenFile) {
  PutAll();
  msgbox::Script answers;  // Yes to both questions
  bool transmit = false;
  CXmitLists lists;
  ASSERT_TRUE(BuildTransmitFile(Ports(), transmit, true, lists));
  EXPECT_TRUE(transmit);
  EXPECT_EQ(ReadFile(Transmitted()), Golden("transmit_full.dat"));
  EXPECT_EQ(lists.orderKeys, (std::vector<CString>{"20260304100001", "20260304100002"}));
  EXPECT_EQ(lists.pickupKeys, std::vector<CString>{"030426100000"});
  EXPECT_EQ(lists.mailIds, (std::vector<CString>{"MSG000000000001", "MSG000000000002"}));
  ASSERT_EQ(answers.Shown().size(), 2u);
  EXPECT_EQ(answers.Shown()[0].text,
            "You have untransmitted customer pickups.\nWould you like to select pickups to transmit?");
  EXPECT_EQ(answers.Shown()[1].text,
            "You have untransmitted mail messages.\nWould you like to select messages to transmit?");
  EXPECT_EQ(m_status, (std::vector<CString>{"Updating Order Database", "Building order transmission file.",
                                            "Adding Price Changes", "Copying order transmission file."}));
  EXPECT_EQ(OrderStates(), (std::vector<char>{'Y', 'Y', 'H', 'N'}));
  EXPECT_TRUE(TempIsEmpty());
}

// A build that asks nothing sends every saved order and, from cost level 1,
// every waiting pickup; never mail. Without anything saved it writes no
// file and says nothing: transmit goes off.
TEST_F(XmitFile, BuildWithoutQuestionsSendsWhatWaits) {
  PutAll();
  bool transmit = false;
  CXmitLists lists;
  ASSERT_TRUE(BuildTransmitFile(Ports(0), transmit, false, lists));
  EXPECT_TRUE(transmit);
  EXPECT_EQ(ReadFile(Transmitted()), Golden("transmit_orders.dat"));
  EXPECT_TRUE(lists.pickupKeys.empty());
  EXPECT_TRUE(lists.mailIds.empty());

  ASSERT_TRUE(BuildTransmitFile(Ports(1), transmit, false, lists));
  EXPECT_EQ(lists.pickupKeys, std::vector<CString>{"030426100000"});
  EXPECT_EQ(ReadFile(Transmitted()).substr(0, 24), "LAPTOP7\t2\t1028\t1\t4\nORDER");
}

TEST_F(XmitFile, NothingWaitingWritesNoFileAndTurnsTransmitOff) {
  PutMails();  // mail never goes without being chosen
  PutOrder(1, "20260304100001", 'H', COrder(), {Line("ITEM00001   CS ", 1, 1.0f, "", 'Y', "", 0, 0, "x", -1)});
  msgbox::Script answers;
  bool transmit = true;
  CXmitLists lists;
  EXPECT_TRUE(BuildTransmitFile(Ports(0), transmit, false, lists));
  EXPECT_FALSE(transmit);
  EXPECT_FALSE(fs::exists(Transmitted()));
  EXPECT_TRUE(lists.Empty());
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_TRUE(TempIsEmpty());
}

// Changed prices go only along with something else, and only while the
// host lets quotes be edited.
TEST_F(XmitFile, PriceChangesGoOnlyWithOtherRecordsAndWhenAllowed) {
  PutPrices();
  PutControl("CALL_REMOTE.EDIT_QUOTE", 'B', true);
  bool transmit = true;
  CXmitLists lists;
  EXPECT_TRUE(BuildTransmitFile(Ports(0), transmit, false, lists));
  EXPECT_FALSE(transmit);
  EXPECT_FALSE(fs::exists(Transmitted()));

  PutOrders();
  struct Case {
    const char* name;
    bool control, flag, quoted;
  };
  for (const Case& c :
       {Case{"missing", false, false, false}, Case{"false", true, false, false}, Case{"true", true, true, true}}) {
    ASSERT_EQ(RecMgrDeleteFile("CONTROL.DB"), 0);
    if (c.control) PutControl("CALL_REMOTE.EDIT_QUOTE", 'B', c.flag);
    ASSERT_TRUE(BuildTransmitFile(Ports(0), transmit, false, lists)) << c.name;
    EXPECT_EQ(ReadFile(Transmitted()).find("PRQUOTE") != std::string::npos, c.quoted) << c.name;
  }
}

// A stream that takes `budget` bytes and then fails as a full disk does.
struct FullDisk {
  int fd;
  size_t budget;
};

FILE* FullDiskStream(int fd, size_t budget) {
  cookie_io_functions_t io{};
  io.write = [](void* c, const char* buf, size_t size) -> ssize_t {
    auto* d = static_cast<FullDisk*>(c);
    if (d->budget < size) {
      errno = ENOSPC;
      return -1;
    }
    d->budget -= size;
    return write(d->fd, buf, size);
  };
  io.close = [](void* c) {
    auto* d = static_cast<FullDisk*>(c);
    const int r = close(d->fd);
    delete d;
    return r;
  };
  return fopencookie(new FullDisk{fd, budget}, "w", io);
}

// A disk that fills up at the start, in the middle or at the last bytes:
// the build ends with the message, no ORDERS.DAT exists, the temporary file
// is gone and every order still waits.
TEST_F(XmitFile, WriteFailureLeavesNoFileAndNothingMarked) {
  PutAll();
  const size_t size = Golden("transmit_full.dat").size();
  for (size_t budget : {size_t{0}, size / 2, size - 1}) {
    SCOPED_TRACE(budget);
    msgbox::Script answers;
    CXmitBuildPorts ports = Ports();
    ports.openStream = [budget](int fd) {
      FILE* f = FullDiskStream(fd, budget);
      // A small buffer so that the middle case fails before the end.
      if (f) std::setvbuf(f, nullptr, _IOFBF, 64);
      return f;
    };
    bool erased = false;
    ports.eraseStatus = [&erased] { erased = true; };
    bool transmit = false;
    CXmitLists lists;
    EXPECT_FALSE(BuildTransmitFile(ports, transmit, true, lists));
    ASSERT_EQ(answers.Shown().size(), 3u);
    EXPECT_EQ(answers.Shown()[2].text, "Error writing order transmission file: No space left on device");
    EXPECT_EQ(answers.Shown()[2].icon, msgbox::Icon::Error);
    EXPECT_TRUE(erased);
    EXPECT_FALSE(fs::exists(Transmitted()));
    EXPECT_TRUE(TempIsEmpty());
    EXPECT_TRUE(lists.Empty());
    EXPECT_EQ(OrderStates(), (std::vector<char>{'Y', 'Y', 'H', 'N'}));
  }
}

// The other failures of a build, each reported once, without a file.
TEST_F(XmitFile, FailuresAreReportedAndLeaveNoFile) {
  PutAll();
  struct Case {
    const char* name;
    std::function<void()> arrange;
    const char* message;
  };
  const Case cases[] = {
      {"order gone", [this] { m_orders = {1, 9}; }, "Error reading order database"},
      {"pickup gone", [this] { m_pickups = {7}; }, "Error reading pickup database"},
      {"message gone", [this] { m_mail = {"NOSUCH"}; }, "Error reading mail message database"},
      {"no DBTEXT", [this] { fs::remove_all(Dir() / "DBTEXT"); }, "Failed to copy order transmission file"},
      {"no TEMP", [this] { fs::remove_all(Dir() / "TEMP"); }, "Failed to create temporary transmit file."},
      {"nothing written",
       [this] {
         m_orders.clear();
         m_pickups.clear();
         m_mail.clear();
       },
       "No data to transmit."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_orders = {1, 2};
    m_pickups = {1};
    m_mail = {"MSG000000000001"};
    fs::create_directories(Dir() / "DBTEXT");
    fs::create_directories(Dir() / "TEMP");
    c.arrange();
    msgbox::Script answers;
    bool transmit = false;
    CXmitLists lists;
    EXPECT_FALSE(BuildTransmitFile(Ports(), transmit, true, lists));
    ASSERT_FALSE(answers.Shown().empty());
    EXPECT_EQ(answers.Shown().back().text, c.message);
    EXPECT_EQ(answers.Shown().back().icon, msgbox::Icon::Error);
    EXPECT_FALSE(fs::exists(Transmitted()));
    if (fs::exists(Dir() / "TEMP")) {
      EXPECT_TRUE(TempIsEmpty());
    }
    EXPECT_TRUE(lists.Empty());
  }
}

// Which questions and dialogs an interactive build shows: pickups only from
// cost level 1 and when one waits; the mail dialog after a Yes, and also
// after a No while anything is waiting, receipts included.
TEST_F(XmitFile, InteractiveBuildAsksForWhatWaits) {
  struct Case {
    const char* name;
    int costLevel;
    bool outgoing, receipt;
    std::deque<int> answers;
    size_t questions;
    int mailDialogs;
  };
  const Case cases[] = {
      {"cost level 0", 0, false, false, {}, 0, 0},
      {"pickups: No", 1, false, false, {msgbox::IdNo}, 1, 0},
      {"mail: Yes", 0, true, false, {msgbox::IdYes}, 1, 1},
      {"mail: No, an outgoing message waits", 0, true, false, {msgbox::IdNo}, 1, 1},
      {"only a receipt waits", 0, false, true, {}, 0, 1},
  };
  m_orders.clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* f : {"PICKUP.DB", "PCKITEM.DB", "MAIL.DB"}) ASSERT_EQ(RecMgrDeleteFile(f), 0);
    PutPickups();
    if (c.outgoing) PutMail("OUT", true, false, false);
    if (c.receipt) PutMail("IN", false, false, true);
    m_mailDialogs = 0;
    m_mail.clear();
    m_mailOk = false;
    msgbox::Script answers(c.answers);
    bool transmit = true;
    CXmitLists lists;
    EXPECT_TRUE(BuildTransmitFile(Ports(c.costLevel), transmit, true, lists));
    EXPECT_FALSE(transmit);  // nothing chosen
    EXPECT_EQ(answers.Shown().size(), c.questions);
    EXPECT_EQ(m_mailDialogs, c.mailDialogs);
  }
}

// After a successful exchange the lists are marked: messages transmitted
// with their read flag kept, orders and pickups 'N' with their lines.
TEST_F(XmitFile, MarkingTheListsAfterTheExchange) {
  PutAll();
  msgbox::Script answers;
  bool transmit = false;
  CXmitLists lists;
  ASSERT_TRUE(BuildTransmitFile(Ports(), transmit, true, lists));
  EXPECT_EQ(MarkTransmitted(lists), 0);
  EXPECT_TRUE(lists.Empty());
  EXPECT_EQ(OrderStates(), (std::vector<char>{'N', 'N', 'H', 'N'}));
  COrderDB orders;
  ASSERT_EQ(orders.Open(), 0);
  COrder o;
  ASSERT_EQ(orders.GetOrder(o, 2, true), 0);
  EXPECT_EQ(o.GetItemCount(), 2);
  EXPECT_FALSE(HasPendingPickups());
  EXPECT_FALSE(HasUntransmittedMail(true));
  CMailMsgDB mail;
  ASSERT_EQ(mail.Open(), 0);
  CMailMsg m;
  ASSERT_EQ(mail.GetRecord(m, "MSG000000000002"), 0);
  EXPECT_TRUE(m.Read);
  EXPECT_TRUE(m.Transmitted);

  // A key that is gone stops its list there and is answered.
  lists.orderKeys = {"20260304100001", "NOSUCHKEY00000", "20260304100002"};
  EXPECT_EQ(MarkTransmitted(lists), 4);
  EXPECT_EQ(lists.orderKeys.size(), 2u);
}

}  // namespace
