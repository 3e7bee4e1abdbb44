// The ship-to editor: a thin Qt view over CShipToEditModel, captioned as its
// options say.
#pragma once

#include <QDialog>
#include <map>

#include "shiptomodel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class CUpperTextEdit;

class CShipToEditDlg : public QDialog {
  Q_OBJECT
 public:
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdTaxJurisdiction = 110,
    kIdName = 490,
    kIdPhone = 491,
    kIdFax = 492,
    kIdAddress = 494,
    kIdAttention = 495,
    kIdCity = 496,
    kIdState = 497,
    kIdZip = 498,
    kIdPredefined = 499,
    kIdTaxDescription = 579,
  };

  // The editor works on the model the caller filled; each control's object
  // name is "id<number>" after its control id.
  CShipToEditDlg(CShipToEditModel& model, QWidget* parent);

  QWidget* Control(int id) const;
  void accept() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeFields();
  // Shows the model's fields (the model's notice runs it).
  void Show();
  void PhoneEdited(QLineEdit* edit);

  CShipToEditModel& m_model;
  QComboBox* m_predefined = nullptr;
  QLineEdit *m_name, *m_phone, *m_fax, *m_attention, *m_city, *m_state, *m_zip, *m_tax;
  CUpperTextEdit* m_address = nullptr;
  QLabel* m_taxDescription = nullptr;
  std::map<int, QWidget*> m_controls;
  CChangeNotice::Connection m_shown;
};
