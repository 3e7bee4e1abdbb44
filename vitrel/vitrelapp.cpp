/*
 * Keeps the process's current directory on the active profile's database folder and puts up the
 * splash through whichever dialogs are installed. Construction applies the folder first and then
 * makes the shared block; later calls change the directory only when the profile differs from the
 * remembered one. The dialogs are looked up at each use, so they can be installed after the
 * application object exists.
 */
#include "vitrelapp.h"

#include <QDir>
#include <filesystem>
#include <stdexcept>

#include "settings.h"
#include "tamsel.h"

namespace {

// A static inside a function is ready at its first use, even when another file's static
// initialiser installs the dialogs.
CVitrelUi*& InstalledUi() {
  static CVitrelUi* ui = nullptr;
  return ui;
}

}  // namespace

void InstallVitrelUi(CVitrelUi* ui) { InstalledUi() = ui; }

CVitrelDLL& VitrelApp() {
  static CVitrelDLL app;
  return app;
}

CVitrelDLL::CVitrelDLL(ProfileSource source) : m_source(std::move(source)) {
  if (!m_source.location) m_source.location = [] { return ProfileLocation(); };
  if (!m_source.folder) m_source.folder = [] { return ProfileDatabaseLocation(); };
  // The profile is taken afresh at start; the block is made (or opened) for
  // the life of the process, so that the programs' questions can travel.
  m_profileLocation = CString();
  SetDatabaseDirectory();
  m_block = qipc::SharedBlock::Create();
}

CVitrelDLL::~CVitrelDLL() = default;

// Dialogs set on this object go before the installed ones.
CVitrelUi& CVitrelDLL::Ui() {
  if (m_ui) return *m_ui;
  if (InstalledUi()) return *InstalledUi();
  throw std::runtime_error("no dialogs installed");
}

// The given location is only what the active profile is compared with: if they differ, the active
// one replaces it and its folder is applied.
void CVitrelDLL::SetProfileLocation(const CString& location) {
  m_profileLocation = location;
  SetDatabaseDirectory();
}

void CVitrelDLL::SetDatabaseDirectory() {
  const CString location = m_source.location();
  // m_folderSet lets the first call through when no profile is active, as both locations are then
  // empty and would compare equal.
  if (m_folderSet && location == m_profileLocation) return;
  m_profileLocation = location;
  ApplyFolder(location);
}

void CVitrelDLL::ApplyFolder(const CString& location) {
  // Set before the attempt, so a folder that can't be entered is not tried again until the profile
  // changes.
  m_folderSet = true;
  CString folder;
  if (!location.IsEmpty()) {
    folder = m_source.folder().Left(259);
  } else {
    const CString documents = settings::DocumentsFolder();
    if (documents.IsEmpty()) return;  // the current directory stays
    folder = documents + "/Quintar 32";
    QDir().mkpath(folder.ToQString());
  }
  if (folder.IsEmpty()) return;
  std::error_code ec;
  // With `ec` a failure doesn't throw; the current directory stays as it was.
  std::filesystem::current_path(std::filesystem::path(folder.ToQString().toStdString()), ec);
}

void CVitrelDLL::ShowSplashScreen(void* parent) {
  if (!m_splashAllowed || m_splashUp) return;
  // Set before the call, so that a `closed` arriving during ShowSplash is not overwritten
  // afterwards and a nested call returns at once.
  m_splashUp = true;
  bool shown = false;
  try {
    shown = Ui().ShowSplash(parent, [this] { m_splashUp = false; });
  } catch (...) {
    shown = false;
  }
  if (!shown) m_splashUp = false;
}
