// The order program's application object: its start-up, the item
// authorizations, order.log, the unread mail check, the clean-up of received
// files at exit and the launchers, each over scripted ports.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <filesystem>
#include <fstream>

#include "clock.h"
#include "custside.h"
#include "gendoc.h"
#include "ipcmessages.h"
#include "item.h"
#include "itemrel.h"
#include "mailid.h"
#include "msgbox.h"
#include "orderapp.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "settings.h"
#include "sharedblock.h"
#include "testapp.h"
#include "workfolders.h"

namespace {

namespace fs = std::filesystem;

class FakeDoc : public CGenDoc {
 public:
  int GetLineCount() override { return 0; }
  CString GetCustomerNumber() override { return customer; }
  CString GetChainCode() override { return ""; }
  bool IsOrderOpen() override { return open; }
  bool HasPendingSave() override { return pendingSave; }
  bool IsOrderEditable() override { return open; }
  int AddItemWithUnit(const CString&, const CString&, int, int) override { return -1; }
  void SetLineQuantity(int, int) override {}
  void SetLinePrice(int, float, float, float, float, const CString&, bool) override {}
  int OpenByNumber(int) override { return 0; }
  int ShowHistoricalOrder(int orderNumber) override {
    shown.push_back(orderNumber);
    return 1;
  }
  void CloseCurrent() override {}

  bool open = false;
  bool pendingSave = false;
  CString customer;
  std::vector<int> shown;
};

struct Sent {
  qipc::WindowRef to;
  std::uint32_t msg;
  qipc::WParam wParam;
  qipc::LParam lParam;
  bool operator==(const Sent&) const = default;
};

// Each test in a database folder of its own with a profile that points at
// it, the suite marked as set up, and a runtime folder of its own for the
// window classes.
class OrderAppTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    testsupport::EnsureApp();
    m_db = m_dir.path() + "/db";
    QDir().mkpath(m_db);
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    ::setenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit().constData(), 1);
    settings::WriteProfileString("Profiles\\ID1\\Directories", "DatabaseDir", CString::FromQString(m_db));
    settings::WriteProfileInt("Setup", "Installed", 1);
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    if (m_oldRuntime.isEmpty())
      ::unsetenv("XDG_RUNTIME_DIR");
    else
      ::setenv("XDG_RUNTIME_DIR", m_oldRuntime.constData(), 1);
    ScratchTest::TearDown();
  }

  // Ports that record every call; no program runs, none exists unless
  // listed in m_installed.
  COrderAppPorts Ports() {
    COrderAppPorts p;
    p.startup.selectProfile = [this](int, char* section, void*) {
      ++m_profileAsks;
      std::strcpy(section, "Profiles\\ID1\\");
      return 0;
    };
    p.startup.validatePassword = [] { return 1; };
    p.document = [this] { return &m_doc; };
    p.mainWindow = [this] { return m_frame; };
    p.createMainWindow = [this] {
      ++m_framesMade;
      return true;
    };
    p.createStatusPopup = [this] { ++m_popupsMade; };
    p.showStatus = [this](const CString& text) { m_status.push_back(text); };
    p.programExists = [this](const QString& name) { return m_installed.contains(name); };
    p.startProgram = [this](const QString& name, const QStringList& args) {
      m_started.push_back((QStringList{name} + args).join('|'));
      return true;
    };
    p.findWindow = [this](const QString& cls) { return m_running.value(cls); };
    p.activateWindow = [this](qipc::WindowRef w) {
      m_activated.push_back(w);
      return true;
    };
    p.sendMessage = [this](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
      m_sent.push_back({to, msg, w, l});
      return qipc::LResult{1};
    };
    p.putSharedCustomer = [this](const CString& customer) {
      m_shared.push_back(customer);
      return true;
    };
    p.cleanupPrint = [this] { ++m_cleanups; };
    return p;
  }

  // One received, unread message in the database folder's MAIL.DB.
  void StoreUnreadMail() {
    QDir::setCurrent(m_db);
    CMailMsgDB mail;
    ASSERT_EQ(mail.CreateTable("MAIL.DB"), 0);
    CMailMsg msg;
    msg.MessageId = "M1";
    ASSERT_EQ(mail.InsertRecord(msg), 0);
  }

  QString m_db;
  QByteArray m_oldRuntime;
  FakeDoc m_doc;
  qipc::WindowRef m_frame{77, 1};
  int m_profileAsks = 0, m_framesMade = 0, m_popupsMade = 0, m_cleanups = 0;
  std::vector<CString> m_status;
  QStringList m_installed{"config", "mail", "pickup", "inventory", "orlinda", "recipe"};
  QStringList m_started;
  QMap<QString, qipc::WindowRef> m_running;
  std::vector<qipc::WindowRef> m_activated;
  std::vector<Sent> m_sent;
  std::vector<CString> m_shared;
};

