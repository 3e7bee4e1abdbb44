#include "backupmodel.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>

#include "bitfile.h"
#include "btrievedb.h"
#include "lzw.h"
#include "msgbox.h"
#include "recmgr.h"
#include "registry.h"
#include "settings.h"

namespace {

std::atomic<int> g_running{0};

// Counts the operation as running for its lifetime.
struct RunningMark {
  RunningMark() { ++g_running; }
  ~RunningMark() { --g_running; }
  RunningMark(const RunningMark&) = delete;
  RunningMark& operator=(const RunningMark&) = delete;
};

// The suite's other programs that keep tables of the database folder open
// while they run, by the window class they claim.
struct OtherProgram {
  const char* windowClass;
  const char* name;
};
constexpr OtherProgram kOtherPrograms[] = {
    {"PickupAppClass", "Customer Pickup"},
    {"InventoryAppClass", "Customer Inventory"},
    {"PriceBookAppClass", "Price Book"},
    {"MailAppClass", "Mail"},
};

QByteArray LocalPath(const QString& path) { return QFile::encodeName(path); }

std::FILE* OpenFile(const QString& path, const char* mode) { return std::fopen(LocalPath(path).constData(), mode); }

long long SizeOf(std::FILE* f) {
  struct stat st;
  return fstat(fileno(f), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// The path of a file of the database folder as the record manager finds it
// (without regard to case); whether a regular file is there.
bool FindTableFile(const CString& name, QString& path) {
  char found[4096];
  if (RecMgrResolveName(name, found, sizeof found) != recmgr::kOk) return false;
  path = CString(found).ToQString();
  struct stat st;
  return stat(LocalPath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString TablePath(const CString& name) {
  QString path;
  FindTableFile(name, path);
  return path;
}

}  // namespace

bool BackupRestoreRunning() { return g_running.load() > 0; }

CBackupDBModel::CBackupDBModel(bool backup, const CString& profileSection, BackupPorts ports)
    : m_backup(backup), m_profileSection(profileSection), m_ports(std::move(ports)) {
  m_status = CString("Press 'Begin ") + Word() + "' button to begin " + Word() + " operation.";
}

QString CBackupDBModel::SuggestedFile() const {
  const CString directories = m_profileSection + "Directories";
  QString folder = settings::GetProfileString(directories, "LastBackupDir", "").ToQString();
  if (folder.isEmpty()) folder = DefaultFolder();
  if (!folder.endsWith('/')) folder += '/';
  // The Open dialog names the catalogue as a backup writes it: file names
  // are told apart by case here.
  return folder + (m_backup ? QStringLiteral("Backup.txt") : QStringLiteral("BACKUP.TXT"));
}

QString CBackupDBModel::DefaultFolder() const {
  QString base = settings::GetProfileString(m_profileSection + "Directories", "DatabaseDir", "").ToQString();
  if (base.isEmpty()) base = QDir::currentPath();
  if (!base.endsWith('/')) base += '/';
  return base + QStringLiteral("Backup/");
}

bool CBackupDBModel::Start() {
  const QString suggested = SuggestedFile();
  // A first backup goes into the Backup folder of the database folder: made
  // here so that the Save dialog opens in it (a folder remembered from
  // before is never made again).
  if (m_backup && suggested == DefaultFolder() + QStringLiteral("Backup.txt")) QDir().mkpath(DefaultFolder());
  QString chosen;
  if (!m_ports.chooseFile || !m_ports.chooseFile(m_backup, suggested, chosen) || chosen.isEmpty()) {
    m_result = msgbox::IdCancel;
    return false;
  }
  // The folder of the chosen file, whatever its name: the catalogue is
  // always BACKUP.TXT in it.
  const QFileInfo info(chosen);
  m_folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  if (!m_folder.endsWith('/')) m_folder += '/';
  const bool catalogThere = QFileInfo(CatalogPath()).isFile();
  if (m_backup && catalogThere &&
      msgbox::Show("Directory contains prior backup.\nDo you want to overwrite old backup?", msgbox::Buttons::YesNo,
                   msgbox::Icon::Question) != msgbox::IdYes) {
    m_result = msgbox::IdCancel;
    return false;
  }
  if (!m_backup && !catalogThere) {
    msgbox::Show("No previous backup found in directory.\nRestore aborted.", msgbox::Buttons::Ok,
                 msgbox::Icon::Warning);
    m_result = msgbox::IdCancel;
    return false;
  }
  return true;
}

bool CBackupDBModel::OtherProgramsClosed() {
  CString running;
  if (m_ports.programRunning)
    for (const OtherProgram& p : kOtherPrograms)
      if (m_ports.programRunning(p.windowClass)) running += CString(p.name) + "\n";
  if (!running.IsEmpty()) {
    msgbox::Show(CString("The databases are in use by:\n") + running + "Close these programs, then press 'Begin " +
                     Word() + "' again.",
                 msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return false;
  }
  // The files this process has open go too: whole-file work refuses files
  // that are open anywhere.
  if (m_ports.closeTables)
    m_ports.closeTables();
  else
    RecMgrStop();
  return true;
}

void CBackupDBModel::OnBegin() {
  if (m_busy) {
    if (m_ports.beep) m_ports.beep();
    return;
  }
  if (m_result != 0 || !OtherProgramsClosed()) return;
  RunningMark running;
  m_busy = true;
  m_cancel = m_error = false;
  RemoveWorkFiles();
  if (m_backup ? FillBackupList() : ReadRestoreList()) {
    for (const Entry& e : m_entries) {
      if (m_cancel) break;
      QString path;
      const bool there = m_backup ? FindTableFile(e.databaseFile, path) : QFileInfo(e.copyPath).isFile();
      if (there && !Process(e)) break;
    }
  }
  if (m_catalog) {
    // A catalogue that did not reach the disk whole is no backup.
    if (std::fclose(m_catalog) != 0 && m_backup && !m_error)
      Fail("Error writing to destination file", msgbox::Icon::None);
    m_catalog = nullptr;
  }
  RemoveWorkFiles();
  settings::WriteProfileString(m_profileSection + "Directories", "LastBackupDir", CString::FromQString(m_folder));
  if (m_error) msgbox::Show("Error while backing up.\nBackup not completed.", msgbox::Buttons::Ok, msgbox::Icon::Error);
  m_result = m_cancel || m_error ? msgbox::IdCancel : msgbox::IdOk;
  m_busy = false;
}

bool CBackupDBModel::OnCancel() {
  if (!m_busy) {
    m_result = msgbox::IdCancel;
    return true;
  }
  const CString word = m_backup ? "backup" : "restore";
  if (msgbox::Show(CString("You are about to cancel the ") + word + ".\nAre you sure you want to stop " + word + "?",
                   msgbox::Buttons::YesNo, msgbox::Icon::Question) == msgbox::IdYes)
    m_cancel = true;
  return false;
}

bool CBackupDBModel::FillBackupList() {
  m_catalog = OpenFile(CatalogPath(), "wb");
  if (!m_catalog) return Fail("Failed to open destination file", msgbox::Icon::Error);
  m_entries.clear();
  QString path;
  for (const backup::DatabaseFile& f : backup::DatabaseFiles())
    if (FindTableFile(f.fileName, path))
      m_entries.push_back({f.fileName, m_folder + backup::BackupCopyName(f.fileName).ToQString(), f.description});
  return true;
}

bool CBackupDBModel::ReadRestoreList() {
  m_catalog = OpenFile(CatalogPath(), "rb");
  std::vector<backup::CatalogLine> lines;
  if (!m_catalog || !backup::ReadCatalog(m_catalog, lines)) {
    msgbox::Show("Error reading backup catalog", msgbox::Buttons::Ok, msgbox::Icon::Error);
    m_error = true;
    return false;
  }
  // Each copy is read from this folder under the name the backup gave it;
  // the path the catalogue holds is never used.
  m_entries.clear();
  for (const backup::CatalogLine& l : lines)
    m_entries.push_back({l.databaseFile, m_folder + backup::BackupCopyName(l.databaseFile).ToQString(), l.description});
  return true;
}

bool CBackupDBModel::Process(const Entry& e) {
  bool ok = !m_backup || Compress(e);
  ok = ok && Copy(e);
  if (ok && !m_backup && !m_cancel) ok = Expand(e);
  RemoveWorkFiles();
  return ok;
}

bool CBackupDBModel::Fail(const CString& text, msgbox::Icon icon, int recmgrStatus) {
  CString shown = text;
  if (recmgrStatus == recmgr::kFileInUse) shown += "\nThe file is in use by another program.";
  msgbox::Show(shown, msgbox::Buttons::Ok, icon);
  m_error = true;
  return false;
}

void CBackupDBModel::SetStatus(const CString& step, const CString& description) {
  m_status = CString("Please Wait...\n") + step + description;
  if (m_ports.changed) m_ports.changed();
}

void CBackupDBModel::SetProgress(int percent) {
  m_progress = percent;
  if (m_ports.changed) m_ports.changed();
}

void CBackupDBModel::RemoveWorkFiles() {
  std::remove(kCompressedFile);
  // The snapshot and the expanded file are (or should be) table files:
  // they go with their companions, through the record manager.
  (void)RecMgrDeleteFile(kSnapshotFile);
  (void)RecMgrDeleteFile(kExpandedFile);
}

bool CBackupDBModel::Compress(const Entry& e) {
  constexpr msgbox::Icon kError = msgbox::Icon::Error;
  // A consistent snapshot of the table, never the live file and its log.
  if (const int s = RecMgrCopyFile(e.databaseFile, kSnapshotFile)) return Fail("Failed to open source file", kError, s);
  std::FILE* in = OpenFile(TablePath(kSnapshotFile), "rb");
  if (!in) return Fail("Failed to open source file", kError);
  BitFilePtr out = OpenBitFileForWrite(kCompressedFile);
  if (!out) {
    std::fclose(in);
    return Fail("Failed to open compressed file", kError);
  }
  SetStatus("Compressing ", e.description);
  LzwStatus status = LzwCompress(in, *out);
  std::fclose(in);
  if (!CloseBitFile(std::move(out)) && status == LzwStatus::kOk) status = LzwStatus::kCloseBitFile;
  (void)RecMgrDeleteFile(kSnapshotFile);
  if (status != LzwStatus::kOk) return Fail(LzwStatusText(status), kError);
  SetProgress(100);
  return true;
}

bool CBackupDBModel::Copy(const Entry& e) {
  SetStatus("Copying ", e.description);
  const QString from = m_backup ? QString::fromLatin1(kCompressedFile) : e.copyPath;
  const QString to = m_backup ? e.copyPath : QString::fromLatin1(kCompressedFile);
  std::FILE* in = OpenFile(from, "rb");
  if (!in) return Fail("Failed to open source file", msgbox::Icon::None);
  const long long size = SizeOf(in);
  if (m_backup) {
    // The line goes in now: a copy that fails from here on is listed, and
    // its restore fails without harm.
    const CString line = backup::FormatCatalogLine({e.databaseFile, CString::FromQString(e.copyPath), e.description});
    if (std::fwrite(line.c_str(), 1, static_cast<size_t>(line.GetLength()), m_catalog) !=
        static_cast<size_t>(line.GetLength())) {
      std::fclose(in);
      return Fail("Error writing to destination file", msgbox::Icon::None);
    }
  }
  BitFilePtr out = OpenBitFileForWrite(LocalPath(to).toStdString());
  if (!out) {
    std::fclose(in);
    return Fail("Failed to open destination file", msgbox::Icon::Error);
  }
  if (size <= 0) SetProgress(100);
  bool ok = size >= 0;
  char block[kBlockSize];
  for (long long copied = 0; ok && copied < size;) {
    if (m_cancel) break;
    const size_t n = static_cast<size_t>(std::min<long long>(kBlockSize, size - copied));
    if (std::fread(block, 1, n, in) != n) {
      ok = Fail("Error reading source file", msgbox::Icon::None);
      break;
    }
    if (!out->WriteBytes(block, n)) {
      ok = Fail("Error writing to destination file", msgbox::Icon::None);
      break;
    }
    copied += static_cast<long long>(n);
    SetProgress(static_cast<int>(copied * 100 / size));
    if (m_ports.yield) m_ports.yield();
  }
  std::fclose(in);
  if (!CloseBitFile(std::move(out)) && ok) ok = Fail("Error writing to destination file", msgbox::Icon::None);
  return ok;
}

bool CBackupDBModel::Expand(const Entry& e) {
  constexpr msgbox::Icon kError = msgbox::Icon::Error;
  BitFilePtr in = OpenBitFileForRead(kCompressedFile);
  if (!in) return Fail("Failed to open compressed file", kError);
  // Never into the table itself: a failure part way must leave it whole.
  std::FILE* out = std::fopen(kExpandedFile, "wb");
  if (!out) {
    CloseReadBitFile(std::move(in));
    return Fail("Failed to open destination file", kError);
  }
  SetStatus("Expanding ", e.description);
  LzwStatus status = LzwExpand(*in, out);
  CloseReadBitFile(std::move(in));
  if (std::fclose(out) != 0 && status == LzwStatus::kOk) status = LzwStatus::kWriteOutput;
  if (status != LzwStatus::kOk) return Fail(LzwStatusText(status), kError);
  if (RecMgrCheckFile(kExpandedFile) != recmgr::kOk)
    return Fail(CString("The backup copy of ") + e.description + " is damaged.\nIts database file was left as it was.",
                kError);
  if (const int s = RecMgrReplaceFile(e.databaseFile, kExpandedFile))
    return Fail("Failed to open destination file", kError, s);
  SetProgress(100);
  return true;
}
