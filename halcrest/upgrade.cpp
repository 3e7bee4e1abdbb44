/*
 * Brings a profile's database files from the release and build stamped in its settings to the
 * current layouts. A fixed table of steps names the file, the old layout and the releases each
 * step is for; StepsToRun picks from it and RunUpgrade carries out the picked steps in table
 * order. The UpgradeRun filled by LoadUpgradeRun goes through all of this, and CountUpgradeWork
 * has to fill its totals before RunUpgrade starts. "UpgradeRunning" and "FileList" in the settings
 * outlive the process, so BackoutUpgrade can put the saved files back even after a kill.
 */
#include "upgrade.h"

#include "catalogue.h"
#include "guides.h"
#include "legacy_customers.h"
#include "legacy_items.h"
#include "legacy_modem.h"
#include "legacy_orders.h"
#include "legacy_pricing.h"
#include "legacy_recipes.h"
#include "legacy_velocity.h"
#include "msgbox.h"
#include "settings.h"
#include "specials.h"
#include "valuehelpers.h"

namespace halcrest {

namespace {

// ---- the step table ----------------------------------------------------------

ReleaseTest Below(int release) { return {release, 0, 0}; }
// Below the release, or that release before the build.
ReleaseTest BelowOrBuild(int release, int buildBelow) { return {release, release, buildBelow}; }
// That release before the build.
ReleaseTest BuildBelow(int release, int buildBelow) { return {0, release, buildBelow}; }

// For files without a host table number. RunWithoutLayout hands it to AddUpdateFlag without
// testing for it first.
constexpr int kNoHostTable = -1;

// A row of the table, with the rules that differ from the plain procedure
// set by name.
struct Row {
  UpgradeStep step;
  // A row with a file name but no maker leaves step.make empty, and RunStep then stops the run if
  // that file exists. A null file name marks a step that converts nothing.
  Row(int number, const char* file, ReleaseTest when, int hostTable, bool emptyAlsoAt4, const char* layout,
      ConversionMaker make = {}) {
    step.number = number;
    step.rules.fileName = file;
    step.rules.hostTable = hostTable;
    step.rules.emptyAlsoAt4 = emptyAlsoAt4;
    step.runsWhen = when;
    step.layout = layout;
    step.make = std::move(make);
  }
  // Like the setters below, it returns the row so that it can be called on a temporary inside the
  // table's initializer list. Rows that need one are therefore written as Row(...) and not as a
  // bare braced list.
  Row& SkipWrongLength() {
    step.rules.skipWrongLength = true;
    return *this;
  }
  // For a reader that can answer 4 on the first read and still have filled the record. Step 7 sets
  // it together with k9, because under k9And4 that same 4 would mean that the file has no records.
  Row& FirstEndedCounts() {
    step.rules.firstEndedCounts = true;
    return *this;
  }
  // Shares the status line of the step before, and counts only when there.
  Row& SecondFileOfTable() {
    step.rules.ownStatusLine = false;
    // CountUpgradeWork then opens the file first and leaves it out of both totals when the open
    // fails.
    step.countedWhenMissing = false;
    return *this;
  }
};

constexpr bool k9 = false;     // only 9 at the first read means no records
constexpr bool k9And4 = true;  // 9 or 4 does

// A rebuild in the current layout: every record read is inserted as read
// (the insert brings its texts to their stored form).
template <class DB>
void SameRecord(const typename DB::Record& from, typename DB::Record& to) {
  to = from;
}

// Old and new side are the same table class, so the file is written afresh without a change of
// layout. Steps 2 and 3 both use it: the file name comes from the rules of the row, not from the
// class.
ConversionMaker RebuildGuideItems() {
  return Convert<CGuideItemDB, CGuideItemDB>(
      {.convert = [](const CGuideItem& from, CGuideItem& to) { to.CopyFrom(from); }});
}

ConversionMaker RebuildSpecials() {
  // Ended specials are copied too: the first reader answers 4 for one (the
  // record filled), the next reader is asked to include them.
  return Convert<CSpecialDB, CSpecialDB>(
      {.convert = SameRecord<CSpecialDB>,
       .first = [](CSpecialDB& t, CSpecial& s) { return t.GetFirstRecord(s, 0); },
       .next = [](CSpecialDB& t, CSpecial& s) { return t.GetNextRecord(s, 0, true); }});
}

ConversionMaker RebuildInventoryItems() {
  // Counted from 0, so this is the fourth key, the one over the customer bytes alone. Both readers
  // need the same number, as the next read goes on along the key on which the first one took its
  // position. The lines are therefore copied in customer order, not in the order they were stored.
  constexpr int kCustomerKey = 3;
  return Convert<CInventoryItemDB, CInventoryItemDB>(
      {.convert = SameRecord<CInventoryItemDB>,
       .first = [](CInventoryItemDB& t, CInventoryItem& i) { return t.GetFirstRecord(i, kCustomerKey); },
       .next = [](CInventoryItemDB& t, CInventoryItem& i) { return t.GetNextRecord(i, kCustomerKey); }});
}

// The order of the rows matters: those of one file must stand next to each other, oldest layout
// first. StepsToRun compares a row only with its neighbour and takes the first that passes. A
// VELOCITY.DB of release 0x201 passes the tests of steps 13 to 16 alike, but only step 13 reads
// its layout; with step 16 placed first, the file would be read by the wrong one.
std::vector<UpgradeStep> MakeSteps() {
  // clang-format off
  const std::vector<Row> rows = {
      {1, nullptr, Below(0x303), 5, k9, nullptr},
      {2, "GDEITEM.DB", Below(0x201), 29, k9, "CGuideItemDB", RebuildGuideItems()},
      Row(3, "LGDEITM.DB", Below(0x201), kNoHostTable, k9, "CGuideItemDB", RebuildGuideItems()).SecondFileOfTable(),
      {4, "PCONT.DB", Below(0x201), 22, k9, "CPriceContract0200DB",
       Convert<CPriceContract0200DB, CPriceContractDB>({.convert = ConvertPriceContract0200})},
      {5, "PCONT.DB", Below(0x203), 22, k9, "CPriceContract0202DB",
       Convert<CPriceContract0202DB, CPriceContractDB>({.convert = ConvertPriceContract0202})},
      {6, "WHSMRKUP.DB", Below(0x201), 36, k9And4, "CWhsMarkup0200DB",
       Convert<CWhsMarkup0200DB, CWhsMarkupDB>({.convert = ConvertWhsMarkup0200})},
      Row(7, "SPECIAL.DB", BelowOrBuild(0x203, 2), 12, k9, "CSpecialDB", RebuildSpecials()).FirstEndedCounts(),
      {8, "ORDRITEM.DB", BelowOrBuild(0x203, 2), kNoHostTable, k9And4, "COrderItem0202DB",
       ConvertOrderLines<COrderItem0202DB, COrderItemDB>(ConvertOrderItem0202)},
      {9, "ORDRITEM.DB", Below(0x305), kNoHostTable, k9And4, "COrderItem0304DB",
       ConvertOrderLines<COrderItem0304DB, COrderItemDB>(ConvertOrderItem0304)},
      {10, "HORDRITM.DB", BelowOrBuild(0x203, 2), 8, k9And4, "CHistOrderItem0202DB",
       ConvertOrderLines<CHistOrderItem0202DB, CHistOrderItemDB>(ConvertOrderItem0202)},
      {11, "HORDRITM.DB", Below(0x305), 8, k9And4, "CHistOrderItem0304DB",
       ConvertOrderLines<CHistOrderItem0304DB, CHistOrderItemDB>(ConvertOrderItem0304)},
      {12, "PRICESEQ.DB", Below(0x202), 39, k9And4, "CPriceSeq0201DB",
       Convert<CPriceSeq0201DB, CPriceSeqDB>({.convert = ConvertPriceSeq0201})},
      {13, "VELOCITY.DB", Below(0x202), 9, k9And4, "CVelocity0201DB",
       Convert<CVelocity0201DB, CVelocityDB>({.convert = ConvertVelocity0201})},
      {14, "VELOCITY.DB", BelowOrBuild(0x209, 2), 9, k9And4, "CVelocity0208DB",
       Convert<CVelocity0208DB, CVelocityDB>({.convert = ConvertVelocity0208})},
      Row(15, "VELOCITY.DB", Below(0x305), 9, k9And4, "CVelocity0304DB",
       Convert<CVelocity0304DB, CVelocityDB>({.convert = ConvertVelocity0304})).SkipWrongLength(),
      Row(16, "VELOCITY.DB", Below(0x402), 9, k9And4, "CVelocity0401DB",
       Convert<CVelocity0401DB, CVelocityDB>({.convert = ConvertVelocity0401})).SkipWrongLength(),
      {17, "MNPRICE.DB", Below(0x203), kNoHostTable, k9And4, "CManualPrice0202DB",
       Convert<CManualPrice0202DB, CManualPriceDB>({.convert = ConvertManualPrice0202})},
      {18, "MNPRICE.DB", Below(0x204), kNoHostTable, k9And4, "CManualPrice0203DB",
       Convert<CManualPrice0203DB, CManualPriceDB>({.convert = ConvertManualPrice0203})},
      {19, "TERMS.DB", Below(0x205), 14, k9And4, "CTerms0204DB",
       Convert<CTerms0204DB, CTermsDB>({.convert = ConvertTerms0204})},
      {20, "AR.DB", Below(0x205), kNoHostTable, k9And4, "CAr0204DB",
       Convert<CAr0204DB, CArDB>({.convert = ConvertAr0204})},
      {21, "INVITEM.DB", BelowOrBuild(0x208, 3), kNoHostTable, k9And4, "CInventoryItemDB", RebuildInventoryItems()},
      {22, "MODEM.DB", Below(0x209), kNoHostTable, k9, "CModemProfile0208DB", ModemProfiles0208()},
      {23, "MODEM.DB", Below(0x301), kNoHostTable, k9, "CModemProfile0300DB", ModemProfiles0300()},
      {24, "ITEM.DB", BelowOrBuild(0x209, 2), 4, k9And4, "CItem0208DB",
       Convert<CItem0208DB, CItemDB>({.convert = ConvertItem0208})},
      {25, "ITEM.DB", Below(0x309), 4, k9And4, "CItem0308DB",
       Convert<CItem0308DB, CItemDB>({.convert = ConvertItem0308})},
      {26, "ITEM.DB", BuildBelow(0x309, 5), 4, k9And4, "CItem03094DB",
       Convert<CItem03094DB, CItemDB>({.convert = ConvertItem03094})},
      {27, "ITEM.DB", Below(0x401), 4, k9And4, "CItem0400DB",
       Convert<CItem0400DB, CItemDB>({.convert = ConvertItem0400})},
      {28, "ORDER.DB", Below(0x302), kNoHostTable, k9And4, "COrder0301DB",
       ConvertOrders<COrder0301DB>(ConvertOrder0301)},
      {29, "ORDER.DB", Below(0x305), kNoHostTable, k9And4, "COrder0304DB",
       ConvertOrders<COrder0304DB>(ConvertOrder0304)},
      {30, "ORDER.DB", Below(0x307), kNoHostTable, k9And4, "COrder0306DB",
       ConvertOrders<COrder0306DB>(ConvertOrder0306)},
      {31, "ORDER.DB", Below(0x309), kNoHostTable, k9And4, "COrder0308DB",
       ConvertOrders<COrder0308DB>(ConvertOrder0308)},
      {32, "ORDER.DB", BelowOrBuild(0x401, 4), kNoHostTable, k9And4, "COrder0401DB",
       ConvertOrders<COrder0401DB>(ConvertOrder0401)},
      {33, "HORDER.DB", Below(0x302), 7, k9And4, "CHistOrder0301DB",
       ConvertHistOrders<CHistOrder0301DB>(ConvertOrder0301)},
      {34, "HORDER.DB", Below(0x305), 7, k9And4, "CHistOrder0304DB",
       ConvertHistOrders<CHistOrder0304DB>(ConvertOrder0304)},
      {35, "HORDER.DB", Below(0x307), 7, k9And4, "CHistOrder0306DB",
       ConvertHistOrders<CHistOrder0306DB>(ConvertOrder0306)},
      {36, "HORDER.DB", Below(0x309), 7, k9And4, "CHistOrder0308DB",
       ConvertHistOrders<CHistOrder0308DB>(ConvertOrder0308)},
      {37, "HORDER.DB", BelowOrBuild(0x401, 4), 7, k9And4, "CHistOrder0401DB",
       ConvertHistOrders<CHistOrder0401DB>(ConvertOrder0401)},
      {38, "ITEMUNIT.DB", Below(0x302), 6, k9And4, "CItemUnit0301DB",
       Convert<CItemUnit0301DB, CItemUnitDB>({.convert = ConvertItemUnit0301})},
      {39, "ITEMUNIT.DB", Below(0x309), 6, k9And4, "CItemUnit0308DB",
       Convert<CItemUnit0308DB, CItemUnitDB>({.convert = ConvertItemUnit0308})},
      {40, "ITEMUNIT.DB", Below(0x400), 6, k9And4, "CItemUnit03094DB",
       Convert<CItemUnit03094DB, CItemUnitDB>({.convert = ConvertItemUnit03094})},
      {41, "ITEMUNIT.DB", Below(0x401), 6, k9And4, "CItemUnit0400DB",
       Convert<CItemUnit0400DB, CItemUnitDB>({.convert = ConvertItemUnit0400})},
      {42, "CUST.DB", Below(0x303), 3, k9And4, "CCustomer0302DB",
       Convert<CCustomer0302DB, CCustomerDB>({.convert = ConvertCustomer0302})},
      {43, "CUST.DB", Below(0x309), 3, k9And4, "CCustomer0308DB",
       Convert<CCustomer0308DB, CCustomerDB>({.convert = ConvertCustomer0308})},
      {44, "CATEGORY.DB", BelowOrBuild(0x309, 4), 2, k9And4, "CCategory0308DB",
       Convert<CCategory0308DB, CCategoryDB>({.convert = ConvertCategory0308})},
      {45, "DEVCOST.DB", Below(0x403), 46, k9And4, "CDevCost0402DB",
       Convert<CDevCost0402DB, CDevCostDB>({.convert = ConvertDevCost0402})},
      {46, "MENUHDR.DB", Below(0x404), kNoHostTable, k9And4, "CMenuHdr0403DB",
       Convert<CMenuHdr0403DB, CMenuHdrDB>({.convert = ConvertMenuHdr0403})},
  };
  // clang-format on
  std::vector<UpgradeStep> steps;
  for (const Row& r : rows) steps.push_back(r.step);
  return steps;
}

// Whether two steps serve the same file (one chain).
bool SameFile(const UpgradeStep& a, const UpgradeStep& b) {
  // The step without a file name belongs to no chain; testing both names first also keeps a null
  // out of the comparison.
  return a.rules.fileName && b.rules.fileName && CString(a.rules.fileName).CompareNoCase(b.rules.fileName) == 0;
}

// ---- the run -----------------------------------------------------------------

CString UpgradeSection(const CString& prefix) { return prefix + "Upgrade"; }
// The section name is simply appended, so the prefix must end in its own separator:
// "Profiles\ID0\" gives "Profiles\ID0\Generic".
CString GenericSection(const CString& prefix) { return prefix + "Generic"; }

// A step whose old layout this program cannot read yet: a missing file is
// nothing to convert; one that is there stops the run.
TableResult RunWithoutLayout(UpgradeRun& run, const UpgradeStep& step) {
  TableResult result;
  result.fileName = step.rules.fileName;
  // Counted before the open, so a missing file is a visited table too, just as CountUpgradeWork
  // counts it in the total.
  ++run.tablesVisited;
  CNamedTable file(step.rules.fileName);
  const int status = file.Open();
  static_cast<void>(file.Close());
  if (status == kStatusFileNotFound) {
    // The host table is marked even though there was nothing to convert.
    run.AddUpdateFlag(step.rules.hostTable);
    result.end = TableResult::End::Missing;
    return result;
  }
  result.end = TableResult::End::Failed;
  // The open may well have succeeded, and its 0 would then be shown as "(error 0)". With -1,
  // ShowFailure leaves the number out.
  result.status = status == 0 ? -1 : status;
  result.reason = "this version of the upgrade cannot read the layout of its release";
  return result;
}

TableResult RunStep(UpgradeRun& run, const UpgradeStep& step) {
  if (!step.rules.fileName) {  // converts nothing, marks its host table
    run.AddUpdateFlag(step.rules.hostTable);
    return {};
  }
  if (!step.make) return RunWithoutLayout(run, step);
  // Made when its step runs and destroyed before the next step begins, so no state passes from one
  // step to another.
  const std::unique_ptr<CConversion> conversion = step.make();
  return ConvertTable(run, *conversion, step.rules);
}

// `backedOut` is also true when the run failed before it touched a file. The reasons are written
// without a full stop, because one is added here after the optional error number.
void ShowFailure(const TableResult& failure, bool backedOut) {
  CString text = "Unable to upgrade " + failure.fileName + ": " + failure.reason;
  if (failure.status >= 0) text.AppendFormat(" (error %d)", failure.status);
  text += ".\n\n";
  text += backedOut ? "The upgrade was backed out: every database file is as it was before. Correct the problem "
                      "and start the upgrade again."
                    : "The upgrade could not be backed out completely. Press the <BackoutUpgrade> button to back "
                      "out the rest.";
  msgbox::Error(text);
}

// The end of a completed run, in one write: a kill never leaves a
// converted database marked old, nor an old one marked converted.
bool WriteRunEnd(const UpgradeRun& run) {
  const CString generic = GenericSection(run.profilePrefix);
  // Cuts the 64 flags into four settings values of 16 bits, which LoadUpdateFlags puts together
  // again. Bit 36, for example, is bit 4 of the part from 32, so "UpdateLow2" gets 16, and 16
  // shifted up by 32 is bit 36 again. The names and offsets in the two functions must stay in
  // step.
  const auto bits = [&run](int from) { return static_cast<int>((run.updateFlags >> from) & 0xFFFF); };
  settings::Batch batch;
  settings::WriteProfileInt(generic, "UpdateHigh", bits(16));
  settings::WriteProfileInt(generic, "UpdateLow", bits(0));
  settings::WriteProfileInt(generic, "UpdateHigh2", bits(48));
  settings::WriteProfileInt(generic, "UpdateLow2", bits(32));
  settings::WriteProfileInt(UpgradeSection(run.profilePrefix), "UpgradeRunning", 0);
  settings::WriteProfileInt(generic, "DBVersion", GetProgramVersion());
  settings::WriteProfileInt(generic, "Build", GetProgramBuild());
  return batch.Commit();
}

// A FileList entry names a file of the database folder: nothing with a
// folder in it, nothing that leaves the folder.
bool IsBareFileName(const CString& name) {
  // An entry that is the folder and its separator alone leaves an empty name here. "." and ".."
  // contain no separator, so they need tests of their own.
  return !name.IsEmpty() && name.FindOneOf("\\/") < 0 && name != "." && name != "..";
}

// Puts a saved copy back in place of the file of its name: as one
// replacement, so that a kill leaves either file there, never none. 0 also
// when there is no copy to put back.
int RestoreSavedCopy(const CString& name) {
  const CString saved = SavedName(name);
  const int status = RecMgrReplaceFile(name, saved);
  // This matters when a backout is repeated: one killed before its final settings write starts
  // again from the full list, and files it had already restored may have no copy left. Counting
  // those as failures would keep the upgrade unfinished for good.
  if (status == recmgr::kFileNotFound) return 0;
  // The saved copy is not deleted on this path, so a later backout can try again with it.
  if (status != 0) return status;
  // A copy that stays behind is removed by the commit of the next upgrade.
  static_cast<void>(RecMgrDeleteFile(saved));
  return 0;
}

}  // namespace

// Built on the first call and unchanged until the program ends. StepsToRun hands out pointers into
// this vector, so it must not be altered or rebuilt.
const std::vector<UpgradeStep>& UpgradeSteps() {
  static const std::vector<UpgradeStep> steps = MakeSteps();
  return steps;
}

std::vector<const UpgradeStep*> StepsToRun(int storedRelease, int storedBuild) {
  std::vector<const UpgradeStep*> run;
  const std::vector<UpgradeStep>& steps = UpgradeSteps();
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool chained = i > 0 && SameFile(steps[i - 1], steps[i]);
    // Each conversion of a chain leads straight to the current layout, so one step per file is
    // enough. A second would read the file just converted as if it still had an old layout.
    if (chained && !run.empty() && SameFile(*run.back(), steps[i])) continue;  // the chain has its step
    // ITEM.DB at release 0x309, build 3, fails steps 24 and 25, passes step 26 (0x309 before build
    // 5), and step 27 is then skipped by the chain test. At build 5 step 26 fails as well, and
    // step 27 (below 0x401) is taken.
    if (steps[i].runsWhen.Passes(storedRelease, storedBuild)) run.push_back(&steps[i]);
  }
  return run;
}

