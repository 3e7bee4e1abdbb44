// The library's application object: the profile it follows, the shared
// request block it keeps open for the process, the host window of the last
// dialog opened, and the splash choice the start-up gate leaves behind.
#pragma once

#include <functional>
#include <memory>

#include "cstring.h"
#include "sharedblock.h"

// What the library shows: the dialogs library installs the Qt windows; tests
// install scripted ones.
class CVitrelUi {
 public:
  virtual ~CVitrelUi() = default;
  // The password dialog; true with the text entered when it ended with OK.
  virtual bool AskPassword(CString& entered) = 0;
  // Puts up the splash over the parent (null: no owner); false when there is
  // no picture to show. `closed` is to be called when the splash goes.
  virtual bool ShowSplash(void* parent, std::function<void()> closed) = 0;
};

class CVitrelDLL {
 public:
  // Where the active profile and its folder come from: the profile library,
  // unless a test says otherwise.
  struct ProfileSource {
    std::function<CString()> location;
    std::function<CString()> folder;
  };

  explicit CVitrelDLL(ProfileSource source = {});
  ~CVitrelDLL();

  // The profile this library last took from the profile library.
  CString GetProfileLocation() const { return m_profileLocation; }
  // The profile library's active profile, asked now.
  CString ActiveProfileLocation() const { return m_source.location(); }
  void SetProfileLocation(const CString& location);
  // Follows the active profile: when it changed since the last call (or on
  // the first call), makes its database folder (Documents "Quintar 32" when
  // no profile is active, created when missing) the current directory.
  void SetDatabaseDirectory();

  bool HasSharedBlock() const { return m_block.IsValid(); }

  // The window given to the most recent dialog-opening export.
  void* HostWindow() const { return m_hostWindow; }
  void SetHostWindow(void* window) { m_hostWindow = window; }

  // The splash choice of the start-up gate, and the splash that is up.
  void EnableSplashScreen(bool allowed) { m_splashAllowed = allowed; }
  bool SplashAllowed() const { return m_splashAllowed; }
  bool SplashUp() const { return m_splashUp; }
  void ShowSplashScreen(void* parent);

  // nullptr: the installed dialogs.
  void SetUi(CVitrelUi* ui) { m_ui = ui; }
  CVitrelUi& Ui();

 private:
  void ApplyFolder(const CString& location);

  ProfileSource m_source;
  CString m_profileLocation;
  bool m_folderSet = false;
  qipc::SharedBlock m_block;
  void* m_hostWindow = nullptr;
  bool m_splashAllowed = false;
  bool m_splashUp = false;
  CVitrelUi* m_ui = nullptr;
};

// The one instance of the process, made on the first call into the library.
CVitrelDLL& VitrelApp();
// The dialogs library installs its windows here (InstallQtVitrelUi).
void InstallVitrelUi(CVitrelUi* ui);