// ---- authorizations ----------------------------------------------------------

CAuth Row(const char* chain, const char* franchise, const char* customer, const char* line, const char* major,
          const char* category, const char* item, bool allowed) {
  CAuth a;
  a.Chain = chain;
  a.Franchise = franchise;
  a.CustomerNumber = customer;
  a.ProductLine = line;
  a.MajorCategory = major;
  a.Category = category;
  a.ItemNumber = item;
  a.Authorized = allowed;
  return a;
}

struct AuthCase {
  const char* name;
  std::vector<CAuth> rows;
  const char* chain;
  const char* item;  // asked with category CAT01, major MAJ, product line 01
  int expected;
};

// The precedence rules: the most specific level of the first list that has
// a match wins, later entries of one level override earlier ones, and the
// customer's rows override the franchise's and the chain's.
TEST_F(OrderAppTest, AuthorizationPrecedenceFollowsLevelsAndOwners) {
  const std::vector<AuthCase> cases = {
      {"item row forbids inside an allowed major category",
       {Row("", "", "C00001", "", "MAJ", "", "", true), Row("", "", "C00001", "", "", "", "ITEM1", false)},
       "CH01",
       "ITEM1",
       0},
      {"other items of the allowed class stay allowed",
       {Row("", "", "C00001", "", "MAJ", "", "", true), Row("", "", "C00001", "", "", "", "ITEM1", false)},
       "CH01",
       "ITEM2",
       1},
      {"customer product line row hides the chain's item row",
       {Row("CH01", "", "", "", "MAJ", "", "", true), Row("CH01", "", "", "", "", "", "ITEM1", false),
        Row("", "", "C00001", "01", "", "", "", true)},
       "CH01",
       "ITEM1",
       1},
      {"chain rows decide when the customer has none",
       {Row("CH01", "", "", "", "MAJ", "", "", true), Row("CH01", "", "", "", "", "", "ITEM1", false)},
       "CH01",
       "ITEM1",
       0},
      {"later row of the same level overrides",
       {Row("", "", "C00001", "", "MAJ", "", "ZZZ1", false), Row("", "", "C00001", "", "MAJ", "", "ZZZ2", true)},
       "CH01",
       "ITEM9",
       1},
      {"category beats an earlier major category",
       {Row("", "", "C00001", "", "MAJ", "", "", true), Row("", "", "C00001", "", "", "CAT01", "", false)},
       "CH01",
       "ITEM9",
       0},
      {"a less specific row after a category does not override it",
       {Row("", "", "C00001", "", "", "CAT01", "", false), Row("", "", "C00001", "01", "", "", "", true)},
       "CH01",
       "ITEM9",
       0},
      {"blank chain code leaves the chain list empty",
       {Row("    ", "", "", "", "", "", "ITEM1", false)},
       "    ",
       "ITEM1",
       1},
      {"nothing matches: allowed", {Row("", "", "C00002", "", "", "", "ITEM1", false)}, "CH01", "ITEM1", 1},
  };
  for (const AuthCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecMgrDeleteFile("AUTH.DB");
    {
      CAuthDB auth;
      ASSERT_EQ(auth.CreateTable("AUTH.DB"), 0);
      for (const CAuth& r : c.rows) ASSERT_EQ(auth.InsertRecord(r), 0);
    }
    COrderApp app(Ports());
    app.LoadAuthorizations("C00001", c.chain, "FRAN0001");
    EXPECT_EQ(app.FindItemAuthorization(c.item, "CAT01", "MAJ", "01"), c.expected);
  }
}

