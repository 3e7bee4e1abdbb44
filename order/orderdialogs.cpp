/*
 * Builds the order program's Qt dialogs in code and plugs a number of them into the order document
 * through the callbacks in COrderPorts. A dialog keeps its state in a model member: widget signals
 * hand the user's choice to the model, and a refresh step copies the model's state back into the
 * widgets. List rows are matched to model entries by index, so a list and its model have to change
 * together. Where a model call answers zero or false the dialog stays open; otherwise it closes,
 * in several cases with the model's code as the result of exec. Small helpers at the top convert
 * text and dates and give the dialogs a common look and position.
 */
#include "orderdialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "customer.h"
#include "guidecopydlg.h"
#include "item.h"
#include "lineitem.h"
#include "orderdoc.h"
#include "orderports.h"
#include "popupdlg.h"
#include "price.h"
#include "report.h"
#include "treelistctrl.h"

namespace {

// Text passes between the models and Qt as Latin-1 in both directions, so a character the user
// types outside that set does not survive the trip through C() and back.
QString Q(const CString& s) { return QString::fromLatin1(s.c_str()); }
CString C(const QString& s) { return CString(s.toLatin1().constData()); }

// Over the parent (else the active window), never left of or above the
// screen's origin.
void CentreOverParent(QWidget* dlg) {
  // A dialog given no size takes its layout's; one given a size keeps it
  // unless the layout needs more.
  dlg->resize(dlg->testAttribute(Qt::WA_Resized) ? dlg->size().expandedTo(dlg->sizeHint()) : dlg->sizeHint());
  // A dialog without a parent is placed over the active window. That window may be the dialog
  // itself, hence the test against dlg below, which falls back to the screen instead.
  QWidget* over = dlg->parentWidget() ? dlg->parentWidget() : QApplication::activeWindow();
  QRect area = over && over != dlg ? over->frameGeometry()
                                   : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry()
                                                                    : QRect(0, 0, 800, 600));
  // Half the dialog's size is taken from the centre of the area. Over a 1000 x 700 frame at the
  // origin, whose centre() is (499, 349), a 520 x 320 dialog goes to (239, 189). Over a small
  // window near the left edge x could come out negative and is raised to 0.
  QPoint p = area.center() - QPoint(dlg->width() / 2, dlg->height() / 2);
  dlg->move(std::max(0, p.x()), std::max(0, p.y()));
}

// Makes a flat table out of a tree widget: no expander column, focus drawn across the whole row,
// and one column per heading. Uniform row heights let Qt measure a single row rather than all of
// them, so rows must stay one line high. The parent owns the list.
QTreeWidget* MakeList(const QStringList& headings, QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setAllColumnsShowFocus(true);
  list->setHeaderLabels(headings);
  list->setUniformRowHeights(true);
  return list;
}

// A list entry's tab-separated fields in the list's columns.
QTreeWidgetItem* AddEntry(QTreeWidget* list, const CString& text) {
  auto* item = new QTreeWidgetItem(list, Q(text).split('\t'));
  return item;
}

// Unlike AddEntry, takes cells that are already separate, so a tab inside a cell does not start a
// new column. The list owns the returned item; callers use the pointer just to set alignment.
QTreeWidgetItem* AddRow(QTreeWidget* list, const std::vector<CString>& cells) {
  QStringList texts;
  for (const auto& c : cells) texts << Q(c);
  return new QTreeWidgetItem(list, texts);
}

// Measures what the list holds at the time of the call, so it belongs after the rows have been
// added.
void FitColumns(QTreeWidget* list) {
  for (int i = 0; i < list->columnCount(); ++i) list->resizeColumnToContents(i);
}

// Gives the local calendar day of t and drops the time of day. std::tm counts years from 1900 and
// months from 0, so tm_year 124 and tm_mon 0 become January 2024.
QDate ToDate(qclock::Time t) {
  std::tm tm{};
  qclock::ToLocal(t, tm);
  return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Turns a picked day back into a time. With endOfDay the result is the last second, 23:59:59, so
// that a range ending on that day still takes in what happened during it.
qclock::Time FromDate(const QDate& d, bool endOfDay) {
  return endOfDay ? qclock::FromLocal(d.year(), d.month(), d.day(), 23, 59, 59)
                  : qclock::FromLocal(d.year(), d.month(), d.day());
}

QDateEdit* MakeDate(qclock::Time t, QWidget* parent) {
  auto* edit = new QDateEdit(ToDate(t), parent);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat("MM/dd/yyyy");
  return edit;
}

// Row of the entry the user has marked, or -1. Qt can have a current item that is not selected,
// for instance after the selection is cleared, so being current is not enough to count as chosen.
int SelectedRow(QTreeWidget* list) {
  QTreeWidgetItem* item = list->currentItem();
  return item && item->isSelected() ? list->indexOfTopLevelItem(item) : -1;
}

}  // namespace

// ---------------------------------------------------------------- guide selection

