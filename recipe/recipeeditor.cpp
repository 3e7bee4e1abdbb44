/*
 * Holds the recipe being edited and carries out the editor's commands on the customer, category,
 * header and item tables. Open() loads the customer first and then a recipe, since the recipe
 * selection and the category list depend on the customer. The lines stay in the CMenuListModel,
 * while the header fields are members that the view reads and writes directly. Saving goes through
 * SaveRecipe(), which picks the key, and WriteRecipe(), which stores everything in one
 * transaction. m_modified decides whether leaving, copying, printing or exporting asks about a
 * save first.
 */
#include "recipeeditor.h"

#include "customer.h"
#include "msgbox.h"
#include "recipeexport.h"
#include "transaction.h"
#include "valuehelpers.h"

namespace {

// How many following seconds a new key or category code may take when its
// own second is taken (by a save in the same second, here or by another
// customer's recipe).
constexpr int kKeyTries = 3600;

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// Keys beginning with "AA" follow the current scheme. Others are older: their recipes are priced
// afresh on loading and get a new key when saved.
bool StartsAA(const CString& key) { return key.Left(2) == "AA"; }

// A category code as both tables hold it: the header pads it with blanks,
// MenuCategory.DB with zeros.
CString BareCode(CString code) {
  // Blanks are trimmed on both sides of the zeros, so "A1" comes out the same whether it was
  // padded with blanks, with zeros, or with zeros and then blanks.
  code.TrimRight(" ");
  code.TrimRight('\0');
  code.TrimRight(" ");
  return code;
}

// False covers a blank number, a table that cannot be opened and an unknown customer alike.
bool ReadCustomer(const CString& number, CCustomer& out) {
  if (Trimmed(number).IsEmpty()) return false;
  CCustomerDB db;
  if (db.Open() != 0) return false;
  const bool found = db.GetRecord(out, number, 0) == 0;
  db.Close();
  return found;
}

CString RightTrimmed(CString s) {
  s.TrimRight();
  return s;
}

}  // namespace

// Thirteen digits: year, day of the year and time. On day 65 at 13:02:03 the code ends in
// 065130203. Local time is used, so codes can repeat when clocks go back, and inserting has to
// cope with duplicates.
CString ClockCode(qclock::Time t) { return CString(qclock::FormatLocal(t, "%Y%j%H%M%S")); }

// The first two characters are replaced, not prefixed, so the length stays: "19012345" becomes
// "AA012345". A key shorter than two characters gives just "AA".
CString AaForm(const CString& key) { return key.GetLength() < 2 ? CString("AA") : "AA" + key.Mid(2); }

// Members are initialised in the order the class declares them, so m_ports must be declared before
// m_ownList, and m_ownList before m_list, which may refer to it.
CRecipeEditorModel::CRecipeEditorModel(const CString& commandLine, RecipeEditorPorts ports, CMenuListModel* list)
    : m_ports(std::move(ports)),
      m_ownList(list ? nullptr : std::make_unique<CMenuListModel>(m_ports.list)),
      m_list(list ? *list : *m_ownList) {
  CString candidate = commandLine;
  candidate.Trim();
  // Quotes around the number on the command line are dropped along with the blanks.
  candidate.TrimLeft(" \"");
  candidate.TrimRight(" \"");
  CCustomer c;
  if (!candidate.IsEmpty() && !ReadCustomer(candidate, c)) candidate.Empty();
  // With no usable customer on the command line the user is asked. If that fails too, m_customer
  // stays empty and Open() reports it and ends the editor.
  if (candidate.IsEmpty()) {
    CString chosen;
    if (m_ports.selectCustomer && m_ports.selectCustomer(chosen) && ReadCustomer(chosen, c)) candidate = chosen;
  }
  m_customer = candidate;
  // Only the model's own list gets this handler. The owner of a list passed in has to forward its
  // changes to OnLineChanged().
  if (m_ownList) m_list.SetChangeHandler([this](int what) { OnLineChanged(what); });
}

bool CRecipeEditorModel::CommandsEnabled() const { return !RightTrimmed(m_customer).IsEmpty(); }

void CRecipeEditorModel::Show() {
  if (m_shown) m_shown();
}

// False means there is no valid customer: the user has been told and the editor must not go on.
bool CRecipeEditorModel::Open() {
  SellPrice = 0.0;
  DesiredFoodCost = 0.0;
  m_list.BuildPortionTypes();
  if (!LoadCustomer()) return false;
  LoadRecipe(m_customer);
  m_list.SetSellPrice(SellPrice);
  Show();
  return true;
}

