#include "sendrixapp.h"

#include <QCoreApplication>
#include <system_error>

#include "msgbox.h"
#include "sendrix.h"
#include "transfermessages.h"
#include "windowhandle.h"

using namespace sendrix;

namespace {
constexpr int kMaxErrorText = 1024;
}  // namespace

int CMyFtpSession::Connect(const CString& server, const CString& user, const CString& password, int port, bool active) {
  m_connection.reset();
  FtpLogin login;
  login.server = server;
  login.user = user;
  login.password = password;
  login.port = port;
  login.active = active;
  login.timeouts = FtpTimeouts::FromSettings();
  FtpStatus status;
  m_connection = CFtpConnection::Open(login, status);
  if (m_connection) return kFtpSuccess;
  CString text = status.text;
  if (text.GetLength() > kMaxErrorText) text = text.Left(kMaxErrorText);
  msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::None, "");
  if (status.kind == FtpStatus::Kind::Invalid) return kFtpGenericException;
  m_lastInternetError = status.curlCode;
  return kFtpNetworkError;
}

// ---------------------------------------------------------------------------

CSendrixApp::CSendrixApp() : m_receiver(std::make_unique<qipc::Receiver>()), m_context(std::make_unique<QObject>()) {
  if (QCoreApplication* app = QCoreApplication::instance()) m_context->moveToThread(app->thread());
  m_messageWindow =
      m_receiver->AddWindow([this](std::uint32_t msg, qipc::WParam w, qipc::LParam) { return OnMessage(msg, w); });
  m_comm = std::make_unique<CCommInfoModel>(m_messageWindow);
}

CSendrixApp::~CSendrixApp() {
  // A transfer still running stops first (its partial upload stays), so
  // that nothing it uses goes from under it.
  if (m_thread) {
    SignalCancel(true);
    m_thread->Join();
    m_thread.reset();
  }
  m_ended.reset();
  m_session.reset();
}

CSendrixApp& SendrixApp() {
  static CSendrixApp app;
  return app;
}

void CSendrixApp::PrepareSession() {
  if (m_session && (m_cancelled || !m_loggedIn)) CloseSession();
  if (!m_session) m_session = std::make_unique<CMyFtpSession>(++m_sessionSerial);
  m_cancelled = false;
}

void CSendrixApp::CloseSession() {
  if (!m_session) return;
  m_session->CloseConnection();
  m_session.reset();
}

void CSendrixApp::SignalCancel(bool exiting) {
  if (m_session) m_session->Control()->Cancel(exiting);
  if (m_thread) m_thread->Control().Cancel(exiting);
}

int CSendrixApp::Login(const CString& server, const CString& user, const CString& password, int port, bool active,
                       int blockSize) {
  PrepareSession();
  if (m_session->Connect(server, user, password, port, active) != kFtpSuccess) return kFtpNotConnected;
  m_session->SetBlockSize(ClampBlockSize(blockSize));
  m_loggedIn = true;
  return kFtpSuccess;
}

int CSendrixApp::StartTransfer(bool send, const CString& remoteName, const CString& localPath) {
  if (m_thread) return send ? kFtpBusy : kFtpNotConnected;
  PrepareSession();
  TransferSetup setup;
  setup.connection = m_session->Connection();
  setup.control = m_session->Control();
  setup.blockSize = m_session->BlockSize();
  setup.remoteName = remoteName;
  setup.localPath = localPath;
  setup.hook = m_hook;
  QObject* context = m_context.get();
  auto report = std::make_shared<CTransferReport>();
  std::weak_ptr<CTransferReport> weak = report;
  // The queued call keeps the report until it ran: the last changes (the
  // title cleared) come after the worker let go of it.
  report->SetWake([this, context, weak, send] {
    if (std::shared_ptr<CTransferReport> r = weak.lock())
      QMetaObject::invokeMethod(
          context, [this, r, send] { OnTransferProgress(*r, send); }, Qt::QueuedConnection);
  });
  setup.report = report;
  if (send)
    m_thread = std::make_unique<CSendFileThread>(std::move(setup), true, m_messageWindow);
  else
    m_thread = std::make_unique<CReceiveFileThread>(std::move(setup), true, m_messageWindow);
  m_threadSession = m_session->Serial();
  // An already shown window keeps its counters.
  m_comm->Show(m_appWindow);
  m_cancelled = false;
  m_session->Control()->ResetCancel();
  try {
    m_thread->Start();
  } catch (const std::system_error&) {
    m_thread.reset();
    return kFtpNoThread;
  }
  return kFtpSuccess;
}