// The class question stops at the first category match; a blank code takes
// no part.
TEST_F(OrderAppTest, ClassAuthorizationStopsAtTheFirstCategoryMatch) {
  {
    CAuthDB auth;
    ASSERT_EQ(auth.CreateTable("AUTH.DB"), 0);
    ASSERT_EQ(auth.InsertRecord(Row("", "", "C00001", "", "", "CAT01", "ZZZ1", false)), 0);
    ASSERT_EQ(auth.InsertRecord(Row("", "", "C00001", "", "", "CAT01", "ZZZ2", true)), 0);
    ASSERT_EQ(auth.InsertRecord(Row("", "", "C00001", "02", "", "", "", false)), 0);
  }
  COrderApp app(Ports());
  app.LoadAuthorizations("C00001", "", "");
  EXPECT_EQ(app.FindClassAuthorization("CAT01", "MAJ", "01"), 0);
  EXPECT_EQ(app.FindClassAuthorization("     ", "MAJ", "02"), 0);
  EXPECT_EQ(app.FindClassAuthorization("CAT09", "MAJ", "01"), 1);
}

// With nothing loaded, an item listed as proprietary is refused (it is
// listed for somebody else) and every other item is allowed.
TEST_F(OrderAppTest, ProprietaryItemsAreRefusedWithoutAuthorizations) {
  {
    CItemPropDB prop;
    ASSERT_EQ(prop.CreateTable("ITEMPROP.DB"), 0);
    CItemProp p;
    p.ItemNumber = "PROP1";
    p.CustomerNumber = "C00009";
    ASSERT_EQ(prop.InsertRecord(p), 0);
  }
  COrderApp app(Ports());
  EXPECT_EQ(app.FindItemAuthorization("PROP1", "", "", ""), 0);
  EXPECT_EQ(app.FindItemAuthorization("OPEN1", "", "", ""), 1);
  // The item question by number: an unknown item is allowed; a known one
  // is asked with its own classes.
  EXPECT_EQ(app.IsItemAuthorized("PROP1"), 1);
  {
    CItemDB items;
    ASSERT_EQ(items.CreateTable("ITEM.DB"), 0);
    CItem item;
    item.ItemNumber = "PROP1";
    item.Category = "CAT01";
    ASSERT_EQ(items.InsertRecord(item), 0);
  }
  EXPECT_EQ(app.IsItemAuthorized("PROP1"), 0);
  app.LoadAuthorizations("C00009", "", "");
  EXPECT_EQ(app.FindItemAuthorization("PROP1", "", "", ""), 1);
}

// ---- order.log ---------------------------------------------------------------

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line per call in the suite's clock, appended, never truncated.
TEST_F(OrderAppTest, OrderLogLinesCarryTheTimeAndOneLineEnd) {
  qclock::PinNow(qclock::FromLocal(2026, 12, 19, 14, 5, 30));
  COrderApp::WriteOrderLog("abc");
  COrderApp::WriteOrderLog("");
  COrderApp::WriteOrderLog("done\n");
  COrderApp::WriteOrderLog("two\nlines");
  EXPECT_EQ(ReadAll("order.log"),
            QByteArray("12/19/26 14:05 - abc\r\n12/19/26 14:05 - done\r\n12/19/26 14:05 - two\r\nlines\r\n"));
}

// ---- tables made at start ----------------------------------------------------

// The six tables and the confirmation list appear; a notes table stored as
// "CustNote.DB" is the same table and keeps its records.
TEST_F(OrderAppTest, MissingTablesAreMadeAndCustNoteIsTheNotesTable) {
  fs::create_directory(Dir() / "CONFS");
  {
    CCustNoteDB notes;
    ASSERT_EQ(notes.CreateTable("CUSTNOTE.DB"), 0);
    ASSERT_EQ(notes.SaveGuideChoice("C00001", 1, 1, "G1"), 0);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const QString from = QStringLiteral("CUSTNOTE.DB") + suffix;
    if (QFile::exists(from)) {
      ASSERT_TRUE(QFile::rename(from, QStringLiteral("CustNote.DB") + suffix));
    }
  }

  COrderApp::CreateMissingTables();

  for (const char* name : {"ORDER.DB", "ORDRITEM.DB", "MNPRICE.DB", "PTNSIZE.DB", "COLLECT.DB"})
    EXPECT_TRUE(fs::exists(Dir() / name)) << name;
  EXPECT_TRUE(fs::exists(Dir() / "CustNote.DB"));
  EXPECT_FALSE(fs::exists(Dir() / "CUSTNOTE.DB"));
  CCustNoteDB notes;
  ASSERT_EQ(notes.Open(), 0);
  CCustNote note;
  EXPECT_EQ(notes.GetRecord(note, "C00001"), 0);
  EXPECT_TRUE(fs::exists(Dir() / "CONFS" / "CONF.HDR"));
  EXPECT_EQ(fs::file_size(Dir() / "CONFS" / "CONF.HDR"), 0u);
}

