// The system parameters editor: the program without a main window of its
// own. It copies the installation's default layouts on its first run,
// selects a profile, prepares the profile's database folder and runs one
// modal sheet of pages (the system parameters page and the display layout
// page), then ends the record-manager session.
#pragma once

#include <functional>

#include "cstring.h"
#include "genapp.h"

// The page the sheet opens on, from the command line.
struct ConfigStart {
  enum Page { kSystemParameters, kDisplays };
  Page page = kSystemParameters;
  // The display the layout page selects first; -1 when none was asked for.
  int display = -1;

  friend bool operator==(const ConfigStart&, const ConfigStart&) = default;
};

// "DISPLAY" as the first seven characters (exactly so) opens the display
// page on the number read from the ninth character on (leading blanks
// skipped, digits up to the first other character; 0 when there is none or
// it is outside 0 to 11); anything else the system parameters page.
ConfigStart ParseConfigCommandLine(const CString& commandLine);

// What the program reaches outside itself. startup: the profile library's
// ProfileLocation and SelectProfile, the price library's
// ReloadSystemParameters (the other members are not used). runSheet runs the
// modal sheet over the chosen profile's prefix (which the sheet may replace)
// and answers true for OK; endSession ends the record-manager session.
// Default() binds the libraries; the program sets runSheet.
struct ConfigPorts {
  StartupPorts startup;
  std::function<bool(const ConfigStart& start, CString& profileLocation)> runSheet;
  std::function<void()> endSession;

  static ConfigPorts Default();
};

class CConfigApp {
 public:
  explicit CConfigApp(ConfigPorts ports = ConfigPorts::Default());

  // The command line, the arguments joined by blanks.
  void SetCommandLine(const CString& commandLine) { m_commandLine = commandLine; }

  // The whole program: the first-run copy, the profile, the database folder
  // with DBTEXT and CONFS made the current directory, the sheet, the end of
  // the record-manager session. Answers 0 (the program ends).
  int InitInstance();

  // The first run: every value "Item0" to "Item77" of the displays 0 to 10
  // copied from "Defaults\<name>" to "Displays\<name>" (empty when there is
  // no default), then "Setup" / "Installed" set to 1, all in one rewrite of
  // the settings file. false, with nothing written, when the file could not
  // be written.
  static bool WriteFirstRunDefaults();

  // The active profile's section prefix ("Profiles\ID0\"); empty before the
  // start-up selected one.
  const CString& ProfileLocation() const { return m_profileLocation; }
  const CString& DatabaseFolder() const { return m_databaseFolder; }

 private:
  ConfigPorts m_ports;
  CString m_commandLine;
  CString m_profileLocation;
  CString m_databaseFolder;
};
