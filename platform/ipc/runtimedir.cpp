/*
 * Derives a folder path from the environment or the effective user id, then creates and checks
 * that folder on each RuntimeFolder call. A failure leaves its reason in a per-thread text, which
 * a later success on that thread clears. The session mark and the shared block build on the same
 * helpers.
 */
#include "runtimedir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ipcinternal.h"

namespace qipc {
namespace detail {

std::uint32_t Fnv1a(const QByteArray& bytes) {
  std::uint32_t h = 2166136261u;
  for (char c : bytes) {
    // The cast stops bytes above 127 from sign-extending into the upper bits of the hash.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

bool EnsurePrivateFolder(const QByteArray& path, QString* why) {
  // EEXIST passes for an entry of any kind, so the checks below decide; lstat sees a symbolic link
  // itself, not its target.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
    *why = QStringLiteral("cannot create %1: %2").arg(QString::fromLocal8Bit(path), QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  struct stat st {};
  if (::lstat(path.constData(), &st) != 0) {
    *why = QStringLiteral("cannot examine %1").arg(QString::fromLocal8Bit(path));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *why = QStringLiteral("%1 is not a folder (or is a symbolic link)").arg(QString::fromLocal8Bit(path));
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    *why = QStringLiteral("%1 belongs to another user").arg(QString::fromLocal8Bit(path));
    return false;
  }
  // A mode of 0755 leaves 055 here and is refused, not repaired.
  if ((st.st_mode & 077) != 0) {
    *why = QStringLiteral("%1 is open to other users").arg(QString::fromLocal8Bit(path));
    return false;
  }
  return true;
}

int OpenPrivateFile(const QByteArray& path, int flags) {
  int fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  // Examines the opened descriptor, so the answer holds even if the path is replaced meanwhile.
  // The caller closes what is returned.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

QByteArray RuntimeFolderPath() {
  const char* xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && xdg[0] == '/')  // the variable must name an absolute path
    return QByteArray(xdg) + "/quintar";
  // User id 1000 gives /tmp/quintar-1000.
  return "/tmp/quintar-" + QByteArray::number(static_cast<qulonglong>(::geteuid()));
}

}  // namespace detail

namespace {
thread_local QString g_error;
}

QString RuntimeFolder() {
  const QByteArray folder = detail::RuntimeFolderPath();
  QString why;
  if (!detail::EnsurePrivateFolder(folder, &why)) {
    g_error = why;
    return {};
  }
  g_error.clear();
  return QString::fromLocal8Bit(folder);
}

QString RuntimeFolderError() { return g_error; }

}  // namespace qipc
