// The Price library's tests over a profile: in the shared scratch folder, a
// registry with one active profile whose database folder is the current
// directory, CONTROL.DB parameters, and a freshly initialised library
// state; and the same over the pricing scenario's tables (pricescenario.h).
// For programs that link the price library's objects (price_core).
#pragma once

#include <gtest/gtest.h>

#include <QDir>

#include "control.h"
#include "price.h"
#include "pricecontext.h"
#include "pricescenario.h"
#include "recmgr.h"
#include "records.h"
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

  // CONTROL.DB parameters of the current folder.
  static void Flag(const char* key, bool on) { testdata::PutControlFlag(key, on); }
  static void Int(const char* key, int value) { testdata::PutControlInt(key, value); }
  static void Real(const char* key, double value) { testdata::PutControlReal(key, value); }
  static void Text(const char* key, const char* value) { testdata::PutControlText(key, value); }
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

// Each test on a fresh copy of the scenario, with the library reloaded on it.
class PriceScenario : public PriceTest {
 protected:
  void SetUp() override {
    PriceTest::SetUp();
    qclock::PinNow(scenario::Now());
    scenario::BuildTables();
    if (WithControl()) WriteControl();
    Reload();
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    PriceTest::TearDown();
  }

  // Without CONTROL.DB the library takes its built-in sequence (the same
  // steps) and leaves allowances unsubtracted.
  virtual bool WithControl() const { return true; }

  static void WriteControl() {
    Int("SLS_CONTROL.PURCH_CON_SEQ", 1);
    Int("SLS_CONTROL.PRICE_CON_SEQ", 2);
    Int("SLS_CONTROL.COST_PLUS_SEQ", 3);
    Int("SLS_CONTROL.MARKET_SEQ", 4);
    Int("SLS_CONTROL.SPECIAL_SEQ", 5);
    Int("SLS_CONTROL.LAST_MARGIN_SEQ", 6);
    Int("SLS_CONTROL.MATRIX_SEQ", 7);
    Int("SLS_CONTROL.SEQ", 7);
    Text("CALL_REMOTE.COST_LEVEL", "INVOICE");
  }

  // A request as the order program fills it: the standard costs, the
  // customer's history of the item unit from VELOCITY.DB, no price yet.
  static PriceRequest Request(const char* customer, const char* item, bool lastMarginWanted = false,
                              const char* unit = scenario::kUnit) {
    PriceRequest r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.ItemNumber, testdata::Code(item, 12).c_str(), 12);
    std::memcpy(r.UnitCode, testdata::Code(unit, 3).c_str(), 3);
    std::memcpy(r.CustomerNumber, testdata::Code(customer, 6).c_str(), 6);
    r.Taxable = 1;
    r.TaxableForR = 0;
    r.TaxableForY = 1;
    {
      CVelocityDB history;
      CVelocity line;
      if (history.Open() == 0 && history.GetRecord(line, customer, item, unit) == 0) {
        r.LastPrice = line.Price;
        r.LastCost = line.SalesmanCost;
        std::memcpy(r.LastPriceCode, line.PriceCode.c_str(), std::min(4, line.PriceCode.GetLength()));
      }
    }
    r.LastMarginWanted = lastMarginWanted ? 1 : 0;
    r.SalesCost = scenario::kSalesCost;
    r.InvoiceCost = scenario::kInvoiceCost;
    r.OfficeCost = scenario::kOfficeCost;
    r.FinalPrice = -1.0f;
    r.ComputedPrice = -1.0f;
    r.ItemUnit = nullptr;
    return r;
  }
};
