/*
 * Holds the list as rows of cell texts plus one data word each, and answers sort and edit
 * questions as plain values. A row has exactly one text per column: inserting a column widens the
 * rows, a new row is sized to the columns, and sorting moves whole rows. Editor settings live in a
 * separate list, looked up by column number. The cell under edit is shared state: RecordEditCell
 * sets it, TabOnList reads it and EditNextCell uses it up, so the next opened cell has to be
 * recorded again.
 */
#include "mylistmodel.h"

#include <QString>
#include <algorithm>
#include <numeric>
#include <tuple>

#include "numparse.h"
#include "valuehelpers.h"

namespace {

bool AllDigits(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "dd/dd/dddd" (ten characters) or "dd/dd/dd" (eight): the list's dates.
bool HasDateForm(const CString& s, int yearDigits) {
  // Two digits and a slash, twice, make the 6. Only the form counts, so 99/99/2024 passes too.
  if (s.GetLength() != 6 + yearDigits) return false;
  for (int i = 0; i < s.GetLength(); ++i) {
    const bool slash = i == 2 || i == 5;
    if (slash ? s[i] != '/' : !IsDigit(s[i])) return false;
  }
  return true;
}

long Number(const CString& s) { return numparse::ToLong(s.c_str()); }

// Year, month and day of the list's month-first dates: the last four digits
// (two in the short form, their century as the update lines read it), the
// first two, the two after the first '/'.
std::tuple<long, long, long> DateKey(const CString& s) {
  // The first row alone decides the kind, so other rows can hold texts that are no dates; one
  // without a slash gets day 0.
  const int slash = s.Find('/');
  const long month = Number(s.Left(2));
  const long day = slash < 0 ? 0 : Number(s.Mid(slash + 1, 2));
  // 03/15/24 gives (expanded year, 3, 15). Its last four characters are 5/24, so the short form
  // has to be caught before the line below takes them for a year.
  if (HasDateForm(s, 2)) return {ExpandShortYear(Number(s.Right(2))), month, day};
  return {Number(s.Right(4)), month, day};
}

}  // namespace

SortKind SortKindOf(const CString& first) {
  // An empty first cell counts as a number; a sign or decimal point does not, so a column starting
  // with -5 or 1.5 sorts as text.
  if (first.IsEmpty() || AllDigits(first)) return SortKind::Number;
  if (HasDateForm(first, 4) || HasDateForm(first, 2)) return SortKind::Date;
  return SortKind::Text;
}

int CompareCells(const CString& a, const CString& b, SortKind kind) {
  switch (kind) {
    case SortKind::Number: {
      const long x = Number(a), y = Number(b);
      // Compared instead of subtracted, since the difference of two longs can overflow.
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case SortKind::Date: {
      const auto x = DateKey(a), y = DateKey(b);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case SortKind::Text: break;
  }
  return QString::localeAwareCompare(a.ToQString(), b.ToQString());
}

// ---- columns ----------------------------------------------------------------------

int CMyListModel::InsertColumn(int position, const CString& heading, int format, int width) {
  // Positions out of range are pulled in: with three columns, -1 becomes 0 and 9 becomes 3, the
  // end.
  position = std::clamp(position, 0, ColumnCount());
  m_columns.insert(m_columns.begin() + position, ListColumn{heading, width, format});
  for (Row& r : m_rows) r.texts.insert(r.texts.begin() + position, CString());
  return position;
}

void CMyListModel::SetColumnWidth(int column, int width) {
  if (column >= 0 && column < ColumnCount()) m_columns[static_cast<size_t>(column)].width = width;
}

ListColumn CMyListModel::Column(int column) const {
  return column >= 0 && column < ColumnCount() ? m_columns[static_cast<size_t>(column)] : ListColumn{};
}

// The column number is not checked against the columns, so a setting can come before its column.
// The reference lasts until the next setting is appended, which can move the elements.
CColumnStatus& CMyListModel::SettingFor(int column) {
  for (CColumnStatus& s : m_settings)
    if (s.Column == column) return s;
  m_settings.emplace_back();
  m_settings.back().Column = column;
  return m_settings.back();
}

void CMyListModel::SetColumnType(int column, int type) {
  CColumnStatus& s = SettingFor(column);
  s.Type = type;
  // EditorFor looks at HasChoices before it uses Type, so choices left behind would still open a
  // choice box.
  s.HasChoices = false;
  s.Choices.clear();
}

void CMyListModel::SetColumnChoices(int column, const std::vector<CString>& choices) {
  CColumnStatus& s = SettingFor(column);
  s.HasChoices = !choices.empty();
  s.Type = s.HasChoices ? kEditChoice : kEditText;
  s.Choices = choices;
}

const CColumnStatus* CMyListModel::Setting(int column) const {
  for (const CColumnStatus& s : m_settings)
    if (s.Column == column) return &s;
  return nullptr;
}

// ---- rows -------------------------------------------------------------------------

int CMyListModel::AddItem(const std::vector<CString>& texts) {
  Row r;
  r.texts.resize(m_columns.size());
  for (size_t i = 0; i < texts.size() && i < r.texts.size(); ++i) r.texts[i] = texts[i];
  m_rows.push_back(std::move(r));
  return RowCount() - 1;
}

bool CMyListModel::SetItemText(int row, int column, const CString& text) {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return false;
  m_rows[static_cast<size_t>(row)].texts[static_cast<size_t>(column)] = text;
  return true;
}

CString CMyListModel::GetItemText(int row, int column) const {
  if (row < 0 || row >= RowCount() || column < 0 || column >= ColumnCount()) return CString();
  return m_rows[static_cast<size_t>(row)].texts[static_cast<size_t>(column)];
}

uintptr_t CMyListModel::GetItemData(int row) const {
  return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)].data : 0;
}

bool CMyListModel::SetItemData(int row, uintptr_t data) {
  if (row < 0 || row >= RowCount()) return false;
  m_rows[static_cast<size_t>(row)].data = data;
  return true;
}

bool CMyListModel::DeleteRow(int row) {
  if (row < 0 || row >= RowCount()) return false;
  m_rows.erase(m_rows.begin() + row);
  return true;
}

void CMyListModel::DeleteAllRows() { m_rows.clear(); }

// ---- sorting ----------------------------------------------------------------------

std::vector<int> CMyListModel::SortByColumn(int column, bool ascending) {
  // Recorded even when there is nothing to sort, so the next click on the same heading still
  // reverses the direction.
  m_sortColumn = column;
  m_sortAscending = ascending;
  std::vector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
  if (m_rows.empty() || column < 0 || column >= ColumnCount()) return order;
  // The kind is the first row's, once for the whole sort: deciding it for
  // each pair would order the same two texts differently by which comes
  // first, and no sort can rely on such an order.
  const size_t c = static_cast<size_t>(column);
  const SortKind kind = SortKindOf(m_rows.front().texts[c]);
  // Indexes are sorted first, because the caller gets them as the new order: 10, 9, 2 ascending
  // gives {2, 1, 0}.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const CString& x = m_rows[static_cast<size_t>(a)].texts[c];
    const CString& y = m_rows[static_cast<size_t>(b)].texts[c];
    // Descending swaps the arguments instead of reversing the result, which would also turn round
    // rows with equal texts.
    return ascending ? CompareCells(x, y, kind) < 0 : CompareCells(y, x, kind) < 0;
  });
  std::vector<Row> sorted;
  sorted.reserve(m_rows.size());
  // Each index occurs once, so no row is moved from twice; the data word travels with its texts.
  for (int i : order) sorted.push_back(std::move(m_rows[static_cast<size_t>(i)]));
  m_rows = std::move(sorted);
  return order;
}

