#include "scratchtest.h"

#include <QDir>
#include <QFile>

#include "settings.h"

namespace testsupport {

namespace {
constexpr char kSettingsVariable[] = "QUINTAR_SETTINGS_FILE";
}

void ScratchTest::SetUp() {
  ASSERT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
  hadEnv_ = qEnvironmentVariableIsSet(kSettingsVariable);
  oldEnv_ = qgetenv(kSettingsVariable);
  qputenv(kSettingsVariable, QFile::encodeName(SettingsPath()));
  settings::SetSettingsFile(QString());
  oldCwd_ = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));
}

void ScratchTest::TearDown() {
  if (!oldCwd_.isEmpty()) QDir::setCurrent(oldCwd_);
  settings::SetSettingsFile(QString());
  if (hadEnv_)
    qputenv(kSettingsVariable, oldEnv_);
  else
    qunsetenv(kSettingsVariable);
}

QByteArray ScratchTest::SettingsText() const {
  QFile f(SettingsPath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testsupport
