// The reason of one pickup line ("Select Pickup Reason"): a thin Qt view over
// CReasonSelModel.
#pragma once

#include <QDialog>
#include <map>

#include "reasonsel.h"

class QComboBox;
class QLineEdit;

namespace pickup {

class CReasonSel : public QDialog {
  Q_OBJECT
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdReason = 114, kIdItem = 1003, kIdComment = 1004 };

  // Opens the model; each control's object name is "id<number>".
  CReasonSel(CReasonSelModel& model, QWidget* parent);
  QWidget* Control(int id) const;
  void accept() override;

 private:
  void Show();

  CReasonSelModel& m_model;
  QComboBox* m_reason;
  QLineEdit* m_comment;
  std::map<int, QWidget*> m_controls;
  CChangeNotice::Connection m_shown;
};

// Runs the dialog modally: IDOK (1) or IDCANCEL (2).
int RunReasonSelection(CReasonSelModel& model, QWidget* parent);

}  // namespace pickup
