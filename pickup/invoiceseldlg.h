// The invoice a pickup line is credited against: a thin Qt view over
// CInvoiceSelModel, the invoice lines in columns.
#pragma once

#include <QDialog>
#include <map>

#include "invoicesel.h"

class QTreeWidget;

namespace pickup {

class CInvoiceSelDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdList = 1002 };

  // Over a model already opened (CInvoiceSelModel::Open gave 0); each
  // control's object name is "id<number>".
  CInvoiceSelDlg(CInvoiceSelModel& model, QWidget* parent);
  QWidget* Control(int id) const;
  void accept() override;

 private:
  CInvoiceSelModel& m_model;
  QTreeWidget* m_list;
  std::map<int, QWidget*> m_controls;
};

// Opens the model and, when there is an invoice to choose, runs the dialog
// modally: IDOK (1) or IDCANCEL (2).
int RunInvoiceSelection(CInvoiceSelModel& model, QWidget* parent);

}  // namespace pickup
