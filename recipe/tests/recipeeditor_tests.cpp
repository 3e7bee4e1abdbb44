// The recipe editor's rules over a small database: the keys of new and
// older recipes and their clashes within one second, the save as one
// transaction (a failing write, a killed saver), the cost summary, the
// categories, Copy To, New Customer and the questions before the recipe is
// emptied; and the export's files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "msgbox.h"
#include "recipeapp.h"
#include "recipeeditor.h"
#include "recipeexport.h"
#include "recmgr.h"
#include "records.h"
#include "testdb.h"
#include "valuehelpers.h"

namespace {

using namespace testdata;

const qclock::Time kDay32 = qclock::FromLocal(2024, 2, 1, 10, 5, 9);  // day 32 of 2024

CString Pad(const char* text, int width) { return PadBlanksTo(text, width); }

// The pricing library's answer: a price per item number (trimmed).
MenuListPorts FakePricing(std::map<std::string, float> prices) {
  MenuListPorts p;
  p.defaultPrice = [prices](PriceRequest* r) {
    CString item(r->ItemNumber);
    TrimRightBlanks(item);
    if (const auto it = prices.find(item.str()); it != prices.end()) r->ComputedPrice = it->second;
    return 0;
  };
  return p;
}

class RecipeEditor : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    if (HasFatalFailure()) return;
    qclock::PinNow(kDay32);
    Put<CCustomerDB>(Customer("C00001", "DINER ONE"));
    Put<CCustomerDB>(Customer("C00002", "DINER TWO"));
    CItem chicken = Item(Pad("CHICKEN", 12), "CHICKEN BREAST", {"CS "});
    chicken.Brand = "FARM";
    Put<CItemDB>(chicken);
    Put<CItemUnitDB>(Unit(Pad("CHICKEN", 12), "CS "));
    MakeTable<CMenuHdrDB>();
    MakeTable<CMenuItemDB>();
    MakeTable<CMenuCategoryDB>();
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    DbFolderTest::TearDown();
  }

  RecipeEditorPorts Ports() {
    RecipeEditorPorts p;
    p.list = FakePricing({{"CHICKEN", 20.0f}});
    p.selectCustomer = [this](CString& chosen) {
      if (nextCustomer.IsEmpty()) return false;
      chosen = nextCustomer;
      return true;
    };
    p.selectRecipe = [this](const CString&, CString& key) {
      ++selections;
      if (nextRecipe.IsEmpty()) return false;
      key = nextRecipe;
      return true;
    };
    p.chooseExportFile = [this](CString& path) {
      path = exportPath;
      return !path.IsEmpty();
    };
    return p;
  }
  std::unique_ptr<CRecipeEditorModel> OpenEditor(const char* customer = "C00001") {
    auto m = std::make_unique<CRecipeEditorModel>(customer, Ports());
    EXPECT_TRUE(m->Open());
    return m;
  }
  static void AddCustom(CRecipeEditorModel& m, const char* item, double cost, double portions = 1.0) {
    m.List().AddLine(item, "", "custom", cost, 1.0, "PC", portions);
  }
  static std::vector<CMenuHdr> Headers() {
    std::vector<CMenuHdr> out;
    CMenuHdrDB db;
    EXPECT_EQ(db.Open(), 0);
    CMenuHdr h;
    for (int s = db.GetFirstRecord(h, 1); s == 0; s = db.GetNextRecord(h, 1)) out.push_back(h);
    return out;
  }
  static std::vector<CMenuItem> Lines(const CString& key) {
    std::vector<CMenuItem> out;
    CMenuItemDB db;
    EXPECT_EQ(db.Open(), 0);
    EXPECT_EQ(db.ReadRecipeLines(Pad(key, 14), out), 0);
    return out;
  }

  CString nextCustomer, nextRecipe, exportPath;
  int selections = 0;
};

