#include "ftpthread.h"

#include "ipcmessages.h"
#include "sendrix.h"

namespace sendrix {

namespace {

TransferOutcome ErrorBox(int result, const char* text) {
  TransferOutcome o;
  o.result = result;
  o.message = text;
  o.icon = msgbox::Icon::Error;
  return o;
}

}  // namespace

CFtpThread::CFtpThread(TransferSetup setup, bool session, qipc::WindowRef messageWindow)
    : m_setup(std::move(setup)), m_control(m_setup.control), m_session(session), m_messageWindow(messageWindow) {}

CFtpThread::~CFtpThread() {
  if (!m_thread.joinable()) return;
  if (!m_ended) m_control->Cancel(true);  // still running: the library goes away
  m_thread.join();
}

void CFtpThread::Start() {
  m_thread = std::thread([this] { Main(); });
}

void CFtpThread::Join() {
  if (m_thread.joinable()) m_thread.join();
}

TransferOutcome CFtpThread::Run() {
  if (!m_session) return ErrorBox(kFtpNoSession, NoSessionText());
  if (m_setup.remoteName.IsEmpty() || m_setup.localPath.IsEmpty())
    return ErrorBox(kFtpFilenamesRequired, NoNamesText());
  // The remote name comes from the host: nothing but a plain file name of
  // the working directory is sent to the server or touches a file.
  if (!IsSafeRemoteName(m_setup.remoteName)) return ErrorBox(kFtpFilenamesRequired, BadNameText());
  if (!m_setup.connection) return ErrorBox(kFtpNotConnected, NoConnectionText());
  CFileTransfer transfer(m_setup);
  return Transfer(transfer);
}

void CFtpThread::Main() {
  try {
    m_outcome = Run();
  } catch (...) {
    m_outcome = TransferOutcome();
    m_outcome.result = kFtpGenericException;
    m_outcome.message = "An error occurred during the file transfer.";
  }
  // What the worker held goes before the notice: the user-interface thread
  // joins it when the notice comes, and must not wait for a goodbye to the
  // server.
  m_setup.connection.reset();
  m_setup.report.reset();
  m_setup.hook = nullptr;
  m_ended = true;
  qipc::PostMessage(m_messageWindow, qipc::WM_TRANSFERDONE, static_cast<qipc::WParam>(m_outcome.result), 0);
}

}  // namespace sendrix
