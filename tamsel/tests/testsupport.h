// Shared by the profile tests: a scratch registry and scratch profile
// folders, the saved current directory, and scripted dialog answers.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

#include "msgbox.h"
#include "settings.h"
#include "tamselapp.h"

class ScriptedUi : public CProfileUi {
 public:
  // nullopt: the list ends with Close.
  std::optional<CString> choice;
  std::function<bool()> create = [] { return false; };

  int chooseCalls = 0;
  int manageCalls = 0;
  int createCalls = 0;

  bool ChooseProfile(CString& section) override {
    ++chooseCalls;
    if (!choice) return false;
    section = *choice;
    return true;
  }
  void ManageProfiles(const CString&) override { ++manageCalls; }
  bool CreateProfile() override {
    ++createCalls;
    return create();
  }
};

// The texts of the messages shown; every one of them is an OK box without icon.
inline std::vector<CString> Messages(const msgbox::Script& script) {
  std::vector<CString> out;
  for (const msgbox::Request& r : script.Shown()) {
    EXPECT_EQ(r.buttons, msgbox::Buttons::Ok) << r.text.c_str();
    EXPECT_EQ(r.icon, msgbox::Icon::None) << r.text.c_str();
    out.push_back(r.text);
  }
  return out;
}

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    hadEnv_ = qEnvironmentVariableIsSet("QUINTAR_SETTINGS_FILE");
    oldEnv_ = qgetenv("QUINTAR_SETTINGS_FILE");
    // Through the environment, so that a loaded copy of the library uses it too.
    qputenv("QUINTAR_SETTINGS_FILE", QFile::encodeName(SettingsPath()));
    settings::SetSettingsFile(QString());
    oldCwd_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override {
    QDir::setCurrent(oldCwd_);
    if (hadEnv_)
      qputenv("QUINTAR_SETTINGS_FILE", oldEnv_);
    else
      qunsetenv("QUINTAR_SETTINGS_FILE");
  }

  QString SettingsPath() const { return dir_.path() + "/Quintar 32.ini"; }
  QByteArray SettingsText() const {
    QFile f(SettingsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  // The folder a test profile of this slot uses (created on disk).
  CString Folder(int slot) const {
    const QString path = dir_.path() + QString("/data/ID%1").arg(slot);
    QDir().mkpath(path);
    return CString::FromQString(path);
  }

  // An enabled slot with a laptop id and its own folder.
  void EnableSlot(int slot, const CString& laptop = "", const CString& company = "") {
    const CString section = profiles::SlotSection(slot);
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Generic", "LAPTOPID", laptop.IsEmpty() ? CString::Formatted("LT%d", slot) : laptop);
    if (!company.IsEmpty()) settings::WriteProfileString(section + "Generic", "CompanyName", company);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", Folder(slot));
  }

  static CString Cwd() { return CString::FromQString(QDir::currentPath()); }

  QTemporaryDir dir_;

 private:
  bool hadEnv_ = false;
  QByteArray oldEnv_;
  QString oldCwd_;
};

// The widget tests' application object, made once per process.
inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "tamsel_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the process ends
}