// New keys from the clock in their "AA" form; a taken second moves on; an
// older key's records go with it.
TEST_F(RecipeEditor, KeysOfNewAndOlderRecipes) {
  EXPECT_EQ(ClockCode(kDay32), "2024032100509");
  EXPECT_EQ(AaForm(ClockCode(kDay32)), "AA24032100509");

  msgbox::Script answers;
  auto first = OpenEditor();
  AddCustom(*first, "SALT", 1.0);
  ASSERT_TRUE(first->SaveRecipe(first->CustomerNumber(), first->RecipeKey()));
  EXPECT_EQ(first->RecipeKey(), "AA24032100509");

  // The same second, another customer: the next free second.
  auto second = OpenEditor("C00002");
  AddCustom(*second, "PEPPER", 2.0);
  ASSERT_TRUE(second->SaveRecipe(second->CustomerNumber(), second->RecipeKey()));
  EXPECT_EQ(second->RecipeKey(), "AA24032100510");
  ASSERT_EQ(Lines("AA24032100509").size(), 1u);
  EXPECT_EQ(CString(Lines("AA24032100509")[0].ItemNumber).Left(4), "SALT");

  // An older recipe "XY..." is stored as "AA..." and its own records go.
  CMenuHdr old;
  old.Type = 'C';
  old.CustomerNumber = "C00001";
  old.RecipeKey = "XY23001120000";
  old.RecipeName = "OLD SOUP";
  Put<CMenuHdrDB>(old);
  CMenuItem oldLine;
  oldLine.RecipeKey = Pad("XY23001120000", 14);
  oldLine.ItemNumber = "CHICKEN";
  oldLine.Unit = "CS";
  oldLine.ItemCost = 5.0;
  oldLine.PortionsPerItem = 1;
  oldLine.Portions = 1;
  Put<CMenuItemDB>(oldLine);
  nextRecipe = "XY23001120000";
  auto third = OpenEditor();
  EXPECT_EQ(third->Name, "OLD SOUP");
  // Before the current keys a stored cost is today's price.
  CMenuItemDetail d;
  ASSERT_TRUE(third->List().GetLineDetail(0, d));
  EXPECT_DOUBLE_EQ(d.ItemCost, 20.0);
  ASSERT_TRUE(third->SaveRecipe(third->CustomerNumber(), third->RecipeKey()));
  EXPECT_EQ(third->RecipeKey(), "AA23001120000");
  EXPECT_TRUE(Lines("XY23001120000").empty());
  EXPECT_EQ(Lines("AA23001120000").size(), 1u);
  std::vector<CString> keys;
  for (const CMenuHdr& h : Headers()) keys.push_back(CString(h.RecipeKey).Trim());
  EXPECT_EQ(keys, (std::vector<CString>{"AA23001120000", "AA24032100509", "AA24032100510"}));
}

// Two copies in one pinned second are two recipes; the editor stays on the
// recipe it copied from, and its next save rewrites that one only.
TEST_F(RecipeEditor, TwoCopiesInOneSecondAndTheOriginalStaysOnScreen) {
  msgbox::Script answers;
  auto m = OpenEditor();
  AddCustom(*m, "SALT", 1.0);
  m->Name = "SOUP";
  m->OnSaveButton();
  const CString own = m->RecipeKey();
  nextCustomer = "C00002";
  m->OnCopyTo();
  m->OnCopyTo();
  EXPECT_EQ(m->RecipeKey(), own);
  const auto headers = Headers();
  ASSERT_EQ(headers.size(), 3u);
  int copies = 0;
  for (const CMenuHdr& h : headers)
    if (CString(h.CustomerNumber).Trim() == "C00002") {
      ++copies;
      EXPECT_EQ(Lines(CString(h.RecipeKey).Trim()).size(), 1u);
    }
  EXPECT_EQ(copies, 2);
  const CString question = "Are you sure you want to copy recipe SOUP from customer C00001 to customer C00002?";
  bool asked = false;
  for (const auto& r : answers.Shown()) asked = asked || r.text == question;
  EXPECT_TRUE(asked);

  m->Name = "SOUP 2";
  AddCustom(*m, "PEPPER", 1.0);
  m->OnSaveButton();
  EXPECT_EQ(Headers().size(), 3u);
  EXPECT_EQ(Lines(own).size(), 2u);
}

// A child that writes to the line table inside a transaction and so holds
// its write lock until told to go.
class LineTableHolder {
 public:
  LineTableHolder() {
    int ready[2], go[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(go), 0);
    m_pid = fork();
    if (m_pid == 0) {
      close(ready[0]);
      close(go[1]);
      CMenuItemDB lines;
      char c = 'x';
      CMenuItem l;
      l.RecipeKey = "HOLDER";
      if (lines.Open() == 0 && lines.BeginTransaction() == 0 && lines.InsertRecord(l) == 0) c = 'r';
      if (write(ready[1], &c, 1) != 1) _exit(2);
      if (read(go[0], &c, 1) < 0) _exit(3);
      _exit(0);
    }
    close(ready[1]);
    close(go[0]);
    m_go = go[1];
    char c = 0;
    EXPECT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'r');
    close(ready[0]);
  }
  ~LineTableHolder() {
    close(m_go);
    int status = 0;
    waitpid(m_pid, &status, 0);
  }

 private:
  pid_t m_pid = -1;
  int m_go = -1;
};

