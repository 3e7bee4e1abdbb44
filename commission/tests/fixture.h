// Shared by the commission tests: a small set of commission tables and
// control parameters written into the current directory, and an instance of
// the library's state of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "commissionapp.h"
#include "commtables.h"
#include "control.h"
#include "records.h"
#include "testdb.h"

namespace fixture {

struct Bracket {
  float margin;
  float base;
};

// COMMISN.DB. Column rate k (0-based) of a bracket is its base rate plus
// (k + 1) / 2, so column 1 of a 3 % bracket pays 3.5 %, column 20 pays 13 %.
inline void WriteBrackets(std::initializer_list<Bracket> brackets) {
  CCommissionDB db;
  ASSERT_EQ(db.CreateTable("COMMISN.DB"), 0);
  for (const Bracket& b : brackets) {
    CCommission c;
    c.MarginKey = b.margin;
    c.BaseRate = b.base;
    for (int k = 0; k < 20; ++k) c.ColumnRate[k] = b.base + static_cast<float>(k + 1) / 2;
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
}

inline float ColumnRate(float base, int index) { return base + static_cast<float>(index + 1) / 2; }

struct Size {
  float key;
  int column;
};

// COMMSIZE.DB.
inline void WriteSizes(std::initializer_list<Size> sizes) {
  CCommSizeDB db;
  ASSERT_EQ(db.CreateTable("COMMSIZE.DB"), 0);
  for (const Size& s : sizes) {
    CCommSize c;
    c.SizeKey = s.key;
    c.Column = s.column;
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
}

// COMMWHS.DB.
inline void WriteProductLines(std::initializer_list<std::pair<const char*, float>> lines) {
  CCommWhsDB db;
  ASSERT_EQ(db.CreateTable("COMMWHS.DB"), 0);
  for (const auto& [line, rate] : lines) {
    CCommWhs c;
    c.ProductLine = line;
    c.Code = 'X';
    c.Rate = rate;
    ASSERT_EQ(db.InsertRecord(c), 0);
  }
}

// The brackets 10, 20 and 30 % paying 1, 2 and 3 %, the size columns 1 to 3
// ending at 100, 500 and 1000, and the product lines AB (4 %) and CD (2.5 %).
inline void WriteStandardTables() {
  WriteBrackets({{10, 1}, {20, 2}, {30, 3}});
  WriteSizes({{100, 1}, {500, 2}, {1000, 3}});
  WriteProductLines({{"AB", 4}, {"cd", 2.5f}});
}

// A CONTROL.DB that holds no commission parameter.
inline void PutUnrelatedControl() { testdata::PutControlReal("OE_CONTROL.MIN_SLS_MARG", 0.0); }

// Runs code with another folder as the current directory.
template <class F>
void InFolder(const std::filesystem::path& folder, F&& f) {
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  f();
  std::filesystem::current_path(old);
}

}  // namespace fixture

// With no profile active the library works in the Documents folder's
// "Quintar 32": a Documents folder of the test's own (HOME and the XDG
// configuration moved into the scratch folder), whose "Quintar 32" is the
// current directory, so that the tables a test writes are the ones the
// library reads.
class DocumentsFolderTest : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    m_oldHome = qgetenv("HOME");
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(Dir() / "xdg");
    qputenv("HOME", QFile::encodeName(QString::fromStdString((Dir() / "home").string())));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString((Dir() / "xdg").string())));
    std::filesystem::create_directories(SuiteFolder());
    std::filesystem::current_path(SuiteFolder());
  }
  void TearDown() override {
    qputenv("HOME", m_oldHome);
    if (m_oldXdg.isNull())
      qunsetenv("XDG_CONFIG_HOME");
    else
      qputenv("XDG_CONFIG_HOME", m_oldXdg);
    DbFolderTest::TearDown();
  }
  std::filesystem::path SuiteFolder() const { return Dir() / "home" / "Documents" / "Quintar 32"; }

 private:
  QByteArray m_oldHome, m_oldXdg;
};

// A fresh database folder with the standard tables, and the library's state
// with the parameters each test sets (no CONTROL.DB is read).
class CommissionTest : public DocumentsFolderTest {
 protected:
  void SetUp() override {
    DocumentsFolderTest::SetUp();
    fixture::WriteStandardTables();
  }
  void Use(const char* tableType, bool salesMargin = true, const char* costType = "S", bool lineInvoice = false) {
    m_app.Params().TableType = tableType;
    m_app.Params().SalesMargin = salesMargin;
    m_app.Params().CostType = costType;
    m_app.Params().LineInvoice = lineInvoice;
  }

  CSendrix m_app;
};
