// The upgrade dialog's rules without a window: its set-up over the folders
// and releases it meets (the move of the data, the end at once, the
// unfinished run), the record bar's percentage, Cancel during a run and
// outside one, and a backout that cannot put a file back.
#include <gtest/gtest.h>

#include <functional>

#include "halcrestdlgmodel.h"
#include "halcrestfixture.h"
#include "msgbox.h"
#include "settings.h"

namespace {

using halcrest::CHalcrestDlgModel;
using State = CHalcrestDlgModel::State;
using halfix::C;
using halfix::Names;
using halfix::ReadText;
using halfix::TagOf;
using halfix::WriteText;
namespace fs = std::filesystem;

// Compared with StatusLine() after a backout in set-up and after a cancelled run; both must leave
// the dialog waiting again.
constexpr const char* kWaiting = "Waiting for user input.";
// Matched as the tail of UpperText(), character for character, so the text that precedes it may
// vary.
constexpr const char* kBackoutRequest =
    "\n\nA previous upgrade did not complete.  This unsuccessfull upgrade must be backed out before the existing "
    "files can be upgraded.\nPress the <BackoutUpgrade> button to back out the unsuccessfull upgrade.";

// Stands in for the window: the ports that Make() fills write into the fields below. The members
// are public because the InitCase lambdas and DataInProgramFolder work on the fixture from outside
// the class.
class DialogModel : public halfix::HalcrestTest {
 public:
  // New() becomes the current folder because later tests name tables without a path, such as
  // upfix::Records("GDEITEM.DB").
  void SetUp() override {
    HalcrestTest::SetUp();
    fs::create_directory(New());
    fs::create_directory(Old());
    fs::current_path(New());
  }
  fs::path New() const { return Dir() / "new"; }
  fs::path Old() const { return Dir() / "old"; }

  // What the ports saw.
  std::vector<CString> info;
  // True from showInfo until closeInfo; setInfo leaves it alone. False after set-up therefore
  // shows that the info window was closed, also when the move failed.
  bool infoUp = false;
  int refreshes = 0;
  // Called at each idle of the model, and skipped when empty. It lives as long as the fixture, so
  // a function that captures a test's locals must not be called after they are gone.
  std::function<void(CHalcrestDlgModel&)> onIdle;

  // Builds a model over New() with recording ports. The caller owns the model; the fixture keeps a
  // plain pointer for the idle port, which follows the model made last. The ports capture the
  // fixture, so the model must not outlive it.
  std::unique_ptr<CHalcrestDlgModel> Make(const CString& oldFolder) {
    halcrest::DialogPorts p;
    // showInfo and setInfo append to the same list, so a case can compare title and file messages
    // as one sequence.
    p.info.showInfo = [this](const CString& t) {
      infoUp = true;
      info.push_back(t);
    };
    p.info.setInfo = [this](const CString& t) { info.push_back(t); };
    p.info.closeInfo = [this] { infoUp = false; };
    p.refresh = [this] { ++refreshes; };
    // The view's turn, where its events arrive.
    p.idle = [this] {
      // m_made is set after the constructor returns, so the model must not idle during
      // construction while onIdle is set.
      if (onIdle) onIdle(*m_made);
    };
    auto model = std::make_unique<CHalcrestDlgModel>(C(New()), oldFolder, C(Prog()), upfix::kPrefix, p);
    m_made = model.get();
    return model;
  }

  CString DatabaseDir() { return upfix::Setting("Directories", "DatabaseDir"); }

