// The idle import driven as the program drives it: one Step per idle call,
// over received files made as the host makes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <set>

#include "conflist.h"
#include "demodata.h"
#include "idleimporttest.h"
#include "orders.h"
#include "reason.h"
#include "registry.h"
#include "settings.h"
#include "transaction.h"

using namespace idletest;

namespace {

std::vector<std::string> StoredReasons() {
  std::vector<std::string> out;
  CReasonDB t;
  if (t.Open() != 0) return out;
  CReason r;
  for (int s = t.GetFirstReason(r); s == 0; s = t.GetNextReason(r)) out.push_back(r.ReasonCode.str());
  return out;
}

CString Generic(const char* name, const char* fallback = "") {
  return settings::GetProfileString("Generic", name, fallback);
}

}  // namespace

// What the queue holds decides the states: confirmations alone go to the
// review and never touch the tables; an update goes through the import.
TEST_F(IdleImportTest, StatesFollowWhatWasReceived) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, const char*>> files;  // remote name, kind
    std::vector<int> states;
    size_t reviews;
  };
  const Case cases[] = {
      {"a confirmation alone", {{"CNF1", "Confirm"}}, {1, 3, 0}, 1},
      {"a confirmation listed already", {{"CNF0", "Confirm"}}, {1, 0}, 0},
      {"an update", {{"UPD1", "Update"}}, {1, 2, 3, 0}, 0},
      {"an update and a confirmation", {{"UPD1", "Update"}, {"CNF1", "Confirm"}}, {1, 2, 3, 0}, 1},
      {"a kind that is neither", {{"ODD1", "Other"}}, {1, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecMgrStop();
    std::filesystem::remove("REASON.DB");
    WriteFile("CONFS/CONF.HDR", "1NCONFS\\CONF.001 CNF0\n");
    WriteFile("CONFS/CONF.001", "old");
    reviewed.clear();
    for (const auto& [remote, kind] : c.files) {
      const std::string path = "TEMP/RECEIVED/" + remote + ".TMP";
      if (std::string(kind) == "Update")
        WriteCompressed(path, FileHead(remote) + ReasonSection({"R1", "R2"}));
      else
        WriteFile(path, "Started at: 01/02/26\n");
      Queue(path, remote, kind);
    }
    EXPECT_EQ(RunIdle(), c.states);
    EXPECT_EQ(reviewed.size(), c.reviews);
    EXPECT_TRUE(queue.empty());
    for (const auto& [remote, kind] : c.files)
      EXPECT_FALSE(std::filesystem::exists("TEMP/RECEIVED/" + remote + ".TMP"));
    const bool update = c.files.front().second == std::string("Update");
    EXPECT_EQ(StoredReasons(), update ? std::vector<std::string>({"R1", "R2"}) : std::vector<std::string>());
    // A complete import leaves no work file; confirmations alone an empty one.
    if (update) {
      EXPECT_FALSE(std::filesystem::exists(CIdleImport::kWorkFile));
      EXPECT_EQ(Generic("LastFilename"), "UPD1");
    } else if (c.states.size() > 2 || c.reviews == 0) {
      EXPECT_EQ(ReadFile(CIdleImport::kWorkFile), "");
    }
  }
}

// The work file as the import reads it: section heads with and without a
// version, table numbers without a table, bytes that start nothing, and
// positions at and past the end.
TEST_F(IdleImportTest, WorkFileFormsEndAsTheyShould) {
  struct Case {
    const char* name;
    std::string work;
    const char* position;  // LastPosition for Continue
    std::vector<std::string> reasons;
    const char* summary;
    const char* logLine;  // a line the log must hold
    const char* shown;    // the start of a message shown, or null
  };
  const Case cases[] = {
      {"no version after the table number",
       FileHead("U1") + ReasonSection({"A1"}),
       "1",
       {"A1"},
       "Update Completed without errors",
       "Update completed successfully",
       nullptr},
      {"a version and no rebuild",
       FileHead("U1") + ReasonSection({"A1"}, true),
       "1",
       {"A1"},
       "Update Completed without errors",
       "**** Starting Reason Database ****",
       nullptr},
      {"a table number without a table",
       FileHead("U1") + "\xff\x3c\nline\n",
       "1",
       {},
       "Update Completed with 1 errors",
       "Invalid file format at offset 5",
       "Invalid Update Type"},
      {"a first byte that is no mark",
       "xx" + ReasonSection({"A1"}),
       "1",
       {},
       "Update Completed with 1 errors",
       "Invalid file format at offset 0",
       nullptr},
      {"an empty work file", "", "1", {}, "Update Completed without errors", "Update completed successfully", nullptr},
      {"a position past the end",
       FileHead("U1") + ReasonSection({"A1"}),
       "99999",
       {},
       "Update Completed without errors",
       "Update completed successfully",
       nullptr},
      {"errors in the first file stop the batch at the second's head",
       FileHead("U1") + ReasonSection({"A1"}) + "bad\n" + FileHead("U2") + ReasonSection({"B1"}),
       "1",
       {"A1"},
       "Update Completed with 1 errors",
       "**** Starting Reason Database ****",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecMgrStop();
    std::filesystem::remove("REASON.DB");
    WriteFile(CIdleImport::kWorkFile, c.work);
    settings::WriteProfileString("Generic", "LastPosition", c.position);
    settings::WriteProfileInt("Generic", "LastDatabase", -1);
    summaries.clear();
    logged.clear();
    msgbox::Script script;
    import->Continue();
    RunIdle();
    EXPECT_EQ(StoredReasons(), c.reasons);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], c.summary);
    EXPECT_TRUE(Logged(c.logLine)) << c.logLine;
    if (c.shown) {
      EXPECT_TRUE(Shown(script, c.shown)) << c.shown;
    }
  }
}

