/*
 * Places an editor widget over a list cell and carries what it held back into the list. A click,
 * or Tab or Enter on the list, gets a CellEditRequest from m_model, and Open turns it into an edit
 * box or a choice list. An editor ends when it loses the focus, so the closing keys only move the
 * focus to the list; End then reports through EditorEnded to EndCellEdit, which goes on to
 * EditNextCell. Cell texts live both in m_model and in the widget's rows, and a change goes to the
 * model first so that a refusal leaves both alike.
 */
#include "mylistctrl.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTimer>

namespace {

// The centre flag is tested first, so it wins over the right flag; a format with neither is
// left-aligned.
Qt::Alignment AlignmentOf(int format) {
  if (format & kColumnCenter) return Qt::AlignHCenter;
  if (format & kColumnRight) return Qt::AlignRight;
  return Qt::AlignLeft;
}

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

QString EditorName() { return QString::number(kInPlaceEditorId); }

}  // namespace

// ---- CInPlaceEdit -----------------------------------------------------------------

CInPlaceEdit::CInPlaceEdit(CMyListCtrl* list, int row, int column, const CString& text, int mode)
    : QLineEdit(list->viewport()), m_list(list), m_model(row, column, text, mode) {
  setObjectName(EditorName());
  setFont(list->font());
  setFrame(true);
  // Pasting through a menu or a drop would pass by the number rule.
  setContextMenuPolicy(Qt::NoContextMenu);
  setAcceptDrops(false);
  setText(text.ToQString());
  selectAll();
}

bool CInPlaceEdit::event(QEvent* e) {
  // Tab ends the edit here, before the focus chain moves on.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      // The flag must be set before the focus moves: setFocus can run focusOutEvent and End at
      // once, and EditorEnded reads LeftWithTab there. Shift+Tab sets the same flag as Tab.
      m_model.Tab();
      m_list->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  // Enter, Delete, Escape and Ctrl keys are the box's own, not the dialog's.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (IsEnter(k->key()) || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Delete ||
        (k->modifiers() & Qt::ControlModifier)) {
      // Accepting the override makes Qt send the key on as an ordinary key press to this box
      // instead of triggering a shortcut.
      e->accept();
      return true;
    }
  }
  return QLineEdit::event(e);
}

// A character is typed first and the whole resulting text judged afterwards, so the rule sees
// insertions in the middle and replaced selections alike. If "12" with the caret at 2 becomes
// "12x" and Accept refuses it, "12" is put back with the caret at 2.
void CInPlaceEdit::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    m_model.Escape();
    m_list->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (IsEnter(e->key())) {
    m_list->setFocus(Qt::OtherFocusReason);
    return;
  }
  const QString typed = e->text();
  // Arrow keys and the like carry no text; they and Backspace go straight to the line edit, with
  // neither the check nor the widening.
  const bool character = !typed.isEmpty() && e->key() != Qt::Key_Backspace && typed != "\n";
  if (!character) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  // Without a selection selectionStart is -1, so the caret stands in as an empty range.
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
  m_model.Remember(CString::FromQString(text()), {start, end});
  QLineEdit::keyPressEvent(e);
  const int caret = cursorPosition();
  if (!m_model.Accept(CString::FromQString(text()), {caret, caret})) {
    const CInPlaceEditModel::Selection back = m_model.RememberedSelection();
    setText(m_model.RememberedText().ToQString());
    // setText drops the selection and moves the caret to the end, so both have to be restored
    // after it.
    setSelection(back.start, back.end - back.start);
    if (back.start == back.end) setCursorPosition(back.end);
  }
  Widen();
}

// Measures with the list's font, which the constructor also gave the box. Only the width changes;
// position and height stay those of the cell.
void CInPlaceEdit::Widen() {
  const int textWidth = QFontMetrics(m_list->font()).horizontalAdvance(text());
  resize(WidenedEditWidth(width(), textWidth, x(), m_list->viewport()->width()), height());
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  End();
}

void CInPlaceEdit::End() {
  if (m_ended) return;
  // Set before anything else, because hiding the box can bring another loss of focus and the end
  // must be reported once.
  m_ended = true;
  CellEditEnd end{m_model.Row(), m_model.Column(), m_model.EndText(CString::FromQString(text()))};
  hide();
  m_list->EditorEnded(this, end);
  // The box is still inside its own event handler here, so it cannot be deleted directly.
  deleteLater();
}

// ---- CInPlaceList -----------------------------------------------------------------

CInPlaceList::CInPlaceList(CMyListCtrl* list, int row, int column, const std::vector<CString>& choices, int index)
    : QComboBox(list->viewport()), m_list(list), m_row(row), m_column(column) {
  setObjectName(EditorName());
  setFont(list->font());
  setEditable(false);
  for (const CString& c : choices) addItem(c.ToQString());
  // With an index of -1 nothing is selected, and End reports no text unless the user picks a
  // choice.
  setCurrentIndex(index);
}