 private:
  CHalcrestDlgModel* m_made = nullptr;
};

// One row of the set-up table: arrange runs before the model exists, check after OnInitDialog().
// The script is still in place during check, so it also records boxes that the check itself
// provokes.
struct InitCase {
  const char* name;
  std::function<CString(DialogModel&)> arrange;  // answers the old folder
  std::function<void(DialogModel&, CHalcrestDlgModel&, const msgbox::Script&)> check;
};

// A release before 3.04 build 5 with its data beside the programs: the
// tables and the five folders of the program folder.
void DataInProgramFolder(DialogModel& t) {
  upfix::Stamp(0x303, 0);
  halfix::MakeTable(t.Prog() / "ORDER.DB", "old order");
  // The mixed case matters: the file must arrive as CUST.DB, while the info line keeps the
  // spelling found here.
  halfix::MakeTable(t.Prog() / "Cust.db", "old customers");
  WriteText(t.Prog() / "CONFS" / "CONF.001", "conf");
  WriteText(t.Prog() / "DBTEXT" / "ORDERS.DAT", "orders");
  WriteText(t.Prog() / "TEMP" / "x.tmp", "temp");
  WriteText(t.Prog() / "BACKUP" / "BACKUP.TXT", "backup");
  halfix::MakeTable(t.Prog() / "SAVEDB" / "ITEM.DB", "saved item");
  // Neither a table nor one of the moved folders, so it must be what remains in the program
  // folder.
  WriteText(t.Prog() / "halcrest.txt", "not a table");
}

TEST_F(DialogModel, SetUpMovesWhatLiesElsewhereAndSaysWhatIsToDo) {
  const std::vector<InitCase> cases = {
      {"4.04 build 4 closes at once with OK, nothing moved",
       [](DialogModel& t) {
         // Build 4 needs no upgrade, while build 3 of the same release still does in the hand-over
         // tests.
         upfix::Stamp(0x404, 4);
         // A table that a move would take, so that a wrongly started move would show.
         halfix::MakeTable(t.Old() / "ORDER.DB", "old");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script&) {
         EXPECT_TRUE(m.Ended());
         EXPECT_EQ(m.Result(), CHalcrestDlgModel::kIdOk);
         EXPECT_EQ(Names(t.Old()), std::set<std::string>{"ORDER.DB"});
         EXPECT_TRUE(Names(t.New()).empty());  // not even SAVEDB
         EXPECT_EQ(t.refreshes, 0);
       }},
      {"4.05 closes at once with OK too",
       [](DialogModel& t) {
         // Higher than the 0x404 that a finished run stamps: a newer database must end the dialog
         // as well, not just an equal one.
         upfix::Stamp(0x405, 0);
         halfix::MakeTable(t.Old() / "ORDER.DB", "old");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script&) {
         EXPECT_EQ(m.Result(), CHalcrestDlgModel::kIdOk);
         EXPECT_EQ(Names(t.Old()), std::set<std::string>{"ORDER.DB"});
       }},
      {"3.03 data in the program folder moves into the profile's folder",
       [](DialogModel& t) {
         DataInProgramFolder(t);
         return C(t.Old());  // its DatabaseDir, passed over for the program folder
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script& shown) {
         EXPECT_TRUE(shown.Shown().empty());
         EXPECT_FALSE(m.Ended());
         EXPECT_EQ(m.GetState(), State::Ready);
         EXPECT_EQ(m.OldFolder(), C(t.Prog()));
         // A table arriving anew takes the upper-cased name, as every new table does.
         EXPECT_EQ(Names(t.New()),
                   (std::set<std::string>{"BACKUP", "CONFS", "CUST.DB", "DBTEXT", "ORDER.DB", "SAVEDB", "TEMP"}));
         // The tag in the first record tells which copy stands here, which the file name alone
         // could not.
         EXPECT_EQ(TagOf(t.New() / "ORDER.DB"), "old order");
         EXPECT_EQ(TagOf(t.New() / "CUST.DB"), "old customers");
         EXPECT_EQ(ReadText(t.New() / "CONFS" / "CONF.001"), "conf");
         EXPECT_EQ(ReadText(t.New() / "BACKUP" / "BACKUP.TXT"), "backup");
         EXPECT_EQ(TagOf(t.New() / "SAVEDB" / "ITEM.DB"), "saved item");
         // The sources are gone, so this was a move and not a copy.
         EXPECT_EQ(Names(t.Prog()), std::set<std::string>{"halcrest.txt"});
         EXPECT_EQ(t.DatabaseDir(), C(t.New()));
         const CString to = C(t.New());
         // One title, then a line per table in the order moved; the folders add no line.
         EXPECT_EQ(t.info, (std::vector<CString>{"Move Files To New Location", "Moving File Cust.db to " + to + ".",
                                                 "Moving File ORDER.DB to " + to + "."}));
         EXPECT_FALSE(t.infoUp);
       }},
      {"a file of the same name in the new folder is replaced, whatever its case",
       [](DialogModel& t) {
         DataInProgramFolder(t);
         // With case-sensitive file names, order.db and ORDER.DB could stand side by side. The
         // check therefore counts both spellings: the old content must land in the existing file,
         // not in a second one.
         halfix::MakeTable(t.New() / "order.db", "new order");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel&, const msgbox::Script&) {
         const std::set<std::string> names = Names(t.New());
         EXPECT_EQ(names.count("ORDER.DB"), 0u);
         // ASSERT leaves just this lambda, so the remaining cases still run.
         ASSERT_EQ(names.count("order.db"), 1u);
         EXPECT_EQ(TagOf(t.New() / "order.db"), "old order");
       }},
      {"a CONFS folder the new folder has stays, and so does the old one",
       [](DialogModel& t) {
         DataInProgramFolder(t);
         WriteText(t.New() / "CONFS" / "CONF.001", "new conf");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel&, const msgbox::Script&) {
         // Unlike a table, a folder is neither replaced nor merged, and the clash stops neither
         // the other folders nor the switch of DatabaseDir.
         EXPECT_EQ(ReadText(t.New() / "CONFS" / "CONF.001"), "new conf");
         EXPECT_EQ(ReadText(t.Prog() / "CONFS" / "CONF.001"), "conf");
         EXPECT_EQ(ReadText(t.New() / "DBTEXT" / "ORDERS.DAT"), "orders");
         EXPECT_EQ(t.DatabaseDir(), C(t.New()));
       }},
      {"the old folder has no BACKUP: the rest moves and the new folder is named",
       [](DialogModel& t) {
         DataInProgramFolder(t);
         fs::remove_all(t.Prog() / "BACKUP");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel&, const msgbox::Script&) {
         EXPECT_FALSE(fs::exists(t.New() / "BACKUP"));
         EXPECT_EQ(ReadText(t.New() / "TEMP" / "x.tmp"), "temp");
         EXPECT_EQ(t.DatabaseDir(), C(t.New()));
       }},
      {"one folder under two names (another case, a link): nothing moves",
       [](DialogModel& t) {
         // 3.05 is past 3.04 build 5, so the folder handed to the model counts as the old one, not
         // the program folder.
         upfix::Stamp(0x305, 0);
         halfix::MakeTable(t.New() / "ORDER.DB", "here");
         // The link, the other case and the slash added below make the two path strings differ
         // although the folder is the same; comparing text would start a move of the folder onto
         // itself.
         fs::create_directory_symlink(t.New(), t.Dir() / "NEW");
         // A marker value: had set-up written the setting, even with the same folder, it would be
         // lost.
         settings::WriteProfileString(CString(upfix::kPrefix) + "Directories", "DatabaseDir", "as it was");
         return C(t.Dir() / "NEW") + "/";
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script&) {
         EXPECT_FALSE(m.Ended());
         EXPECT_TRUE(t.info.empty());
         EXPECT_EQ(TagOf(t.New() / "ORDER.DB"), "here");
         EXPECT_EQ(t.DatabaseDir(), "as it was");
       }},
      {"a profile without DatabaseDir: \"C:\\ORDER\" names no folder, nothing moves",
       [](DialogModel&) {
         upfix::Stamp(0x305, 0);
         // The backslash is an ordinary character in file names here, so this makes a folder of
         // that literal name inside New(), the current folder. The path then exists, and set-up
         // must still refuse it.
         fs::create_directory("C:\\ORDER");  // a relative name is no database folder
         WriteText(fs::path("C:\\ORDER") / "ORDER.DB", "nowhere");
         return CString("C:\\ORDER");
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script&) {
         EXPECT_FALSE(m.Ended());
         EXPECT_TRUE(t.info.empty());
         EXPECT_EQ(t.DatabaseDir(), "<none>");
         EXPECT_EQ(ReadText(fs::path("C:\\ORDER") / "ORDER.DB"), "nowhere");
       }},
      {"no table file in the old folder: no folder moves, DatabaseDir is not written",
       [](DialogModel& t) {
         upfix::Stamp(0x305, 0);
         // A folder that would move if a table lay beside it; without one, set-up must leave it.
         WriteText(t.Old() / "CONFS" / "CONF.001", "conf");
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel&, const msgbox::Script&) {
         EXPECT_TRUE(fs::exists(t.Old() / "CONFS"));
         EXPECT_FALSE(fs::exists(t.New() / "CONFS"));
         EXPECT_EQ(t.DatabaseDir(), "<none>");
       }},
      {"a file that cannot be copied stops the move: nothing switched, the old folder whole",
       [](DialogModel& t) {
         upfix::Stamp(0x305, 0);
         halfix::MakeTable(t.Old() / "A.DB", "a");
         // The bad file sits between two good ones: A.DB is handled before the failure, and C.DB
         // must not be reached after it.
         WriteText(t.Old() / "B.DB", "not a table file");
         halfix::MakeTable(t.Old() / "C.DB", "c");
         WriteText(t.Old() / "CONFS" / "CONF.001", "conf");
         // Written beforehand so that the check can tell a setting left alone from one never
         // written.
         settings::WriteProfileString(CString(upfix::kPrefix) + "Directories", "DatabaseDir", C(t.Old()));
         return C(t.Old());
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script& shown) {
         EXPECT_TRUE(m.Ended());
         EXPECT_EQ(m.Result(), CHalcrestDlgModel::kIdCancel);
         ASSERT_EQ(shown.Shown().size(), 1u);
         EXPECT_NE(shown.Shown()[0].text.Find("B.DB"), -1) << shown.Shown()[0].text;
         EXPECT_EQ(t.DatabaseDir(), C(t.Old()));
         // A.DB is still here although its turn came before the failure, so sources may not be
         // removed until the copying has succeeded.
         EXPECT_EQ(Names(t.Old()), (std::set<std::string>{"A.DB", "B.DB", "C.DB", "CONFS"}));
         EXPECT_EQ(TagOf(t.Old() / "A.DB"), "a");
         EXPECT_FALSE(fs::exists(t.New() / "C.DB"));
         EXPECT_FALSE(t.infoUp);
       }},
      {"an unfinished run offers only the backout, which then offers Start",
       [](DialogModel& t) {
         upfix::Stamp(0x200, 0);
         // The 22 files and 70 records expected in the check belong to this database; change the
         // 20 and that text has to follow.
         upfix::MakeOldDatabase(20);
         // These two settings are what a stopped run leaves behind: the mark that it is running,
         // and the saved copies, each name closed by "|".
         settings::WriteProfileInt(CString(upfix::kPrefix) + "Upgrade", "UpgradeRunning", 1);
         settings::WriteProfileString(CString(upfix::kPrefix) + "Upgrade", "FileList", "SAVEDB\\SPECIAL.DB|");
         return C(t.New());
       },
       [](DialogModel& t, CHalcrestDlgModel& m, const msgbox::Script& shown) {
         EXPECT_EQ(m.GetState(), State::Unfinished);
         EXPECT_TRUE(m.UpperText().str().ends_with(kBackoutRequest));
         EXPECT_FALSE(m.StartEnabled());
         EXPECT_TRUE(m.BackoutEnabled());
         m.OnOK();  // ignored
         // Both marks unchanged show that OnOK() started nothing while the state was Unfinished.
         EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 1);
         EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\SPECIAL.DB|");
         m.OnBackoutUpgrade();
         EXPECT_TRUE(shown.Shown().empty());
         EXPECT_EQ(m.GetState(), State::Ready);
         EXPECT_TRUE(m.StartEnabled());
         EXPECT_FALSE(m.BackoutEnabled());
         EXPECT_EQ(m.UpperText(),
                   "Database files must be upgraded before the new version can be used.\n"
                   "There are 22 database files to update which contain 70 total records.");
         EXPECT_EQ(m.StatusLine(), kWaiting);
         EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
         EXPECT_GT(t.refreshes, 1);
       }},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The tables are closed before their files are deleted beneath them.
    RecMgrStop();
    // Steps out of New() before it is removed; otherwise the process would be left in a deleted
    // current folder.
    fs::current_path(Dir());
    // NEW is a link in one case, and remove_all deletes the link itself. The "C:\ORDER" folder
    // goes with New().
    for (const fs::path& f : {New(), Old(), Prog(), Dir() / "NEW"}) fs::remove_all(f);
    fs::create_directory(New());
    fs::create_directory(Old());
    fs::create_directory(Prog());
    fs::current_path(New());
    settings::DeleteProfileSection(upfix::kPrefix);
    info.clear();
    infoUp = false;
    refreshes = 0;
    const CString oldFolder = c.arrange(*this);
    // In place before OnInitDialog(), so boxes raised during set-up are recorded too.
    msgbox::Script script;
    std::unique_ptr<CHalcrestDlgModel> m = Make(oldFolder);
    m->OnInitDialog();
    c.check(*this, *m, script);
  }
}

