#include "orderapp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "backupmodel.h"
#include "clock.h"
#include "custside.h"
#include "gendoc.h"
#include "ipcmessages.h"
#include "item.h"
#include "itemrel.h"
#include "launch.h"
#include "mailid.h"
#include "mnprice.h"
#include "msgbox.h"
#include "orders.h"
#include "price.h"
#include "report.h"
#include "settings.h"
#include "sharedblock.h"
#include "transaction.h"
#include "valuehelpers.h"
#include "workfolders.h"

namespace {

// A code or number takes part in an authorization search only when it holds
// something but blanks.
bool TakesPart(const char* text) {
  if (!text) return false;
  for (const char* p = text; *p; ++p)
    if (*p != ' ') return true;
  return false;
}

CString TrimmedOrEmpty(const char* text) {
  CString s(text ? text : "");
  TrimRightBlanks(s);
  return s;
}

// The records of one owner along an owner key, in key order.
void LoadOwner(CAuthDB& table, const CString& owner, int keyNo, std::vector<CAuth>& into) {
  CAuth rec;
  for (int status = table.GetFirstForKey(rec, owner, keyNo); status == 0; status = table.GetNextRecord(rec, keyNo))
    into.push_back(rec);
}

// Searches one authorization list. level: -1 none matched, 0 product line,
// 1 major category, 2 category; the most specific match wins and a later
// entry of the same level overrides an earlier one. Answers true when the
// search ends at once: the item matched, or (categoryEnds) the category.
bool SearchList(const std::vector<CAuth>& list, const char* item, const char* category, const char* majorCategory,
                const char* productLine, bool categoryEnds, int& result, int& level) {
  const bool useItem = TakesPart(item), useCat = TakesPart(category), useMajor = TakesPart(majorCategory),
             useLine = TakesPart(productLine);
  for (const CAuth& a : list) {
    if (level <= 0 && useLine && a.ProductLine == productLine) {
      result = a.Authorized ? 1 : 0;
      level = 0;
    } else if (level <= 1 && useMajor && a.MajorCategory == majorCategory) {
      result = a.Authorized ? 1 : 0;
      level = 1;
    } else if (level <= 2 && useCat && a.Category == category) {
      result = a.Authorized ? 1 : 0;
      level = 2;
      if (categoryEnds) return true;
    } else if (useItem && a.ItemNumber == item) {
      result = a.Authorized ? 1 : 0;
      return true;
    }
  }
  return false;
}

// The canonical form of a path (every link, "." and ".." resolved); empty
// when it does not exist.
QString Canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

}  // namespace

COrderAppPorts COrderAppPorts::Default() {
  COrderAppPorts p;
  p.programExists = [](const QString& name) { return qipc::ProgramExists(name); };
  p.startProgram = [](const QString& name, const QStringList& args) { return qipc::StartProgram(name, args); };
  p.findWindow = [](const QString& className) { return qipc::FindWindow(className); };
  p.activateWindow = [](qipc::WindowRef window) { return qipc::ActivateWindow(window); };
  p.sendMessage = [](qipc::WindowRef to, std::uint32_t msg, qipc::WParam w, qipc::LParam l) {
    return qipc::SendMessage(to, msg, w, l);
  };
  p.putSharedCustomer = [](const CString& customer) {
    qipc::SharedBlock block = qipc::SharedBlock::Open();
    if (!block) return false;
    // At most the six characters of a customer number, then the NUL.
    qipc::SetRequestText(*block, customer.Left(6));
    return true;
  };
  p.cleanupPrint = [] { ::CleanupPrint(nullptr, nullptr); };
  return p;
}

COrderApp::COrderApp(COrderAppPorts ports) : CGenApp(ports.startup), m_ports(std::move(ports)) {}

COrderApp::~COrderApp() {
  CTableTransaction::SetOpenTransactionHolder({});
  // A section still open is rolled back; the profile names its start.
  m_import.reset();
  CleanUp();
}

void COrderApp::QueueReceivedFile(const CString& entry) {
  m_receivedFiles.push_back(entry);
  Import().FilesQueued();
}

CIdleImport& COrderApp::Import() {
  if (m_import) return *m_import;
  CIdleImportPorts ports = m_ports.import;
  if (!ports.deleteReceived)
    ports.deleteReceived = [this](const CString& entry) { DeleteReceivedFiles({entry}, WorkingPath().ToQString()); };
  if (!ports.writeLog) ports.writeLog = [](const CString& line) { WriteOrderLog(line); };
  if (!ports.hasUnreadMail) ports.hasUnreadMail = [this] { return HasUnreadMail(); };
  if (!ports.launchMail) ports.launchMail = [this] { LaunchMail(); };
  if (!ports.paused) ports.paused = [] { return BackupRestoreRunning(); };
  if (!ports.reloadPricing) ports.reloadPricing = [] { ::ReloadSystemParameters(); };
  m_import = std::make_unique<CIdleImport>(ProfileLocation() + "Generic", m_receivedFiles, std::move(ports));
  // A transaction begun while a section is open waits for the section.
  CTableTransaction::SetOpenTransactionHolder([this] { FinishImportSection(); });
  return *m_import;
}

