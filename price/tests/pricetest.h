// Test support of the Price library: in the shared scratch folder, a
// registry with one active profile whose database folder is the current
// directory, CONTROL.DB
// parameters, and a freshly initialised library state.
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "control.h"
#include "pricecontext.h"
#include "recmgr.h"
#include "scratchtest.h"
#include "settings.h"
#include "tamsel.h"
#include "testapp.h"
#include "valuehelpers.h"

// The shared scratch folder holds the registry and the profiles' folders.
class PriceTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    if (HasFatalFailure()) return;
    UseProfile(1);
  }

  // The folder of a profile slot (created on disk).
  QString Folder(int slot) const {
    const QString path = m_dir.path() + QStringLiteral("/db%1").arg(slot);
    QDir().mkpath(path);
    return path;
  }
  static CString Section(int slot) { return CString::Formatted("Profiles\\ID%d\\", slot); }

  // Makes the slot an enabled profile and the active one, and starts the
  // library afresh on it.
  void UseProfile(int slot) {
    settings::WriteProfileInt(Section(slot), "Enabled", 1);
    settings::WriteProfileString(Section(slot) + "Directories", "DatabaseDir", CString::FromQString(Folder(slot)));
    ASSERT_EQ(ChangeProfileLocation(Section(slot)), 0);
    PriceApp().ResetForTests();
  }
  // Activates the profile as a program would switch, then reloads.
  void SwitchProfile(int slot) {
    settings::WriteProfileInt(Section(slot), "Enabled", 1);
    settings::WriteProfileString(Section(slot) + "Directories", "DatabaseDir", CString::FromQString(Folder(slot)));
    ASSERT_EQ(ChangeProfileLocation(Section(slot)), 0);
    PriceApp().LoadSystemParameters();
  }

  // The role of a profile, stored scrambled as the parameters editor does.
  static void SetRole(int slot, const CString& role) {
    CString scrambled = role;
    ScrambleText(scrambled);
    settings::WriteProfileString(Section(slot) + "Generic", "Status", scrambled);
  }

  // CONTROL.DB of the current folder, created when missing.
  static void Control(const char* key, char type, const char* text, int integer = 0, double real = 0.0) {
    CControlDB db;
    if (db.Open() != 0) { ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0); }
    CControl c;
    c.Key = key;
    c.Type = type;
    c.Flag = text && (text[0] == 'Y' || text[0] == 'y');
    c.Integer = integer;
    c.Real = real;
    c.Value = text ? text : "";
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
  static void Flag(const char* key, bool on) { Control(key, 'B', on ? "Y" : "N"); }
  static void Int(const char* key, int value) { Control(key, 'I', "", value); }
  static void Real(const char* key, double value) { Control(key, 'F', "", 0, value); }
  static void Text(const char* key, const char* value) { Control(key, 'C', value); }
  // An empty CONTROL.DB.
  static void EmptyControl() {
    CControlDB db;
    ASSERT_EQ(db.CreateTable("CONTROL.DB"), 0);
  }

  // Removes a table file of the current folder.
  static void RemoveTable(const char* name) { ASSERT_EQ(RecMgrDeleteFile(name), 0); }

  static void Reload() { PriceApp().LoadSystemParameters(); }
  static const PricingParameters& Params() { return PriceApp().Params(); }
};

using testsupport::EnsureApp;
