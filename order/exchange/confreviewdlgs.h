// The review of the host's confirmations: thin Qt views over
// CConfSelModel ("Confirmation Selection") and CRevConfModel ("Review
// Confirmation", with its two-line owner-drawn rows), and the functions the
// order program opens them with. Each control's object name is
// "id<number>" after its control id.
#pragma once

#include <QDialog>

#include "confreviewmodels.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

class CConfSelDlg : public QDialog {
  Q_OBJECT

 public:
  // Over a model read just before; centred over the parent's window.
  explicit CConfSelDlg(CConfSelModel& model, QWidget* parent = nullptr);

  QTableWidget* List() const { return m_list; }

 private:
  // A button's event: the model's result ends the dialog, kStay beeps.
  void Finish(int result);
  int SelectedRow() const;

  CConfSelModel& m_model;
  QTableWidget* m_list;
};

class CRevConfDlg : public QDialog {
  Q_OBJECT

 public:
  // Reads and matches the confirmation (CRevConfModel) and shows its first
  // order; centred over the parent's window.
  CRevConfDlg(const CString& localPath, const CString& remoteName, QWidget* parent = nullptr);

  CRevConfModel& Model() { return m_model; }
  QListWidget* Lines() const { return m_lines; }
  QListWidget* Messages() const { return m_messages; }
  // The row height of the line list: 2.25 character heights.
  int RowHeight() const { return m_rowHeight; }

 private:
  void Refresh();
  void OnNext();
  void OnPrevious();

  CRevConfModel m_model;
  QListWidget* m_messages;
  QListWidget* m_lines;
  QLabel *m_orderText, *m_shipText, *m_fileText, *m_dateText, *m_versionText, *m_countText;
  int m_rowHeight = 0;
};

// The selection dialog over the model: its result (a button's id, or
// CConfSelModel::kIdCancel). Throws without a QApplication.
int RunConfSelDlg(CConfSelModel& model, QWidget* parent);
// The review of one confirmation, modal to `parent`: whether the file was
// read whole, so that the caller marks it reviewed (conflist::MarkReviewed).
// Throws without a QApplication.
bool RunRevConfDlg(const CString& localPath, const CString& remoteName, QWidget* parent);
// The Review Confirmations command over these dialogs and the file viewer.
void RunReviewConfirmations(QWidget* parent);
