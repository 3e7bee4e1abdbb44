// The profile dialogs: thin views over the models of profilemodel.h, made
// the rules' dialogs by InstallQtProfileUi (the shared library calls it when
// it is loaded).
#pragma once

#include <QDialog>

#include "profilemodel.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

// "Profile Selection": the enabled profiles, for choosing one (selection
// mode) or for adding and disabling profiles (management mode).
class CProfileListDlg : public QDialog {
  Q_OBJECT
 public:
  CProfileListDlg(int mode, CProfileUi& ui, const CString& activeLocation = CString(), QWidget* parent = nullptr);

  // After OK in selection mode: the chosen section ("Profiles\ID3\").
  const CString& SelectedSection() const { return m_model.SelectedSection(); }
  QTableWidget* List() const { return m_list; }

 private:
  void OnOk();
  void OnAddProfile();
  void OnDisableProfile();
  void FillProfileList();
  int FirstSelectedRow() const;

  CProfileListModel m_model;
  QTableWidget* m_list;
};

// "Confirm Profile Creation": a laptop id for the first free slot.
class CCreateProfileDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCreateProfileDlg(QWidget* parent = nullptr);

 private:
  void OnLaptopIdEdited(const QString& text);
  void OnOk();

  CCreateProfileModel m_model;
  QLineEdit* m_laptopId;
};

// The Qt dialogs as the rules see them. They need a QApplication; without one
// every call throws, which the exports turn into their failure value.
CProfileUi& QtProfileUi();
// Makes the Qt dialogs the rules' dialogs and the library's messages Qt boxes.
void InstallQtProfileUi();
