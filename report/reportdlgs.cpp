/*
 * Puts the report models on screen as Qt dialogs and carries the user's answers back. A
 * constructor builds the widgets from its model, the dialog is centred when it is shown, and the
 * OK handler writes the widgets' state into the model. The title and date dialogs then close at
 * once, while the three list dialogs close only if the model accepts the choice. The customer
 * dialog also works live: clicks and typing go to the model, whose notice runs Show to bring the
 * widgets back in line. The dialogs keep references to their models, so a model must outlive its
 * dialog.
 */
#include "reportdlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "clock.h"
#include "placement.h"

namespace {

// Returns the widget with its own type, so a control can be created, named and stored in one
// expression. Id 1036 becomes the object name "id1036".
template <class W>
W* Named(W* widget, int id) {
  widget->setObjectName(QStringLiteral("id%1").arg(id));
  return widget;
}

// "Continue ..." (or OK) and Cancel; OK runs the dialog's own check.
QDialogButtonBox* Buttons(QDialog* dialog, const QString& okText, const std::function<void()>& onOk) {
  auto* box = new QDialogButtonBox(dialog);
  QPushButton* ok = box->addButton(okText, QDialogButtonBox::AcceptRole);
  ok->setObjectName("idOK");
  ok->setDefault(true);
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("idCancel");
  // The click runs just onOk. The accept role closes nothing by itself, since the box's accepted
  // signal is not connected, so a check that fails leaves the dialog open.
  QObject::connect(ok, &QPushButton::clicked, dialog, onOk);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return box;
}

// Falls back to today when the time cannot be converted, so the date fields start on a real date.
QDate DateOf(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return QDate::currentDate();
  // std::tm counts years from 1900 and months from 0: 124, 5 and 15 become June 15, 2024.
  return QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Passes on just year, month and day; a time of day that the model held before does not survive
// the trip through the date field.
qclock::Time TimeOf(const QDate& d) { return qclock::FromLocal(d.year(), d.month(), d.day()); }

}  // namespace

void CentreReportDialog(QDialog& dialog) {
  // The size is settled first, because the centred position depends on the width and height.
  dialog.adjustSize();
  qdialogs::CentreOverOwner(dialog);
}

// --- Select Report -----------------------------------------------------------

CRptSelDlg::CRptSelDlg(CRptSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle("Select Report");
  auto* layout = new QVBoxLayout(this);
  m_list = Named(new QListWidget(this), 1036);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are added in the order of the entries, so a row number is also the index that OnOK hands
  // to the model.
  for (const auto& entry : m_model.Entries()) m_list->addItem(entry.Name.ToQString());
  m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 60);
  // Height for one row more than there are entries: four entries of 20 pixels with a frame of 1
  // give 20 * 5 + 2 = 102.
  m_list->setFixedHeight(m_list->sizeHintForRow(0) * (m_list->count() + 1) + 2 * m_list->frameWidth());
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  layout->addWidget(m_list);
  layout->addWidget(Buttons(this, "Continue ...", [this] { OnOK(); }));
}

// Centring waits for the show event, when the constructor has added all the contents that decide
// the size.
void CRptSelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreReportDialog(*this);
}

void CRptSelDlg::OnOK() {
  // The current item is the one with the focus and need not be selected, so both are tested.
  // Without a selection the model gets -1, and its Ok asks the user to choose.
  m_model.Select(m_list->currentItem() && m_list->currentItem()->isSelected() ? m_list->currentRow() : -1);
  if (m_model.Ok()) accept();
}

// --- Title and options ---------------------------------------------------------

CRptTitleDlg::CRptTitleDlg(CRptTitleModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle("Current Order Report");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Please enter a title for the report:", this));
  m_title = Named(new QLineEdit(m_model.Title.ToQString(), this), 1034);
  m_title->setMinimumWidth(m_title->fontMetrics().averageCharWidth() * 50);
  layout->addWidget(m_title);
  auto box = [&](const char* text, int id, bool checked) {
    auto* b = Named(new QCheckBox(text, this), id);
    b->setChecked(checked);
    layout->addWidget(b);
    return b;
  };
  m_packSizes = box("Display Pack Sizes", 1006, m_model.PackSizes);
  m_letterhead = box("Use Letterhead", 1007, m_model.Letterhead);
  m_altDescription = box("Display Alt Description", 1037, m_model.AltDescription);
  m_margins = box("Display Margins", 1008, m_model.Margins);
  // A hidden box keeps the check state it took from the model, so OnOK writes the same value back.
  m_margins->setVisible(m_model.MarginsShown());
  m_margins->setEnabled(m_model.MarginsShown());
  layout->addWidget(Buttons(this, "OK", [this] { OnOK(); }));
}

void CRptTitleDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreReportDialog(*this);
}

// The model changes only here, so Cancel leaves the title and options as they were. Nothing is
// checked: an empty title is accepted too.
void CRptTitleDlg::OnOK() {
  m_model.Title = CString::FromQString(m_title->text());
  m_model.PackSizes = m_packSizes->isChecked();
  m_model.Letterhead = m_letterhead->isChecked();
  m_model.Margins = m_margins->isChecked();
  m_model.AltDescription = m_altDescription->isChecked();
  accept();
}

// --- Customer selection --------------------------------------------------------

CSelCustDlg::CSelCustDlg(CSelCustModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle("Customer Selection");
  // The model's Ok opens the guide selection itself and needs this window as the parent for it.
  m_model.ViewWindow = this;
  auto* layout = new QVBoxLayout(this);
  m_list = Named(new QTreeWidget(this), 402);
  m_list->setHeaderLabels({"ID", "Name", "City"});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setUniformRowHeights(true);
  m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (const CString& entry : m_model.Entries()) {
    const QStringList fields = entry.ToQString().split('\t');
    // The new item appends itself to the tree, which owns it. The tree is not sorted, so an item's
    // top-level index equals its index in the model's entries; Show and OnSelectionChanged rely on
    // that.
    auto* item = new QTreeWidgetItem(m_list);
    for (int i = 0; i < 3 && i < fields.size(); ++i) item->setText(i, fields[i].trimmed());
  }
  const QFontMetrics fm = m_list->fontMetrics();
  // Room for six wide letters, matching the six characters the model takes as the customer number.
  m_list->setColumnWidth(0, fm.horizontalAdvance("WWWWWW") + 16);
  m_list->setColumnWidth(1, fm.averageCharWidth() * 27 + 16);
  m_list->setMinimumSize(fm.averageCharWidth() * 60, fm.height() * 12);
  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
  layout->addWidget(m_list);

  auto* fields = new QFormLayout;
  m_number = Named(new QLineEdit(this), 161);
  // Number and city just follow the selection; the name is the one field that can be typed in.
  m_number->setReadOnly(true);
  m_name = Named(new QLineEdit(this), 112);
  m_city = Named(new QLineEdit(this), 113);
  m_city->setReadOnly(true);
  fields->addRow("Number:", m_number);
  fields->addRow("Name:", m_name);
  fields->addRow("City:", m_city);
  // textEdited reports the user's typing but not setText, so the texts that Show writes do not
  // come back as typed names.
  connect(m_name, &QLineEdit::textEdited, this,
          [this](const QString& t) { m_model.TypeName(CString::FromQString(t)); });
  layout->addLayout(fields);

  auto* boxes = new QGridLayout;
  auto box = [&](const char* text, int id, int row, int column, bool shown) {
    auto* b = Named(new QCheckBox(text, this), id);
    // A box that is not shown stays unchecked, so StoreOptions stores false for its option.
    b->setVisible(shown);
    b->setEnabled(shown);
    boxes->addWidget(b, row, column);
    return b;
  };
  m_prices = box("Display Prices", 1032, 0, 0, m_model.PricesShown());
  m_priceServ = box("Display Price/Serv", 1033, 0, 1, true);
  m_packSize = box("Display Pack Size", 1035, 1, 0, m_model.PackSizeShown());
  m_margin = box("Display Sls Margin", 1036, 1, 1, m_model.MarginShown());
  m_quoteFormat = box("Quote Format", 1020, 2, 0, true);
  m_altDescription = box("Display Alt Description", 1037, 2, 1, m_model.AltDescriptionShown());
  // Unlike the title dialog, this one takes no start state from the model's option flags: the
  // boxes begin unchecked whatever the flags hold.
  m_prices->setChecked(false);
  layout->addLayout(boxes);
  layout->addWidget(Buttons(this, "Continue ...", [this] { OnOK(); }));
  // Connected last, when the list and the fields that Show touches exist.
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

void CSelCustDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreReportDialog(*this);
}

void CSelCustDlg::Show() {
  QTreeWidgetItem* selected = m_model.Selected() >= 0 ? m_list->topLevelItem(m_model.Selected()) : nullptr;
  // When the user's own click caused the change, the list already shows the right row and is left
  // alone. After typing, the old row is cleared and the new one is selected and scrolled into
  // view.
  if (!selected || !selected->isSelected()) {
    m_list->clearSelection();
    if (selected) {
      selected->setSelected(true);
      m_list->scrollToItem(selected);
    }
  }
  // A field the user is typing in keeps its cursor: its text is the model's already.
  for (auto [edit, text] :
       {std::pair{m_number, &m_model.Number}, std::pair{m_name, &m_model.Name}, std::pair{m_city, &m_model.City}})
    if (edit->text() != text->ToQString()) edit->setText(text->ToQString());
}

