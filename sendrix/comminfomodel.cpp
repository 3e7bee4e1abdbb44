/*
 * Keeps the figures of a file transfer and passes them to a window only while one is shown. What
 * is set or counted reaches the view through Refresh, which holds back while a Changes object
 * lives. Added blocks raise a bar and arm a timer, whose ticks lower both bars and stop once they
 * are at 0. Cancel talks to the message window, not to the view.
 */
#include "comminfomodel.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

#include "msgbox.h"
#include "transfermessages.h"

namespace {
// Not owned: the installed object has to live as long as models may be shown. Null until one is
// installed.
CCommWindowUi* g_ui = nullptr;
constexpr int kMaxTotalsPart = 19;
}  // namespace

void InstallCommWindowUi(CCommWindowUi* ui) { g_ui = ui; }
CCommWindowUi* InstalledCommWindowUi() { return g_ui; }

CCommInfoModel::CCommInfoModel(qipc::WindowRef messageWindow)
    : m_messageWindow(messageWindow), m_decayTick(qclock::TickCount()), m_lastActivityTick(m_decayTick) {}

CCommInfoModel::~CCommInfoModel() {
  // At the end of the process, after the application object went, a window
  // can no longer be taken down: it is left to the exit.
  if (!QCoreApplication::instance()) (void)m_view.release();
}

void CCommInfoModel::Show(void* owner) {
  if (m_shown) {
    Focus();
    return;
  }
  m_shown = true;
  m_cancelConfirmed = false;
  // The state is reset before Create, since the dialog already reads it in its constructor.
  m_receiveLevel = m_sendLevel = 0;
  m_sentTotal = m_receivedTotal = 0;
  m_progressLow = 0;
  m_progressHigh = 100;
  m_progressPos = 0;
  StopTimer();
  m_decayTick = m_lastActivityTick = qclock::TickCount();
  if (CCommWindowUi* ui = InstalledCommWindowUi()) m_view = ui->Create(*this, owner);
  Refresh();
}

void CCommInfoModel::Erase() {
  if (!m_shown) return;
  m_view.reset();
  m_shown = false;
}

void CCommInfoModel::Focus() {
  if (m_shown && m_view) m_view->Focus();
}

void CCommInfoModel::Refresh() {
  // Marks a refresh as due while changes are held. Three setters under one Changes object give one
  // call to the view, when its destructor runs this again with the count at 0.
  m_held = m_holding > 0;
  if (!m_held && m_shown && m_view) m_view->Refresh();
}

void CCommInfoModel::SetInfoText(const CString& text) {
  m_info = text;
  Refresh();
}

void CCommInfoModel::SetActivityText(const CString& text) {
  m_activity = text;
  Refresh();
}

void CCommInfoModel::SetIdleSince(qclock::Ticks tick) {
  // With tick 1000, last activity at 4000 and now 9500, 5500 ms give "5 sec idle". Less than a
  // full second, or a tick still ahead, gives an empty text.
  const qclock::Ticks seconds = (qclock::TickCount() - std::max(tick, m_lastActivityTick)) / 1000;
  m_idle = seconds > 0 ? CString::Formatted("%lld sec idle", static_cast<long long>(seconds)) : CString();
  Refresh();
}

void CCommInfoModel::SetTitleText(const CString& text, bool now) {
  m_title = text;
  if (now) Refresh();
}

void CCommInfoModel::SetProgressRange(int low, int high) {
  m_progressLow = low;
  m_progressHigh = high;
  Refresh();
}

void CCommInfoModel::SetProgressPos(int position) {
  if (!m_shown) return;
  m_progressPos = position;
  Refresh();
}

void CCommInfoModel::Add(std::uint64_t bytes, int blocks, std::uint64_t& total, int& level) {
  total += bytes;
  // Five blocks on level 3 give min(4, 8) = 4. With 0 blocks the bytes still count but the bar
  // stays.
  if (blocks > 0 && level < kMaxLevel) level = std::min(kMaxLevel, level + blocks);
  if (m_shown) FormatTotals();
  Refresh();
  // The bars share this tick, so a received block also delays the fall of the send bar.
  m_decayTick = m_lastActivityTick = qclock::TickCount();
  if (!m_timerArmed) ArmTimer();
}

