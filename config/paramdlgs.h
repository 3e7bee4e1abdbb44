// The system parameters page's dialogs: thin views over their models
// (paramdlgmodels.h), and the runners the page's ports call.
#pragma once

#include <QDialog>

#include "paramdlgmodels.h"

class QLineEdit;
class QRadioButton;

class CChangePasswordDlg : public QDialog {
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdNewPassword = 1007, kIdConfirmPassword = 1008 };

  explicit CChangePasswordDlg(QWidget* parent = nullptr);
  const CChangePasswordModel& Model() const { return m_model; }
  void accept() override;

 private:
  CChangePasswordModel m_model;
  QLineEdit* m_password = nullptr;
  QLineEdit* m_confirmation = nullptr;
};

class CStateSelDlg : public QDialog {
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdLevel2 = 1005, kIdLevel1 = 1006, kIdLevel0 = 1007, kIdLevel3 = 1008 };
  // The button of each level, 0 to 3.
  static int ButtonId(int level);

  explicit CStateSelDlg(int level, QWidget* parent = nullptr);
  const CStateSelModel& Model() const { return m_model; }

 private:
  CStateSelModel m_model;
};

// Each runs its dialog modally over `parent`; false for Cancel.
// "Enter Password" (the edit is "id1002"): the text typed.
bool RunPasswordDlg(QWidget* parent, CString& entered);
bool RunChangePasswordDlg(QWidget* parent, CString& password);
bool RunStateSelDlg(QWidget* parent, int& level);
