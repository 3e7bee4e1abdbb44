// The system parameters page: a thin view over CMainPageModel. Its controls
// show the model's state and forward each event to it; the password and
// state dialogs are paramdlgs.h's unless the ports name others.
#pragma once

#include "configdlg.h"
#include "mainpagemodel.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CMainPage : public CConfigPage {
 public:
  // The control ids of the page's layout.
  enum ControlId {
    kIdCompanyName = 351,
    kIdLaptopId = 352,
    kIdMinOrderTotal = 353,
    kIdContactName = 354,
    kIdContactPhone = 355,
    kIdStateText = 1000,
    kIdChangeState = 1001,
    kIdPasswordText = 1005,
    kIdChangePassword = 1006,
    kIdManageProfiles = 1007,
    kIdProfileText = 1011,
  };

  // profileLocation: the program's profile prefix (see CMainPageModel).
  explicit CMainPage(CString& profileLocation, MainPagePorts ports = MainPagePorts::Default(),
                     QWidget* parent = nullptr);

  QString Title() const override { return QStringLiteral("System Parameters"); }
  bool IsModified() const override { return m_model.CheckModified(); }
  bool OnApply() override;
  // The save once more after the sheet's OK.
  bool SaveAfterOk();

  const CMainPageModel& Model() const { return m_model; }

 protected:
  void OnFirstShow() override {}

 private:
  static MainPagePorts WithDialogs(MainPagePorts ports, QWidget* parent);
  void ShowTexts();
  bool Save();

  CMainPageModel m_model;
  QLineEdit* m_edits[CMainPageModel::kFieldCount] = {};
  QLabel* m_profileText = nullptr;
  QLabel* m_stateText = nullptr;
  QLabel* m_passwordText = nullptr;
  QPushButton* m_changeState = nullptr;
};
