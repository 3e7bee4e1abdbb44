/*
 * Keeps a list of one customer's items with the cost of a portion of each and a running total.
 * Every change to a line takes its old portion cost out of the total and adds the new one, so the
 * total follows without a full sum; Recount rebuilds it from the lines. The methods that change
 * the list hold a notice from m_notice until they return, including where AddItem calls Clear.
 */
#include "costmanager.h"

#include <cstdio>
#include <cstdlib>

#include "mnprice.h"
#include "msgbox.h"

namespace vitrel {

// Headings, widths and alignments share their column index with the switch in ColumnText, so a
// column must be added or moved in all four together.
const char* const CCostManagerModel::kHeadings[kColumns] = {"Portions", "Item", "Unit",
                                                            "Description", "Sell Price", "Ptn Cost"};
const int CCostManagerModel::kWidths[kColumns] = {50, 80, 35, 220, 70, 60};
const int CCostManagerModel::kAlign[kColumns] = {0, 0, 1, 0, 2, 2};

float CCostManagerModel::PortionCost(float sellPrice, int portions) {
  // The quotient is kept as a float before it is rounded, so 4.99 / 2 lies
  // just below 2.495 and gives 2.49.
  float cost = sellPrice / static_cast<float>(portions < 1 ? 1 : portions);
  // The quotient is held as a float, the rounding done in double: 0.01 / 2
  // (0.004999999888 as a float) gives 0.00, as 4.99 / 2 gives 2.49.
  return static_cast<float>(static_cast<int>(static_cast<double>(cost) * 100 + 0.5)) / 100;
}

CString CCostManagerModel::TotalText() const { return CString::Formatted("$%.2f", static_cast<double>(m_total)); }

void CCostManagerModel::Clear() {
  const auto notify = m_notice.Begin();
  m_lines.clear();
  m_total = 0;
}

void CCostManagerModel::Recount() {
  const auto notify = m_notice.Begin();
  m_total = 0;
  // The total adds up costs already rounded to cents, so it matches the sum of the displayed
  // portion costs: three lines of 10.00 over 3 portions give 9.99, not 10.00.
  for (const Line& l : m_lines) m_total += PortionCost(l.sellPrice, l.portions);
}

int CCostManagerModel::AddItem(const CString& item, const CString& unit, const CString& description,
                               const CString& customer, float sellPrice, int portions) {
  const auto notify = m_notice.Begin();
  // The list is emptied before the search, so a line of the previous customer can't be taken for a
  // match.
  if (customer != m_customer) {
    Clear();
    m_customer = customer;
  }
  for (size_t i = 0; i < m_lines.size(); ++i)
    if (m_lines[i].item == item && m_lines[i].unit == unit) return static_cast<int>(i);
  Line l{item, unit, description, sellPrice, portions < 2 ? 1 : portions};
  m_lines.push_back(l);
  m_total += PortionCost(l.sellPrice, l.portions);
  return static_cast<int>(m_lines.size()) - 1;
}

int CCostManagerModel::UpdateItemPrice(const CString& item, const CString& unit, float sellPrice) {
  const auto notify = m_notice.Begin();
  for (size_t i = 0; i < m_lines.size(); ++i) {
    Line& l = m_lines[i];
    if (l.item != item || l.unit != unit) continue;
    // The old cost is worked out from the line, so it must be subtracted before the price is
    // overwritten. With 4 portions, going from 10.00 to 12.00 takes out 2.50 and adds 3.00.
    m_total -= PortionCost(l.sellPrice, l.portions);
    l.sellPrice = sellPrice;
    m_total += PortionCost(l.sellPrice, l.portions);
    return static_cast<int>(i);
  }
  return -1;
}

bool CCostManagerModel::AskRemove(int line) {
  const auto notify = m_notice.Begin();
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return false;
  const Line& l = m_lines[line];
  if (msgbox::Show(CString::Formatted("Delete item %s - %s", l.item.c_str(), l.description.c_str()),
                   msgbox::Buttons::YesNo, msgbox::Icon::Question) != msgbox::IdYes)
    return false;
  // `l` refers to the element inside the vector, so its cost has to be read before the erase.
  m_total -= PortionCost(l.sellPrice, l.portions);
  m_lines.erase(m_lines.begin() + line);
  return true;
}

CCostManagerModel::EditResult CCostManagerModel::EditPortions(int line, const CString& text) {
  const auto notify = m_notice.Begin();
  if (line < 0 || line >= static_cast<int>(m_lines.size())) return EditResult::Refused;
  int value = 0;
  // Only a leading whole number is read: "12 pcs" counts as 12 and "2.5" as 2, while "abc", "0"
  // and "-3" are refused.
  if (std::sscanf(text.c_str(), "%d", &value) != 1 || value <= 0) {
    msgbox::Show("Number of portions must greater than zero");
    return EditResult::Refused;
  }
  Line& l = m_lines[line];
  // An unchanged number returns here without touching the table or the total.
  if (value == l.portions) return EditResult::Accepted;
  // Remembered for the customer; the list uses the new portions even when
  // the table cannot take them.
  CPortionSizeDB db;
  if (db.Open() == 0) {
    if (const int status = db.SavePortions(m_customer, l.item, l.unit, value))
      msgbox::Error(CString::Formatted("Error %d storing the portions; they hold until the list is closed.", status));
    db.Close();
  }
  m_total -= PortionCost(l.sellPrice, l.portions);
  l.portions = value;
  m_total += PortionCost(l.sellPrice, l.portions);
  return EditResult::Accepted;
}

CString CCostManagerModel::ColumnText(int line, int column) const {
  // at() throws std::out_of_range for a line that isn't in the list, whereas an unknown column
  // just gives an empty text.
  const Line& l = m_lines.at(line);
  switch (column) {
    case 0: return CString::Formatted("%d", l.portions);
    case 1: return l.item;
    case 2: return l.unit;
    case 3: return l.description;
    case 4: return CString::Formatted("$%.2f", static_cast<double>(l.sellPrice));
    case 5: return CString::Formatted("$%.2f", static_cast<double>(PortionCost(l.sellPrice, l.portions)));
    default: return CString();
  }
}

}  // namespace vitrel