bool COrderApp::OnIdle(long /*count*/) {
  if (m_firstIdle) {
    m_firstIdle = false;
    // Asked, and the popup made, once the frame can be painted: they need
    // not hold up its first paint.
    AskAboutUnreadMail();
    CreateStatusPopup();
    if (m_ports.firstIdle) m_ports.firstIdle();
  }
  bool more = false;
  if (m_import && m_import->GetState() != CIdleImport::kNone) more = m_import->Step();
  if (m_ports.writePendingLine) m_ports.writePendingLine();
  if (m_ports.processDllIdle) m_ports.processDllIdle();
  return more;
}

int COrderApp::InitInstance() {
  // One order program per user: a second start brings the first forward.
  if (!ClaimWindowClass(kOrderAppClass, m_ports.activateWindow)) return 0;
  // The sockets need no set-up here.

  if (CGenApp::InitInstance() != 1) return 0;
  // The received host files wait below TEMP until the idle import takes
  // them; the other programs empty TEMP when they start, but not this.
  if (!WorkingPath().IsEmpty()) m_receivedFolder.Hold(framework::ReceivedFilesFolder(WorkingPath().ToQString()));

  if (HandOverFirstRun(m_ports.programExists, m_ports.startProgram)) return 0;

  CreateMissingTables();

  if (m_ports.createMainWindow && !m_ports.createMainWindow()) return 0;

  if (!m_commandLine.IsEmpty()) {
    CGenDoc* doc = m_ports.document ? m_ports.document() : nullptr;
    if (doc) doc->ShowHistoricalOrder(CommandLineNumber(m_commandLine));
  }

  // The laptop's identifier, made once and never changed; the host exchange
  // sends it with every transmission.
  const CString generic = ProfileLocation() + "Generic";
  if (settings::GetProfileString(generic, "MachineID", "").IsEmpty())
    settings::WriteProfileString(generic, "MachineID", MakeGuidString());
  return 1;
}

void COrderApp::AskAboutUnreadMail() {
  if (HasUnreadMail() && msgbox::Show("Your have unread mail.\nWould you like to view it now?", msgbox::Buttons::YesNo,
                                      msgbox::Icon::Question) == msgbox::IdYes)
    LaunchMail();
}

void COrderApp::CreateStatusPopup() {
  if (m_statusPopupMade) return;
  m_statusPopupMade = true;
  if (m_ports.createStatusPopup) m_ports.createStatusPopup();
}

void COrderApp::ShowStatus(const CString& text) {
  CreateStatusPopup();
  if (m_ports.showStatus) m_ports.showStatus(text);
}

int COrderApp::ExitInstance() {
  // A session still up says so in its status window and is shut down.
  if (m_ports.terminateSession) m_ports.terminateSession();
  // The price book closes with the order program.
  if (m_ports.findWindow) {
    const qipc::WindowRef book = m_ports.findWindow(QString::fromLatin1(kPriceBookAppClass));
    if (book && m_ports.sendMessage) m_ports.sendMessage(book, qipc::WM_CLOSE, qipc::SW_RESTORE, 0);
  }
  return 0;
}

void COrderApp::CleanUp() {
  if (m_cleanedUp) return;
  m_cleanedUp = true;
  m_customerAuths.clear();
  m_franchiseAuths.clear();
  m_chainAuths.clear();
  // A received file the idle import never took goes with the program.
  DeleteReceivedFiles(m_receivedFiles, WorkingPath().ToQString());
  m_receivedFiles.clear();
  if (m_ports.cleanupPrint) m_ports.cleanupPrint();
}

int DeleteReceivedFiles(const std::vector<CString>& queue, const QString& databaseFolder) {
  if (databaseFolder.isEmpty()) return 0;
  const QString temp = Canonical(databaseFolder + QLatin1Char('/') + QLatin1String(framework::kTempFolder));
  if (temp.isEmpty()) return 0;
  int deleted = 0;
  for (const CString& entry : queue) {
    const int tab = entry.Find('\t');
    QString name = (tab < 0 ? entry : entry.Left(tab)).ToQString();
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty()) continue;
    if (QDir::isRelativePath(name)) name = databaseFolder + QLatin1Char('/') + name;
    // Only a file that really lies inside TEMP: the names come from the
    // host session, and a link or ".." must never lead the deletion out.
    const QString real = Canonical(name);
    if (real.isEmpty() || !real.startsWith(temp + QLatin1Char('/'))) continue;
    if (!QFileInfo(real).isFile()) continue;
    if (QFile::remove(real)) ++deleted;
  }
  return deleted;
}

