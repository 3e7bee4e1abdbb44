/*
 * Shows the price overrides, the dialog that copies them from another customer and the modeless
 * cost manager, and offers them to the rules through the override interface. The widgets keep no
 * prices of their own: they draw cells from the model's text, pass typed text back to it and
 * redraw from the result. In the override table one row at a time is in edit, with two line
 * editors laid over its type and amount cells; leaving the row, saving or pressing Return in the
 * amount commits it through the model's checks. The cost manager is refreshed by its model's
 * notice instead.
 */
#include "overridedlgs.h"

#include <QApplication>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include "msgbox.h"
#include "qtdialogs.h"

using vitrel::CCostManagerModel;
using vitrel::COverrideListModel;

namespace {

// Takes the alignment codes of the models' column tables: 1 centres, 2 sets right, and 0 or
// another value sets left.
Qt::Alignment AlignOf(int a) {
  return (a == 1 ? Qt::AlignHCenter : a == 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

// ---- Override prices -------------------------------------------------------

CQuoteList::CQuoteList(COverrideListModel& list, QWidget* parent) : QDialog(parent), m_list(list) {
  setWindowTitle(QStringLiteral("Override Prices"));
  auto* layout = new QVBoxLayout(this);
  m_heading = new QLabel(m_list.Heading().ToQString(), this);
  layout->addWidget(m_heading);
  m_table = new QTableWidget(0, COverrideListModel::kColumns, this);
  m_table->setObjectName(QStringLiteral("overrides"));
  m_table->setHorizontalHeaderLabels(
      {"Item", "Unit", "Description", "Type", "Amount", "Markup", "Price"});
  m_table->verticalHeader()->hide();
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setShowGrid(false);
  const QFontMetrics fm(m_table->font());
  const int w = fm.averageCharWidth();
  int total = 0;
  for (int c = 0; c < COverrideListModel::kColumns; ++c) {
    // The column's characters, but never narrower than its heading.
    const QString heading = m_table->horizontalHeaderItem(c)->text();
    // With an average character of 7 pixels the Type column asks for 3 * 7 + 5 = 26; a heading 28
    // pixels wide needs 28 + 16 = 44 and wins.
    const int width = std::max(w * COverrideListModel::kColumnWidth[c] + 5, fm.horizontalAdvance(heading) + 16);
    m_table->setColumnWidth(c, width);
    total += width;
  }
  m_table->setMinimumSize(total + 30, 320);
  // The filter sees the table's keys before the table does; without it Return, Delete and Tab
  // would keep their ordinary meaning there.
  m_table->installEventFilter(this);
  layout->addWidget(m_table);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("Save Prices"), this);
  save->setObjectName(QStringLiteral("save"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto* copy = new QPushButton(QStringLiteral("Copy From ..."), this);
  copy->setObjectName(QStringLiteral("copy"));
  buttons->addWidget(copy);
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(copy, &QPushButton::clicked, this, &CQuoteList::CopyFrom);
  connect(m_table, &QTableWidget::cellDoubleClicked, this, [this](int, int) { BeginEdit(); });
  // Moving to another row commits the row in edit. When its values are refused, the old row is
  // selected again; that raises this signal once more, but with row equal to m_editRow, so it
  // returns at once.
  connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (m_editRow < 0 || row == m_editRow) return;
    if (CommitEdit())
      EndEdit();
    else
      m_table->selectRow(m_editRow);
  });
  Fill();
}

void CQuoteList::Fill() {
  EndEdit();
  m_table->setRowCount(static_cast<int>(m_list.Rows().size()));
  for (int r = 0; r < m_table->rowCount(); ++r) FillRow(r);
}

// Also runs for the row in edit, after an accepted commit; its type cell is then skipped while the
// editor lies over it.
void CQuoteList::FillRow(int row) {
  QFont f = m_table->font();
  f.setStrikeOut(m_list.Rows()[row].price.Deleted);
  for (int c = 0; c < COverrideListModel::kColumns; ++c) {
    if (c == 3 && m_type && row == m_editRow) continue;
    auto* item = new QTableWidgetItem(m_list.ColumnText(row, c).ToQString());
    item->setTextAlignment(AlignOf(COverrideListModel::kColumnAlign[c]));
    item->setFont(f);
    // The table owns the item and deletes the one it replaces, so a row can be filled repeatedly.
    m_table->setItem(row, c, item);
  }
}

// Opens the editors on the current row once the model allows it. When editing is not allowed, an
// open edit is closed; when the user declines to undelete the row, everything stays as it was.
void CQuoteList::BeginEdit() {
  const int row = m_table->currentRow();
  if (row < 0) return;
  switch (m_list.BeginEdit(row)) {
    case COverrideListModel::BeginResult::NotAllowed:
      EndEdit();
      return;
    case COverrideListModel::BeginResult::StillDeleted:
      return;
    case COverrideListModel::BeginResult::Opened:
      break;
  }
  FillRow(row);  // an undelete shows at once
  // An edit still open is dropped without a commit, since m_type, m_amount and m_editRow can
  // describe only one row.
  EndEdit();
  m_type = new QLineEdit(m_list.EditTypeText(row).ToQString());
  m_type->setObjectName(QStringLiteral("type"));
  m_type->setAlignment(Qt::AlignHCenter);
  m_type->setMaxLength(1);
  m_amount = new QLineEdit(m_list.EditAmountText(row).ToQString());
  m_amount->setObjectName(QStringLiteral("amount"));
  m_amount->setAlignment(Qt::AlignRight);
  for (QLineEdit* e : {m_type, m_amount}) e->installEventFilter(this);
  // Columns 3 and 4 are the type and amount columns of ColumnText, and EndEdit removes the widgets
  // from the same two. The table takes ownership of the editors here.
  m_table->setCellWidget(row, 3, m_type);
  m_table->setCellWidget(row, 4, m_amount);
  m_editRow = row;
  // Both texts are selected, so that typing replaces the old value.
  m_amount->selectAll();
  m_type->selectAll();
  m_type->setFocus();
}

// True means that the row may be left: nothing was in edit, or the model took the values. The
// editors stay open even then, so the callers follow a success with EndEdit.
bool CQuoteList::CommitEdit() {
  if (m_editRow < 0) return true;
  CString type = CString::FromQString(m_type->text());
  type.MakeUpper();
  if (!m_list.CommitEdit(m_editRow, type, CString::FromQString(m_amount->text()))) return false;
  FillRow(m_editRow);
  return true;
}

// Closes the editors without taking their text; storing it is left to CommitEdit. With no row in
// edit it does nothing.
void CQuoteList::EndEdit() {
  if (m_editRow >= 0) {
    const int row = m_editRow;
    m_table->removeCellWidget(row, 3);
    m_table->removeCellWidget(row, 4);
    // The table disposes of the removed editors, so the pointers must not outlive them here. They
    // are reset before FillRow, which would otherwise skip the type cell.
    m_type = m_amount = nullptr;
    m_editRow = -1;
    FillRow(row);
  }
}

// Returning true ends the key here, false passes it on to the watched widget. While a row is in
// edit, Return, Escape and Tab have to end here: passed on, Return could press a button of the
// dialog, Escape would cancel it and Tab would move the focus without the checks.
bool CQuoteList::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
  auto* k = static_cast<QKeyEvent*>(e);
  const int key = k->key();
  if (watched == m_table) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      BeginEdit();
      return true;
    }
    if (key == Qt::Key_Delete) {
      // currentRow is -1 when no cell is current; DeleteRow answers that with false, as it does a
      // declined question, and nothing is redrawn.
      const int row = m_table->currentRow();
      if (m_list.DeleteRow(row)) FillRow(row);
      return true;
    }
    if (key == Qt::Key_Tab) {
      // Found by its object name, so the name given to the button in the constructor has to stay
      // the same, or findChild returns null.
      findChild<QPushButton*>(QStringLiteral("save"))->setFocus();
      return true;
    }
    return false;
  }
  if (watched == m_type) {
    if (key == Qt::Key_Escape) {
      EndEdit();
      return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The keys lead to the amount only from a valid type, because the type decides how the
      // amount is checked.
      if (m_list.ValidateType(CString::FromQString(m_type->text()))) {
        m_amount->setFocus();
        m_amount->selectAll();
      } else {
        m_type->selectAll();
        m_type->setFocus();
      }
      return true;
    }
    return false;
  }
  if (watched == m_amount) {
    // Held back so that they cannot move the table to another row, which would commit the edit.
    if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
    if (key == Qt::Key_Escape) {
      EndEdit();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (CommitEdit())
        EndEdit();
      else if (m_amount)
        m_amount->setFocus();
      return true;
    }
    if (key == Qt::Key_Tab) {
      CString amount = CString::FromQString(m_amount->text());
      // This checks without storing. On success the amount comes back in its stored form, such as
      // a price code padded to four characters, and is shown so before the focus returns to the
      // type.
      if (m_list.ValidateAmount(CString::FromQString(m_type->text()), amount)) {
        m_amount->setText(amount.ToQString());
        m_type->setFocus();
        m_type->selectAll();
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// The open edit is committed first, because Save sees only the model's rows. Refused values keep
// the dialog open with its editors, so that they can be corrected.
void CQuoteList::accept() {
  if (!CommitEdit()) return;
  EndEdit();
  // A failed save is reported by the list and keeps the dialog open with
  // the changes, so that nothing is believed saved that was not.
  if (m_list.Save() == COverrideListModel::SaveResult::Saved) QDialog::accept();
}

// Text still in the editors is dropped before the question, so it does not count as a change;
// answering No leaves the dialog open with no row in edit.
void CQuoteList::reject() {
  EndEdit();
  if (m_list.ConfirmCancel()) QDialog::reject();
}

void CQuoteList::CopyFrom() {
  CopyPricesDlg dlg(m_list, this);
  dlg.exec();
  // Either way the list is read again, dropping edits not saved.
  m_list.Load();
  Fill();
}

CopyPricesDlg::CopyPricesDlg(COverrideListModel& list, QWidget* parent) : QDialog(parent), m_list(list) {
  setWindowTitle(QStringLiteral("Copy Price Overrides From ..."));
  auto* layout = new QVBoxLayout(this);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("sources"));
  m_tree->setColumnCount(3);
  m_tree->setHeaderLabels({"Customer", "Name", "Num Overrides"});
  m_tree->setRootIsDecorated(false);
  m_tree->setColumnWidth(0, 90);
  m_tree->setColumnWidth(1, 230);
  m_tree->setMinimumSize(460, 260);
  for (const CString& line : m_list.CopySources()) {
    // Each line holds customer number, name and count, separated by tabs, in the order of the
    // three columns.
    const QStringList f = line.ToQString().split('\t');
    auto* item = new QTreeWidgetItem(m_tree, f);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  layout->addWidget(m_tree);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(QStringLiteral("Copy Prices"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The dialog stays open when no customer is selected and when the copy fails, which the model
// reports itself. Column 0 holds the customer number that the copy starts from.
void CopyPricesDlg::accept() {
  QTreeWidgetItem* item = m_tree->currentItem();
  if (!item) {
    msgbox::Show("Please select a customer to copy price overrides from");
    return;
  }
  if (m_list.CopyFrom(CString::FromQString(item->text(0)))) QDialog::accept();
}

// ---- Cost manager ------------------------------------------------------------

CCostManagerDlg::CCostManagerDlg(CCostManagerModel& manager, QWidget* parent)
    : QDialog(parent, Qt::Tool), m_manager(manager) {
  setWindowTitle(QStringLiteral("Cost Manager"));
  setModal(false);
  // Closing from the title bar goes through reject and only hides the window, so the object has to
  // survive it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("lines"));
  m_tree->setColumnCount(CCostManagerModel::kColumns);
  QStringList headings;
  for (const char* h : CCostManagerModel::kHeadings) headings << QString::fromLatin1(h);
  m_tree->setHeaderLabels(headings);
  m_tree->header()->setSectionsClickable(false);
  m_tree->setRootIsDecorated(false);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  int width = 0;
  const QFontMetrics fm(m_tree->font());
  for (int c = 0; c < CCostManagerModel::kColumns; ++c) {
    const int w = std::max(CCostManagerModel::kWidths[c], fm.horizontalAdvance(headings[c]) + 14);
    m_tree->setColumnWidth(c, w);
    m_tree->headerItem()->setTextAlignment(c, AlignOf(CCostManagerModel::kAlign[c]));
    width += w;
  }
  m_tree->setMinimumSize(width + 24, 220);
  layout->addWidget(m_tree);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("Total Cost:"), this));
  m_total = new QLabel(this);
  m_total->setObjectName(QStringLiteral("total"));
  bottom->addWidget(m_total);
  bottom->addStretch();
  auto* clear = new QPushButton(QStringLiteral("Clear"), this);
  clear->setDefault(true);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("close"));
  bottom->addWidget(clear);
  bottom->addWidget(close);
  layout->addLayout(bottom);
  connect(clear, &QPushButton::clicked, this, [this] { m_manager.Clear(); });
  // The deletion waits for the event loop, because the button still sending this signal belongs to
  // the window being deleted.
  connect(close, &QPushButton::clicked, this, [this] { deleteLater(); });
  connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
    // An item is editable only for this one edit; OnEdited takes the flag away again. Column 0 is
    // edited whichever column was double-clicked.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_tree->editItem(item, 0);
  });
  connect(m_tree, &QTreeWidget::itemChanged, this, &CCostManagerDlg::OnEdited);
  connect(m_tree, &QTreeWidget::customContextMenuRequested, this, &CCostManagerDlg::OnContextMenu);
  // Made again after Close: the lines kept since, and their total counted afresh.
  m_manager.Recount();
  m_shown = m_manager.Notice().Connect([this] { Show(); });
}

void CCostManagerDlg::FillItem(QTreeWidgetItem* item, int line) {
  for (int c = 0; c < CCostManagerModel::kColumns; ++c) {
    const QString text = m_manager.ColumnText(line, c).ToQString();
    if (item->text(c) != text) item->setText(c, text);
    item->setTextAlignment(c, AlignOf(CCostManagerModel::kAlign[c]));
  }
}

void CCostManagerDlg::Show() {
  // The same lines keep their items, and so the selection and an edit.
  const int lines = static_cast<int>(m_manager.Lines().size());
  // With a different count the old items are all replaced and the selection goes with them: when 5
  // lines become 4, the 5 items are cleared and 4 empty ones are made, then filled below.
  if (m_tree->topLevelItemCount() != lines) {
    m_tree->clear();
    for (int i = 0; i < lines; ++i) new QTreeWidgetItem(m_tree);
  }
  for (int i = 0; i < lines; ++i) FillItem(m_tree->topLevelItem(i), i);
  m_total->setText(m_manager.TotalText().ToQString());
}

void CCostManagerDlg::Select(int line) {
  // topLevelItem gives null outside the list, so a line such as -1 leaves the selection alone.
  if (QTreeWidgetItem* item = m_tree->topLevelItem(line)) m_tree->setCurrentItem(item);
}

void CCostManagerDlg::OnEdited(QTreeWidgetItem* item, int column) {
  // Filling the rows can raise itemChanged too. Without the Showing test those changes would be
  // taken for the user's and sent back to the manager.
  if (m_manager.Notice().Showing() || column != 0) return;
  // Accepted or not, the row then shows what the list holds.
  m_manager.EditPortions(m_tree->indexOfTopLevelItem(item), CString::FromQString(item->text(0)));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void CCostManagerDlg::OnContextMenu(const QPoint& at) {
  // Looked up near the left edge at the height of the click, so that the row counts and not the
  // column.
  QTreeWidgetItem* item = m_tree->itemAt(QPoint(5, at.y()));
  if (!item) return;
  // Made current first, so that the line is marked while its removal is dealt with.
  m_tree->setCurrentItem(item);
  m_manager.AskRemove(m_tree->indexOfTopLevelItem(item));
}

void CCostManagerDlg::reject() {
  // Escape hides the window; it stays made until Close.
  m_cancelled = true;
  hide();
}

namespace {

class CQtOverrideUi : public vitrel::COverrideUi {
 public:
  // Blocks until the dialog is closed. 1 stands for an accepted dialog, which takes a successful
  // save, and 2 for a cancelled one.
  int RunOverrideList(COverrideListModel& list, void* parent) override {
    if (!qApp) throw std::runtime_error("no application");
    // The cast cannot check its argument: parent has to be a QWidget pointer passed as void*, or
    // null for a dialog without a parent.
    CQuoteList dlg(list, static_cast<QWidget*>(parent));
    return dlg.exec() == QDialog::Accepted ? 1 : 2;
  }
  void ShowCostManager(CCostManagerModel& manager, void* parent, int selectLine) override {
    if (!qApp) throw std::runtime_error("no application");
    // The QPointer is null at first and again after the window was deleted. While a window exists
    // it is shown again, and the manager and parent passed in are not used.
    if (!m_window) {
      m_window = new CCostManagerDlg(manager, static_cast<QWidget*>(parent));
    }
    // A window hidden by Escape still carries the cancelled mark, so it is cleared before the
    // window is shown again.
    m_window->ClearCancelled();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->Select(selectLine);
  }

 private:
  QPointer<CCostManagerDlg> m_window;
};

}  // namespace

void InstallQtOverrideUi() {
  // Static, so that the address handed over stays valid after the return and the cost manager
  // window is remembered between calls.
  static CQtOverrideUi ui;
  vitrel::InstallOverrideUi(&ui);
}
