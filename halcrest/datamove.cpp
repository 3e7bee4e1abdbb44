#include "datamove.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <vector>

#include "recmgr.h"
#include "settings.h"

namespace halcrest {

namespace {

namespace fs = std::filesystem;

fs::path PathOf(const QString& name) { return fs::path(name.toStdString()); }

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

void Call(const std::function<void(const CString&)>& f, const CString& text) {
  if (f) f(text);
}

// A folder arrives under a name of its own first and takes its real name in
// one rename, so that a kill never leaves half a folder under the name the
// next attempt takes for a folder already moved.
QString ArrivingName(const QString& newFolder, const char* name) {
  return Join(newFolder, QStringLiteral(".%1.moving").arg(QLatin1String(name)));
}

bool CopyFolder(const QString& from, const QString& newFolder, const char* name) {
  const fs::path arriving = PathOf(ArrivingName(newFolder, name));
  std::error_code ec;
  fs::remove_all(arriving, ec);
  if (ec) return false;
  // Links are copied as links, never followed out of the folder.
  fs::copy(PathOf(from), arriving, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) fs::rename(arriving, PathOf(Join(newFolder, QLatin1String(name))), ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(arriving, ignored);
    return false;
  }
  return true;
}

struct Copied {
  QString source;
  bool sameFile = false;  // the source is the target: never deleted
};

}  // namespace

bool NamesFolder(const CString& folder) {
  const QString path = folder.ToQString();
  return !path.isEmpty() && QDir::isAbsolutePath(path) && QFileInfo(path).isDir();
}

bool SameFolder(const CString& a, const CString& b) {
  if (!NamesFolder(a) || !NamesFolder(b)) return false;
  std::error_code ec;
  return fs::equivalent(PathOf(a.ToQString()), PathOf(b.ToQString()), ec) && !ec;
}

MoveResult MoveDatabase(const CString& oldFolder, const CString& newFolder, const CString& profilePrefix,
                        const MovePorts& ports) {
  MoveResult result;
  if (!NamesFolder(oldFolder) || SameFolder(oldFolder, newFolder)) return result;
  const QString from = oldFolder.ToQString();
  const QString to = newFolder.ToQString();
  auto failed = [&result](const CString& name, int status, const CString& reason) {
    result.end = MoveResult::End::Failed;
    result.failedName = name;
    result.status = status;
    result.reason = reason;
    return result;
  };
  if (!NamesFolder(newFolder)) return failed(newFolder, -1, "the new folder does not exist");

  const QDir oldDir(from);
  if (!oldDir.isReadable()) return failed(oldFolder, -1, "the folder cannot be read");
  // Name filters ignore case: "Order.db" is a table file as "ORDER.DB" is.
  const QStringList names = oldDir.entryList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden, QDir::Name);
  if (names.isEmpty()) return result;

  std::vector<Copied> files;
  Call(ports.showInfo, "Move Files To New Location");
  for (const QString& name : names) {
    Copied file{Join(from, name)};
    const QString target = Join(to, name);
    Call(ports.setInfo,
         CString::Formatted("Moving File %s to %s.", CString::FromQString(name).c_str(), newFolder.c_str()));
    std::error_code ec;
    file.sameFile = fs::equivalent(PathOf(file.source), PathOf(target), ec) && !ec;
    if (!file.sameFile) {
      // Over a file of that name (whatever its case) in the new folder, as
      // one replacement.
      if (const int status =
              RecMgrCopyFile(CString::FromQString(file.source).c_str(), CString::FromQString(target).c_str())) {
        if (ports.closeInfo) ports.closeInfo();
        return failed(CString::FromQString(name), status,
                      status == recmgr::kFileInUse ? "it is in use by another program" : "it cannot be copied");
      }
    }
    files.push_back(file);
  }
  if (ports.closeInfo) ports.closeInfo();

  std::vector<QString> folders;
  for (const char* name : kMovedFolders) {
    const QString source = Join(from, QLatin1String(name));
    // A folder the new one has already stays where it is, as does the old
    // folder's.
    if (!QFileInfo(source).isDir() || QFileInfo::exists(Join(to, QLatin1String(name)))) continue;
    if (!CopyFolder(source, to, name)) return failed(name, -1, "the folder cannot be copied");
    folders.push_back(source);
  }

  if (!settings::WriteProfileString(profilePrefix + "Directories", "DatabaseDir", newFolder))
    return failed(CString::FromQString(settings::SettingsFile()), -1, "the settings cannot be written");
  result.end = MoveResult::End::Moved;

  // Everything has arrived and the profile names its new place: what is
  // left in the old folder is a copy. One that cannot go is left.
  for (const Copied& file : files)
    if (!file.sameFile) static_cast<void>(RecMgrDeleteFile(CString::FromQString(file.source).c_str()));
  for (const QString& folder : folders) {
    std::error_code ec;
    fs::remove_all(PathOf(folder), ec);
  }
  return result;
}

}  // namespace halcrest
