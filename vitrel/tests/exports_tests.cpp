// The built library as a caller sees it: nothing of its insides is shown.
#include <gtest/gtest.h>

#include <QProcess>
#include <string>
#include <vector>

TEST(VitrelLibrary, ShowsNoSymbolsBeyondItsExports) {
  QProcess nm;
  nm.start(QStringLiteral(QUINTAR_NM), {"-D", "--defined-only", "--format=posix", VITREL_LIBRARY_FILE});
  ASSERT_TRUE(nm.waitForFinished(30000));
  ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
  std::vector<std::string> names;
  for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() >= 2 && !fields[0].isEmpty()) names.push_back(fields[0].toStdString());
  }
  EXPECT_EQ(names, std::vector<std::string>{});
}
