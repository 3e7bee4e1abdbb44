// The record manager on a disk that fails: each case is run with reads,
// writes or syncs failing after 0, 1, 2, ... calls, until the work gets
// through without meeting a fault, and after each round the files are
// checked with the fault gone (and every connection closed, so that what is
// read comes from the disk, not from a kept connection).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "faultvfs.h"
#include "recmgr.h"
#include "scratchtest.h"

using namespace recmgr;
namespace fs = std::filesystem;
using faultvfs::Kind;

namespace {

using Records = std::map<int32_t, std::vector<uint8_t>>;

constexpr uint16_t kLength = 16;

// 16-byte records, key 0 a unique 4-byte integer at the start.
std::vector<uint8_t> TableSpec() {
  std::vector<uint8_t> s(32, 0);
  s[0] = kLength;
  s[3] = 1024 >> 8;
  s[4] = 1;               // one key
  s[16] = 1;              // at position 1
  s[18] = 4;              // 4 bytes
  s[21] = kExtendedType >> 8;
  s[26] = kInteger;
  return s;
}

std::vector<uint8_t> Record(int32_t id, char fill) {
  std::vector<uint8_t> r(kLength, static_cast<uint8_t>(fill));
  std::memcpy(r.data(), &id, 4);
  return r;
}

int CreateTable(const std::string& name) {
  uint8_t pos[kPositionBlockSize] = {};
  std::vector<uint8_t> spec = TableSpec();
  uint32_t len = static_cast<uint32_t>(spec.size());
  std::string key = name;
  return RecMgrCall(kCreate, pos, spec.data(), &len, key.data(), 255, 0);
}

struct Table {
  uint8_t pos[kPositionBlockSize] = {};
  uint8_t key[255] = {};
  bool open = false;
  ~Table() { Close(); }
  int Open(const std::string& name) {
    std::string n = name;
    uint32_t len = 0;
    const int s = RecMgrCall(kOpen, pos, nullptr, &len, n.data(), 255, 0);
    open = s == kOk;
    return s;
  }
  void Close() {
    if (open) RecMgrCall(kClose, pos, nullptr, nullptr, nullptr, 255, 0);
    open = false;
  }
  int Insert(const std::vector<uint8_t>& r) {
    std::vector<uint8_t> data = r;
    uint32_t len = kLength;
    return RecMgrCall(kInsert, pos, data.data(), &len, key, 255, 0);
  }
  int Get(uint16_t op, std::vector<uint8_t>& out) {
    out.assign(kLength, 0);
    uint32_t len = kLength;
    const int s = RecMgrCall(op, pos, out.data(), &len, key, 255, 0);
    out.resize(len);
    return s;
  }
};

// Every record of the file (after every connection was let go), or a
// status in `status`.
Records ReadAll(const std::string& name, int& status) {
  RecMgrStop();
  Records all;
  Table t;
  if ((status = t.Open(name))) return all;
  std::vector<uint8_t> r;
  int s = t.Get(kGetFirst, r);
  for (; s == kOk; s = t.Get(kGetNext, r)) {
    int32_t id;
    std::memcpy(&id, r.data(), 4);
    all[id] = r;
  }
  status = s == kEndOfFile ? kOk : s;
  return all;
}

// A file holding records first..last, each filled with `fill`.
Records MakeFile(const std::string& name, int32_t first, int32_t last, char fill) {
  Records made;
  EXPECT_EQ(CreateTable(name), kOk);
  Table t;
  EXPECT_EQ(t.Open(name), kOk);
  for (int32_t id = first; id <= last; ++id) {
    made[id] = Record(id, fill);
    EXPECT_EQ(t.Insert(made[id]), kOk);
  }
  t.Close();
  RecMgrStop();
  return made;
}

void ExpectFileHolds(const std::string& name, const Records& expected) {
  int status = -1;
  const Records found = ReadAll(name, status);
  EXPECT_EQ(status, kOk) << name;
  EXPECT_TRUE(found == expected) << name << " holds " << found.size() << " records, " << expected.size()
                                 << " expected";
  EXPECT_EQ(RecMgrCheckFile(name.c_str()), kOk) << name;
}

// The names in the current folder.
std::vector<std::string> Listing() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string s;
  for (const std::string& n : names) s += n + " ";
  return s;
}

constexpr Kind kKinds[] = {faultvfs::kRead, faultvfs::kWrite, faultvfs::kSync};
constexpr long kMaxRounds = 1000;

