// The transfer confirmation ("File Xfer Request"): a thin Qt view over
// CFileXferConfirmModel. Each control's object name is "id<number>" after
// its control id.
#pragma once

#include <QDialog>
#include <QTimer>

#include "xferconfirmmodel.h"

class QLabel;
class QPushButton;

class CFileXferConfirmDlg : public QDialog {
  Q_OBJECT

 public:
  // Centred over the parent's window (else the main window); the countdown
  // starts now and is counted again on every tick of its timer.
  explicit CFileXferConfirmDlg(QWidget* parent = nullptr);

  const CFileXferConfirmModel& Model() const { return m_model; }
  QLabel* Countdown() const { return m_countdown; }
  QPushButton* ReceiveButton() const { return m_receive; }
  QPushButton* DeclineButton() const { return m_decline; }

 private:
  void OnTick();

  CFileXferConfirmModel m_model;
  QTimer m_timer;
  QLabel* m_countdown;
  QPushButton* m_receive;
  QPushButton* m_decline;
};

// Runs the dialog modal to `parent`: msgbox::IdOk for "Receive Now",
// msgbox::IdCancel for "Don't Receive", Escape or when the countdown ran
// out. Throws without a QApplication.
int RunFileXferConfirmDlg(QWidget* parent);

struct CHostLinkPorts;
// Points the host link's '6' at this dialog, over the active window.
void UseHostLinkDialogs(CHostLinkPorts& ports);
