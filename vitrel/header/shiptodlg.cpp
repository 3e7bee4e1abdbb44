/*
 * Lays out the ship-to editor and moves texts between its edits and CShipToEditModel, which holds
 * the rules. Before each model event TakeFields copies the edits into the model; the model's
 * notice then runs Show, which writes them all back. That order matters, because text not taken
 * first would be overwritten. A closed drop-down list, the tax edit losing the focus and OK are
 * the events passed on.
 */
#include "shiptodlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <climits>

#include "upperedit.h"

namespace {

// A drop-down list that says when its list closes, picked or not. Only a
// list that was open closes: the combo also hides its list when the dialog
// itself hides, and that must not take a predefined ship-to over what OK
// has just accepted.
class CCloseUpCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> closedUp;
  void hidePopup() override {
    QComboBox::hidePopup();
    if (!m_open) return;
    // Reset before the call, so that a further hide while closedUp runs is not reported again.
    m_open = false;
    if (closedUp) closedUp();
  }
  void showPopup() override {
    // An empty list has nothing to open: it closes at once.
    if (count() == 0) {
      // The index is -1 here, which the model refuses, so the user hears the beep. m_open stays
      // false, and a later hide reports nothing.
      if (closedUp) closedUp();
      return;
    }
    m_open = true;
    QComboBox::showPopup();
  }

 private:
  bool m_open = false;
};

}  // namespace

CShipToEditDlg::CShipToEditDlg(CShipToEditModel& model, QWidget* parent) : QDialog(parent), m_model(model) {
  setWindowTitle(m_model.Options().Caption.ToQString());
  // Must come before the combo is filled: it builds the entries and finds the selected one.
  m_model.Open();
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  auto* combo = new CCloseUpCombo(this);
  m_predefined = combo;
  for (const CString& e : m_model.Entries()) m_predefined->addItem(e.ToQString());
  // Needed even for -1: adding the first item to an empty combo selects it, which would show a
  // predefined ship-to the order does not have.
  m_predefined->setCurrentIndex(m_model.SelectedEntry());
  m_predefined->setMinimumContentsLength(30);

  m_name = new QLineEdit(this);
  m_phone = new QLineEdit(this);
  m_fax = new QLineEdit(this);
  m_attention = new QLineEdit(this);
  m_city = new QLineEdit(this);
  m_state = new QLineEdit(this);
  m_zip = new QLineEdit(this);
  m_tax = new QLineEdit(this);
  m_address = new CUpperTextEdit(INT_MAX, 3, this);
  const QFontMetrics fm(m_address->font());
  m_taxDescription = new QLabel(this);
  m_taxDescription->setMinimumWidth(fm.horizontalAdvance(QString(30, 'M')) / 2);
  // The tax jurisdiction is not in this list and keeps the case it is typed in.
  for (QLineEdit* e : {m_name, m_phone, m_fax, m_attention, m_city, m_state, m_zip}) vitrel::ForceUpper(e);
  m_state->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("MMM")) + 12);

  int row = 0;
  auto label = [&](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
  grid->addWidget(label("Predefined Ship To(s):"), row, 0);
  grid->addWidget(m_predefined, row++, 1, 1, 3);
  grid->addWidget(label("Name:"), row, 0);
  grid->addWidget(m_name, row++, 1, 1, 3);
  grid->addWidget(label("Phone:"), row, 0);
  grid->addWidget(m_phone, row, 1);
  grid->addWidget(label("Fax:"), row, 2);
  grid->addWidget(m_fax, row++, 3);
  grid->addWidget(label("Addr:"), row, 0, Qt::AlignTop);
  grid->addWidget(m_address, row++, 1, 1, 3);
  grid->addWidget(label("ATTN:"), row, 0);
  grid->addWidget(m_attention, row++, 1, 1, 3);
  grid->addWidget(label("City:"), row, 0);
  grid->addWidget(m_city, row, 1);
  auto* stateZip = new QHBoxLayout();
  stateZip->addWidget(m_state);
  stateZip->addWidget(label("/"));
  stateZip->addWidget(m_zip);
  grid->addWidget(label("State/Zip:"), row, 2);
  grid->addLayout(stateZip, row++, 3);
  grid->addWidget(label("Tax Jur:"), row, 0);
  grid->addWidget(m_tax, row, 1);
  grid->addWidget(m_taxDescription, row++, 2, 1, 2);
  layout->addLayout(grid);

  auto* box = new QDialogButtonBox(this);
  QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = box->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  // accept is virtual, so this runs the override below, which can refuse to close.
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);

  // Runs on each close of the list, even when the same entry is picked again, which reloads its
  // stored address over edited fields. The beep tells that there was no entry or its record could
  // not be read.
  combo->closedUp = [this] {
    TakeFields();
    if (!m_model.OnPredefinedCloseUp(m_predefined->currentIndex())) QApplication::beep();
  };
  // Numbers that are checked take only the characters a number can have.
  if (m_model.Options().NormalizePhone) {
    connect(m_phone, &QLineEdit::textChanged, this, [this] { PhoneEdited(m_phone); });
    connect(m_fax, &QLineEdit::textChanged, this, [this] { PhoneEdited(m_fax); });
  }
  m_tax->installEventFilter(this);

  m_controls = {{kIdOk, ok},
                {kIdCancel, cancel},
                {kIdTaxJurisdiction, m_tax},
                {kIdName, m_name},
                {kIdPhone, m_phone},
                {kIdFax, m_fax},
                {kIdAddress, m_address},
                {kIdAttention, m_attention},
                {kIdCity, m_city},
                {kIdState, m_state},
                {kIdZip, m_zip},
                {kIdPredefined, m_predefined},
                {kIdTaxDescription, m_taxDescription}};
  // The name edit, for example, becomes "id490", so a control can be found by object name as well
  // as through Control().
  for (auto& [id, w] : m_controls) w->setObjectName(QStringLiteral("id%1").arg(id));
  // Connected after the controls are built, because Show writes to them.
  m_shown = m_model.Notice().Connect([this] { Show(); });
}

