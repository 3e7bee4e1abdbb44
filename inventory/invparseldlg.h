// "Report Type Selection": a thin Qt view over CInvParSelModel, the two
// reports as radio buttons with OK and Cancel.
#pragma once

#include <QDialog>
#include <map>

#include "invreport.h"

namespace inventory {

class CInvParSelDlg : public QDialog {
  Q_OBJECT
 public:
  // Each control's object name is "id<number>".
  CInvParSelDlg(CInvParSelModel& model, QWidget* parent);
  QWidget* Control(int id) const;

 private:
  void Show();

  CInvParSelModel& m_model;
  std::map<int, QWidget*> m_controls;
  CChangeNotice::Connection m_shown;
};

// Runs the selection modally: true for OK, with the report chosen in the
// model.
bool RunReportTypeSelection(CInvParSelModel& model, QWidget* parent);

}  // namespace inventory
