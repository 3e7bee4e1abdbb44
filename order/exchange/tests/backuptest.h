// Test support of the backup and restore tests: tables of the database
// folder (the test's current directory) filled with records of their own
// length, their records read back in stored order, and the model run
// without a window.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "backupmodel.h"
#include "btrievedb.h"
#include "custside.h"
#include "guides.h"
#include "mnprice.h"
#include "modem.h"
#include "msgbox.h"
#include "recmgr.h"
#include "registry.h"
#include "settings.h"

namespace backuptest {

constexpr const char* kProfile = "Profiles\\ID0\\";

// A closed table object for the file: a local file's class or the
// registry's.
inline std::unique_ptr<CBtrieveDB> TableFor(const CString& file) {
  if (file == "CUSTNOTE.DB") return std::make_unique<CCustNoteDB>();
  if (file == "LGDEITM.DB") return std::make_unique<CGuideItemDB>();
  if (file == "LGDEHDR.DB") return std::make_unique<CGuideHdrDB>();
  if (file == "PTNSIZE.DB") return std::make_unique<CPortionSizeDB>();
  if (file == "MODEM.DB") return std::make_unique<CModemProfileDB>();
  for (int n = 0; n < tables::kTableCount; ++n)
    if (const tables::TableInfo* t = tables::FindTable(n); t && file == t->fileName) return t->create();
  return nullptr;
}

// Makes the table (again, empty) and inserts `count` records of its record
// length, their bytes drawn from `seed`.
inline void FillTable(const CString& file, int count, unsigned seed) {
  std::unique_ptr<CBtrieveDB> t = TableFor(file);
  ASSERT_TRUE(t) << file.c_str();
  ASSERT_EQ(RecMgrDeleteFile(file), 0);
  ASSERT_EQ(t->CreateTable(file), 0) << file.c_str();
  ASSERT_EQ(t->Open(file), 0) << file.c_str();
  uint8_t spec[1024];
  uint16_t specLen = sizeof spec;
  char ext[80];
  ASSERT_EQ(t->Stat(spec, &specLen, ext), 0);
  const int length = spec[0] | (spec[1] << 8);
  std::mt19937 random(seed);
  std::vector<uint8_t> record(static_cast<size_t>(length));
  for (int i = 0; i < count; ++i) {
    // Drawn again when a unique key of the table meets its twin.
    int status = recmgr::kDuplicateKey;
    for (int attempt = 0; status == recmgr::kDuplicateKey && attempt < 100; ++attempt) {
      for (uint8_t& b : record) b = static_cast<uint8_t>('A' + random() % 26);
      uint16_t len = static_cast<uint16_t>(length);
      char key[256];
      status = t->Insert(record.data(), &len, key, 0);
    }
    ASSERT_EQ(status, 0) << file.c_str() << " record " << i;
  }
  ASSERT_EQ(t->Close(), 0);
}

// Every record's bytes in stored order; {"<status>"} when the table does not
// open.
inline std::vector<std::string> Records(const CString& file) {
  uint8_t pos[recmgr::kPositionBlockSize] = {};
  char name[256];
  std::snprintf(name, sizeof name, "%s", file.c_str());
  uint32_t len = 0;
  if (const int s = RecMgrCall(recmgr::kOpen, pos, nullptr, &len, name, 0, 0))
    return {"open status " + std::to_string(s)};
  std::vector<std::string> out;
  std::vector<char> buffer(65536);
  for (int op = recmgr::kStepFirst;; op = recmgr::kStepNext) {
    len = static_cast<uint32_t>(buffer.size());
    const int s = RecMgrCall(static_cast<uint16_t>(op), pos, buffer.data(), &len, nullptr, 0, 0);
    if (s == recmgr::kEndOfFile) break;
    if (s != 0) {
      out.push_back("step status " + std::to_string(s));
      break;
    }
    out.emplace_back(buffer.data(), len);
  }
  RecMgrCall(recmgr::kClose, pos, nullptr, &len, nullptr, 0, 0);
  return out;
}

using Contents = std::map<std::string, std::vector<std::string>>;

inline Contents ContentsOf(const std::vector<CString>& files) {
  Contents out;
  for (const CString& f : files) out[f.str()] = Records(f);
  return out;
}

// The model's ports without a window: the file dialog answers `chosen`
// (cancelled when empty) and records the suggestion; `yield` runs the
// test's own step between blocks.
struct Ports {
  QString chosen;
  QString suggested;
  int yields = 0;
  int beeps = 0;
  int closes = 0;
  std::function<void()> onYield;
  std::vector<std::string> running;  // window classes of programs that run

  BackupPorts Make() {
    BackupPorts p;
    p.chooseFile = [this](bool, const QString& s, QString& c) {
      suggested = s;
      c = chosen;
      return !chosen.isEmpty();
    };
    p.yield = [this] {
      ++yields;
      if (onYield) onYield();
    };
    p.beep = [this] { ++beeps; };
    p.closeTables = [this] {
      ++closes;
      RecMgrStop();
    };
    p.programRunning = [this](const char* windowClass) {
      for (const std::string& r : running)
        if (r == windowClass) return true;
      return false;
    };
    return p;
  }
};

// A whole backup or restore into or from `folder` (a file in it is chosen):
// the model's result, 0 when it did not get to the begin button.
inline int RunModel(bool backup, const QString& folder, Ports* ports = nullptr) {
  Ports own;
  Ports& p = ports ? *ports : own;
  p.chosen = folder + QStringLiteral("/Backup.txt");
  CBackupDBModel model(backup, kProfile, p.Make());
  if (!model.Start()) return 0;
  model.OnBegin();
  return model.Result();
}

}  // namespace backuptest