// The record bar: 100 when there is nothing to convert, else the share
// converted, truncated and held to 1 .. 100.
TEST_F(DialogModel, PercentageIsTruncatedAndHeldToTheBar) {
  // A total of 0 or less gives 100 without a division. 1 of 200 is 0.5, truncated to 0 and lifted
  // to 1; 199 of 200 is 99.5 and stays 99; 300 of 200 is 150 and held to 100.
  const struct {
    int converted, total, percent;
  } cases[] = {{0, 0, 100},    {5, 0, 100},     {0, -1, 100},    {0, 200, 1}, {1, 200, 1},           {3, 200, 1},
               {199, 200, 99}, {200, 200, 100}, {300, 200, 100}, {2, 3, 66},  {1000000, 1000001, 99}};
  for (const auto& c : cases)
    EXPECT_EQ(CHalcrestDlgModel::Percentage(c.converted, c.total), c.percent) << c.converted << "/" << c.total;
}

// A run over a database without records shows the record bar full.
TEST_F(DialogModel, RunOfNoRecordsShowsTheRecordBarFull) {
  // The old stamp keeps the dialog from ending at once, and with no tables made there is nothing
  // to count.
  upfix::Stamp(0x200, 0);
  std::vector<int> seen;
  onIdle = [&](CHalcrestDlgModel& m) { seen.push_back(m.RecordBarPosition()); };
  std::unique_ptr<CHalcrestDlgModel> m = Make(C(New()));
  m->OnInitDialog();
  // Returns when the run is over, so the result can be read on the next line.
  m->OnOK();
  EXPECT_EQ(m->Result(), CHalcrestDlgModel::kIdOk);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), 100);
}