class FaultVfs : public testsupport::ScratchTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    faultvfs::Clear();
    RecMgrStop();
    ScratchTest::TearDown();
  }
  // Starts every round in an empty folder with no connection kept.
  void Empty() {
    faultvfs::Clear();
    RecMgrStop();
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
  }
  // Runs round(kind, n) for every kind and n = 0, 1, ... while the round
  // met a fault. `work` runs with the kind failing after n calls; answers
  // whether any call failed.
  static bool UnderFault(Kind kind, long n, const std::function<void()>& work) {
    faultvfs::FailAfter(kind, n);
    work();
    const bool met = faultvfs::Failures(kind) > 0;
    faultvfs::Clear();
    return met;
  }
  void Sweep(const std::function<bool(Kind, long)>& round) {
    for (Kind kind : kKinds) {
      long n = 0;
      for (;; ++n) {
        SCOPED_TRACE(std::string(faultvfs::KindName(kind)) + " fails after " + std::to_string(n) + " calls");
        Empty();
        const bool met = round(kind, n);
        if (HasFailure()) return;
        if (!met) break;
        ASSERT_LT(n, kMaxRounds) << "the work never got through";
      }
      m_rounds[kind] = n;
    }
  }
  long m_rounds[faultvfs::kKindCount] = {};
};

// The layer itself: it counts the calls of an open and insert, fails the
// one after the allowed number, and lets everything through after Clear.
TEST_F(FaultVfs, CountsAndFailsTheCallsOfEachKind) {
  MakeFile("T.DB", 1, 3, 'a');
  for (Kind kind : kKinds) {
    SCOPED_TRACE(faultvfs::KindName(kind));
    faultvfs::FailAfter(kind, 1000000);
    Table t;
    ASSERT_EQ(t.Open("T.DB"), kOk);
    ASSERT_EQ(t.Insert(Record(10 + kind, 'b')), kOk);
    t.Close();
    RecMgrStop();
    EXPECT_GT(faultvfs::Calls(kind), 0);
    EXPECT_EQ(faultvfs::Failures(kind), 0);
    faultvfs::Clear();
    EXPECT_EQ(faultvfs::Calls(kind), 0);
  }
  // A fault limited to a name touches only that file.
  faultvfs::FailAfter(faultvfs::kRead, 0, "OTHER.DB");
  int status = -1;
  EXPECT_EQ(ReadAll("T.DB", status).size(), 6u);
  EXPECT_EQ(status, kOk);
  EXPECT_EQ(faultvfs::Failures(faultvfs::kRead), 0);
  faultvfs::FailAfter(faultvfs::kRead, 0);
  ReadAll("T.DB", status);
  EXPECT_EQ(status, kIoError);
  EXPECT_GT(faultvfs::Failures(faultvfs::kRead), 0);
  faultvfs::Clear();
  ReadAll("T.DB", status);
  EXPECT_EQ(status, kOk);
}

// Inserts that meet a failing disk (at the open, an insert, the close that
// folds the log into the file) answer a status, and the file keeps every
// record that was acknowledged, each whole; the insert that failed is
// either there whole or not at all. When the disk comes back before the
// close, the same position block goes on: the failed insert made again is
// stored (or answers a duplicate when it had been stored after all).
TEST_F(FaultVfs, InsertOnAFailingDiskKeepsEveryAcknowledgedRecord) {
  for (const bool diskComesBack : {false, true}) {
    SCOPED_TRACE(diskComesBack ? "the disk comes back before the close" : "the disk fails to the end");
    Sweep([&](Kind kind, long n) {
      Records acknowledged = MakeFile("T.DB", 1, 20, 'a');
      int32_t failed = 0;
      Table t;
      const bool met = UnderFault(kind, n, [&] {
        if (t.Open("T.DB") != kOk) return;
        for (int32_t id = 21; id <= 35; ++id) {
          const int s = t.Insert(Record(id, 'b'));
          if (s != kOk) {
            EXPECT_EQ(s, kIoError);
            failed = id;
            break;
          }
          acknowledged[id] = Record(id, 'b');
        }
        std::vector<uint8_t> r;
        std::memcpy(t.key, "\1\0\0\0", 4);
        t.Get(kGetEqual, r);  // answers something; the file is checked below
        if (!diskComesBack) {
          t.Close();
          RecMgrStop();  // the log folded in with the fault still there
        }
      });
      if (diskComesBack && t.open) {
        for (int32_t id : {failed ? failed : 36, 37}) {
          const int s = t.Insert(Record(id, 'b'));
          EXPECT_TRUE(s == kOk || (s == kDuplicateKey && id == failed)) << s;
          acknowledged[id] = Record(id, 'b');
        }
        failed = 0;
        t.Close();
      }
      int status = -1;
      Records found = ReadAll("T.DB", status);
      EXPECT_EQ(status, kOk);
      if (failed && found.count(failed)) {
        EXPECT_EQ(found[failed], Record(failed, 'b'));
        found.erase(failed);
      }
      EXPECT_TRUE(found == acknowledged) << found.size() << " records found, " << acknowledged.size()
                                         << " acknowledged";
      EXPECT_EQ(RecMgrCheckFile("T.DB"), kOk);
      return met;
    });
    for (Kind kind : kKinds) EXPECT_GT(m_rounds[kind], 0) << faultvfs::KindName(kind);
  }
}

