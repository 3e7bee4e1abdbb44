// The fixture of every test that touches files or settings: each test runs
// in a new empty folder that is the current directory, with the settings
// file ("Quintar 32.ini") in it, so nothing a test writes reaches the user's
// files or another test's. Folder fixtures of the folders' tests derive from
// it.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <filesystem>

namespace testsupport {

class ScratchTest : public ::testing::Test {
 protected:
  // Makes the folder and enters it; points the settings at it through the
  // environment too, so that a library loaded by the test reads the same.
  void SetUp() override;
  // Puts the current directory and the settings location back. The folder
  // goes with the fixture.
  void TearDown() override;

  std::filesystem::path Dir() const { return std::filesystem::path(m_dir.path().toStdString()); }
  QString SettingsPath() const { return m_dir.path() + QStringLiteral("/Quintar 32.ini"); }
  // The settings file as written so far; empty while there is none.
  QByteArray SettingsText() const;

  QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/quintar-test-XXXXXX")};

 private:
  bool m_hadEnv = false;
  QByteArray m_oldEnv;
  QString m_oldCwd;
};

}  // namespace testsupport
