/*
 * Puts three modal dialogs over models that hold the data and make the decisions. The selection
 * dialog passes its current row to its model and rebuilds the list from the model's rows; through
 * a callback the model opens the editor for a new or existing profile. The editor fills its
 * widgets from its model once, copies them back with Collect() before each save or switch, and
 * closes only when the model reports IdOk. The editor in turn opens the dial-up chooser and takes
 * over the name picked there.
 */
#include "commprofiledlgs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHostInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialer.h"
#include "msgbox.h"
#include "placement.h"

namespace {

// The new button goes to the end of `box`. With `owner` as the context of the connection, `fn` is
// no longer called once the owner is gone, so a lambda may capture the owner's `this`.
QPushButton* AddButton(QBoxLayout* box, const char* text, QWidget* owner, const std::function<void()>& fn) {
  auto* b = new QPushButton(QString::fromLatin1(text), owner);
  QObject::connect(b, &QPushButton::clicked, owner, fn);
  box->addWidget(b);
  return b;
}


}  // namespace

// ---- selection ----

CSelProfileDlg::CSelProfileDlg(QWidget* parent)
    : QDialog(parent),
      m_model({[this](const CString& number) {
                 // The model asks for an editor through this port: an empty number starts a new
                 // profile, any other number loads that one. Only IdOk makes the model read the
                 // profiles again.
                 CEditProfileDlg dlg(number, this);
                 return dlg.exec() == QDialog::Accepted ? msgbox::IdOk : msgbox::IdCancel;
               },
               [] { QApplication::beep(); }}) {
  setWindowTitle(QStringLiteral("Modem Profile Selection"));
  auto* outer = new QHBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({QStringLiteral("Number"), QStringLiteral("Default"), QStringLiteral("Name"),
                           QStringLiteral("Host")});
  m_list->setMinimumWidth(520);
  outer->addWidget(m_list, 1);
  auto* buttons = new QVBoxLayout;
  outer->addLayout(buttons);
  AddButton(buttons, "Select Profile", this, [this] {
    // Select() returns IdOk only for a real row; without one the model beeps and the dialog stays
    // open.
    if (m_model.Select(Row()) == msgbox::IdOk) accept();
  })->setDefault(true);
  AddButton(buttons, "Add Profile", this, [this] {
    m_model.Add();
    Refill();
  });
  AddButton(buttons, "Edit Profile", this, [this] {
    m_model.Edit(Row());
    Refill();
  });
  AddButton(buttons, "Delete Profile", this, [this] {
    m_model.Delete(Row());
    Refill();
  });
  AddButton(buttons, "Toggle Default", this, [this] {
    // Taken before Refill(), which clears the list and the selection with it. Afterwards the same
    // row is selected again, so that a second press toggles the same profile back; the range check
    // covers no selection (-1) and a list that came back shorter.
    const int row = Row();
    m_model.ToggleDefault(row);
    Refill();
    if (row >= 0 && row < m_list->topLevelItemCount()) m_list->setCurrentItem(m_list->topLevelItem(row));
  });
  AddButton(buttons, "Cancel", this, [this] { reject(); });
  buttons->addStretch();
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (m_model.Select(Row()) == msgbox::IdOk) accept();
  });
}

// The current item alone is not enough: it can be current without being selected. -1 stands for no
// selection, and the model answers it with a beep.
int CSelProfileDlg::Row() const {
  QTreeWidgetItem* item = m_list->currentItem();
  return item && item->isSelected() ? m_list->indexOfTopLevelItem(item) : -1;
}

// Rebuilds the whole tree, one item for each model row in the same order, so that an item's index
// is also the model's row number. It reads no database itself: the model must have brought its
// rows up to date before.
void CSelProfileDlg::Refill() {
  m_list->clear();
  // The model's row is its columns joined by tabs.
  for (const CString& row : m_model.Rows()) m_list->addTopLevelItem(new QTreeWidgetItem(row.ToQString().split('\t')));
  for (int c = 0; c < m_list->columnCount(); ++c) m_list->resizeColumnToContents(c);
}

// Start() may ask the user to create a first profile, and this happens before the dialog is shown.
// A result other than 0 means the user declined, and the list never appears.
int CSelProfileDlg::exec() {
  if (m_model.Start() != 0) return QDialog::Rejected;
  Refill();
  qdialogs::CentreOverOwner(*this);
  return QDialog::exec();
}

// `number` is written only on IdOk; after a cancel the caller's value is unchanged.
int RunSelProfileDlg(QWidget* parent, CString& number) {
  CSelProfileDlg dlg(parent);
  if (dlg.exec() != QDialog::Accepted) return msgbox::IdCancel;
  number = dlg.Selected();
  return msgbox::IdOk;
}

