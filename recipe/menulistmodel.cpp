/*
 * Holds the lines of a recipe, the cell texts and styles shown for them, and a running total of
 * their costs. A row refers to its line by slot number, so rows can be reordered or removed while
 * the lines stay in place. Edits enter through EndLabelEdit, which changes the line, rebuilds the
 * row's cells with RefreshRow and answers what the list has to do next. Code that changes a cost
 * takes the line's old cost off the total before the change and adds the new one after it.
 * BuildPortionTypes must run before portion types are edited, or no name is found to convert.
 */
#include "menulistmodel.h"

#include "liststyle.h"
#include "msgbox.h"
#include "numparse.h"
#include "valuehelpers.h"

namespace {

CString TrimmedRight(CString s) {
  TrimRightBlanks(s);
  return s;
}

CString Trimmed(CString s) {
  TrimLeftBlanks(s);
  TrimRightBlanks(s);
  return s;
}

// The styles of a cell compared with its default: the list's own colour,
// or the warning red in bold.
MenuCellPaint Compared(CString text, bool same) {
  MenuCellPaint p;
  p.text = std::move(text);
  p.styled = true;
  p.style = same ? kListTextColour : kListTextColour | kListBold;
  p.red = !same;
  return p;
}

const CString kOverwriteQuestion =
    "This item data was loaded from the database.  Are you sure you want to overwrite the information?";
const CString kNotFoundQuestion = "The item was not found. \n\nWould you like to add this item as a custom ingredient?";

}  // namespace

// No selectItem is assigned here; EndItemEdit treats an empty one like a selection that was not
// made.
MenuListPorts MenuListPorts::Default() {
  MenuListPorts p;
  p.defaultPrice = LibraryDefaultPrice();
  p.beginPricing = [](const CString& customer) { ::BeginPricingSession(customer); };
  p.endPricing = [] { ::EndPricingSession(); };
  return p;
}

CMenuListModel::CMenuListModel(MenuListPorts ports) : m_ports(std::move(ports)) {}

CMenuListModel::~CMenuListModel() = default;

void CMenuListModel::BuildPortionTypes() {
  // The weight base is read again on each call, while the portion types are built just once.
  m_weightBase = ReadWeightBase();
  if (m_portionTypes.empty()) m_portionTypes = MakePortionTypes();
}

std::vector<CString> CMenuListModel::PortionTypeNames() const {
  std::vector<CString> names;
  for (const CPortionInfo& t : m_portionTypes) names.push_back(t.Name);
  return names;
}

// ---- pricing ----------------------------------------------------------------------

CMenuListModel::CPricingBatch::CPricingBatch(CMenuListModel& model) : m_model(model), m_outer(model.m_batchDepth == 0) {
  // m_outer was settled in the initialiser, before this increment, so just the outermost of nested
  // batches sees depth 0 and does the set-up.
  ++m_model.m_batchDepth;
  if (!m_outer) return;
  if (m_model.m_ports.beginPricing && !m_model.m_customer.IsEmpty()) m_model.m_ports.beginPricing(m_model.m_customer);
  // While this reader exists, LoadDefaults uses it and the tables are opened once for the whole
  // batch instead of once per line.
  m_model.m_batchReader = std::make_unique<CItemDefaultsReader>(m_model.m_ports.defaultPrice);
}

CMenuListModel::CPricingBatch::~CPricingBatch() {
  --m_model.m_batchDepth;
  if (!m_outer) return;
  // Undone in the reverse order of the constructor: the reader goes before the pricing session
  // ends.
  m_model.m_batchReader.reset();
  if (m_model.m_ports.endPricing && !m_model.m_customer.IsEmpty()) m_model.m_ports.endPricing();
}

// The answer tells whether the item itself was found; a missing unit, history or price does not
// make it false.
bool CMenuListModel::LoadDefaults(const CString& item, const CString& unit, CDefaultItemInfo& out) {
  if (m_batchReader) {
    out.Load(*m_batchReader, m_customer, item, unit);
  } else {
    CItemDefaultsReader reader(m_ports.defaultPrice);
    out.Load(reader, m_customer, item, unit);
  }
  return out.Found;
}

// ---- lines and rows ---------------------------------------------------------------

CMenuItemDetail* CMenuListModel::LineAt(int row) {
  const int line = LineOf(row);
  return line < 0 ? nullptr : m_lines[static_cast<size_t>(line)].get();
}