// Cancel during a run asks string 107; the run stops for Yes (the dialog
// then offers only the backout) and goes on to its end for No. A Start
// pressed meanwhile is ignored. The bar rises through 1 .. 100.
TEST_F(DialogModel, CancelDuringTheRunStopsItOnlyForYes) {
  const char* kQuestion =
      "Are you sure that you want to cancel the upgrade of the databases?\n"
      "The upgrade has not completed and the application will not be usable until the upgrade has completed. \n"
      "Press \"Yes\"  to cancel and \"No\" to continue with updates.";
  for (const int answer : {msgbox::IdYes, msgbox::IdNo}) {
    SCOPED_TRACE(answer == msgbox::IdYes ? "Yes" : "No");
    RecMgrStop();
    // Empties New() but keeps the folder itself, since it is the current one.
    for (const auto& e : fs::directory_iterator(New())) fs::remove_all(e.path());
    settings::DeleteProfileSection(upfix::kPrefix);
    upfix::Stamp(0x200, 0);
    upfix::MakeOldDatabase(300);
    std::unique_ptr<CHalcrestDlgModel> m = Make(C(New()));
    m->OnInitDialog();
    ASSERT_EQ(m->GetState(), State::Ready);
    // Taken before the run as the yardstick for both answers: fewer converted after Yes, exactly
    // this many after No.
    const int total = m->Run().totalRecords;

    msgbox::Script script({answer});
    std::vector<int> bar;
    bool asked = false;
    onIdle = [&](CHalcrestDlgModel& model) {
      EXPECT_EQ(model.GetState(), State::Running);
      bar.push_back(model.RecordBarPosition());
      // The flag keeps the question to one: after No the count stays above 150, and later idles
      // would ask again.
      if (!asked && model.Run().recordsConverted >= 150) {
        asked = true;
        model.OnOK();  // ignored: no second run inside this one
        model.OnCancel();
      }
    };
    m->OnOK();
    // The function refers to bar and asked, which end with this pass of the loop, and it expects
    // the Running state, which the next pass's OnInitDialog() does not have.
    onIdle = nullptr;
    // One box shown also proves that the idle function ran, so bar is not empty when front() and
    // back() are read.
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, kQuestion);
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    EXPECT_GE(bar.front(), 1);
    if (answer == msgbox::IdYes) {
      EXPECT_FALSE(m->Ended());
      EXPECT_EQ(m->GetState(), State::Unfinished);
      EXPECT_TRUE(m->UpperText().str().ends_with(kBackoutRequest));
      EXPECT_FALSE(m->StartEnabled());
      EXPECT_TRUE(m->BackoutEnabled());
      EXPECT_EQ(m->StatusLine(), kWaiting);
      // A stopped run resets the bar to 0, below the 1 that is its floor while running.
      EXPECT_EQ(m->RecordBarPosition(), 0);
      EXPECT_LT(m->Run().recordsConverted, total);
      // The mark stays set, so a later start of the dialog finds the run unfinished.
      EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 1);
    } else {
      EXPECT_EQ(m->Result(), CHalcrestDlgModel::kIdOk);
      EXPECT_EQ(m->Run().recordsConverted, total);
      EXPECT_EQ(bar.back(), 100);
      EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
      EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x404);
    }
  }
}

