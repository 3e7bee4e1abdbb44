// The dialogs over a customer's note record: the note editor ("Customer
// Notes"), the list of customers with notes ("Customers With Notes") and the
// visit scheduler ("Customer Visit Scheduler"); thin Qt views over the
// models of custnotesmodel.h.
#pragma once

#include <QDialog>
#include <map>

#include "custnotesmodel.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class CTabbedLines;
class CTabbedList;

class CCustNotesDlg : public QDialog {
  Q_OBJECT
 public:
  CCustNotesDlg(const CString& customerNo, vitrel::CCustomerUi& ui, QWidget* parent);
  QWidget* Control(int id) const;

 private:
  // The edit's text with CR LF line ends, as the note is stored.
  CString Typed() const;
  void Finish(int result);

  CCustNotesModel m_model;
  QPlainTextEdit* m_note = nullptr;
  std::map<int, QWidget*> m_controls;
};

class CNotesListDlg : public QDialog {
  Q_OBJECT
 public:
  CNotesListDlg(vitrel::CCustomerUi& ui, QWidget* parent);
  // Fills the list first; with nothing to show the dialog does not open.
  int Run();
  QWidget* Control(int id) const;

 private:
  void OnEdit();

  CNotesListModel m_model;
  CTabbedLines* m_lines = nullptr;
  CTabbedList* m_list = nullptr;
  std::map<int, QWidget*> m_controls;
};

class CCustSched : public QDialog {
  Q_OBJECT
 public:
  CCustSched(const CString& customerNo, QWidget* parent);
  QWidget* Control(int id) const;

 private:
  void OnOk();

  CCustSchedModel m_model;
  QCheckBox* m_checks[7] = {};
  QLineEdit* m_times[7] = {};
  std::map<int, QWidget*> m_controls;
};