const CMenuItemDetail* CMenuListModel::LineAt(int row) const {
  const int line = LineOf(row);
  return line < 0 ? nullptr : m_lines[static_cast<size_t>(line)].get();
}

int CMenuListModel::LineOf(int row) const {
  // -1 stands for a row out of range as well as for a row whose slot has been emptied, so callers
  // need just one test.
  if (row < 0 || row >= RowCount()) return -1;
  const int line = m_rows[static_cast<size_t>(row)].line;
  return line >= 0 && line < LineSlots() && m_lines[static_cast<size_t>(line)] ? line : -1;
}

const MenuCellPaint& CMenuListModel::Cell(int row, int column) const {
  // Static, so the reference returned for a bad index stays valid. A reference to a real cell
  // lasts only until the rows change.
  static const MenuCellPaint none;
  if (row < 0 || row >= RowCount() || column < 0 || column >= kMenuColumnCount) return none;
  return m_rows[static_cast<size_t>(row)].cells[static_cast<size_t>(column)];
}

void CMenuListModel::Notify(int what) {
  if (m_changed) m_changed(what);
}

// Takes the caller's values where they are given and fills the gaps from the item's defaults. An
// item that is not found is still added, as a custom ingredient without units. Returns the index
// of the new last row and does not call the change handler.
int CMenuListModel::AddLine(const CString& item, const CString& unit, const CString& description, double cost,
                            double portionsPerItem, const CString& portionType, double portions) {
  auto line = std::make_unique<CMenuItemDetail>();
  line->ItemNumber = PadBlanksTo(item, 12);
  line->Unit = PadBlanksTo(unit, 3);
  line->Description = description;
  line->PortionType = portionType;
  line->ItemCost = money::RoundToCents(cost);
  line->PortionsPerItem = portionsPerItem;
  line->Portions = portions;

  CDefaultItemInfo defaults;
  if (LoadDefaults(line->ItemNumber, line->Unit, defaults)) {
    if (line->Description.IsEmpty()) line->Description = defaults.Description;
    line->DefaultCost = defaults.PricedCost;
    line->DefaultPortionsPerItem = defaults.PortionsPerItem;
    line->DefaultPortionType = defaults.DefaultPortionType;
    for (int i = 0; i < 3; ++i) line->Units[i] = defaults.Units[i];
    line->Brand = defaults.Brand;
    line->UnitWeight = defaults.UnitWeight;
    line->UnitVolume = defaults.UnitVolume;
  } else {
    line->DefaultCost = 0.0;
    line->DefaultPortionsPerItem = 1.0;
    line->DefaultPortionType = "PC";
    line->UnitWeight = line->UnitVolume = 0.0;
  }
  // A cost of 0 or less means "not given" and takes the customer's price, so a line cannot be
  // added at a cost of 0 while the item has a price.
  if (line->ItemCost <= 0.0) line->ItemCost = line->DefaultCost;
  // Has to come before LineCost is called, which divides by this value.
  if (line->PortionsPerItem <= 0.0) line->PortionsPerItem = line->DefaultPortionsPerItem;
  // Trailing blanks would make the type differ from the default, which Load has trimmed, and show
  // the cell in red.
  line->PortionType = TrimmedRight(line->PortionType);
  if (Trimmed(line->PortionType).IsEmpty()) line->PortionType = line->DefaultPortionType;
  line->DefaultCost = money::RoundToCents(line->DefaultCost);
  line->ItemCost = money::RoundToCents(line->ItemCost);

  // Worked out before the line is moved into m_lines, after which the local pointer is null.
  const double lineCost = line->LineCost();
  m_lines.push_back(std::move(line));
  Row r;
  r.line = LineSlots() - 1;
  // The item text is set here because RefreshRow changes just that cell's style, not its text.
  r.cells[kMenuItem].text = m_lines.back()->ItemNumber;
  m_rows.push_back(std::move(r));
  const int row = RowCount() - 1;
  RefreshRow(row);
  m_totalCost += lineCost;
  return row;
}

