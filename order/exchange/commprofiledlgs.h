// The windows of the communication profiles over their models
// (commprofilemodels.h): "Modem Profile Selection", "Modem Setup" and
// "Select Dial-Up Networking Connection".
#pragma once

#include <QDialog>

#include "commprofilemodels.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

// Shows the profiles and returns one of them. The model owns the rows and the choice; the tree is
// a copy of them that Refill() renews.
class CSelProfileDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSelProfileDlg(QWidget* parent = nullptr);
  // IDCANCEL at once when the list is empty and no profile was made.
  int exec() override;
  // Meaningful once exec() has returned Accepted, as the model sets it when a row is selected.
  const CString& Selected() const { return m_model.Selected(); }
  QTreeWidget* List() const { return m_list; }
  // A caller that changes the model's rows through this has to call Refill(), or the tree's
  // indexes no longer match them.
  CSelProfileModel& Model() { return m_model; }
  void Refill();

 private:
  // The selected row as an index into the model's rows, or -1 for none.
  int Row() const;
  CSelProfileModel m_model;
  QTreeWidget* m_list;
};

// Edits one profile. Between calls of Collect() the widgets may be ahead of the model, so Model()
// does not show what is being typed.
class CEditProfileDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CEditProfileDlg(const CString& number, QWidget* parent = nullptr);
  const CEditProfileModel& Model() const { return m_model; }

  QLineEdit* HostEdit() const { return m_host; }
  QLineEdit* AddressEdit() const { return m_address; }
  QPushButton* SwitchButton() const { return m_switch; }
  QComboBox* BlockSize() const { return m_block; }
  QLineEdit* Password() const { return m_password; }
  QLineEdit* Confirmation() const { return m_confirm; }
  QPushButton* OverwriteButton() const { return m_overwrite; }
  QPushButton* SaveAsNewButton() const { return m_saveNew; }
  QLabel* Title() const { return m_title; }
  QLineEdit* NameEdit() const { return m_name; }
  QLineEdit* LoginEdit() const { return m_login; }

 private:
  void Collect();
  void ShowMode();
  void Switch();
  // Closes the editor when `result`, the outcome of a save, is IdOk.
  void Finish(int result);

  CEditProfileModel m_model;
  QLabel* m_title;
  QLineEdit* m_name;
  QLineEdit* m_host;
  QLineEdit* m_address;
  QPushButton* m_switch;
  QComboBox* m_block;
  QCheckBox* m_dialUp;
  QLabel* m_entry;
  QLineEdit* m_login;
  QLineEdit* m_password;
  QLineEdit* m_confirm;
  QSpinBox* m_port;
  QRadioButton* m_active;
  QRadioButton* m_passive;
  QPushButton* m_overwrite;
  QPushButton* m_saveNew;
  // The id of the running host lookup, -1 when there is none.
  int m_lookup = -1;
};

// Offers the names that `list` delivers; it is called once, during construction.
class CDialupSelectDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CDialupSelectDlg(const CDialupSelectModel::ListEntries& list, QWidget* parent = nullptr);
  const CString& Selected() const { return m_model.Selected(); }
  QListWidget* List() const { return m_list; }
  void Ok();

 private:
  CDialupSelectModel m_model;
  QListWidget* m_list;
};

// The selection, modal: IDOK with the chosen number, else IDCANCEL.
int RunSelProfileDlg(QWidget* parent, CString& number);