std::vector<int> CMyListModel::HeadingClicked(int column) {
  if (!m_sortable) return {};
  // The sort column starts at -1, so a first click sorts ascending. Clicks on 2, 2, 1, 2 then give
  // ascending, descending, ascending, ascending.
  const bool ascending = column == m_sortColumn ? !m_sortAscending : true;
  return SortByColumn(column, ascending);
}

// ---- editing ----------------------------------------------------------------------

CellEditRequest CMyListModel::EditorFor(int row, int column) const {
  CellEditRequest r;
  const CColumnStatus* s = Setting(column);
  if (!s || s->Type == kEditNone) return r;
  r.row = row;
  r.column = column;
  if (s->HasChoices) {
    r.kind = CellEditRequest::Choice;
    r.choices = s->Choices;
    const CString text = GetItemText(row, column);
    const auto at = std::find(s->Choices.begin(), s->Choices.end(), text);
    r.index = at == s->Choices.end() ? -1 : static_cast<int>(at - s->Choices.begin());
  } else {
    r.kind = CellEditRequest::Edit;
    r.type = s->Type;
  }
  return r;
}

CellEditRequest CMyListModel::Click(int row, int column, bool rowWasFocused, bool editLabels) const {
  if (row < 0 || row >= RowCount() || column < 0 || !rowWasFocused || !editLabels) return {};
  // Column 0 opens the label edit whatever its setting says; a Tab that reaches it goes through
  // EditorFor and follows the setting.
  if (column == 0) {
    CellEditRequest r;
    r.kind = CellEditRequest::LabelEdit;
    r.row = row;
    r.column = 0;
    return r;
  }
  return EditorFor(row, column);
}

void CMyListModel::RecordEditCell(int row, int column) {
  m_editRow = row;
  m_editColumn = column;
}

CellEditRequest CMyListModel::FirstEditorFrom(int row, int column) const {
  for (int c = column; c < ColumnCount(); ++c) {
    CellEditRequest r = EditorFor(row, c);
    if (r.kind != CellEditRequest::None) return r;
  }
  return {};
}

CellEditRequest CMyListModel::EditNextCell(bool editorExists, bool leftWithTab) {
  const int row = m_editRow;
  const int column = m_editColumn;
  // Cleared before the checks, so the cell is forgotten even when no editor follows.
  m_editRow = m_editColumn = -1;
  if (!editorExists || !leftWithTab || row < 0 || column < 0) return {};
  // With editors on columns 1 and 3 and column 1 recorded, this opens 3, while TabOnList would
  // open 1 again.
  return FirstEditorFrom(row, column + 1);
}

CellEditRequest CMyListModel::TabOnList() const {
  if (m_editRow < 0 || m_editColumn < 0) return {};
  return FirstEditorFrom(m_editRow, m_editColumn);
}
