/*
 * Shows three dialogs: a note editor, a list of customers with notes and a weekly visit schedule.
 * Each passes what was typed or selected to its model and closes on the model's answer unless that
 * is kStay; Cancel and Close reject without asking it. The editor and the scheduler load their
 * model in the constructor, before the widgets that show its data. The list is filled in Run, so
 * it has to be opened through Run and not through exec. Each dialog also keeps a map from control
 * id to widget for object names and lookups.
 */
#include "custnotesdlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "tabbedlist.h"
#include "vitrel.h"

namespace {

QWidget* Find(const std::map<int, QWidget*>& controls, int id) {
  auto it = controls.find(id);
  return it == controls.end() ? nullptr : it->second;
}

// Each constructor calls this last, once its map is complete, as only the widgets in the map at
// that moment get a name.
void Name(std::map<int, QWidget*>& controls) {
  for (auto& [id, w] : controls) w->setObjectName(QStringLiteral("id%1").arg(id));
}

}  // namespace

// ---- CCustNotesDlg -----------------------------------------------------------------

CCustNotesDlg::CCustNotesDlg(const CString& customerNo, vitrel::CCustomerUi& ui, QWidget* parent)
    : QDialog(parent), m_model(customerNo, ui) {
  using M = CCustNotesModel;
  setWindowTitle(QStringLiteral("Customer Notes"));
  m_model.Init();
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(m_model.Heading().ToQString(), this);
  layout->addWidget(heading);
  m_note = new QPlainTextEdit(this);
  // The edit works with LF line ends; Typed turns them back into CR LF on the way to the model.
  m_note->setPlainText(m_model.NoteText().ToQString().replace(QLatin1String("\r\n"), QLatin1String("\n")));
  m_note->setMinimumSize(m_note->fontMetrics().horizontalAdvance(QString(60, 'x')), 14 * m_note->fontMetrics().height());
  layout->addWidget(m_note, 1);
  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  QPushButton* clear = box->addButton(QStringLiteral("Clear Notes"), QDialogButtonBox::ActionRole);
  QPushButton* exportButton = box->addButton(QStringLiteral("Export"), QDialogButtonBox::ActionRole);
  // Push buttons in a QDialog start out auto-default, which lets the focused one take over the
  // Enter key. This turns that off for all four.
  for (QPushButton* b : {ok, cancel, clear, exportButton}) b->setAutoDefault(false);
  // Ok answers kStay when the note could not be saved, so the window stays open with the typed
  // text still in it.
  connect(ok, &QPushButton::clicked, this, [this] { Finish(m_model.Ok(Typed())); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, this, [this] {
    const int r = m_model.ClearNotes(Typed());
    // Goes by the model's note and not by the result: after a No the model holds the typed text,
    // and the edit is left as it is.
    if (m_model.NoteText().IsEmpty()) m_note->clear();
    Finish(r);
  });
  // Exporting saves the typed text first and does not close the window.
  connect(exportButton, &QPushButton::clicked, this, [this] { m_model.Export(this, Typed()); });
  layout->addWidget(box);
  m_controls = {{M::kIdOk, ok},        {M::kIdCancel, cancel}, {M::kIdHeading, heading},
                {M::kIdNote, m_note},  {M::kIdClear, clear},   {M::kIdExport, exportButton}};
  Name(m_controls);
}

QWidget* CCustNotesDlg::Control(int id) const { return Find(m_controls, id); }

CString CCustNotesDlg::Typed() const {
  // Two typed lines "a" and "b" become "a\r\nb". The edit's plain text holds no CR of its own, so
  // none is doubled.
  return CString::FromQString(m_note->toPlainText().replace('\n', QLatin1String("\r\n")));
}

void CCustNotesDlg::Finish(int result) {
  if (result != CCustNotesModel::kStay) done(result);
}

// ---- CNotesListDlg -----------------------------------------------------------------

CNotesListDlg::CNotesListDlg(vitrel::CCustomerUi& ui, QWidget* parent) : QDialog(parent), m_model(ui) {
  using M = CNotesListModel;
  setWindowTitle(QStringLiteral("Customers With Notes"));
  auto* layout = new QVBoxLayout(this);
  // The model has no lines yet at this point. The callbacks look at it when they are called, so
  // they see what Run fills in later.
  m_lines = new CTabbedLines(
      3, [this] { return static_cast<int>(m_model.Lines().size()); },
      [this](int row) -> const CString& { return m_model.Lines()[static_cast<size_t>(row)]; }, this);
  m_list = new CTabbedList(m_lines, {280, 1280}, this);
  m_list->setMinimumSize(m_list->sizeHint().width() + 120, 14 * m_list->fontMetrics().height());
  // A double click does the same as the Edit button; OnEdit takes the row from the selection and
  // not from the signal's index.
  connect(m_list, &QTreeView::doubleClicked, this, &CNotesListDlg::OnEdit);
  layout->addWidget(m_list, 1);
  auto* box = new QDialogButtonBox(this);
  QPushButton* edit = box->addButton(QStringLiteral("Edit Notes ..."), QDialogButtonBox::ActionRole);
  QPushButton* close = box->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
  edit->setDefault(true);
  connect(edit, &QPushButton::clicked, this, &CNotesListDlg::OnEdit);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(box);
  m_controls = {{M::kIdList, m_list}, {M::kIdEdit, edit}, {M::kIdClose, close}};
  Name(m_controls);
}

QWidget* CNotesListDlg::Control(int id) const { return Find(m_controls, id); }

// When the model has nothing to show or cannot read, it has already told the user, and its result
// is returned without opening the window. Otherwise the view is reset before the columns are
// fitted, so that they are measured on the new lines.
int CNotesListDlg::Run() {
  const int r = m_model.Fill();
  if (r != CNotesListModel::kStay) return r;
  m_lines->Reset();
  m_list->FitColumns();
  return exec();
}

void CNotesListDlg::OnEdit() {
  // The selected row may be out of range when nothing is selected; the model checks it and asks
  // for a customer.
  const int r = m_model.EditNotes(this, m_list->SelectedRow());
  // EditNotes may have rebuilt the model's lines, so the view is reset before anything else uses
  // its old rows. This comes before done as well, which is called when the rebuilt list is empty
  // or could not be read.
  m_lines->Reset();
  if (r != CNotesListModel::kStay) done(r);
}

// ---- CCustSched --------------------------------------------------------------------

CCustSched::CCustSched(const CString& customerNo, QWidget* parent) : QDialog(parent), m_model(customerNo) {
  using M = CCustSchedModel;
  setWindowTitle(QStringLiteral("Customer Visit Scheduler"));
  m_model.Init();
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(m_model.Heading().ToQString(), this);
  layout->addWidget(heading);
  auto* grid = new QGridLayout();
  const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (int k = 0; k < 7; ++k) {
    // k is the row in the grid and day the index in the model, where Sunday is 0. Row 0 shows day
    // 1 and row 6 shows day 0; the control ids follow the day, not the row.
    const int day = (k + 1) % 7;  // Monday first
    m_checks[day] = new QCheckBox(QString::fromLatin1(names[day]), this);
    m_checks[day]->setChecked(m_model.DayOf(day).on);
    m_times[day] = new QLineEdit(m_model.DayOf(day).time.ToQString(), this);
    // Five characters are enough for "hh:mm". The field checks nothing else, as the model turns
    // whatever was typed into a time.
    m_times[day]->setMaxLength(5);
    m_times[day]->setPlaceholderText(QStringLiteral("hh:mm"));
    m_times[day]->setFixedWidth(m_times[day]->fontMetrics().horizontalAdvance(QStringLiteral("00:00")) + 24);
    grid->addWidget(m_checks[day], k, 0);
    grid->addWidget(m_times[day], k, 1);
    m_controls[M::CheckId(day)] = m_checks[day];
    m_controls[M::TimeId(day)] = m_times[day];
  }
  layout->addLayout(grid);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &CCustSched::OnOk);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  // Ties the window to the size its layout asks for, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  m_controls[M::kIdHeading] = heading;
  m_controls[M::kIdOk] = box->button(QDialogButtonBox::Ok);
  m_controls[M::kIdCancel] = box->button(QDialogButtonBox::Cancel);
  Name(m_controls);
}

QWidget* CCustSched::Control(int id) const { return Find(m_controls, id); }

void CCustSched::OnOk() {
  CCustSchedModel::Day days[7];
  // The time is passed on even for an unchecked day; the model decides from the check mark whether
  // to use it.
  for (int d = 0; d < 7; ++d) days[d] = {m_checks[d]->isChecked(), CString::FromQString(m_times[d]->text())};
  const int r = m_model.Ok(days);
  if (r != CCustSchedModel::kStay) done(r);
}
