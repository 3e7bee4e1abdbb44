// The guide copy dialog: a thin Qt view over CGuideCopyModel. The tree shows
// the model's nodes; "Copy Guide" hands the chosen guide to the model, which
// shows the guide save over the copied lines.
#pragma once

#include <QDialog>

#include "guidecopymodel.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CGuideCopyDlg : public QDialog {
  Q_OBJECT
 public:
  // The copy is saved for this customer; the guide save dialog is shown over
  // this one unless `save` is given.
  explicit CGuideCopyDlg(const CString& customer, QWidget* parent = nullptr, CGuideCopyModel::SavePort save = nullptr);
  CGuideCopyModel& Model() { return m_model; }
  QTreeWidget* Tree() const { return m_tree; }
  QPushButton* CopyButton() const { return m_copy; }
  // The tree item of a model node.
  QTreeWidgetItem* Item(int node) const { return m_items[static_cast<size_t>(node)]; }
  void CopyGuide();

 private:
  CGuideCopyModel m_model;
  QTreeWidget* m_tree;
  QPushButton* m_copy;
  std::vector<QTreeWidgetItem*> m_items;
};
