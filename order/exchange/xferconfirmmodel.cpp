#include "xferconfirmmodel.h"

CFileXferConfirmModel::CFileXferConfirmModel() : m_start(qclock::Now()), m_last(m_start) {}

CString CFileXferConfirmModel::CountdownText() const { return CString::Formatted("%d Seconds", m_remaining); }

bool CFileXferConfirmModel::OnTick() {
  const qclock::Time now = qclock::Now();
  // A clock set back would hold the question open for as long as it went
  // back: the time already waited is kept instead.
  if (now < m_last) m_start -= m_last - now;
  m_last = now;
  const qclock::Time left = kWaitSeconds - (now - m_start);
  m_remaining = left > 0 ? static_cast<int>(left) : 0;
  return m_remaining > 0;
}