bool CRecipeEditorModel::LoadCustomer() {
  CCustomer c;
  if (!ReadCustomer(m_customer, c)) {
    m_customerBlock = "No Customer Selected";
    Show();
    msgbox::Show("You must select a valid customer.");
    m_ended = true;
    return false;
  }
  m_customerBlock = RightTrimmed(m_customer) + " - " + RightTrimmed(c.Name) + "\r\n" + RightTrimmed(c.Address[0]) +
                    "\r\n" + RightTrimmed(c.City) + " " + RightTrimmed(c.State) + " " + RightTrimmed(c.Zip);
  m_list.SetCustomer(m_customer);
  // Another customer's category must not follow into this one's recipes.
  m_categoryCode.Empty();
  m_selectedCategory = -1;
  // The names and codes are parallel lists, and m_selectedCategory indexes both, so they are
  // cleared and extended together. If the table cannot be opened they stay empty and the customer
  // still loads.
  m_categoryNames.clear();
  m_categoryCodes.clear();
  CMenuCategoryDB db;
  std::vector<CMenuCategory> found;
  if (db.Open() == 0) {
    static_cast<void>(db.ReadCustomerCategories(m_customer, found));
    db.Close();
  }
  for (const CMenuCategory& cat : found) {
    m_categoryNames.push_back(cat.Description);
    m_categoryCodes.push_back(BareCode(cat.CategoryCode));
  }
  return true;
}

void CRecipeEditorModel::SelectCategoryOf(const CString& code) {
  // A blank or unknown code selects nothing. m_categoryCode is not touched, so a recipe whose
  // category is missing from the list still keeps its code when saved.
  m_selectedCategory = -1;
  const CString bare = BareCode(code);
  for (size_t i = 0; i < m_categoryCodes.size(); ++i)
    if (!bare.IsEmpty() && m_categoryCodes[i] == bare) m_selectedCategory = static_cast<int>(i);
}

void CRecipeEditorModel::LoadRecipe(const CString& customer) {
  CString key;
  {
    CMenuHdrDB headers;
    CMenuHdr first;
    // The selection is offered only if the customer has at least one recipe. The table is closed
    // before the dialog opens, so it is not held while the user chooses.
    if (headers.Open() == 0 && headers.GetFirstForCustomer(first, customer) == 0) {
      headers.Close();
      CString chosen;
      if (m_ports.selectRecipe && m_ports.selectRecipe(customer, chosen)) key = chosen;
    }
  }
  CMenuHdr header;
  bool found = false;
  if (!Trimmed(key).IsEmpty()) {
    CMenuHdrDB headers;
    found = headers.Open() == 0 && headers.GetRecord(header, key) == 0;
  }
  // Without a stored recipe, because none exists, none was chosen or the chosen one cannot be
  // read, the editor starts a new one.
  if (found) {
    m_recipeKey = Trimmed(header.RecipeKey);
    Name = header.RecipeName;
    RecipeId = header.RecipeId;
    SellPrice = header.SellPrice;
    DesiredFoodCost = header.DesiredFoodCost;
    Notes = header.Notes;
    m_categoryCode = BareCode(header.CategoryCode);
    SelectCategoryOf(m_categoryCode);
    std::vector<CMenuItem> lines;
    CMenuItemDB items;
    // Lines are stored under the key padded with blanks to 14 characters, while m_recipeKey is
    // kept trimmed. The lookup has to pad it again.
    if (items.Open() == 0) static_cast<void>(items.ReadRecipeLines(PadBlanksTo(m_recipeKey, 14), lines));
    m_list.ClearLines();
    // One pricing session and one reading of the item tables for all lines.
    CMenuListModel::CPricingBatch batch(m_list);
    for (const CMenuItem& l : lines) {
      // A recipe saved before the current key scheme takes today's costs.
      const double cost = StartsAA(Trimmed(l.RecipeKey)) ? l.ItemCost : 0.0;
      static_cast<void>(
          m_list.AddLine(l.ItemNumber, l.Unit, l.Description, cost, l.PortionsPerItem, l.PortionType, l.Portions));
    }
  } else {
    Notes.Empty();
    RecipeId.Empty();
    Name = "NEW RECIPE";
    SellPrice = 0.0;
  }
  m_list.SetSellPrice(SellPrice);
  m_list.SetCustomer(m_customer);
  Show();
  UpdateCostSummary();
  // Cleared last, so that a recipe just loaded counts as unchanged whatever the steps above have
  // flagged.
  m_modified = false;
}

