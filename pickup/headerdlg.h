// The pickup's header ("Header Data"): a thin Qt view over pickup::CHdrModel,
// with the pickup-from editor ("Edit Pickup From") and the route-day
// calendar.
#pragma once

#include <QDialog>
#include <map>

#include "headermodel.h"

class QCalendarWidget;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class CUpperTextEdit;

namespace pickup {

class CHdrDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdReason = 114,
    kIdInstructions = 149,
    kIdCreditName = 236,
    kIdPickupName = 237,
    kIdCustomer = 284,
    kIdCreditAddress = 460,
    kIdPickupAddress = 461,
    kIdEditPickup = 488,
    kIdPickupDate = 1039,
    kIdCalendar = 1043,
    kIdCalendarButton = 1044,
  };

  // Opens the model; each control's object name is "id<number>".
  CHdrDlg(CHdrModel& model, QWidget* parent);
  QWidget* Control(int id) const;
  void accept() override;

 private:
  void TakeFields();
  void Show();
  void UpdateDayStates();
  void OnCalendarButton();
  void OnEditPickup();

  CHdrModel& m_model;
  QLabel *m_creditName, *m_creditAddress, *m_pickupName, *m_pickupAddress;
  CUpperTextEdit* m_instructions;
  QComboBox* m_reason;
  QDateTimeEdit* m_date;
  QCalendarWidget* m_calendar;
  std::map<int, QWidget*> m_controls;
  CChangeNotice::Connection m_shown;
};

// Runs the dialog modally: IDOK (1) or IDCANCEL (2).
int RunHeaderDialog(CHdrModel& model, QWidget* parent);

}  // namespace pickup