void CMenuListModel::RefreshRow(int row) {
  // Rebuilds the row's cells from its line. It leaves the total alone, which is the caller's to
  // adjust.
  const CMenuItemDetail* line = LineAt(row);
  if (!line) return;
  auto& cells = m_rows[static_cast<size_t>(row)].cells;
  MenuCellPaint& item = cells[kMenuItem];
  item.styled = true;
  item.red = false;
  // A line without units is a custom ingredient and shows its item in bold italics.
  item.style = line->HasUnits() ? kListTextColour : kListBold | kListItalic | kListTextColour;

  cells[kMenuUnit] = {line->Unit};
  cells[kMenuDescription] = {line->Description};
  cells[kMenuBrand] = {line->Brand};
  // The amounts are compared, not the texts, and both were rounded by the same rule when the line
  // was added or reloaded, so an untouched cost is exactly equal to its default.
  cells[kMenuItemCost] = Compared(CString::Formatted("%.2f", line->ItemCost), line->ItemCost == line->DefaultCost);
  cells[kMenuPortionsPerItem] =
      Compared(FormatTrimmedDecimal(line->PortionsPerItem), line->PortionsPerItem == line->DefaultPortionsPerItem);
  cells[kMenuPortionCost] = {CString::Formatted("%.2f", line->PortionCost())};
  cells[kMenuPortionType] = Compared(line->PortionType, line->PortionType == line->DefaultPortionType);
  cells[kMenuPortions] = {FormatTrimmedDecimal(line->Portions)};
  cells[kMenuRecipeCost] = {CString::Formatted("%.2f", line->LineCost())};
  // The cell stays empty while the sell price is 0, as the percentage divides by it.
  cells[kMenuFoodCost] = {m_sellPrice == 0.0 ? CString()
                                             : CString::Formatted("%.2f%%", line->FoodCostPercent(m_sellPrice))};
}

bool CMenuListModel::SetSellPrice(double price) {
  // False tells the list that it has nothing to redraw. The total does not depend on the sell
  // price.
  if (price == m_sellPrice) return false;
  m_sellPrice = price;
  for (int row = 0; row < RowCount(); ++row) RefreshRow(row);
  return true;
}

bool CMenuListModel::GetLineDetail(int row, CMenuItemDetail& out) const {
  const CMenuItemDetail* line = LineAt(row);
  if (!line) return false;
  out = *line;
  return true;
}

bool CMenuListModel::DeleteLine(int row) {
  if (row < 0 || row >= RowCount()) return false;
  const CString question =
      CString::Formatted("Are you sure you want to delete item %s, %s from this recipe?",
                         Cell(row, kMenuItem).text.c_str(), Cell(row, kMenuDescription).text.c_str());
  if (!msgbox::AskYesNo(question)) return false;
  const int line = LineOf(row);
  if (line >= 0) {
    // The cost must come off the total while the line still exists.
    m_totalCost -= m_lines[static_cast<size_t>(line)]->LineCost();
    // The slot is emptied, not erased: with lines in slots 0, 1 and 2, deleting slot 1 must leave
    // the third row's slot number 2 valid.
    m_lines[static_cast<size_t>(line)].reset();
  }
  m_rows.erase(m_rows.begin() + row);
  return true;
}

void CMenuListModel::ClearLines() {
  // Rows and slots go together, so numbering starts at 0 again without stale references.
  m_rows.clear();
  m_lines.clear();
  m_totalCost = 0.0;
}

void CMenuListModel::RowsReordered(const std::vector<int>& order) {
  if (order.size() != m_rows.size()) return;
  // order[i] is the old index of the row now at i: {2, 0, 1} puts the old third row first. The new
  // order is built apart, so an index out of range leaves the rows as they were.
  std::vector<Row> rows;
  rows.reserve(order.size());
  for (int i : order) {
    if (i < 0 || i >= RowCount()) return;
    rows.push_back(m_rows[static_cast<size_t>(i)]);
  }
  m_rows = std::move(rows);
}

// ---- units and re-pricing ---------------------------------------------------------

void CMenuListModel::SetUnitChoices(int row) {
  // A row without a line keeps the column's previous setting.
  const CMenuItemDetail* line = LineAt(row);
  if (!line) return;
  MenuUnitColumn c;
  if (!line->HasUnits()) {
    c.kind = MenuUnitColumn::FreeText;
  } else if (IsBlank(line->Units[1])) {
    // With just the first unit filled there is nothing to choose from, so the cell cannot be
    // edited.
    c.kind = MenuUnitColumn::Fixed;
  } else {
    c.kind = MenuUnitColumn::Choices;
    // The choices run from the last unit to the first, and a blank third unit is left out: units
    // "CS" and "EA" are offered as "EA", "CS".
    if (!IsBlank(line->Units[2])) c.choices.push_back(line->Units[2]);
    c.choices.push_back(line->Units[1]);
    c.choices.push_back(line->Units[0]);
  }
  m_unitColumn = std::move(c);
}

