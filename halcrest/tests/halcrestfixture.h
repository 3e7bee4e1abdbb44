// Test support of the upgrade program: a scratch folder with the user's
// Documents and the program folder inside it, small table files, and what
// a folder holds.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "recmgr.h"
#include "scratchtest.h"
#include "upgradefixture.h"

namespace halfix {

namespace fs = std::filesystem;

inline CString C(const fs::path& p) { return CString::FromQString(QString::fromStdString(p.string())); }

// A small table file of any layout: `n` records naming `tag`.
inline void MakeTable(const fs::path& file, const std::string& tag, int n = 3) {
  fs::create_directories(file.parent_path());
  std::vector<std::string> images;
  for (int i = 0; i < n; ++i) images.push_back(upfix::TermsImage0199(upfix::Text("%02d", i), tag, int16_t(i)));
  ASSERT_EQ(upfix::MakeFile(C(file).c_str(), 24, upfix::CTerms0199DB::Def().keys, images), 0) << file;
  RecMgrStop();
  // A new file gets the upper-cased name; older releases' files may have
  // any.
  fs::path made = file.parent_path() / QString::fromStdString(file.filename().string()).toUpper().toStdString();
  if (made != file) fs::rename(made, file);
}

// The description of a table's first record ("" when it cannot be read):
// which copy of a file stands there.
inline std::string TagOf(const fs::path& file) {
  const std::vector<std::string> records = upfix::Records(C(file).c_str());
  if (records.empty()) return "";
  const std::string& r = records.front();
  return std::string(r.c_str() + 2, strnlen(r.c_str() + 2, 20));
}

inline void WriteText(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The names a folder holds (not below it), without the logs of the table
// files open in this process.
inline std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) out.insert(name);
  }
  return out;
}

class HalcrestTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    fs::create_directory(Dir() / "prog");
  }
  void TearDown() override {
    RecMgrStop();
    ScratchTest::TearDown();
  }

 public:
  using ScratchTest::Dir;
  fs::path Docs() const { return Dir() / "docs"; }
  fs::path Prog() const { return Dir() / "prog"; }
  fs::path Profile0() const { return Docs() / "Quintar 32" / "ID0"; }
};

}  // namespace halfix