QWidget* CShipToEditDlg::Control(int id) const {
  auto it = m_controls.find(id);
  return it == m_controls.end() ? nullptr : it->second;
}

// The tax description is left out: it is only displayed, and the model sets it from the tax table.
void CShipToEditDlg::TakeFields() {
  auto take = [](QLineEdit* e) { return CString::FromQString(e->text()); };
  m_model.Name = take(m_name);
  m_model.Phone = take(m_phone);
  m_model.Fax = take(m_fax);
  m_model.Attention = take(m_attention);
  m_model.City = take(m_city);
  m_model.State = take(m_state);
  m_model.Zip = take(m_zip);
  m_model.TaxJurisdiction = take(m_tax);
  m_model.Address = m_address->Text();
}

void CShipToEditDlg::Show() {
  // Setting the phone and fax texts fires textChanged; PhoneEdited ignores it while the notice is
  // showing.
  m_name->setText(m_model.Name.ToQString());
  m_phone->setText(m_model.Phone.ToQString());
  m_fax->setText(m_model.Fax.ToQString());
  m_attention->setText(m_model.Attention.ToQString());
  m_city->setText(m_model.City.ToQString());
  m_state->setText(m_model.State.ToQString());
  m_zip->setText(m_model.Zip.ToQString());
  m_tax->setText(m_model.TaxJurisdiction.ToQString());
  m_address->SetText(m_model.Address);
  m_taxDescription->setText(m_model.TaxDescription.ToQString());
}

void CShipToEditDlg::PhoneEdited(QLineEdit* edit) {
  // Text that comes from the model is shown as it stands, and only the user's typing is filtered.
  if (m_model.Notice().Showing()) return;
  const CString typed = CString::FromQString(edit->text());
  const CString kept = CShipToEditModel::PhoneChars(typed);
  // The edit's own change below comes back here with nothing left to drop.
  if (kept == typed) return;
  // setText moves the cursor to the end, so its place is worked out first. Typing x into "5551234"
  // after the third digit gives cursor 4 and one dropped character, so it returns to 3.
  const int at = edit->cursorPosition() - (typed.GetLength() - kept.GetLength());
  edit->setText(kept.ToQString());
  // Dropped characters may also stand after the cursor, which can make the result negative.
  edit->setCursorPosition(std::max(0, at));
}

bool CShipToEditDlg::eventFilter(QObject* watched, QEvent* event) {
  // The visibility test leaves out a focus loss while the dialog is hidden or closing, when a
  // message box would be out of place.
  if (watched == m_tax && event->type() == QEvent::FocusOut && isVisible()) {
    TakeFields();
    m_model.OnTaxJurisdictionKillFocus();
  }
  // The event is passed on, so the edit still handles its own loss of focus.
  return QDialog::eventFilter(watched, event);
}

void CShipToEditDlg::accept() {
  TakeFields();
  // The message of a refused OK must not fire the tax check a second time
  // when the edit loses the focus to the box.
  m_tax->removeEventFilter(this);
  const bool ok = m_model.OnOK();
  m_tax->installEventFilter(this);
  // After a refusal the dialog stays open with the user's entries.
  if (ok) QDialog::accept();
}