uint64_t LoadUpdateFlags(const CString& profilePrefix) {
  const CString generic = GenericSection(profilePrefix);
  const auto part = [&generic](const char* name, int at) {
    // The mask comes before the shift because a negative setting widens to 64 bits with all its
    // upper bits set: -1 would otherwise fill every higher part too. The widening must also come
    // first, since an int cannot be shifted by 32 or 48.
    return (static_cast<uint64_t>(settings::GetProfileInt(generic, name, 0)) & 0xFFFF) << at;
  };
  return part("UpdateLow", 0) | part("UpdateHigh", 16) | part("UpdateLow2", 32) | part("UpdateHigh2", 48);
}

UpgradeRun LoadUpgradeRun(const CString& profilePrefix) {
  UpgradeRun run;
  run.profilePrefix = profilePrefix;
  // A profile without a stamp counts as 0x100, which is below every release limit in the table, so
  // each file gets the first step of its chain.
  run.storedRelease = settings::GetProfileInt(GenericSection(profilePrefix), "DBVersion", 0x100);
  run.storedBuild = settings::GetProfileInt(GenericSection(profilePrefix), "Build", 0);
  // The run starts from the flags already stored, so WriteRunEnd adds its marks to earlier ones
  // and does not wipe them out.
  run.updateFlags = LoadUpdateFlags(profilePrefix);
  return run;
}

