// The upgrade program's start-up: the program folder, the user's data
// folder, the first run's migration of a release without profiles into
// profile 0 (or else the choice of the profile to upgrade), the check that
// the order program is installed beside this one, the upgrade dialog, and
// the stamp of the current release when it ends with OK.
#pragma once

#include <functional>

#include "cstring.h"

// The folders and the profile the dialog is run for.
struct HalcrestFolders {
  CString newFolder;      // where the profile's data is to live
  CString oldFolder;      // where it lives now: the profile's "DatabaseDir"
  CString programFolder;  // the folder of the program's own executable
  CString profilePrefix;  // "Profiles\ID0\"
};

// What the start-up reaches outside itself. Default() binds the suite's bin
// folder, the user's Documents folder and the profile library; the program
// sets runDialog. An empty function counts as failing.
struct HalcrestPorts {
  std::function<CString()> programFolder;    // empty when it cannot be found
  std::function<CString()> documentsFolder;  // empty when the user has none
  std::function<CString()> profileLocation;
  std::function<CString()> profileDatabaseLocation;
  // section: room for 30 bytes.
  std::function<int(int force, char* section)> selectProfile;
  // Whether a program of the suite is in the program folder.
  std::function<bool(const CString& name)> programExists;
  // Runs the dialog modally: kIdOk when the database is current at its end.
  std::function<int(const HalcrestFolders& folders)> runDialog;

  static HalcrestPorts Default();
};

class CHalcrestApp {
 public:
  explicit CHalcrestApp(HalcrestPorts ports = HalcrestPorts::Default());

  // The whole program; answers 0 (the program ends) in every case.
  int InitInstance();

  // The program that must be installed beside this one.
  static constexpr const char* kOrderProgram = "order";
  // The data folder under Documents, and profile 0's folder in it.
  static constexpr const char* kDataFolder = "Quintar 32";
  static constexpr const char* kFirstProfileFolder = "ID0";
  static constexpr const char* kFirstProfile = "Profiles\\ID0\\";

  // What the start-up worked out (empty where it ended before).
  const HalcrestFolders& Folders() const { return m_folders; }

 private:
  // The first run: every slot disabled, profile 0 enabled in its folder
  // with the old release's values, "Created" 1; all or nothing.
  bool Migrate();
  bool SelectTheProfile();
  // Makes the folder (and what lies above it) when it is missing and makes
  // it the current directory; says so and answers false when it cannot.
  bool EnterFolder(const CString& folder);

  HalcrestPorts m_ports;
  HalcrestFolders m_folders;
};