// ---- editor ----

CEditProfileDlg::CEditProfileDlg(const CString& number, QWidget* parent) : QDialog(parent), m_model(number) {
  // The widgets below start from the values the model loaded in its constructor, so a new profile
  // shows the model's defaults.
  setWindowTitle(QStringLiteral("Modem Setup"));
  auto* outer = new QVBoxLayout(this);
  m_title = new QLabel(m_model.Title().ToQString(), this);
  outer->addWidget(m_title);
  auto* form = new QFormLayout;
  outer->addLayout(form);
  m_name = new QLineEdit(m_model.name.ToQString(), this);
  m_name->setMaxLength(35);
  form->addRow(QStringLiteral("Description:"), m_name);

  auto* hostRow = new QHBoxLayout;
  m_host = new QLineEdit(m_model.hostText.ToQString(), this);
  m_host->setMaxLength(25);
  // Letters, digits, '-' and '.': what a host name or an address is made of.
  m_host->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9.-]*")), m_host));
  m_address = new QLineEdit(m_model.hostAddress.ToQString(), this);
  // Each part is limited to 0 to 255, but unfinished input has to pass while the user types:
  // "10.0." is accepted, "256" is not. Whether the address is complete is decided by the model
  // when the profile is saved.
  m_address->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("((25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\\.){0,3}(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])?")),
      m_address));
  m_address->setPlaceholderText(QStringLiteral("0.0.0.0"));
  m_switch = new QPushButton(QStringLiteral("..."), this);
  m_switch->setToolTip(QStringLiteral("Switch between a host name and an address"));
  hostRow->addWidget(m_host, 1);
  hostRow->addWidget(m_address, 1);
  hostRow->addWidget(m_switch);
  form->addRow(QStringLiteral("Host:"), hostRow);
  connect(m_switch, &QPushButton::clicked, this, &CEditProfileDlg::Switch);

  m_block = new QComboBox(this);
  // The combo index is the model's blockIndex, so the items must be added in the order of
  // BlockSizeOf().
  for (int i = 0; i < commprofile::kBlockSizeCount; ++i) m_block->addItem(QString::number(commprofile::BlockSizeOf(i)));
  m_block->setCurrentIndex(m_model.blockIndex);
  form->addRow(QStringLiteral("Block size:"), m_block);

  m_dialUp = new QCheckBox(QStringLiteral("Use Dial-Up Connection"), this);
  m_dialUp->setChecked(m_model.useDialUp);
  form->addRow(m_dialUp);
  auto* entryRow = new QHBoxLayout;
  m_entry = new QLabel(m_model.dialUpEntry.ToQString(), this);
  m_entry->setMinimumWidth(160);
  entryRow->addWidget(m_entry, 1);
  auto* choose = new QPushButton(QStringLiteral("Select Dial-Up Connection"), this);
  entryRow->addWidget(choose);
  form->addRow(QStringLiteral("Connection:"), entryRow);
  connect(choose, &QPushButton::clicked, this, [this] {
    CDialupSelectDlg dlg(
        [](std::vector<CString>& names, CString& error) { return dialup::EntryLister()->ListEntries(names, error); },
        this);
    // Only the label changes here; the model gets the name from it in Collect().
    if (dlg.exec() == QDialog::Accepted) m_entry->setText(dlg.Selected().ToQString());
  });

  m_login = new QLineEdit(m_model.login.ToQString(), this);
  m_login->setMaxLength(50);
  form->addRow(QStringLiteral("FTP login:"), m_login);
  m_password = new QLineEdit(m_model.password.ToQString(), this);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setMaxLength(CModemProfileDB::kMaxPassword);
  form->addRow(QStringLiteral("Password:"), m_password);
  m_confirm = new QLineEdit(m_model.confirmation.ToQString(), this);
  m_confirm->setEchoMode(QLineEdit::Password);
  m_confirm->setMaxLength(CModemProfileDB::kMaxPassword);
  form->addRow(QStringLiteral("Confirm:"), m_confirm);
  m_port = new QSpinBox(this);
  m_port->setRange(1, 65535);
  m_port->setValue(m_model.port);
  form->addRow(QStringLiteral("FTP port:"), m_port);
  auto* modes = new QHBoxLayout;
  m_active = new QRadioButton(QStringLiteral("Active FTP"), this);
  m_passive = new QRadioButton(QStringLiteral("Passive FTP"), this);
  (m_model.ftpMode == 0 ? m_active : m_passive)->setChecked(true);
  modes->addWidget(m_active);
  modes->addWidget(m_passive);
  form->addRow(QStringLiteral("Mode:"), modes);

  auto* buttons = new QHBoxLayout;
  outer->addLayout(buttons);
  m_overwrite = AddButton(buttons, "Overwrite Existing Profile", this, [this] {
    Collect();
    Finish(m_model.Overwrite());
  });
  // Overwriting needs a record that was really loaded. For a new profile, or a number not found,
  // only saving as new is left.
  m_overwrite->setEnabled(m_model.CanOverwrite());
  m_saveNew = AddButton(buttons, "Save As New Profile", this, [this] {
    Collect();
    Finish(m_model.SaveAsNew());
  });
  AddButton(buttons, "Cancel", this, [this] { reject(); });
  ShowMode();
  qdialogs::CentreOverOwner(*this);
}

