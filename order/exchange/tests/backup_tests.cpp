// The backup and restore of the databases, without its window: what a
// backup writes, what a restore puts back, the questions, the catalogue a
// restore accepts, Cancel, damaged copies and tables that others hold.
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backuptest.h"
#include "bitfile.h"
#include "customer.h"
#include "lzw.h"
#include "scratchtest.h"

namespace {

using namespace backuptest;
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<CString> Texts(const msgbox::Script& s) {
  std::vector<CString> out;
  for (const msgbox::Request& r : s.Shown()) out.push_back(r.text);
  return out;
}

class Backup : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    settings::WriteProfileString(CString(kProfile) + "Directories", "DatabaseDir", CString(Dir().string()));
    fs::create_directory(Dir() / "bk");
  }
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }

  QString Folder(const char* name = "bk") const { return QString::fromStdString((Dir() / name).string()); }

  // Tables of both kinds: local files, registry tables, MNPRICE.DB (both),
  // and an empty one.
  const std::vector<CString> m_tables = {"MNPRICE.DB", "CUSTNOTE.DB", "MODEM.DB", "CUST.DB",
                                         "HORDER.DB",  "REASON.DB",   "ITEM.DB"};
  void FillAll(unsigned seed) {
    const int counts[] = {30, 12, 3, 200, 60, 0, 150};
    for (size_t i = 0; i < m_tables.size(); ++i) FillTable(m_tables[i], counts[i], seed + static_cast<unsigned>(i));
  }
};

// The round trip: every table comes back with the same records in the same
// order (the empty one empty, one deleted meanwhile made again), the
// catalogue lists the copies in the backup's order, and no work file stays.
TEST_F(Backup, RestoreBringsBackEveryTableRecordForRecord) {
  FillAll(1);
  const Contents saved = ContentsOf(m_tables);
  msgbox::Script answers;
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  EXPECT_TRUE(answers.Shown().empty());
  const std::string f = Folder().toStdString() + "/";
  EXPECT_EQ(ReadFile(Dir() / "bk" / "BACKUP.TXT"),
            "MNPRICE.DB\t" + f + "MNPRICE.D_\tManual Price Overrides\n" +              //
                "CUSTNOTE.DB\t" + f + "CUSTNOTE.D_\tCustomer notes and schedules\n" +  //
                "MODEM.DB\t" + f + "MODEM.D_\tCommunications profiles\n" +             //
                "CUST.DB\t" + f + "CUST.D_\tCustomer\n" +                              //
                "ITEM.DB\t" + f + "ITEM.D_\tItem\n" +                                  //
                "HORDER.DB\t" + f + "HORDER.D_\tHistorical Order\n" +                  //
                "REASON.DB\t" + f + "REASON.D_\tReason\n" +                            //
                "MNPRICE.DB\t" + f + "MNPRICE.D_\tManual Prices\n");
  EXPECT_EQ(settings::GetProfileString(CString(kProfile) + "Directories", "LastBackupDir", ""), CString(f));

  FillAll(100);
  ASSERT_EQ(RecMgrDeleteFile("MODEM.DB"), 0);
  ASSERT_NE(ContentsOf(m_tables), saved);
  ASSERT_EQ(RunModel(false, Folder()), msgbox::IdOk);
  EXPECT_TRUE(answers.Shown().empty());
  EXPECT_EQ(ContentsOf(m_tables), saved);
  EXPECT_TRUE(Records("REASON.DB").empty());
  for (const char* work :
       {CBackupDBModel::kCompressedFile, CBackupDBModel::kSnapshotFile, CBackupDBModel::kExpandedFile})
    EXPECT_FALSE(fs::exists(Dir() / work)) << work;
  for (const CString& t : m_tables) EXPECT_EQ(RecMgrCheckFile(t), 0) << t.c_str();
}