// Cancel asks first (No goes on at the same line); Yes keeps what was
// imported and the position, and Continue finishes the same table there
// without emptying it, also for a section that rebuilds its table.
TEST_F(IdleImportTest, CancelAsksAndContinueGoesOnWithTheSameTable) {
  for (const bool recreate : {false, true}) {
    SCOPED_TRACE(recreate ? "rebuilding section" : "updating section");
    RecMgrStop();
    std::filesystem::remove("REASON.DB");
    WriteCompressed("TEMP/RECEIVED/U.TMP", FileHead("UPD7") + ReasonSection(Codes(0, 100), true, recreate));
    Queue("TEMP/RECEIVED/U.TMP", "UPD7", "Update");
    import->SetSlice(10, 1000);
    for (int i = 0; i < 5; ++i) import->Step();  // expanded, head, name, section, 10 lines
    ASSERT_TRUE(import->SectionInProgress());
    {
      msgbox::Script script({msgbox::IdNo});
      import->Popup().RequestCancel();
      import->Step();
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].text.Find(recreate ? "WARNING: The current database file is a full update."
                                                     : "Are you sure"),
                0);
      EXPECT_FALSE(import->Popup().CancelRequested());
      EXPECT_TRUE(import->SectionInProgress());
    }
    import->Step();
    const size_t imported = StoredReasons().size();
    EXPECT_GT(imported, 0u);
    EXPECT_LT(imported, 100u);
    {
      msgbox::Script script({msgbox::IdYes});
      import->Popup().RequestCancel();
      RunIdle();
    }
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries.back(), "Operator canceled update without errors");
    EXPECT_EQ(settings::GetProfileInt("Generic", "LastDatabase", -1), 17);
    EXPECT_EQ(StoredReasons().size(), imported);
    import->SetSlice(1 << 30, 1000);
    import->Continue();
    RunIdle();
    EXPECT_EQ(StoredReasons(), [] {
      std::vector<std::string> all;
      for (const std::string& c : Codes(0, 100)) all.push_back(c);
      std::sort(all.begin(), all.end());
      return all;
    }());
    EXPECT_TRUE(Logged("**** Continuing Reason Database ****"));
    EXPECT_EQ(summaries.back(), "Update Completed without errors");
    EXPECT_EQ(Generic("LastFilename"), "UPD7");
    EXPECT_EQ(settings::GetProfileInt("Generic", "LastDatabase", 0), -1);
    summaries.clear();
  }
}

