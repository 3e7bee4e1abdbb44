// Transactions over two files on a disk that fails: reads, writes or syncs
// of either file fail after 0, 1, 2, ... calls, until the work gets through
// without meeting a fault. The files hold the whole transaction when End
// answers 0 and nothing of it otherwise, also when the second file's commit
// failed after the first one's (that file gets its part once the disk
// works again).
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

#include "faultvfs.h"
#include "recmgr.h"
#include "scratchtest.h"

using namespace recmgr;

namespace {

constexpr uint16_t kLength = 64;
constexpr int kLines = 40;

// 64-byte records, key 0 a unique 4-byte integer at the start.
std::vector<uint8_t> TableSpec() {
  std::vector<uint8_t> s(32, 0);
  s[0] = kLength;
  s[3] = 1024 >> 8;
  s[4] = 1;
  s[16] = 1;
  s[18] = 4;
  s[21] = kExtendedType >> 8;
  s[26] = kInteger;
  return s;
}

int Call(uint16_t op, uint8_t* pos, void* data, uint32_t len, const std::string& key = {}) {
  std::string k = key;
  k.resize(255, '\0');
  return RecMgrCall(op, pos, data, &len, k.data(), 255, 0);
}

int Tx(uint16_t op) {
  uint8_t scratch[kPositionBlockSize] = {};
  return Call(op, scratch, scratch, 0);
}

// The records of a file with every connection let go; -1 when unreadable.
int Count(const std::string& name) {
  RecMgrStop();
  uint8_t pos[kPositionBlockSize] = {};
  if (Call(kOpen, pos, nullptr, 0, name) != kOk) return -1;
  uint8_t stat[256];
  uint32_t len = sizeof stat;
  uint8_t key[255];
  const int s = RecMgrCall(kStat, pos, stat, &len, key, 255, 0);
  Call(kClose, pos, nullptr, 0);
  int32_t n;
  std::memcpy(&n, stat + 6, 4);
  return s == kOk ? n : -1;
}

// One header in ORDER.DB, then its lines in ORDRITEM.DB, in one
// transaction, the files opened before. After a failed write the caller
// either gives up (Abort) or goes on and ends the transaction; `acked`
// counts the lines answered 0. Answers End's (or Abort's) status.
int WriteOrder(bool giveUp, int& acked) {
  acked = 0;
  uint8_t head[kPositionBlockSize] = {}, lines[kPositionBlockSize] = {};
  if (int s = Call(kOpen, head, nullptr, 0, "ORDER.DB")) return s;
  if (int s = Call(kOpen, lines, nullptr, 0, "ORDRITEM.DB")) return s;
  if (int s = Tx(kBeginTransaction)) return s;
  std::vector<uint8_t> r(kLength, 'h');
  bool failed = Call(kInsert, head, r.data(), kLength) != kOk;
  for (int32_t id = 0; id < kLines && !(failed && giveUp); ++id) {
    std::memcpy(r.data(), &id, 4);
    r[10] = 'l';
    if (Call(kInsert, lines, r.data(), kLength) == kOk)
      ++acked;
    else
      failed = true;
  }
  if (failed && giveUp) {
    Tx(kAbortTransaction);
    return kIoError;
  }
  return Tx(kEndTransaction);
}

class TransactionFaults : public testsupport::ScratchTest {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(faultvfs::Install()); }
  void TearDown() override {
    faultvfs::Clear();
    RecMgrStop();
    ScratchTest::TearDown();
  }
};

}  // namespace

TEST_F(TransactionFaults, FilesHoldAWholeTransactionOrNothing) {
  const faultvfs::Kind kinds[] = {faultvfs::kRead, faultvfs::kWrite, faultvfs::kSync};
  for (bool giveUp : {true, false}) {
    for (const char* file : {"ORDER.DB", "ORDRITEM.DB"}) {
      for (faultvfs::Kind kind : kinds) {
        for (long n = 0;; ++n) {
          SCOPED_TRACE(std::string(giveUp ? "giving up, " : "going on, ") + file + ": " + faultvfs::KindName(kind) +
                       " fails after " + std::to_string(n));
          faultvfs::Clear();
          RecMgrStop();
          for (const char* name : {"ORDER.DB", "ORDRITEM.DB"}) {
            uint8_t pos[kPositionBlockSize] = {};
            std::vector<uint8_t> spec = TableSpec();
            ASSERT_EQ(RecMgrDeleteFile(name), kOk);
            ASSERT_EQ(Call(kCreate, pos, spec.data(), static_cast<uint32_t>(spec.size()), name), kOk);
          }
          RecMgrStop();
          faultvfs::FailAfter(kind, n, file);
          int acked = 0;
          const int status = WriteOrder(giveUp, acked);
          const bool met = faultvfs::Failures(kind) > 0;
          faultvfs::Clear();
          const int heads = Count("ORDER.DB"), lines = Count("ORDRITEM.DB");
          EXPECT_EQ(RecMgrCheckFile("ORDER.DB"), kOk);
          EXPECT_EQ(RecMgrCheckFile("ORDRITEM.DB"), kOk);
          if (status == kOk) {
            EXPECT_EQ(heads, 1);
            EXPECT_EQ(lines, acked);
          } else {
            EXPECT_EQ(heads, 0);
            EXPECT_EQ(lines, 0);
          }
          if (HasFailure()) return;
          if (!met) break;
          ASSERT_LT(n, 2000) << "the work never got through";
        }
      }
    }
  }
}
