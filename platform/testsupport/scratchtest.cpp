/*
 * SetUp notes the settings variable and the current directory before it changes each of them, and
 * TearDown puts them back from those members.
 */
#include "scratchtest.h"

#include <QDir>
#include <QFile>

#include "settings.h"

namespace testsupport {

namespace {
constexpr char kSettingsVariable[] = "QUINTAR_SETTINGS_FILE";
}

void ScratchTest::SetUp() {
  ASSERT_TRUE(m_dir.isValid()) << m_dir.errorString().toStdString();
  // Kept apart from the value, as qgetenv gives an empty array for an unset variable and for an
  // empty one alike.
  m_hadEnv = qEnvironmentVariableIsSet(kSettingsVariable);
  m_oldEnv = qgetenv(kSettingsVariable);
  qputenv(kSettingsVariable, QFile::encodeName(SettingsPath()));
  settings::SetSettingsFile(QString());
  m_oldCwd = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
}

void ScratchTest::TearDown() {
  if (!m_oldCwd.isEmpty()) QDir::setCurrent(m_oldCwd);
  settings::SetSettingsFile(QString());
  if (m_hadEnv)
    qputenv(kSettingsVariable, m_oldEnv);
  else
    qunsetenv(kSettingsVariable);
}

QByteArray ScratchTest::SettingsText() const {
  QFile f(SettingsPath());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testsupport