void CInPlaceList::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    m_cancelled = true;
    m_list->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (IsEnter(e->key())) {
    m_list->setFocus(Qt::OtherFocusReason);
    return;
  }
  QComboBox::keyPressEvent(e);
}

// The focus moves from the event loop rather than here, so that the combo box can finish taking
// over the picked choice before End reads currentText.
void CInPlaceList::hidePopup() {
  QComboBox::hidePopup();
  // Closing the drop-down part ends the choice.
  if (!m_ended)
    QTimer::singleShot(0, m_list, [list = QPointer<CMyListCtrl>(m_list)] {
      if (list) list->setFocus(Qt::OtherFocusReason);
    });
}

void CInPlaceList::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  // Its own drop-down part takes the focus while it is open.
  if (e->reason() == Qt::PopupFocusReason || view()->isVisible()) return;
  End();
}

void CInPlaceList::End() {
  if (m_ended) return;
  m_ended = true;
  CellEditEnd end{m_row, m_column, std::nullopt};
  // Escape and an empty selection both report no text, which EndCellEdit takes as leaving the cell
  // alone.
  if (!m_cancelled && currentIndex() >= 0) end.text = CString::FromQString(currentText());
  hide();
  m_list->EditorEnded(this, end);
  deleteLater();
}

// ---- CMyListCtrl ------------------------------------------------------------------

CMyListCtrl::CMyListCtrl(QWidget* parent) : CListCtrlStyled(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The item view's own editors stay off; cells are edited only through Open.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionsClickable(true);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const std::vector<int> order = m_model.HeadingClicked(column);
    if (order.empty()) return;
    // An order of {2, 0, 1} puts the former row 2 on top. The widget's rows move before
    // RowsReordered, so a derived list is told when they already stand in the new order.
    ReorderItems(order);
    RowsReordered(order);
  });
}

CMyListCtrl::~CMyListCtrl() = default;

int CMyListCtrl::InsertColumn(int position, const CString& heading, int format, int width) {
  const int at = m_model.InsertColumn(position, heading, format, width);
  // Uses the position the model answered, not the one asked for, so that column numbers agree in
  // both.
  return CListCtrlStyled::InsertColumn(at, heading, AlignmentOf(format), width);
}

ListColumn CMyListCtrl::Column(int column) const {
  ListColumn c = m_model.Column(column);
  // The user can drag a heading, so the width is read from the widget; the rest comes from the
  // model.
  if (column >= 0 && column < columnCount()) c.width = columnWidth(column);
  return c;
}

int CMyListCtrl::AddItem(const std::vector<CString>& texts) {
  const int row = m_model.AddItem(texts);
  CListCtrlStyled::InsertItem(row, m_model.GetItemText(row, 0));
  for (int c = 1; c < m_model.ColumnCount(); ++c) CListCtrlStyled::SetItemText(row, c, m_model.GetItemText(row, c));
  return row;
}

bool CMyListCtrl::SetItemText(int row, int column, const CString& text) {
  if (!m_model.SetItemText(row, column, text)) return false;
  return CListCtrlStyled::SetItemText(row, column, text);
}

bool CMyListCtrl::DeleteRow(int row) {
  if (!m_model.DeleteRow(row)) return false;
  return DeleteItem(row);
}

void CMyListCtrl::DeleteAllRows() {
  m_model.DeleteAllRows();
  DeleteAllItems();
}

void CMyListCtrl::SortByColumn(int column, bool ascending) {
  const std::vector<int> order = m_model.SortByColumn(column, ascending);
  ReorderItems(order);
  RowsReordered(order);
}

// Scrolls the cell into sight and only then measures it, since scrolling changes the coordinates.
// That scrolling can end an open editor through scrollContentsBy.
bool CMyListCtrl::CellPlace(int row, int column, int& left, int& top, int& bottom) {
  QTreeWidgetItem* item = topLevelItem(row);
  if (!item || column < 0 || column >= columnCount()) return false;
  scrollToItem(item, QAbstractItemView::EnsureVisible);
  const QRect r = visualItemRect(item);
  if (!r.isValid() || r.bottom() < 0 || r.top() > viewport()->height()) return false;
  // A cell left of the view scrolls it into sight.
  left = header()->sectionViewportPosition(column);
  if (left < 0 || left > viewport()->width()) {
    // With the bar at 100 and the cell at -40, the bar goes to 60 and the cell to 0. The bar stops
    // at its range, so the position is read again.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
    left = header()->sectionViewportPosition(column);
  }
  top = r.top();
  // QRect::bottom is the last row of pixels inside: a row at 20 with height 18 gives 37, and 38
  // here, so that bottom - top is the height.
  bottom = r.bottom() + 1;
  return true;
}