void CSendrixApp::CancelFTP() {
  if (m_session) {
    SignalCancel(false);
    CloseSession();
  }
  m_loggedIn = false;
  m_cancelled = true;
}

bool CSendrixApp::CommCanceled() const { return (m_session && m_comm->CancelConfirmed()) || m_cancelled; }

void CSendrixApp::DisplayCommWindow(void* owner) { m_comm->Show(owner ? owner : m_appWindow); }

qipc::LResult CSendrixApp::OnMessage(std::uint32_t msg, qipc::WParam wParam) {
  switch (msg) {
    case qipc::WM_TRANSFERDONE: OnTransferDone(static_cast<int>(wParam)); break;
    case WM_TRANSFERCANCEL: OnTransferCancel(); break;
    case WM_TRANSFERPAUSE: OnTransferPause(wParam != 0); break;
    case WM_TRANSFERRECEIVED: m_comm->AddReceived(wParam); break;
    case WM_TRANSFERSENT: m_comm->AddSent(wParam); break;
    default: break;
  }
  return 0;
}

void CSendrixApp::OnTransferProgress(CTransferReport& report, bool send) {
  const TransferProgress p = report.Take();
  CCommInfoModel::Changes changes(*m_comm);
  if (p.titleSet) m_comm->SetTitleText(p.title, true);
  if (p.rangeSet) m_comm->SetProgressRange(0, 100);
  if (p.blocks > 0) {
    if (send)
      m_comm->AddSent(p.bytes, p.blocks);
    else
      m_comm->AddReceived(p.bytes, p.blocks);
  }
  if (p.position >= 0) m_comm->SetProgressPos(p.position);
  if (p.counted)
    m_comm->SetInfoText(CString::Formatted(send ? "Sent %llu of %llu bytes" : "Received %llu of %llu bytes",
                                           static_cast<unsigned long long>(p.moved),
                                           static_cast<unsigned long long>(p.length)));
}

void CSendrixApp::OnTransferDone(int result) {
  // Only the worker's own notice counts: it comes once the transfer is over.
  if (!m_thread || !m_thread->Ended()) return;
  const TransferOutcome outcome = m_thread->Outcome();
  if (!outcome.message.IsEmpty()) msgbox::Show(outcome.message, msgbox::Buttons::Ok, outcome.icon);
  if (m_thread->Control().Cancelled() || result != kFtpSuccess) {
    // Only the session the transfer ran on is dropped: a caller that logged
    // in again meanwhile keeps its new one.
    if (!m_session || m_session->Serial() == m_threadSession) {
      if (m_session && outcome.internetError) m_session->SetLastInternetError(outcome.internetError);
      m_cancelled = true;
      CloseSession();
      m_loggedIn = false;
    }
  }
  const qipc::WindowRef app = qipc::WindowOfHandle(m_appWindow);
  if (!app.IsNull()) qipc::SendMessage(app, qipc::WM_TRANSFERDONE, static_cast<qipc::WParam>(result), 0);
  // Unregistered now; the thread object goes (and is joined) when the next
  // one ends, so that nobody waits here for a thread on its way out.
  m_ended = std::move(m_thread);
}

void CSendrixApp::OnTransferCancel() {
  if (!m_comm->CancelConfirmed() || !m_session) return;
  SignalCancel(false);
  CloseSession();
  m_loggedIn = false;
  m_cancelled = true;
}

void CSendrixApp::OnTransferPause(bool on) {
  if (m_session) m_session->Control()->SetPause(on);
  if (m_thread && (!m_session || &m_thread->Control() != m_session->Control().get())) m_thread->Control().SetPause(on);
}