// Cancel outside a run asks string 108: Yes leaves with Cancel, No stays.
TEST_F(DialogModel, CancelOutsideARunAsksWhetherToLeave) {
  const char* kQuestion =
      "Are you sure that you want to leave the upgrade program? \n"
      "The upgrade has not been run and the application will not be usable until the upgrade has completed. \n"
      "Press \"Yes\"  to cancel and \"No\" to return to the application.";
  upfix::Stamp(0x200, 0);
  for (const int answer : {msgbox::IdNo, msgbox::IdYes}) {
    std::unique_ptr<CHalcrestDlgModel> m = Make(C(New()));
    m->OnInitDialog();
    // Created after OnInitDialog(), so the count covers the box of OnCancel() alone.
    msgbox::Script script({answer});
    m->OnCancel();
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, kQuestion);
    EXPECT_EQ(m->Ended(), answer == msgbox::IdYes);
    if (m->Ended()) {
      EXPECT_EQ(m->Result(), CHalcrestDlgModel::kIdCancel);
    }
  }
  // Leaving must not stamp the profile: the database still counts as old.
  EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x200);
}

// A saved copy that cannot be put back is told with string 109 and stays
// listed: the dialog still offers the backout; the others are restored.
TEST_F(DialogModel, BackoutTellsTheFileItCouldNotRestore) {
  upfix::Stamp(0x200, 0);
  // Keeps the original records for comparison after the backout.
  const upfix::OldDatabase db = upfix::MakeOldDatabase(20);
  {
    // Drives the run without a dialog to leave a genuinely interrupted upgrade. The block ends the
    // run object before the tables are closed.
    halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(upfix::kPrefix);
    // Asks for the stop once more than 40 records are converted; with this database that leaves
    // the two saved files asserted below.
    run.progress = [&run] { run.cancelRequest = run.recordsConverted > 40; };
    ASSERT_EQ(halcrest::RunUpgrade(run).end, halcrest::RunResult::End::Cancelled);
  }
  RecMgrStop();
  ASSERT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\GDEITEM.DB|SAVEDB\\LGDEITM.DB|");
  // Replaces one saved copy with plain text, so it can no longer be restored as a table.
  WriteText(New() / "SAVEDB" / "LGDEITM.DB", "damaged");

  std::unique_ptr<CHalcrestDlgModel> m = Make(C(New()));
  m->OnInitDialog();
  ASSERT_EQ(m->GetState(), State::Unfinished);
  msgbox::Script script;
  m->OnBackoutUpgrade();
  ASSERT_EQ(script.Shown().size(), 1u);
  // The message gives the bare file name, without the SAVEDB folder that the list carries.
  EXPECT_EQ(script.Shown()[0].text, "Unable to restore file LGDEITM.DB.");
  EXPECT_EQ(upfix::Records("GDEITEM.DB"), db.guides);
  // The restored file has left the list and the failed one remains, so another backout can try it
  // again.
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "SAVEDB\\LGDEITM.DB|");
  EXPECT_EQ(m->GetState(), State::Unfinished);
  EXPECT_TRUE(m->BackoutEnabled());
  EXPECT_FALSE(m->StartEnabled());
}

}  // namespace