// A save whose lines cannot be written leaves the stored recipe as it was
// and the editor modified; quitting then stops instead of losing the changes.
TEST_F(RecipeEditor, FailedSaveLeavesTheRecipeWholeAndTheChangesOnScreen) {
  auto m = OpenEditor();
  {
    msgbox::Script answers;
    AddCustom(*m, "SALT", 1.0);
    m->Name = "SOUP";
    m->OnSaveButton();
  }
  const CString key = m->RecipeKey();
  m->Name = "CHANGED";
  AddCustom(*m, "PEPPER", 2.0);
  m->OnLineChanged(1);

  ASSERT_EQ(RecMgrSetBusyTimeout(50), 0);
  {
    LineTableHolder holder;
    msgbox::Script answers({msgbox::IdOk, msgbox::IdYes, msgbox::IdOk});
    m->OnSaveButton();
    ASSERT_FALSE(answers.Shown().empty());
    EXPECT_EQ(answers.Shown()[0].text, "ERROR SAVING RECIPE");
    EXPECT_TRUE(m->Modified());
    // Quit: Yes to the save question, whose save fails again.
    EXPECT_FALSE(m->OnQuit());
    EXPECT_EQ(m->List().RowCount(), 2);
  }
  RecMgrSetBusyTimeout(recmgr::kBusyTimeoutMs);
  ASSERT_EQ(Headers().size(), 1u);
  EXPECT_EQ(Headers()[0].RecipeName, "SOUP");
  EXPECT_EQ(Lines(key).size(), 1u);

  msgbox::Script answers;
  m->OnSaveButton();
  EXPECT_FALSE(m->Modified());
  EXPECT_EQ(Lines(key).size(), 2u);
  EXPECT_EQ(Headers()[0].RecipeName, "CHANGED");
}

// A saver killed at random moments never leaves a header whose lines are
// not the ones saved with it.
TEST_F(RecipeEditor, KilledSaverLeavesEveryRecipeWhole) {
  std::mt19937 random(61);
  constexpr int kKills = 24;
  for (int round = 0; round < kKills; ++round) {
    const unsigned seed = random();
    const int delayUs = static_cast<int>(random() % 20000);
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(started[0]);
      msgbox::SetHandler([](const msgbox::Request&) { return msgbox::IdOk; });
      std::mt19937 own(seed);
      CRecipeEditorModel m("C00001", Ports());
      if (!m.Open()) _exit(2);
      for (int pass = 0; pass < 400; ++pass) {
        qclock::PinNow(kDay32 + round * 400 + pass);
        // Half the passes rewrite the recipe on screen, the others start one.
        if (own() % 2 == 0) static_cast<void>(m.ClearRecipe());
        m.List().ClearLines();
        const int count = 1 + static_cast<int>(own() % 30);
        for (int i = 0; i < count; ++i) AddCustom(m, CString::Formatted("K%05d", i), 1.0, pass + 1);
        // The header says what its lines must be.
        m.SellPrice = count;
        m.DesiredFoodCost = pass + 1;
        if (!m.SaveRecipe(m.CustomerNumber(), m.RecipeKey())) _exit(3);
        if (pass == 0 && write(started[1], "s", 1) != 1) _exit(4);
      }
      _exit(0);
    }
    close(started[1]);
    char c = 0;
    const bool running = read(started[0], &c, 1) == 1;
    close(started[0]);
    if (running) usleep(static_cast<useconds_t>(delayUs));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(running && WIFSIGNALED(status)) << round << " exit " << WEXITSTATUS(status);
  }
  const auto headers = Headers();
  ASSERT_FALSE(headers.empty());
  for (const CMenuHdr& h : headers) {
    const auto lines = Lines(CString(h.RecipeKey).Trim());
    EXPECT_EQ(static_cast<double>(lines.size()), h.SellPrice) << h.RecipeKey.c_str();
    for (const CMenuItem& l : lines) EXPECT_EQ(l.Portions, h.DesiredFoodCost) << h.RecipeKey.c_str();
  }
}