void CSelCustDlg::OnSelectionChanged() {
  // Show's own changes to the list arrive here as well. Without this return, its clearSelection
  // would call Select(-1) and undo the selection the model has just made.
  if (m_model.Notice().Showing()) return;
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  m_model.Select(selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first()));
}

void CSelCustDlg::StoreOptions() {
  m_model.DisplayPrices = m_prices->isChecked();
  m_model.DisplayPriceServ = m_priceServ->isChecked();
  m_model.DisplayPackSize = m_packSize->isChecked();
  m_model.DisplayMargin = m_margin->isChecked();
  m_model.QuoteFormat = m_quoteFormat->isChecked();
  m_model.DisplayAltDescription = m_altDescription->isChecked();
}

void CSelCustDlg::OnOK() {
  // The options are stored before the check, so they are in the model even when Ok refuses. The
  // next OK overwrites them.
  StoreOptions();
  const int result = m_model.Ok();
  // 0 keeps the dialog open. Otherwise the result goes to done rather than accept, because the
  // caller must tell kDialogOk (1) from kDialogExport (3).
  if (result != 0) done(result);
}

// --- Guide selection -------------------------------------------------------------

CGuideSelDlg::CGuideSelDlg(CGuideSelModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle("Order Guide Selection");
  auto* layout = new QVBoxLayout(this);
  m_list = Named(new QTreeWidget(this), 398);
  m_list->setHeaderLabels({"Type", "Description"});
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  for (const auto& entry : m_model.Entries()) {
    const QStringList fields = entry.Text.ToQString().split('\t');
    auto* item = new QTreeWidgetItem(m_list);
    // Two columns are filled; the entry's third field, the guide number or history sort, stays in
    // the model, where Choose reads it.
    for (int i = 0; i < 2 && i < fields.size(); ++i) item->setText(i, fields[i].trimmed());
  }
  m_list->resizeColumnToContents(0);
  m_list->setColumnWidth(0, m_list->columnWidth(0) + 16);
  const QFontMetrics fm = m_list->fontMetrics();
  // The list is sized for 6 to 14 rows: 3 entries still get 6 rows, 10 get 10, and 40 get 14 and
  // scroll.
  const int rows = std::clamp(static_cast<int>(m_model.Entries().size()), 6, 14);
  m_list->setMinimumSize(m_list->columnWidth(0) + fm.averageCharWidth() * 34 + 24,
                         m_list->header()->sizeHint().height() + (fm.height() + 4) * rows + 2 * m_list->frameWidth());
  // A double click means printing; exporting takes its own button.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnChoose(false); });
  layout->addWidget(m_list);

  auto* box = new QDialogButtonBox(this);
  QPushButton* print = box->addButton("Print Guide", QDialogButtonBox::AcceptRole);
  print->setObjectName("idOK");
  print->setDefault(true);
  QPushButton* exportGuide = box->addButton("Export Guide", QDialogButtonBox::ActionRole);
  exportGuide->setObjectName("id3");
  QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName("idCancel");
  connect(print, &QPushButton::clicked, this, [this] { OnChoose(false); });
  connect(exportGuide, &QPushButton::clicked, this, [this] { OnChoose(true); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(box);
}

void CGuideSelDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreReportDialog(*this);
}

void CGuideSelDlg::OnChoose(bool exportGuide) {
  const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
  // The selection reaches the model at this point, not while the user moves through the list. An
  // empty selection becomes -1, which Choose answers with a message and 0.
  m_model.Select(selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.first()));
  const int result = m_model.Choose(exportGuide);
  if (result != 0) done(result);
}

// --- Payment date range ----------------------------------------------------------

CDateRangeSelect::CDateRangeSelect(CDateRangeModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle("Payment Date Range");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_from = Named(new QDateEdit(DateOf(m_model.From), this), 634);
  m_to = Named(new QDateEdit(DateOf(m_model.To), this), 633);
  for (QDateEdit* d : {m_from, m_to}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat("MM/dd/yyyy");
  }
  form->addRow("From", m_from);
  form->addRow("To", m_to);
  layout->addLayout(form);
  layout->addWidget(Buttons(this, "OK", [this] { OnOK(); }));
}

void CDateRangeSelect::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreReportDialog(*this);
}

// Both days are written on OK alone, so Cancel leaves the model's range unchanged.
void CDateRangeSelect::OnOK() {
  m_model.From = TimeOf(m_from->date());
  m_model.To = TimeOf(m_to->date());
  accept();
}