CGuideSelDlg::CGuideSelDlg(const CString& customer, const CString& franchise, const CString& chain,
                           const CString& currentGuide, int currentType, int currentSort, QWidget* parent)
    : QDialog(parent), m_model(customer, franchise, chain, currentGuide, currentType, currentSort) {
  setWindowTitle("Order Guide Selection");
  m_list = MakeList({"Type", "Description", "Guide"}, this);
  m_sort = new QComboBox(this);
  // The sort type travels as the item's data, so the code reads it back with itemData and findData
  // and does not depend on the order of the combo's rows.
  for (const auto& s : CGuideSelModel::SortTypes()) m_sort->addItem(s.text, s.type);
  m_delete = new QPushButton("Delete  Guide", this);
  auto* use = new QPushButton("Use Guide", this);
  auto* copy = new QPushButton("Copy From ...", this);
  auto* cancel = new QPushButton("Cancel", this);
  use->setDefault(true);
  for (const auto& e : m_model.Entries()) AddEntry(m_list, e.text);
  FitColumns(m_list);

  auto* buttons = new QHBoxLayout;
  for (auto* b : {m_delete, use, copy, cancel}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  auto* sortRow = new QHBoxLayout;
  sortRow->addWidget(new QLabel("Sort:", this));
  sortRow->addWidget(m_sort, 1);
  layout->addLayout(sortRow);
  layout->addLayout(buttons);
  resize(520, 320);

  // Pressing a new row already makes it current and runs the handler below. This one is still
  // needed for a click on the row that is current but not chosen, as can happen after a delete,
  // because no currentItemChanged comes then. Focus moves to "Use Guide" when the entry can be
  // deleted.
  connect(m_list, &QTreeWidget::itemClicked, this, [this, use](QTreeWidgetItem* item) {
    m_model.Select(m_list->indexOfTopLevelItem(item));
    Refresh();
    if (m_model.DeleteEnabled()) use->setFocus();
  });
  // The arrow keys choose an entry too: "Use Guide" (Return) must take the
  // entry the user sees marked, not the one preselected.
  connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // The item is null when the list loses its current entry. A row the model already has selected
    // needs no work, which also keeps this handler from repeating what a click or Refresh has
    // done.
    const int row = item ? m_list->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row == m_model.Selected()) return;
    m_model.Select(row);
    Refresh();
  });
  // A double click chooses the entry and uses it in one go; the dialog stays open if the model
  // refuses it.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
    m_model.Select(m_list->indexOfTopLevelItem(item));
    UseGuide();
  });
  // The activated signal comes from the user's choice alone, not from setCurrentIndex, so Refresh
  // can set the combo without writing back to the model.
  connect(m_sort, &QComboBox::activated, this, [this](int i) { m_model.SetSortType(m_sort->itemData(i).toInt()); });
  connect(m_delete, &QPushButton::clicked, this, &CGuideSelDlg::DeleteGuide);
  connect(use, &QPushButton::clicked, this, &CGuideSelDlg::UseGuide);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // A copied guide is the new order's guide at once.
  connect(copy, &QPushButton::clicked, this, [this, customer] {
    // The customer is captured by value because the constructor's reference parameter no longer
    // exists when the button is clicked. Cancelling the copy dialog leaves this one open with its
    // selection as it was.
    CGuideCopyDlg dlg(customer, this);
    if (dlg.exec() != QDialog::Accepted) return;
    m_model.TakeCopiedGuide(dlg.Model().NewGuide());
    accept();
  });
  Refresh();
  CentreOverParent(this);
}

// Shows the model's selection, sort type and delete permission. The list's signals are blocked so
// that moving the mark here is not taken for a choice by the user. With no selected entry the
// marks are just cleared, and a sort type missing from the combo leaves it blank, since findData
// then gives -1.
void CGuideSelDlg::Refresh() {
  const QSignalBlocker quiet(m_list);
  m_list->clearSelection();
  if (m_model.Selected() >= 0) {
    m_list->setCurrentItem(m_list->topLevelItem(m_model.Selected()));
    m_list->topLevelItem(m_model.Selected())->setSelected(true);
  }
  m_sort->setCurrentIndex(m_sort->findData(m_model.SortType()));
  m_delete->setEnabled(m_model.DeleteEnabled());
}

// Closes the dialog only when the model agrees to use the selected entry; the caller then reads
// the outcome through Model().
void CGuideSelDlg::UseGuide() {
  if (m_model.UseGuide()) accept();
}

// Lets the model decide whether the guide goes and finds out by comparing the number of entries
// before and after. If the count has not dropped, the list keeps its row. The selected row is read
// first because the model's selection may differ once the delete is done.
void CGuideSelDlg::DeleteGuide() {
  int before = static_cast<int>(m_model.Entries().size());
  int row = m_model.Selected();
  m_model.DeleteGuide();
  if (static_cast<int>(m_model.Entries().size()) < before) {
    // No entry stays chosen after a delete, whatever row Qt makes current.
    const QSignalBlocker quiet(m_list);
    // takeTopLevelItem gives up ownership, so the item has to be deleted here. The rows below move
    // up by one, which keeps list indexes in step with the model's entries.
    delete m_list->takeTopLevelItem(row);
  }
  Refresh();
}

// ---------------------------------------------------------------- guide save

