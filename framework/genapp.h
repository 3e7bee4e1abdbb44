// The application base of the programs built on the framework (order,
// pickup, inventory, recipe): the start-up they share, the message filter of
// the price library's modeless windows, and the operations through which the
// frame and the views ask the program about item authorization, its host
// kind and its profile policy.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>

#include "cstring.h"
#include "ipcwindow.h"

class CBtrieveDB;

// What the start-up reaches outside itself: the profile, price, display,
// report and commission libraries. Default() binds the real exports; tests
// give fakes. An empty function is skipped.
struct StartupPorts {
  std::function<CString()> profileLocation;
  std::function<CString()> profileDatabaseLocation;
  // section: room for 260 bytes.
  std::function<int(int force, char* section, void* window)> selectProfile;
  std::function<void()> reloadSystemParameters;      // price
  std::function<void()> reloadDisplayParameters;     // display dialogs
  std::function<void()> reloadReportParameters;      // reports
  std::function<void()> reloadCommissionParameters;  // commission
  // The start-up gate: 1 to go on, 0 to end.
  std::function<int()> validatePassword;
  // The price library's filter for its modeless windows; non-zero: taken.
  std::function<int(void* msg)> filterDllMsg;

  static StartupPorts Default();
};

// The command line a program of the suite reads: its arguments joined by
// blanks ("config DISPLAY 3" reads "DISPLAY 3", however it was split).
CString CommandLineOf(int argc, char** argv);

// The satellite programs' start-up. The profile the user chooses
// (SelectProfile with force 0): its section prefix in `section`, false when
// none became active. The profile's database folder: at most 259
// characters, made (one level) when it is missing.
bool SelectProfileSection(const StartupPorts& ports, CString& section);
CString PrepareDatabaseFolder(const CString& profileLocation);

class CGenApp {
 public:
  // The longest database folder the programs work in.
  static constexpr int kMaxWorkingPath = 259;
  static constexpr int kSectionBuffer = 260;

  explicit CGenApp(StartupPorts ports = StartupPorts::Default());
  virtual ~CGenApp();
  CGenApp(const CGenApp&) = delete;
  CGenApp& operator=(const CGenApp&) = delete;

  // The program's application object (the last one made), or null.
  static CGenApp* Instance();

  // The shared start-up: the profile, its database folder with the work
  // folders (made the current directory), the libraries' reloads and the
  // gate. Only 1 lets the program go on.
  virtual int InitInstance();
  // A message the program is about to handle: true when the price library's
  // modeless windows took it.
  virtual bool PreTranslateMessage(void* msg);

  // The program's answers. An authorization answer is 1 (allowed) or 0.
  virtual void LoadAuthorizations(const char* customer, const char* chain, const char* franchise) = 0;
  virtual int FindClassAuthorization(CString category, CString majorCategory, CString productLine) = 0;
  virtual int FindItemAuthorization(const char* item, const char* category, const char* majorCategory,
                                    const char* productLine) = 0;
  virtual int IsItemAuthorized(const char* item) = 0;
  // The program's answer to another program's host-kind question.
  virtual int GetHostFlag() { return 0; }
  // Whether the start-up asks for the profile even when one is known.
  virtual bool MustSelectProfile() { return false; }

  // The active profile's database folder and registry section
  // ("Profiles\ID3\"); both empty before the start-up.
  const CString& DatabaseFolder() const { return m_databaseFolder; }
  const CString& ProfileLocation() const { return m_profileLocation; }
  // The folder the start-up worked in: the database folder, at most
  // kMaxWorkingPath characters.
  const CString& WorkingPath() const { return m_workingPath; }
  static constexpr const char* kHelpFile = "Generic.hlp";

  // The receiver of the program's window class; the frame adds its windows
  // to it. Null before ClaimWindowClass.
  qipc::Receiver* GetReceiver() const { return m_receiver.get(); }

  // Start-up steps the programs share; each program's InitInstance calls the
  // ones it has, in its own order.
  //
  // One copy per user: claims the window class. False when another copy
  // runs; its window is then handed to activate (which brings it forward)
  // and no receiver is kept.
  bool ClaimWindowClass(const char* className, const std::function<bool(qipc::WindowRef)>& activate);
  // The first run: while "Installed" of section "Setup" is 0 the set-up
  // program (<bin>/config) is started, or the user told that it is not
  // installed; true then, and the program ends.
  static bool HandOverFirstRun(const std::function<bool(const QString& name)>& programExists,
                               const std::function<bool(const QString& name, const QStringList& args)>& startProgram);
  // Creates, under its own file name, each table whose open answers that
  // the file is not found; other answers are left to the program's later
  // use of the table. Each table is closed again.
  static void CreateMissingTables(std::initializer_list<CBtrieveDB*> tables);
  // The customer of a command line (a program started for a customer): one
  // pair of quotes around it dropped, then its first six characters.
  static CString CustomerOfCommandLine(const CString& commandLine);

 protected:
  const StartupPorts& Ports() const { return m_ports; }

 private:
  StartupPorts m_ports;
  std::unique_ptr<qipc::Receiver> m_receiver;
  CString m_databaseFolder;
  CString m_profileLocation;
  CString m_workingPath;
};