// An update file cut short does not expand whole: nothing of it is
// imported, it is said, and the file stays queued for a later import; the
// good file after it is imported all the same.
TEST_F(IdleImportTest, CutUpdateIsRefusedWholeAndKept) {
  WriteCompressed("TEMP/RECEIVED/CUT.TMP", FileHead("CUT1") + ReasonSection(Codes(0, 300)));
  std::string bytes = ReadFile("TEMP/RECEIVED/CUT.TMP");
  bytes.resize(bytes.size() * 2 / 3);
  WriteFile("TEMP/RECEIVED/CUT.TMP", bytes);
  WriteCompressed("TEMP/RECEIVED/GOOD.TMP", FileHead("GOOD1") + ReasonSection({"G1"}));
  Queue("TEMP/RECEIVED/CUT.TMP", "CUT1", "Update");
  Queue("TEMP/RECEIVED/GOOD.TMP", "GOOD1", "Update");
  msgbox::Script script;
  RunIdle();
  EXPECT_TRUE(Shown(script, "The update file CUT1 could not be expanded"));
  EXPECT_EQ(StoredReasons(), std::vector<std::string>({"G1"}));
  EXPECT_TRUE(std::filesystem::exists("TEMP/RECEIVED/CUT.TMP"));
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].Left(21), "TEMP/RECEIVED/CUT.TMP");
  EXPECT_EQ(Generic("LastFilename"), "GOOD1");
}

// An update file that cannot be opened is skipped and said; the other
// received files are still taken, its confirmation filed.
TEST_F(IdleImportTest, UnopenableUpdateIsSkippedAndTheOthersTaken) {
  WriteFile("TEMP/RECEIVED/C.TMP", "Started at: 01/02/26\n");
  WriteCompressed("TEMP/RECEIVED/GOOD.TMP", FileHead("GOOD1") + ReasonSection({"G1"}));
  Queue("TEMP/RECEIVED/GONE.TMP", "GONE1", "Update");
  Queue("TEMP/RECEIVED/C.TMP", "CNF9", "Confirm");
  Queue("TEMP/RECEIVED/GOOD.TMP", "GOOD1", "Update");
  msgbox::Script script;
  const std::vector<int> states = RunIdle();
  EXPECT_EQ(std::count(states.begin(), states.end(), CIdleImport::kDiscarding), 0);
  EXPECT_TRUE(Shown(script, "Failed to open database update file"));
  EXPECT_EQ(ReadFile("CONFS/CONF.001"), "Started at: 01/02/26\n");
  EXPECT_EQ(reviewed, std::vector<std::string>({"CONFS\\CONF.001\tCNF9"}));
  EXPECT_EQ(StoredReasons(), std::vector<std::string>({"G1"}));
  EXPECT_EQ(Generic("LastConfirm"), "CNF9");
}

// A confirmation that cannot be filed keeps its received file (the only
// copy) and its place in the queue; it is not taken as received.
TEST_F(IdleImportTest, ConfirmationNotFiledKeepsItsSource) {
  std::filesystem::remove("CONFS/CONF.HDR");
  std::filesystem::create_directories("CONFS/CONF.HDR");  // a list that cannot be read
  WriteFile("TEMP/RECEIVED/C.TMP", "Started at: 01/02/26\n");
  Queue("TEMP/RECEIVED/C.TMP", "CNF9", "Confirm");
  msgbox::Script script;
  RunIdle();
  EXPECT_FALSE(script.Shown().empty());
  EXPECT_TRUE(std::filesystem::exists("TEMP/RECEIVED/C.TMP"));
  EXPECT_EQ(queue.size(), 1u);
  EXPECT_EQ(Generic("LastConfirm"), "");
}