CGuideSaveDlg::CGuideSaveDlg(std::vector<CLineItem*> lines, const GuideOwner& owner, QWidget* parent)
    : QDialog(parent), m_model(std::move(lines), owner) {
  setWindowTitle("Save Order Guide");
  m_replace = new QRadioButton("Replace Existing Guide", this);
  m_create = new QRadioButton("Create New Order Guide", this);
  m_list = MakeList({"Type", "Description", "Guide"}, this);
  for (const auto& e : m_model.Entries()) AddEntry(m_list, e.text);
  FitColumns(m_list);
  m_description = new QLineEdit(Q(m_model.Description()), this);
  m_description->setMaxLength(30);
  const char* names[4] = {"Customer", "Chain", "Franchise", "Global"};
  auto* typeBox = new QGroupBox("Guide Type", this);
  auto* typeLayout = new QHBoxLayout(typeBox);
  auto* group = new QButtonGroup(this);
  // The button's id is its index here and is later cast straight to CGuideSaveModel::Scope, so the
  // names above must stay in the order of that enum.
  for (int i = 0; i < 4; ++i) {
    m_scopes[i] = new QRadioButton(names[i], typeBox);
    typeLayout->addWidget(m_scopes[i]);
    group->addButton(m_scopes[i], i);
  }
  // The two mode buttons get a group of their own, so choosing a mode does not disturb the choice
  // of guide type.
  auto* modes = new QButtonGroup(this);
  modes->addButton(m_replace);
  modes->addButton(m_create);
  auto* box = new QDialogButtonBox(this);
  box->addButton("Save Guide", QDialogButtonBox::AcceptRole);
  box->addButton(QDialogButtonBox::Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_replace);
  layout->addWidget(m_list);
  layout->addWidget(m_create);
  auto* desc = new QHBoxLayout;
  desc->addWidget(new QLabel("Description:", this));
  desc->addWidget(m_description, 1);
  layout->addLayout(desc);
  layout->addWidget(typeBox);
  layout->addWidget(box);
  resize(480, 380);

  // Listening to this one button covers both modes: checking "Create" unchecks "Replace" through
  // the group, which arrives here as toggled(false) and so as SetCreate(true).
  connect(m_replace, &QRadioButton::toggled, this, [this](bool on) {
    m_model.SetCreate(!on);
    Refresh();
  });
  connect(group, &QButtonGroup::idClicked, this,
          [this](int id) { m_model.SetScope(static_cast<CGuideSaveModel::Scope>(id)); });
  connect(m_list, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { m_model.Select(m_list->indexOfTopLevelItem(item)); });
  // textEdited reports typing but not text set by code. The model thus follows each edit, and
  // SaveGuide has nothing to collect from the widgets.
  connect(m_description, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.SetDescription(C(t)); });
  connect(box, &QDialogButtonBox::accepted, this, &CGuideSaveDlg::SaveGuide);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  m_create->setChecked(true);
  // Called directly because "Replace" starts unchecked: checking "Create" does not toggle it, so
  // the handler above has not run yet.
  Refresh();
  CentreOverParent(this);
}

// Enables what the model's current mode allows and checks the button of the model's scope.
// Customer and Global depend only on creating, while Chain and Franchise have conditions of their
// own in the model. Checking a button from code gives no idClicked, so nothing is written back to
// the model.
void CGuideSaveDlg::Refresh() {
  m_replace->setEnabled(m_model.ReplaceEnabled());
  m_list->setEnabled(m_model.ListEnabled());
  m_description->setEnabled(m_model.DescriptionEnabled());
  m_scopes[0]->setEnabled(m_model.Creating());
  m_scopes[1]->setEnabled(m_model.ChainEnabled());
  m_scopes[2]->setEnabled(m_model.FranchiseEnabled());
  m_scopes[3]->setEnabled(m_model.Creating());
  const int scopeButton[4] = {0, 1, 2, 3};  // the model's scopes in button order
  m_scopes[scopeButton[m_model.GetScope()]]->setChecked(true);
}

// A save that the model turns down leaves the dialog open with the user's input intact.
void CGuideSaveDlg::SaveGuide() {
  if (m_model.Save()) accept();
}

// ---------------------------------------------------------------- guide sort

CGuideSortDlg::CGuideSortDlg(std::vector<CLineItem*> lines, QWidget* parent) : QDialog(parent), m_model(lines) {
  setWindowTitle("Change Order Guide Order");
  m_list = MakeList({"Item", "Unt", "Cat", "Description", "Pack"}, this);
  // The user reorders rows by dragging them inside the list. The model hears nothing of it until
  // OK, when TakeListOrder works out the moves, so Cancel leaves the model's order alone.
  m_list->setDragDropMode(QAbstractItemView::InternalMove);
  m_list->setDragEnabled(true);
  for (size_t i = 0; i < lines.size(); ++i) {
    QTreeWidgetItem* item = AddEntry(m_list, CGuideSortModel::EntryText(*lines[i]));
    // The index into lines goes with the entry when it is dragged, which is how TakeListOrder
    // later finds out where a row came from.
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    // An entry that accepts drops would take the dragged row in as its child. Without the flag,
    // rows can only land between others and all stay at the top level, where TakeListOrder looks
    // for them.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
  }
  FitColumns(m_list);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(box);
  resize(560, 360);
  connect(box, &QDialogButtonBox::accepted, this, [this] {
    TakeListOrder();
    accept();
  });
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  CentreOverParent(this);
}

