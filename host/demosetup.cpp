/*
 * Builds a demo installation in a folder and later ties it to a running host. Make writes the
 * generated update text to a temporary file, imports it into tables in the database folder, adds a
 * sample recipe and finally stores the settings whose presence marks the demo as finished.
 * PointAtHost works on a finished demo and adds the communication profile. Both lean on two
 * process-wide states, the current directory and the settings module's current file, which are
 * switched for the work and then put back, so neither should run beside code that depends on them.
 * Table calls report success as 0, settings calls as true.
 */
#include "demosetup.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "demodata.h"
#include "displaylayout.h"
#include "item.h"
#include "modem.h"
#include "recipetables.h"
#include "recmgr.h"
#include "settings.h"
#include "suitepassword.h"
#include "updateimport.h"
#include "valuehelpers.h"

namespace demosetup {
namespace {

namespace fs = std::filesystem;

// The salesman cost and the sales margin show from the sales representative's
// cost level on; a user at the customer level sees neither.
std::vector<std::pair<int, const char*>> OrderLines() {
  // clang-format off
  return {{0, "1 4 2 1 0 Ln"},       {22, "1 8 0 2 0 Item"},   {2, "1 30 0 3 0 Description"}, {15, "1 10 0 4 0 Pack"},
          {3, "1 3 0 5 0 Unt"},      {17, "1 5 2 6 0 Qty"},    {4, "1 8 2 7 0 Price"},        {5, "1 4 0 8 0 Code"},
          {20, "1 10 2 9 0 Extension"}, {16, "1 6 2 10 0 Avail"}, {62, "1 14 0 11 0 Stock"},
          {11, "1 8 2 12 0 Cost"},   {40, "1 6 2 13 0 Margin"}};
  // clang-format on
}

// Stores each field of each layout twice, under the defaults section and under the display
// section. Once a write fails, ok stays false and the short circuit skips the writes that remain.
bool WriteLayouts() {
  bool ok = true;
  for (const Layout& layout : Layouts())
    for (const auto& [field, value] : layout.fields)
      for (CString section :
           {displaylayout::DefaultsSection(layout.display), displaylayout::DisplaySection(layout.display)})
        ok = ok && settings::WriteProfileString(section, displaylayout::FieldEntry(field), value);
  return ok;
}

// The demo's user is the laptop's sales representative (the state
// "Cost Level 1 - Salesrep Cost"): pickups are theirs to make, and the order
// lines show the salesman's cost. The price library reads the state
// scrambled.
CString DemoUserState() {
  CString state = "SALESREP";
  // Scrambling changes the string in place, so what WriteSettings stores as "Status" is the
  // scrambled form and not the readable word.
  ScrambleText(state);
  return state;
}

bool WritePriceColumns(const CString& profile) {
  bool ok = true;
  // Entry names count from one while the index counts from zero: n = 0 writes "Column1" with "D
  // 0.000000", and n = 3 writes "Column4". The section name is right only because the profile
  // string ends in a backslash, giving "Profiles\ID0\PriceBook".
  for (size_t n = 0; n < PriceColumns().size(); ++n)
    ok = ok &&
         settings::WriteProfileString(profile + "PriceBook", CString::Formatted("Column%zu", n + 1), PriceColumns()[n]);
  return ok;
}

// The profile's values, written into a file beside the final one and moved
// into place only when all are there.
bool WriteSettings(const fs::path& file, const fs::path& database) {
  // The partial file sits in the same folder as the final one, so the rename stays within one file
  // system. One left by a failed run is removed first, so that its old values cannot mix with the
  // new ones.
  const fs::path part = file.string() + ".part";
  std::error_code ec;
  fs::remove(part, ec);
  // The settings calls below name no file; they act on the module's current one. The caller's
  // choice is kept here and set again before the rename, on failure too.
  const QString before = settings::SettingsFile();
  settings::SetSettingsFile(QString::fromStdString(part.string()));
  const CString profile = kProfileSection;
  const CString generic = profile + "Generic";
  bool ok = true;
  {
    // One rewrite of the file for all of them.
    settings::Batch batch;
    // The chain runs left to right and stops at the first failure, so Commit is reached only when
    // every write before it succeeded. "Generic" / "Status" goes to a top-level section, unlike
    // the values under generic, whose section is "Profiles\ID0\Generic".
    ok = settings::WriteProfileInt("Profiles", "Created", 1) &&
         settings::WriteProfileString("Profiles", "ActiveProfile", profile) &&
         settings::WriteProfileInt(profile, "Enabled", 1) &&
         settings::WriteProfileString(profile + "Directories", "DatabaseDir", CString(database.string())) &&
         settings::WriteProfileString(generic, "LaptopId", "DEMO01") &&
         settings::WriteProfileString(generic, "CompanyName", "Lakeshore Foodservice (demo)") &&
         settings::WriteProfileInt(generic, "DBVersion", GetProgramVersion()) &&
         settings::WriteProfileInt(generic, "Build", GetProgramBuild()) &&
         settings::WriteProfileInt(generic, "MinOrderTotal", 50) &&
         settings::WriteProfileString("Security", "AccessCode", suitepassword::Hash(kAccessCode)) && WriteLayouts() &&
         WritePriceColumns(profile) && settings::WriteProfileInt("Setup", "Installed", 1) &&
         settings::WriteProfileString("Generic", "Status", DemoUserState()) &&
         settings::WriteProfileInt("Demo", "Version", kDemoVersion) && batch.Commit();
  }
  settings::SetSettingsFile(before);
  // After a failed write the final name is left untouched and the partial file stays behind until
  // the next run removes it. A failed rename shows in ec and makes the result false as well.
  if (ok) fs::rename(part, file, ec);
  return ok && !ec;
}

}  // namespace

// A row of the order list holds the order's total as its price (field 4);
// its extension would multiply that by the pieces. The price book's row
// takes two lines: the item with its pack and availability, then its brand,
// stock status and the salesman cost for a user who may see it; its prices
// stand in the price columns (PriceColumns).
const std::vector<Layout>& Layouts() {
  // clang-format off
  static const std::vector<Layout> layouts = {
      {displaylayout::kOrderList,
       {{0, "1 4 2 1 0 Ln"}, {22, "1 8 0 2 0 Cust #"}, {2, "1 30 0 3 0 Customer"}, {23, "1 11 0 4 0 Status"},
        {17, "1 5 2 5 0 Pcs"}, {4, "1 10 2 6 0 Total"}}},
      {displaylayout::kDetailedGuide, OrderLines()},
      {displaylayout::kGuideSummary, OrderLines()},
      {displaylayout::kDetailedHistorical, OrderLines()},
      {displaylayout::kHistoricalSummary, OrderLines()},
      {displaylayout::kPickupList,
       {{0, "1 4 2 1 0 Ln"}, {22, "1 8 0 2 0 Cust #"}, {2, "1 30 0 3 0 Customer"}, {17, "1 5 2 4 0 Pcs"}}},
      {displaylayout::kPickupDetailed,
       {{0, "1 4 2 1 0 Ln"}, {1, "1 14 0 2 0 Item"}, {2, "1 30 0 3 0 Description"}, {15, "1 10 0 4 0 Pack"},
        {3, "1 3 0 5 0 Unt"}, {21, "1 8 0 6 0 Invoice"}, {10, "1 10 0 7 0 Last Sold"}, {17, "1 5 2 8 0 Qty"}}},
      {displaylayout::kPickupSummary,
       {{0, "1 4 2 1 0 Ln"}, {1, "1 14 0 2 0 Item"}, {2, "1 30 0 3 0 Description"}, {3, "1 3 0 4 0 Unt"},
        {17, "1 5 2 5 0 Qty"}}},
      {displaylayout::kPriceBook,
       {{1, "1 14 0 1 0 Item"}, {2, "1 30 0 2 0 Description"}, {15, "1 18 0 3 0 Pack"}, {3, "1 4 0 4 0 Unit"},
        {16, "1 6 2 5 0 Avail"}, {35, "1 18 0 6 1 Brand"}, {62, "1 16 0 7 0 Stock Status"},
        {11, "1 8 2 8 0 Cost"}}},
      {displaylayout::kCustomerItemHistory,
       {{1, "1 14 0 1 0 Item"}, {2, "1 30 0 2 0 Description"}, {3, "1 3 0 3 0 Unt"}, {7, "1 6 2 4 0 YTD"},
        {8, "1 6 2 5 0 LYTD"}, {10, "1 10 0 6 0 Last Sold"}, {48, "1 6 2 7 0 This Mo"}, {49, "1 6 2 8 0 Last Mo"},
        {55, "1 9 2 9 0 $ This Mo"}}},
      {displaylayout::kInventoryLevels,
       {{0, "1 4 2 1 0 Ln"}, {1, "1 14 0 2 0 Item"}, {2, "1 30 0 3 0 Description"}, {15, "1 10 0 4 0 Pack"},
        {3, "1 3 0 5 0 Unt"}, {66, "1 6 2 6 0 Last Inv"}, {67, "1 10 0 7 0 Inv Date"}, {17, "1 5 2 8 0 Count"}}},
      {displaylayout::kParLevels,
       {{0, "1 4 2 1 0 Ln"}, {1, "1 14 0 2 0 Item"}, {2, "1 30 0 3 0 Description"}, {3, "1 3 0 4 0 Unt"},
        {65, "1 6 2 5 0 Par"}, {66, "1 6 2 6 0 Last Inv"}}},
  };
  // clang-format on
  return layouts;
}

// The position in the list decides the entry: WritePriceColumns numbers the values in this order,
// so moving one changes the column it appears in.
const std::vector<const char*>& PriceColumns() {
  static const std::vector<const char*> columns = {"D 0.000000", "B P1  ", "C 2.500000", "M 20.000000"};
  return columns;
}

// A recipe of the first demo customer, so that Menu Costing opens on one:
// its category, the header and three lines (two items priced afresh, one
// custom ingredient at its own cost).
bool WriteSampleRecipe() {
  // Opens its tables through their own file names, so the database folder must be the current
  // directory and the items must already be imported. Make calls it between the import and the
  // change back to the old folder.
  CItemDB items;
  if (items.Open() != 0) return false;
  std::vector<CItem> picked;
  CItem item;
  // Reads items in table order until two are picked or the table ends. A candidate whose first six
  // description characters equal those of the last pick is passed over, so a second "CHICKEN
  // WINGS" item does not take the place meant for the rice. With no match the recipe keeps only
  // its custom line.
  for (int s = items.GetFirstRecord(item); s == 0 && picked.size() < 2; s = items.GetNextRecord(item))
    if (item.Description.Find("CHICKEN WINGS") == 0 || item.Description.Find("LONG GRAIN RICE") == 0)
      if (picked.empty() || picked.back().Description.Left(6) != item.Description.Left(6)) picked.push_back(item);
  items.Close();
  const char* customer = "100100";
  // The header and its lines are joined by this key, so all of them must carry the same value.
  const char* key = "AA24001120000";
  CMenuCategoryDB categories;
  CMenuHdrDB headers;
  CMenuItemDB lines;
  if (categories.CreateTable(categories.GetFileName()) != 0 || headers.CreateTable(headers.GetFileName()) != 0 ||
      lines.CreateTable(lines.GetFileName()) != 0)
    return false;
  CMenuCategory category;
  category.Type = 'C';
  category.CustomerNumber = customer;
  category.CategoryCode = "2024001120000";
  category.Description = "ENTREES";
  CMenuHdr header;
  header.Type = 'C';
  header.CustomerNumber = customer;
  header.RecipeKey = key;
  header.CategoryCode = category.CategoryCode;
  header.RecipeName = "CHICKEN WINGS AND RICE";
  header.RecipeId = "ENT-01";
  header.SellPrice = 12.95;
  header.DesiredFoodCost = 30.0;
  header.Notes = "Toss the wings in sauce just before plating.";
  if (categories.InsertRecord(category) != 0 || headers.InsertRecord(header) != 0) return false;
  // Both arrays are matched to picked by position: the first pick gets 1 portion of 160 per item,
  // the second 6 of 200. The search stops at two picks, which keeps the index in range; a third
  // pick would need a third entry in each.
  const double portions[] = {1.0, 6.0};
  const double perItem[] = {160.0, 200.0};
  for (size_t i = 0; i < picked.size(); ++i) {
    CMenuItem line;
    line.RecipeKey = key;
    line.ItemNumber = picked[i].ItemNumber;
    line.Unit = picked[i].Units[0];
    line.PortionType = "PC";
    line.PortionsPerItem = perItem[i];
    line.Portions = portions[i];
    if (lines.InsertRecord(line) != 0) return false;
  }
  // Unlike the lines above, this one refers to no record of the item table, so it has to bring its
  // own description and cost.
  CMenuItem custom;
  custom.RecipeKey = key;
  custom.ItemNumber = "SAUCE";
  custom.Description = "HOUSE WING SAUCE";
  custom.PortionType = "flOZ";
  custom.ItemCost = 8.50;
  custom.PortionsPerItem = 64;
  custom.Portions = 2;
  return lines.InsertRecord(custom) == 0;
}

// Looks only at whether the settings file and the database folder exist, not at what they hold.
// With the error code overloads a missing or unreadable folder gives false instead of an
// exception.
bool IsComplete(const std::string& folder) {
  const fs::path root(folder);
  std::error_code ec;
  return fs::is_regular_file(root / kSettingsFileName, ec) && fs::is_directory(root / kDatabaseFolderName, ec);
}

// Reads the mark by making the demo's settings file current for a moment. A file without the mark
// gives 0, which differs from kDemoVersion and so makes the demo count as outdated.
int DemoVersion(const std::string& folder) {
  const QString file = QString::fromStdString((fs::path(folder) / kSettingsFileName).string());
  const QString previous = settings::SettingsFile();
  settings::SetSettingsFile(file);
  const int version = settings::GetProfileInt("Demo", "Version", 0);
  settings::SetSettingsFile(previous);
  return version;
}

Result Make(const std::string& folder, const std::function<void(const std::string&)>& say) {
  Result r;
  auto tell = [&say](const std::string& line) {
    // The callback is optional, and calling an empty std::function would throw.
    if (say) say(line);
  };
  std::error_code ec;
  // The path is made absolute before the current directory changes. Started in /tmp, "demo"
  // becomes /tmp/demo; left relative, it would later be looked up below the database folder.
  const fs::path root = fs::absolute(folder, ec);
  if (ec) {
    r.messages.push_back("Cannot use the folder " + folder);
    return r;
  }
  // The version must match exactly, so with kDemoVersion at 2 a demo marked 1 or 3 is rebuilt too.
  if (IsComplete(root.string()) && DemoVersion(root.string()) == kDemoVersion) {
    r.ok = r.alreadyThere = true;
    return r;
  }
  const fs::path database = root / kDatabaseFolderName;
  const fs::path settingsFile = root / kSettingsFileName;
  // Whatever a run that never finished left behind goes.
  fs::remove(settingsFile, ec);
  // The whole database folder goes, including records a user added to an older demo. The settings
  // file is removed ahead of it, so a run interrupted here is not taken for a complete demo.
  fs::remove_all(database, ec);
  fs::create_directories(database / "TEMP", ec);
  if (ec) {
    r.messages.push_back("Cannot make the folder " + database.string() + ": " + ec.message());
    return r;
  }

  tell("Writing the demo distributor's update file");
  const fs::path updates = database / "TEMP" / kUpdateFileName;
  {
    // Binary mode keeps the generated bytes as they are, with no line-end conversion. The
    // surrounding block closes the file before the import reads it.
    std::ofstream out(updates, std::ios::binary);
    const std::string text = demodata::UpdateFile();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Flushing first brings out write errors, such as a full disk, that buffered output would
    // otherwise still hide.
    if (!out.flush()) {
      r.messages.push_back("Cannot write " + updates.string());
      return r;
    }
  }

  // The tables are opened by bare name in the database folder.
  const fs::path before = fs::current_path(ec);
  fs::current_path(database, ec);
  if (ec) {
    r.messages.push_back("Cannot enter " + database.string());
    return r;
  }
  // Holds the last line without its percentage, so a table is announced once when its progress
  // starts: calls for one table at 10 and then 60 percent print only the line with 10.
  std::string last;
  const updateimport::Result imported = updateimport::ImportFile(updates.string(), [&](const updateimport::Progress& p) {
    std::string line = "Importing " + p.table;
    if (line != last) tell(line + " (" + std::to_string(p.percent) + "%)");
    last = line;
    return true;
  });
  if (imported.ok && !WriteSampleRecipe()) r.messages.push_back("Cannot write the sample recipe");
  // The record manager is stopped while the database folder is still current, because the tables
  // were opened by names relative to it.
  RecMgrStop();
  fs::current_path(before, ec);
  fs::remove(updates, ec);
  r.messages = imported.errors;
  // Leaving here writes no settings file, so IsComplete stays false and the next call starts over.
  if (!imported.ok) return r;

  if (!WriteSettings(settingsFile, database)) {
    r.messages.push_back("Cannot write " + settingsFile.string());
    return r;
  }
  tell("Demo ready: " + std::to_string(imported.sections) + " tables in " + database.string());
  r.ok = true;
  return r;
}

Result PointAtHost(const std::string& folder, int ftpPort, const std::string& password) {
  Result r;
  std::error_code ec;
  const fs::path root = fs::absolute(folder, ec);
  if (ec || !IsComplete(root.string())) {
    r.messages.push_back("No complete demo in " + folder);
    return r;
  }
  CModemProfile profile;
  profile.ProfileNumber = "000001";
  profile.ProfileName = "Demo host";
  profile.HostAddress = "127.0.0.1";
  profile.FtpLoginName = "quintar";
  profile.FtpPassword = CString(password);
  profile.Port = ftpPort;
  profile.ActiveFtp = 0;
  profile.BlockSize = 4096;
  // Checked before anything is written, so a password that is too long leaves the demo as it was.
  if (!CModemProfileDB::PasswordFits(profile)) {
    r.messages.push_back("The host's FTP password is longer than a profile holds");
    return r;
  }
  const fs::path before = fs::current_path(ec);
  fs::current_path(root / kDatabaseFolderName, ec);
  if (ec) {
    r.messages.push_back("Cannot enter the demo's database folder");
    return r;
  }
  int status = 0;
  {
    CModemProfileDB db;
    // The first call creates the table; later calls open the existing one, so other profiles in it
    // are not lost by starting it anew.
    status = fs::exists("MODEM.DB", ec) ? db.Open("MODEM.DB") : db.CreateTable("MODEM.DB");
    if (status == 0) status = db.UpdateRecord(profile);
    db.Close();
  }
  RecMgrStop();
  fs::current_path(before, ec);
  // The status is judged only after the table is closed and the old directory is back, so an error
  // leaves neither behind.
  if (status != 0) {
    r.messages.push_back("Error " + std::to_string(status) + " writing the demo's communication profile");
    return r;
  }
  const QString file = QString::fromStdString((root / kSettingsFileName).string());
  const QString previous = settings::SettingsFile();
  settings::SetSettingsFile(file);
  // The value must equal the ProfileNumber stored above. If this write fails the record is already
  // in MODEM.DB, and calling again with the new port rewrites it.
  r.ok = settings::WriteProfileString(CString(kProfileSection) + "Communications", "DefaultProfile", "000001");
  settings::SetSettingsFile(previous);
  if (!r.ok) r.messages.push_back("Cannot write the demo's default communication profile");
  return r;
}

}  // namespace demosetup