TEST_F(RecipeEditor, CostSummary) {
  struct Case {
    double sell, desired;
    const char *cost, *profit, *foodCost, *suggested;
  };
  const Case cases[] = {
      {10.0, 25.0, "4.00", "6.00", "40.00", "16.00"},
      {0.0, 25.0, "4.00", "-4.00", "", "16.00"},
      {5.0, 0.0, "4.00", "1.00", "80.00", ""},
      {5.0, -3.0, "4.00", "1.00", "80.00", ""},
  };
  auto m = OpenEditor();
  AddCustom(*m, "SALT", 4.0);
  for (const Case& c : cases) {
    m->OnSellPriceLeft(c.sell);
    m->OnDesiredFoodCostLeft(c.desired);
    EXPECT_EQ(m->CostText, c.cost);
    EXPECT_EQ(m->ProfitText, c.profit);
    EXPECT_EQ(m->FoodCostText, c.foodCost) << c.sell;
    EXPECT_EQ(m->SuggestedText, c.suggested) << c.desired;
  }
  EXPECT_FALSE(m->Modified());
}

// A line at its item's priced cost is stored as 0 (priced afresh when read);
// a typed cost and a custom ingredient's cost stay as they are.
TEST_F(RecipeEditor, LineAtItsPricedCostIsStoredAsZero) {
  msgbox::Script answers;
  auto m = OpenEditor();
  m->List().AddLine("CHICKEN", "CS", "", 0.0, 1.0, "PC", 1.0);
  m->List().AddLine("CHICKEN", "CS", "", 18.5, 1.0, "PC", 1.0);
  AddCustom(*m, "SALT", 20.0);
  m->OnSaveButton();
  const auto lines = Lines(m->RecipeKey());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].ItemCost, 0.0);
  EXPECT_EQ(lines[1].ItemCost, 18.5);
  EXPECT_EQ(lines[2].ItemCost, 20.0);
}

// A new category is made once and found again in any case; a loaded
// recipe shows it although the two tables pad codes differently; another
// customer's new recipe does not inherit it.
TEST_F(RecipeEditor, CategoriesAreMadeOnceFoundInAnyCaseAndShownWhenLoaded) {
  auto m = OpenEditor();
  {
    msgbox::Script answers({msgbox::IdNo});
    EXPECT_FALSE(m->OnCategoryLeft("soups"));
    EXPECT_TRUE(m->CategoryNames().empty());
  }
  {
    msgbox::Script answers({msgbox::IdYes});
    EXPECT_TRUE(m->OnCategoryLeft("soups"));
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "Category SOUPS was not found.  Do you want to create it?");
  }
  EXPECT_EQ(m->CategoryCode(), "2024032100509");
  {
    // Same second, another name: the next free second.
    msgbox::Script answers({msgbox::IdYes});
    EXPECT_TRUE(m->OnCategoryLeft("Salads"));
    EXPECT_EQ(m->CategoryCode(), "2024032100510");
  }
  {
    msgbox::Script answers;
    EXPECT_TRUE(m->OnCategoryLeft("SoUpS"));
    EXPECT_TRUE(answers.Shown().empty());
    EXPECT_EQ(m->CategoryCode(), "2024032100509");
    AddCustom(*m, "SALT", 1.0);
    m->OnSaveButton();
  }
  std::vector<CMenuCategory> stored;
  {
    CMenuCategoryDB db;
    ASSERT_EQ(db.Open(), 0);
    ASSERT_EQ(db.ReadCustomerCategories("C00001", stored), 0);
  }
  EXPECT_EQ(stored.size(), 2u);

  nextRecipe = m->RecipeKey();
  auto again = OpenEditor();
  EXPECT_EQ(again->SelectedCategory(), 0);
  EXPECT_EQ(again->CategoryCode(), "2024032100509");

  // New Customer: the other customer's new recipe has no category.
  nextRecipe.Empty();
  nextCustomer = "C00002";
  again->OnNewCustomer();
  EXPECT_EQ(again->CustomerNumber(), "C00002");
  EXPECT_TRUE(again->CategoryCode().IsEmpty());
  EXPECT_EQ(again->SelectedCategory(), -1);
  EXPECT_EQ(again->Name, "NEW RECIPE");
}

