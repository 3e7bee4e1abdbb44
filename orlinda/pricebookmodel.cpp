/*
 * Fills the price book's list and carries out the window's commands without touching a window;
 * dialogs, cursor, beep and pricing calls go through the ports. Each fill stores itself as the
 * reload, calls BeginList, passes its items to AddItemLines and finishes with EndList. Between
 * those calls the fill shares the customer, the host answer, the pricing session and the tables in
 * m_tables, which EndList gives up again except for the customer and the answer. Configure reads
 * the columns again and runs the stored fill once more. Item Detail and Add To Order work on the
 * list's selected entry.
 */
#include "pricebookmodel.h"

#include <map>
#include <string>
#include <unordered_map>

#include "clock.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"
#include "price.h"
#include "velocity.h"
#include "vitrel.h"
#include "wordsearch.h"

namespace pricebook {

namespace {

// Codes are compared through this, so trailing blanks and case do not matter: "cs " and "CS" are
// the same unit.
CString Upper(CString s) { return s.TrimRight().MakeUpper(); }

// The item's selling units: its three unit codes, each once.
struct ItemUnits {
  CString codes[3];
  int count = 0;

  explicit ItemUnits(const CItem& item) {
    for (const CString& u : item.Units) {
      const CString code = Upper(u);
      // Blank codes and repeats are left out, so codes CS, EA and cs count as 2. AddItemLines
      // relies on this count to end its walk; a repeat counted twice could never be met.
      if (!code.IsEmpty() && !Has(code)) codes[count++] = code;
    }
  }
  bool Has(const CString& code) const {
    for (int i = 0; i < count; ++i)
      if (codes[i] == code) return true;
    return false;
  }
};

// Cuts as well as pads, so the result has exactly `width` characters: "CS" at width 3 becomes "CS"
// and one blank.
CString Padded(const CString& text, int width) {
  CString s = text.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

}  // namespace

// The tables one fill reads, each opened at its first use and tried once:
// a table that cannot be opened leaves its part of the rows empty.
struct CPriceBookModel::FillTables {
  CItemUnitDB units;
  CStockStatusDB statuses;
  CVelocityDB history;
  bool unitsOpen = false;
  bool statusesOpen = false;
  bool historyOpen = false;
  std::map<char, CString> statusTexts;
  // The customer's history lines by item and unit, read once per fill: a
  // fill of many units then costs one read of the customer's lines instead
  // of one lookup per unit.
  bool historyRead = false;
  // Holds the lines of the first customer asked for only. That is enough because BeginList drops
  // the tables before a fill takes up another customer.
  std::unordered_map<std::string, CVelocity> historyLines;

  FillTables() {
    unitsOpen = units.Open() == 0;
    statusesOpen = statuses.Open() == 0;
    historyOpen = history.Open() == 0;
  }

  static std::string HistoryKey(const CString& item, const CString& unit) {
    // The tab keeps the two parts apart; without it item "A1" with unit "B" and item "A" with unit
    // "1B" would share a key.
    return Upper(item).str() + '\t' + Upper(unit).str();
  }

  const CVelocity* HistoryOf(const CString& customer, const CItemUnit& unit) {
    if (!historyRead) {
      // Set before the read, so that a table that is closed or has no lines for the customer is
      // not tried again for each unit.
      historyRead = true;
      const CString wanted = Upper(customer);
      CVelocity line;
      if (historyOpen)
        for (int s = history.FindFirst(line, customer, 1); s == 0 && Upper(line.CustomerNumber) == wanted;
             s = history.GetNextRecord(line))
          historyLines.try_emplace(HistoryKey(line.ItemNumber, line.UnitCode), line);
    }
    // Where a customer has several lines for one item and unit, try_emplace has kept the first one
    // read. The pointer returned stays good until the tables are dropped.
    const auto it = historyLines.find(HistoryKey(unit.ItemNumber, unit.UnitCode));
    return it == historyLines.end() ? nullptr : &it->second;
  }

