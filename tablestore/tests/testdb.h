// Test support for tables: a fresh database folder as the current directory,
// and update files built from the line rules.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "btrievedb.h"

// Runs each test in a new empty database folder (with its TEMP subfolder).
class DbFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = std::filesystem::current_path();
    char tmpl[] = "/tmp/quintar-db-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    std::filesystem::create_directory(dir_ / "TEMP");
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& Dir() const { return dir_; }

 private:
  std::filesystem::path old_;
  std::filesystem::path dir_;
};

// An update file: sections of lines, each section opened by 0xFF, the table
// number byte, six version digits and the re-create letter.
class UpdateFile {
 public:
  // Starts a section; answers the offset of its first line.
  uint32_t Section(int tableNumber, int version, bool recreate = false) {
    data_ += '\xff';
    data_ += static_cast<char>(tableNumber);
    char v[8];
    std::snprintf(v, sizeof v, "%06d", version);
    data_ += v;
    data_ += recreate ? 'Y' : 'N';
    return static_cast<uint32_t>(data_.size());
  }
  UpdateFile& Line(const std::string& line) {
    data_ += line;
    return *this;
  }
  uint32_t Offset() const { return static_cast<uint32_t>(data_.size()); }
  const std::string& Bytes() const { return data_; }
  std::string Write(const std::string& name = "UPDATES.TXT") const {
    FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(data_.data(), 1, data_.size(), f);
    std::fclose(f);
    return name;
  }

 private:
  std::string data_;
};

// Runs an import of one section to its end; answers the messages recorded.
inline std::vector<std::string> RunImport(CBtrieveDB& table, const std::string& path, uint32_t start,
                                          int version, bool recreate = false) {
  std::vector<std::string> errors;
  if (!table.BeginImport(path.c_str(), start, version, recreate ? 1 : 0)) {
    errors.push_back("<BeginImport false>");
    return errors;
  }
  for (int guard = 0; guard < 10000000; ++guard) {
    bool more = table.ImportStep();
    for (CString e = table.GetNextImportError(); !e.IsEmpty(); e = table.GetNextImportError())
      errors.push_back(e.str());
    if (!more) break;
  }
  return errors;
}

// Pads or cuts text to a width, as the host's fixed-width fields are.
inline std::string W(const std::string& s, size_t width, char pad = ' ') {
  std::string r = s.substr(0, width);
  r.resize(width, pad);
  return r;
}
// A number field: right-aligned digits in width-1, then the sign character.
inline std::string N(double v, int width, int decimals = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width - 1, decimals, v < 0 ? -v : v);
  return std::string(buf) + (v < 0 ? '-' : ' ');
}
