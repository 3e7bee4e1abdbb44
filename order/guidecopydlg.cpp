/*
 * Shows the guide copy model as a tree and passes the user's selection and the copy command back
 * to it. The constructor lets the model read its data first, then makes one tree item per node and
 * stores the node's index in the item, which is how a change of the current item reaches the
 * model. CopyGuide runs the model's copy, during which the save dialog may open over this one, and
 * closes the window when the copy succeeded.
 */
#include "guidecopydlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "orderdialogs.h"
#include "popupmodel.h"

namespace {

QString Q(const CString& s) { return QString::fromLatin1(s.c_str()); }

// The guide save over the copied lines, as a dialog over the copy dialog.
CGuideCopyModel::SavePort SaveOver(QWidget* parent) {
  // The lambda keeps a bare pointer to its parent, so it must not be called after that window is
  // gone; saved is written on acceptance only.
  return [parent](std::vector<CLineItem*> lines, const GuideOwner& owner, CString& saved) {
    CGuideSaveDlg dlg(std::move(lines), owner, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    saved = dlg.Model().SavedGuide();
    return true;
  };
}

}  // namespace

CGuideCopyDlg::CGuideCopyDlg(const CString& customer, QWidget* parent, CGuideCopyModel::SavePort save)
    : QDialog(parent), m_model(customer, save ? std::move(save) : SaveOver(this)) {
  setWindowTitle("Copy Guide From ...");
  m_tree = new QTreeWidget(this);
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  m_tree->setUniformRowHeights(true);
  // The entries line their descriptions up in one column.
  m_tree->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->header()->setStretchLastSection(false);

  const auto& nodes = m_model.Nodes();
  m_items.assign(nodes.size(), nullptr);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = nodes[i];
    // A node's parent has a lower index than the node, so its item already exists here.
    QTreeWidgetItem* item = n.parent < 0 ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(m_items[n.parent]);
    item->setText(0, Q(n.text));
    item->setData(0, Qt::UserRole, static_cast<int>(i));
    m_items[i] = item;
  }
  m_items[CGuideCopyModel::kByType]->setExpanded(true);

  auto* box = new QDialogButtonBox(this);
  m_copy = box->addButton("Copy Guide", QDialogButtonBox::AcceptRole);
  box->addButton(QDialogButtonBox::Cancel);
  m_copy->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tree);
  layout->addWidget(box);

  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { m_model.Select(item ? item->data(0, Qt::UserRole).toInt() : -1); });
  connect(box, &QDialogButtonBox::accepted, this, &CGuideCopyDlg::CopyGuide);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Wide enough for an entry's label and a customer's name, within the screen.
  const QScreen* screen = parent ? parent->screen() : QApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  // An entry's label takes 40 characters and the ": " 2, which leaves 30 of the 72 for the
  // customer's name.
  const int width = m_tree->fontMetrics().horizontalAdvance(QString(72, 'M')) + 40;
  resize(std::min(width, area.width()), std::min(440, area.height()));
  QWidget* over = parent ? parent->window() : QApplication::activeWindow();
  move(framework::CentredPosition(frameGeometry(), over && over != this ? over->frameGeometry() : area));
}

void CGuideCopyDlg::CopyGuide() {
  // The save dialog runs its own event loop, so the button is disabled against a second copy.
  // Afterwards it follows the model again, and a failed copy leaves the window open.
  m_copy->setEnabled(false);
  const bool done = m_model.Copy();
  m_copy->setEnabled(m_model.CopyEnabled());
  if (done) accept();
}