void CRecipeEditorModel::UpdateCostSummary() {
  // With a total of 3.00, a sell price of 12.00 and a desired food cost of 30, the profit is 9.00,
  // the food cost 25.00 and the suggested price 10.00. A zero sell price or a desired cost of zero
  // or less leaves its text blank instead of dividing by zero.
  const double total = m_list.TotalCost();
  CostText = CString::Formatted("%.2f", total);
  ProfitText = CString::Formatted("%.2f", SellPrice - total);
  FoodCostText = SellPrice == 0.0 ? CString() : CString::Formatted("%.2f", total / SellPrice * 100.0);
  SuggestedText = DesiredFoodCost > 0.0 ? CString::Formatted("%.2f", total / (DesiredFoodCost / 100.0)) : CString();
  Show();
}

// Answers 0 or the first failing table status. Every return before Commit() leaves the transaction
// uncommitted, so a new step must also return on failure rather than carry on.
int CRecipeEditorModel::WriteRecipe(const CMenuHdr& header, bool insertOnly, const CString& oldKeyToDrop) {
  CMenuHdrDB headers;
  CMenuItemDB items;
  if (int status = headers.Open()) return status;
  if (int status = items.Open()) return status;
  // Header, lines and an older key's removal are stored together or not at all.
  CTableTransaction transaction(headers);
  if (int status = transaction.Status()) return status;
  if (!oldKeyToDrop.IsEmpty()) {
    if (int status = headers.DeleteRecord(oldKeyToDrop)) return status;
    const int st = items.DeleteRecipeLines(PadBlanksTo(oldKeyToDrop, 14));
    // A recipe without any lines is no error: there was simply nothing to delete.
    if (st != 0 && st != kStatusKeyNotFound && st != kStatusEndOfFile) return st;
  }
  int status = insertOnly ? headers.InsertRecord(header) : headers.UpdateRecord(header);
  // The recipe on screen was deleted meanwhile (from the selection): it is stored again.
  if (!insertOnly && status == kStatusKeyNotFound) status = headers.InsertRecord(header);
  if (status != 0) return status;
  const CString key = PadBlanksTo(Trimmed(header.RecipeKey), 14);
  // Also for a new key: lines a crashed save of an older version left under it go.
  status = items.DeleteRecipeLines(key);
  if (status != 0 && status != kStatusKeyNotFound && status != kStatusEndOfFile) return status;
  // The stored lines were all removed above, so the list is written out whole and no changes need
  // tracking. An item priced at 1.25 and still costing 1.25 is stored with cost 0, whereas a cost
  // changed to 1.40 is stored as 1.40. A row without details is skipped.
  for (int row = 0; row < m_list.RowCount(); ++row) {
    CMenuItemDetail d;
    if (!m_list.GetLineDetail(row, d)) continue;
    CMenuItem line;
    line.RecipeKey = key;
    line.ItemNumber = d.ItemNumber;
    line.Unit = d.Unit;
    line.Description = d.Description;
    line.PortionType = d.PortionType;
    line.PortionsPerItem = d.PortionsPerItem;
    line.Portions = d.Portions;
    // A line at its item's priced cost is priced afresh whenever it is read.
    line.ItemCost = d.HasUnits() && d.ItemCost == d.DefaultCost ? 0.0 : d.ItemCost;
    if ((status = items.InsertRecord(line)) != 0) return status;
  }
  return transaction.Commit();
}

// An empty key asks for a new recipe. With copy set, the screen stays on the original, as
// m_recipeKey does not move to the key just stored.
bool CRecipeEditorModel::SaveRecipe(const CString& customer, const CString& key, bool copy) {
  CMenuHdr header;
  header.Type = 'C';
  header.RecipeName = Name;
  header.RecipeId = RecipeId;
  header.SellPrice = SellPrice;
  header.DesiredFoodCost = DesiredFoodCost;
  header.Notes = Notes;
  header.CategoryCode = m_categoryCode;
  header.CustomerNumber = customer;

  const CString given = Trimmed(key);
  int status = 0;
  CString stored;
  if (StartsAA(given)) {
    // Only the recipe on screen is ever rewritten.
    header.RecipeKey = stored = given;
    status = WriteRecipe(header, false, CString());
  } else {
    // A new key only inserts: an older key's "AA" form first, then the
    // clock's, and a key taken already takes the next free second.
    const qclock::Time now = qclock::Now();
    status = kStatusDuplicate;
    // An older key starts at k = 0 with its "AA" form, an empty one at k = 1 with the current
    // second. Each try is a transaction of its own that also drops the older key, so a duplicate
    // leaves the old recipe in place. Any status other than a duplicate ends the loop.
    for (int k = given.IsEmpty() ? 1 : 0; k <= kKeyTries && status == kStatusDuplicate; ++k) {
      stored = k == 0 ? AaForm(given) : AaForm(ClockCode(now + k - 1));
      header.RecipeKey = stored;
      status = WriteRecipe(header, true, given);
    }
  }
  if (status != 0) {
    msgbox::Show("ERROR SAVING RECIPE", msgbox::Buttons::Ok, msgbox::Icon::Error);
    return false;
  }
  if (!copy) m_recipeKey = stored;
  m_modified = false;
  msgbox::Show("Recipe has been saved.");
  return true;
}

