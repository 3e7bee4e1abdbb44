// The "Communication Status" window: a thin, modeless Qt view over
// CCommInfoModel. It shows the model's texts, progress and activity bars,
// and forwards the Cancel button to the model. Every control's object name
// is "id<number>" after its control id (CCommInfoModel::ControlId).
#pragma once

#include <QDialog>

#include "comminfomodel.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CCommInfoDlg : public QDialog {
  Q_OBJECT
 public:
  CCommInfoDlg(CCommInfoModel& model, QWidget* owner);

  // Shows the model's state.
  void Refresh();
  QWidget* Control(int id) const;

 protected:
  // The window has no close box: only the library takes it down, and Escape
  // does not hide it from under the library.
  void reject() override {}
  void closeEvent(QCloseEvent* event) override;

 private:
  CCommInfoModel& m_model;
  QLabel* m_title = nullptr;
  QLabel* m_idle = nullptr;
  QLabel* m_info = nullptr;
  QLabel* m_totals = nullptr;
  QLabel* m_activity = nullptr;
  QProgressBar* m_progress = nullptr;
  QProgressBar* m_sendBar = nullptr;
  QProgressBar* m_receiveBar = nullptr;
  QPushButton* m_cancel = nullptr;
};

// Makes the Qt window the one the models show (linking alone does nothing).
void InstallQtCommWindowUi();