// Replays the order on screen as single moves in the model. Before each pass, places 0 to to-1 are
// already settled, so a row's stored index is never less than to and lines only move up. With A,
// B, C dragged to C, A, B: at to = 0 the entry C holds 2, so Move(2, 0) is called, A becomes 1 and
// B becomes 2. The next two passes find from equal to to and do nothing.
void CGuideSortDlg::TakeListOrder() {
  // Each entry carries its line's place in the model's current order.
  for (int to = 0; to < m_list->topLevelItemCount(); ++to) {
    int from = m_list->topLevelItem(to)->data(0, Qt::UserRole).toInt();
    if (from == to) continue;
    m_model.Move(from, to);
    // Lines that stood from place to up to just before from have slipped down by one in the model,
    // so their entries' stored indexes go up by one. Without this the later passes would move the
    // wrong lines.
    for (int k = 0; k < m_list->topLevelItemCount(); ++k) {
      QTreeWidgetItem* it = m_list->topLevelItem(k);
      int at = it->data(0, Qt::UserRole).toInt();
      if (at >= to && at < from) it->setData(0, Qt::UserRole, at + 1);
    }
    // Set after the loop, so that the moved entry's new index is not itself counted among the
    // shifted ones.
    m_list->topLevelItem(to)->setData(0, Qt::UserRole, to);
  }
}

// ---------------------------------------------------------------- line comments

CLineComments::CLineComments(const CString& comment, int kind, QWidget* parent)
    : QDialog(parent), m_model(comment, kind) {
  setWindowTitle("Line Item Comments");
  m_edit = new QLineEdit(Q(m_model.Comment()), this);
  m_edit->setMaxLength(CLineCommentsModel::kMaxComment);
  // The minimum width is half of sixty capital Ms, so it follows the font in use. It limits the
  // width of the field, not the length of the text.
  m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QString(60, 'M')) / 2);
  m_all = new QRadioButton("All Documents", this);
  m_invoice = new QRadioButton("Invoice Only", this);
  m_pick = new QRadioButton("Pick Document Only", this);
  auto* group = new QButtonGroup(this);
  // The ids are the comment kinds themselves, and idClicked passes them unchanged to SetKind. They
  // skip 1, so they are not positions, and they must agree with KindButton.
  group->addButton(m_all, 0);
  group->addButton(m_invoice, 2);
  group->addButton(m_pick, 3);
  if (QRadioButton* b = KindButton(kind)) b->setChecked(true);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Comment:", this));
  layout->addWidget(m_edit);
  auto* kinds = new QHBoxLayout;
  for (auto* b : {m_all, m_invoice, m_pick}) kinds->addWidget(b);
  layout->addLayout(kinds);
  layout->addWidget(box);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) { m_model.SetKind(id); });
  connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& t) { m_model.SetComment(C(t)); });
  // OK has only to close the dialog, as the model has been kept up to date with every edit and
  // click.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  CentreOverParent(this);
}

// Inverse of the group ids set in the constructor. For a kind without a button it returns null,
// and the dialog then opens with none of the three checked.
QRadioButton* CLineComments::KindButton(int kind) const {
  switch (kind) {
    case 0: return m_all;
    case 2: return m_invoice;
    case 3: return m_pick;
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- invalid unit

CInvItemDlg::CInvItemDlg(CLineItem& line, const CItem& item, QWidget* parent) : QDialog(parent), m_model(line, item) {
  setWindowTitle("Invalid Order Guide Item");
  auto* grid = new QGridLayout(this);
  // One label holds three captions on three lines, so the model's InfoText must put its lines in
  // the same order to stand beside them.
  grid->addWidget(new QLabel("Item:\nUnit:\nDescr:", this), 0, 0);
  grid->addWidget(new QLabel(Q(m_model.InfoText()), this), 0, 1, 1, 3);
  grid->addWidget(new QLabel("Units:", this), 1, 0);
  for (int i = 0; i < 3; ++i) {
    m_units[i] = new QPushButton(Q(m_model.UnitCode(i)), this);
    grid->addWidget(m_units[i], 1, 1 + i);
    // The index is captured by value, as the loop variable is gone by the time of a click. A unit
    // the model does not accept gives a beep and leaves the new unit shown as it was.
    connect(m_units[i], &QPushButton::clicked, this, [this, i] {
      if (m_model.ChooseUnit(i))
        m_newUnit->setText(Q(m_model.NewUnit()));
      else
        QApplication::beep();
    });
  }
  grid->addWidget(new QLabel("New Unit:", this), 2, 0);
  m_newUnit = new QLabel(this);
  grid->addWidget(m_newUnit, 2, 1);
  auto* ok = new QPushButton("OK", this);
  auto* del = new QPushButton("Delete From Guide", this);
  auto* skip = new QPushButton("Skip Item", this);
  ok->setDefault(true);
  grid->addWidget(ok, 3, 1);
  grid->addWidget(del, 3, 2);
  grid->addWidget(skip, 3, 3);
  connect(ok, &QPushButton::clicked, this, [this] { Answer(m_model.Ok()); });
  connect(del, &QPushButton::clicked, this, [this] { Answer(m_model.DeleteFromGuide()); });
  connect(skip, &QPushButton::clicked, this, [this] { Answer(m_model.Skip()); });
  CentreOverParent(this);
}

// Ends the dialog with the model's code as the result of exec. Zero means the model is not
// satisfied yet, so the dialog stays open for another choice.
void CInvItemDlg::Answer(int code) {
  if (code != 0) done(code);
}

// ---------------------------------------------------------------- mail selection

CMailSelDlg::CMailSelDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Select Mail Messages To Transmit");
  m_list = MakeList({"To", "Date", "Time", "Subject"}, this);
  // In this mode a plain click switches a row on or off without touching the others, so several
  // messages can be marked without modifier keys.
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  for (const auto& e : m_model.Entries()) AddEntry(m_list, e.text);
  FitColumns(m_list);
  if (m_model.InitialSelection() >= 0) m_list->topLevelItem(0)->setSelected(true);
  auto* all = new QPushButton("Xmit All", this);
  auto* selected = new QPushButton("Xmit Selected", this);
  auto* none = new QPushButton("Xmit None", this);
  auto* buttons = new QHBoxLayout;
  for (auto* b : {all, selected, none}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);
  resize(480, 280);
  connect(all, &QPushButton::clicked, this, &CMailSelDlg::XmitAll);
  connect(selected, &QPushButton::clicked, this, &CMailSelDlg::XmitSelected);
  connect(none, &QPushButton::clicked, this, [this] { done(m_model.XmitNone()); });
  CentreOverParent(this);
}

// Asks the model first. A code other than zero is returned at once as if it were the dialog's
// result, and the window is never shown; callers need not tell the two cases apart.
int CMailSelDlg::exec() {
  int start = m_model.Start();
  if (start != 0) return start;
  return QDialog::exec();
}

void CMailSelDlg::XmitAll() { done(m_model.XmitAll()); }

// Collects the marked rows from top to bottom, so the model gets them in ascending order, and an
// empty list if none is marked. A zero from the model keeps the dialog open.
void CMailSelDlg::XmitSelected() {
  std::vector<int> rows;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i)
    if (m_list->topLevelItem(i)->isSelected()) rows.push_back(i);
  if (int code = m_model.XmitSelected(rows)) done(code);
}

