// The order program's application object: its start-up after the shared one
// (single instance, the first-run hand-off to the set-up program, the local
// tables it needs, a historical order named on the command line, the unread
// mail question, the laptop's machine identifier), the item authorizations,
// the program's log file, the clean-up at exit, and the menu commands that
// start the suite's other programs or open the summary dialogs.
//
// Everything it reaches outside itself goes through COrderAppPorts, so tests
// script the frame, the dialogs and the other programs. No widgets here: the
// program wires the frame, its dialogs and the status popup into the ports.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "auth.h"
#include "cstring.h"
#include "genapp.h"
#include "idleimport.h"
#include "ipcwindow.h"
#include "workfolders.h"

class CGenDoc;

// The order program's menu commands that the application object handles.
enum OrderAppCommand : int {
  kCmdSync = 601,
  kCmdMenuCosting = 32783,
  kCmdTransmitOrders = 32781,
  kCmdPriceBook = 32785,
  kCmdContinueUpdates = 32840,
  kCmdCommunications = 32844,
  kCmdSystemParameters = 32845,
  kCmdRequestUpdates = 32846,
  kCmdMail = 32850,
  kCmdReviewConfirmations = 32854,
  kCmdPickup = 32856,
  kCmdBackupDatabases = 32859,
  kCmdRestoreDatabases = 32860,
  kCmdInventory = 32892,
  kCmdDailySummary = 32895,
  kCmdOpenOrderSummary = 32906,
  kCmdOutsAndSubs = 32907,
  kCmdPaymentSummary = 32908,
  kCmdSyncOrders = 32910,
  kCmdSyncUpdates = 32911,
};

// The window class the order program claims (single instance) and the
// classes of the programs it starts or brings forward.
constexpr const char* kOrderAppClass = "OrderAppClass";
constexpr const char* kMailAppClass = "MailAppClass";
constexpr const char* kPickupAppClass = "PickupAppClass";
constexpr const char* kInventoryAppClass = "InventoryAppClass";
constexpr const char* kPriceBookAppClass = "PriceBookAppClass";

struct COrderAppPorts {
  // The start-up shared with the suite's other programs.
  StartupPorts startup = StartupPorts::Default();

  // The program's document, or null before the frame made it.
  std::function<CGenDoc*()> document;
  // The main window (the frame's window of the receiver), null before it.
  std::function<qipc::WindowRef()> mainWindow;
  // Makes the document and the main frame (the splash comes with it); false
  // ends the program.
  std::function<bool()> createMainWindow;
  // The status popup: made once at the end of the start-up, then shown with
  // one line of text.
  std::function<void()> createStatusPopup;
  std::function<void(const CString& text)> showStatus;

  // The other programs of the suite (defaults: the inter-program layer).
  std::function<bool(const QString& name)> programExists;
  std::function<bool(const QString& name, const QStringList& args)> startProgram;
  std::function<qipc::WindowRef(const QString& className)> findWindow;
  std::function<bool(qipc::WindowRef window)> activateWindow;
  std::function<qipc::LResult(qipc::WindowRef to, std::uint32_t msg, qipc::WParam wParam, qipc::LParam lParam)>
      sendMessage;
  // Writes the customer number into the shared block's text field; false
  // when the block cannot be opened.
  std::function<bool(const CString& customer)> putSharedCustomer;

  // The open order list: true on OK with the chosen order number.
  std::function<bool(int& orderNumber)> openOrderList;
  // The modal summary dialogs.
  std::function<void()> outsAndSubs;
  std::function<void()> paymentSummary;
  std::function<void()> dailySummary;
  // The Review Confirmations command: the selection and review of the
  // host's confirmations until the selection is cancelled.
  std::function<void()> reviewConfirmations;
  // Backup Databases and Restore Databases: the backup/restore dialog in
  // either mode.
  std::function<void()> backupDatabases;
  std::function<void()> restoreDatabases;
  // A host session (transmit, request, interactive, use the default
  // profile); the program runs it over the host link and queues what it
  // receives with QueueReceivedFile. Its end of run and WM_TRANSFERDONE.
  std::function<void(bool transmit, bool request, bool interactive, bool useDefault)> hostSession;
  std::function<bool()> sessionRunning;
  std::function<void(int result)> transferDone;
  std::function<void()> terminateSession;
  // The information popup over the main window, as it is (the idle import
  // writes its notices into it once files were received).
  std::function<void()> showInfoPopup;
  // Setup's Communications: the communication profile selection.
  std::function<void()> communications;
  // The report library's clean-up of a print run left behind.
  std::function<void()> cleanupPrint;

  // Idle time: the first pass (the saved orders, or a new order), the
  // document's finishing step of a save and the price library's idle work.
  std::function<void()> firstIdle;
  std::function<void()> writePendingLine;
  std::function<void()> processDllIdle;
  // The idle import's windows and what it calls at its end; the
  // application fills the received files' deletion, the log, the mail
  // question and the pause for a backup when they are left empty.
  CIdleImportPorts import;

  // The inter-program layer's defaults for the program ports above; the
  // frame, dialog and popup ports stay empty.
  static COrderAppPorts Default();
};

class COrderApp : public CGenApp {
 public:
  explicit COrderApp(COrderAppPorts ports = COrderAppPorts::Default());
  ~COrderApp() override;