// The suggested file: the folder used last, else the Backup folder of the
// database folder, else of the current directory; only that default
// folder is made for a first backup. A restore suggests the catalogue
// itself (a "Backup.txt" would not open it).
TEST_F(Backup, SuggestsTheLastFolderElseTheBackupFolderOfTheDatabase) {
  const CString directories = CString(kProfile) + "Directories";
  const QString here = QString::fromStdString(Dir().string());
  struct Case {
    const char* lastBackupDir;
    const char* databaseDir;
    QString suggested;
  } cases[] = {
      {"", "", here + "/Backup/Backup.txt"},
      {"", "/nowhere/db", "/nowhere/db/Backup/Backup.txt"},
      {"", "/nowhere/db/", "/nowhere/db/Backup/Backup.txt"},
      {"/media/stick/", "/nowhere/db", "/media/stick/Backup.txt"},
      {"/media/stick", "/nowhere/db", "/media/stick/Backup.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastBackupDir + std::string(" / ") + c.databaseDir);
    settings::WriteProfileString(directories, "LastBackupDir", c.lastBackupDir);
    settings::WriteProfileString(directories, "DatabaseDir", c.databaseDir);
    Ports ports;  // the dialog is cancelled
    CBackupDBModel model(true, kProfile, ports.Make());
    EXPECT_FALSE(model.Start());
    EXPECT_EQ(model.Result(), msgbox::IdCancel);
    EXPECT_EQ(ports.suggested, c.suggested);
    CBackupDBModel restore(false, kProfile, ports.Make());
    EXPECT_FALSE(restore.Start());
    EXPECT_EQ(ports.suggested, QString(c.suggested).replace("Backup.txt", "BACKUP.TXT"));
  }
  EXPECT_TRUE(fs::is_directory(Dir() / "Backup"));
  EXPECT_FALSE(fs::exists("/media/stick"));
}

// Whatever file name the Save dialog gets, the catalogue is BACKUP.TXT in
// its folder and nothing of the chosen name is written.
TEST_F(Backup, AnyChosenNameWritesBackupTxtInItsFolder) {
  FillTable("CUST.DB", 5, 1);
  for (const char* chosen : {"bk/Monday.dat", "bk/backup.txt", "bk/"}) {
    SCOPED_TRACE(chosen);
    fs::remove_all(Dir() / "bk");
    fs::create_directory(Dir() / "bk");
    msgbox::Script answers;
    Ports ports;
    ports.chosen = QString::fromStdString((Dir() / chosen).string());
    CBackupDBModel model(true, kProfile, ports.Make());
    ASSERT_TRUE(model.Start());
    EXPECT_EQ(model.Folder(), Folder() + "/");
    model.OnBegin();
    EXPECT_EQ(model.Result(), msgbox::IdOk);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir() / "bk")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BACKUP.TXT", "CUST.D_"}));
  }
}

// A folder that holds a backup: the question comes first; No leaves the old
// backup and the settings as they were, Yes writes the new one.
TEST_F(Backup, PriorBackupIsOverwrittenOnlyAfterYes) {
  FillTable("CUST.DB", 20, 1);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  const std::string catalog = ReadFile(Dir() / "bk" / "BACKUP.TXT");
  const std::string copy = ReadFile(Dir() / "bk" / "CUST.D_");
  const QByteArray settingsBefore = SettingsText();
  FillTable("CUST.DB", 40, 2);
  {
    msgbox::Script answers({msgbox::IdNo});
    EXPECT_EQ(RunModel(true, Folder()), 0);
    EXPECT_EQ(Texts(answers),
              (std::vector<CString>{"Directory contains prior backup.\nDo you want to overwrite old backup?"}));
    EXPECT_EQ(answers.Shown()[0].buttons, msgbox::Buttons::YesNo);
  }
  EXPECT_EQ(ReadFile(Dir() / "bk" / "BACKUP.TXT"), catalog);
  EXPECT_EQ(ReadFile(Dir() / "bk" / "CUST.D_"), copy);
  EXPECT_EQ(SettingsText(), settingsBefore);
  msgbox::Script yes({msgbox::IdYes});
  EXPECT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  EXPECT_NE(ReadFile(Dir() / "bk" / "CUST.D_"), copy);
}