// ---------------------------------------------------------------- open orders

COpenOrderListDlg::COpenOrderListDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Open Orders");
  m_list = MakeList({"Order", "Customer", "Name", "Ship Date", "Ttl"}, this);
  for (const auto& r : m_model.Rows()) {
    auto* item = new QTreeWidgetItem(m_list, {Q(r.order), Q(r.customer), Q(r.name), Q(r.shipDate), Q(r.total)});
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
  }
  const int widths[5] = {75, 75, 220, 75, 70};
  for (int i = 0; i < 5; ++i) m_list->setColumnWidth(i, widths[i]);
  // The header does not react to clicks, so rows stay in the model's order and a row's index
  // remains valid for ViewOrder.
  m_list->header()->setSectionsClickable(false);
  auto* box = new QDialogButtonBox(this);
  box->addButton("View Order", QDialogButtonBox::AcceptRole);
  box->addButton(QDialogButtonBox::Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(box);
  resize(560, 320);
  connect(box, &QDialogButtonBox::accepted, this, &COpenOrderListDlg::ViewOrder);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  CentreOverParent(this);
}

// Passes -1 to the model when no row is marked and leaves the decision to it. A code other than
// zero closes the dialog and becomes its result.
void COpenOrderListDlg::ViewOrder() {
  if (int code = m_model.ViewOrder(SelectedRow(m_list))) done(code);
}

// ---------------------------------------------------------------- daily summary

CDailySummaryDlg::CDailySummaryDlg(QWidget* parent, int costLevel)
    : QDialog(parent), m_model(costLevel < 0 ? ::CostLevel() : costLevel) {
  setWindowTitle("Daily Business Summary");
  m_date = MakeDate(qclock::Now(), this);
  m_count = new QLabel("0", this);
  QStringList headings, totals;
  for (const auto& h : m_model.Headings()) headings << Q(h);
  for (const auto& h : m_model.TotalHeadings()) totals << Q(h);
  m_orders = MakeList(headings, this);
  m_totals = MakeList(totals, this);
  // Just tall enough for the header and its one row of totals. Both scroll bars are hidden, so the
  // list can only be scrolled sideways by following the order list.
  m_totals->setFixedHeight(m_totals->header()->sizeHint().height() + m_totals->fontMetrics().height() * 2);
  m_totals->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_totals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const int widths[10] = {60, 80, 60, 80, 80, 60, 60, 80, 60, 60};
  // Both lists get the same width for each column, so a total stands under its figures. The loop
  // counts the order list's columns, so the totals need a matching set of headings, and widths has
  // room for ten at most. A heading wider than its preset, with 16 pixels to spare, widens the
  // column.
  for (int i = 0; i < m_orders->columnCount(); ++i) {
    int w = std::max(widths[i], m_orders->header()->fontMetrics().horizontalAdvance(headings[i]) + 16);
    m_orders->setColumnWidth(i, w);
    m_totals->setColumnWidth(i, w);
  }
  for (int i = 1; i < m_orders->columnCount(); ++i) {
    m_orders->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    m_totals->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  // Qt sends sectionClicked only from a clickable header, and sorting by column depends on that
  // signal.
  m_orders->header()->setSectionsClickable(true);
  auto* close = new QPushButton("Close", this);
  auto* top = new QHBoxLayout;
  top->addWidget(m_date);
  top->addStretch();
  top->addWidget(new QLabel("Orders Created:", this));
  top->addWidget(m_count);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_orders, 1);
  layout->addWidget(m_totals);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(close);
  layout->addLayout(bottom);
  // Opens wide enough to show the columns without scrolling. Ten columns at their preset widths
  // add up to 680, so the dialog starts 720 wide; with few columns it is still at least 320.
  int width = 40;
  for (int i = 0; i < m_orders->columnCount(); ++i) width += m_orders->columnWidth(i);
  resize(std::max(width, 320), 380);

  connect(m_date, &QDateEdit::dateChanged, this, &CDailySummaryDlg::Refill);
  // The model does the sorting and the list is then rebuilt from it; the widget's own sorting is
  // not used.
  connect(m_orders->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    m_model.SortBy(column);
    ShowRows();
  });
  // The totals follow the order list's column widths.
  connect(m_orders->header(), &QHeaderView::sectionResized, this,
          [this](int column, int, int size) { m_totals->setColumnWidth(column, size); });
  connect(m_orders->horizontalScrollBar(), &QScrollBar::valueChanged, m_totals->horizontalScrollBar(),
          &QScrollBar::setValue);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The date was put in the editor before its signal was connected, so the first fill has to be
  // asked for here.
  Refill();
  CentreOverParent(this);
}

