/*
 * Holds the rows, selection and chosen values behind the two selection windows, without any Qt.
 * The recipe model loads a customer's recipes, searches them as the user types and deletes them
 * from the tables; the item model sorts search results and hands one back. A selection is a row
 * index or -1, so whatever replaces or reorders the rows must also reset or move it. Methods that
 * change what a window shows hold the change notice from their first line.
 */
#include "selectmodels.h"

#include <algorithm>

#include "clock.h"
#include "msgbox.h"
#include "recipetables.h"
#include "valuehelpers.h"

namespace {

CString TrimmedRight(CString s) {
  TrimRightBlanks(s);
  return s;
}

CString Upper(CString s) {
  s.MakeUpper();
  return s;
}

}  // namespace

// ---- the recipe selection ---------------------------------------------------------

CRecipeSelectModel::CRecipeSelectModel(const CString& customer) : m_customer(customer) { Fill(); }

void CRecipeSelectModel::Fill() {
  // Cleared before the table is opened, so a failed open leaves an empty list with no selection
  // rather than old rows.
  m_rows.clear();
  m_selected = -1;
  CMenuHdrDB headers;
  if (headers.Open() != 0) return;
  std::vector<CMenuHdr> recipes;
  // A walk that ends on a failure lists what it read before it.
  (void)headers.ReadCustomerRecipes(m_customer, recipes);
  for (const CMenuHdr& h : recipes)
    m_rows.push_back(
        {h.RecipeId, h.RecipeName, CString(qclock::FormatLocal(h.LastChange, "%m/%d/%y")), TrimmedRight(h.RecipeKey)});
}

// `text` must already be upper case, since only the row's side is converted. It may match
// anywhere: "SOU" finds "Onion Soup". The row is not checked here and must be in range.
bool CRecipeSelectModel::Holds(int row, const CString& text) const {
  const Row& r = m_rows[static_cast<size_t>(row)];
  return Upper(r.description).Find(text) >= 0 || Upper(r.recipeId).Find(text) >= 0;
}

void CRecipeSelectModel::Select(int row) {
  const auto notify = m_notice.Begin();
  m_selected = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
}

void CRecipeSelectModel::Click(int row) {
  const auto notify = m_notice.Begin();
  // Unlike a plain Select(), a click also drops the typed text, so the next letter starts a new
  // search.
  Select(row);
  m_typeAhead.Clear();
}

KeyOutcome CRecipeSelectModel::Key(SelectKey key, char c) {
  const auto notify = m_notice.Begin();
  const int count = static_cast<int>(m_rows.size());
  const framework::FindRowFn find = [this, count](const CString& text, int after, int& row) {
    return framework::FindRowWrapping(
        count, [this](int r, const CString& t) { return Holds(r, t); }, text, after, row);
  };
  KeyOutcome out;
  switch (key) {
    case SelectKey::Enter:
    case SelectKey::Escape:
    case SelectKey::End:
    case SelectKey::Home:
    case SelectKey::Up:
    // Moving or leaving ends the search but is not swallowed, so the window still acts on the key.
    case SelectKey::Down: m_typeAhead.Clear(); return out;
    case SelectKey::Letter:
    case SelectKey::Space: {
      int row = -1;
      // A space counts as typed text, so a search can run across words.
      if (m_typeAhead.Key(key == SelectKey::Space ? ' ' : c, find, row) == framework::CTypeAhead::Result::Found) {
        m_selected = row;
        out.swallowed = true;
      } else {
        out.beep = true;
      }
      return out;
    }
    case SelectKey::F3: {
      int row = -1;
      out.swallowed = true;
      // With nothing selected the search gets row 0 instead of -1. F3 is swallowed whether or not
      // it finds a row.
      if (m_typeAhead.Repeat(std::max(m_selected, 0), find, row) == framework::CTypeAhead::Result::Found)
        m_selected = row;
      else
        out.beep = true;
      return out;
    }
    case SelectKey::Other: return out;
  }
  return out;
}

bool CRecipeSelectModel::Ok() {
  const auto notify = m_notice.Begin();
  if (m_selected < 0) return false;
  m_chosenKey = m_rows[static_cast<size_t>(m_selected)].recipeKey;
  return true;
}

bool CRecipeSelectModel::DeleteSelected() {
  const auto notify = m_notice.Begin();
  if (m_selected < 0) return false;
  const CString key = m_rows[static_cast<size_t>(m_selected)].recipeKey;
  CMenuHdrDB headers;
  CMenuItemDB lines;
  const bool headersOpen = headers.Open() == 0;
  CMenuHdr header;
  // The question needs the header's name, so it is asked only when the header can be read. No
  // returns before anything is deleted.
  if (headersOpen && headers.GetRecord(header, key) == 0) {
    const CString question = CString::Formatted("Delete menu %s - %s", TrimmedRight(header.RecipeKey).c_str(),
                                                TrimmedRight(header.RecipeName).c_str());
    if (!msgbox::AskYesNo(question)) return false;
  }
  // A header already gone still takes whatever lines remain under its key.
  if (lines.Open() == 0) (void)lines.DeleteRecipeLines(Upper(key));
  if (headersOpen) {
    const int status = headers.DeleteRecord(key);
    if (status != 0) msgbox::Error(CString::Formatted("Error %d deleting the recipe.", status));
  }
  // Both tables are closed before Fill(), which opens the headers again to read the remaining
  // recipes and leaves nothing selected.
  headers.Close();
  lines.Close();
  Fill();
  return true;
}

// `order[i]` is the old index of the row now at position i. With order {2, 0, 1} and old row 0
// selected, the selection moves to row 1, so it stays on the same recipe.
void CRecipeSelectModel::RowsReordered(const std::vector<int>& order) {
  const auto notify = m_notice.Begin();
  if (order.size() != m_rows.size()) return;
  std::vector<Row> rows;
  int selected = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    // The new rows are built aside, so an index out of range leaves the present rows and selection
    // untouched.
    if (order[i] < 0 || order[i] >= static_cast<int>(m_rows.size())) return;
    rows.push_back(m_rows[static_cast<size_t>(order[i])]);
    if (order[i] == m_selected) selected = static_cast<int>(i);
  }
  m_rows = std::move(rows);
  m_selected = selected;
}

// ---- the item selection -----------------------------------------------------------

void CItemSelectionModel::AddItem(const CString& item, const CString& units, const CString& description) {
  // The result takes the description before the units, the reverse of the parameters.
  m_rows.push_back({item, description, units});
}

void CItemSelectionModel::Sort() {
  const auto notify = m_notice.Begin();
  // The sort is stable: results with the same item number stay in the order they were added. The
  // old index would then mean another row, so the selection is dropped.
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const CItemSearchResult& a, const CItemSearchResult& b) { return a.item < b.item; });
  m_selected = -1;
}

void CItemSelectionModel::Select(int row) {
  const auto notify = m_notice.Begin();
  m_selected = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1;
}

bool CItemSelectionModel::Ok() {
  const auto notify = m_notice.Begin();
  if (m_selected < 0) return false;
  const CItemSearchResult& r = m_rows[static_cast<size_t>(m_selected)];
  m_chosenItem = r.item;
  // Only the first three characters of the units text are taken: "CS EA" gives "CS " with its
  // blank.
  m_chosenUnit = r.units.Left(3);
  return true;
}
