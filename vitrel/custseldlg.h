// The customer selection dialog ("Customer Selection"): a thin Qt view over
// CCustSelectModel.
#pragma once

#include <QDialog>
#include <map>

#include "custselmodel.h"

class QLabel;
class QLineEdit;
class CTabbedLines;
class CTabbedList;

class CGetCustDlg : public QDialog {
  Q_OBJECT
 public:
  // Each control's object name is "id<number>" after its control id
  // (CCustSelectModel::ControlId).
  CGetCustDlg(const vitrel::CustSelectArgs& args, vitrel::CCustomerUi& ui, QWidget* parent);

  // Runs the dialog: the model's opening may end it at once.
  int Run();

  const CCustSelectModel& Model() const { return m_model; }
  QWidget* Control(int id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the model's list, selection, name and title (the model's notice
  // runs it).
  void Show();
  void Finish(int result);
  void OnOk();

  CCustSelectModel m_model;
  CChangeNotice::Connection m_shown;
  int m_listShown = -1;  // the model's list version the list shows
  QLineEdit* m_name = nullptr;
  QLabel* m_title = nullptr;
  CTabbedLines* m_lines = nullptr;
  CTabbedList* m_list = nullptr;
  std::map<int, QWidget*> m_controls;
};