// Has the model gather the figures for the chosen day, then shows them. The time passed is 12
// hours, or 43200 seconds, past the value FromDate gives for the day.
void CDailySummaryDlg::Refill() {
  m_model.Fill(FromDate(m_date->date(), false) + 12 * 3600);
  ShowRows();
}

// Rebuilds both lists from the model without gathering data again, so it also serves after a
// change of sorting. The totals list is cleared as well, otherwise a second row of totals would be
// added on each call.
void CDailySummaryDlg::ShowRows() {
  auto fill = [](QTreeWidget* list, const std::vector<CString>& cells) {
    QTreeWidgetItem* item = AddRow(list, cells);
    for (int i = 1; i < list->columnCount(); ++i) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  };
  m_orders->clear();
  for (const auto& row : m_model.Rows()) fill(m_orders, row);
  m_totals->clear();
  fill(m_totals, m_model.Totals());
  m_count->setText(QString::number(m_model.OrderCount()));
}

// ---------------------------------------------------------------- commission matrix

CCommMatrixDlg::CCommMatrixDlg(double merchandise, double salesmanCost, double officeCost, double orderSize,
                               QWidget* parent)
    : QDialog(parent), m_model(merchandise, salesmanCost, officeCost, orderSize) {
  Build();
}

CCommMatrixDlg::CCommMatrixDlg(const CommissionMatrix& matrix, QWidget* parent) : QDialog(parent), m_model(matrix) {
  Build();
}

// Shared by both constructors, which differ only in how the model gets its figures. Everything
// shown is read once from the model, so the model must be complete before this runs.
void CCommMatrixDlg::Build() {
  setWindowTitle("Commission Data");
  auto* layout = new QVBoxLayout(this);
  m_text = new QLabel(Q(m_model.Text()), this);
  layout->addWidget(m_text);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->addWidget(new QLabel("Sales Margin", this), 0, 2, 1, 3, Qt::AlignHCenter);
  for (int b = 0; b < 3; ++b) grid->addWidget(new QLabel(Q(m_model.MarginText(b)), this), 1, 2 + b, Qt::AlignRight);
  grid->addWidget(new QLabel(Q(m_model.SizeLabel()), this), 2, 0, 3, 1);
  for (int c = 0; c < 3; ++c) {
    grid->addWidget(new QLabel(Q(m_model.SizeText(c)), this), 2 + c, 1, Qt::AlignRight);
    for (int b = 0; b < 3; ++b) {
      // Cells are stored row by row: b picks the margin column and c the order size row. In the
      // grid they are shifted by two both ways to clear the headings, so b = 2 and c = 1 is
      // m_cells[5], at grid row 3, column 4.
      m_cells[b + 3 * c] = new QLabel(Q(m_model.CellText(b, c)), this);
      m_cells[b + 3 * c]->setFrameShape(QFrame::StyledPanel);
      m_cells[b + 3 * c]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      m_cells[b + 3 * c]->setMinimumWidth(70);
      grid->addWidget(m_cells[b + 3 * c], 2 + c, 2 + b);
    }
  }
  layout->addLayout(grid);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  layout->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  CentreOverParent(this);
}

// ---------------------------------------------------------------- outs and subs

COutSubListDlg::COutSubListDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Outs & Subs List");  // a title shows "&&" as it stands
  m_from = MakeDate(m_model.From(), this);
  m_to = MakeDate(m_model.To(), this);
  m_list = MakeList({"Order", "Line", "Ship Date", "Typ", "Qty", "Comment", "Customer", "Name"}, this);
  const int widths[8] = {70, 35, 75, 35, 35, 220, 65, 175};
  for (int i = 0; i < 8; ++i)
    m_list->setColumnWidth(
        i, std::max(widths[i], m_list->header()->fontMetrics().horizontalAdvance(m_list->headerItem()->text(i)) + 16));
  m_info = new QLabel(this);
  // Keeps room for four lines of text, so the layout does not jump when a row with a longer note
  // is clicked.
  m_info->setMinimumHeight(m_info->fontMetrics().height() * 4 + 8);
  m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* frame = new QGroupBox("Out Info", this);
  (new QVBoxLayout(frame))->addWidget(m_info);
  auto* cancel = new QPushButton("Cancel", this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("From:", this));
  top->addWidget(m_from);
  top->addWidget(new QLabel("To:", this));
  top->addWidget(m_to);
  top->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_list, 1);
  layout->addWidget(frame);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cancel);
  layout->addLayout(bottom);
  resize(800, 460);
  connect(m_from, &QDateEdit::dateChanged, this, &COutSubListDlg::RangeChanged);
  connect(m_to, &QDateEdit::dateChanged, this, &COutSubListDlg::RangeChanged);
  connect(m_list, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    m_model.Show(m_list->indexOfTopLevelItem(item));
    m_info->setText(Q(m_model.Info()));
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The date editors took their values from the model before being connected, so RangeChanged has
  // not run and the first fill is done explicitly.
  m_model.Fill();
  ShowRows();
  CentreOverParent(this);
}

