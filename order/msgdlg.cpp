/*
 * Shows the messages held by the model in a list box. New text goes to the model first, and the
 * list is then refilled from it, but only once the dialog is created; text that comes earlier
 * waits in the model until OnInitDialog.
 */
#include "msgdlg.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CMsgDlg::CMsgDlg(QWidget* parent) : CPopupDlg(kTemplateId, true, parent) {
  setWindowTitle(QStringLiteral("Messages From Main System"));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("messages"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { Close(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  // About 45 characters by 9 lines of the dialog font.
  const QFontMetrics fm(font());
  m_list->setMinimumSize(fm.averageCharWidth() * 45, fm.lineSpacing() * 9);
}

void CMsgDlg::AddMessage(const CString& text) {
  m_model.AddMessage(text);
  if (IsCreated()) Refresh();
}

void CMsgDlg::SetMessages(const CString& text) {
  m_model.SetMessages(text);
  if (IsCreated()) Refresh();
}

bool CMsgDlg::OnInitDialog() {
  CPopupDlg::OnInitDialog();
  m_model.OnInitDialog();
  Refresh();
  return true;
}

void CMsgDlg::Refresh() {
  m_list->clear();
  for (const CString& line : m_model.Lines()) m_list->addItem(line.ToQString());
  // TopLine is -1 for an empty list, which has no item to scroll to; with three lines it is 2, the
  // newest.
  if (m_model.TopLine() >= 0) m_list->scrollToItem(m_list->item(m_model.TopLine()), QAbstractItemView::PositionAtTop);
}