// True means the screen is empty and the caller may go on. Answering No discards the changes,
// while Cancel or a failed save returns false with everything kept.
bool CRecipeEditorModel::ClearRecipe() {
  if (m_modified) {
    const int answer = msgbox::Show(
        "The current recipe has been modified, but not saved. \nAll changes will be lost if you do not save it.\n Do "
        "you want to save it now?",
        msgbox::Buttons::YesNoCancel, msgbox::Icon::Question);
    if (answer == msgbox::IdCancel) return false;
    // A failed save keeps the changes on screen, as Cancel does.
    if (answer == msgbox::IdYes && !SaveRecipe(m_customer, m_recipeKey)) return false;
  }
  m_list.ClearLines();
  // With the key gone, the next save creates a new recipe instead of overwriting the one just
  // left.
  m_recipeKey.Empty();
  Notes.Empty();
  Name.Empty();
  RecipeId.Empty();
  SellPrice = 0.0;
  DesiredFoodCost = 0.0;
  // Nothing is left to save.
  m_modified = false;
  Show();
  return true;
}

void CRecipeEditorModel::OnSaveButton() {
  if (m_list.RowCount() == 0) {
    msgbox::Show("No items on recipe.  Save aborted.");
    return;
  }
  static_cast<void>(SaveRecipe(m_customer, m_recipeKey));
}

bool CRecipeEditorModel::OnQuit() { return ClearRecipe(); }

void CRecipeEditorModel::OnNewRecipe() {
  // LoadRecipe() offers the customer's stored recipes again, so this command also opens an
  // existing one. A blank recipe follows when nothing is chosen.
  if (ClearRecipe()) LoadRecipe(m_customer);
}

void CRecipeEditorModel::OnNewCustomer() {
  if (ClearRecipe()) {
    CString chosen;
    CCustomer c;
    // The new customer is read before m_customer changes. If the choice is cancelled the old
    // customer stays, though the recipe has been cleared by then.
    if (m_ports.selectCustomer && m_ports.selectCustomer(chosen) && ReadCustomer(chosen, c)) {
      m_customer = chosen;
      static_cast<void>(LoadCustomer());
      m_list.ClearLines();
      LoadRecipe(m_customer);
    }
  }
  Show();
  m_list.SetCustomer(m_customer);
}

// True means the stored recipe matches the screen and the command may go on. Answering No stops
// the command, unlike in ClearRecipe(), where it discards the changes.
bool CRecipeEditorModel::AskSaveFirst(const char* question) {
  if (!m_modified) return true;
  if (!msgbox::AskYesNo(question)) return false;
  // The flag is read again after the question, so a recipe no longer marked as changed is not
  // saved once more.
  return !m_modified || SaveRecipe(m_customer, m_recipeKey);
}

void CRecipeEditorModel::OnCopyTo() {
  if (!AskSaveFirst(
          "This recipe has been modified.  You must save it before it can be coppied. \n\nDo you want to save it now?"))
    return;
  CString chosen;
  if (!m_ports.selectCustomer || !m_ports.selectCustomer(chosen)) return;
  chosen = PadBlanksTo(chosen, 6);
  CString question = "Are you sure you want to copy recipe %1 to customer %2?";
  question.Replace("%1", Name + " from customer " + m_customer);
  question.Replace("%2", chosen);
  if (!msgbox::AskYesNo(question)) return;
  // The empty key makes this an insert under a new key, so no recipe of the other customer can be
  // overwritten.
  static_cast<void>(SaveRecipe(chosen, CString(), true));
}

int CRecipeEditorModel::OnAddIngredient() {
  const int row = m_list.AddLine("", "", "New Item", 0.0, 0.0, "", 1.0);
  if (row < 0) return row;
  m_modified = true;
  return row;
}

bool CRecipeEditorModel::OnDeleteIngredient(int row) {
  if (!m_list.DeleteLine(row)) return false;
  m_modified = true;
  UpdateCostSummary();
  return true;
}