// A restore from a folder without a catalogue stops before it starts.
TEST_F(Backup, RestoreWithoutCatalogAborts) {
  FillTable("CUST.DB", 20, 1);
  const Contents before = ContentsOf({"CUST.DB"});
  WriteFile(Dir() / "bk" / "CUST.D_", "whatever");
  msgbox::Script answers;
  EXPECT_EQ(RunModel(false, Folder()), 0);
  EXPECT_EQ(Texts(answers), (std::vector<CString>{"No previous backup found in directory.\nRestore aborted."}));
  EXPECT_EQ(ContentsOf({"CUST.DB"}), before);
}

// The catalogue reader over lines as a table: what it takes, and every line
// it refuses (the reading stops there).
TEST(BackupCatalog, ReadsTheBackupsLinesAndRefusesEveryOther) {
  const std::string d74(74, 'd'), d75(75, 'd'), p249(249, 'p'), p250(250, 'p');
  struct Case {
    std::string text;
    bool ok;
    std::vector<std::string> files;  // the database files taken
  } cases[] = {
      {"", true, {}},
      {"CUST.DB\t/b/CUST.D_\tCustomer\n", true, {"CUST.DB"}},
      {"CUST.DB\t/b/CUST.D_\tCustomer\r\nITEM.DB\t/b/ITEM.D_\tItem", true, {"CUST.DB", "ITEM.DB"}},
      {"cust.db\t/b/CUST.D_\tCustomer\n", true, {"CUST.DB"}},
      {"\n\t/b/x\tskipped\nMNPRICE.DB\tx\tManual Prices\nMNPRICE.DB\tx\tOverrides\n",
       true,
       {"MNPRICE.DB", "MNPRICE.DB"}},
      {"CUST.DB\t\t\n", true, {"CUST.DB"}},
      {"CUST.DB\t" + p249 + "\t" + d74 + "\n", true, {"CUST.DB"}},
      {"CUST.DB\t" + p250 + "\tCustomer\n", false, {}},
      {"CUST.DB\t/b/CUST.D_\t" + d75 + "\nITEM.DB\t/b/ITEM.D_\tItem\n", false, {}},
      {"ITEM.DB\t/b/ITEM.D_\tItem\n/etc/passwd\t/b/x\tAbsolute\n", false, {"ITEM.DB"}},
      {"..\t/b/x\tUp\n", false, {}},
      {"../CUST.DB\t/b/x\tUp\n", false, {}},
      {"..\\CUST.DB\t/b/x\tUp\n", false, {}},
      {"sub/CUST.DB\t/b/x\tFolder\n", false, {}},
      {"FOO.DB\t/b/FOO.D_\tUnknown\n", false, {}},
      {"ORDER.DB\t/b/ORDER.D_\tNot backed up\n", false, {}},
      {"CUST\t.DB\t/b/CUST.D_\tTab in a name\n", false, {}},
      {std::string("CUST.DB\0x\t/b/x\tNul\n", 18), false, {}},
      {"CUST.DB\n", false, {}},
      {"CUST.DB\t/b/CUST.D_\n", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* in = fmemopen(const_cast<char*>(c.text.data()), c.text.size(), "rb");
    if (c.text.empty()) in = std::tmpfile();
    ASSERT_TRUE(in);
    std::vector<backup::CatalogLine> lines;
    EXPECT_EQ(backup::ReadCatalog(in, lines), c.ok);
    std::fclose(in);
    std::vector<std::string> files;
    for (const auto& l : lines) files.push_back(l.databaseFile.str());
    EXPECT_EQ(files, c.files);
  }
}

// A restore from a crafted or broken catalogue restores nothing, not even
// the good lines before the bad one, and says why.
TEST_F(Backup, CraftedCatalogRestoresNothing) {
  FillTable("CUST.DB", 20, 1);
  FillTable("ITEM.DB", 20, 2);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillTable("CUST.DB", 5, 3);
  FillTable("ITEM.DB", 5, 4);
  const Contents before = ContentsOf({"CUST.DB", "ITEM.DB"});
  const std::string good = ReadFile(Dir() / "bk" / "BACKUP.TXT");
  for (const std::string& bad :
       std::vector<std::string>{"/etc/passwd\t/etc/passwd\tAbsolute\n", "..\t" + Folder().toStdString() + "/x\tUp\n",
                                "NOTES.DB\tNOTES.D_\tUnknown\n", "CUST\t.DB\tCUST.D_\tTab\n",
                                "CUST.DB\tCUST.D_\t" + std::string(75, 'd') + "\n"}) {
    SCOPED_TRACE(bad);
    WriteFile(Dir() / "bk" / "BACKUP.TXT", good + bad);
    msgbox::Script answers;
    EXPECT_EQ(RunModel(false, Folder()), msgbox::IdCancel);
    EXPECT_EQ(Texts(answers),
              (std::vector<CString>{"Error reading backup catalog", "Error while backing up.\nBackup not completed."}));
    EXPECT_EQ(ContentsOf({"CUST.DB", "ITEM.DB"}), before);
  }
}

// The copy comes from the folder restored from, under the backup's own
// name: a path in the catalogue leads nowhere.
TEST_F(Backup, CopyPathOfTheCatalogIsNeverRead) {
  FillTable("CUST.DB", 20, 1);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  const Contents saved = ContentsOf({"CUST.DB"});
  // Another backup elsewhere, of other records.
  fs::create_directory(Dir() / "elsewhere");
  FillTable("CUST.DB", 7, 9);
  ASSERT_EQ(RunModel(true, Folder("elsewhere")), msgbox::IdOk);
  const std::string evil = Folder("elsewhere").toStdString() + "/CUST.D_";
  WriteFile(Dir() / "bk" / "BACKUP.TXT", "CUST.DB\t" + evil + "\tCustomer\n");
  ASSERT_EQ(RunModel(false, Folder()), msgbox::IdOk);
  EXPECT_EQ(ContentsOf({"CUST.DB"}), saved);
}

// Cancel in the copy of a restore's second file, answered Yes: the first
// table is restored, the current one and those after it keep what they
// held, and nothing more is asked or said. No goes on to the end.
TEST_F(Backup, CancelDuringRestoreLeavesTheCurrentAndLaterTables) {
  FillTable("CUST.DB", 300, 1);
  FillTable("ITEM.DB", 300, 2);
  FillTable("HORDER.DB", 300, 3);
  const std::vector<CString> names = {"CUST.DB", "ITEM.DB", "HORDER.DB"};
  const Contents saved = ContentsOf(names);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillTable("CUST.DB", 10, 11);
  FillTable("ITEM.DB", 10, 12);
  FillTable("HORDER.DB", 10, 13);
  const Contents changed = ContentsOf(names);

  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    msgbox::Script answers({yes ? msgbox::IdYes : msgbox::IdNo});
    Ports ports;
    ports.chosen = Folder() + "/BACKUP.TXT";
    CBackupDBModel model(false, kProfile, ports.Make());
    ASSERT_TRUE(model.Start());
    bool asked = false;
    ports.onYield = [&] {
      if (!asked && model.StatusText() == "Please Wait...\nCopying Item") {
        asked = true;
        EXPECT_FALSE(model.OnCancel());
      }
    };
    model.OnBegin();
    EXPECT_TRUE(asked);
    EXPECT_EQ(Texts(answers),
              (std::vector<CString>{"You are about to cancel the restore.\nAre you sure you want to stop "
                                    "restore?"}));
    if (yes) {
      EXPECT_EQ(model.Result(), msgbox::IdCancel);
      EXPECT_EQ(Records("CUST.DB"), saved.at("CUST.DB"));
      EXPECT_EQ(Records("ITEM.DB"), changed.at("ITEM.DB"));
      EXPECT_EQ(Records("HORDER.DB"), changed.at("HORDER.DB"));
    } else {
      EXPECT_EQ(model.Result(), msgbox::IdOk);
      EXPECT_EQ(ContentsOf(names), saved);
      FillTable("CUST.DB", 10, 11);
      FillTable("ITEM.DB", 10, 12);
      FillTable("HORDER.DB", 10, 13);
    }
  }
}

