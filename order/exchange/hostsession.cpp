/*
 * Carries one exchange with the host from start to end on the calling thread. Run picks a modem
 * profile, builds the outgoing lists, connects, sends the opening packets and then obeys the
 * host's one-character commands until the host ends the session, the user cancels or something
 * fails. Once the link exists, each exit of Run goes through End or DropLink, so link and dialer
 * do not outlive the run. Received files are not imported here: they stay on disk and are named in
 * the caller's queue.
 */
#include "hostsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include "commprofilemodels.h"
#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"

namespace {

const CString kGeneric = "Generic";
// The order counts: Run packs entries 0 and 1 into flagsLow and entries 2 and 3 into flagsHigh,
// the first of each pair in the upper 16 bits.
const char* const kFlagNames[] = {"UpdateHigh", "UpdateLow", "UpdateHigh2", "UpdateLow2"};

// A temporary file in the folder named with the prefix, kept (the import
// takes it over); empty when none can be made.
CString MakeTempFile(const QString& folder, const char* prefix) {
  QDir().mkpath(folder);
  QTemporaryFile f(QStringLiteral("%1/%2XXXXXX.TMP").arg(folder, QString::fromLatin1(prefix)));
  f.setAutoRemove(false);
  if (!f.open()) return {};
  // Made absolute because the folder may be relative, such as TEMP, and the import opens the file
  // later, when the current directory may have changed.
  return CString::FromQString(QDir::current().absoluteFilePath(f.fileName()));
}

}  // namespace

CHostSession::CHostSession(CHostSessionPorts ports) : m_ports(std::move(ports)) {}

CHostSession::~CHostSession() { Terminate(); }

void CHostSession::OnTransferDone(int result) {
  if (m_link) m_link->OnTransferDone(result);
}

void CHostSession::Terminate() {
  if (m_link) {
    m_link->SetCommInfo("Terminating Active Communications");
    m_link->ShutdownLink();
  }
  DropLink();
}

// The link goes before the line is hung up, so it is not destroyed over a connection already cut.
// With both pointers empty this does nothing, so the destructor may follow an explicit Terminate.
void CHostSession::DropLink() {
  m_link.reset();
  if (m_dialer) m_dialer->HangUp();
  m_dialer.reset();
}

void CHostSession::End() {
  if (m_link) {
    m_link->ShutdownLink();
    m_link->HideCommWindow();
  }
  DropLink();
  if (m_ports.focusMainWindow) m_ports.focusMainWindow();
}

