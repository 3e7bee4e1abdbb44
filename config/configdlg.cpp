#include "configdlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "displayspage.h"

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

void CConfigPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  OnFirstShow();
}

CConfigDlg::CConfigDlg(const ConfigStart& start, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Quintar Configuration"));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(IdName(kIdOk));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(IdName(kIdCancel));
  m_apply = buttons->addButton(QDialogButtonBox::Apply);
  m_apply->setObjectName(IdName(kIdApply));
  m_apply->setEnabled(false);
  connect(ok, &QPushButton::clicked, this, &CConfigDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_apply, &QPushButton::clicked, this, [this] { ApplyPages(); });
  layout->addWidget(buttons);

  // The system parameters page comes first once it is built; until then
  // the display page stands for both starts.
  AddPage(new CConfigDisplays(start.page == ConfigStart::kDisplays ? start.display : -1));
  m_tabs->setCurrentIndex(0);
}

void CConfigDlg::AddPage(CConfigPage* page) {
  page->onChanged = [this] { UpdateApply(); };
  m_pages.push_back(page);
  m_tabs->addTab(page, page->Title());
}

void CConfigDlg::UpdateApply() {
  bool modified = false;
  for (const CConfigPage* page : m_pages) modified = modified || page->IsModified();
  m_apply->setEnabled(modified);
}

bool CConfigDlg::ApplyPages() {
  bool ok = true;
  for (CConfigPage* page : m_pages)
    if (page->WasShown()) ok = page->OnApply() && ok;
  UpdateApply();
  return ok;
}

void CConfigDlg::accept() {
  if (ApplyPages()) QDialog::accept();
}
