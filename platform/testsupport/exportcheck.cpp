/*
 * Runs nm as a child process and turns its one-symbol-per-line output into a set of names,
 * reporting problems as gtest failures.
 */
#include "exportcheck.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QProcess>

namespace testsupport {

std::set<std::string> ExportedFunctions(const std::string& libraryFile) {
  std::set<std::string> names;
  QProcess nm;
  nm.start(QStringLiteral(QUINTAR_NM), {"-D", "--defined-only", "--format=posix", QString::fromStdString(libraryFile)});
  // ASSERT would need a void function; after a failure here the names found are still returned.
  EXPECT_TRUE(nm.waitForFinished(30000)) << "nm did not finish";
  EXPECT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    // "foo T 1130 2a" gives name foo and type T; the empty piece after the last newline is
    // skipped.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 2 || fields[0].isEmpty()) continue;
    const std::string name = fields[0].toStdString();
    names.insert(name);
    EXPECT_EQ(fields[1], "T") << name;  // functions, no data
  }
  return names;
}

}  // namespace testsupport