// Also true during a run, after a cancelled one and after a backout that could not restore every
// file. Only a completed run or a complete backout that reached the settings makes it false again.
bool UpgradeUnfinished(const CString& profilePrefix) {
  return settings::GetProfileInt(UpgradeSection(profilePrefix), "UpgradeRunning", 0) == 1;
}

void CountUpgradeWork(UpgradeRun& run) {
  run.totalTables = 0;
  run.totalRecords = 0;
  // The same pick as in RunUpgrade, from the same stored release and build, so the totals describe
  // the steps that will really run.
  for (const UpgradeStep* step : StepsToRun(run.storedRelease, run.storedBuild)) {
    if (!step->rules.fileName) continue;
    CNamedTable table(step->rules.fileName);
    // The open is tried only for a step that is not counted when missing. Every other step adds 1
    // to the tables whether its file exists or not.
    if (!step->countedWhenMissing && table.Open() != 0) continue;
    run.totalRecords += GetTableRecordCount(table);
    ++run.totalTables;
    static_cast<void>(table.Close());  // closed already unless it was opened above
  }
}

RunResult RunUpgrade(UpgradeRun& run) {
  RunResult result;
  // A Start while a run is under way; or a run that did not complete, whose
  // saved files a new FileList would lose.
  if (run.inProgress || UpgradeUnfinished(run.profilePrefix)) return result;
  run.inProgress = true;
  // Clears the mark on every way out of the function, the early returns included; otherwise no
  // further Start would be accepted.
  struct Done {
    UpgradeRun& run;
    ~Done() { run.inProgress = false; }
  } done{run};
  // A request left over from an earlier run would stop this one before its first step. The totals
  // are not reset here, as they come from CountUpgradeWork.
  run.cancelRequest = false;
  run.recordsConverted = 0;
  run.tablesVisited = 0;

  {
    settings::Batch batch;
    // Has to be committed before the first table changes, so that a kill in the middle of a
    // conversion is recognised at the next start. The list is emptied in the same write, so a
    // backout of this run cannot meet entries of an earlier one.
    settings::WriteProfileInt(UpgradeSection(run.profilePrefix), "UpgradeRunning", 1);
    settings::WriteProfileString(UpgradeSection(run.profilePrefix), "FileList", "");
    if (!batch.Commit()) {
      result.end = RunResult::End::Failed;
      result.failure.end = TableResult::End::Failed;
      result.failure.fileName = CString::FromQString(settings::SettingsFile());
      result.failure.status = -1;
      result.failure.reason = "the settings cannot be written";
      result.backedOut = true;  // nothing was touched
      ShowFailure(result.failure, true);
      return result;
    }
  }

  for (const UpgradeStep* step : StepsToRun(run.storedRelease, run.storedBuild)) {
    if (run.cancelRequest) break;
    TableResult table = RunStep(run, *step);
    if (table.end == TableResult::End::Failed) {
      result.end = RunResult::End::Failed;
      result.failure = table;
      // Backs out before the message is shown, because the message tells whether that worked.
      result.backedOut = BackoutUpgrade(run.profilePrefix).Complete();
      ShowFailure(table, result.backedOut);
      return result;
    }
  }
  // Tested again after the loop, so a request made during the last step still prevents the new
  // release stamp. Nothing is backed out here: "UpgradeRunning" stays 1, and RunUpgrade refuses to
  // start until BackoutUpgrade has cleared it.
  if (run.cancelRequest) {
    result.end = RunResult::End::Cancelled;
    return result;
  }
  if (!WriteRunEnd(run)) {
    // The tables are converted and listed; "UpgradeRunning" is still 1, so
    // the dialog offers the backout.
    result.end = RunResult::End::Failed;
    result.failure.end = TableResult::End::Failed;
    result.failure.fileName = CString::FromQString(settings::SettingsFile());
    result.failure.status = -1;
    result.failure.reason = "the end of the upgrade cannot be written to the settings";
    ShowFailure(result.failure, false);
    return result;
  }
  result.end = RunResult::End::Completed;
  return result;
}

