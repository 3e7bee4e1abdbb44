// Shared by the profile tests: scratch profile folders in the shared scratch
// fixture, and scripted dialog answers.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <optional>
#include <vector>

#include "msgbox.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamselapp.h"
#include "testapp.h"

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

// A scratch folder as the current directory, holding the settings file.
class ProfileTest : public testsupport::ScratchTest {
 protected:
  // The folder a test profile of this slot uses (created on disk).
  CString Folder(int slot) const {
    const QString path = m_dir.path() + QString("/data/ID%1").arg(slot);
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
};

using testsupport::EnsureApp;
