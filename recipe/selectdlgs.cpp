/*
 * Shows the recipe selection and the item selection as Qt dialogs whose state lives in their
 * models. Clicks, keys and current-row changes go to the model; its change notice then calls
 * Show(), which brings the list's selection back in line. List rows and model rows are matched by
 * index, so both must keep the same order. A dialog is accepted only when the model's Ok() has
 * stored a choice. UseQtItemSelection wraps the item dialog in a function the ingredient list can
 * call.
 */
#include "selectdlgs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "beep.h"
#include "dlu.h"

namespace {

void StyleList(CMyListCtrl& list) {
  list.setSelectionMode(QAbstractItemView::SingleSelection);
  list.setSelectionBehavior(QAbstractItemView::SelectRows);
  list.setRootIsDecorated(false);
  list.setAllColumnsShowFocus(true);
}

// The colour follows the row's position, not its content, so it is set for the number AddItem
// returned.
void Band(CMyListCtrl& list, int row) {
  list.SetRowBackground(row, BandOf(row));
  list.SetRowStyle(row, kListBackColour, true);
}

// Clearing comes first, so -1 or a row past the end leaves nothing selected. Setting the current
// item makes the list signal a change, which is why the dialogs' handlers check Showing().
void SelectOnly(CMyListCtrl& list, int row) {
  list.clearSelection();
  if (row < 0 || row >= list.topLevelItemCount()) return;
  QTreeWidgetItem* item = list.topLevelItem(row);
  list.setCurrentItem(item);
  item->setSelected(true);
  list.scrollToItem(item);
}

// Qt passes a null item when the list has no current row; it becomes -1, which the models take as
// no selection.
int RowOf(const CMyListCtrl& list, QTreeWidgetItem* item) { return item ? list.indexOfTopLevelItem(item) : -1; }

// `c` is written only for a letter, and is upper case with or without Shift: Key_C gives 'A' + 2 =
// 'C'. With Ctrl or Alt held a letter falls through to Other, so shortcuts do not feed the
// type-ahead.
SelectKey KeyOf(const QKeyEvent& k, char& c) {
  const int key = k.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z && !(k.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    c = static_cast<char>('A' + (key - Qt::Key_A));
    return SelectKey::Letter;
  }
  switch (key) {
    case Qt::Key_Space: return SelectKey::Space;
    case Qt::Key_F3: return SelectKey::F3;
    case Qt::Key_Return:
    case Qt::Key_Enter: return SelectKey::Enter;
    case Qt::Key_Escape: return SelectKey::Escape;
    case Qt::Key_End: return SelectKey::End;
    case Qt::Key_Home: return SelectKey::Home;
    case Qt::Key_Up: return SelectKey::Up;
    case Qt::Key_Down: return SelectKey::Down;
    default: return SelectKey::Other;
  }
}

}  // namespace

// ---- CRecipeSelect ----------------------------------------------------------------

CRecipeSelect::CRecipeSelect(const CString& customer, QWidget* parent)
    : QDialog(parent), m_model(customer), m_list(new CRecipeSelectList(m_model, this)) {
  setWindowTitle("Select Recipe to Edit");
  resize(Dlu(0, 0, 352, 137).size());
  m_list->setObjectName("id1021");
  StyleList(*m_list);
  // Sorting moves the rows in the list; CRecipeSelectList passes the new order to the model, which
  // keeps the indexes matched.
  m_list->SetSortable(true);
  m_list->InsertColumn(0, "Recipe ID", kColumnLeft, 100);
  m_list->InsertColumn(1, "Description", kColumnLeft, 220);
  m_list->InsertColumn(2, "Last DT", kColumnLeft, 80);
  // Show() reads the key back from column 3 to compare the list with the model, so this column
  // must keep its place.
  m_list->InsertColumn(3, "Recipe Number", kColumnLeft, 100);

  auto* edit = new QPushButton("Edit Selected Recipe", this);
  edit->setObjectName("id1");
  edit->setDefault(true);
  auto* remove = new QPushButton("Delete Selected Recipe", this);
  remove->setObjectName("id1031");
  auto* create = new QPushButton("Create New Recipe", this);
  create->setObjectName("id2");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(edit);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(create);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);

  connect(edit, &QPushButton::clicked, this, [this] { Edit(); });
  // Rejecting is the answer for a new recipe, so Escape ends the dialog with the same result as
  // this button.
  connect(create, &QPushButton::clicked, this, [this] { reject(); });
  connect(remove, &QPushButton::clicked, this, [this] { m_model.DeleteSelected(); });
  connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (!m_model.Notice().Showing()) m_model.Click(RowOf(*m_list, item));
  });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    m_model.Select(RowOf(*m_list, item));
    Edit();
  });
  // While Show() rebuilds the list, its current row changes by itself. Without the check those
  // changes would overwrite the model's selection before Show() reads it.
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!m_model.Notice().Showing()) m_model.Select(RowOf(*m_list, item));
  });
  // The filter sees a key before the list does, so the type-ahead can take letters ahead of the
  // list's own keyboard search.
  m_list->installEventFilter(this);
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