// An unknown customer and a cancelled selection end the editor with its
// message; a known one without recipes opens a new recipe unasked.
TEST_F(RecipeEditor, CustomerFromTheCommandLineOrTheSelection) {
  {
    msgbox::Script answers;
    CRecipeEditorModel m(" \"NOSUCH\" ", Ports());
    EXPECT_FALSE(m.Open());
    EXPECT_TRUE(m.Ended());
    EXPECT_EQ(m.CustomerBlock(), "No Customer Selected");
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].text, "You must select a valid customer.");
  }
  {
    msgbox::Script answers;
    nextCustomer = "C00002";
    CRecipeEditorModel m("\"C00001\"", Ports());
    EXPECT_TRUE(m.Open());
    EXPECT_EQ(m.CustomerNumber(), "C00001");
    EXPECT_EQ(m.CustomerBlock().Left(17), "C00001 - DINER ON");
    EXPECT_EQ(m.Name, "NEW RECIPE");
    EXPECT_EQ(selections, 0);
    EXPECT_TRUE(answers.Shown().empty());
    CRecipeEditorModel chosen("", Ports());
    EXPECT_TRUE(chosen.Open());
    EXPECT_EQ(chosen.CustomerNumber(), "C00002");
  }
}

// No at the save question empties the editor and leaves nothing to save;
// Cancel keeps everything.
TEST_F(RecipeEditor, QuestionsBeforeTheRecipeIsEmptied) {
  auto m = OpenEditor();
  AddCustom(*m, "SALT", 1.0);
  m->OnLineChanged(1);
  {
    msgbox::Script answers({msgbox::IdCancel});
    EXPECT_FALSE(m->OnQuit());
    EXPECT_EQ(m->List().RowCount(), 1);
    EXPECT_TRUE(m->Modified());
  }
  {
    msgbox::Script answers({msgbox::IdNo});
    m->OnNewRecipe();
    EXPECT_EQ(m->List().RowCount(), 0);
    EXPECT_FALSE(m->Modified());
  }
  msgbox::Script answers;
  EXPECT_TRUE(m->OnQuit());
  m->OnSaveButton();
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, "No items on recipe.  Save aborted.");
  EXPECT_TRUE(Headers().empty());
}

// ---- the export ----

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Golden(const char* name) { return ReadAll(std::string(QUINTAR_RECIPE_GOLDEN) + "/" + name); }

class RecipeExport : public RecipeEditor {
 protected:
  // A stored recipe with the lines given.
  CString Store(double sellPrice, const std::vector<CMenuItem>& lines, const char* key = "AA24032100509") {
    CMenuHdr h;
    h.Type = 'C';
    h.CustomerNumber = "C00001";
    h.RecipeKey = key;
    h.RecipeName = "SOUP";
    h.SellPrice = sellPrice;
    Put<CMenuHdrDB>(h);
    for (CMenuItem l : lines) {
      l.RecipeKey = Pad(key, 14);
      Put<CMenuItemDB>(l);
    }
    return key;
  }
  static CMenuItem Line(const char* item, const char* unit, const char* description, double cost, double perItem,
                        const char* type, double portions) {
    CMenuItem l;
    l.ItemNumber = item;
    l.Unit = unit;
    l.Description = description;
    l.ItemCost = cost;
    l.PortionsPerItem = perItem;
    l.PortionType = type;
    l.Portions = portions;
    return l;
  }
  std::string Export(const CString& key) {
    const std::string path = (Dir() / "Recipe.txt").string();
    const RecipeExportResult r = WriteRecipeExport(key, path.c_str(), FakePricing({{"CHICKEN", 20.0f}}));
    EXPECT_EQ(r.outcome, RecipeExportResult::Written);
    lines = r.lines;
    return ReadAll(path);
  }
  int lines = 0;
};

TEST_F(RecipeExport, GoldenFiles) {
  // 2.50 / 4 x 3 at a sell price of 10; a line priced afresh with its
  // item's brand and description; a custom ingredient at 0; a tab in a
  // description.
  const CString key =
      Store(10.0, {Line("SALT", "", "SEA SALT", 2.5, 4, "PC", 3), Line("CHICKEN", "CS", "", 0, 1.5, "", 2),
                   Line("WATER", "", "TAP\tWATER", 0, 0, "flOZ", 1)});
  EXPECT_EQ(Export(key), Golden("export_three_lines.txt"));
  EXPECT_EQ(lines, 3);
}