// A confirmation list already there is kept as it is.
TEST_F(OrderAppTest, ExistingConfirmationListIsKept) {
  fs::create_directory(Dir() / "CONFS");
  std::ofstream(Dir() / "CONFS" / "CONF.HDR") << "kept";
  COrderApp::CreateMissingTables();
  EXPECT_EQ(fs::file_size(Dir() / "CONFS" / "CONF.HDR"), 4u);
}

// ---- start-up ----------------------------------------------------------------

TEST(OrderAppCommandLine, ConvertsLikeAtoi) {
  const std::pair<const char*, int> cases[] = {
      {"1234", 1234},           {"abc", 0}, {"", 0}, {"  42x", 42}, {"-7", -7}, {"+5", 5}, {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN}};
  for (auto [text, expected] : cases) EXPECT_EQ(COrderApp::CommandLineNumber(text), expected) << text;
}

// The command line's number reaches the document; an empty one asks for
// nothing (the normal new-order flow follows).
TEST_F(OrderAppTest, CommandLineShowsThatHistoricalOrder) {
  for (auto [line, shown] : {std::pair<const char*, std::vector<int>>{"1234", {1234}}, {"abc", {0}}, {"", {}}}) {
    SCOPED_TRACE(line);
    m_doc.shown.clear();
    COrderApp app(Ports());
    app.SetCommandLine(line);
    ASSERT_EQ(app.InitInstance(), 1);
    EXPECT_EQ(m_doc.shown, shown);
  }
}

// A full start: the profile is always asked for, the frame is made once and
// the status popup once at the first idle time, and the machine identifier
// is made once and kept.
TEST_F(OrderAppTest, StartUpMakesTheMachineIdentifierOnce) {
  CString first;
  {
    COrderApp app(Ports());
    ASSERT_EQ(app.InitInstance(), 1);
    EXPECT_EQ(m_popupsMade, 0);
    app.OnIdle(0);
    app.OnIdle(1);
    EXPECT_EQ(m_popupsMade, 1);
    EXPECT_EQ(QDir::currentPath(), QFileInfo(m_db).canonicalFilePath());
    first = settings::GetProfileString("Profiles\\ID1\\Generic", "MachineID", "");
    EXPECT_EQ(first.GetLength(), 38);
    // Another program's start empties TEMP but keeps the received files.
    ASSERT_FALSE(app.ReceivedFilesFolder().isEmpty());
    std::ofstream((app.ReceivedFilesFolder() + "/UPD1.TMP").toStdString()) << "x";
    framework::EmptyFolder(m_db + "/TEMP");
    EXPECT_TRUE(QFileInfo::exists(app.ReceivedFilesFolder() + "/UPD1.TMP"));
  }
  COrderApp app(Ports());
  ASSERT_EQ(app.InitInstance(), 1);
  app.OnIdle(0);
  EXPECT_EQ(settings::GetProfileString("Profiles\\ID1\\Generic", "MachineID", ""), first);
  EXPECT_EQ(m_profileAsks, 2);
  EXPECT_EQ(m_framesMade, 2);
  EXPECT_EQ(m_popupsMade, 2);
}

// Not set up yet: the set-up program starts and the order program ends; when
// it is not installed the user is told so instead.
TEST_F(OrderAppTest, FirstRunHandsOverToTheSetUpProgram) {
  settings::WriteProfileInt("Setup", "Installed", 0);
  {
    msgbox::Script script;
    COrderApp app(Ports());
    EXPECT_EQ(app.InitInstance(), 0);
    EXPECT_EQ(m_started, QStringList{"config"});
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(m_framesMade, 0);
  }
  m_installed.clear();
  m_started.clear();
  msgbox::Script script;
  COrderApp app(Ports());
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_TRUE(m_started.isEmpty());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_NE(script.Shown()[0].text.Find("config"), -1);
}