// While the operation runs: the begin button only beeps, the idle import
// is told to wait, and Cancel asks; before it and after it, Cancel closes
// at once.
TEST_F(Backup, RunningOperationBeepsAtBeginAndHoldsTheImport) {
  FillTable("CUST.DB", 100, 1);
  msgbox::Script answers;
  Ports ports;
  ports.chosen = Folder() + "/BACKUP.TXT";
  CBackupDBModel model(true, kProfile, ports.Make());
  ASSERT_TRUE(model.Start());
  EXPECT_FALSE(BackupRestoreRunning());
  bool seenRunning = false;
  ports.onYield = [&] {
    if (ports.yields == 1) model.OnBegin();
    seenRunning = seenRunning || BackupRestoreRunning();
  };
  model.OnBegin();
  EXPECT_TRUE(seenRunning);
  EXPECT_FALSE(BackupRestoreRunning());
  EXPECT_EQ(ports.beeps, 1);
  EXPECT_GT(ports.yields, 1);
  EXPECT_EQ(model.Result(), msgbox::IdOk);
  EXPECT_TRUE(answers.Shown().empty());

  CBackupDBModel idle(true, kProfile, ports.Make());
  EXPECT_TRUE(idle.OnCancel());
  EXPECT_EQ(idle.Result(), msgbox::IdCancel);
}

