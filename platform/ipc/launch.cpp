#include "launch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace qipc {

QString ProgramFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

namespace {
// The program's absolute path, or empty when the name is not a plain file
// name or no executable file of that name is there.
QString ProgramPath(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')) ||
      name.contains(QChar(0)))
    return {};
  const QString folder = ProgramFolder();
  if (folder.isEmpty()) return {};
  const QString path = folder + QLatin1Char('/') + name;
  const QFileInfo info(path);
  if (!info.isFile() || !info.isExecutable()) return {};
  return path;
}
}  // namespace

bool ProgramExists(const QString& name) { return !ProgramPath(name).isEmpty(); }

bool StartProgram(const QString& name, const QStringList& args, qint64* pid) {
  const QString path = ProgramPath(name);
  if (path.isEmpty()) return false;
  // Detached: the program outlives this one, and the intermediate child is
  // reaped by Qt, so nothing is left as a zombie. The path is absolute, so
  // neither a shell nor the search path is involved.
  QProcess process;
  process.setProgram(path);
  process.setArguments(args);
  return process.startDetached(pid);
}

}  // namespace qipc