// Both editors lead here, and the whole range is sent each time. The end is taken to the last
// second of its day, so the To date is included. There is no Fill call here: SetRange alone has to
// leave the model's rows up to date.
void COutSubListDlg::RangeChanged() {
  m_model.SetRange(FromDate(m_from->date(), false), FromDate(m_to->date(), true));
  ShowRows();
}

void COutSubListDlg::ShowRows() {
  m_list->clear();
  for (const auto& row : m_model.Rows()) AddRow(m_list, row)->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
  // Never narrower than what they hold: the order and line columns.
  for (int i : {0, 1}) {
    // The present width is kept as a lower limit, so these columns can grow but not shrink. At 70
    // pixels, contents needing 64 leave the column at 70 and contents needing 82 widen it to 82,
    // where it stays for later, shorter lists.
    const int wanted = m_list->columnWidth(i);
    m_list->resizeColumnToContents(i);
    m_list->setColumnWidth(i, std::max(wanted, m_list->columnWidth(i)));
  }
  // A clicked row may be gone after the refill, so the info box is set again from the model.
  m_info->setText(Q(m_model.Info()));
}

// ---------------------------------------------------------------- payments

CPaymentViewDlg::CPaymentViewDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Payment Summary");
  m_from = MakeDate(m_model.From(), this);
  m_to = MakeDate(m_model.To(), this);
  auto* frame = new QWidget(this);
  frame->setMinimumSize(780, 300);
  // The tree is made inside a plain frame widget, whose layout then stretches it with the dialog.
  // The size given to Create is only the starting size and matches the frame's minimum.
  m_tree = new CTreeListCtrl(frame);
  m_tree->Create(treelist::kHasButtons | treelist::kHasLines | treelist::kLinesAtRoot, QRect(0, 0, 780, 300), frame,
                 630);
  m_tree->InsertColumn(0, "Cust/Inv", 0, 230);  // room for the customer's name
  m_tree->InsertColumn(1, "Due Date", 0, 75);
  m_tree->InsertColumn(2, "Details", 0, 300);
  m_tree->InsertColumn(3, "Payments", 0, -1);
  m_tree->SetExtendedStyle(0, 0x70000);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  frameLayout->addWidget(m_tree);
  auto* print = new QPushButton("Print Report", this);
  auto* cancel = new QPushButton("Cancel", this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("From", this));
  top->addWidget(m_from);
  top->addWidget(new QLabel("To", this));
  top->addWidget(m_to);
  top->addStretch();
  top->addWidget(print);
  top->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(frame, 1);
  connect(m_from, &QDateEdit::dateChanged, this, &CPaymentViewDlg::RangeChanged);
  connect(m_to, &QDateEdit::dateChanged, this, &CPaymentViewDlg::RangeChanged);
  connect(print, &QPushButton::clicked, this, &CPaymentViewDlg::PrintReport);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // As the editors were filled before being connected, the first load is requested here; later
  // ones come through RangeChanged.
  m_model.Fill();
  ShowTree();
  CentreOverParent(this);
}

// Sends both dates whenever either one changes, with the To date counted up to 23:59:59, and
// relies on SetRange to renew the model's payments before the tree is rebuilt.
void CPaymentViewDlg::RangeChanged() {
  m_model.SetRange(FromDate(m_from->date(), false), FromDate(m_to->date(), true));
  ShowTree();
}

// Rebuilds the tree from nothing: one top entry for each payment, with its details as children
// below it. Cell 0 is the entry's own text and cells 1 to 3 fill the other columns, so each
// payment and each detail must supply four cells. The entries are shown expanded, whatever the
// user had collapsed before.
void CPaymentViewDlg::ShowTree() {
  m_tree->DeleteAllItems();
  for (const auto& p : m_model.Payments()) {
    HTREEITEM top = m_tree->InsertItem(p.cells[0]);
    for (int c = 1; c < 4; ++c) m_tree->SetItem(top, c, p.cells[c]);
    for (const auto& d : p.children) {
      HTREEITEM child = m_tree->InsertItem(d.cells[0], top);
      for (int c = 1; c < 4; ++c) m_tree->SetItem(child, c, d.cells[c]);
    }
    m_tree->Expand(top, treelist::Expand::Expand);
  }
  m_tree->viewport()->update();
}