// Needs nothing but the settings, so it works in a new process as well as from within a failed
// run. One file that cannot be restored does not stop the others.
BackoutResult BackoutUpgrade(const CString& profilePrefix) {
  const CString section = UpgradeSection(profilePrefix);
  BackoutResult result;
  CString kept;
  for (const CString& entry : FileListEntries(settings::GetProfileString(section, "FileList", ""))) {
    const CString folder = CString(kSavedFolder) + "\\";
    if (entry.Left(folder.GetLength()) != folder) continue;  // no saved file: passed over
    const CString name = entry.Mid(folder.GetLength());
    if (!IsBareFileName(name)) continue;
    if (RestoreSavedCopy(name) != 0) {
      msgbox::Show("Unable to restore file " + name + ".");
      // The entry is kept whole, folder included, so the next backout can read it in the same way.
      // If only ITEM.DB fails out of three files, the new list holds that one entry and
      // "UpgradeRunning" stays 1.
      kept += entry + "|";
      result.notRestored.push_back(name);
    }
  }
  settings::Batch batch;
  settings::WriteProfileString(section, "FileList", kept);
  settings::WriteProfileInt(section, "UpgradeRunning", kept.IsEmpty() ? 0 : 1);
  // If this write fails, the old list and the 1 remain. The next backout goes through all the
  // entries again, and RestoreSavedCopy answers 0 for those whose copy is gone.
  result.recorded = batch.Commit();
  return result;
}

}  // namespace halcrest
