/*
 * Shows the rows of the ingredient model in an editable list and passes the user's clicks and
 * finished edits to it. An action goes to the model first, and the list's own rows change
 * according to the answer, so list row and model row keep the same index. ShowRow copies one model
 * row into the list. InsertMenuColumns has to run before lines are added, because ShowRow fills
 * just the columns that exist.
 */
#include "menulistctrl.h"

#include <QMouseEvent>
#include <QTimer>

namespace {

struct ColumnSpec {
  const char* heading;
  int width;
  int format;
  int editor;
};

// clang-format off
const ColumnSpec kColumns[kMenuColumnCount] = {
    {"Item",        80,  kColumnLeft,  kEditNone},  // the label edit
    {"Unit",        35,  kColumnLeft,  kEditText},  // set per line
    {"Description", 240, kColumnLeft,  kEditText},
    {"Brand",       75,  kColumnLeft,  kEditNone},
    {"Item Cost",   70,  kColumnRight, kEditDecimal},
    {"Ptn/Item",    70,  kColumnRight, kEditDecimal},
    {"Ptn Cost",    70,  kColumnRight, kEditNone},
    {"Ptn Type",    70,  kColumnRight, kEditChoice},
    {"Ptns",        45,  kColumnRight, kEditDecimal},
    {"Recipe Cost", 80,  kColumnRight, kEditNone},
    {"FC %",        65,  kColumnRight, kEditNone},
};
// clang-format on

}  // namespace

CMenuListCtrl::CMenuListCtrl(QWidget* parent, MenuListPorts ports) : CMyListCtrl(parent), m_model(std::move(ports)) {
  SetEditLabels(true);
  // The model's change reports leave as the lineChanged signal, with the code passed through
  // unchanged.
  m_model.SetChangeHandler([this](int what) { emit lineChanged(what); });
}

void CMenuListCtrl::InsertMenuColumns() {
  // Comes first because the choices of the portion type column are taken from the list built here.
  m_model.BuildPortionTypes();
  for (int c = 0; c < kMenuColumnCount; ++c) {
    InsertColumn(c, kColumns[c].heading, kColumns[c].format, kColumns[c].width);
    if (c == kMenuPortionType)
      SetColumnChoices(c, m_model.PortionTypeNames());
    else
      SetColumnType(c, kColumns[c].editor);
  }
}

void CMenuListCtrl::ShowRow(int row) {
  const ListColour text = Colours().Text;
  for (int c = 0; c < kMenuColumnCount && c < ColumnCount(); ++c) {
    const MenuCellPaint& p = m_model.Cell(row, c);
    SetItemText(row, c, p.text);
    if (!p.styled) continue;
    // The normal colour is written too, so a cell that was red loses the red once its value
    // matches the default again.
    SetSubItemTextColour(row, c, p.red ? kChangedRed : text);
    SetSubItemStyle(row, c, p.style, true);
  }
  // Stores the model's line slot, which stays with the line when rows are sorted or deleted,
  // unlike the row number.
  SetItemData(row, static_cast<uintptr_t>(m_model.LineOf(row)));
}

// The editor belongs to the whole column, so it fits just the line last given to the model's
// SetUnitChoices.
void CMenuListCtrl::ApplyUnitColumn() {
  const MenuUnitColumn& u = m_model.UnitColumn();
  switch (u.kind) {
    case MenuUnitColumn::FreeText: SetColumnType(kMenuUnit, kEditText); break;
    case MenuUnitColumn::Fixed: SetColumnType(kMenuUnit, kEditNone); break;
    case MenuUnitColumn::Choices: SetColumnChoices(kMenuUnit, u.choices); break;
  }
}

int CMenuListCtrl::AddLine(const CString& item, const CString& unit, const CString& description, double cost,
                           double portionsPerItem, const CString& portionType, double portions) {
  const int row = m_model.AddLine(item, unit, description, cost, portionsPerItem, portionType, portions);
  if (row < 0) return row;
  // The model has appended its row at the end; the list adds its own row to match before ShowRow
  // fills in the cells.
  AddItem({m_model.Cell(row, kMenuItem).text});
  ShowRow(row);
  return row;
}

void CMenuListCtrl::SetSellPrice(double price) {
  if (!m_model.SetSellPrice(price)) return;
  // The food cost percentage of every line depends on the sell price, so all rows are redrawn.
  for (int row = 0; row < m_model.RowCount(); ++row) ShowRow(row);
}

int CMenuListCtrl::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  // The selection need not come in row order, so the lowest index is searched for: rows 4 and 2
  // selected give 2.
  int first = -1;
  for (QTreeWidgetItem* item : selected) {
    const int row = indexOfTopLevelItem(item);
    if (first < 0 || row < first) first = row;
  }
  return first;
}

bool CMenuListCtrl::GetSelectedLine(CMenuItemDetail& out) const { return m_model.GetLineDetail(SelectedRow(), out); }

bool CMenuListCtrl::DeleteSelectedLine() {
  const int row = SelectedRow();
  // The model asks the user for confirmation; a refusal leaves both the model and the list as they
  // were.
  if (row < 0 || !m_model.DeleteLine(row)) return false;
  DeleteRow(row);
  return true;
}

void CMenuListCtrl::ClearLines() {
  m_model.ClearLines();
  DeleteAllRows();
}

bool CMenuListCtrl::ReloadLineDefaults(int row, const CString& item, const CString& unit) {
  if (!m_model.ReloadLineDefaults(row, item, unit)) return false;
  ShowRow(row);
  return true;
}

// Keeps the model's rows in step with the list's after a reordering, as later calls address both
// by row index.
void CMenuListCtrl::RowsReordered(const std::vector<int>& order) { m_model.RowsReordered(order); }

void CMenuListCtrl::mousePressEvent(QMouseEvent* e) {
  // The unit column's editor is the clicked line's, set before the click
  // may open it.
  const QModelIndex at = indexAt(e->position().toPoint());
  if (at.isValid()) {
    m_model.SetUnitChoices(at.row());
    ApplyUnitColumn();
  }
  CMyListCtrl::mousePressEvent(e);
}

void CMenuListCtrl::EndCellEdit(const CellEditEnd& end) {
  const MenuEditOutcome out = m_model.EndLabelEdit(end.row, end.column, end.text);
  // The model has already dropped its row, so ShowRow must not run here: the index now means the
  // following line or none.
  if (out.removeRow) {
    DeleteRow(end.row);
    EditNextCell();
    return;
  }
  ShowRow(end.row);
  if (out.unitColumnChanged) ApplyUnitColumn();
  if (out.selectRow && end.row < topLevelItemCount()) setCurrentItem(topLevelItem(end.row));
  if (out.focusList) setFocus(Qt::OtherFocusReason);
  EditNextCell();
  if (out.reopenItemCell) {
    const int row = end.row;
    // Delayed until control is back in the event loop, after this edit has finished closing.
    // Passing `this` as context drops the call if the list is destroyed first.
    QTimer::singleShot(0, this, [this, row] { ShowInPlaceEdit(row, kMenuItem, kEditText); });
  }
}