// Copies every input into the model, both host boxes included, whichever of them is visible. It
// has to run before the model saves or switches, as the model knows nothing of edits made since
// the last call.
void CEditProfileDlg::Collect() {
  m_model.name = CString::FromQString(m_name->text());
  m_model.hostText = CString::FromQString(m_host->text());
  m_model.hostAddress = CString::FromQString(m_address->text());
  m_model.blockIndex = m_block->currentIndex();
  m_model.useDialUp = m_dialUp->isChecked();
  m_model.dialUpEntry = CString::FromQString(m_entry->text());
  m_model.login = CString::FromQString(m_login->text());
  m_model.password = CString::FromQString(m_password->text());
  m_model.confirmation = CString::FromQString(m_confirm->text());
  m_model.port = m_port->value();
  m_model.ftpMode = m_active->isChecked() ? 0 : 1;
}

// Shows one of the two host boxes and reloads both from the model. Text not yet collected would be
// lost, which is why Switch() calls Collect() first.
void CEditProfileDlg::ShowMode() {
  m_host->setVisible(!m_model.AddressMode());
  m_address->setVisible(m_model.AddressMode());
  m_host->setText(m_model.hostText.ToQString());
  m_address->setText(m_model.hostAddress.ToQString());
}

// Three cases need no lookup: leaving address mode, a host text that is already a dotted address,
// and an empty host. Any other text is a name, and the mode changes only when its lookup has
// answered.
void CEditProfileDlg::Switch() {
  Collect();
  if (m_model.AddressMode() || commprofile::IsDottedAddress(m_model.hostText) || m_model.hostText.IsEmpty()) {
    m_model.SwitchMode();
    ShowMode();
    return;
  }
  // A name is resolved off the window's thread; the button waits for the
  // answer so that a second press does not start another lookup.
  m_switch->setEnabled(false);
  m_lookup = QHostInfo::lookupHost(m_model.hostText.ToQString(), this, [this](const QHostInfo& info) {
    // The lookup is over, so Finish() has nothing left to abort.
    m_lookup = -1;
    m_switch->setEnabled(true);
    CString found;
    // The address box takes dotted IPv4 only, so the first such address wins and IPv6 ones are
    // passed over. If the lookup failed or gave none, `found` stays empty and the mode changes to
    // an empty address box.
    for (const QHostAddress& a : info.addresses())
      if (a.protocol() == QAbstractSocket::IPv4Protocol) {
        found = CString::FromQString(a.toString());
        break;
      }
    m_model.SwitchMode(found);
    ShowMode();
  });
}

// A result other than IdOk means that nothing was saved, and the editor stays open with the input
// as it is.
void CEditProfileDlg::Finish(int result) {
  if (result != msgbox::IdOk) return;
  // A lookup still running is dropped, so that its answer does not change the model after the
  // save.
  if (m_lookup >= 0) QHostInfo::abortHostLookup(m_lookup);
  accept();
}

// ---- dial-up chooser ----

CDialupSelectDlg::CDialupSelectDlg(const CDialupSelectModel::ListEntries& list, QWidget* parent)
    : QDialog(parent), m_model(list) {
  // The model has already fetched the entries by now, so an error message about them appears
  // before this window does.
  setWindowTitle(QStringLiteral("Select Dial-Up Networking Connection"));
  auto* outer = new QVBoxLayout(this);
  m_list = new QListWidget(this);
  for (const CString& name : m_model.Entries()) m_list->addItem(name.ToQString());
  // Preselects the first entry, so that OK works at once. An empty list has the current row -1,
  // which the model refuses.
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  outer->addWidget(m_list);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  outer->addWidget(box);
  connect(box, &QDialogButtonBox::accepted, this, &CDialupSelectDlg::Ok);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, &CDialupSelectDlg::Ok);
  qdialogs::CentreOverOwner(*this);
}

// Serves the OK button and a double click alike. Without a valid row the dialog stays open, so an
// empty list can only be left by cancelling.
void CDialupSelectDlg::Ok() {
  if (m_model.Ok(m_list->currentRow()) == msgbox::IdOk) accept();
}
