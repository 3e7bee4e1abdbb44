#include "configdlg.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "displayspage.h"
#include "mainpage.h"

namespace {
QString IdName(int id) { return QStringLiteral("id%1").arg(id); }
}  // namespace

void CConfigPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_shown) return;
  m_shown = true;
  OnFirstShow();
}

CConfigDlg::CConfigDlg(const ConfigStart& start, CString& profileLocation, MainPagePorts mainPorts, QWidget* parent)
    : QDialog(parent) {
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

  // The system parameters page reads its values now; the display page when
  // it is first shown.
  m_mainPage = new CMainPage(profileLocation, std::move(mainPorts));
  AddPage(m_mainPage);
  auto* displays = new CConfigDisplays(start.page == ConfigStart::kDisplays ? start.display : -1);
  AddPage(displays);
  m_tabs->setCurrentWidget(start.page == ConfigStart::kDisplays ? static_cast<QWidget*>(displays) : m_mainPage);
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
  CConfigPage* failed = nullptr;
  for (CConfigPage* page : m_pages)
    if (page->WasShown() && !page->OnApply() && !failed) failed = page;
  UpdateApply();
  if (failed) m_tabs->setCurrentWidget(failed);
  return failed == nullptr;
}

void CConfigDlg::accept() {
  if (!ApplyPages()) return;
  if (!m_mainPage->SaveAfterOk()) {
    m_tabs->setCurrentWidget(m_mainPage);
    return;
  }
  QDialog::accept();
}
