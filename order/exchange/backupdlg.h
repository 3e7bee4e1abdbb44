// The backup and restore of the databases ("Backup/Restore status"): a thin
// Qt view over CBackupDBModel, and the function the order program's
// Backup Databases and Restore Databases commands open it with. Each
// control's object name is "id<number>" after its control id.
#pragma once

#include <QDialog>
#include <functional>

#include "backupmodel.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CBackupDBDlg : public QDialog {
  Q_OBJECT

 public:
  // Over a model whose Start() went through; centred over the parent's
  // window.
  explicit CBackupDBDlg(CBackupDBModel& model, QWidget* parent = nullptr);

  QLabel* Status() const { return m_status; }
  QProgressBar* ProgressBar() const { return m_progress; }
  QPushButton* BeginButton() const { return m_begin; }
  QPushButton* CancelButton() const { return m_cancel; }

  // Escape and Cancel: closes at once while nothing runs, else asks.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Refresh();
  void OnBegin();

  CBackupDBModel& m_model;
  QLabel* m_status;
  QProgressBar* m_progress;
  QPushButton* m_begin;
  QPushButton* m_cancel;
};

// The ports of the window: the file dialogs, the event loop's turn, the
// beep, and the suite's other programs looked for through the inter-program
// layer; `closeTables` closes what this process holds open (empty: the
// record manager's session end).
BackupPorts BackupWindowPorts(QWidget* parent, std::function<void()> closeTables = {});
// The dialog in backup or restore mode, modal to `parent`, for the active
// profile `profileSection`, in the current directory (its database
// folder): msgbox::IdOk after a complete operation, msgbox::IdCancel
// otherwise. Throws without a QApplication.
int RunBackupDBDlg(bool backup, const CString& profileSection, QWidget* parent, std::function<void()> closeTables = {});