// A second order program sees the class taken: the first one comes forward
// and the second ends before its start-up.
TEST_F(OrderAppTest, SecondInstanceActivatesTheFirstAndEnds) {
  COrderApp first(Ports());
  ASSERT_EQ(first.InitInstance(), 1);
  ASSERT_EQ(first.GetReceiver()->status(), qipc::Receiver::Status::Listening);
  const qipc::WindowRef frame =
      first.GetReceiver()->AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) { return qipc::LResult{0}; });
  std::vector<qipc::WindowRef> activated;
  first.GetReceiver()->SetActivateHandler([&](qipc::WindowRef w) { activated.push_back(w); });

  COrderAppPorts ports = Ports();
  ports.activateWindow = [](qipc::WindowRef w) { return qipc::ActivateWindow(w); };
  COrderApp second(std::move(ports));
  EXPECT_EQ(second.InitInstance(), 0);
  EXPECT_EQ(m_profileAsks, 1);
  for (int i = 0; i < 100 && activated.empty(); ++i) QCoreApplication::processEvents();
  EXPECT_EQ(activated, std::vector<qipc::WindowRef>{frame});
}

// The unread mail question at start, once the frame is up (the first idle
// time, before the order list): Yes starts the mail program.
TEST_F(OrderAppTest, UnreadMailAtStartOffersTheMailProgram) {
  ASSERT_NO_FATAL_FAILURE(StoreUnreadMail());
  msgbox::Script script({msgbox::IdYes});
  COrderApp app(Ports());
  ASSERT_EQ(app.InitInstance(), 1);
  EXPECT_TRUE(script.Shown().empty());
  app.OnIdle(0);
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "Your have unread mail.\nWould you like to view it now?");
  EXPECT_EQ(m_started, QStringList{"mail"});
}

// Without the mail program the answer Yes is told in the status popup, which
// is made for it although the start-up has not reached it yet.
TEST_F(OrderAppTest, MailQuestionWithoutTheMailProgramSaysSo) {
  ASSERT_NO_FATAL_FAILURE(StoreUnreadMail());
  m_installed.removeAll("mail");
  msgbox::Script script({msgbox::IdYes});
  COrderApp app(Ports());
  ASSERT_EQ(app.InitInstance(), 1);
  app.OnIdle(0);
  EXPECT_TRUE(m_started.isEmpty());
  EXPECT_EQ(m_status, std::vector<CString>{"The mail program is not installed."});
  EXPECT_EQ(m_popupsMade, 1);
}

// Only a received message that was not read counts: the user's own message,
// sent or waiting, is never unread mail; a missing table is quietly no mail.
TEST_F(OrderAppTest, UnreadMailCountsReceivedUnreadMessagesOnly) {
  COrderApp app(Ports());
  msgbox::Script script;
  EXPECT_FALSE(app.HasUnreadMail());
  struct Case {
    const char* name;
    bool outgoing, transmitted, read, expected;
  };
  const Case cases[] = {
      {"own message waiting", true, false, false, false},
      {"own message sent", true, true, false, false},
      {"received, read", false, false, true, false},
      {"received, receipt sent", false, true, true, false},
      {"received, unread", false, false, false, true},
  };
  for (const Case& c : cases) {
    RecMgrDeleteFile("MAIL.DB");
    {
      CMailMsgDB mail;
      ASSERT_EQ(mail.CreateTable("MAIL.DB"), 0);
      CMailMsg msg;
      msg.MessageId = "M1";
      msg.Outgoing = c.outgoing;
      msg.Transmitted = c.transmitted;
      ASSERT_EQ(mail.InsertRecord(msg), 0);
      msg.Read = c.read;
      ASSERT_EQ(mail.UpdateRecord(msg, false), 0);
    }
    EXPECT_EQ(app.HasUnreadMail(), c.expected) << c.name;
  }
  EXPECT_TRUE(script.Shown().empty());
}

// ---- exit ---------------------------------------------------------------------

