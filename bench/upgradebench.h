// What the upgrade benchmarks share: the database of an older release put
// back before each repetition, one run as the Start Upgrade button runs it,
// and the raw SQLite peer inserting the converted records in one
// transaction.
#pragma once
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

// A new folder under /tmp as the current one, with the settings file in it,
// for the life of the object; then the folder before and the new one gone.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) : m_before(std::filesystem::current_path()) {
    std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
    if (!mkdtemp(name.data())) std::abort();
    m_path = name;
    std::filesystem::current_path(m_path);
    settings::SetSettingsFile(QString::fromStdString((m_path / "Quintar 32.ini").string()));
  }
  ~ScratchFolder() {
    RecMgrStop();
    std::filesystem::current_path(m_before);
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path m_before, m_path;
};

[[noreturn]] inline void UpgradeFail(const char* what) {
  std::fprintf(stderr, "upgrade benchmark: %s\n", what);
  std::abort();
}

// The database and the profile as the older release left them: `file`
// copied again from `oldCopy`, no SAVEDB, the profile stamped with that
// release and build.
inline void ResetOldDatabase(const char* file, const char* oldCopy, const char* prefix, int release, int build) {
  RecMgrStop();
  std::error_code ec;
  std::filesystem::remove_all("SAVEDB", ec);
  if (RecMgrDeleteFile(file) != 0 || RecMgrCopyFile(oldCopy, file) != 0) UpgradeFail("copy");
  settings::DeleteProfileSection(prefix);
  settings::WriteProfileInt(CString(prefix) + "Generic", "DBVersion", release);
  settings::WriteProfileInt(CString(prefix) + "Generic", "Build", build);
  RecMgrStop();  // the file comes from the disk, as when the program starts
}

// One run over the profile, as the button runs it; it must convert
// `records` records.
inline void RunUpgradeOnce(const char* prefix, int records) {
  halcrest::UpgradeRun run = halcrest::LoadUpgradeRun(prefix);
  run.progress = [] {};
  if (halcrest::RunUpgrade(run).end != halcrest::RunResult::End::Completed) UpgradeFail("upgrade");
  if (run.recordsConverted != records) UpgradeFail("records converted");
}

// Raw SQLite storing the records in a file of `def`'s keys, one transaction.
template <class Def>
void RawInsertAll(const char* name, const Def& def, const std::vector<std::vector<uint8_t>>& records) {
  RawFile raw;
  raw.Make(name, def);
  sqlite3_exec(raw.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const auto& r : records) raw.Insert(r);
  if (sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) UpgradeFail("raw commit");
  raw.Close();
}

}  // namespace bench