bool CMenuListModel::ReloadLineDefaults(int row, const CString& item, const CString& unit) {
  CMenuItemDetail* line = LineAt(row);
  if (!line) return false;
  CDefaultItemInfo d;
  // The defaults are loaded before the line is touched, so an item that is not found leaves the
  // line and the total unchanged.
  if (!LoadDefaults(item, unit, d)) return false;
  // Portions is kept, the rest of the cost is replaced: with 5 portions, going from 12.00 for 10
  // portions to 24.00 for 10 takes 6.00 off the total here and adds 12.00 below.
  m_totalCost -= line->LineCost();
  // EndLabelEdit passes the line's own item number and unit, so this and the next assignment may
  // be from a field to itself.
  line->ItemNumber = item;
  line->Unit = unit;
  line->DefaultCost = money::RoundToCents(d.PricedCost);
  line->DefaultPortionsPerItem = d.PortionsPerItem;
  line->DefaultPortionType = d.DefaultPortionType;
  line->ItemCost = d.PricedCost;
  line->PortionsPerItem = d.PortionsPerItem;
  line->PortionType = d.DefaultPortionType;
  line->Description = d.Description;
  line->Brand = d.Brand;
  line->UnitWeight = d.UnitWeight;
  line->UnitVolume = d.UnitVolume;
  for (int i = 0; i < 3; ++i) line->Units[i] = d.Units[i];
  RefreshRow(row);
  m_totalCost += line->LineCost();
  Notify(0);
  return true;
}

// ---- the end of an edit -----------------------------------------------------------

void CMenuListModel::MakeCustom(CMenuItemDetail& line, const CString& typed) {
  // A custom ingredient is a line without the units of an item.
  line.ItemNumber = typed;
  // Empty units make HasUnits false, which gives free text in the unit column. Cost, portions and
  // description stay as they were.
  for (CString& u : line.Units) u.Empty();
}

MenuEditOutcome CMenuListModel::EndItemEdit(int row, const std::optional<CString>& text) {
  MenuEditOutcome out;
  // The row must have a line; EndLabelEdit checks that before calling.
  CMenuItemDetail& line = *LineAt(row);
  auto& itemCell = m_rows[static_cast<size_t>(row)].cells[kMenuItem];
  // Escape (no text) and a blank entry both become empty here; `text` itself tells them apart
  // further down.
  const CString typed = text ? Trimmed(*text) : CString();
  if (typed.IsEmpty()) {
    if (Trimmed(line.ItemNumber).IsEmpty()) {
      // A line just added and left without an item: its row goes, its
      // slot stays empty of cost.
      m_totalCost -= line.LineCost();
      line.ItemCost = 0.0;
      // Leaves itemCell referring to a removed row, hence the return right after it.
      m_rows.erase(m_rows.begin() + row);
      out.removeRow = true;
      return out;
    }
    // Escape leaves the item as it was; an emptied cell is refused.
    if (text) msgbox::Show("Item Number Is Required", msgbox::Buttons::Ok, msgbox::Icon::Warning);
    itemCell.text = line.ItemNumber;
    return out;
  }
  // Entering the same item again must not reload it, as that would replace costs and portions the
  // user has changed.
  if (typed == Trimmed(line.ItemNumber)) {
    itemCell.text = line.ItemNumber;
    return out;
  }
  // Asked just for lines with units; a custom ingredient is overwritten without a question.
  if (line.HasUnits() && !msgbox::AskYesNo(kOverwriteQuestion)) {
    itemCell.text = line.ItemNumber;
    return out;
  }

  bool accepted = false;
  CItem item;
  CItemDB items;
  // The exact number is tried first; a table that does not open leads to the search, like a number
  // that is not there.
  const bool exact = items.Open() == 0 && items.GetRecord(item, PadBlanksTo(typed, 12)) == 0;
  items.Close();
  if (exact) {
    // A new item starts with its first unit, as the old line's unit may not exist for it.
    accepted = ReloadLineDefaults(row, item.ItemNumber, item.Units[0]);
  } else {
    CItemSearch search;
    const int count = search.Search(typed);
    if (count == 1) {
      accepted = ReloadLineDefaults(row, search.GetItem(0), search.GetFirstUnit(0));
    } else if (count > 1) {
      CString chosenItem, chosenUnit;
      const CString prompt = CString::Formatted("Found %d items matching %s.", count, typed.c_str());
      if (m_ports.selectItem && m_ports.selectItem(search.Results(), prompt, chosenItem, chosenUnit)) {
        accepted = ReloadLineDefaults(row, chosenItem, chosenUnit);
      } else {
        // Without a selection the typed text is kept as a custom ingredient and counts as
        // accepted.
        MakeCustom(line, typed);
        accepted = true;
      }
    } else {
      accepted = msgbox::AskYesNo(kNotFoundQuestion);
      // Done for either answer: after "no" the line holds the typed text too, and the item cell is
      // opened again so the user can correct it.
      MakeCustom(line, typed);
      RefreshRow(row);
      out.reopenItemCell = !accepted;
    }
  }
  itemCell.text = line.ItemNumber;
  RefreshRow(row);
  if (accepted) {
    // The line may now have other units or none, so the unit column's editor is worked out anew.
    SetUnitChoices(row);
    out.unitColumnChanged = true;
    out.focusList = true;
  }
  return out;
}

