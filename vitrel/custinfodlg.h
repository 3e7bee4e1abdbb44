// The customer information dialog ("Customer Information"): a thin Qt view
// over CCustInfoModel.
#pragma once

#include <QDialog>
#include <map>

#include "custinfomodel.h"

class QLabel;
class QGridLayout;
class CTabbedLines;

class CCustInfoDlg : public QDialog {
  Q_OBJECT
 public:
  // Each control's object name is "id<number>" after its control id
  // (CCustInfoModel::ControlId); the aging labels are "agingLabel<i>" and
  // "agingTotal<i>", the sum "agingLabelTotal" and "agingSum".
  CCustInfoDlg(const CString& customerNo, vitrel::CCustomerUi& ui, QWidget* parent);

  const CCustInfoModel& Model() const { return m_model; }
  QWidget* Control(int id) const;

 private:
  void ShowTexts();
  void CreateAgingSummary(QGridLayout* grid);

  CCustInfoModel m_model;
  std::map<int, QWidget*> m_controls;
};