bool CRecipeEditorModel::OnItemInfo(int row) {
  CMenuItemDetail d;
  // A line without units has no item to show, and false lets the view beep.
  if (!m_list.GetLineDetail(row, d) || !d.HasUnits()) return false;
  if (m_ports.itemInfo) m_ports.itemInfo(Trimmed(d.ItemNumber));
  return true;
}

void CRecipeEditorModel::OnSellPriceLeft(double price) {
  SellPrice = price;
  // The list keeps its own copy of the sell price, so both must be set together.
  m_list.SetSellPrice(price);
  UpdateCostSummary();
}

void CRecipeEditorModel::OnDesiredFoodCostLeft(double percent) {
  DesiredFoodCost = percent;
  UpdateCostSummary();
}

// True lets the user leave the field, and false sends them back to it. Leaving it blank keeps the
// recipe's present category.
bool CRecipeEditorModel::OnCategoryLeft(const CString& typed) {
  CString text = typed;
  text.MakeUpper();
  if (text.IsEmpty()) return true;
  for (size_t i = 0; i < m_categoryNames.size(); ++i)
    if (m_categoryNames[i].CompareNoCase(text) == 0) {
      m_categoryCode = m_categoryCodes[i];
      m_selectedCategory = static_cast<int>(i);
      return true;
    }
  CString question = "Category %1 was not found.  Do you want to create it?";
  question.Replace("%1", text);
  if (!msgbox::AskYesNo(question)) return false;
  CMenuCategory cat;
  cat.Type = 'C';
  cat.CustomerNumber = m_customer;
  cat.Description = text;
  CMenuCategoryDB db;
  // Not reported when it cannot be made: the recipe keeps its category.
  if (db.Open() != 0) return true;
  // A new code only inserts; a code taken already takes the next free second.
  const qclock::Time now = qclock::Now();
  int status = kStatusDuplicate;
  // If the code for 13:02:03 is taken, 13:02:04 is tried next, for up to 3600 seconds. Another
  // error ends the search, and the recipe then keeps its category.
  for (int k = 0; k < kKeyTries && status == kStatusDuplicate; ++k) {
    cat.CategoryCode = ClockCode(now + k);
    status = db.InsertRecord(cat);
  }
  if (status != 0) return true;
  m_categoryCode = cat.CategoryCode;
  // The name and the code are added together to keep the lists parallel, which makes the new
  // entry's index the last one.
  m_categoryNames.push_back(text);
  m_categoryCodes.push_back(cat.CategoryCode);
  m_selectedCategory = static_cast<int>(m_categoryNames.size()) - 1;
  return true;
}

void CRecipeEditorModel::OnLineChanged(int what) {
  UpdateCostSummary();
  // Other values of what only bring the summary up to date and do not mark the recipe as changed.
  if (what == 1) m_modified = true;
}

CString CRecipeEditorModel::SelectedCategoryName() const {
  return m_selectedCategory >= 0 ? m_categoryNames[static_cast<size_t>(m_selectedCategory)] : CString();
}

// On false, out has not been touched. The page format is not set here and keeps the value the
// caller's structure came with.
bool CRecipeEditorModel::PreparePrint(RecipePrintTexts& out) {
  if (m_modified &&
      !msgbox::AskYesNo(
          "This recipe has been modified.  You must save it before it can be printed.\n\nDo you want to save it now?"))
    return false;
  if (m_modified) static_cast<void>(SaveRecipe(m_customer, m_recipeKey));
  out.customer = m_customerBlock;
  out.name = Name;
  out.category = SelectedCategoryName();
  // Four lines in fixed order: price, cost, profit and food cost, for example $12.00, 3.00, 9.00
  // and 25.00. The last one is empty when the sell price is zero.
  out.costBlock = CString::Formatted("$%.2f", SellPrice) + "\n" + CostText + "\n" + ProfitText + "\n" + FoodCostText;
  out.notes = Notes;
  return true;
}

void CRecipeEditorModel::ExportRecipe() {
  // The export writes the stored recipe: a failed save stops it.
  if (!AskSaveFirst(
          "This recipe has been modified.  You must save it before it can be coppied. \n\nDo you want to save it now?"))
    return;
  CString path;
  if (!m_ports.chooseExportFile || !m_ports.chooseExportFile(path)) return;
  const RecipeExportResult result = WriteRecipeExport(m_recipeKey, path, m_ports.list);
  // Success and failure are both reported, and only the icon and the text differ.
  msgbox::Show(RecipeExportMessage(result, path), msgbox::Buttons::Ok,
               result.outcome == RecipeExportResult::Written ? msgbox::Icon::Information : msgbox::Icon::Error);
}