// Tables this process holds open are closed before the work (the backup
// of an open table succeeds); a running program of the suite keeps the
// work from starting, and Begin works once it is gone.
TEST_F(Backup, OpenTablesAreClosedAndRunningProgramsStopTheWork) {
  FillTable("CUST.DB", 20, 1);
  CCustomerDB held;
  ASSERT_EQ(held.Open(), 0);
  msgbox::Script answers;
  Ports ports;
  ports.chosen = Folder() + "/BACKUP.TXT";
  ports.running = {"PickupAppClass", "PriceBookAppClass"};
  CBackupDBModel model(true, kProfile, ports.Make());
  ASSERT_TRUE(model.Start());
  model.OnBegin();
  EXPECT_EQ(model.Result(), 0);
  EXPECT_EQ(ports.closes, 0);
  EXPECT_EQ(Texts(answers),
            (std::vector<CString>{"The databases are in use by:\nCustomer Pickup\nPrice Book\nClose these "
                                  "programs, then press 'Begin Backup' again."}));
  EXPECT_FALSE(fs::exists(Dir() / "bk" / "BACKUP.TXT"));
  ports.running.clear();
  model.OnBegin();
  EXPECT_EQ(model.Result(), msgbox::IdOk);
  EXPECT_EQ(ports.closes, 1);
  EXPECT_TRUE(fs::exists(Dir() / "bk" / "CUST.D_"));
}

