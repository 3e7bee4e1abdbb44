#include "profiledlgs.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "qtmsgbox.h"

namespace {

QPushButton* Button(const char* text, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

QLineEdit* Edit(const char* name, const CString& text, bool readOnly, QWidget* parent) {
  auto* e = new QLineEdit(text.ToQString(), parent);
  e->setObjectName(QString::fromLatin1(name));
  e->setReadOnly(readOnly);
  return e;
}

}  // namespace

CProfileListDlg::CProfileListDlg(int mode, CProfileUi& ui, const CString& activeLocation, QWidget* parent)
    : QDialog(parent), m_model(mode, ui, activeLocation) {
  setWindowTitle(QStringLiteral("Profile Selection"));
  resize(578, 223);  // 385 x 137 dialog units

  m_list = new QTableWidget(0, 4, this);
  m_list->setObjectName(QStringLiteral("profileList"));
  m_list->setHorizontalHeaderLabels({QStringLiteral("Profile"), QStringLiteral("ID"), QStringLiteral("Company"),
                                     QStringLiteral("Location")});
  const int widths[] = {80, 80, 150, 150};
  for (int c = 0; c < 4; ++c) m_list->setColumnWidth(c, widths[c]);
  m_list->horizontalHeader()->setHighlightSections(false);
  m_list->verticalHeader()->hide();
  m_list->setShowGrid(true);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setWordWrap(false);

  QPushButton* ok = Button("OK", "okButton", this);
  QPushButton* close = Button("Close", "closeButton", this);
  QPushButton* add = Button("Add Profile", "addProfileButton", this);
  QPushButton* disable = Button("Disable Profile", "disableProfileButton", this);
  ok->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(disable);
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addLayout(buttons);

  connect(ok, &QPushButton::clicked, this, &CProfileListDlg::OnOk);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(add, &QPushButton::clicked, this, &CProfileListDlg::OnAddProfile);
  connect(disable, &QPushButton::clicked, this, &CProfileListDlg::OnDisableProfile);

  // Each mode hides the buttons it does not offer.
  if (mode == CProfileListModel::kManagement) {
    ok->setDefault(false);
    ok->hide();
  } else {
    add->hide();
    disable->hide();
  }

  m_model.Fill();
  FillProfileList();
  if (m_list->rowCount() > 0) m_list->selectRow(0);
}

void CProfileListDlg::FillProfileList() {
  m_list->setRowCount(0);
  for (const CProfileRow& r : m_model.Rows()) {
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    const CString texts[] = {r.profile, r.laptopId, r.company, r.location};
    for (int c = 0; c < 4; ++c) m_list->setItem(row, c, new QTableWidgetItem(texts[c].ToQString()));
  }
}

int CProfileListDlg::FirstSelectedRow() const {
  int first = -1;
  for (const QModelIndex& i : m_list->selectionModel()->selectedRows())
    if (first < 0 || i.row() < first) first = i.row();
  return first;
}

void CProfileListDlg::OnOk() {
  if (m_model.GetMode() != CProfileListModel::kSelection) return;
  if (m_model.Ok(FirstSelectedRow())) accept();
}

void CProfileListDlg::OnAddProfile() {
  m_model.AddProfile();
  FillProfileList();
}

void CProfileListDlg::OnDisableProfile() {
  m_model.DisableProfile(FirstSelectedRow());
  FillProfileList();
}

CCreateProfileDlg::CCreateProfileDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Confirm Profile Creation"));
  resize(279, 151);  // 186 x 93 dialog units

  m_laptopId = Edit("laptopId", m_model.LaptopId(), false, this);
  QLineEdit* section = Edit("profileId", m_model.Section(), true, this);
  QLineEdit* folder = Edit("dbLocation", m_model.DatabaseFolder(), true, this);
  QPushButton* ok = Button("OK", "okButton", this);
  QPushButton* cancel = Button("Cancel", "cancelButton", this);
  ok->setDefault(true);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Laptop ID:"), m_laptopId);
  form->addRow(QStringLiteral("Profile ID:"), section);
  form->addRow(QStringLiteral("DB Location:"), folder);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(buttons);

  connect(m_laptopId, &QLineEdit::textEdited, this, &CCreateProfileDlg::OnLaptopIdEdited);
  connect(ok, &QPushButton::clicked, this, &CCreateProfileDlg::OnOk);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CCreateProfileDlg::OnLaptopIdEdited(const QString& text) {
  // The field converts to upper case as the user types.
  const QString upper = CString::FromQString(text).MakeUpper().ToQString();
  if (upper == text) return;
  const int cursor = m_laptopId->cursorPosition();
  m_laptopId->setText(upper);
  m_laptopId->setCursorPosition(cursor);
}

void CCreateProfileDlg::OnOk() {
  m_model.SetLaptopId(CString::FromQString(m_laptopId->text()));
  if (m_model.Ok()) accept();
}

namespace {

class CQtProfileUi : public CProfileUi {
 public:
  bool ChooseProfile(CString& section) override {
    RequireGui();
    CProfileListDlg dlg(CProfileListModel::kSelection, *this);
    if (dlg.exec() != QDialog::Accepted) return false;
    section = dlg.SelectedSection();
    return true;
  }

  void ManageProfiles(const CString& activeLocation) override {
    RequireGui();
    CProfileListDlg dlg(CProfileListModel::kManagement, *this, activeLocation);
    dlg.exec();
  }

  bool CreateProfile() override {
    RequireGui();
    CCreateProfileDlg dlg;
    return dlg.exec() == QDialog::Accepted;
  }

 private:
  // Programs that select a profile have a QApplication; a process without
  // one cannot show the dialogs, and the call fails.
  static void RequireGui() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
      throw std::runtime_error("the profile dialogs need a QApplication");
  }
};

}  // namespace

CProfileUi& QtProfileUi() {
  static CQtProfileUi ui;
  return ui;
}

void InstallQtProfileUi() {
  msgbox::UseQtMessageBoxes();
  InstallProfileUi(&QtProfileUi());
}