// Received files are deleted only inside TEMP: names that lead out through
// "..", an absolute path or a link are left alone, and so are their targets.
TEST_F(OrderAppTest, ExitCleanUpNeverDeletesOutsideTemp) {
  const fs::path db = m_db.toStdString();
  fs::create_directories(db / "TEMP" / "RECEIVED");
  std::ofstream(db / "TEMP" / "RECEIVED" / "UPD1.TMP") << "x";
  std::ofstream(db / "TEMP" / "CNF1.TMP") << "x";
  std::ofstream(db / "x") << "keep";
  std::ofstream(Dir() / "outside") << "keep";
  fs::create_symlink(Dir() / "outside", db / "TEMP" / "RECEIVED" / "LINK.TMP");
  const std::vector<CString> queue = {
      CString::FromQString(m_db) + "/TEMP/RECEIVED/UPD1.TMP\tUPD1\tUpdate",
      "TEMP\\CNF1.TMP\tCNF1\tConfirm",
      "TEMP/RECEIVED/../../x\tX\tUpdate",
      CString((Dir() / "outside").string()) + "\tO\tUpdate",
      CString::FromQString(m_db) + "/TEMP/RECEIVED/LINK.TMP\tL\tUpdate",
      "\t\t",
  };
  EXPECT_EQ(DeleteReceivedFiles(queue, m_db), 2);
  EXPECT_FALSE(fs::exists(db / "TEMP" / "RECEIVED" / "UPD1.TMP"));
  EXPECT_FALSE(fs::exists(db / "TEMP" / "CNF1.TMP"));
  EXPECT_TRUE(fs::exists(db / "x"));
  EXPECT_TRUE(fs::exists(Dir() / "outside"));
  EXPECT_TRUE(fs::is_symlink(db / "TEMP" / "RECEIVED" / "LINK.TMP"));
}

// The application's own queue goes at its end, with the report clean-up; the
// price book is closed by ExitInstance.
TEST_F(OrderAppTest, ExitClosesThePriceBookAndDeletesTheQueue) {
  {
    COrderApp app(Ports());
    ASSERT_EQ(app.InitInstance(), 1);
    std::ofstream(fs::path(m_db.toStdString()) / "TEMP" / "UPD1.TMP") << "x";
    app.QueueReceivedFile("TEMP/UPD1.TMP\tUPD1\tUpdate");
    m_running["PriceBookAppClass"] = qipc::WindowRef(5, 1);
    app.ExitInstance();
    EXPECT_EQ(m_sent, (std::vector<Sent>{{qipc::WindowRef(5, 1), 0x0010, 9, 0}}));
  }
  EXPECT_FALSE(fs::exists(fs::path(m_db.toStdString()) / "TEMP" / "UPD1.TMP"));
  EXPECT_EQ(m_cleanups, 1);
}

// ---- launchers ------------------------------------------------------------------

// Pickup that does not run starts alone without an order, with the customer
// as one argument with one; a running one comes forward and gets the
// customer through the shared block and its message.
TEST_F(OrderAppTest, PickupStartsOrTakesTheOpenOrdersCustomer) {
  COrderApp app(Ports());
  EXPECT_TRUE(app.OnCommand(kCmdPickup));
  m_doc.open = true;
  m_doc.customer = "004711";
  EXPECT_TRUE(app.OnCommand(kCmdPickup));
  EXPECT_EQ(m_started, (QStringList{"pickup", "pickup|004711"}));

  const qipc::WindowRef pickup(9, 1);
  m_running["PickupAppClass"] = pickup;
  EXPECT_TRUE(app.OnCommand(kCmdPickup));
  EXPECT_EQ(m_activated, std::vector<qipc::WindowRef>{pickup});
  EXPECT_EQ(m_shared, std::vector<CString>{"004711"});
  EXPECT_EQ(m_sent, (std::vector<Sent>{{pickup, qipc::WM_PICKUPCUSTOMER, 1, 0}}));
  EXPECT_EQ(m_started.size(), 2);

  // No order open: it only comes forward.
  m_doc.open = false;
  m_sent.clear();
  app.LaunchInventory();
  m_running["InventoryAppClass"] = pickup;
  app.LaunchInventory();
  EXPECT_EQ(m_started.last(), "inventory");
  EXPECT_TRUE(m_sent.empty());
}