// A create that fails leaves nothing under the name (no file, no log), so
// that the name still answers "not found"; one that succeeds leaves a sound,
// empty file.
TEST_F(FaultVfs, FailedCreateLeavesNoFile) {
  Sweep([&](Kind kind, long n) {
    int s = -1;
    const bool met = UnderFault(kind, n, [&] { s = CreateTable("NEW.DB"); });
    RecMgrStop();
    if (s != kOk) {
      EXPECT_EQ(s, kIoError);
      EXPECT_TRUE(Listing().empty()) << "left: " << Joined(Listing());
      Table t;
      EXPECT_EQ(t.Open("NEW.DB"), kFileNotFound);
    } else {
      ExpectFileHolds("NEW.DB", {});
    }
    return met;
  });
  for (Kind kind : {faultvfs::kWrite, faultvfs::kSync}) EXPECT_GT(m_rounds[kind], 0) << faultvfs::KindName(kind);
}

// A create that clears an existing file and fails leaves every record in
// it; one that succeeds leaves it sound and empty.
TEST_F(FaultVfs, FailedClearKeepsTheRecords) {
  Sweep([&](Kind kind, long n) {
    const Records before = MakeFile("OLD.DB", 1, 30, 'a');
    int s = -1;
    const bool met = UnderFault(kind, n, [&] { s = CreateTable("OLD.DB"); });
    ExpectFileHolds("OLD.DB", s == kOk ? Records{} : before);
    return met;
  });
  for (Kind kind : {faultvfs::kWrite, faultvfs::kSync}) EXPECT_GT(m_rounds[kind], 0) << faultvfs::KindName(kind);
}

// A restore that fails leaves the live file as it was (and the backup as it
// was); one that succeeds leaves the backup's records in the live file.
// Either way no piece of the copy is left beside it. The live file's last
// record was written by a connection still kept, which the restore closes
// on the failing disk.
TEST_F(FaultVfs, FailedReplaceLeavesTheLiveFileAsItWas) {
  Sweep([&](Kind kind, long n) {
    Records live = MakeFile("LIVE.DB", 1, 30, 'a');
    const Records backup = MakeFile("BACKUP.DB", 100, 160, 'b');
    {
      Table t;
      EXPECT_EQ(t.Open("LIVE.DB"), kOk);
      live[31] = Record(31, 'a');
      EXPECT_EQ(t.Insert(live[31]), kOk);
    }
    int s = -1;
    const bool met = UnderFault(kind, n, [&] { s = RecMgrReplaceFile("LIVE.DB", "BACKUP.DB"); });
    RecMgrStop();
    ExpectFileHolds("LIVE.DB", s == kOk ? backup : live);
    ExpectFileHolds("BACKUP.DB", backup);
    RecMgrStop();  // the logs folded in: only the two files remain
    EXPECT_EQ(Listing(), (std::vector<std::string>{"BACKUP.DB", "LIVE.DB"}));
    return met;
  });
  for (Kind kind : kKinds) EXPECT_GT(m_rounds[kind], 0) << faultvfs::KindName(kind);
}

// A backup copy that fails leaves no file under the copy's name that could
// pass for a copy: a new name stays free, an older copy stays as it was.
TEST_F(FaultVfs, FailedCopyLeavesNoHalfFile) {
  for (const bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older copy" : "to a new name");
    Sweep([&](Kind kind, long n) {
      const Records live = MakeFile("LIVE.DB", 1, 40, 'a');
      const Records previous = older ? MakeFile("COPY.DB", 500, 510, 'c') : Records{};
      int s = -1;
      const bool met = UnderFault(kind, n, [&] { s = RecMgrCopyFile("LIVE.DB", "COPY.DB"); });
      RecMgrStop();
      if (s != kOk && !older) {
        EXPECT_EQ(Listing(), std::vector<std::string>{"LIVE.DB"});
      } else {
        EXPECT_EQ(Listing(), (std::vector<std::string>{"COPY.DB", "LIVE.DB"}));
        ExpectFileHolds("COPY.DB", s == kOk ? live : previous);
      }
      ExpectFileHolds("LIVE.DB", live);
      return met;
    });
    for (Kind kind : {faultvfs::kWrite, faultvfs::kSync}) EXPECT_GT(m_rounds[kind], 0) << faultvfs::KindName(kind);
  }
}

}  // namespace