  // The command line after the program's name (the historical order number).
  void SetCommandLine(const CString& commandLine) { m_commandLine = commandLine; }

  // The start-up; 1 to run, 0 to end (another one runs, first run, the gate).
  int InitInstance() override;
  // The end of the run: the price book closes with the order program.
  int ExitInstance();

  // Appends "mm/dd/yy HH:MM - text" and a line end to order.log in the
  // current directory; nothing for an empty text; file errors are ignored.
  static void WriteOrderLog(const CString& text);
  // A received message not read yet in MAIL.DB.
  bool HasUnreadMail();

  void LoadAuthorizations(const char* customer, const char* chain, const char* franchise) override;
  int FindClassAuthorization(CString category, CString majorCategory, CString productLine) override;
  int FindItemAuthorization(const char* item, const char* category, const char* majorCategory,
                            const char* productLine) override;
  int IsItemAuthorized(const char* item) override;
  int GetHostFlag() override { return 0; }
  bool MustSelectProfile() override { return true; }
  // WM_TRANSFERDONE: to the host link while a session runs.
  void OnTransferDone(int result) {
    if (m_ports.transferDone) m_ports.transferDone(result);
  }

  // The application's menu commands: whether the id is one of them, whether
  // it is enabled, and running it (false for an id that is not one).
  static bool HandlesCommand(int id);
  bool IsCommandEnabled(int id) const;
  bool OnCommand(int id);

  void LaunchMail();
  void LaunchPickup();
  void LaunchInventory();
  void LaunchPriceBook();
  void LaunchRecipe();

  // The queue of files received from the host: "local name\tremote name\tkind".
  // Queued files are taken by the idle import from the next idle call on.
  void QueueReceivedFile(const CString& entry);

  // The framework's idle hook: the first pass, the update import's step,
  // the finishing step and the price library's idle work. True while more
  // idle time is wanted at once.
  bool OnIdle(long count);
  // The update import's state: 0 none, 1 files queued, 2 importing, 3
  // finishing, 4 discarding the queue. The Comms commands wait for 0.
  int ImportState() const { return m_import ? m_import->GetState() : CIdleImport::kNone; }
  // The idle import (made at the first use, for the active profile).
  CIdleImport& Import();
  // Runs an import section in progress to its end (before whole-file work
  // or the end of the program keeps its tables).
  void FinishImportSection() {
    if (m_import) m_import->FinishSection();
  }
  const std::vector<CString>& ReceivedFiles() const { return m_receivedFiles; }
  std::vector<CString>& ReceivedFiles() { return m_receivedFiles; }
  // The end of a host session: what it received joins the queue; with
  // anything queued the information popup shows and the import state is 1
  // (files queued), else 0.
  void HostSessionEnded(const std::vector<CString>& received);

  // The idle import's states by the application's names.
  enum ImportStates : int {
    kImportNone = CIdleImport::kNone,
    kImportQueued = CIdleImport::kQueued,
    kImporting = CIdleImport::kImporting,
    kImportFinishing = CIdleImport::kFinishing,
    kImportDiscarding = CIdleImport::kDiscarding
  };
  // Puts the import in a state as it stands (the enable rule's tests).
  void SetImportState(int state) { Import().SetState(state); }
  // The folder the host exchange receives its files into; held from the
  // start-up on (empty before it).
  QString ReceivedFilesFolder() const { return m_receivedFolder.Folder(); }

  // The six local tables and CONFS/CONF.HDR, made in the current directory
  // when missing.
  static void CreateMissingTables();
  // The command line as the historical order number: leading blanks, a sign
  // and digits; 0 when it holds no number.
  static int CommandLineNumber(const CString& commandLine);

  const COrderAppPorts& AppPorts() const { return m_ports; }
  COrderAppPorts& AppPorts() { return m_ports; }

 private:
  CString OpenOrderCustomer() const;
  void StartOrSay(const QString& name, const QStringList& args);
  void SayOnce(const QString& key, const CString& text);
  void BringForward(qipc::WindowRef window);
  void LaunchWithCustomer(const char* className, std::uint32_t message, const QString& program);
  void CleanUp();
  // The status popup, made at the first idle time, or first when a line
  // comes before that (the mail question runs before it).
  void CreateStatusPopup();
  // The question at start: the mail program for a received message not read yet.
  void AskAboutUnreadMail();
  void ShowStatus(const CString& text);

  COrderAppPorts m_ports;
  CString m_commandLine;
  std::vector<CAuth> m_customerAuths;
  std::vector<CAuth> m_franchiseAuths;
  std::vector<CAuth> m_chainAuths;
  CString m_authCustomer;
  CString m_authChain;
  CString m_authFranchise;
  char m_propMode = ' ';
  std::vector<CString> m_receivedFiles;
  std::set<QString> m_said;
  bool m_statusPopupMade = false;
  // TEMP/RECEIVED, kept from the other programs' emptying of TEMP for the run.
  framework::CHeldFolder m_receivedFolder;
  bool m_cleanedUp = false;
  bool m_firstIdle = true;
  std::unique_ptr<CIdleImport> m_import;
};

// Deletes the local files named in the queue entries (the text before each
// entry's first tab), but only files inside the TEMP folder once ".", ".."
// and symbolic links are resolved; anything else is left alone. Relative
// names are taken in the database folder. Answers the files deleted.
int DeleteReceivedFiles(const std::vector<CString>& queue, const QString& databaseFolder);
