#include "sessionmark.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "ipcinternal.h"
#include "runtimedir.h"

namespace qipc {
namespace {

int g_fd = -1;           // this process's held lock file
QByteArray g_path;       // and its name

QByteArray MarkFolder() {
  const QString runtime = RuntimeFolder();
  if (runtime.isEmpty()) return {};
  QByteArray folder = runtime.toLocal8Bit() + "/QuintarPasswordOK";
  QString why;
  return detail::EnsurePrivateFolder(folder, &why) ? folder : QByteArray();
}

bool SameFile(int fd, const QByteArray& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::lstat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool AddSessionMark() {
  if (g_fd >= 0) return true;
  const QByteArray folder = MarkFolder();
  if (folder.isEmpty()) return false;
  const QByteArray path = folder + '/' + QByteArray::number(static_cast<qlonglong>(::getpid())) + ".lock";
  // A query that finds a file nobody holds removes it; when it removed ours
  // between our open and our lock, the lock sits on a removed file: start over.
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = detail::OpenPrivateFile(path, O_RDWR | O_CREAT);
    if (fd < 0) return false;
    int rc;
    do rc = ::flock(fd, LOCK_EX); while (rc != 0 && errno == EINTR);
    if (rc == 0 && SameFile(fd, path)) {
      g_fd = fd;
      g_path = path;
      return true;
    }
    ::close(fd);
    if (rc != 0) return false;
  }
  return false;
}

bool HoldsSessionMark() { return g_fd >= 0; }

bool HasSessionMark() {
  if (g_fd >= 0) return true;
  const QByteArray folder = MarkFolder();
  if (folder.isEmpty()) return false;
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return false;
  bool live = false;
  while (!live) {
    dirent* e = ::readdir(dir);
    if (!e) break;
    const QByteArray name(e->d_name);
    if (!name.endsWith(".lock")) continue;
    const QByteArray path = folder + '/' + name;
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      live = errno == EWOULDBLOCK;
    } else if (SameFile(fd, path)) {
      ::unlink(path.constData());  // left by a program that ended without releasing
    }
    ::close(fd);
  }
  ::closedir(dir);
  return live;
}

void ReleaseSessionMark() {
  if (g_fd < 0) return;
  ::unlink(g_path.constData());
  ::close(g_fd);
  g_fd = -1;
  g_path.clear();
}

}  // namespace qipc
