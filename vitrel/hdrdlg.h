// The order header dialog ("Header Data"): a thin Qt view over CHdrModel.
#pragma once

#include <QDialog>
#include <map>

#include "hdrmodel.h"
#include "upperedit.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CHdrDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdShipInstructions = 149,
    kIdArInstructions = 181,
    kIdBillName = 236,
    kIdShipName = 237,
    kIdCustomer = 284,
    kIdBillAddress = 460,
    kIdShipAddress = 461,
    kIdEditShipTo = 488,
    kIdDialBack = 490,
    kIdFaxBack = 507,
    kIdFaxTo = 508,
    kIdCash = 509,
    kIdPONumber = 532,
    kIdHold = 546,
    kIdShipDate = 1039,
    kIdCalendar = 1043,
    kIdCalendarButton = 1044,
    kIdShipVia = 1049,
    kIdRecordPayment = 1061,
    kIdSalesRep = 1067,
  };

  // Each control's object name is "id<number>" after its control id.
  CHdrDlg(CHdrModel& model, QWidget* parent);

  QWidget* Control(int id) const;
  CHdrModel& Model() { return m_model; }
  // The created aging labels and totals, in order ("Ttl:" last).
  const std::vector<std::pair<QLabel*, QLabel*>>& AgingLabels() const { return m_agingLabels; }

  void accept() override;

 private:
  void TakeFields();
  // Shows the model's fields and ship-to (the model's notice runs it).
  void Show();
  void ShowShipTo();
  void UpdateDayStates();
  void OnFaxBack();
  void OnDialBack();
  void OnCalendarButton();
  void OnEditShipTo();

  CHdrModel& m_model;
  QCheckBox *m_hold, *m_faxBack, *m_cash;
  QComboBox* m_shipVia;
  QLabel *m_billName, *m_billAddress, *m_shipName, *m_shipAddress;
  QLineEdit *m_faxTo, *m_po;
  QDateEdit* m_shipDate;
  QCalendarWidget* m_calendar;
  CUpperTextEdit *m_ar, *m_shipInstr;
  QPushButton* m_ok;
  std::vector<std::pair<QLabel*, QLabel*>> m_agingLabels;
  std::map<int, QWidget*> m_controls;
  CChangeNotice::Connection m_shown;
};
