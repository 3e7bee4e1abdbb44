// The library's dialogs: thin Qt views over the models of reportmodels.h.
// Each control's object name is "id<number>" after its control id.
#pragma once

#include <QDialog>

#include "reportmodels.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QTreeWidget;

// Places the dialog over the middle of its parent (else the application's
// active window, else the screen), never left of or above the origin.
void CentreReportDialog(QDialog& dialog);

// "Select Report".
class CRptSelDlg : public QDialog {
  Q_OBJECT
 public:
  CRptSelDlg(CRptSelModel& model, QWidget* parent);
  QListWidget* List() const { return m_list; }
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CRptSelModel& m_model;
  QListWidget* m_list = nullptr;
};

// "Current Order Report": the title and options of a report.
class CRptTitleDlg : public QDialog {
  Q_OBJECT
 public:
  CRptTitleDlg(CRptTitleModel& model, QWidget* parent);
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CRptTitleModel& m_model;
  QLineEdit* m_title = nullptr;
  QCheckBox* m_packSizes = nullptr;
  QCheckBox* m_letterhead = nullptr;
  QCheckBox* m_altDescription = nullptr;
  QCheckBox* m_margins = nullptr;
};

// "Customer Selection". The model must have been loaded.
class CSelCustDlg : public QDialog {
  Q_OBJECT
 public:
  CSelCustDlg(CSelCustModel& model, QWidget* parent);
  QTreeWidget* List() const { return m_list; }
  QLineEdit* NameEdit() const { return m_name; }
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Shows the selection and the fields (the model's notice runs it).
  void Show();
  void OnSelectionChanged();
  void StoreOptions();

  CSelCustModel& m_model;
  CChangeNotice::Connection m_shown;
  QTreeWidget* m_list = nullptr;
  QLineEdit* m_number = nullptr;
  QLineEdit* m_name = nullptr;
  QLineEdit* m_city = nullptr;
  QCheckBox* m_prices = nullptr;
  QCheckBox* m_priceServ = nullptr;
  QCheckBox* m_packSize = nullptr;
  QCheckBox* m_margin = nullptr;
  QCheckBox* m_quoteFormat = nullptr;
  QCheckBox* m_altDescription = nullptr;
};

// "Order Guide Selection". The model must have been loaded.
class CGuideSelDlg : public QDialog {
  Q_OBJECT
 public:
  CGuideSelDlg(CGuideSelModel& model, QWidget* parent);
  QTreeWidget* List() const { return m_list; }
  // "Print Guide" (false) or "Export Guide" (true).
  void OnChoose(bool exportGuide);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CGuideSelModel& m_model;
  QTreeWidget* m_list = nullptr;
};

// "Payment Date Range".
class CDateRangeSelect : public QDialog {
  Q_OBJECT
 public:
  explicit CDateRangeSelect(CDateRangeModel& model, QWidget* parent = nullptr);
  void OnOK();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CDateRangeModel& m_model;
  QDateEdit* m_from = nullptr;
  QDateEdit* m_to = nullptr;
};

// Installs the Qt views behind the models (done by the shared library when
// it is loaded).
void InstallQtReportUi();
