// The backup and restore of a 200 MB demo database (the demo profile's
// tables, with a generated host refresh imported into its customer, item,
// unit, pricing and history tables) as the user runs them, against the
// system's tools doing the same to each table file: sqlite3's ".backup"
// followed by compress, and compress -d followed by sqlite3's ".restore".
// Each side is whole processes started the same way: ours one backup_file
// run (the backup model over the database folder and a backup folder),
// the peer two processes per table file. Prints the medians and their
// ratios.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "backupcatalog.h"
#include "bench_common.h"
#include "demosetup.h"
#include "recmgr.h"
#include "refresh_gen.h"
#include "registry.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSqlite = "/usr/bin/sqlite3";
constexpr const char* kCompress = "/usr/bin/compress";
// Refresh lines added to the demo: about 200 MB of table files in all.
constexpr long kRefreshLines = 560000;

fs::path g_root, g_db, g_ours, g_peer, g_tool;
std::vector<std::string> g_files;  // the table files both sides take

void Fail(const std::string& what) {
  std::fprintf(stderr, "backup_bench: %s\n", what.c_str());
  std::exit(1);
}

// Runs the program with the arguments, standard output on `out` when given;
// false when it did not end with 0.
bool Run(const std::vector<std::string>& args, const fs::path& out = {}) {
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (!out.empty()) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

uintmax_t Bytes(const fs::path& folder, const char* ending = "") {
  uintmax_t total = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().string().ends_with(ending)) total += e.file_size();
  return total;
}

// The demo database, grown by a generated refresh imported on top of it.
void MakeDatabase() {
  const demosetup::Result demo = demosetup::Make((g_root / "demo").string());
  if (!demo.ok) Fail("make the demo database");
  g_db = g_root / "demo" / demosetup::kDatabaseFolderName;
  const std::string update = (g_root / "refresh.txt").string();
  const auto sections = refreshgen::Write(update, kRefreshLines);
  if (sections.empty()) Fail("write the refresh");
  fs::current_path(g_db);
  for (const auto& s : sections) {
    std::unique_ptr<CBtrieveDB> t = CreateTableObject(s.tableNumber);
    if (!t || (t->Open() != 0 && t->CreateTable(t->GetFileName()) != 0)) Fail("open a table");
    if (!t->BeginImport(update.c_str(), s.start, refreshgen::kVersion, 0)) Fail("begin the import");
    while (t->ImportStep()) {
    }
  }
  RecMgrStop();
  fs::remove(update);
  for (const backup::DatabaseFile& f : backup::DatabaseFiles())
    if (fs::exists(g_db / f.fileName.c_str())) g_files.push_back(f.fileName.str());
}

void OursBackup() {
  if (!Run({g_tool.string(), "backup", g_db.string(), g_ours.string()})) Fail("our backup failed");
}
void OursRestore() {
  if (!Run({g_tool.string(), "restore", g_db.string(), g_ours.string()})) Fail("our restore failed");
}
// Each table file copied by sqlite3 and compressed, in the backup's order.
void PeerBackup() {
  for (const std::string& f : g_files) {
    const fs::path copy = g_peer / (f + ".bak");
    if (!Run({kSqlite, (g_db / f).string(), ".backup '" + copy.string() + "'"})) Fail("sqlite3 .backup " + f);
    if (!Run({kCompress, "-c", copy.string()}, g_peer / (f + ".Z"))) Fail("compress " + f);
    fs::remove(copy);
  }
}
void PeerRestore() {
  for (const std::string& f : g_files) {
    const fs::path plain = g_peer / (f + ".tmp");
    if (!Run({kCompress, "-d", "-c", (g_peer / (f + ".Z")).string()}, plain)) Fail("compress -d " + f);
    if (!Run({kSqlite, (g_db / f).string(), ".restore '" + plain.string() + "'"})) Fail("sqlite3 .restore " + f);
    fs::remove(plain);
  }
}

void Register(const char* name, void (*pass)()) {
  bench::RegisterPass(
      name,
      [pass](benchmark::State& state) {
        for (auto _ : state) pass();
      },
      static_cast<int64_t>(g_files.size()));
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
  g_tool = bin / "backup_file";
  if (!fs::exists(g_tool)) Fail(g_tool.string() + " is not built");
  for (const char* tool : {kSqlite, kCompress})
    if (!fs::exists(tool)) Fail(std::string(tool) + " is missing (Debian's sqlite3 and ncompress)");
  char pattern[] = "/tmp/backup-bench-XXXXXX";
  if (!mkdtemp(pattern)) Fail("make a scratch folder");
  g_root = pattern;
  setenv("XDG_RUNTIME_DIR", g_root.c_str(), 1);
  setenv("QUINTAR_SETTINGS_FILE", (g_root / "demo" / demosetup::kSettingsFileName).c_str(), 1);
  MakeDatabase();
  g_ours = g_root / "ours";
  g_peer = g_root / "peer";
  fs::create_directories(g_ours);
  fs::create_directories(g_peer);
  std::printf("Database: %zu table files, %.1f MB\n", g_files.size(), static_cast<double>(Bytes(g_db, ".DB")) / 1e6);

  // A first round of each side, so that every restore has its copies.
  OursBackup();
  PeerBackup();
  OursRestore();
  PeerRestore();
  std::printf("Backup folders: ours %.1f MB, peer %.1f MB\n", static_cast<double>(Bytes(g_ours)) / 1e6,
              static_cast<double>(Bytes(g_peer)) / 1e6);

  Register("OursBackup", OursBackup);
  Register("PeerBackup", PeerBackup);
  Register("OursRestore", OursRestore);
  Register("PeerRestore", PeerRestore);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);
  const double ob = reporter.Time("OursBackup"), pb = reporter.Time("PeerBackup");
  const double orr = reporter.Time("OursRestore"), pr = reporter.Time("PeerRestore");
  if (ob > 0 && pb > 0)
    std::printf("Backup:  ours %.0f ms, sqlite3 .backup + compress %.0f ms, speed ratio %.2f (goal: at least 0.8)\n",
                ob, pb, pb / ob);
  if (orr > 0 && pr > 0)
    std::printf(
        "Restore: ours %.0f ms, compress -d + sqlite3 .restore %.0f ms, speed ratio %.2f (goal: at least 0.8)\n", orr,
        pr, pr / orr);
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