void CRecipeSelect::Show() {
  const auto& rows = m_model.Rows();
  // Rows are rebuilt only when the count or the order of the keys differs. After a deletion, 4
  // model rows against 5 in the list force a rebuild; after a plain selection the keys agree and
  // just the selection moves.
  bool same = m_list->RowCount() == static_cast<int>(rows.size());
  for (int r = 0; same && r < m_list->RowCount(); ++r)
    same = m_list->GetItemText(r, 3) == rows[static_cast<size_t>(r)].recipeKey;
  if (!same) {
    m_list->DeleteAllRows();
    for (const auto& row : rows) {
      const int r = m_list->AddItem({row.recipeId, row.description, row.lastChange, row.recipeKey});
      Band(*m_list, r);
    }
  }
  SelectOnly(*m_list, m_model.Selected());
}

void CRecipeSelect::Edit() {
  // With no row selected Ok() is false and the dialog stays open.
  if (m_model.Ok()) accept();
}

bool CRecipeSelect::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_list && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    char c = 0;
    const SelectKey key = KeyOf(*k, c);
    const KeyOutcome out = m_model.Key(key, c);
    if (out.beep) framework::Beep();
    if (out.swallowed) return true;
    // The model has only cleared its type-ahead for Enter. The dialog is confirmed here and the
    // key stops, so it does not also reach the default button.
    if (key == SelectKey::Enter) {
      Edit();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// ---- CItemSelectionDlg ------------------------------------------------------------

CItemSelectionDlg::CItemSelectionDlg(QWidget* parent)
    : QDialog(parent), m_list(new CMyListCtrl(this)), m_prompt(new QLineEdit(this)) {
  setWindowTitle(
      "Select Item or press close button to create custom item.        Close button over here --------------->");
  resize(Dlu(0, 0, 390, 143).size());
  m_list->setObjectName("id1016");
  StyleList(*m_list);
  m_list->InsertColumn(0, "Item", kColumnLeft, 120);
  m_list->InsertColumn(1, "Valid Unit", kColumnLeft, 105);
  m_list->InsertColumn(2, "Description", kColumnLeft, 300);
  m_prompt->setObjectName("id1019");
  m_prompt->setReadOnly(true);
  auto* select = new QPushButton("Select Item", this);
  select->setObjectName("id1");
  select->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(m_prompt);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(select);
  layout->addLayout(buttons);
  connect(select, &QPushButton::clicked, this, [this] { Select(); });
  // The row is selected in the model before Select() runs, because Ok() takes its choice from
  // there.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    m_model.Select(RowOf(*m_list, item));
    Select();
  });
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!m_model.Notice().Showing()) m_model.Select(RowOf(*m_list, item));
  });
}

void CItemSelectionDlg::Fill() {
  // Sorting must come before the rows are added: the list has no order of its own here, so list
  // row n is model row n only if both are filled from the sorted results.
  m_model.Sort();
  m_list->DeleteAllRows();
  for (const CItemSearchResult& r : m_model.Rows()) Band(*m_list, m_list->AddItem({r.item, r.units, r.description}));
  m_prompt->setText(m_model.Prompt().ToQString());
}

// The list is filled once per run, so results and prompt set after this call starts are not shown.
int CItemSelectionDlg::exec() {
  Fill();
  m_shown = m_model.Notice().Connect([this] { Show(); });
  return QDialog::exec();
}

// The rows do not change while the dialog is open, so only the selection needs refreshing.
void CItemSelectionDlg::Show() { SelectOnly(*m_list, m_model.Selected()); }

void CItemSelectionDlg::Select() {
  if (m_model.Ok()) accept();
}

void UseQtItemSelection(MenuListPorts& ports, QWidget* parent) {
  // `parent` is held as a plain pointer and must outlive the use of this function. Each call
  // builds a new dialog, so no results carry over from an earlier search. `item` and `unit` are
  // written only on acceptance; otherwise they keep the caller's values.
  ports.selectItem = [parent](const std::vector<CItemSearchResult>& results, const CString& prompt, CString& item,
                              CString& unit) {
    CItemSelectionDlg dlg(parent);
    for (const CItemSearchResult& r : results) dlg.AddItem(r.item, r.units, r.description);
    dlg.SetPrompt(prompt);
    if (dlg.exec() != QDialog::Accepted) return false;
    item = dlg.ChosenItem();
    unit = dlg.ChosenUnit();
    return true;
  };
}