// A copy that is cut, is no LZW stream, expands to something that is no
// table, or is empty: the restore of that file fails with a message, its
// table keeps its records, the files before it are restored and none after
// it is touched.
TEST_F(Backup, DamagedCopyLeavesItsTableAsItWas) {
  FillTable("CUST.DB", 50, 1);
  FillTable("ITEM.DB", 50, 2);
  FillTable("HORDER.DB", 50, 3);
  const std::vector<CString> names = {"CUST.DB", "ITEM.DB", "HORDER.DB"};
  const Contents saved = ContentsOf(names);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  const std::string copy = ReadFile(Dir() / "bk" / "ITEM.D_");
  // A good stream of bytes that are no table.
  WriteFile(Dir() / "plain.txt", "not a table at all");
  {
    std::FILE* in = std::fopen("plain.txt", "rb");
    BitFilePtr out = OpenBitFileForWrite((Dir() / "plain.z").string());
    ASSERT_EQ(LzwCompress(in, *out), LzwStatus::kOk);
    std::fclose(in);
    ASSERT_TRUE(CloseBitFile(std::move(out)));
  }
  struct Case {
    const char* what;
    std::string bytes;
    CString message;
  } cases[] = {
      {"cut", copy.substr(0, copy.size() / 2), "Fatal error: Fatal error in InputBit!\n"},
      {"no stream", std::string(4000, '\x5a'), ""},
      {"no table", ReadFile(Dir() / "plain.z"),
       "The backup copy of Item is damaged.\nIts database file was left as it was."},
      {"empty", "", "Fatal error: Fatal error in InputBit!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillTable("CUST.DB", 5, 11);
    FillTable("ITEM.DB", 5, 12);
    FillTable("HORDER.DB", 5, 13);
    const Contents changed = ContentsOf(names);
    WriteFile(Dir() / "bk" / "ITEM.D_", c.bytes);
    msgbox::Script answers;
    EXPECT_EQ(RunModel(false, Folder()), msgbox::IdCancel);
    const std::vector<CString> shown = Texts(answers);
    ASSERT_EQ(shown.size(), 2u);
    if (!c.message.IsEmpty()) {
      EXPECT_EQ(shown[0], c.message);
    }
    EXPECT_EQ(shown[1], "Error while backing up.\nBackup not completed.");
    EXPECT_EQ(answers.Shown()[0].icon, msgbox::Icon::Error);
    EXPECT_EQ(Records("CUST.DB"), saved.at("CUST.DB"));
    EXPECT_EQ(Records("ITEM.DB"), changed.at("ITEM.DB"));
    EXPECT_EQ(Records("HORDER.DB"), changed.at("HORDER.DB"));
    EXPECT_FALSE(fs::exists(Dir() / CBackupDBModel::kExpandedFile));
  }
}

// A write that does not reach the disk (a full disk) fails the backup: the
// catalogue's or a copy's bytes are lost at their flush or close, never
// passed for a complete backup.
TEST_F(Backup, WritesThatFailAtTheEndFailTheBackup) {
  FillTable("CUST.DB", 300, 1);
  for (const char* full : {"BACKUP.TXT", "CUST.D_"}) {
    SCOPED_TRACE(full);
    fs::remove_all(Dir() / "bk");
    fs::create_directory(Dir() / "bk");
    fs::create_symlink("/dev/full", Dir() / "bk" / full);
    msgbox::Script answers;
    EXPECT_EQ(RunModel(true, Folder()), msgbox::IdCancel);
    EXPECT_EQ(Texts(answers), (std::vector<CString>{"Error writing to destination file",
                                                    "Error while backing up.\nBackup not completed."}));
  }
}

// A copy cut short while it is being read (its size was taken first): the
// file fails with a message instead of copying what is not there, and its
// table stays.
TEST_F(Backup, CopyCutWhileItIsReadFailsThatFile) {
  FillTable("CUST.DB", 300, 1);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillTable("CUST.DB", 5, 2);
  const Contents changed = ContentsOf({"CUST.DB"});
  msgbox::Script answers;
  Ports ports;
  ports.onYield = [&] {
    if (ports.yields == 1) fs::resize_file(Dir() / "bk" / "CUST.D_", 600);
  };
  EXPECT_EQ(RunModel(false, Folder(), &ports), msgbox::IdCancel);
  EXPECT_EQ(Texts(answers),
            (std::vector<CString>{"Error reading source file", "Error while backing up.\nBackup not completed."}));
  EXPECT_EQ(ContentsOf({"CUST.DB"}), changed);
}

// Another process (no program the suite can ask) holds a table open: the
// backup of it and its restore fail with the reason, and the table stays.
TEST_F(Backup, TableHeldByAnotherProcessFailsWithItsReason) {
  FillTable("CUST.DB", 30, 1);
  ASSERT_EQ(RunModel(true, Folder()), msgbox::IdOk);
  FillTable("CUST.DB", 3, 2);
  const Contents changed = ContentsOf({"CUST.DB"});
  RecMgrStop();
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CCustomerDB held;
    char c = held.Open() == 0 ? 'y' : 'n';
    if (write(ready[1], &c, 1) != 1 || read(release[0], &c, 1) != 1) _exit(1);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  for (bool backup : {false, true}) {
    SCOPED_TRACE(backup ? "backup" : "restore");
    msgbox::Script answers({msgbox::IdYes});
    EXPECT_EQ(RunModel(backup, Folder()), msgbox::IdCancel);
    const std::vector<CString> shown = Texts(answers);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[shown.size() - 2],
              CString(backup ? "Failed to open source file" : "Failed to open destination file") +
                  "\nThe file is in use by another program.");
    EXPECT_EQ(ContentsOf({"CUST.DB"}), changed);
  }
  ASSERT_EQ(write(release[1], "x", 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