bool CMyListCtrl::ShowInPlaceEdit(int row, int column, int type) {
  int left = 0, top = 0, bottom = 0;
  if (!CellPlace(row, column, left, top, bottom)) return false;
  const std::optional<CellBox> box = InPlaceEditBox(left, columnWidth(column), top, bottom, viewport()->width());
  if (!box) return false;
  auto* edit = new CInPlaceEdit(this, row, column, m_model.GetItemText(row, column), InPlaceModeFor(type));
  const Qt::Alignment align = AlignmentOf(m_model.Column(column).format);
  edit->setAlignment(align | Qt::AlignVCenter);
  edit->setGeometry(box->left, box->top, box->right - box->left, box->bottom - box->top);
  m_editor = edit;
  m_model.RecordEditCell(row, column);
  edit->show();
  edit->setFocus(Qt::OtherFocusReason);
  return true;
}

bool CMyListCtrl::ShowInPlaceList(int row, int column, const std::vector<CString>& choices, int index) {
  int left = 0, top = 0, bottom = 0;
  if (!CellPlace(row, column, left, top, bottom)) return false;
  const int rowHeight = bottom - top;
  const std::optional<CellBox> box = InPlaceListBox(left, columnWidth(column), top, bottom, rowHeight,
                                                    static_cast<int>(choices.size()), viewport()->width());
  if (!box) return false;
  auto* list = new CInPlaceList(this, row, column, choices, index);
  // The selection field is a row high over its own cell; its list drops
  // below it, as wide as the box (wider to the left when it scrolls), so
  // that the field leaves the cell before it in sight.
  const int fieldLeft = std::max(box->left, left - 1);
  list->setFrame(false);
  // With the cell at 100 and a box from 60 to 220, the field starts at 99 and is 121 wide, while
  // the drop-down part is at least 160 wide.
  list->setGeometry(fieldLeft, box->top, box->right - fieldLeft, rowHeight);
  list->view()->setMinimumWidth(box->right - box->left);
  m_editor = list;
  m_model.RecordEditCell(row, column);
  list->show();
  list->setFocus(Qt::OtherFocusReason);
  return true;
}

bool CMyListCtrl::Open(const CellEditRequest& r) {
  switch (r.kind) {
    case CellEditRequest::None: return false;
    case CellEditRequest::LabelEdit: return ShowInPlaceEdit(r.row, 0, kEditText);
    case CellEditRequest::Edit: return ShowInPlaceEdit(r.row, r.column, r.type);
    case CellEditRequest::Choice: return ShowInPlaceList(r.row, r.column, r.choices, r.index);
  }
  return false;
}

void CMyListCtrl::EditorEnded(QWidget* editor, const CellEditEnd& end) {
  auto* edit = qobject_cast<CInPlaceEdit*>(editor);
  // Must be set before EndCellEdit, as EditNextCell reads it. A choice list fails the cast and so
  // never counts as left with Tab.
  m_editorTabbed = edit && edit->LeftWithTab();
  EndCellEdit(end);
  // Cleared only after EndCellEdit, because EditNextCell passes on whether an editor is held. The
  // comparison keeps a newer editor that has already taken the place of this one.
  if (m_editor == editor) m_editor = nullptr;
}

void CMyListCtrl::EndCellEdit(const CellEditEnd& end) {
  if (end.text) SetItemText(end.row, end.column, *end.text);
  EditNextCell();
}

void CMyListCtrl::EditNextCell() {
  const CellEditRequest next = m_model.EditNextCell(m_editor != nullptr, m_editorTabbed);
  if (next.kind == CellEditRequest::None) return;
  // Opened once the ending editor has let go of the focus.
  QTimer::singleShot(0, this, [this, next] { Open(next); });
}

void CMyListCtrl::mousePressEvent(QMouseEvent* e) {
  // Read before the base class handles the press, which can make the clicked row current;
  // afterwards a first click could not be told from one on the row already focused.
  const int focused = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
  CListCtrlStyled::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  const QModelIndex at = indexAt(e->position().toPoint());
  if (!at.isValid()) return;
  const CellEditRequest r = m_model.Click(at.row(), at.column(), at.row() == focused, m_editLabels);
  Open(r);
}

bool CMyListCtrl::TabOrEnterOnList() {
  if (m_model.EditRow() < 0) return false;
  if (parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
  return Open(m_model.TabOnList());
}

bool CMyListCtrl::event(QEvent* e) {
  // Without a recorded edit row Tab falls through to the base class and moves the focus as usual.
  // With one, the key is used up even if no editor opens.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab && m_model.EditRow() >= 0) {
    TabOrEnterOnList();
    return true;
  }
  return CListCtrlStyled::event(e);
}

void CMyListCtrl::keyPressEvent(QKeyEvent* e) {
  if (IsEnter(e->key()) && m_model.EditRow() >= 0) {
    TabOrEnterOnList();
    return;
  }
  CListCtrlStyled::keyPressEvent(e);
}

void CMyListCtrl::scrollContentsBy(int dx, int dy) {
  // Scrolling ends an open editor first: it would not move with its cell.
  if (m_editor) setFocus(Qt::OtherFocusReason);
  CListCtrlStyled::scrollContentsBy(dx, dy);
}