TEST_F(RecipeExport, NegativeSellPriceAndNeverSaved) {
  const CString key = Store(-5.0, {Line("SALT", "", "SEA SALT", 2.5, 4, "PC", 3)});
  EXPECT_EQ(Export(key), Golden("export_negative_price.txt"));
  EXPECT_EQ(Export("AA99999999999"), "");
  EXPECT_EQ(lines, 0);
  EXPECT_EQ(RecipeExportMessage({RecipeExportResult::Written, 0, 0}, "/x/Recipe.txt"),
            "Exported 0 recipe lines to /x/Recipe.txt.");
}

// A failed export leaves the file that was there; a file that cannot be
// made and tables that cannot be opened say so.
TEST_F(RecipeExport, FailuresLeaveTheOldFile) {
  const std::string path = (Dir() / "Recipe.txt").string();
  { std::ofstream(path) << "old"; }
  std::filesystem::remove(Dir() / "MENUITEM.DB");
  const RecipeExportResult r = WriteRecipeExport("AA24032100509", path.c_str(), FakePricing({}));
  EXPECT_EQ(r.outcome, RecipeExportResult::TableFailed);
  EXPECT_EQ(RecipeExportMessage(r, path.c_str()),
            CString::Formatted("Export to %s failed with error code 12 after 0 records.", path.c_str()));
  EXPECT_EQ(ReadAll(path), "old");
  const RecipeExportResult none = WriteRecipeExport("AA24032100509", "/nonexistent/dir/R.txt", FakePricing({}));
  EXPECT_EQ(RecipeExportMessage(none, ""), "Export File Open Failed");
}

// The editor's Export: Yes saves first, then the file holds the saved lines.
TEST_F(RecipeExport, EditorSavesFirst) {
  auto m = OpenEditor();
  AddCustom(*m, "SALT", 2.0);
  m->OnLineChanged(1);
  exportPath = (Dir() / "Out.txt").string().c_str();
  msgbox::Script answers({msgbox::IdYes});
  m->ExportRecipe();
  EXPECT_FALSE(m->Modified());
  EXPECT_EQ(answers.Shown().back().text, "Exported 1 recipe lines to " + exportPath + ".");
}

// ---- the program's start-up ----

class RecipeStartup : public DbFolderTest {
 protected:
  // The profile's database folder is the scratch folder; the gate answers `gate`.
  RecipeAppPorts Ports() {
    RecipeAppPorts p;
    p.startup = StartupPorts{};
    p.startup.profileLocation = [] { return CString("Profiles\\ID1\\"); };
    const CString folder = Dir().string().c_str();
    p.startup.profileDatabaseLocation = [folder] { return folder; };
    p.startup.validatePassword = [this] { return gate; };
    p.runEditor = [this](const CString& commandLine) { editorRuns.push_back(commandLine); };
    return p;
  }
  int gate = 1;
  std::vector<CString> editorRuns;
};

TEST_F(RecipeStartup, MissingTablesAreMadeInOrderThenTheEditorRuns) {
  CRecipeApp app("\"C00001\"", Ports());
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_EQ(editorRuns, std::vector<CString>{"\"C00001\""});
  for (const char* f : {"PTNSIZE.DB", "ORDER.DB", "ORDRITEM.DB", "MENUCATEGORY.DB", "MENUHDR.DB", "MENUITEM.DB"})
    EXPECT_TRUE(std::filesystem::exists(Dir() / f)) << f;
  // Nothing is missing the second time.
  EXPECT_TRUE(EnsureRecipeTables().empty());
}

TEST_F(RecipeStartup, CreatedInOrderAndAFailedGateOpensNothing) {
  EXPECT_EQ(EnsureRecipeTables(), (std::vector<CString>{"PTNSIZE.DB", "ORDER.DB", "ORDRITEM.DB", "MenuCategory.DB",
                                                        "MENUHDR.DB", "MenuItem.DB"}));
  for (const auto& e : std::filesystem::directory_iterator(Dir()))
    if (e.is_regular_file()) std::filesystem::remove(e.path());
  gate = 0;
  CRecipeApp app("", Ports());
  EXPECT_EQ(app.InitInstance(), 0);
  EXPECT_TRUE(editorRuns.empty());
  EXPECT_FALSE(std::filesystem::exists(Dir() / "MENUHDR.DB"));
}

}  // namespace
