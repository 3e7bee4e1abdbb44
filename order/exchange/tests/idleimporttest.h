// Test support of the idle import's tests: a database folder with the
// work folders, received files made as the host makes them (LZW), and a
// machine over a queue with every window recorded.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bitfile.h"
#include "idleimport.h"
#include "lzw.h"
#include "msgbox.h"
#include "recmgr.h"
#include "scratchtest.h"

namespace idletest {

inline void WriteFile(const std::string& path, const std::string& bytes) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder);
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The host's form of an update file: the plain bytes LZW-compressed.
inline void WriteCompressed(const std::string& path, const std::string& plain) {
  WriteFile(path + ".plain", plain);
  std::FILE* in = std::fopen((path + ".plain").c_str(), "rb");
  BitFilePtr out = OpenBitFileForWrite(path);
  ASSERT_TRUE(in && out);
  ASSERT_EQ(LzwCompress(in, *out), LzwStatus::kOk);
  std::fclose(in);
  ASSERT_TRUE(CloseBitFile(std::move(out)));
  std::filesystem::remove(path + ".plain");
}

// A reason section (table 17): one line per code, with a line feed straight
// after the table number (no version).
inline std::string ReasonSection(const std::vector<std::string>& codes, bool versioned = false, bool recreate = false) {
  std::string s = versioned ? std::string("\xff\x11") + "000777" + (recreate ? "Y" : "N") + "\n" : "\xff\x11\n";
  for (const std::string& c : codes) s += "Returned goods " + c + "YNNNNNN\n";
  return s;
}

inline std::vector<std::string> Codes(int from, int count) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> out;
  for (int i = from; i < from + count; ++i) out.push_back(std::string(1, kDigits[(i / 36) % 36]) + kDigits[i % 36]);
  return out;
}

inline std::string FileHead(const std::string& remote) { return "\xff\xff" + remote; }

class IdleImportTest : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    testsupport::ScratchTest::SetUp();
    std::filesystem::create_directories("DBTEXT");
    std::filesystem::create_directories("TEMP/RECEIVED");
    std::filesystem::create_directories("CONFS");
    WriteFile("CONFS/CONF.HDR", "");
    MakeMachine();
  }
  void TearDown() override {
    import.reset();
    RecMgrStop();
    testsupport::ScratchTest::TearDown();
  }
  void MakeMachine() {
    import.reset();
    CIdleImportPorts p;
    p.deleteReceived = [this](const CString& entry) {
      const int tab = entry.Find('\t');
      std::filesystem::remove(entry.Left(tab).str());
      deleted.push_back(entry.Left(tab).str());
    };
    p.reviewConfirmation = [this](const CString& path, const CString& remote) {
      reviewed.push_back((path + "\t" + remote).str());
    };
    p.showCompletion = [this](const CString& summary) { summaries.push_back(summary.str()); };
    p.writeLog = [this](const CString& line) { logged.push_back(line.str()); };
    p.hasUnreadMail = [] { return false; };
    import = std::make_unique<CIdleImport>("Generic", queue, p);
  }
  void Queue(const std::string& path, const std::string& remote, const char* kind) {
    queue.push_back(CString((path + "\t" + remote + "\t" + kind).c_str()));
    import->FilesQueued();
  }
  // Idle calls until the machine rests; the states it went through, each
  // once in a row.
  std::vector<int> RunIdle(int most = 100000) {
    std::vector<int> states{import->GetState()};
    for (int i = 0; i < most && import->Step(); ++i)
      if (states.back() != import->GetState()) states.push_back(import->GetState());
    if (states.back() != import->GetState()) states.push_back(import->GetState());
    return states;
  }
  bool Logged(const std::string& text) const {
    for (const std::string& l : logged)
      if (l == text) return true;
    return false;
  }
  bool Shown(const msgbox::Script& script, const std::string& start) const {
    for (const msgbox::Request& r : script.Shown())
      if (r.text.str().rfind(start, 0) == 0) return true;
    return false;
  }

  std::vector<CString> queue;
  std::unique_ptr<CIdleImport> import;
  std::vector<std::string> deleted, reviewed, summaries, logged;
};

}  // namespace idletest