// Takes the range from the model and not from the editors, so the report covers the same period as
// the tree. The caller window is the parent's top-level window, or null without a parent. The
// order structure lives on this function's stack, so it must not be used after the call returns.
void CPaymentViewDlg::PrintReport() {
  CReportOrder order;
  order.PaymentFrom = m_model.From();
  order.PaymentTo = m_model.To();
  QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
  order.CallerWindow = main;
  ::SelectPaymentReport(&order);
}

// ---------------------------------------------------------------- the document's ports

void UseOrderGuideDialogs(COrderPorts& ports) {
  ports.selectGuide = [](const CString& customer, const CString& chain, const CString& franchise, int& kind,
                         CString& name, int& sortType, bool& offered) {
    // The port receives the chain before the franchise, while the dialog's constructor wants the
    // franchise first, so the two change places here.
    CGuideSelDlg dlg(customer, franchise, chain, name, kind, sortType, QApplication::activeWindow());
    // Set before the dialog runs, so the caller can tell a cancelled dialog, which leaves offered
    // true and returns false, from a user who was never asked. The other outputs are written only
    // on acceptance.
    offered = true;
    if (dlg.exec() != QDialog::Accepted) return false;
    kind = dlg.Model().ResultType();
    name = dlg.Model().ResultGuide();
    sortType = dlg.Model().ResultSort();
    return true;
  };
  ports.saveGuide = [](COrderDoc& doc) {
    std::vector<CLineItem*> rows;
    // Rows for which the document gives null are left out, so an index in this vector need not
    // match the row number in the document. The dialog works on pointers to the document's own
    // lines.
    for (int i = 0; i < doc.GetLineCount(); ++i)
      if (CLineItem* row = doc.GetRow(i)) rows.push_back(row);
    const CCustomer& c = doc.CurrentCustomer();
    CGuideSaveDlg dlg(rows, {c.CustomerNumber, c.Name, c.Chain, c.Franchise}, QApplication::activeWindow());
    // The result is ignored: saving takes place inside the dialog, and the caller is not told
    // whether the user cancelled.
    dlg.exec();
  };
}

namespace {

// The application's main window as the order program's dialogs see it: the
// top-level window of the active window.
QWidget* MainWindowNow() {
  QWidget* active = QApplication::activeWindow();
  return active ? active->window() : nullptr;
}

// The saving popup, made on first use. Shown over the main window it
// becomes the window's child and goes with it; otherwise it is deleted with
// the last copy of the ports, while there is still an application.
struct SavingPopup {
  // A QPointer turns null by itself when Qt deletes the popup along with its parent window. The
  // destructor then does not delete it twice, and showSaving can see that a new one is needed.
  QPointer<CInfoDlg> dlg;
  SavingPopup() = default;
  SavingPopup(const SavingPopup&) = delete;
  SavingPopup& operator=(const SavingPopup&) = delete;
  ~SavingPopup() {
    // Widgets must not be destroyed once the application object is gone, so at that stage the
    // popup is left alone.
    if (dlg && QCoreApplication::instance()) delete dlg.data();
  }
};

}  // namespace

void UseOrderDialogs(COrderPorts& ports) {
  UseOrderGuideDialogs(ports);
  // The cast to QObject* settles which address goes into the void*, since QWidget has more than
  // one base class. The receiver must cast back to QObject* first, not directly to QWidget*.
  ports.mainWindow = []() -> void* { return static_cast<QObject*>(MainWindowNow()); };
  // Without the item's record the dialog offers no unit: Delete and Skip remain.
  ports.chooseUnit = [](CLineItem& row, const CItem& item) {
    CInvItemDlg dlg(row, item, QApplication::activeWindow());
    const int answer = dlg.exec();
    // Closing the window is Skip: it must never take the row off the guide.
    return answer == msgbox::IdOk || answer == kIdDeleteFromGuide ? answer : static_cast<int>(msgbox::IdCancel);
  };
  ports.sortGuide = [](std::vector<CLineItem*>& rows) {
    CGuideSortDlg dlg(rows, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) return false;
    // The caller's rows are replaced only after OK; a cancel leaves its vector as it was.
    rows = dlg.Lines();
    return true;
  };
  // The daily summary's figures: the matrix asks for the commission that the
  // summary shows for the stored order.
  ports.commissionMatrix = [](double merchandise, double salesmanCost, double officeCost, double /*invoiceCost*/,
                              double orderSize) {
    // Made without a parent, so CentreOverParent places it over the window that is active at the
    // time.
    CCommMatrixDlg dlg(merchandise, salesmanCost, officeCost, orderSize);
    dlg.exec();
  };
  // The callback is copied whenever the ports are, and all copies share this one holder, so there
  // is a single popup among them.
  auto popup = std::make_shared<SavingPopup>();
  ports.showSaving = [popup](bool shown) {
    if (!shown) {
      // A request to hide that comes before the popup was ever made, or after its parent took it
      // along, does nothing.
      if (popup->dlg) popup->dlg->Close();
      return;
    }
    if (!popup->dlg) {
      popup->dlg = new CInfoDlg(nullptr);
      popup->dlg->SetMessage("Saving Order...");
    }
    QWidget* main = MainWindowNow();
    // The popup may itself be the active window when it is shown again. It then keeps the parent
    // it has, because a widget cannot be its own parent.
    popup->dlg->Show(main == popup->dlg.data() ? popup->dlg->parentWidget() : main);
  };
}