// Fills m_profile, or returns false once the user agrees to cancel. A default that is unnamed or
// cannot be read falls through to the selection, and a chosen number that cannot be read leads to
// the same question as a closed dialog.
bool CHostSession::ChooseProfile(bool useDefault) {
  const CString def = commprofile::DefaultProfile();
  if (useDefault && !def.IsEmpty()) {
    CModemProfileDB db;
    if (db.Open() == 0 && db.GetRecord(m_profile, def) == 0) return true;
  }
  while (true) {
    CString number;
    if (m_ports.selectProfile && m_ports.selectProfile(number)) {
      CModemProfileDB db;
      if (db.Open() == 0 && db.GetRecord(m_profile, number) == 0) return true;
    }
    if (msgbox::Show("Modem profile selection is required.\nWould you like to cancel communications request?",
                     msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes)
      return false;
  }
}

// Needs m_link and m_profile set by Run. A failure returns false with the link still in place; Run
// then tears it down through End.
bool CHostSession::ConnectToHost() {
  if (m_profile.HostAddress.IsEmpty()) {
    msgbox::Error("The TCP/IP address is required for TCP/IP connections.");
    return false;
  }
  void* main = m_ports.mainWindow ? m_ports.mainWindow() : nullptr;
  // An entry name left in the profile counts only while UseDialUp is 1; otherwise entry is empty
  // and the dial is skipped.
  const CString entry = m_profile.UseDialUp == 1 ? m_profile.DialUpEntry : CString();
  m_dialer = m_ports.dialer ? m_ports.dialer(entry) : dialup::DialerFor(entry);
  auto canceled = [this] { return m_ports.link.ftp.commCanceled && m_ports.link.ftp.commCanceled(); };
  if (!entry.IsEmpty()) {
    m_link->ShowCommWindow(main);
    m_link->SetCommInfo(CString::Formatted("Dialing RAS connection %s...", entry.c_str()));
    CString error;
    if (m_dialer->Dial(entry, error, canceled) != 0) {
      msgbox::Error(error.IsEmpty() ? CString("Undefined RAS Dial Error (-1).") : error);
      return false;
    }
    // The network needs a moment after the dial; the wait serves events.
    if (!dialup::Settle(canceled)) return false;
  }
  m_link->ShowCommWindow(main);
  m_link->SetCommInfo("Attempting Network Connection.");
  int r = m_link->ConnectAndLogin(main, m_profile.HostAddress, m_link->Limits().controlPort, m_profile.Port,
                                  m_profile.ActiveFtp == 1, m_profile.FtpLoginName, m_profile.FtpPassword,
                                  m_profile.BlockSize);
  // A pending login finishes while WaitConnected waits, and its outcome replaces r, so the test
  // below covers both cases.
  if (r == CFtpSocket::kPending) r = m_link->WaitConnected();
  if (r == 0) return true;
  if (m_ports.focusMainWindow) m_ports.focusMainWindow();
  m_link->HideCommWindow();
  msgbox::Error("Network connection failed");
  return false;
}

void CHostSession::Run(bool transmit, bool request, bool interactive, bool useDefault, std::vector<CString>& queue) {
  // The waits serve events, so Run can be entered again while a session is under way. The second
  // call must turn back before it touches the lists and the link the first one is using.
  if (m_running) {
    msgbox::Show("Communications function already running.");
    return;
  }
  m_running = true;
  m_types.clear();
  // Declared after the check above, so a refused call does not clear the flag of the session that
  // is running.
  struct Clear {
    bool& running;
    ~Clear() { running = false; }
  } clear{m_running};

  m_lists.Clear();
  for (const char* d : {"DBTEXT", "BACKUP", "CONFS"}) QDir().mkpath(QString::fromLatin1(d));
  const CString generic = ProfileLocation() + kGeneric;
  std::uint32_t flags[4];
  for (int i = 0; i < 4; ++i) flags[i] = static_cast<std::uint32_t>(settings::GetProfileInt(generic, kFlagNames[i], 0));

  if (!ChooseProfile(useDefault)) return;
  m_link = std::make_unique<CFtpSocket>(m_profile.BlockSize, m_ports.link);
  m_link->ShowCommWindow(m_ports.mainWindow ? m_ports.mainWindow() : nullptr);
  m_link->SetCommInfo("Initializing Communications Request");

  CHostRequest req;
  if (request) {
    if (interactive) {
      CReqDBModel choices;
      if (!m_ports.requestDialog || !m_ports.requestDialog(choices)) {
        End();
        msgbox::Show("Update canceled");
        return;
      }
      req.mask1 = choices.Mask1();
      req.mask2 = choices.Mask2();
      req.option = static_cast<std::uint32_t>(choices.RequestFlags());
      // The dialog's choice replaces the caller's argument, so the build and the "nothing
      // selected" check must come after it.
      transmit = choices.transmitOrders;
    } else {
      req.mask1 = CReqDBModel::kAllTables1;
      req.mask2 = CReqDBModel::kAllTables2;
    }
  }
  if (transmit && !BuildTransmitFile(m_ports.build, transmit, interactive, m_lists)) {
    End();
    msgbox::Show("Failed to build transmit file.");
    return;
  }
  if (!transmit && !request) {
    End();
    msgbox::Error("Nothing was selected for send/receive");
    return;
  }
  if (!ConnectToHost()) {
    m_lists.Clear();
    End();
    return;
  }
  m_link->SetCommInfo("Building Header");
  const hostpacket::Bytes header = BuildLaptopHeader(CLaptopHeaderValues::FromProfile(), m_link->BlockSize());
  req.transmit = transmit;
  req.flag = 'Y';
  req.request = request;
  // With flags[0] = 3 and flags[1] = 5 this gives 3 * 65536 + 5 = 196613. The mask keeps the upper
  // bits of the second value out of the first one's half.
  req.flagsLow = flags[0] << 16 | (flags[1] & 0xFFFF);
  req.flagsHigh = flags[2] << 16 | (flags[3] & 0xFFFF);
  int r = m_link->SendVersion();
  if (r == 0) r = m_link->SendLaptopHeader(header);
  if (r == 0) r = m_link->SendUpdateRequest(req);
  // The stored flags are zeroed only after the request went out; after a failed send they remain
  // for the next request.
  if (r == 0 && request) {
    settings::Batch batch;
    for (const char* name : kFlagNames) settings::WriteProfileInt(generic, name, 0);
    batch.Commit();
  }
  m_link->SetCommInfo(" ");
  if (r != 0) {
    m_link->HideCommWindow();
    m_lists.Clear();
    m_link->ShutdownLink();
    // Cancelled and RetryCount are read here because DropLink destroys the link.
    if (!m_link->Cancelled())
      msgbox::Show(CString::Formatted("SEND FAILED: %d RETRIES - ERROR CODE %d", m_link->RetryCount(), r),
                   msgbox::Buttons::Ok, msgbox::Icon::Information);
    DropLink();
    if (m_ports.focusMainWindow) m_ports.focusMainWindow();
    return;
  }

  m_link->FocusCommWindow();
  m_link->SetCommInfo("Marking Data As Transmitted");
  const bool orders = !m_lists.orderKeys.empty();
  // Reached only when all three opening packets were sent without error, so a failed opening
  // leaves the orders unmarked.
  MarkTransmitted(m_lists);
  if (orders && m_ports.showOrderList) m_ports.showOrderList();

  m_link->SetCommInfo("Waiting For Data From Host");
  // A command is read under type and its file under type + 1, then type moves on by 2. One file
  // followed by the host's end uses 5, 6 and 7.
  int type = 5;
  bool failed = false;
  auto canceled = [this] { return m_ports.link.ftp.commCanceled && m_ports.link.ftp.commCanceled(); };
  while (true) {
    if ((m_link->Cancelled() || canceled()) && m_link->Connected()) break;
    char code = 0;
    CString text;
    m_types.push_back(type);
    r = m_link->ReadHostCommand(code, text, static_cast<std::uint16_t>(type));
    // The host has said nothing yet: the type is taken back from the record and used again, after
    // another look at the cancel.
    if (r == CFtpSocket::kTimeout && code == 0) {
      m_types.pop_back();
      continue;
    }
    if (r == 0 && code == '4') break;
    if (r == 0 && (code == '5' || code == '9')) {
      const bool update = code == '5';
      m_link->SetCommInfo(update ? "Receiving Update File" : "Receiving Confirmation File");
      const CString path = MakeTempFile(
          m_ports.receiveFolder.isEmpty() ? QStringLiteral("TEMP") : m_ports.receiveFolder, update ? "UPD" : "CNF");
      if (path.IsEmpty()) {
        failed = true;
        break;
      }
      m_types.push_back(type + 1);
      const int got = m_link->ReceiveFileFromHost(path, code, static_cast<std::uint16_t>(type + 1));
      const CString remote = m_link->RemoteFileName();
      if (got == 0 && IsSafeHostFileName(remote)) {  // the link refused any other
        queue.push_back(path + "\t" + remote + "\t" + (update ? "Update" : "Confirm"));
        type += 2;
        m_link->SetCommInfo("Waiting For Data From Host");
        continue;
      }
      // The temporary file does not remove itself, so one that is not queued must be deleted here.
      // Files queued earlier in the session stay queued.
      QFile::remove(path.ToQString());
      // A transfer the user cancelled ends as a cancel, not as a failure
      // (Sendrix counts a failed transfer as cancelled too, so only the
      // link's result tells them apart).
      failed = got != CFtpSocket::kCancelled;
      break;
    }
    if (r == 0 && code == '8') {
      if (m_ports.hostMessage) m_ports.hostMessage(text);
      continue;
    }
    if (r == 0 && (code == '6' || code == '7')) continue;
    if (r == CFtpSocket::kCancelled) break;
    failed = true;
    break;
  }
  if (failed) {
    m_link->FocusCommWindow();
    m_link->SetCommInfo("Terminating FTP");
    m_link->ShutdownLink();
    msgbox::Error("File Transfer Failed");
  }
  // Left false after a failure, so the user gets one of the two messages and not both.
  const bool userCancelled = !failed && (m_link->Cancelled() || canceled());
  m_link->ShutdownLink();
  m_link->HideCommWindow();
  if (userCancelled) msgbox::Error("Communication Activity Canceled.");
  DropLink();
  if (m_ports.focusMainWindow) m_ports.focusMainWindow();
}