// The program ended in the middle of a section: the table is as it was
// before the section, and Continue does the whole section again.
TEST_F(IdleImportTest, ExitInsideASectionLeavesTheTableAsBefore) {
  WriteCompressed("TEMP/RECEIVED/U.TMP",
                  FileHead("UPD2") + ReasonSection(Codes(0, 5)) + ReasonSection(Codes(100, 200)));
  Queue("TEMP/RECEIVED/U.TMP", "UPD2", "Update");
  import->SetSlice(20, 1000);
  while (StoredReasons().size() < 5 || !import->SectionInProgress()) ASSERT_TRUE(import->Step());
  for (int i = 0; i < 3; ++i) import->Step();
  import.reset();  // the program ends
  EXPECT_EQ(StoredReasons().size(), 5u);
  MakeMachine();
  import->Continue();
  RunIdle();
  EXPECT_EQ(StoredReasons().size(), 205u);
  EXPECT_EQ(summaries, std::vector<std::string>({"Update Completed without errors"}));
}

// An order saved while a section is open: the section is finished first,
// and the save gets a transaction of its own instead of failing.
TEST_F(IdleImportTest, TransactionBegunDuringASectionWaitsForIt) {
  COrderDB orders;
  ASSERT_EQ(orders.CreateTable(orders.GetFileName()), 0);
  WriteCompressed("TEMP/RECEIVED/U.TMP", FileHead("UPD3") + ReasonSection(Codes(0, 200)));
  Queue("TEMP/RECEIVED/U.TMP", "UPD3", "Update");
  import->SetSlice(10, 1000);
  while (!import->SectionInProgress()) ASSERT_TRUE(import->Step());
  import->Step();
  CTableTransaction::SetOpenTransactionHolder([this] { import->FinishSection(); });
  {
    CTableTransaction save(orders);
    EXPECT_EQ(save.Status(), 0);
    EXPECT_TRUE(save.Owns());
    EXPECT_FALSE(import->SectionInProgress());
    EXPECT_EQ(save.Commit(), 0);
  }
  CTableTransaction::SetOpenTransactionHolder({});
  EXPECT_EQ(StoredReasons().size(), 200u);
  RunIdle();
  EXPECT_EQ(summaries, std::vector<std::string>({"Update Completed without errors"}));
}

namespace {

// The tables the work file's sections name.
std::set<int> SectionTables(const std::string& work) {
  std::set<int> tables;
  for (size_t i = 0; i + 1 < work.size(); ++i)
    if (static_cast<unsigned char>(work[i]) == 0xFF && static_cast<unsigned char>(work[i + 1]) != 0xFF)
      tables.insert(static_cast<unsigned char>(work[++i]));
  return tables;
}

// Each table's records in stored order, as one text per table.
std::map<int, std::string> TablesNow(const std::set<int>& tables) {
  std::map<int, std::string> out;
  std::vector<uint8_t> buf(65535);
  for (int number : tables) {
    std::unique_ptr<CBtrieveDB> t = CreateTableObject(number);
    std::string& all = out[number];
    if (!t || t->Open() != 0) continue;
    uint16_t len = static_cast<uint16_t>(buf.size());
    for (int s = t->StepFirst(buf.data(), &len); s == 0;
         len = static_cast<uint16_t>(buf.size()), s = t->StepNext(buf.data(), &len))
      all.append(reinterpret_cast<const char*>(buf.data()), len).push_back('\x1e');
  }
  RecMgrStop();
  return out;
}

}  // namespace

