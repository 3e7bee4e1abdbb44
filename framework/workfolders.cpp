#include "workfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace framework {
namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string Canonical(const QByteArray& path) {
  if (path.isEmpty()) return {};
  char* resolved = ::realpath(path.constData(), nullptr);
  if (!resolved) return {};
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// Whether `folder` is `inner` or one of its parents.
bool Contains(const std::string& folder, const std::string& inner) {
  if (folder.empty() || inner.empty()) return false;
  if (folder == "/") return true;
  return inner == folder ||
         (inner.size() > folder.size() && inner.compare(0, folder.size(), folder) == 0 && inner[folder.size()] == '/');
}

bool HoldsHome(const std::string& folder) {
  if (folder == "/") return true;
  if (const char* home = std::getenv("HOME"); home && Contains(folder, Canonical(QByteArray(home)))) return true;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && Contains(folder, Canonical(pw->pw_dir)))
    return true;
  return false;
}

// Takes the folder's lock without waiting; false when another holder has it
// (or the file system cannot lock it: then it is treated as held, so that
// nothing is deleted on a guess).
bool TryLock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Empties the open (and locked) folder.
void EmptyAt(int dirFd) {
  int listFd = ::dup(dirFd);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    std::string name(e->d_name);
    if (name != "." && name != "..") names.push_back(std::move(name));
  }
  ::closedir(dir);

  for (const std::string& name : names) {
    struct stat st {};
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(st.st_mode)) {
      // Files, and symbolic links as links: never what they point to.
      ::unlinkat(dirFd, name.c_str(), 0);
      continue;
    }
    // O_NOFOLLOW: a folder swapped for a link meanwhile is not entered.
    int sub = ::openat(dirFd, name.c_str(), kDirFlags);
    if (sub < 0) continue;
    if (TryLock(sub)) {
      EmptyAt(sub);
      // Removed while still locked, so that a holder that waits for the lock
      // finds the folder gone and makes a new one.
      ::unlinkat(dirFd, name.c_str(), AT_REMOVEDIR);
    }
    ::close(sub);
  }
}

}  // namespace

bool MakeFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir()) return true;
  QDir().mkdir(folder);
  return QFileInfo(folder).isDir();
}

bool EnterWorkFolder(const QString& folder, std::initializer_list<const char*> subfolders) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
  for (const char* sub : subfolders) MakeFolder(folder + QLatin1Char('/') + QLatin1String(sub));
  return QDir::setCurrent(folder);
}

QString ReceivedFilesFolder(const QString& databaseFolder) {
  return databaseFolder + QLatin1Char('/') + QLatin1String(kTempFolder) + QLatin1Char('/') +
         QLatin1String(kReceivedFolder);
}

int EmptyFolder(const QString& folder) {
  if (folder.trimmed().isEmpty()) return 0;
  // The path comes from the settings: whatever it names once its links are
  // resolved must not be the root or hold the home folder.
  const std::string real = Canonical(QFile::encodeName(folder));
  if (real.empty() || HoldsHome(real)) return 0;
  int fd = ::open(real.c_str(), kDirFlags);
  if (fd < 0) return 0;
  if (TryLock(fd)) EmptyAt(fd);
  ::close(fd);
  return 1;
}

CHeldFolder::~CHeldFolder() { Release(); }

CHeldFolder::CHeldFolder(CHeldFolder&& other) noexcept : m_fd(other.m_fd), m_folder(std::move(other.m_folder)) {
  other.m_fd = -1;
}

CHeldFolder& CHeldFolder::operator=(CHeldFolder&& other) noexcept {
  if (this != &other) {
    Release();
    m_fd = other.m_fd;
    m_folder = std::move(other.m_folder);
    other.m_fd = -1;
  }
  return *this;
}

void CHeldFolder::Release() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_folder.clear();
}

bool CHeldFolder::Hold(const QString& folder) {
  Release();
  if (folder.isEmpty()) return false;
  const QByteArray path = QFile::encodeName(folder);
  // A start-up that is emptying the folder holds its lock for a moment; wait
  // for it a little, then give up (another holder keeps it for its run).
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    int fd = ::open(path.constData(), kDirFlags);
    if (fd < 0) {
      if (errno == ENOENT) continue;  // removed meanwhile: make it again
      return false;
    }
    if (!TryLock(fd)) {
      const bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      if (!busy) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // The lock counts only when the folder locked is still the one at the
    // path (an emptying start-up may have removed it before it let go).
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino) {
      m_fd = fd;
      m_folder = folder;
      return true;
    }
    ::close(fd);
  }
  return false;
}

}  // namespace framework
