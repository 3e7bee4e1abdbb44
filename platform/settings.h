// The suite's registry: one INI file (organisation "Morvenith", application
// "Quintar 32", normally ~/.config/Morvenith/Quintar 32.ini) read and written
// through QSettings.
//
// Sections are paths whose parts are separated by '\' (or '/'); empty parts
// are ignored, so "Profiles\ID3\", "Profiles\ID3" and "\Profiles\\ID3" name
// one section, and "" is the top level. Section and value names are matched
// without regard to case ("LaptopID" and "LAPTOPID" are one value): an
// existing name keeps its stored spelling, a new one is stored as given.
// A value name may not be empty and may not contain a separator.
//
// Strings are Windows-1252 at this interface (the file itself is UTF-8).
// Integers are stored as decimal text; reading an integer from anything that
// is not decimal text gives the default. Each call reads the file afresh and
// each write reaches the file before the call returns (outside a Batch), so
// programs that run at the same time see each other's values (the last write
// of a value wins).
#pragma once

#include <QString>
#include <vector>

#include "cstring.h"

namespace settings {

// Where the registry lives: the file set here, else the file named by the
// environment variable QUINTAR_SETTINGS_FILE, else the user's default file.
// An empty path drops the file set here. Tests point this at a scratch file;
// the environment variable also reaches programs a test starts.
void SetSettingsFile(const QString& path);
QString SettingsFile();
// ~/.config/Morvenith/Quintar 32.ini (honours XDG_CONFIG_HOME).
QString DefaultSettingsFile();

int GetProfileInt(const CString& section, const CString& entry, int defaultValue);
CString GetProfileString(const CString& section, const CString& entry,
                         const CString& defaultValue = CString());
bool HasProfileValue(const CString& section, const CString& entry);
// Several values of one section, read from one state of the file (one look
// at the file for all of them, where each call above takes its own): each
// value as GetProfileString reads it.
std::vector<CString> GetProfileStrings(const CString& section, const std::vector<CString>& entries,
                                       const CString& defaultValue = CString());

// false when the value name is invalid or the file could not be written.
bool WriteProfileInt(const CString& section, const CString& entry, int value);
bool WriteProfileString(const CString& section, const CString& entry, const CString& value);

// Removes the value (every spelling of it); true when none is left.
bool DeleteProfileValue(const CString& section, const CString& entry);
// Removes the section with its values and sub-sections; the top level ("")
// cannot be removed.
bool DeleteProfileSection(const CString& section);

// Names of the sub-sections and of the values directly in a section, as
// stored, sorted (empty when the section does not exist).
std::vector<CString> GetProfileSubsections(const CString& section);
std::vector<CString> GetProfileValueNames(const CString& section);

// Several changes that reach the file as one rewrite. While a batch is open in
// this process, writes and deletes are held; reads in this process see them;
// Commit applies them all to the file with one sync (merged with what other
// programs wrote meanwhile, as a single write is), so another program reads
// either none or all of them, also after a kill. A batch that ends without
// Commit drops what it held. Batches nest: only the outermost one writes, and
// an inner one that ends uncommitted spoils the whole batch.
class Batch {
 public:
  Batch();
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  // true when the file holds every change (an inner batch: when nothing of the
  // batch failed so far). Committing twice is allowed and writes nothing more.
  bool Commit();

 private:
  bool m_done = false;
};

// The user's Documents folder, and the suite's default folder under it
// ("<Documents>/Quintar 32").
CString DocumentsFolder();
CString DefaultDataFolder();

}  // namespace settings
