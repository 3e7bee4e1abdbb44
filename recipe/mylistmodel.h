// The rules of the recipe program's editable report list, apart from its
// widget (CMyListCtrl): the editing setting of each column, a copy of every
// cell's text with the owner's data word per row, sorting by a clicked
// column, and what a click, Tab or the end of an in-place editor opens next.
#pragma once

#include <cstdint>
#include <vector>

#include "listsource.h"

// The in-place editor of a column.
enum ColumnEditor : int { kEditNone = 0, kEditText = 1, kEditChoice = 2, kEditInteger = 3, kEditDecimal = 4 };

class CColumnStatus {
 public:
  int Column = -1;
  int Type = kEditNone;
  bool HasChoices = false;
  std::vector<CString> Choices;
};

// An editor to open over a cell, or none.
struct CellEditRequest {
  enum Kind { None, LabelEdit, Edit, Choice };
  Kind kind = None;
  int row = -1;
  int column = -1;
  int type = kEditNone;          // Edit: the column's editor type
  std::vector<CString> choices;  // Choice: the entries
  int index = -1;                // Choice: the entry equal to the cell's text, -1 for none
  bool operator==(const CellEditRequest&) const = default;
};

// How the texts of a sorted column compare, decided by the list's first
// row: numbers (empty or all digits), dates ("mm/dd/yyyy", and the list's
// own "mm/dd/yy"), or text in the user's locale.
enum class SortKind { Number, Date, Text };
SortKind SortKindOf(const CString& firstRowText);
// <0, 0 or >0 as a sorts before, with or after b in ascending order.
int CompareCells(const CString& a, const CString& b, SortKind kind);

class CMyListModel : public CListSource {
 public:
  // Counts the column; texts of existing rows get an empty cell there.
  int InsertColumn(int position, const CString& heading, int format, int width);
  void SetColumnWidth(int column, int width);
  // Finds the column's setting or appends one: the type, no choices.
  void SetColumnType(int column, int type);
  // Finds or appends the setting: type 2 with the choices, 1 without any.
  void SetColumnChoices(int column, const std::vector<CString>& choices);
  // The first setting of the column, or null.
  const CColumnStatus* Setting(int column) const;

  // Appends a row with a text per counted column (missing ones empty);
  // answers the row.
  int AddItem(const std::vector<CString>& texts);
  bool SetItemText(int row, int column, const CString& text);
  CString GetItemText(int row, int column) const;
  uintptr_t GetItemData(int row) const;
  bool SetItemData(int row, uintptr_t data);
  bool DeleteRow(int row);
  void DeleteAllRows();

  void SetSortable(bool sortable) { m_sortable = sortable; }
  bool Sortable() const { return m_sortable; }
  int SortColumn() const { return m_sortColumn; }
  bool SortAscending() const { return m_sortAscending; }
  // Records the column and direction and sorts the rows (equal texts keep
  // their order). Answers the new order: row i is the row that was
  // order[i].
  std::vector<int> SortByColumn(int column, bool ascending);
  // A click on a heading: nothing (an empty order) unless the list is
  // sortable; else the reverse direction on the sort column, ascending on
  // another.
  std::vector<int> HeadingClicked(int column);

  // What a click on a cell opens: nothing on the first click of a row
  // (it only selects), the label edit on column 0, the column's editor on
  // the others when the list edits labels.
  CellEditRequest Click(int row, int column, bool rowWasFocused, bool editLabels) const;
  // The editor of a cell by its column's setting (none for type 0).
  CellEditRequest EditorFor(int row, int column) const;
  // The cell whose in-place editor was last opened (both -1 for none).
  void RecordEditCell(int row, int column);
  int EditRow() const { return m_editRow; }
  int EditColumn() const { return m_editColumn; }
  // The continuation after an editor ended: the recorded cell is taken and
  // cleared; the next editable column to its right opens when the editor
  // was left with Tab.
  CellEditRequest EditNextCell(bool editorExists, bool leftWithTab);
  // Tab or Enter on the list itself while a cell is recorded: the first
  // editable column at or right of the recorded one.
  CellEditRequest TabOnList() const;

  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  int ColumnCount() const override { return static_cast<int>(m_columns.size()); }
  ListColumn Column(int column) const override;
  CString CellText(int row, int column) const override { return GetItemText(row, column); }

 private:
  struct Row {
    std::vector<CString> texts;
    uintptr_t data = 0;
  };
  CColumnStatus& SettingFor(int column);
  CellEditRequest FirstEditorFrom(int row, int column) const;

  std::vector<CColumnStatus> m_settings;
  std::vector<ListColumn> m_columns;
  std::vector<Row> m_rows;
  int m_sortColumn = -1;
  bool m_sortAscending = true;
  bool m_sortable = false;
  int m_editRow = -1;
  int m_editColumn = -1;
};