MenuEditOutcome CMenuListModel::EndLabelEdit(int row, int column, const std::optional<CString>& text) {
  MenuEditOutcome out;
  CMenuItemDetail* line = LineAt(row);
  if (!line) return out;
  // A copy from before the edit, compared at the end to decide whether to report a change.
  const CMenuItemDetail before = *line;
  auto& cells = m_rows[static_cast<size_t>(row)].cells;

  switch (column) {
    case kMenuItem: {
      out = EndItemEdit(row, text);
      // Skips the comparison at the end, so discarding an unfinished line is not reported as an
      // edit.
      if (out.removeRow) return out;
      break;
    }
    case kMenuUnit: {
      out.continueEditing = true;
      if (!text) break;
      cells[kMenuUnit].text = *text;
      // A blank entry keeps the old unit, and the reload then uses that one.
      if (!Trimmed(*text).IsEmpty()) line->Unit = Trimmed(*text);
      // For an item in the table this brings the new unit's price and reports 0; for a custom
      // ingredient it fails and just the unit has changed.
      ReloadLineDefaults(row, line->ItemNumber, line->Unit);
      break;
    }
    case kMenuPortionType: {
      out.continueEditing = true;
      if (!text) break;
      cells[kMenuPortionType].text = *text;
      // Names are looked up exactly, so trailing blanks have to go from both.
      const CString from = TrimmedRight(line->PortionType);
      const CString to = TrimmedRight(*text);
      if (!to.IsEmpty()) line->PortionType = to;
      const std::optional<double> converted =
          ConvertPortionsPerItem(*line, from, line->PortionType, m_portionTypes, m_weightBase);
      // The new type name stays on the line, but portions per item and thus the cost are
      // unchanged.
      if (!converted) {
        RefreshRow(row);
        break;
      }
      // The total still contains the cost from before the edit, which the copy gives.
      m_totalCost -= before.LineCost();
      line->PortionsPerItem = *converted;
      RefreshRow(row);
      m_totalCost += line->LineCost();
      break;
    }
    case kMenuDescription:
    case kMenuItemCost:
    case kMenuPortionsPerItem:
    case kMenuPortions: {
      out.continueEditing = true;
      if (!text) break;
      // Taken off before any field changes; afterwards the old cost could no longer be computed
      // from the line.
      m_totalCost -= line->LineCost();
      const double value = numparse::ToDouble(text->c_str());
      if (column == kMenuDescription) line->Description = *text;
      if (column == kMenuItemCost) line->ItemCost = value;
      // Every cost divides by it: 0 or less takes the item's default, as a
      // line added or exported does.
      if (column == kMenuPortionsPerItem) line->PortionsPerItem = value > 0.0 ? value : line->DefaultPortionsPerItem;
      if (column == kMenuPortions) line->Portions = value;
      RefreshRow(row);
      m_totalCost += line->LineCost();
      out.selectRow = true;
      break;
    }
    default: break;
  }

  // The description is no part of the line's identity, but a recipe whose
  // description alone was edited must still be saved.
  if (!line->IsSameLine(before) || line->Description != before.Description) Notify(1);
  return out;
}
