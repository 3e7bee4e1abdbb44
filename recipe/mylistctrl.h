// The recipe program's report list: the styled list with a copy of every
// cell's text, sorting by a clicked heading and cells edited in place (an
// edit box for text and numbers, a choice list), its rules CMyListModel's.
// It is also a list source, so that CListCtrlPrint prints what it shows.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <optional>

#include "editrules.h"
#include "mylistmodel.h"
#include "styledlist.h"

class CMyListCtrl;

// The control id both in-place editors carry (their object name).
constexpr int kInPlaceEditorId = 1001010;

// What an in-place editor reports when it ends: its cell, and its text
// (none when it was left with Escape).
struct CellEditEnd {
  int row = -1;
  int column = -1;
  std::optional<CString> text;
};

// An edit box over one cell; integer and decimal cells undo a keystroke
// that leaves a number that does not read. It reports once when it loses
// the focus, then deletes itself.
class CInPlaceEdit : public QLineEdit {
  Q_OBJECT
 public:
  CInPlaceEdit(CMyListCtrl* list, int row, int column, const CString& text, int mode);
  bool LeftWithTab() const { return m_model.LeftWithTab(); }
  bool Cancelled() const { return m_model.Cancelled(); }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void Widen();
  void End();

  CMyListCtrl* m_list;
  CInPlaceEditModel m_model;
  bool m_ended = false;
};

// A choice list over one cell.
class CInPlaceList : public QComboBox {
  Q_OBJECT
 public:
  CInPlaceList(CMyListCtrl* list, int row, int column, const std::vector<CString>& choices, int index);
  bool Cancelled() const { return m_cancelled; }
  void hidePopup() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void End();

  CMyListCtrl* m_list;
  int m_row;
  int m_column;
  bool m_cancelled = false;
  bool m_ended = false;
};

class CMyListCtrl : public CListCtrlStyled, public CListSource {
  Q_OBJECT
 public:
  explicit CMyListCtrl(QWidget* parent = nullptr);
  ~CMyListCtrl() override;

  // The owner's settings: whether headings sort, whether cells edit.
  void SetSortable(bool sortable) { m_model.SetSortable(sortable); }
  void SetEditLabels(bool edit) { m_editLabels = edit; }
  bool EditLabels() const { return m_editLabels; }

  // Counts the column, then the styled list's insert (format: kColumnLeft,
  // kColumnRight or kColumnCenter).
  int InsertColumn(int position, const CString& heading, int format, int width);
  void SetColumnType(int column, int type) { m_model.SetColumnType(column, type); }
  void SetColumnChoices(int column, const std::vector<CString>& choices) { m_model.SetColumnChoices(column, choices); }
  // Appends a row with a text per counted column; answers the row.
  int AddItem(const std::vector<CString>& texts);
  bool SetItemText(int row, int column, const CString& text);
  CString GetItemText(int row, int column) const { return m_model.GetItemText(row, column); }
  uintptr_t GetItemData(int row) const { return m_model.GetItemData(row); }
  bool SetItemData(int row, uintptr_t data) { return m_model.SetItemData(row, data); }
  bool DeleteRow(int row);
  void DeleteAllRows();
  void SortByColumn(int column, bool ascending);

  // Open an editor over a cell; false when the cell cannot be shown, the
  // column does not exist or is too narrow.
  bool ShowInPlaceEdit(int row, int column, int type);
  bool ShowInPlaceList(int row, int column, const std::vector<CString>& choices, int index);
  // An editor's end: the default sets the cell's text (unless it was left
  // with Escape) and goes on to the next editable cell after Tab. A derived
  // list replaces it with its own handling.
  virtual void EndCellEdit(const CellEditEnd& end);
  // The editing continuation after an editor ended.
  void EditNextCell();

  // The rows were sorted (by a heading or SortByColumn): row i is the one
  // that was order[i]. A derived list keeps its own rows in step.
  virtual void RowsReordered(const std::vector<int>& /*order*/) {}

  // The editor now open, or null.
  QWidget* Editor() const { return m_editor; }
  const CMyListModel& Model() const { return m_model; }

  int RowCount() const override { return m_model.RowCount(); }
  int ColumnCount() const override { return m_model.ColumnCount(); }
  ListColumn Column(int column) const override;
  CString CellText(int row, int column) const override { return m_model.GetItemText(row, column); }

  // Called by the editors: the end notification, reflected to the list.
  void EditorEnded(QWidget* editor, const CellEditEnd& end);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool event(QEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  bool Open(const CellEditRequest& request);
  // The cell's box on the viewport: false when the row cannot be shown.
  bool CellPlace(int row, int column, int& left, int& top, int& bottom);
  bool TabOrEnterOnList();

  CMyListModel m_model;
  bool m_editLabels = false;
  QPointer<QWidget> m_editor;
  bool m_editorTabbed = false;  // the tab flag of the editor that ended last
};