// The default hand-off writes at most six characters and the NUL at offset 7.
TEST_F(OrderAppTest, SharedCustomerGoesIntoTheTextField) {
  qipc::SharedBlock block = qipc::SharedBlock::Create();
  ASSERT_TRUE(block);
  std::memset(block->text, 'z', sizeof block->text);
  ASSERT_TRUE(COrderAppPorts::Default().putSharedCustomer("0047119"));
  EXPECT_EQ(qipc::RequestText(*block), QByteArray("004711"));
  qipc::SharedBlock::Unlink();
}

// Price book: the first command starts it, the second restores the running
// one; menu costing starts every time.
TEST_F(OrderAppTest, PriceBookRestoresTheRunningOneAndRecipeAlwaysStarts) {
  COrderApp app(Ports());
  app.OnCommand(kCmdPriceBook);
  m_running["PriceBookAppClass"] = qipc::WindowRef(4, 1);
  app.OnCommand(kCmdPriceBook);
  app.OnCommand(kCmdMenuCosting);
  app.OnCommand(kCmdMenuCosting);
  app.OnCommand(kCmdSystemParameters);
  EXPECT_EQ(m_started, (QStringList{"orlinda", "recipe", "recipe", "config|SYSTEMPARAMS"}));
  EXPECT_EQ(m_sent, (std::vector<Sent>{{qipc::WindowRef(4, 1), qipc::WM_PRICEBOOKSHOW, 9, 0}}));
}

// A program that is not installed is not started and said once; a command
// whose handler this build lacks is said once too.
TEST_F(OrderAppTest, MissingProgramsAndCommandsAreSaidOnce) {
  m_installed.removeAll("recipe");
  COrderApp app(Ports());
  app.OnCommand(kCmdMenuCosting);
  app.OnCommand(kCmdMenuCosting);
  app.OnCommand(kCmdTransmitOrders);
  app.OnCommand(kCmdTransmitOrders);
  app.OnCommand(kCmdCommunications);
  app.OnCommand(kCmdBackupDatabases);  // a dialog port left empty
  EXPECT_TRUE(m_started.isEmpty());
  EXPECT_EQ(m_status, (std::vector<CString>{"The recipe program is not installed.",
                                            "Transmit Orders is not available in this version.",
                                            "Communications is not available in this version.",
                                            "Backup Databases is not available in this version."}));
  EXPECT_TRUE(app.IsCommandEnabled(kCmdSync));
  EXPECT_FALSE(COrderApp::HandlesCommand(32853));
  EXPECT_FALSE(app.OnCommand(32853));
}

// Each Comms command runs the session with its own choices; none runs while
// an order is open or a session is up, and the link hears WM_TRANSFERDONE.
TEST_F(OrderAppTest, CommsCommandsRunTheSessionWithTheirChoices) {
  COrderAppPorts ports = Ports();
  std::vector<std::string> runs;
  bool running = false;
  std::vector<int> done;
  int terminated = 0;
  ports.hostSession = [&](bool t, bool r, bool i, bool d) {
    runs.push_back(std::string(t ? "T" : "-") + (r ? "R" : "-") + (i ? "I" : "-") + (d ? "D" : "-"));
  };
  ports.sessionRunning = [&] { return running; };
  ports.transferDone = [&](int result) { done.push_back(result); };
  ports.terminateSession = [&] { ++terminated; };
  COrderApp app(ports);
  for (int id : {kCmdSync, kCmdSyncOrders, kCmdSyncUpdates, kCmdTransmitOrders, kCmdRequestUpdates})
    EXPECT_TRUE(app.OnCommand(id));
  EXPECT_EQ(runs, (std::vector<std::string>{"TR-D", "T--D", "-R-D", "T-I-", "-RI-"}));
  EXPECT_TRUE(app.IsCommandEnabled(kCmdSync));
  m_doc.open = true;
  EXPECT_FALSE(app.IsCommandEnabled(kCmdSync));
  EXPECT_FALSE(app.IsCommandEnabled(kCmdCommunications));
  EXPECT_TRUE(app.IsCommandEnabled(kCmdPickup));
  m_doc.open = false;
  running = true;
  EXPECT_FALSE(app.IsCommandEnabled(kCmdRequestUpdates));
  app.OnTransferDone(3);
  EXPECT_EQ(done, std::vector<int>{3});
  app.ExitInstance();
  EXPECT_EQ(terminated, 1);
}

