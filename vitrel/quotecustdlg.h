// The quote customer dialog ("Add New QUOTE Customer"): a thin Qt view
// over CQuoteCustModel.
#pragma once

#include <QDialog>
#include <map>

#include "quotecustmodel.h"

class QComboBox;
class QLineEdit;

class CCustAddDlg : public QDialog {
  Q_OBJECT
 public:
  // Each control's object name is "id<number>" after its control id.
  explicit CCustAddDlg(QWidget* parent);

  const CQuoteCustModel& Model() const { return m_model; }
  QWidget* Control(int id) const;

 private:
  QString Text(int id) const;
  void OnCreate();

  CQuoteCustModel m_model;
  std::map<int, QWidget*> m_controls;
  QComboBox* m_codes = nullptr;
};
