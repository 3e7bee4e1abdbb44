// The transfer confirmation ("File Xfer Request"), without its window: when
// the host offers files during a session, the representative chooses to
// receive them now or not, and a representative who is away declines by
// himself after 30 seconds, so that the session is not held open.
#pragma once

#include "clock.h"
#include "cstring.h"

class CFileXferConfirmModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdReceive = 1,  // "Receive Now" (OK)
    kIdDecline = 2,  // "Don't Receive" (Cancel)
    kIdCountdown = 415,
  };
  static constexpr int kWaitSeconds = 30;
  // How often the view asks for the countdown.
  static constexpr int kTickMs = 250;

  // The countdown starts now (qclock::Now()).
  CFileXferConfirmModel();

  CString Caption() const { return "File Xfer Request"; }
  CString Prompt() const { return "You have files wating to be transfered.\nWould you like to receive them now?"; }
  // "%d Seconds" with the seconds left, 30 down to 1.
  CString CountdownText() const;

  // A tick of the view's timer: the seconds left are counted again; false
  // when none are left, and the dialog then ends as "Don't Receive".
  bool OnTick();

 private:
  qclock::Time m_start;
  qclock::Time m_last;  // the time of the last tick
  int m_remaining = kWaitSeconds;
};