// The Comms commands and Continue Updates wait until no update is imported,
// no order is open and no save waits for its last step; the other commands
// stay enabled meanwhile.
TEST_F(OrderAppTest, CommsCommandsWaitForTheImportAndThePendingSave) {
  struct Case {
    const char* name;
    bool open, pendingSave;
    int importState;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing under way", false, false, COrderApp::kImportNone, true},
      {"an order open", true, false, COrderApp::kImportNone, false},
      {"a save finishing", false, true, COrderApp::kImportNone, false},
      {"files queued", false, false, COrderApp::kImportQueued, false},
      {"importing", false, false, COrderApp::kImporting, false},
      {"discarding the queue", false, false, COrderApp::kImportDiscarding, false},
  };
  COrderApp app(Ports());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_doc.open = c.open;
    m_doc.pendingSave = c.pendingSave;
    app.SetImportState(c.importState);
    for (int id : {kCmdSync, kCmdSyncOrders, kCmdSyncUpdates, kCmdTransmitOrders, kCmdRequestUpdates,
                   kCmdCommunications, kCmdContinueUpdates})
      EXPECT_EQ(app.IsCommandEnabled(id), c.enabled) << id;
    EXPECT_TRUE(app.IsCommandEnabled(kCmdPickup));
    EXPECT_TRUE(app.IsCommandEnabled(kCmdReviewConfirmations));
  }
}

// A session that received files hands them to the queue behind what waits
// there, shows the information popup and leaves the import state at 1; one
// that received nothing leaves nothing to import.
TEST_F(OrderAppTest, SessionEndHandsItsFilesToTheIdleImport) {
  COrderAppPorts ports = Ports();
  int popups = 0;
  ports.showInfoPopup = [&] { ++popups; };
  COrderApp app(ports);
  app.HostSessionEnded({});
  EXPECT_EQ(app.ImportState(), COrderApp::kImportNone);
  EXPECT_EQ(popups, 0);
  app.QueueReceivedFile("TEMP/RECEIVED/UPD1.TMP\tUPD1.Z\tUpdate");
  app.HostSessionEnded({"TEMP/RECEIVED/CNF2.TMP\tCNF2.TXT\tConfirm"});
  EXPECT_EQ(app.ImportState(), COrderApp::kImportQueued);
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(app.ReceivedFiles(), (std::vector<CString>{"TEMP/RECEIVED/UPD1.TMP\tUPD1.Z\tUpdate",
                                                       "TEMP/RECEIVED/CNF2.TMP\tCNF2.TXT\tConfirm"}));
  EXPECT_FALSE(app.IsCommandEnabled(kCmdSync));
}

// Open Order Summary sends the chosen order to the frame with the frame as
// its sender; Cancel sends nothing. The summaries, the confirmation
// review and the backup and restore run their dialogs.
TEST_F(OrderAppTest, OpenOrderSummarySendsTheChoiceToTheFrame) {
  COrderAppPorts ports = Ports();
  bool ok = false;
  ports.openOrderList = [&](int& number) {
    number = 17;
    return ok;
  };
  int summaries = 0;
  ports.outsAndSubs = ports.paymentSummary = ports.dailySummary = ports.reviewConfirmations = ports.backupDatabases =
      ports.restoreDatabases = [&] { ++summaries; };
  COrderApp app(std::move(ports));
  app.OnCommand(kCmdOpenOrderSummary);
  EXPECT_TRUE(m_sent.empty());
  ok = true;
  app.OnCommand(kCmdOpenOrderSummary);
  EXPECT_EQ(m_sent, (std::vector<Sent>{{m_frame, qipc::WM_OPENORDER, 17, m_frame.ToParam()}}));
  for (int id : {kCmdOutsAndSubs, kCmdPaymentSummary, kCmdDailySummary, kCmdReviewConfirmations, kCmdBackupDatabases,
                 kCmdRestoreDatabases})
    app.OnCommand(id);
  EXPECT_EQ(summaries, 6);
  EXPECT_TRUE(m_status.empty());
}

}  // namespace