// The program killed at random moments while it imports the demo
// distributor's update and then started again with Continue: after every
// kill the tables are all as they were at one section boundary (a section
// is in them whole or not at all), and the import that is let finish ends
// with every table as an import without kills leaves it.
TEST_F(IdleImportTest, KilledImportLeavesWholeSectionsAndContinueFinishes) {
  const std::string plain = demodata::UpdateFile();
  const std::set<int> tables = SectionTables(plain);
  auto received = [&] { WriteCompressed("TEMP/RECEIVED/DEMO.TMP", FileHead("UPDDEMO1") + plain); };

  // The boundaries of an import that runs through.
  std::vector<std::map<int, std::string>> boundaries{TablesNow(tables)};
  received();
  Queue("TEMP/RECEIVED/DEMO.TMP", "UPDDEMO1", "Update");
  import->SetSlice(50, 1000);
  std::chrono::microseconds took{0};
  for (bool in = false, more = true; more;) {
    const auto started = std::chrono::steady_clock::now();
    more = import->Step();
    took += std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    if (in && !import->SectionInProgress()) boundaries.push_back(TablesNow(tables));
    in = import->SectionInProgress();
  }
  const std::map<int, std::string> finished = TablesNow(tables);
  std::string all;
  for (const std::string& l : logged) all += l + "|";
  ASSERT_GT(boundaries.size(), 5u) << all;
  import.reset();

  auto fresh = [&] {
    RecMgrStop();
    for (int number : tables)
      if (std::unique_ptr<CBtrieveDB> t = CreateTableObject(number)) RecMgrDeleteFile(t->GetFileName());
    std::filesystem::remove("HORDRITM.DB");
    std::filesystem::remove(SettingsPath().toStdString());
    received();
  };
  fresh();
  std::mt19937 random(4812);
  // Most kills fall inside the import; one let run on starts it afresh.
  const long most = std::max<long>(2000, static_cast<long>(took.count()) / 2);
  int kills = 0;
  bool begin = true;
  for (int round = 0; kills < 24 && round < 200; ++round) {
    RecMgrStop();
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const long delayUs = static_cast<long>(random() % static_cast<unsigned long>(most));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      std::vector<CString> q;
      CIdleImportPorts p;
      p.deleteReceived = [](const CString& entry) { std::filesystem::remove(entry.Left(entry.Find('\t')).str()); };
      p.hasUnreadMail = [] { return false; };
      CIdleImport child("Generic", q, p);
      // Small slices: a section takes many idle calls.
      child.SetSlice(50, 1000);
      if (begin) {
        q.push_back("TEMP/RECEIVED/DEMO.TMP\tUPDDEMO1\tUpdate");
        child.FilesQueued();
        child.Step();  // the expansion
      } else {
        child.Continue();
      }
      if (write(ready[1], "s", 1) != 1) _exit(3);
      while (child.Step()) {
      }
      _exit(0);
    }
    close(ready[1]);
    char c = 0;
    const bool running = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    ASSERT_TRUE(running);
    usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::map<int, std::string> now = TablesNow(tables);
    if (WIFEXITED(status)) {
      // It finished before the kill: the whole import, then a new one.
      EXPECT_EQ(WEXITSTATUS(status), 0);
      EXPECT_TRUE(now == finished) << "round " << round;
      fresh();
      begin = true;
      continue;
    }
    ++kills;
    const bool atBoundary = std::find(boundaries.begin(), boundaries.end(), now) != boundaries.end();
    EXPECT_TRUE(atBoundary) << "round " << round << " after " << delayUs << " us";
    begin = false;
  }
  EXPECT_GE(kills, 20);
  // Let the last one finish.
  if (!begin) {
    RecMgrStop();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::vector<CString> q;
      CIdleImportPorts p;
      p.hasUnreadMail = [] { return false; };
      CIdleImport child("Generic", q, p);
      child.Continue();
      // An import that never comes to rest is a failure, not a hung test.
      for (long steps = 0; child.Step();)
        if (++steps > 1000000) _exit(7);
      _exit(0);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    pid_t ended = 0;
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) usleep(20000);
    if (ended == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the import let finish after " << kills << " kills did not end within 150 s";
    }
    ASSERT_EQ(ended, pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    EXPECT_TRUE(TablesNow(tables) == finished);
  }
}
