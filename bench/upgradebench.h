// What the upgrade's benchmarks share: the database and the profile as an
// older release left them (one old file, copied back before each pass), a
// run of the upgrade as the Start Upgrade button makes it, and its peer,
// raw SQLite inserting the same current records in one transaction.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <QString>

#include "rawtable.h"
#include "recmgr.h"
#include "settings.h"
#include "upgrade.h"

namespace bench {

inline constexpr const char* kUpgradePrefix = "Profiles\\ID0\\";

// The benchmarks' scratch folder with the settings file in it, for the life
// of the object; the record manager's files are closed before the folder goes.
class ProfileScratchFolder {
 public:
  explicit ProfileScratchFolder(const char* prefix) : m_folder(prefix) {
    if (!m_folder.Ok()) std::abort();
    settings::SetSettingsFile(QString::fromStdString((std::filesystem::current_path() / "Quintar 32.ini").string()));
  }
  ~ProfileScratchFolder() { RecMgrStop(); }

 private:
  ScratchFolder m_folder;
};

[[noreturn]] inline void UpgradeFail(const char* what) {
  std::fprintf(stderr, "upgrade benchmark: %s\n", what);
  std::abort();
}

// `file` as `oldCopy` holds it and the profile stamped with that release.
inline void ResetOldDatabase(const char* file, const char* oldCopy, int release, int build) {
  RecMgrStop();
  std::error_code ec;
  std::filesystem::remove_all("SAVEDB", ec);
  if (RecMgrDeleteFile(file) != 0 || RecMgrCopyFile(oldCopy, file) != 0) UpgradeFail("copy");
  settings::DeleteProfileSection(kUpgradePrefix);
  settings::WriteProfileInt(CString(kUpgradePrefix) + "Generic", "DBVersion", release);
  settings::WriteProfileInt(CString(kUpgradePrefix) + "Generic", "Build", build);
  RecMgrStop();  // the file comes from the disk, as when the program starts
}

// The run over the profile, which must convert `records` records.
inline void RunUpgradeOnce(int records) {
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(kUpgradePrefix);
  run.progress = [] {};
  if (halcrest::RunUpgrade(run).end != halcrest::RunResult::End::Completed) UpgradeFail("upgrade");
  if (run.recordsConverted != records) UpgradeFail("records converted");
}

// The peer: the records inserted into a new file with the table's keys.
template <class Def>
void RawInsertOnce(const char* name, const Def& def, const std::vector<std::vector<uint8_t>>& records) {
  RawFile raw;
  raw.Make(name, def);
  sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& r : records) raw.Insert(r);
  if (sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) UpgradeFail("raw commit");
  raw.Close();
}

}  // namespace bench