  // Texts are kept by code, also for codes with no record, so each code is looked up once per
  // fill. The reference stays valid while later codes are added, as a map does not move its
  // entries.
  const CString& StatusText(char code) {
    auto it = statusTexts.find(code);
    if (it == statusTexts.end()) {
      CStockStatus s;
      const bool found = statusesOpen && statuses.GetRecord(s, code) == 0;
      it = statusTexts.emplace(code, StockStatusText(code, found ? &s.Description : nullptr)).first;
    }
    return it->second;
  }
};

// Sets the ports that the linked libraries can serve. The dialogs, the wait cursor, the beep and
// endProgram stay empty for the window's owner to supply.
PriceBookPorts PriceBookPorts::Default() {
  PriceBookPorts p;
  p.costLevel = [] { return ::CostLevel(); };
  p.prices = PriceLibrary::Default();
  p.beginPricingSession = [](const CString& customer) { ::BeginPricingSession(customer); };
  p.endPricingSession = [] { ::EndPricingSession(); };
  p.showSplash = [](void* window) { ::ShowSplash(window); };
  p.itemInfo = [](const char* itemAndUnit, const char* heading, void* parent, void* host) {
    return ::VitrelItemInfo(itemAndUnit, heading, parent, host);
  };
  p.programs = ProgramLink::Default();
  p.handOff.noSpecialOrderItems = [] { return ::NoSpecialOrderItems(); };
  p.findOnOpen = true;
  return p;
}

namespace {
PriceBookPorts Completed(PriceBookPorts ports) {
  if (!ports.handOff.beep) ports.handOff.beep = ports.beep;
  return ports;
}

// The wait cursor for as long as it lives.
class WaitCursor {
 public:
  explicit WaitCursor(const std::function<void(bool)>& set) : m_set(set) {
    if (m_set) m_set(true);
  }
  ~WaitCursor() {
    if (m_set) m_set(false);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  // A reference, not a copy: the function must live longer than this object, as the one in m_ports
  // does.
  const std::function<void(bool)>& m_set;
};

constexpr qclock::Time kNewItemDays = 7;
}  // namespace

// The later members read m_ports and not the parameter, which has been moved from by then; this
// depends on m_ports being declared before them. The cost level comes first in the body because
// both the columns and the layout depend on it.
CPriceBookModel::CPriceBookModel(const CString& profileSection, PriceBookPorts ports)
    : m_profile(profileSection),
      m_ports(Completed(std::move(ports))),
      m_questions(m_ports.programs),
      m_categories(profileSection, m_ports.categoryUi) {
  m_costLevel = m_ports.costLevel ? m_ports.costLevel() : 0;
  ReadColumns();
  m_list.LoadLayout(m_costLevel);
}

// Closes a session left open by a fill that never reached EndList or OnClose.
CPriceBookModel::~CPriceBookModel() {
  if (m_inSession && m_ports.endPricingSession) m_ports.endPricingSession();
}

// Below cost level 1 the sole price shown is the default one, whatever the profile says.
bool CPriceBookModel::HasDefaultColumn() const {
  if (m_costLevel < 1) return true;
  for (const PriceColumn& c : m_columns)
    if (c.kind == kDefaultPrice) return true;
  return false;
}

// Count and titles are set together and in the order of m_columns, the same order in which
// AddItemLines fills its prices; title i thus stands over price i.
void CPriceBookModel::ReadColumns() {
  m_columns = ShownPriceColumns(m_costLevel, m_profile);
  m_list.SetPriceColumnCount(static_cast<int>(m_columns.size()));
  std::vector<CString> titles;
  for (const PriceColumn& c : m_columns) titles.push_back(PriceColumnTitle(c));
  m_list.SetPriceColumnTitles(std::move(titles));
}

// Starts from nothing: a customer given with SetCustomer before this call is lost, and a session
// still open is ended before a new one begins, so that at most one is open. The questions are put
// before the session, which needs their customer.
void CPriceBookModel::BeginList() {
  m_customer.Empty();
  m_hostAnswer = 0;
  m_list.ResetContent();
  m_tables.reset();
  m_questions.Begin(m_customer, m_hostAnswer);
  if (m_inSession && m_ports.endPricingSession) m_ports.endPricingSession();
  m_inSession = false;
  if (!m_customer.IsEmpty() && m_ports.beginPricingSession) {
    m_ports.beginPricingSession(m_customer);
    m_inSession = true;
  }
}

void CPriceBookModel::AddItemLines(const CItem& item) {
  if (!item.Flag171) return;  // not listed in the price book
  if (!m_questions.AcceptItem(item)) return;
  if (!m_tables) m_tables = std::make_unique<FillTables>();
  FillTables& t = *m_tables;
  if (!t.unitsOpen) return;
  const CString& status = t.StatusText(item.StockStatus);
  const CString itemNumber = Upper(item.ItemNumber);
  const int columns = static_cast<int>(m_columns.size());
  const ItemUnits sold(item);
  // An item has one record per unit code: once every selling unit was met
  // the rest of its records are none of them, and the walk can stop.
  int met = 0;
  CItemUnit unit;
  // The walk ends at a failed read, at another item's record or once all the selling units were
  // met. An item without unit codes has a count of 0 and adds nothing.
  for (int s = t.units.GetFirstForItem(unit, item.ItemNumber);
       met < sold.count && s == 0 && Upper(unit.ItemNumber) == itemNumber; s = t.units.GetNextRecord(unit, 1)) {
    if (!sold.Has(Upper(unit.UnitCode))) continue;
    // Counted before the test below, since a unit that is not listed has been met all the same;
    // otherwise the walk would read on for it.
    ++met;
    // A unit not marked as a selling unit is listed only when the host answer is 1.
    if (!unit.SellingUnit && m_hostAnswer != 1) continue;
    std::array<float, kMaxPriceColumns> prices{};
    // The history matters to the default price alone, so without a customer or such a column its
    // table is not searched.
    const CVelocity* history = !m_customer.IsEmpty() && HasDefaultColumn() ? t.HistoryOf(m_customer, unit) : nullptr;
    // From cost level 1 up each column gets its price. Below it only the first slot is filled, and
    // without a customer it stays 0.
    if (m_costLevel >= 1) {
      for (int i = 0; i < columns; ++i)
        prices[static_cast<size_t>(i)] =
            ComputeColumnPrice(m_ports.prices, history, item, unit, m_customer, m_columns[static_cast<size_t>(i)]);
    } else if (!m_customer.IsEmpty()) {
      prices[0] =
          ComputeColumnPrice(m_ports.prices, history, item, unit, m_customer, PriceColumn{kDefaultPrice, "    ", 0.0});
    }
    m_list.AddEntry(MakeEntry(item, unit, status, prices, columns));
  }
}

// Selects the first entry before listChanged is called, so that a view reloading from GetCurSel
// finds it. Tables and session are released even when nothing matched; the focus moves only to a
// list with entries.
void CPriceBookModel::EndList(const CString& label, const CString& text) {
  m_label = label;
  m_heading = text;
  if (m_list.GetCount() == 0) {
    m_count = "No Matches Found";
    if (m_ports.beep) m_ports.beep();
  } else {
    m_count = CString::Formatted("Items: %d", m_list.GetCount());
    m_list.SetCurSel(0);
  }
  m_tables.reset();
  m_questions.End();
  if (m_inSession && m_ports.endPricingSession) m_ports.endPricingSession();
  m_inSession = false;
  if (listChanged) listChanged();
  if (m_list.GetCount() > 0 && focusList) focusList();
}

// ---- The fills ---------------------------------------------------------------

void CPriceBookModel::OnCategory() {
  if (!m_ports.runCategoryDialog || !m_ports.runCategoryDialog(m_categories)) return;
  const CategoryEntry* chosen = m_categories.Chosen();
  if (!chosen) return;
  m_selectedCategory = chosen->code;
  LoadCategory(chosen->description, chosen->count);
}

void CPriceBookModel::LoadCategory(const CString& name, int count) {
  // Name and count are captured by value, as Configure may run this long after the caller's texts
  // are gone. The category's code is not captured but read from m_selectedCategory.
  SetReload([this, name, count] { LoadCategory(name, count); });
  WaitCursor wait(m_ports.waitCursor);
  BeginList();
  CItemDB items;
  CItem item;
  int status = items.Open();
  if (status == 0) status = items.FindFirstInCategory(item, m_selectedCategory);
  m_progress.SetRange(0, count);
  m_progress.SetMessage("Loading Category: " + name);
  m_progress.Show();
  const CString code = CString(m_selectedCategory).TrimRight(' ');
  int done = 0;
  // Items of a category follow one another, so the first one with another code ends the loop. If
  // the open or the search failed, the loop does not run and EndList reports no matches.
  for (; status == 0 && CString(item.Category).TrimRight(' ') == code; status = items.GetNextItem(item)) {
    if (!item.Flag171) continue;
    m_progress.SetPos(++done);
    AddItemLines(item);
  }
  EndList("Category:", name);
  m_progress.Close();
}

void CPriceBookModel::ShowNewItems() {
  SetReload([this] { ShowNewItems(); });
  // Seven days are 604800 seconds; the cutoff keeps just the local date of that moment and drops
  // its time of day.
  const qclock::Time since = qclock::Now() - kNewItemDays * 24 * 60 * 60;
  const CString cutoff = qclock::FormatLocal(since, "%Y/%m/%d");
  BeginList();
  CItemDB items;
  CItem item;
  if (items.Open() == 0)
    for (int s = items.FindFirstSince(item, cutoff); s == 0; s = items.GetNextItem(item)) AddItemLines(item);
  EndList("New Items:", "Items created since: " + CString(qclock::FormatLocal(since, "%A, %B %d, %Y")));
}

void CPriceBookModel::OnFind() {
  CString text;
  if (!m_ports.askFindText || !m_ports.askFindText(text)) return;
  Find(text);
}

void CPriceBookModel::Find(const CString& text) {
  SetReload([this, text] { Find(text); });
  WaitCursor wait(m_ports.waitCursor);
  BeginList();
  // A provisional range, replaced when the search reports how many candidates it will test.
  m_progress.SetRange(0, 100);
  m_progress.SetMessage("Loading Words: " + text);
  m_progress.Show();
  int tested = 0;
  wordsearch::Events events;
  // The handlers refer to this call's locals and must not be kept beyond it.
  events.candidates = [&](int count) { m_progress.SetRange(0, count); };
  events.testing = [&] { m_progress.SetPos(++tested); };
  events.found = [&](const CItem& item) { AddItemLines(item); };
  wordsearch::CItemWordSearch(wordsearch::Policy::PriceBook()).Search(text, events);
  EndList("Item Srch:", text);
  m_progress.Close();
}

void CPriceBookModel::OnAddToOrder() {
  const PriceBookEntry* entry = m_list.Selected();
  if (!entry) {
    if (m_ports.beep) m_ports.beep();
    return;
  }
  HandOffItem(m_ports.programs, m_ports.handOff, Padded(entry->positions[kPosItemNumber], 12),
              Padded(entry->positions[kPosUnit], 3), entry->positions[kPosStockStatus]);
}

void CPriceBookModel::OnCreate(void* window) {
  if (m_ports.showSplash) m_ports.showSplash(window);
}

// The columns must be read before the fill, which computes prices for them. The copied reload also
// keeps alive the texts its lambda holds: the fill receives them by reference while SetReload
// replaces the stored function.
void CPriceBookModel::OnConfigure() {
  if (!ConfigureShown() || !m_ports.runConfigDialog) return;
  if (!m_ports.runConfigDialog()) return;
  ReadColumns();
  // A copy: the fill sets the reload afresh while it runs.
  if (const std::function<void()> reload = m_reload) reload();
  // Needed when no fill has been stored, since no EndList then tells the view of the new columns.
  if (listChanged) listChanged();
}

void CPriceBookModel::OnItemDetail(void* parent, void* host) {
  const PriceBookEntry* entry = m_list.Selected();
  if (!entry) {
    msgbox::Show("Please Select An Item", msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return;
  }
  // A key of 15 characters: the item number fills the first 12, so the unit always starts at
  // offset 12.
  const CString key = Padded(entry->positions[kPosItemNumber], 12) + Padded(entry->positions[kPosUnit], 3);
  if (m_ports.itemInfo) m_ports.itemInfo(key, m_heading, parent, host);
}

// endProgram comes last, because it ends the record-manager session that the tables and the
// pricing session may still use. Clearing m_inSession keeps the destructor from ending the session
// twice.
void CPriceBookModel::OnClose() {
  m_questions.End();
  if (m_inSession && m_ports.endPricingSession) m_ports.endPricingSession();
  m_inSession = false;
  m_tables.reset();
  if (m_ports.endProgram) m_ports.endProgram();
}

}  // namespace pricebook
