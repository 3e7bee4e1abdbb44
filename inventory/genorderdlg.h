// "Order Generation Review": a thin Qt view over CGenOrderModel, the rows
// in seven columns, the list mode, the order total and Create Order.
#pragma once

#include <QDialog>
#include <map>

#include "genorder.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

struct CInventoryPorts;

namespace inventory {

class CGenOrderDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId {
    kIdCreate = 1,
    kIdCancel = 2,
    kIdList = 1003,
    kIdTotal = 1007,
    kIdAllItems = 1008,
    kIdBelowPar = 1009,
  };

  // Over a model whose Init has run; each control's object name is
  // "id<number>".
  CGenOrderDlg(CGenOrderModel& model, QWidget* parent);
  QWidget* Control(int id) const;
  void accept() override;

 private:
  void FillList();

  CGenOrderModel& m_model;
  QTreeWidget* m_list;
  std::map<int, QWidget*> m_controls;
};

// Initialises the model and runs the review modally.
int RunOrderGeneration(CGenOrderModel& model, QWidget* parent);

}  // namespace inventory

// Points the document's order generation at the review dialog.
void UseInventoryDocDialogs(CInventoryPorts& ports);