void CCommInfoModel::AddReceived(std::uint64_t bytes, int blocks) {
  Add(bytes, blocks, m_receivedTotal, m_receiveLevel);
}

void CCommInfoModel::AddSent(std::uint64_t bytes, int blocks) { Add(bytes, blocks, m_sentTotal, m_sendLevel); }

CString CCommInfoModel::TotalsPart(std::uint64_t total, const char* what) {
  CString part;
  // The limits themselves belong to the smaller unit: 1024 gives "1024 Bytes Sent", 1536 gives
  // "1.50 KB Sent".
  if (total > 1048576)
    part = CString::Formatted("%4.2f MB %s", static_cast<double>(total) / 1048576.0, what);
  else if (total > 1024)
    part = CString::Formatted("%4.2f KB %s", static_cast<double>(total) / 1024.0, what);
  else if (total > 0)
    part = CString::Formatted("%4llu Bytes %s", static_cast<unsigned long long>(total), what);
  // "1234.50 MB Received" fits exactly; one more digit would cost the final letter.
  return part.GetLength() > kMaxTotalsPart ? part.Left(kMaxTotalsPart) : part;
}

void CCommInfoModel::FormatTotals() {
  m_totals = TotalsPart(m_sentTotal, "Sent") + "\n" + TotalsPart(m_receivedTotal, "Received");
}

bool CCommInfoModel::DecayActivity() {
  const qclock::Ticks now = qclock::TickCount();
  bool moved = false;
  // Both bars measure from the same tick, each at its own pace.
  auto decay = [&](int& level, qclock::Ticks stepMs) {
    if (level <= 0) return;
    // After 310 ms the receive bar is due 310 / 150 = 2 steps and the send bar 310 / 200 = 1.
    const qclock::Ticks steps = (now - m_decayTick) / stepMs;
    if (steps <= 0) return;
    level = static_cast<int>(std::max<qclock::Ticks>(0, level - steps));
    moved = true;
  };
  decay(m_receiveLevel, kReceiveStepMs);
  decay(m_sendLevel, kSendStepMs);
  if (moved) {
    // The next count starts here; otherwise the same steps would be taken off again.
    m_decayTick = now;
    Refresh();
  }
  return m_receiveLevel > 0 || m_sendLevel > 0;
}

void CCommInfoModel::OnTimer() {
  if (!DecayActivity()) StopTimer();
}

void CCommInfoModel::ArmTimer() {
  // Set even when no timer can run, so Add doesn't come back here until StopTimer clears it.
  m_timerArmed = true;
  if (!QCoreApplication::instance()) return;  // no event loop to run it
  if (!m_timer) {
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kTimerMs);
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { OnTimer(); });
  }
  m_timer->start();
}

void CCommInfoModel::StopTimer() {
  m_timerArmed = false;
  if (m_timer) m_timer->stop();
}

void CCommInfoModel::OnCancelTransfer() {
  using namespace sendrix;
  qipc::SendMessage(m_messageWindow, WM_TRANSFERPAUSE, 1, 0);
  const bool yes = msgbox::Show("Are you sure you want to cancel current file transfer?", msgbox::Buttons::YesNo,
                                msgbox::Icon::Question, "") == msgbox::IdYes;
  if (yes) {
    // Marked before the message goes out, so its handler can already read CancelConfirmed.
    m_cancelConfirmed = true;
    qipc::SendMessage(m_messageWindow, WM_TRANSFERCANCEL, 0, 0);
  }
  // Sent after Yes and No alike, to end the pause begun above.
  qipc::SendMessage(m_messageWindow, WM_TRANSFERPAUSE, 0, 0);
}
