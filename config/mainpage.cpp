/*
 * Builds the system parameters form and ties it to its model. Typed text goes into the model at
 * each keystroke, while the buttons run model actions that may open dialogs through the ports;
 * ShowTexts then renews the read-only texts. The edits are filled once, in the constructor, and
 * not refreshed later. Both ways of saving go through Save, which leads the user back to the order
 * total when that is what stopped it.
 */
#include "mainpage.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "paramdlgs.h"

namespace {

QString IdName(int id) { return QStringLiteral("id%1").arg(id); }

// Ties a model field to its control id and caption, so one loop can build all the edits.
struct EditSpec {
  CMainPageModel::Field field;
  int id;
  const char* label;
};
// In the order they stand on the page.
const EditSpec kEdits[] = {
    {CMainPageModel::kCompanyName, CMainPage::kIdCompanyName, "&Company Name:"},
    {CMainPageModel::kLaptopId, CMainPage::kIdLaptopId, "&Laptop ID:"},
    {CMainPageModel::kContactName, CMainPage::kIdContactName, "Contact &Name:"},
    {CMainPageModel::kContactPhone, CMainPage::kIdContactPhone, "Contact &Phone:"},
    {CMainPageModel::kMinOrderTotal, CMainPage::kIdMinOrderTotal, "&Minimum Order Total:"},
};

// Auto-default is off so that Enter in an edit doesn't press one of these buttons in a dialog.
QPushButton* Button(const char* text, int id, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(IdName(id));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Fills in only the dialog ports that are empty, so a caller can replace any of them. The lambdas
// keep the parent pointer, which has to stay valid as long as the ports are used.
MainPagePorts CMainPage::WithDialogs(MainPagePorts ports, QWidget* parent) {
  if (!ports.askPassword) ports.askPassword = [parent](CString& entered) { return RunPasswordDlg(parent, entered); };
  if (!ports.askNewPassword)
    ports.askNewPassword = [parent](CString& password) { return RunChangePasswordDlg(parent, password); };
  if (!ports.selectLevel) ports.selectLevel = [parent](int& level) { return RunStateSelDlg(parent, level); };
  return ports;
}

// The page passes itself as the dialogs' parent before its controls exist; the pointer is only
// stored at this point. The model has loaded its values by the time the body fills the edits.
CMainPage::CMainPage(CString& profileLocation, MainPagePorts ports, QWidget* parent)
    : CConfigPage(parent), m_model(profileLocation, WithDialogs(std::move(ports), this)) {
  auto* layout = new QVBoxLayout(this);
  m_profileText = new QLabel(this);
  m_profileText->setObjectName(IdName(kIdProfileText));
  layout->addWidget(m_profileText);

  auto* grid = new QGridLayout;
  int row = 0;
  for (const EditSpec& e : kEdits) {
    auto* label = new QLabel(QString::fromLatin1(e.label), this);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(IdName(e.id));
    label->setBuddy(edit);
    // Also decides the layout: the 40-character edits span two columns, the short ones stay left
    // in one.
    const int chars = e.field == CMainPageModel::kLaptopId ? 10 : e.field == CMainPageModel::kMinOrderTotal ? 12 : 40;
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * chars);
    if (e.field == CMainPageModel::kLaptopId) edit->setMaxLength(CMainPageModel::kLaptopIdLength);
    edit->setText(m_model.Value(e.field).ToQString());
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    grid->addWidget(label, row, 0);
    if (chars == 40)
      grid->addWidget(edit, row, 1, 1, 2);
    else
      grid->addWidget(edit, row, 1, left);
    // Indexed by field, not by place on the page: the order total stands last but is field 2.
    m_edits[e.field] = edit;
    const CMainPageModel::Field field = e.field;
    // textEdited is raised by the user's typing and not by setText, so filling the edit above
    // marks nothing as changed.
    connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
      m_model.SetValue(field, CString::FromQString(text));
      NotifyChanged();
    });
    ++row;
  }
  grid->setRowMinimumHeight(row++, fontMetrics().height() / 2);

  grid->addWidget(new QLabel(QStringLiteral("Current State:"), this), row, 0);
  m_stateText = new QLabel(this);
  m_stateText->setObjectName(IdName(kIdStateText));
  grid->addWidget(m_stateText, row, 1);
  m_changeState = Button("Change &State", kIdChangeState, this);
  grid->addWidget(m_changeState, row++, 2);
  grid->addWidget(new QLabel(QStringLiteral("Pasword:"), this), row, 0);
  m_passwordText = new QLabel(this);
  m_passwordText->setObjectName(IdName(kIdPasswordText));
  grid->addWidget(m_passwordText, row, 1);
  QPushButton* changePassword = Button("Change Pass&word", kIdChangePassword, this);
  grid->addWidget(changePassword, row++, 2);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  layout->addStretch(1);

  auto* bottom = new QHBoxLayout;
  QPushButton* manage = Button("Manage P&rofiles", kIdManageProfiles, this);
  bottom->addWidget(manage);
  bottom->addStretch(1);
  layout->addLayout(bottom);

  connect(m_changeState, &QPushButton::clicked, this, [this] {
    m_model.ChangeState();
    ShowTexts();
    NotifyChanged();
  });
  connect(changePassword, &QPushButton::clicked, this, [this] {
    m_model.ChangePassword();
    ShowTexts();
    NotifyChanged();
  });
  // The model only forwards this call and changes none of its values, so nothing is refreshed.
  connect(manage, &QPushButton::clicked, this, [this] { m_model.ManageProfiles(); });
  ShowTexts();
}

void CMainPage::ShowTexts() {
  m_profileText->setText(m_model.ProfileText().ToQString());
  m_stateText->setText(m_model.StateText().ToQString());
  m_passwordText->setText(m_model.PasswordText().ToQString());
  // Only control by the host disables the button; in the locked state it must work, since pressing
  // it asks for the access code.
  m_changeState->setEnabled(m_model.CanChangeState());
}

bool CMainPage::Save() {
  if (m_model.SaveParameters()) return true;
  // A save can also fail at writing the file, and then the focus stays where it is.
  if (!m_model.MinOrderTotalIsWhole()) {
    // Back to the total to correct it.
    QLineEdit* total = m_edits[CMainPageModel::kMinOrderTotal];
    total->setFocus();
    total->selectAll();
  }
  return false;
}

bool CMainPage::OnApply() {
  const bool saved = Save();
  // A successful save ends the "not yet saved" note of the password, so the texts are renewed.
  ShowTexts();
  return saved;
}

bool CMainPage::SaveAfterOk() { return Save(); }