void COrderApp::CreateMissingTables() {
  COrderDB orders;
  COrderItemDB orderItems;
  CManualPriceDB manualPrices;
  CPortionSizeDB portionSizes;
  CCustNoteDB custNotes;
  CCustCollectionDB collections;
  // A CustNote.DB of an older set-up is the notes table and is kept.
  CGenApp::CreateMissingTables({&orders, &orderItems, &manualPrices, &portionSizes, &custNotes, &collections});
  const QString header = QStringLiteral("CONFS/CONF.HDR");
  if (!QFileInfo::exists(header)) {
    QFile file(header);
    if (file.open(QIODevice::WriteOnly)) file.close();
  }
}

int COrderApp::CommandLineNumber(const CString& commandLine) {
  const char* p = commandLine;
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

void COrderApp::WriteOrderLog(const CString& text) {
  if (text.IsEmpty()) return;
  std::FILE* f = std::fopen("order.log", "ab");
  if (!f) return;
  CString line(qclock::FormatLocal(qclock::Now(), "%m/%d/%y %H:%M - ").c_str());
  // Text mode: every line end is written as CR LF.
  const char* p = text;
  for (; *p; ++p) {
    if (*p == '\n' && (p == static_cast<const char*>(text) || p[-1] != '\r')) line += '\r';
    line += *p;
  }
  if (text.Right(1) != "\n") line += "\r\n";
  std::fwrite(static_cast<const char*>(line), 1, static_cast<size_t>(line.GetLength()), f);
  std::fclose(f);
}

bool COrderApp::HasUnreadMail() {
  CMailMsgDB mail;
  int status = mail.Open();
  CMailMsg msg;
  if (status == 0) status = mail.GetFirstRecord(msg, 0);
  while (status == 0) {
    if (!msg.Outgoing && !msg.Read) return true;  // received and not read yet
    status = mail.GetNextRecord(msg, 0);
  }
  if (status != kStatusKeyNotFound && status != kStatusEndOfFile && status != kStatusFileNotFound)
    msgbox::Error(CString::Formatted("Error %d reading mail message database", status));
  return false;
}

void COrderApp::LoadAuthorizations(const char* customer, const char* chain, const char* franchise) {
  m_customerAuths.clear();
  m_franchiseAuths.clear();
  m_chainAuths.clear();
  m_authCustomer = CString(customer ? customer : "");
  m_authChain = TrimmedOrEmpty(chain);
  m_authFranchise = TrimmedOrEmpty(franchise);

  CAuthDB auth;
  if (auth.Open() != 0) return;
  LoadOwner(auth, m_authCustomer, 2, m_customerAuths);
  if (!m_authFranchise.IsEmpty()) LoadOwner(auth, m_authFranchise, 1, m_franchiseAuths);
  if (!m_authChain.IsEmpty()) LoadOwner(auth, m_authChain, 0, m_chainAuths);
}

int COrderApp::FindItemAuthorization(const char* item, const char* category, const char* majorCategory,
                                     const char* productLine) {
  int result = 1;
  for (const auto* list : {&m_customerAuths, &m_franchiseAuths, &m_chainAuths}) {
    int level = -1;
    if (SearchList(*list, item, category, majorCategory, productLine, false, result, level) || level >= 0) break;
  }
  if (result != 0) {
    CItemPropDB prop;
    // No customer or chain is passed as blanks: an empty code would match
    // the listings that name no chain (every customer's own listing) and so
    // allow a proprietary item to everybody.
    const CString customer = m_authCustomer.IsEmpty() ? CString(' ', 6) : m_authCustomer;
    const CString chain = m_authChain.IsEmpty() ? CString(' ', 4) : m_authChain;
    if (prop.Open() == 0) result = prop.IsItemAllowed(item ? item : "", customer, chain, m_propMode);
  }
  return result;
}

int COrderApp::FindClassAuthorization(CString category, CString majorCategory, CString productLine) {
  int result = 1;
  for (const auto* list : {&m_customerAuths, &m_franchiseAuths, &m_chainAuths}) {
    int level = -1;
    // A category match is the most specific there is: the search ends.
    if (SearchList(*list, nullptr, category, majorCategory, productLine, true, result, level) || level >= 0) break;
  }
  return result;
}

int COrderApp::IsItemAuthorized(const char* item) {
  CItemDB items;
  if (items.Open() != 0) return 1;
  CItem rec;
  if (items.GetRecord(rec, item ? item : "") != 0) return 1;
  return FindItemAuthorization(item, rec.Category, rec.MajorCategory, rec.ProductLine);
}
