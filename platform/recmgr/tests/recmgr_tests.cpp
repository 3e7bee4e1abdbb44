#include "recmgr.h"
#include "heldfile.h"
#include "recmgr_testhooks.h"
#include "scratchtest.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

using namespace recmgr;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

struct Seg {
  uint16_t pos;  // 1-based
  uint16_t len;
  uint16_t flags = 0;
  uint8_t type = kString;
};

// A create specification; a key's flags are those of its segments.
Bytes Spec(uint16_t recLen, const std::vector<std::vector<Seg>>& keys, uint16_t fileFlags = 0) {
  Bytes s(16, 0);
  auto put16 = [&](size_t at, uint16_t v) {
    s[at] = static_cast<uint8_t>(v);
    s[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  put16(0, recLen);
  put16(2, 1024);
  put16(4, static_cast<uint16_t>(keys.size()));
  put16(10, fileFlags);
  for (const auto& key : keys) {
    for (size_t i = 0; i < key.size(); ++i) {
      const size_t at = s.size();
      s.resize(at + 16, 0);
      uint16_t flags = key[i].flags;
      if (i + 1 < key.size()) flags |= kSegmented;
      if (key[i].type != kString) flags |= kExtendedType;
      put16(at, key[i].pos);
      put16(at + 2, key[i].len);
      put16(at + 4, flags);
      s[at + 10] = key[i].type;
    }
  }
  return s;
}

int Create(const std::string& name, const Bytes& spec, int mode = 0) {
  uint8_t pos[kPositionBlockSize] = {};
  Bytes data = spec;
  uint32_t len = static_cast<uint32_t>(data.size());
  std::string key = name;
  return RecMgrCall(kCreate, pos, data.data(), &len, key.data(), 255, static_cast<int8_t>(mode));
}

// One position block with the calls a table makes.
struct File {
  uint8_t pos[kPositionBlockSize] = {};
  uint8_t key[255] = {};
  uint32_t len = 0;

  int Open(const std::string& name) {
    std::string n = name;
    uint32_t l = 0;
    return RecMgrCall(kOpen, pos, nullptr, &l, n.data(), 255, 0);
  }
  int Close() { return RecMgrCall(kClose, pos, nullptr, nullptr, nullptr, 255, 0); }
  int Op(uint16_t op, void* data, uint32_t size, int keyNum, const void* keyIn = nullptr, size_t keyLen = 0) {
    if (keyIn) std::memcpy(key, keyIn, keyLen);
    len = size;
    return RecMgrCall(op, pos, data, &len, key, 255, static_cast<int8_t>(keyNum));
  }
  int Insert(Bytes r, int keyNum = 0) { return Op(kInsert, r.data(), static_cast<uint32_t>(r.size()), keyNum); }
  int Update(Bytes r, int keyNum = 0) { return Op(kUpdate, r.data(), static_cast<uint32_t>(r.size()), keyNum); }
  int Delete() { return Op(kDelete, nullptr, 0, 0); }
  // A Get into `out` (resized to the record's length on success).
  int Get(uint16_t op, Bytes& out, int keyNum, const Bytes& keyIn = {}, uint32_t size = 512) {
    out.assign(size, 0);
    const int s = Op(op, out.data(), size, keyNum, keyIn.empty() ? nullptr : keyIn.data(), keyIn.size());
    out.resize(len);
    return s;
  }
  uint32_t Count() {
    uint8_t buf[336] = {};
    if (Op(kStat, buf, sizeof buf, 0) != kOk) return 0xFFFFFFFF;
    uint32_t c;
    std::memcpy(&c, buf + 6, 4);
    return c;
  }
};

Bytes Rec(size_t len, std::initializer_list<std::pair<size_t, Bytes>> fields = {}) {
  Bytes r(len, 0);
  for (const auto& [at, b] : fields) std::copy(b.begin(), b.end(), r.begin() + at);
  return r;
}
template <typename T>
Bytes LE(T v) {
  Bytes b(sizeof v);
  std::memcpy(b.data(), &v, sizeof v);
  return b;
}
Bytes Str(const std::string& s, size_t width) {
  Bytes b(s.begin(), s.end());
  b.resize(width, 0);
  return b;
}
Bytes Date(int day, int month, int year) {
  return {static_cast<uint8_t>(day), static_cast<uint8_t>(month), static_cast<uint8_t>(year),
          static_cast<uint8_t>(year >> 8)};
}
Bytes Cat(const Bytes& a, const Bytes& b) {
  Bytes r = a;
  r.insert(r.end(), b.begin(), b.end());
  return r;
}

// Each test in a scratch folder of its own, with no connection kept after it.
class RecMgr : public testsupport::ScratchTest {
 protected:
  void TearDown() override {
    RecMgrStop();
    RecMgrSetBusyTimeout(kBusyTimeoutMs);
    ScratchTest::TearDown();
  }
};

// A plain table: 32-byte records, key 0 unique 4-byte integer at 1, key 1
// 8-byte string at 5 with duplicates, modifiable.
const Bytes kPlain = Spec(32, {{{1, 4, 0, kInteger}}, {{5, 8, kDuplicates | kModifiable}}});
Bytes PlainRec(int32_t id, const std::string& name, uint8_t fill = 0) {
  Bytes r = Rec(32, {{0, LE(id)}, {4, Str(name, 8)}});
  r[20] = fill;
  return r;
}
int32_t IdOf(const Bytes& r) {
  int32_t v;
  std::memcpy(&v, r.data(), 4);
  return v;
}

}  // namespace

// Every key type and direction: records inserted in a scrambled order come
// back in key order both ways, and each is found by its key, with the key
// returned in the caller's form.
TEST_F(RecMgr, KeyOrderForEveryTypeAndDirection) {
  struct Case {
    const char* name;
    std::vector<Seg> segs;  // positions counted from 3 on
    std::vector<Bytes> ascending;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<Case> cases = {
      {"string", {{3, 4}}, {Str("", 4), Str("A", 4), Str("AA", 4), Str("AB", 4), Str("B", 4), Str("\x7f", 4), Str("\xe9", 4)}},
      {"int1", {{3, 1, 0, kInteger}}, {LE<int8_t>(-128), LE<int8_t>(-1), LE<int8_t>(0), LE<int8_t>(1), LE<int8_t>(127)}},
      {"int2", {{3, 2, 0, kInteger}}, {LE<int16_t>(-32768), LE<int16_t>(-300), LE<int16_t>(-1), LE<int16_t>(0), LE<int16_t>(255), LE<int16_t>(256), LE<int16_t>(32767)}},
      {"int4", {{3, 4, 0, kInteger}}, {LE<int32_t>(INT32_MIN), LE<int32_t>(-65536), LE<int32_t>(-1), LE<int32_t>(0), LE<int32_t>(1), LE<int32_t>(65536), LE<int32_t>(INT32_MAX)}},
      {"int8", {{3, 8, 0, kInteger}}, {LE<int64_t>(INT64_MIN), LE<int64_t>(-(1LL << 32)), LE<int64_t>(-1), LE<int64_t>(0), LE<int64_t>(1LL << 40), LE<int64_t>(INT64_MAX)}},
      {"float4", {{3, 4, 0, kIeee}}, {LE<float>(-INFINITY), LE<float>(-1e10f), LE<float>(-1.5f), LE<float>(-0.25f), LE<float>(0.0f), LE<float>(1e-30f), LE<float>(0.25f), LE<float>(1.5f), LE<float>(1e10f), LE<float>(INFINITY)}},
      {"float8", {{3, 8, 0, kIeee}}, {LE<double>(-inf), LE<double>(-1e300), LE<double>(-2.5), LE<double>(-1e-300), LE<double>(0.0), LE<double>(3.0), LE<double>(1e300), LE<double>(inf)}},
      {"date", {{3, 4, 0, kDate}}, {Date(31, 12, 255), Date(1, 1, 256), Date(31, 12, 1999), Date(1, 1, 2000), Date(2, 1, 2000), Date(1, 2, 2000), Date(15, 6, 2024)}},
      {"int2 descending", {{3, 2, kDescending, kInteger}}, {LE<int16_t>(300), LE<int16_t>(1), LE<int16_t>(0), LE<int16_t>(-1), LE<int16_t>(-300)}},
      {"string descending", {{3, 3, kDescending}}, {Str("B", 3), Str("AB", 3), Str("A", 3), Str("", 3)}},
      {"date descending", {{3, 4, kDescending, kDate}}, {Date(1, 1, 2001), Date(31, 12, 2000), Date(1, 12, 2000)}},
      {"segmented string + int2 descending",
       {{3, 2}, {9, 2, kDescending, kInteger}},
       {Cat(Str("A", 2), LE<int16_t>(5)), Cat(Str("A", 2), LE<int16_t>(-5)), Cat(Str("B", 2), LE<int16_t>(7)),
        Cat(Str("B", 2), LE<int16_t>(0))}},
  };
  std::mt19937 rng(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "ORDER.DB";
    ASSERT_EQ(Create(name, Spec(24, {c.segs})), kOk);
    File f;
    ASSERT_EQ(f.Open(name), kOk);
    std::vector<size_t> order(c.ascending.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    auto recordOf = [&](size_t i) {
      Bytes r(24, 0);
      size_t at = 0;
      for (const Seg& s : c.segs) {
        std::copy_n(c.ascending[i].begin() + at, s.len, r.begin() + s.pos - 1);
        at += s.len;
      }
      r[23] = static_cast<uint8_t>(i);
      return r;
    };
    for (size_t i : order) ASSERT_EQ(f.Insert(recordOf(i)), kOk);

    Bytes r;
    std::vector<int> forward, backward;
    for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) forward.push_back(r[23]);
    for (int s = f.Get(kGetLast, r, 0); s == kOk; s = f.Get(kGetPrevious, r, 0)) backward.push_back(r[23]);
    std::vector<int> expected;
    for (size_t i = 0; i < c.ascending.size(); ++i) expected.push_back(static_cast<int>(i));
    EXPECT_EQ(forward, expected);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(backward, expected);

    for (size_t i = 0; i < c.ascending.size(); ++i) {
      ASSERT_EQ(f.Get(kGetEqual, r, 0, c.ascending[i]), kOk);
      EXPECT_EQ(r[23], i);
      EXPECT_TRUE(std::equal(c.ascending[i].begin(), c.ascending[i].end(), f.key));
      std::memset(f.key, 0, sizeof f.key);
      ASSERT_EQ(f.Get(kGetEqual + kKeyOnly, r, 0, c.ascending[i]), kOk);
      EXPECT_TRUE(r.empty());
      EXPECT_TRUE(std::equal(c.ascending[i].begin(), c.ascending[i].end(), f.key));
    }
    ASSERT_EQ(f.Close(), kOk);
  }
}

// Greater, Less and their Equal forms around a key that exists and one that
// does not; duplicates are found first from above and last from below.
TEST_F(RecMgr, RangeGetsAndDuplicates) {
  ASSERT_EQ(Create("RANGE.DB", kPlain), kOk);
  File f;
  ASSERT_EQ(f.Open("RANGE.DB"), kOk);
  // ids 10, 20, 30; names: 10 and 30 share "B", 20 is "A".
  ASSERT_EQ(f.Insert(PlainRec(10, "B")), kOk);
  ASSERT_EQ(f.Insert(PlainRec(20, "A")), kOk);
  ASSERT_EQ(f.Insert(PlainRec(30, "B")), kOk);
  struct Case {
    uint16_t op;
    int keyNum;
    Bytes key;
    int status;
    int32_t id;
  };
  const std::vector<Case> cases = {
      {kGetEqual, 0, LE<int32_t>(20), kOk, 20},          {kGetEqual, 0, LE<int32_t>(25), kKeyNotFound, 0},
      {kGetGreater, 0, LE<int32_t>(20), kOk, 30},        {kGetGreaterOrEqual, 0, LE<int32_t>(20), kOk, 20},
      {kGetGreaterOrEqual, 0, LE<int32_t>(25), kOk, 30}, {kGetGreater, 0, LE<int32_t>(30), kEndOfFile, 0},
      {kGetLess, 0, LE<int32_t>(20), kOk, 10},           {kGetLessOrEqual, 0, LE<int32_t>(20), kOk, 20},
      {kGetLessOrEqual, 0, LE<int32_t>(15), kOk, 10},    {kGetLess, 0, LE<int32_t>(10), kEndOfFile, 0},
      {kGetEqual, 1, Str("B", 8), kOk, 10},              {kGetGreaterOrEqual, 1, Str("B", 8), kOk, 10},
      {kGetLessOrEqual, 1, Str("B", 8), kOk, 30},        {kGetLast, 1, {}, kOk, 30},
      {kGetFirst, 1, {}, kOk, 20},                       {kGetGreater, 1, Str("A", 8), kOk, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "op " << c.op << " key " << c.keyNum << " id " << c.id);
    Bytes r;
    ASSERT_EQ(f.Get(c.op, r, c.keyNum, c.key), c.status);
    if (c.status == kOk) EXPECT_EQ(IdOf(r), c.id);
    else EXPECT_TRUE(r.empty());
  }
}

// A prefix read hands over exactly the records whose key begins with the
// prefix, in key order (duplicates in insertion order), also for a prefix
// of 0xFF bytes and for the empty prefix (every record); the last one is
// current afterwards, so Get Next and Update go on from it. A prefix that
// cuts a segment is refused.
TEST_F(RecMgr, PrefixReadsAKeysGroupAtOnce) {
  // Key 0: header number (int4) + line number (int4), unique; key 1 the
  // 8-byte name with duplicates.
  const Bytes spec = Spec(32, {{{1, 4, 0, kInteger}, {5, 4, 0, kInteger}}, {{9, 8, kDuplicates | kModifiable}}});
  ASSERT_EQ(Create("LINES.DB", spec), kOk);
  File f;
  ASSERT_EQ(f.Open("LINES.DB"), kOk);
  auto rec = [](int32_t header, int32_t line, const std::string& name) {
    return Rec(32, {{0, LE(header)}, {4, LE(line)}, {8, Str(name, 8)}});
  };
  for (auto [h, l, n] : {std::tuple{1, 2, "B"}, std::tuple{2, 0, "A"}, std::tuple{1, 0, "B"}, std::tuple{-1, 5, "C"},
                         std::tuple{INT32_MAX, 1, "B"}, std::tuple{1, 1, "A"}, std::tuple{INT32_MAX, 0, "D"}})
    ASSERT_EQ(f.Insert(rec(h, l, n)), kOk);

  struct Read {
    std::vector<std::pair<int32_t, int32_t>> seen;
    int stopAfter = -1;
    static int Each(void* ctx, const void* record, uint32_t length) {
      auto* r = static_cast<Read*>(ctx);
      if (length != 32) return 99;
      int32_t h, l;
      std::memcpy(&h, record, 4);
      std::memcpy(&l, static_cast<const uint8_t*>(record) + 4, 4);
      r->seen.push_back({h, l});
      return static_cast<int>(r->seen.size()) == r->stopAfter ? 77 : 0;
    }
  };
  auto readPrefix = [&f](int keyNum, const Bytes& key, int length, Read& r) {
    std::memset(f.key, 0, sizeof f.key);
    if (!key.empty()) std::memcpy(f.key, key.data(), key.size());
    return RecMgrReadPrefix(f.pos, f.key, static_cast<int8_t>(keyNum), static_cast<uint8_t>(length), &Read::Each, &r);
  };
  using Lines = std::vector<std::pair<int32_t, int32_t>>;

  Read one;
  ASSERT_EQ(readPrefix(0, LE<int32_t>(1), 4, one), kOk);
  EXPECT_EQ(one.seen, (Lines{{1, 0}, {1, 1}, {1, 2}}));
  EXPECT_EQ(Bytes(f.key, f.key + 8), Cat(LE<int32_t>(1), LE<int32_t>(2)));
  Bytes r;
  ASSERT_EQ(f.Get(kGetNext, r, 0), kOk);
  EXPECT_EQ(IdOf(r), 2);

  Read last;
  ASSERT_EQ(readPrefix(0, LE<int32_t>(INT32_MAX), 4, last), kOk);
  EXPECT_EQ(last.seen, (Lines{{INT32_MAX, 0}, {INT32_MAX, 1}}));
  ASSERT_EQ(f.Update(rec(INT32_MAX, 1, "E")), kOk);  // the current record

  Read names;
  ASSERT_EQ(readPrefix(1, Str("B", 8), 8, names), kOk);
  EXPECT_EQ(names.seen, (Lines{{1, 2}, {1, 0}}));

  Read stop;
  stop.stopAfter = 1;
  EXPECT_EQ(readPrefix(0, LE<int32_t>(1), 4, stop), 77);
  ASSERT_EQ(f.Get(kGetNext, r, 0), kOk);
  EXPECT_EQ(IdOf(r), 1);  // on from the one record handed over

  Read all;
  ASSERT_EQ(readPrefix(0, {}, 0, all), kOk);
  EXPECT_EQ(all.seen, (Lines{{-1, 5}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {INT32_MAX, 0}, {INT32_MAX, 1}}));

  Read none;
  EXPECT_EQ(readPrefix(0, LE<int32_t>(3), 4, none), kKeyNotFound);
  EXPECT_TRUE(none.seen.empty());
  EXPECT_EQ(f.Get(kGetNext, r, 0), kInvalidPositioning);
  for (int length : {2, 6, 9}) EXPECT_EQ(readPrefix(0, LE<int32_t>(1), length, none), kInvalidKeyLength) << length;
  EXPECT_EQ(readPrefix(2, LE<int32_t>(1), 4, none), kInvalidKeyNumber);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(readPrefix(0, LE<int32_t>(1), 4, none), kFileNotOpen);
}

// Duplicates come back in insertion order; a Delete in the middle of a walk
// continues from where the record stood, both ways; Step walks insertion
// order.
TEST_F(RecMgr, DuplicatesInInsertionOrderAndDeleteInWalk) {
  ASSERT_EQ(Create("DUPS.DB", kPlain), kOk);
  File f;
  ASSERT_EQ(f.Open("DUPS.DB"), kOk);
  const std::vector<int32_t> ids = {50, 10, 40, 20, 30};
  for (int32_t id : ids) ASSERT_EQ(f.Insert(PlainRec(id, "SAME")), kOk);
  ASSERT_EQ(f.Insert(PlainRec(60, "OTHER")), kOk);

  Bytes r;
  std::vector<int32_t> walk;
  ASSERT_EQ(f.Get(kGetEqual, r, 1, Str("SAME", 8)), kOk);
  walk.push_back(IdOf(r));
  ASSERT_EQ(f.Get(kGetNext, r, 1), kOk);  // 10
  walk.push_back(IdOf(r));
  ASSERT_EQ(f.Delete(), kOk);
  EXPECT_EQ(f.Delete(), kInvalidPositioning);
  for (int s = f.Get(kGetNext, r, 1); s == kOk && Str("SAME", 8) == Bytes(r.begin() + 4, r.begin() + 12);
       s = f.Get(kGetNext, r, 1))
    walk.push_back(IdOf(r));
  EXPECT_EQ(walk, (std::vector<int32_t>{50, 10, 40, 20, 30}));

  // Backwards from a deleted record: 40 is gone, Previous from there is 50.
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(40)), kOk);
  ASSERT_EQ(f.Get(kGetLessOrEqual, r, 1, Str("SAME", 8)), kOk);  // last duplicate: 30
  EXPECT_EQ(IdOf(r), 30);
  ASSERT_EQ(f.Get(kGetPrevious, r, 1), kOk);  // 20
  ASSERT_EQ(f.Get(kGetPrevious, r, 1), kOk);  // 40
  ASSERT_EQ(f.Delete(), kOk);
  ASSERT_EQ(f.Get(kGetPrevious, r, 1), kOk);
  EXPECT_EQ(IdOf(r), 50);
  ASSERT_EQ(f.Get(kGetPrevious, r, 1), kOk);  // "OTHER" sorts first
  EXPECT_EQ(IdOf(r), 60);
  EXPECT_EQ(f.Get(kGetPrevious, r, 1), kEndOfFile);
  EXPECT_EQ(f.Get(kGetNext, r, 0), kDifferentKeyNumber);

  std::vector<int32_t> steps;
  Bytes buf(32);
  for (int s = f.Op(kStepFirst, buf.data(), 32, 0); s == kOk; s = f.Op(kStepNext, buf.data(), 32, 0))
    steps.push_back(IdOf(buf));
  EXPECT_EQ(steps, (std::vector<int32_t>{50, 20, 30, 60}));
  ASSERT_EQ(f.Op(kStepLast, buf.data(), 32, 0), kOk);
  EXPECT_EQ(IdOf(buf), 60);
  ASSERT_EQ(f.Op(kStepPrevious, buf.data(), 32, 0), kOk);
  EXPECT_EQ(IdOf(buf), 30);
  EXPECT_EQ(f.Get(kGetNext, r, 0), kInvalidPositioning);  // a Step sets no key path
  EXPECT_EQ(f.Count(), 4u);
}

// Update rules: a non-modifiable key answers 10, a duplicate on a unique key
// 5, a modifiable key moves the record; writes keep the current record.
TEST_F(RecMgr, InsertAndUpdateRules) {
  const Bytes spec = Spec(32, {{{1, 4, 0, kInteger}}, {{5, 8, kModifiable}}, {{13, 2, kDuplicates | kModifiable, kInteger}}});
  ASSERT_EQ(Create("UPD.DB", spec), kOk);
  File f;
  ASSERT_EQ(f.Open("UPD.DB"), kOk);
  ASSERT_EQ(f.Insert(PlainRec(1, "ONE")), kOk);
  ASSERT_EQ(f.Insert(PlainRec(2, "TWO")), kOk);
  EXPECT_EQ(f.Insert(PlainRec(1, "THREE")), kDuplicateKey);
  EXPECT_EQ(f.Insert(PlainRec(3, "ONE")), kDuplicateKey);
  EXPECT_EQ(f.Insert(Rec(31)), kDataBufferTooShort);
  EXPECT_EQ(f.Insert(Rec(0)), kDataBufferTooShort);
  EXPECT_EQ(f.Insert(PlainRec(9, "X"), 3), kInvalidKeyNumber);

  Bytes r;
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
  EXPECT_EQ(f.Update(Rec(31)), kDataBufferTooShort);
  EXPECT_EQ(f.Update(PlainRec(5, "TWO")), kKeyNotModifiable);
  EXPECT_EQ(f.Update(PlainRec(2, "ONE")), kDuplicateKey);
  ASSERT_EQ(f.Update(PlainRec(2, "ZWEI", 7), 1), kOk);
  EXPECT_EQ(Bytes(f.key, f.key + 8), Str("ZWEI", 8));
  ASSERT_EQ(f.Update(PlainRec(2, "ZWEI", 8), 1), kOk);  // again, same record
  EXPECT_EQ(f.Get(kGetNext, r, 1), kEndOfFile);
  ASSERT_EQ(f.Get(kGetEqual, r, 1, Str("ZWEI", 8)), kOk);
  EXPECT_EQ(r[20], 8);
  EXPECT_EQ(f.Get(kGetEqual, r, 1, Str("TWO", 8)), kKeyNotFound);
  EXPECT_EQ(f.Count(), 2u);
  // Another block of this process re-keys the record: the stale one may not
  // write its keys back.
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
  File g;
  ASSERT_EQ(g.Open("UPD.DB"), kOk);
  ASSERT_EQ(g.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
  ASSERT_EQ(g.Update(PlainRec(2, "DREI"), 0), kOk);
  EXPECT_EQ(f.Update(PlainRec(2, "ZWEI", 9), 1), kConflict);
}

// Statuses of misuse and of the read buffer.
TEST_F(RecMgr, Statuses) {
  File f;
  Bytes r;
  EXPECT_EQ(f.Open("MISSING.DB"), kFileNotFound);
  EXPECT_EQ(f.Get(kGetFirst, r, 0), kFileNotOpen);  // never opened
  EXPECT_EQ(f.Close(), kFileNotOpen);
  ASSERT_EQ(Create("S.DB", kPlain), kOk);
  EXPECT_EQ(Create("s.db", kPlain, -1), kFileAlreadyExists);
  ASSERT_EQ(f.Open("S.DB"), kOk);
  EXPECT_EQ(f.Get(kGetNext, r, 0), kInvalidPositioning);
  EXPECT_EQ(f.Get(kGetFirst, r, 0), kEndOfFile);
  EXPECT_EQ(f.Get(kGetFirst, r, 2), kInvalidKeyNumber);
  EXPECT_EQ(f.Get(kGetFirst, r, -1), kInvalidKeyNumber);
  EXPECT_EQ(f.Op(kStepNext, nullptr, 0, 0), kInvalidPositioning);
  ASSERT_EQ(f.Insert(PlainRec(7, "SEVEN", 0x5A)), kOk);
  EXPECT_EQ(f.Get(kGetNext, r, 0), kEndOfFile);
  EXPECT_EQ(f.Get(kGetPrevious, r, 0), kEndOfFile);

  // Short buffer: what fits, the length copied, and the record current.
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(7), 10), kDataBufferTooShort);
  const Bytes seven = PlainRec(7, "SEVEN", 0x5A);
  EXPECT_EQ(r, Bytes(seven.begin(), seven.begin() + 10));
  uint8_t posBuf[4];
  ASSERT_EQ(f.Op(kGetPosition, posBuf, 4, 0), kOk);
  EXPECT_EQ(f.len, 4u);

  // Get Direct from the position makes the record current on the key given.
  Bytes direct(32, 0);
  std::memcpy(direct.data(), posBuf, 4);
  ASSERT_EQ(f.Op(kGetDirect, direct.data(), 32, 1), kOk);
  EXPECT_EQ(direct, seven);
  EXPECT_EQ(Bytes(f.key, f.key + 8), Str("SEVEN", 8));
  uint32_t bad = 999;
  std::memcpy(direct.data(), &bad, 4);
  EXPECT_EQ(f.Op(kGetDirect, direct.data(), 32, 0), kInvalidRecordAddress);

  // Stat: the create layout as given, with the record count.
  Bytes stat(400, 0);
  ASSERT_EQ(f.Op(kStat, stat.data(), 400, 0), kOk);
  ASSERT_EQ(f.len, kPlain.size());
  Bytes expect = kPlain;
  expect[6] = 1;
  EXPECT_EQ(Bytes(stat.begin(), stat.begin() + f.len), expect);

  uint8_t version[16];
  EXPECT_EQ(RecMgrCall(kVersion, nullptr, version, &f.len, nullptr, 255, 0), kOk);
  for (int op : std::vector<int>{kExtend, kUnlock, kSetOwner, 99, kStepFirst + kKeyOnly})
    EXPECT_EQ(f.Op(static_cast<uint16_t>(op), r.data(), 0, 0), kInvalidOperation) << op;

  // A copied block after Close, and after Reset, is closed.
  File copy = f;
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(copy.Get(kGetFirst, r, 0), kFileNotOpen);
  ASSERT_EQ(f.Open("S.DB"), kOk);
  EXPECT_EQ(RecMgrCall(kReset, copy.pos, nullptr, nullptr, nullptr, 255, 0), kOk);
  EXPECT_EQ(f.Get(kGetFirst, r, 0), kFileNotOpen);

  // Malformed specifications.
  EXPECT_EQ(Create("BAD.DB", Spec(8, {{{6, 4}}})), kInvalidKeyPosition);
  EXPECT_EQ(Create("BAD.DB", Spec(8, {{{1, 3, 0, kInteger}}})), kInvalidKeyLength);
  EXPECT_EQ(Create("BAD.DB", Bytes(kPlain.begin(), kPlain.end() - 1)), kDataBufferTooShort);
  EXPECT_FALSE(fs::exists("BAD.DB"));
}

// Variable-length records keep their length; the fixed part is the minimum.
TEST_F(RecMgr, VariableLengthRecords) {
  ASSERT_EQ(Create("VAR.DB", Spec(8, {{{1, 4, 0, kInteger}}}, 1)), kOk);
  File f;
  ASSERT_EQ(f.Open("VAR.DB"), kOk);
  for (int32_t id = 1; id <= 3; ++id) {
    Bytes r = Cat(LE(id), Bytes(4 + 100 * (id - 1), static_cast<uint8_t>(id)));
    ASSERT_EQ(f.Insert(r), kOk);
  }
  EXPECT_EQ(f.Insert(Bytes(7, 0)), kDataBufferTooShort);
  Bytes r;
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(3)), kOk);
  EXPECT_EQ(r.size(), 208u);
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(1)), kOk);
  EXPECT_EQ(r.size(), 8u);
  ASSERT_EQ(f.Update(Cat(LE<int32_t>(1), Bytes(1000, 9))), kOk);
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(1), 100), kDataBufferTooShort);
  EXPECT_EQ(r.size(), 100u);
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(1), 2000), kOk);
  EXPECT_EQ(r.size(), 1004u);
}

// A file made with another record length opens; reads with the table's
// buffer show the difference the table checks for.
TEST_F(RecMgr, OtherRecordLength) {
  ASSERT_EQ(Create("OTHER.DB", Spec(40, {{{1, 4, 0, kInteger}}})), kOk);
  File f;
  ASSERT_EQ(f.Open("OTHER.DB"), kOk);
  Bytes r(40, 3);
  ASSERT_EQ(f.Insert(r), kOk);
  EXPECT_EQ(f.Insert(Bytes(32, 4)), kDataBufferTooShort);
  Bytes got;
  EXPECT_EQ(f.Get(kGetFirst, got, 0, {}, 32), kDataBufferTooShort);
  EXPECT_EQ(got.size(), 32u);
  EXPECT_EQ(f.Get(kGetFirst, got, 0, {}, 64), kOk);
  EXPECT_EQ(got.size(), 40u);
}

// Garbage, a database that is not ours and a damaged table answer statuses.
TEST_F(RecMgr, CorruptAndForeignFiles) {
  {
    std::ofstream out("GARBAGE.DB", std::ios::binary);
    std::mt19937 rng(1);
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>(rng()));
  }
  File f;
  EXPECT_EQ(f.Open("GARBAGE.DB"), kIoError);
  EXPECT_EQ(RecMgrCheckFile("GARBAGE.DB"), kIoError);
  Bytes r;
  EXPECT_EQ(f.Get(kGetFirst, r, 0), kFileNotOpen);

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open("FOREIGN.DB", &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(f.Open("FOREIGN.DB"), kNotARecordManagerFile);
  std::ofstream("EMPTY.DB").close();
  EXPECT_EQ(f.Open("EMPTY.DB"), kNotARecordManagerFile);

  // A table whose page (the records' root, with its header) was overwritten.
  ASSERT_EQ(Create("DAMAGED.DB", kPlain), kOk);
  ASSERT_EQ(f.Open("DAMAGED.DB"), kOk);
  for (int32_t id = 0; id < 300; ++id) ASSERT_EQ(f.Insert(PlainRec(id, "N" + std::to_string(id))), kOk);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(RecMgrCheckFile("DAMAGED.DB"), kOk);
  {
    std::fstream io("DAMAGED.DB", std::ios::binary | std::ios::in | std::ios::out);
    io.seekp(3 * 4096);
    for (int i = 0; i < 4096; ++i) io.put('\xA5');
  }
  EXPECT_EQ(RecMgrCheckFile("DAMAGED.DB"), kIoError);
  if (f.Open("DAMAGED.DB") == kOk) {
    int s = f.Get(kGetFirst, r, 0);
    int n = 0;
    while (s == kOk && n++ < 1000) s = f.Get(kGetNext, r, 0);
    EXPECT_TRUE(s == kIoError || s == kEndOfFile) << s;
  }
}

// Names: matched without regard to case, created upper-case, backslashes
// as separators.
TEST_F(RecMgr, FileNames) {
  fs::create_directory("sub");
  ASSERT_EQ(Create("sub\\MixedCase.db", kPlain), kOk);
  EXPECT_TRUE(fs::exists("sub/MIXEDCASE.DB"));
  File f;
  ASSERT_EQ(f.Open("SUB/mixedcase.DB"), kFileNotFound);  // only the file name ignores case
  ASSERT_EQ(f.Open("sub/mixedcase.DB"), kOk);
  char out[64];
  ASSERT_EQ(RecMgrResolveName("sub\\mixedCASE.db", out, sizeof out), kOk);
  EXPECT_STREQ(out, "sub/MIXEDCASE.DB");
  ASSERT_EQ(RecMgrResolveName("new\xe9.db", out, sizeof out), kOk);
  EXPECT_STREQ(out, "NEW\xc9.DB");
  EXPECT_EQ(RecMgrResolveName("sub\\mixedCASE.db", out, 5), kDataBufferTooShort);
  EXPECT_EQ(RecMgrResolveName("sub/", out, sizeof out), kInvalidFileName);
  // Windows-1252 names become UTF-8 on disk.
  ASSERT_EQ(Create("caf\xe9.db", kPlain), kOk);
  EXPECT_TRUE(fs::exists(u8"CAFÉ.DB"));
  File g;
  EXPECT_EQ(g.Open("CAF\xc9.DB"), kOk);
}

// Create mode 0 clears an existing file in place, also while others have it
// open; another specification must wait until nobody has it open.
TEST_F(RecMgr, CreateReplacesInPlace) {
  ASSERT_EQ(Create("RE.DB", kPlain), kOk);
  File f;
  ASSERT_EQ(f.Open("RE.DB"), kOk);
  ASSERT_EQ(f.Insert(PlainRec(1, "A")), kOk);
  struct stat before;
  ASSERT_EQ(stat("RE.DB", &before), 0);
  ASSERT_EQ(Create("RE.DB", kPlain), kOk);
  Bytes r;
  EXPECT_EQ(f.Get(kGetFirst, r, 0), kEndOfFile);
  ASSERT_EQ(f.Insert(PlainRec(2, "B")), kOk);
  const Bytes other = Spec(16, {{{1, 2}}});
  EXPECT_EQ(Create("RE.DB", other), kFileInUse);
  EXPECT_EQ(f.Count(), 1u);
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(Create("RE.DB", other), kOk);
  ASSERT_EQ(f.Open("RE.DB"), kOk);
  EXPECT_EQ(f.Count(), 0u);
  EXPECT_EQ(f.Insert(Bytes(16, 1)), kOk);
  struct stat after;
  ASSERT_EQ(stat("RE.DB", &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino);  // cleared in place, never unlinked
  // A file that is not ours is replaced when nobody has it open.
  ASSERT_EQ(f.Close(), kOk);
  std::ofstream("JUNK.DB") << "not a table";
  ASSERT_EQ(Create("JUNK.DB", kPlain), kOk);
  ASSERT_EQ(f.Open("JUNK.DB"), kOk);
  EXPECT_EQ(f.Count(), 0u);
}

// Copy, replace, rename and delete refuse while the file is open here or in
// another process, and work once it is closed, leaving no companions.
TEST_F(RecMgr, WholeFileFunctions) {
  ASSERT_EQ(Create("LIVE.DB", kPlain), kOk);
  File f;
  ASSERT_EQ(f.Open("LIVE.DB"), kOk);
  for (int32_t id = 0; id < 50; ++id) ASSERT_EQ(f.Insert(PlainRec(id, "LIVE")), kOk);
  fs::create_directory("backup");
  EXPECT_EQ(RecMgrCopyFile("LIVE.DB", "backup/LIVE.DB"), kFileInUse);
  EXPECT_EQ(RecMgrRenameFile("live.db", "OLD.DB"), kFileInUse);
  EXPECT_EQ(RecMgrDeleteFile("LIVE.DB"), kFileInUse);
  ASSERT_EQ(f.Close(), kOk);

  // Open in another process.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    File c;
    char b = c.Open("LIVE.DB") == kOk ? 1 : 0;
    (void)!write(ready[1], &b, 1);
    (void)!read(done[0], &b, 1);
    _exit(0);
  }
  char b = 0;
  ASSERT_EQ(read(ready[0], &b, 1), 1);
  ASSERT_EQ(b, 1);
  EXPECT_EQ(RecMgrCopyFile("LIVE.DB", "backup/LIVE.DB"), kFileInUse);
  EXPECT_EQ(RecMgrDeleteFile("LIVE.DB"), kFileInUse);
  EXPECT_EQ(RecMgrReplaceFile("LIVE.DB", "backup/LIVE.DB"), kFileNotFound);
  (void)!write(done[1], &b, 1);
  waitpid(pid, nullptr, 0);

  ASSERT_EQ(RecMgrCopyFile("live.db", "backup/LIVE.DB"), kOk);
  for (const char* p : {"LIVE.DB-wal", "LIVE.DB-shm", "backup/LIVE.DB-wal", "backup/LIVE.DB.part"})
    EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_EQ(RecMgrCheckFile("backup/LIVE.DB"), kOk);

  // Change the live file, then restore the backup over it.
  ASSERT_EQ(f.Open("LIVE.DB"), kOk);
  ASSERT_EQ(f.Insert(PlainRec(99, "NEW")), kOk);
  EXPECT_EQ(RecMgrReplaceFile("LIVE.DB", "backup/LIVE.DB"), kFileInUse);
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(RecMgrReplaceFile("LIVE.DB", "backup/LIVE.DB"), kOk);
  ASSERT_EQ(f.Open("LIVE.DB"), kOk);
  EXPECT_EQ(f.Count(), 50u);
  ASSERT_EQ(f.Close(), kOk);
  std::ofstream("backup/BAD.DB") << "garbage garbage garbage";
  EXPECT_EQ(RecMgrReplaceFile("LIVE.DB", "backup/BAD.DB"), kIoError);
  EXPECT_EQ(RecMgrCopyFile("backup/BAD.DB", "X.DB"), kIoError);
  EXPECT_EQ(RecMgrCheckFile("LIVE.DB"), kOk);

  // Rename: not onto another file; then the old name is gone.
  EXPECT_EQ(RecMgrRenameFile("LIVE.DB", "backup/live.db"), kFileAlreadyExists);
  EXPECT_EQ(RecMgrRenameFile("LIVE.DB", "backup/BAD.DB"), kFileAlreadyExists);
  ASSERT_EQ(RecMgrRenameFile("LIVE.DB", "renamed.db"), kOk);
  EXPECT_TRUE(fs::exists("RENAMED.DB"));
  EXPECT_EQ(f.Open("LIVE.DB"), kFileNotFound);
  ASSERT_EQ(f.Open("RENAMED.DB"), kOk);
  EXPECT_EQ(f.Count(), 50u);
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(RecMgrDeleteFile("renamed.DB"), kOk);
  EXPECT_FALSE(fs::exists("RENAMED.DB"));
  EXPECT_EQ(RecMgrDeleteFile("RENAMED.DB"), kOk);
}

// Two processes insert into and read one file at the same time.
TEST_F(RecMgr, TwoProcessesShareAFile) {
  ASSERT_EQ(Create("SHARED.DB", kPlain), kOk);
  constexpr int kEach = 400;
  auto work = [](int parity) {
    File f;
    if (f.Open("SHARED.DB") != kOk) return 1;
    Bytes r;
    for (int i = 0; i < kEach; ++i) {
      const int32_t id = 2 * i + parity;
      if (f.Insert(PlainRec(id, parity ? "ODD" : "EVEN")) != kOk) return 2;
      if (f.Get(kGetEqual, r, 0, LE(id)) != kOk || IdOf(r) != id) return 3;
      if (i % 50 == 0) {  // a walk over what both have written so far
        int32_t last = -1;
        for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) {
          if (IdOf(r) <= last) return 4;
          last = IdOf(r);
        }
      }
    }
    return f.Close() == kOk ? 0 : 5;
  };
  const pid_t pid = fork();
  if (pid == 0) _exit(work(1));
  EXPECT_EQ(work(0), 0);
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  File f;
  ASSERT_EQ(f.Open("SHARED.DB"), kOk);
  EXPECT_EQ(f.Count(), 2u * kEach);
  Bytes r;
  int n = 0;
  for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) EXPECT_EQ(IdOf(r), n++);
  EXPECT_EQ(n, 2 * kEach);
}

// Threads of one process, each with its own position block.
TEST_F(RecMgr, ThreadsWithTheirOwnBlocks) {
  ASSERT_EQ(Create("THREADS.DB", kPlain), kOk);
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &failures] {
      File f;
      if (f.Open("THREADS.DB") != kOk) ++failures[t];
      Bytes r;
      for (int32_t i = 0; i < 100; ++i) {
        const int32_t id = t * 1000 + i;
        if (f.Insert(PlainRec(id, "T")) != kOk || f.Get(kGetEqual, r, 0, LE(id)) != kOk) ++failures[t];
      }
      f.Close();
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures, std::vector<int>(4, 0));
  File f;
  ASSERT_EQ(f.Open("THREADS.DB"), kOk);
  EXPECT_EQ(f.Count(), 400u);
}

// A writer that holds the file longer than the busy timeout gets kFileInUse.
TEST_F(RecMgr, BusyFileAnswersInUse) {
  ASSERT_EQ(RecMgrSetBusyTimeout(100), kOk);
  EXPECT_EQ(RecMgrSetBusyTimeout(-1), kInvalidOperation);
  ASSERT_EQ(Create("BUSY.DB", kPlain), kOk);
  File f;
  ASSERT_EQ(f.Open("BUSY.DB"), kOk);
  ASSERT_EQ(f.Insert(PlainRec(1, "A")), kOk);
  ASSERT_EQ(f.Close(), kOk);  // a child must not share its parent's open files
  testsupport::HeldFile held("BUSY.DB");
  ASSERT_TRUE(held.Held());
  ASSERT_EQ(f.Open("BUSY.DB"), kOk);
  EXPECT_EQ(f.Insert(PlainRec(2, "B")), kFileInUse);
  Bytes r;
  EXPECT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(1)), kOk);  // readers go on
  held.Release();
  EXPECT_EQ(f.Insert(PlainRec(2, "B")), kOk);
}

namespace {

// Kills a child made by fork() again and again, each time at a moment
// chosen by `seed`: after it reported between 1 and `maxReports` numbers
// through the pipe and, in every other round, a pause of up to `maxPauseUs`.
// `child(round, fd)` writes until killed; `onReport` takes every number
// reported, also those in the pipe at the kill.
void KillWhileWriting(int rounds, unsigned seed, size_t maxReports, unsigned maxPauseUs,
                      const std::function<int(int, int)>& child, const std::function<void(int32_t)>& onReport) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      _exit(child(round, fds[1]));
    }
    close(fds[1]);
    const size_t before = rng() % maxReports + 1;
    int32_t n;
    size_t got = 0;
    while (got < before && read(fds[0], &n, sizeof n) == sizeof n) {
      onReport(n);
      ++got;
    }
    if (round % 2) usleep(rng() % maxPauseUs);
    kill(pid, SIGKILL);
    while (read(fds[0], &n, sizeof n) == sizeof n) onReport(n);
    close(fds[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    ASSERT_TRUE(WIFSIGNALED(st)) << "child ended on its own: " << WEXITSTATUS(st);
  }
}

}  // namespace

// A child killed while inserting, again and again: every insert it was
// answered 0 for is there, and the files stay sound.
TEST_F(RecMgr, KilledWritersLoseNothing) {
  const char* names[2] = {"KILL1.DB", "KILL2.DB"};
  for (const char* n : names) ASSERT_EQ(Create(n, kPlain), kOk);
  std::set<int32_t> reported[2];
  constexpr int kRounds = 24;
  KillWhileWriting(
      kRounds, 42, 150, 3000,
      [&](int round, int fd) {
        File files[2];
        for (int i = 0; i < 2; ++i)
          if (files[i].Open(names[i]) != kOk) return 1;
        for (int32_t n = 0;; ++n) {
          const int32_t id = round * 100000 + n;
          const std::string name = "R" + std::to_string(n % 7);
          const int s = files[n % 2].Insert(PlainRec(id, name, static_cast<uint8_t>(n)));
          if (s != kOk) return 10 + s;
          if (write(fd, &id, sizeof id) != sizeof id) return 2;
        }
      },
      [&](int32_t id) { reported[(id % 100000) % 2].insert(id); });
  if (HasFatalFailure()) return;
  EXPECT_GT(reported[0].size() + reported[1].size(), size_t{kRounds});
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(RecMgrCheckFile(names[i]), kOk);
    File f;
    ASSERT_EQ(f.Open(names[i]), kOk);
    const uint32_t count = f.Count();
    EXPECT_GE(count, reported[i].size());
    EXPECT_LE(count, reported[i].size() + kRounds);  // at most one answered but not reported per kill
    Bytes r;
    size_t missing = 0;
    for (int32_t id : reported[i])
      if (f.Get(kGetEqual, r, 0, LE(id)) != kOk) ++missing;
    EXPECT_EQ(missing, 0u);
  }
}

// ---- A closed file's connection kept for the next Open ----

namespace {

// Another process, made by fork() at once, that does `work` when told to:
// so that it shares nothing this process sets up in between.
class OtherProcess {
 public:
  explicit OtherProcess(const std::function<int()>& work) {
    if (pipe(m_go) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      char b;
      _exit(read(m_go[0], &b, 1) == 1 ? work() : 99);
    }
  }
  ~OtherProcess() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    close(m_go[0]);
    close(m_go[1]);
  }
  // Lets it do the work; answers its result (0 for success).
  int Run() {
    int st = 0;
    const bool ok = m_pid > 0 && write(m_go[1], "g", 1) == 1 && waitpid(m_pid, &st, 0) == m_pid;
    m_pid = -1;
    return ok && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

 private:
  pid_t m_pid = -1;
  int m_go[2] = {-1, -1};
};

// Runs `work` in a child made by fork() now; answers its result.
int InChild(const std::function<int()>& work) { return OtherProcess(work).Run(); }

// The ids of a file's records in key order; {-1} when it cannot be read.
std::vector<int32_t> Ids(const std::string& name) {
  File f;
  if (f.Open(name) != kOk) return {-1};
  std::vector<int32_t> ids;
  Bytes r;
  for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) ids.push_back(IdOf(r));
  f.Close();
  return ids;
}

// A file with the records of these ids.
int Fill(const std::string& name, std::initializer_list<int32_t> ids, const Bytes& spec = kPlain) {
  if (int s = Create(name, spec)) return s;
  File f;
  if (int s = f.Open(name)) return s;
  for (int32_t id : ids)
    if (int s = f.Insert(PlainRec(id, "R"))) return s;
  return f.Close();
}

// The descriptors of this process, all or those on the file (or its log
// and index).
size_t OpenDescriptors(const std::string& name = "") {
  const std::string path = name.empty() ? "" : (fs::current_path() / name).string();
  size_t n = 0;
  for (auto it = fs::directory_iterator("/proc/self/fd"); it != fs::directory_iterator(); ++it) {
    std::error_code ec;
    const std::string target = fs::read_symlink(it->path(), ec).string();
    if (path.empty() || target.rfind(path, 0) == 0) ++n;
  }
  return n;
}

}  // namespace

// Whole-file work between a Close and the next Open, here or in another
// process: the Open sees the file now at the name, never the one it closed.
// Renaming away and back keeps the file but not its index of the log; the
// other process then writes through its own.
TEST_F(RecMgr, WholeFileWorkBetweenCloseAndOpenIsSeen) {
  struct Case {
    const char* what;
    std::function<int()> work;  // with SAME.DB closed here
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"replaced by a backup", [] { return RecMgrReplaceFile("SAME.DB", "backup.db"); }, {100, 101}},
      {"deleted and created again",
       [] {
         if (int s = RecMgrDeleteFile("SAME.DB")) return s;
         return Fill("SAME.DB", {7});
       },
       {7}},
      {"renamed, another file given its name",
       [] {
         if (int s = RecMgrRenameFile("SAME.DB", "AWAY.DB")) return s;
         return RecMgrCopyFile("backup.db", "SAME.DB");
       },
       {100, 101}},
      {"renamed away and back, then written",
       [] {
         if (int s = RecMgrRenameFile("SAME.DB", "AWAY.DB")) return s;
         if (int s = RecMgrRenameFile("AWAY.DB", "SAME.DB")) return s;
         File f;
         if (int s = f.Open("SAME.DB")) return s;
         if (int s = f.Insert(PlainRec(50, "BACK"))) return s;
         return f.Close();
       },
       {1, 2, 3, 50}},
  };
  // In another process, also with this session ended before the next Open.
  enum Where { kHere, kOtherProcess, kOtherThenStop, kChildAfterClose };
  const char* const whereText[] = {" here", " in another process", " in another process, then Stop",
                                   " in a child made after the Close"};
  for (const Where where : {kHere, kOtherProcess, kOtherThenStop, kChildAfterClose}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + whereText[where]);
      RecMgrDeleteFile("AWAY.DB");
      ASSERT_EQ(Fill("backup.db", {100, 101}), kOk);
      ASSERT_EQ(Fill("SAME.DB", {1, 2, 3}), kOk);
      OtherProcess other(c.work);
      ASSERT_EQ(Ids("SAME.DB"), (std::vector<int32_t>{1, 2, 3}));  // read, closed
      ASSERT_EQ(where == kHere ? c.work() : where == kChildAfterClose ? InChild(c.work) : other.Run(), 0);
      if (where == kOtherThenStop) RecMgrStop();
      EXPECT_EQ(Ids("SAME.DB"), c.expected);
      File f;
      ASSERT_EQ(f.Open("SAME.DB"), kOk);  // and it works on as that file
      ASSERT_EQ(f.Insert(PlainRec(999, "MORE")), kOk);
      ASSERT_EQ(f.Close(), kOk);
      EXPECT_EQ(RecMgrCheckFile("SAME.DB"), kOk);
      EXPECT_EQ(Ids("SAME.DB").back(), 999);
    }
  }
}

// Another process's work after our Close: its whole-file work is not
// refused, its records are seen at our next Open, and so is a file it
// created afresh with another specification. At the end of the session the
// file is self-contained again.
TEST_F(RecMgr, AnotherProcessAfterOurClose) {
  ASSERT_EQ(Fill("SHARE.DB", {1, 2, 3, 4}), kOk);
  OtherProcess writer([] {
    if (RecMgrCopyFile("SHARE.DB", "COPY.DB") != kOk) return 1;
    File f;
    Bytes r;
    if (f.Open("SHARE.DB") != kOk || f.Insert(PlainRec(5, "NEW")) != kOk) return 2;
    if (f.Get(kGetEqual, r, 0, LE<int32_t>(2)) != kOk || f.Delete() != kOk) return 3;
    if (f.Get(kGetEqual, r, 0, LE<int32_t>(3)) != kOk) return 4;
    r[20] = 0x33;
    if (f.Update(r) != kOk) return 5;
    return f.Close() == kOk ? 0 : 6;
  });
  OtherProcess creator([] { return Create("SHARE.DB", Spec(16, {{{1, 2}}})); });
  ASSERT_EQ(Ids("SHARE.DB"), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(writer.Run(), 0);
  EXPECT_EQ(Ids("SHARE.DB"), (std::vector<int32_t>{1, 3, 4, 5}));
  File f;
  Bytes r;
  ASSERT_EQ(f.Open("SHARE.DB"), kOk);
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(3)), kOk);
  EXPECT_EQ(r[20], 0x33);
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(Ids("COPY.DB"), (std::vector<int32_t>{1, 2, 3, 4}));

  // Re-created in place with another layout while we had it closed.
  EXPECT_EQ(creator.Run(), 0);
  ASSERT_EQ(f.Open("SHARE.DB"), kOk);
  EXPECT_EQ(f.Count(), 0u);
  EXPECT_EQ(f.Insert(Bytes(32, 1)), kOk);  // stored at the new record length
  ASSERT_EQ(f.Get(kGetFirst, r, 0), kOk);
  EXPECT_EQ(r.size(), 16u);
  ASSERT_EQ(f.Close(), kOk);

  // A child made now holds nothing of the file: its parent's closed files
  // are not handed down.
  EXPECT_GT(OpenDescriptors("SHARE.DB"), 0u);
  EXPECT_EQ(InChild([] { return static_cast<int>(OpenDescriptors("SHARE.DB")); }), 0);

  RecMgrStop();
  EXPECT_EQ(OpenDescriptors("SHARE.DB"), 0u);
  for (const char* p : {"SHARE.DB-wal", "SHARE.DB-shm"}) EXPECT_FALSE(fs::exists(p)) << p;
}

// Many files opened and closed one after another: what is kept for them
// stays bounded, and the end of the session lets go of all of it.
TEST_F(RecMgr, ClosedFilesKeepBoundedResources) {
  const size_t before = OpenDescriptors();
  for (int i = 0; i < 150; ++i) {
    const std::string name = "MANY" + std::to_string(i) + ".DB";
    ASSERT_EQ(Fill(name, {i}), kOk);
    ASSERT_EQ(Ids(name), std::vector<int32_t>{i});
  }
  EXPECT_LE(OpenDescriptors(), before + 4 * 64);
  for (int i = 0; i < 150; i += 7) EXPECT_EQ(Ids("MANY" + std::to_string(i) + ".DB"), std::vector<int32_t>{i});
  RecMgrStop();
  EXPECT_EQ(OpenDescriptors(), before);
  EXPECT_FALSE(fs::exists("MANY149.DB-wal"));
}

// ---- Changes by others between a read and a write ----

// Four processes add 1 to shared counters by Get Equal + Update, reading
// again whenever the Update answers kConflict: every increment answered 0
// is in the counters afterwards.
TEST_F(RecMgr, ConcurrentIncrementsLoseNothing) {
  constexpr int kCounters = 5, kProcesses = 4, kEach = 2500;
  ASSERT_EQ(Fill("COUNTER.DB", {0, 1, 2, 3, 4}), kOk);
  std::vector<std::unique_ptr<OtherProcess>> workers;
  for (int p = 0; p < kProcesses; ++p)
    workers.push_back(std::make_unique<OtherProcess>([p] {
      File f;
      if (f.Open("COUNTER.DB") != kOk) return 1;
      Bytes r;
      for (int i = 0; i < kEach; ++i) {
        const int32_t id = (i + p) % kCounters;
        for (;;) {
          if (f.Get(kGetEqual, r, 0, LE(id)) != kOk) return 2;
          int32_t n;
          std::memcpy(&n, r.data() + 24, 4);
          ++n;
          std::memcpy(r.data() + 24, &n, 4);
          const int s = f.Update(r);
          if (s == kOk) break;
          if (s != kConflict && s != kFileInUse) return 3;
        }
      }
      return f.Close() == kOk ? 0 : 4;
    }));
  std::vector<std::thread> runs;
  std::vector<int> results(kProcesses, -1);
  for (int p = 0; p < kProcesses; ++p) runs.emplace_back([&, p] { results[p] = workers[p]->Run(); });
  for (auto& t : runs) t.join();
  EXPECT_EQ(results, std::vector<int>(kProcesses, 0));
  File f;
  ASSERT_EQ(f.Open("COUNTER.DB"), kOk);
  Bytes r;
  int64_t total = 0;
  for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) {
    int32_t n;
    std::memcpy(&n, r.data() + 24, 4);
    total += n;
  }
  EXPECT_EQ(total, int64_t{kProcesses} * kEach) << "lost " << int64_t{kProcesses} * kEach - total;
}

// A record changed, re-keyed or deleted by another block (of this process
// or another) since this block read it: Update and Delete answer kConflict
// and write nothing; read again, the record takes the write.
TEST_F(RecMgr, WritesOfARecordChangedSinceItWasRead) {
  struct Case {
    const char* what;
    bool otherProcess;
    std::function<int(File&)> change;  // on the record with id 2, current in the block
    bool gone;
  };
  const std::vector<Case> cases = {
      {"bytes changed", false, [](File& g) { return g.Update(PlainRec(2, "B", 1)); }, false},
      {"key changed", false, [](File& g) { return g.Update(PlainRec(2, "C"), 1); }, false},
      {"changed and changed back", false,
       [](File& g) {
         if (int s = g.Update(PlainRec(2, "B", 1))) return s;
         return g.Update(PlainRec(2, "B"));
       },
       false},
      {"deleted", false, [](File& g) { return g.Delete(); }, true},
      {"bytes changed in another process", true, [](File& g) { return g.Update(PlainRec(2, "B", 2)); }, false},
      {"deleted in another process", true, [](File& g) { return g.Delete(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Fill("SEEN.DB", {1, 2, 3}), kOk);
    auto change = [&c] {
      File g;
      Bytes r;
      if (g.Open("SEEN.DB") || g.Get(kGetEqual, r, 0, LE<int32_t>(2))) return -1;
      return c.change(g);
    };
    OtherProcess other(change);
    File f;
    Bytes r;
    ASSERT_EQ(f.Open("SEEN.DB"), kOk);
    ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
    ASSERT_EQ(c.otherProcess ? other.Run() : change(), 0);
    EXPECT_EQ(f.Update(PlainRec(2, "MINE", 9)), kConflict);
    EXPECT_EQ(f.Update(r), kConflict);  // even with the bytes it read
    EXPECT_EQ(f.Delete(), kConflict);
    const int again = f.Get(kGetEqual, r, 0, LE<int32_t>(2));
    if (c.gone) {
      EXPECT_EQ(again, kKeyNotFound);
      EXPECT_EQ(Ids("SEEN.DB"), (std::vector<int32_t>{1, 3}));
    } else {
      ASSERT_EQ(again, kOk);
      EXPECT_NE(r[20], 9);
      ASSERT_EQ(f.Update(r), kOk);  // the same bytes: nothing to write
      ASSERT_EQ(f.Update(PlainRec(2, "MINE", 9), 1), kOk);
      ASSERT_EQ(f.Update(PlainRec(2, "MINE", 10), 1), kOk);  // its own writes keep it current
      ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
      EXPECT_EQ(r[20], 10);
      EXPECT_EQ(f.Delete(), kOk);
    }
    ASSERT_EQ(f.Close(), kOk);
  }
}

namespace {

// Records with a unique id (key 0) and a group number (key 1, duplicates,
// modifiable, 2-byte integer at 13), named by the text at 5.
const Bytes kGroups = Spec(32, {{{1, 4, 0, kInteger}}, {{13, 2, kDuplicates | kModifiable, kInteger}}});
Bytes GroupRec(int32_t id, const std::string& name, int16_t group) {
  return Rec(32, {{0, LE(id)}, {4, Str(name, 8)}, {12, LE(group)}});
}
std::string NameOf(const Bytes& r) { return std::string(reinterpret_cast<const char*>(r.data()) + 4, 2); }

// The names in the order of the group key, forwards or backwards.
std::string WalkGroups(File& f, bool backwards = false) {
  std::string out;
  Bytes r;
  for (int s = f.Get(backwards ? kGetLast : kGetFirst, r, 1); s == kOk; s = f.Get(backwards ? kGetPrevious : kGetNext, r, 1))
    out += (out.empty() ? "" : " ") + NameOf(r);
  return out;
}

}  // namespace

// A record whose duplicate key changes joins its new group at the end, as a
// record inserted then would; other changes keep its place.
TEST_F(RecMgr, ChangedDuplicateKeyGoesToTheEndOfItsGroup) {
  ASSERT_EQ(Create("GROUPS.DB", kGroups), kOk);
  File f;
  ASSERT_EQ(f.Open("GROUPS.DB"), kOk);
  ASSERT_EQ(f.Insert(GroupRec(1, "AA", 20)), kOk);
  ASSERT_EQ(f.Insert(GroupRec(2, "BB", 10)), kOk);
  ASSERT_EQ(f.Insert(GroupRec(3, "CC", 20)), kOk);
  ASSERT_EQ(f.Insert(GroupRec(4, "DD", 10)), kOk);
  EXPECT_EQ(WalkGroups(f), "BB DD AA CC");

  Bytes r;
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(3)), kOk);
  ASSERT_EQ(f.Update(GroupRec(3, "CC", 10), 1), kOk);
  ASSERT_EQ(f.Get(kGetNext, r, 1), kOk);  // on from its new place
  EXPECT_EQ(NameOf(r), "AA");
  EXPECT_EQ(WalkGroups(f), "BB DD CC AA");
  EXPECT_EQ(WalkGroups(f, true), "AA CC DD BB");
  ASSERT_EQ(f.Get(kGetEqual, r, 1, LE<int16_t>(10)), kOk);
  EXPECT_EQ(NameOf(r), "BB");
  ASSERT_EQ(f.Get(kGetLessOrEqual, r, 1, LE<int16_t>(10)), kOk);
  EXPECT_EQ(NameOf(r), "CC");

  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
  r[20] = 7;  // not a key: BB keeps its place
  ASSERT_EQ(f.Update(r), kOk);
  ASSERT_EQ(f.Insert(GroupRec(5, "EE", 10)), kOk);
  EXPECT_EQ(WalkGroups(f), "BB DD CC EE AA");
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(2)), kOk);
  ASSERT_EQ(f.Update(GroupRec(2, "BB", 20)), kOk);  // to a group that has members
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(4)), kOk);
  ASSERT_EQ(f.Update(GroupRec(4, "DD", 30)), kOk);  // to a new group
  EXPECT_EQ(WalkGroups(f), "CC EE AA BB DD");
  EXPECT_EQ(RecMgrCheckFile("GROUPS.DB"), kOk);
}

namespace {

// The stored form of the keys of kGroups, as the first format had them.
Bytes StoredInt(const Bytes& le) {
  Bytes b(le.rbegin(), le.rend());
  b[0] ^= 0x80;
  return b;
}

// A table file as the first format of the record manager wrote it: no
// change counter, no places in groups.
void WriteFirstFormatFile(const std::string& name, const std::vector<Bytes>& records) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
  const char* schema =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE meta(spec BLOB NOT NULL);"
      "CREATE TABLE r(id INTEGER PRIMARY KEY,d BLOB NOT NULL,k0 BLOB NOT NULL,k1 BLOB NOT NULL);"
      "CREATE UNIQUE INDEX r_k0 ON r(k0);"
      "CREATE INDEX r_k1 ON r(k1);"
      "PRAGMA application_id=1364348209;"
      "PRAGMA user_version=1;";
  ASSERT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO meta(spec) VALUES(?1)", -1, &st, nullptr), SQLITE_OK);
  Bytes spec = kGroups;
  sqlite3_bind_blob(st, 1, spec.data(), static_cast<int>(spec.size()), SQLITE_STATIC);
  ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO r(d,k0,k1) VALUES(?1,?2,?3)", -1, &st, nullptr), SQLITE_OK);
  for (const Bytes& r : records) {
    const Bytes k0 = StoredInt(Bytes(r.begin(), r.begin() + 4)), k1 = StoredInt(Bytes(r.begin() + 12, r.begin() + 14));
    sqlite3_bind_blob(st, 1, r.data(), static_cast<int>(r.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, k0.data(), static_cast<int>(k0.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 3, k1.data(), static_cast<int>(k1.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

int UserVersion(const std::string& name) {
  sqlite3* db = nullptr;
  int version = -1;
  if (sqlite3_open(name.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return version;
}

}  // namespace

// A file the first format wrote opens: its records keep their order, and it
// takes the new rules from then on.
TEST_F(RecMgr, FirstFormatFilesOpenAndKeepTheirOrder) {
  WriteFirstFormatFile("OLD.DB", {GroupRec(1, "AA", 20), GroupRec(2, "BB", 10), GroupRec(3, "CC", 20),
                                  GroupRec(4, "DD", 10)});
  EXPECT_EQ(RecMgrCheckFile("OLD.DB"), kOk);
  File f, g;
  ASSERT_EQ(f.Open("OLD.DB"), kOk);
  EXPECT_EQ(UserVersion("OLD.DB"), 3);
  EXPECT_EQ(WalkGroups(f), "BB DD AA CC");
  ASSERT_EQ(f.Insert(GroupRec(5, "EE", 10)), kOk);
  Bytes r;
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(3)), kOk);
  ASSERT_EQ(f.Update(GroupRec(3, "CC", 10)), kOk);
  EXPECT_EQ(WalkGroups(f), "BB DD EE CC AA");
  ASSERT_EQ(g.Open("OLD.DB"), kOk);
  ASSERT_EQ(f.Get(kGetEqual, r, 0, LE<int32_t>(1)), kOk);
  ASSERT_EQ(g.Get(kGetEqual, r, 0, LE<int32_t>(1)), kOk);
  ASSERT_EQ(g.Update(GroupRec(1, "AA", 21)), kOk);
  EXPECT_EQ(f.Update(GroupRec(1, "AA", 22)), kConflict);
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(g.Close(), kOk);
  RecMgrStop();
  EXPECT_EQ(RecMgrCheckFile("OLD.DB"), kOk);
  ASSERT_EQ(f.Open("OLD.DB"), kOk);
  EXPECT_EQ(WalkGroups(f), "BB DD EE CC AA");
}

// ---- Transactions ----

namespace {

int Tx(uint16_t op) {
  uint8_t scratch[kPositionBlockSize] = {};
  uint32_t len = 0;
  return RecMgrCall(op, scratch, scratch, &len, scratch, 0, 0);
}

}  // namespace

// What Begin, End and Abort answer out of turn, and the whole-file work a
// transaction refuses.
TEST_F(RecMgr, TransactionStatuses) {
  ASSERT_EQ(Fill("T.DB", {1}), kOk);
  EXPECT_EQ(Tx(kEndTransaction), kNoTransaction);
  EXPECT_EQ(Tx(kAbortTransaction), kNoTransaction);
  ASSERT_EQ(Tx(kBeginTransaction), kOk);
  EXPECT_EQ(Tx(kBeginTransaction), kTransactionActive);
  EXPECT_EQ(Create("T2.DB", kPlain), kNotAllowedInTransaction);
  EXPECT_EQ(RecMgrCopyFile("T.DB", "C.DB"), kNotAllowedInTransaction);
  EXPECT_EQ(RecMgrReplaceFile("T.DB", "C.DB"), kNotAllowedInTransaction);
  EXPECT_EQ(RecMgrRenameFile("T.DB", "C.DB"), kNotAllowedInTransaction);
  EXPECT_EQ(RecMgrDeleteFile("T.DB"), kNotAllowedInTransaction);
  EXPECT_EQ(RecMgrCheckFile("T.DB"), kOk);  // reads only
  EXPECT_FALSE(fs::exists("T2.DB"));
  EXPECT_FALSE(fs::exists("C.DB"));
  EXPECT_EQ(Tx(kEndTransaction), kOk);
  EXPECT_EQ(Tx(kEndTransaction), kNoTransaction);
  EXPECT_EQ(RecMgrCopyFile("T.DB", "C.DB"), kOk);
  ASSERT_EQ(Tx(kBeginTransaction), kOk);
  EXPECT_EQ(Tx(kAbortTransaction), kOk);
  EXPECT_EQ(Tx(kAbortTransaction), kNoTransaction);
}

// A transaction that grows its file's log past the bound (an update's long
// section): End leaves the log to the record manager's thread, which folds
// it into the file with no further call on it, while the file stays open.
// Right after such an End a child made by fork() reads the whole file, and
// Copy and Delete are not refused for the fold-in under way.
TEST_F(RecMgr, LongTransactionsLogIsFoldedInBehindItsEnd) {
  const Bytes spec = Spec(1000, {{{1, 4, 0, kInteger}}});
  ASSERT_EQ(Create("BIG.DB", spec), kOk);
  File f;
  ASSERT_EQ(f.Open("BIG.DB"), kOk);
  constexpr int32_t kRecords = 20000;  // 20 MB of records, past the log's 16 MB
  auto write = [&](int32_t from) {
    ASSERT_EQ(Tx(kBeginTransaction), kOk);
    for (int32_t id = from; id < from + kRecords; ++id) ASSERT_EQ(f.Insert(Rec(1000, {{0, LE(id)}})), kOk);
    ASSERT_EQ(Tx(kEndTransaction), kOk);
  };
  write(0);
  if (HasFatalFailure()) return;
  auto count = [](const char* name) {
    File c;
    const uint32_t n = c.Open(name) == kOk ? c.Count() : 0;
    c.Close();
    return n;
  };
  EXPECT_EQ(InChild([&] { return count("BIG.DB") == static_cast<uint32_t>(kRecords) ? 0 : 1; }), 0);
  bool folded = false;
  for (int i = 0; i < 600 && !folded; ++i) {
    folded = fs::file_size("BIG.DB") >= static_cast<uintmax_t>(kRecords) * 1000;
    if (!folded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(folded) << fs::file_size("BIG.DB");

  write(kRecords);
  if (HasFatalFailure()) return;
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(RecMgrCopyFile("BIG.DB", "COPY.DB"), kOk);
  EXPECT_EQ(count("COPY.DB"), static_cast<uint32_t>(2 * kRecords));
  ASSERT_EQ(f.Open("COPY.DB"), kOk);
  write(2 * kRecords);
  if (HasFatalFailure()) return;
  ASSERT_EQ(f.Close(), kOk);
  EXPECT_EQ(RecMgrDeleteFile("COPY.DB"), kOk);
  EXPECT_FALSE(fs::exists("COPY.DB"));
}

// The writes of a transaction: seen by its own blocks at once, by other
// processes only after End, undone by Abort, Stop or Reset; a file closed
// inside the transaction stays part of it.
TEST_F(RecMgr, TransactionCommitsTogetherOrNotAtAll) {
  ASSERT_EQ(Fill("HEAD.DB", {1, 2}), kOk);
  ASSERT_EQ(Fill("LINE.DB", {10, 20}), kOk);
  std::vector<std::unique_ptr<OtherProcess>> readers;
  for (int i = 0; i < 3; ++i)
    readers.push_back(std::make_unique<OtherProcess>([] {
      const bool before = Ids("HEAD.DB") == std::vector<int32_t>{1, 2} && Ids("LINE.DB") == std::vector<int32_t>{10, 20};
      if (!before) return 1;
      // The header's file, closed inside the transaction, is still held.
      return RecMgrCopyFile("HEAD.DB", "COPY.DB") == kFileInUse ? 0 : 2;
    }));
  // The files opened and, in a transaction, the writes: a header inserted
  // and one updated, lines through two blocks of one file, one deleted, the
  // header's file closed before the end.
  auto write = [](File& head, File& line, File& line2) {
    if (head.Open("HEAD.DB") || line.Open("LINE.DB") || line2.Open("LINE.DB")) return -1;
    if (Tx(kBeginTransaction)) return -2;
    Bytes r;
    if (head.Insert(PlainRec(3, "NEW")) || line.Insert(PlainRec(30, "NEW"))) return 1;
    if (line2.Get(kGetEqual, r, 0, LE<int32_t>(30)) || line2.Update(PlainRec(30, "NEW", 5))) return 2;
    if (line2.Get(kGetEqual, r, 0, LE<int32_t>(10)) || line2.Delete()) return 3;
    if (head.Get(kGetEqual, r, 0, LE<int32_t>(1)) || head.Update(PlainRec(1, "R", 6))) return 4;
    if (line.Get(kGetEqual, r, 0, LE<int32_t>(30)) || r[20] != 5) return 5;
    return head.Close();
  };
  for (uint16_t undo : {kAbortTransaction, kStop, kReset}) {
    SCOPED_TRACE(undo);
    File head, line, line2;
    ASSERT_EQ(write(head, line, line2), 0);
    EXPECT_EQ(Ids("HEAD.DB"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Ids("LINE.DB"), (std::vector<int32_t>{20, 30}));
    EXPECT_EQ(readers[0]->Run(), 0);
    readers.erase(readers.begin());
    EXPECT_EQ(Tx(undo), kOk);
    EXPECT_EQ(Tx(kAbortTransaction), kNoTransaction);
    EXPECT_EQ(Ids("HEAD.DB"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Ids("LINE.DB"), (std::vector<int32_t>{10, 20}));
    Bytes r;
    ASSERT_EQ(line.Open("LINE.DB"), kOk);
    ASSERT_EQ(line.Get(kGetEqual, r, 0, LE<int32_t>(10)), kOk);
    ASSERT_EQ(line.Close(), kOk);
  }
  OtherProcess after([] {
    return Ids("HEAD.DB") == std::vector<int32_t>{1, 2, 3} && Ids("LINE.DB") == std::vector<int32_t>{20, 30} ? 0 : 1;
  });
  OtherProcess later([] {
    File f;
    Bytes r;
    return f.Open("HEAD.DB") || f.Get(kGetEqual, r, 0, LE<int32_t>(1)) ? -1 : r[20];
  });
  File head, line, line2;
  ASSERT_EQ(write(head, line, line2), 0);
  ASSERT_EQ(Tx(kEndTransaction), kOk);
  EXPECT_EQ(after.Run(), 0);
  Bytes r;
  ASSERT_EQ(head.Open("HEAD.DB"), kOk);
  ASSERT_EQ(head.Get(kGetEqual, r, 0, LE<int32_t>(1)), kOk);
  EXPECT_EQ(r[20], 6);
  // The blocks go on after the End, each write on its own again.
  ASSERT_EQ(head.Update(PlainRec(1, "R", 7)), kOk);
  EXPECT_EQ(later.Run(), 7);
}

namespace {

// The child's transactions in the kill loops: a header n in ORDER.DB and
// the count of headers (record -1) updated there; in ORDRITEM.DB lines
// 0..k-1 of n inserted, line 0 deleted again and line 1 updated (fill 7).
// So every kind of write is in both files' parts.
int LinesOf(int32_t n) { return 2 + n % 9; }
int32_t LineId(int32_t n, int j) { return n * 16 + j; }

int WriteTransaction(File& head, File& line, int32_t n) {
  Bytes r;
  if (int s = Tx(kBeginTransaction)) return s;
  if (int s = head.Insert(PlainRec(n, "HEAD"))) return s;
  for (int j = 0; j < LinesOf(n); ++j)
    if (int s = line.Insert(PlainRec(LineId(n, j), "LINE"))) return s;
  if (int s = line.Get(kGetEqual, r, 0, LE(LineId(n, 0)))) return s;
  if (int s = line.Delete()) return s;
  if (int s = line.Get(kGetEqual, r, 0, LE(LineId(n, 1)))) return s;
  if (int s = line.Update(PlainRec(LineId(n, 1), "LINE", 7))) return s;
  if (int s = head.Get(kGetEqual, r, 0, LE<int32_t>(-1))) return s;
  int32_t count;
  std::memcpy(&count, r.data() + 24, 4);
  ++count;
  std::memcpy(r.data() + 24, &count, 4);
  if (int s = head.Update(r)) return s;
  return Tx(kEndTransaction);
}

// The kills aimed between the two files' commits: the child's hook kills
// it at the End it was told.
std::atomic<int> g_killAtEnd{0};
void KillBetweenCommits(int, int) {
  if (--g_killAtEnd == 0) kill(getpid(), SIGKILL);
}

// Every transaction whose header is there has all of its lines as written,
// every group of lines has its header, the count is the number of headers,
// and every transaction answered 0 is there.
void ExpectWholeTransactions(const std::set<int32_t>& reported) {
  EXPECT_EQ(RecMgrCheckFile("ORDER.DB"), kOk);
  EXPECT_EQ(RecMgrCheckFile("ORDRITEM.DB"), kOk);
  const std::vector<int32_t> heads = Ids("ORDER.DB");
  ASSERT_FALSE(heads.empty());
  ASSERT_EQ(heads.front(), -1);
  const std::set<int32_t> headSet(heads.begin() + 1, heads.end());
  std::map<int32_t, std::set<int>> lines;
  File f;
  ASSERT_EQ(f.Open("ORDRITEM.DB"), kOk);
  Bytes r;
  for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) {
    const int32_t id = IdOf(r);
    lines[id / 16].insert(id % 16);
    if (id % 16 == 1) {
      EXPECT_EQ(r[20], 7) << "line 1 of " << id / 16 << " lacks its update";
    }
  }
  int mixed = 0;
  for (int32_t n : headSet) {
    std::set<int> expected;
    for (int j = 1; j < LinesOf(n); ++j) expected.insert(j);
    if (lines[n] != expected) ++mixed;
  }
  for (const auto& [n, js] : lines)
    if (!headSet.count(n)) ++mixed;
  EXPECT_EQ(mixed, 0) << "transactions in one file but not in the other";
  File h;
  ASSERT_EQ(h.Open("ORDER.DB"), kOk);
  ASSERT_EQ(h.Get(kGetEqual, r, 0, LE<int32_t>(-1)), kOk);
  int32_t count;
  std::memcpy(&count, r.data() + 24, 4);
  EXPECT_EQ(count, static_cast<int32_t>(headSet.size()));
  size_t missing = 0;
  for (int32_t n : reported) missing += headSet.count(n) == 0;
  EXPECT_EQ(missing, 0u) << "transactions answered 0 that are not there";
}

}  // namespace

// A child killed again and again while it writes transactions over two
// files: at a random moment (two thirds of the kills) or between the two
// files' commits of its End (a third). Every transaction ends up in both
// files or in neither; the next child, or this process, finishes the
// half-committed ones when it opens the files. Without that, the kills
// between the commits leave lines without their header.
TEST_F(RecMgr, KilledInsideTransactionsLeavesWholeTransactions) {
  ASSERT_EQ(Fill("ORDER.DB", {-1}), kOk);  // -1: the count of headers, at 24
  ASSERT_EQ(Create("ORDRITEM.DB", kPlain), kOk);
  std::set<int32_t> reported;
  constexpr int kRounds = 420;
  int aimed = 0;
  std::mt19937 pick(7);
  std::vector<int> killAt(kRounds, 0);
  for (int round = 0; round < kRounds; round += 3) {
    killAt[static_cast<size_t>(round)] = 1 + static_cast<int>(pick() % 12);
    ++aimed;
  }
  KillWhileWriting(
      kRounds, 19, 30, 1500,
      [&](int round, int fd) {
        if (killAt[static_cast<size_t>(round)]) {
          g_killAtEnd = killAt[static_cast<size_t>(round)];
          RecMgrSetBetweenCommitsHook(KillBetweenCommits);
        }
        File head, line;
        if (head.Open("ORDER.DB") || line.Open("ORDRITEM.DB")) return 1;
        for (int32_t i = 0;; ++i) {
          const int32_t n = round * 1000 + i;
          if (int s = WriteTransaction(head, line, n)) return 10 + s;
          if (write(fd, &n, sizeof n) != sizeof n) return 2;
        }
      },
      [&](int32_t n) { reported.insert(n); });
  if (HasFatalFailure()) return;
  EXPECT_EQ(aimed, kRounds / 3);
  EXPECT_GT(reported.size(), size_t{kRounds});
  ExpectWholeTransactions(reported);
}

// A power loss keeps of each file only a prefix of its commits, each file
// on its own: one file may keep a transaction that the other lost, or the
// folder may lose the note of an End under way. After the restart (the
// folder's lock file last saw another start of the machine) the first
// Open in the folder gives the file its part from the other's redo.
TEST_F(RecMgr, FileThatLostItsCommitInAPowerLossGetsItBack) {
  enum class Lost { kAnnouncement, kLinesCommit, kHeaderCommit };
  for (Lost lost : {Lost::kAnnouncement, Lost::kLinesCommit, Lost::kHeaderCommit}) {
    SCOPED_TRACE(static_cast<int>(lost));
    RecMgrStop();
    for (const char* name : {"ORDER.DB", "ORDRITEM.DB", "RECMGR.TXN"}) fs::remove(name);
    ASSERT_EQ(Fill("ORDER.DB", {-1}), kOk);
    ASSERT_EQ(Create("ORDRITEM.DB", kPlain), kOk);
    // A first transaction, so that both files have taken part before.
    {
      File head, line;
      ASSERT_EQ(head.Open("ORDER.DB"), kOk);
      ASSERT_EQ(line.Open("ORDRITEM.DB"), kOk);
      ASSERT_EQ(WriteTransaction(head, line, 1), kOk);
    }
    RecMgrStop();
    const std::string copyOf = lost == Lost::kLinesCommit ? "ORDRITEM.DB" : "ORDER.DB";
    const int result = InChild([&] {
      File head, line;
      if (head.Open("ORDER.DB") || line.Open("ORDRITEM.DB")) return 1;
      if (lost == Lost::kAnnouncement) {
        g_killAtEnd = 1;  // dies with only the lines' file committed
        RecMgrSetBetweenCommitsHook(KillBetweenCommits);
      } else {
        // The file as it was before the End, to put back as the lost commit.
        for (const char* suffix : {"", "-wal"}) {
          std::error_code ec;
          fs::copy_file(copyOf + suffix, copyOf + suffix + ".before", fs::copy_options::overwrite_existing, ec);
          if (ec) return 3;
        }
      }
      return WriteTransaction(head, line, 2) == kOk ? 0 : 2;
    });
    if (lost == Lost::kAnnouncement) {
      ASSERT_EQ(result, -1);  // killed
    } else {
      ASSERT_EQ(result, 0);
      for (const char* suffix : {"", "-wal"}) {
        std::error_code ec;
        fs::remove(copyOf + suffix);
        fs::rename(copyOf + suffix + ".before", copyOf + suffix, ec);
      }
      fs::remove(copyOf + "-shm");
    }
    // The restart: the End's note is gone with the rest of what was not on
    // disk, and the lock file saw another start of the machine.
    {
      std::fstream io("RECMGR.TXN", std::ios::binary | std::ios::in | std::ios::out);
      ASSERT_TRUE(io);
      const char idle[4] = {};
      io.seekp(8);
      io.write(idle, 4);
      const char otherStart[16] = {1};
      io.seekp(24);
      io.write(otherStart, 16);
    }
    // A program started after the restart opens one of the files.
    ASSERT_EQ(InChild([] {
                File f;
                return f.Open("ORDRITEM.DB");
              }),
              kOk);
    ExpectWholeTransactions({1, 2});
  }
}

// A transaction over files of two folders (and a folder named two ways):
// End takes each folder once, and a kill between the commits is finished by
// the next Open in either folder.
TEST_F(RecMgr, TransactionOverTwoFoldersIsFinishedFromEither) {
  for (const char* opener : {"A/HEAD.DB", "B/LINE.DB"}) {
    SCOPED_TRACE(opener);
    RecMgrStop();
    for (const char* d : {"A", "B"}) {
      fs::remove_all(d);
      fs::create_directory(d);
    }
    ASSERT_EQ(Fill("A/HEAD.DB", {}), kOk);
    ASSERT_EQ(Fill("B/LINE.DB", {}), kOk);
    ASSERT_EQ(Fill("A/OTHER.DB", {}), kOk);
    // Two spellings of folder A in one transaction.
    {
      File head, other, line;
      ASSERT_EQ(head.Open("A/HEAD.DB"), kOk);
      ASSERT_EQ(other.Open("./A/OTHER.DB"), kOk);
      ASSERT_EQ(line.Open("B/LINE.DB"), kOk);
      ASSERT_EQ(Tx(kBeginTransaction), kOk);
      ASSERT_EQ(head.Insert(PlainRec(1, "H")), kOk);
      ASSERT_EQ(other.Insert(PlainRec(1, "O")), kOk);
      ASSERT_EQ(line.Insert(PlainRec(10, "L")), kOk);
      ASSERT_EQ(Tx(kEndTransaction), kOk);
    }
    RecMgrStop();
    const int killed = InChild([] {
      File head, line;
      if (head.Open("A/HEAD.DB") || line.Open("B/LINE.DB")) return 1;
      g_killAtEnd = 1;  // after the lines' commit, before the header's
      RecMgrSetBetweenCommitsHook(KillBetweenCommits);
      if (Tx(kBeginTransaction) || head.Insert(PlainRec(2, "H")) || line.Insert(PlainRec(20, "L"))) return 2;
      return Tx(kEndTransaction) == kOk ? 3 : 4;
    });
    ASSERT_EQ(killed, -1);
    ASSERT_EQ(InChild([opener] {
                File f;
                return f.Open(opener);
              }),
              kOk);
    EXPECT_EQ(Ids("A/HEAD.DB"), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Ids("B/LINE.DB"), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(Ids("A/OTHER.DB"), (std::vector<int32_t>{1}));
  }
}

// A process that has the files open reads with one prefix read after
// another process was killed between the commits of its End: the read
// finishes that End first, as every other read does, so it never sees the
// transaction in one file but not in the other.
TEST_F(RecMgr, PrefixReadAfterAKilledEndSeesTheWholeTransaction) {
  ASSERT_EQ(Fill("HEAD.DB", {}), kOk);
  ASSERT_EQ(Fill("LINE.DB", {}), kOk);
  File head, line;
  ASSERT_EQ(head.Open("HEAD.DB"), kOk);
  ASSERT_EQ(line.Open("LINE.DB"), kOk);
  ASSERT_EQ(Tx(kBeginTransaction), kOk);
  ASSERT_EQ(head.Insert(PlainRec(1, "H")), kOk);
  ASSERT_EQ(line.Insert(PlainRec(10, "L")), kOk);
  ASSERT_EQ(Tx(kEndTransaction), kOk);
  const int killed = InChild([] {
    File h, l;
    if (h.Open("HEAD.DB") || l.Open("LINE.DB")) return 1;
    g_killAtEnd = 1;  // with one of the two files committed
    RecMgrSetBetweenCommitsHook(KillBetweenCommits);
    if (Tx(kBeginTransaction) || h.Insert(PlainRec(2, "H")) || l.Insert(PlainRec(20, "L"))) return 2;
    return Tx(kEndTransaction) == kOk ? 3 : 4;
  });
  ASSERT_EQ(killed, -1);
  auto readAll = [](File& f) {
    std::vector<int32_t> ids;
    std::memset(f.key, 0, sizeof f.key);
    const int s = RecMgrReadPrefix(
        f.pos, f.key, 0, 0,
        [](void* ctx, const void* record, uint32_t) {
          int32_t id;
          std::memcpy(&id, record, 4);
          static_cast<std::vector<int32_t>*>(ctx)->push_back(id);
          return 0;
        },
        &ids);
    if (s != kOk) ids.push_back(-s);
    return ids;
  };
  EXPECT_EQ(readAll(head), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(readAll(line), (std::vector<int32_t>{10, 20}));
}

// A walk in key order keeps its query stepping between Get Next calls; a
// change made meanwhile, by another block of this process or by another
// process, must show in the rest of the walk exactly as it would to a walk
// that seeks for every record: an insertion ahead is met, a deleted record
// is skipped, an updated one comes with its new bytes.
TEST_F(RecMgr, WalkUnderWaySeesChangesMadeMeanwhile) {
  struct Case {
    const char* name;
    char change;  // 'I' insert 25, 'D' delete 30, 'U' update 30's bytes
    std::vector<int32_t> rest;
  };
  const Case cases[] = {
      {"insertion ahead", 'I', {25, 30, 40, 50}},
      {"deletion of the next", 'D', {40, 50}},
      {"update of the next", 'U', {30, 40, 50}},
  };
  auto apply = [](File& f, char change) {
    Bytes r;
    if (change == 'I') return f.Insert(PlainRec(25, "NEW"));
    if (int s = f.Get(kGetEqual, r, 0, LE<int32_t>(30))) return s;
    return change == 'D' ? f.Delete() : f.Update(PlainRec(30, "N30", 7));
  };
  for (const bool otherProcess : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (otherProcess ? " by another process" : " by another block"));
      RecMgrStop();
      ASSERT_EQ(Create("WALK.DB", kPlain), kOk);
      {
        File w;
        ASSERT_EQ(w.Open("WALK.DB"), kOk);
        for (int32_t id = 0; id <= 50; id += 10) ASSERT_EQ(w.Insert(PlainRec(id, "N" + std::to_string(id))), kOk);
        ASSERT_EQ(w.Close(), kOk);
      }
      RecMgrStop();  // nothing open at the fork
      int toChild[2], toParent[2];
      pid_t pid = -1;
      if (otherProcess) {
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(toParent), 0);
        pid = fork();
        if (pid == 0) {
          char go = 0;
          if (read(toChild[0], &go, 1) != 1) _exit(1);
          File f;
          const int s = f.Open("WALK.DB") == kOk ? apply(f, c.change) : -1;
          const char done = s == kOk ? 'K' : 'F';
          (void)f.Close();
          _exit(write(toParent[1], &done, 1) == 1 ? 0 : 1);
        }
      }
      File f, g;
      ASSERT_EQ(f.Open("WALK.DB"), kOk);
      ASSERT_EQ(g.Open("WALK.DB"), kOk);
      Bytes r;
      ASSERT_EQ(g.Get(kGetEqual, r, 0, LE<int32_t>(30)), kOk);
      ASSERT_EQ(f.Get(kGetFirst, r, 0), kOk);
      ASSERT_EQ(f.Get(kGetNext, r, 0), kOk);
      ASSERT_EQ(f.Get(kGetNext, r, 0), kOk);
      ASSERT_EQ(IdOf(r), 20);
      if (otherProcess) {
        const char go = 'G';
        char done = 0;
        ASSERT_EQ(write(toChild[1], &go, 1), 1);
        ASSERT_EQ(read(toParent[0], &done, 1), 1);
        EXPECT_EQ(done, 'K');
        int st = 0;
        waitpid(pid, &st, 0);
        for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
      } else {
        File other;
        ASSERT_EQ(other.Open("WALK.DB"), kOk);
        ASSERT_EQ(apply(other, c.change), kOk);
        ASSERT_EQ(other.Close(), kOk);
      }
      // A read after the change sees it too.
      const int found = g.Get(kGetEqual, r, 0, LE<int32_t>(30));
      EXPECT_EQ(found, c.change == 'D' ? kKeyNotFound : kOk);
      if (found == kOk) {
        EXPECT_EQ(r[20], c.change == 'U' ? 7 : 0);
      }
      std::vector<int32_t> rest;
      int s;
      while ((s = f.Get(kGetNext, r, 0)) == kOk) {
        rest.push_back(IdOf(r));
        if (IdOf(r) == 30) {
          EXPECT_EQ(r[20], c.change == 'U' ? 7 : 0);
        }
      }
      EXPECT_EQ(s, kEndOfFile);
      EXPECT_EQ(rest, c.rest);
      // Backwards from the last record (where the end left the position),
      // over the same records.
      std::vector<int32_t> back{50};
      while ((s = f.Get(kGetPrevious, r, 0)) == kOk && IdOf(r) > 20) back.insert(back.begin(), IdOf(r));
      EXPECT_EQ(back, c.rest);
      ASSERT_EQ(f.Close(), kOk);
      ASSERT_EQ(g.Close(), kOk);
    }
  }
}

// Deleting a header's lines is one range delete: exactly the records whose
// key begins with the prefix go (none of the neighbouring groups), inside a
// transaction an Abort brings them back, and a block that had one of them
// current finds it gone.
TEST_F(RecMgr, DeletePrefixRemovesExactlyThePrefixesRecords) {
  const Bytes spec = Spec(16, {{{1, 4, 0, kInteger}, {5, 4, 0, kInteger}}});
  auto lineRec = [](int32_t group, int32_t line) { return Rec(16, {{0, LE(group)}, {4, LE(line)}}); };
  auto groups = [](File& f) {
    std::map<int32_t, int> n;
    Bytes r;
    for (int s = f.Get(kGetFirst, r, 0); s == kOk; s = f.Get(kGetNext, r, 0)) ++n[IdOf(r)];
    return n;
  };
  ASSERT_EQ(Create("LINES.DB", spec), kOk);
  File f, other;
  ASSERT_EQ(f.Open("LINES.DB"), kOk);
  ASSERT_EQ(other.Open("LINES.DB"), kOk);
  for (int32_t g : {-1, 6, 7, 8, 255, INT32_MAX})
    for (int32_t l = 0; l < 5; ++l) ASSERT_EQ(f.Insert(lineRec(g, l)), kOk);
  Bytes r;
  ASSERT_EQ(other.Get(kGetEqual, r, 0, Cat(LE<int32_t>(7), LE<int32_t>(2))), kOk);
  auto deletePrefix = [&](int32_t group, uint8_t length, uint32_t* count) {
    Bytes key = Cat(LE(group), LE<int32_t>(0));
    return RecMgrDeletePrefix(f.pos, key.data(), 0, length, count);
  };
  uint32_t count = 99;
  EXPECT_EQ(deletePrefix(7, 2, &count), kInvalidKeyLength);  // not a segment's end
  EXPECT_EQ(deletePrefix(9, 4, &count), kOk);
  EXPECT_EQ(count, 0u);

  uint8_t tx[kPositionBlockSize] = {};
  ASSERT_EQ(RecMgrCall(kBeginTransaction, tx, nullptr, nullptr, nullptr, 0, 0), kOk);
  ASSERT_EQ(deletePrefix(7, 4, &count), kOk);
  EXPECT_EQ(count, 5u);
  ASSERT_EQ(RecMgrCall(kAbortTransaction, tx, nullptr, nullptr, nullptr, 0, 0), kOk);
  EXPECT_EQ(groups(f)[7], 5);

  ASSERT_EQ(RecMgrCall(kBeginTransaction, tx, nullptr, nullptr, nullptr, 0, 0), kOk);
  ASSERT_EQ(deletePrefix(7, 4, &count), kOk);
  // Stored prefixes ending in 0xFF bytes (7F FF FF FF) and all 0xFF.
  ASSERT_EQ(deletePrefix(-1, 4, &count), kOk);
  ASSERT_EQ(deletePrefix(INT32_MAX, 4, &count), kOk);
  EXPECT_EQ(count, 5u);
  ASSERT_EQ(RecMgrCall(kEndTransaction, tx, nullptr, nullptr, nullptr, 0, 0), kOk);
  EXPECT_EQ(groups(f), (std::map<int32_t, int>{{6, 5}, {8, 5}, {255, 5}}));
  EXPECT_EQ(other.Update(lineRec(7, 2)), kConflict);

  ASSERT_EQ(RecMgrDeletePrefix(f.pos, r.data(), 0, 0, &count), kOk);  // 0: every record
  EXPECT_EQ(count, 15u);
  EXPECT_EQ(f.Count(), 0u);
  EXPECT_EQ(f.Get(kGetNext, r, 0), kInvalidPositioning);
}

// A record inserted, or moved to another group, joins the end of its group
// whoever wrote the file before: this process in a transaction (where the
// places come from the connection's own count) or outside one, another
// block of this process, another process in a transaction or outside one,
// and after a transaction that was aborted. The expected order is kept by
// a model of the rule.
TEST_F(RecMgr, GroupsKeepTheirOrderWhoeverWrites) {
  ASSERT_EQ(Create("GROUPS.DB", kGroups), kOk);
  File f, g;
  ASSERT_EQ(f.Open("GROUPS.DB"), kOk);
  ASSERT_EQ(g.Open("GROUPS.DB"), kOk);
  enum Who { kHereTx, kHere, kOtherBlock, kChildTx, kChild, kHereAborted };
  struct Step {
    Who who;
    std::vector<std::pair<int32_t, int16_t>> writes;  // a new id is inserted, a known one moved
  };
  // Moves that take a record to a group and back raise the places there
  // beyond what this connection gave last.
  const std::vector<Step> steps = {
      {kHereTx, {{1, 10}, {2, 20}, {3, 20}, {4, 10}}},
      {kChildTx, {{5, 20}, {6, 20}, {2, 10}, {3, 10}}},
      {kHereTx, {{7, 10}, {5, 10}}},
      {kChild, {{1, 30}, {1, 10}, {4, 30}, {4, 10}, {8, 10}}},
      {kHereTx, {{9, 10}, {6, 10}}},
      {kOtherBlock, {{2, 30}, {2, 10}, {10, 10}}},
      {kHereTx, {{3, 30}, {11, 10}, {3, 10}}},
      {kHereAborted, {{12, 10}, {7, 30}}},
      {kHere, {{13, 20}, {7, 20}}},
      {kHereTx, {{14, 20}, {1, 20}}},
      // Outside a transaction a write takes the place after the highest
      // (its group holds it); a record moved there next goes after it.
      {kHere, {{15, 20}}},
      {kHereTx, {{2, 20}}},
  };
  std::map<int16_t, std::vector<int32_t>> model;
  std::map<int32_t, int16_t> groupOf;
  auto name = [](int32_t id) { return std::string(1, static_cast<char>('A' + id - 1)) + "x"; };
  auto write = [&](File& file, int32_t id, int16_t group) {
    Bytes r;
    if (file.Get(kGetEqual, r, 0, LE(id)) == kKeyNotFound) return file.Insert(GroupRec(id, name(id), group));
    return file.Update(GroupRec(id, name(id), group));
  };
  auto expected = [&] {
    std::string out;
    for (const auto& [group, ids] : model)
      for (int32_t id : ids) out += (out.empty() ? "" : " ") + name(id).substr(0, 2);
    return out;
  };
  for (size_t n = 0; n < steps.size(); ++n) {
    const Step& s = steps[n];
    auto run = [&](File& file, bool tx) {
      if (tx && Tx(kBeginTransaction) != kOk) return 1;
      for (const auto& [id, group] : s.writes)
        if (write(file, id, group) != kOk) return 2;
      if (tx) return Tx(s.who == kHereAborted ? kAbortTransaction : kEndTransaction) == kOk ? 0 : 3;
      return 0;
    };
    switch (s.who) {
      case kHereTx:
      case kHereAborted: ASSERT_EQ(run(f, true), 0) << n; break;
      case kHere: ASSERT_EQ(run(f, false), 0) << n; break;
      case kOtherBlock: ASSERT_EQ(run(g, false), 0) << n; break;
      case kChildTx:
      case kChild:
        ASSERT_EQ(InChild([&] {
                    File c;
                    if (c.Open("GROUPS.DB") != kOk) return 4;
                    const int r = run(c, s.who == kChildTx);
                    return c.Close() == kOk ? r : 5;
                  }),
                  0)
            << n;
        break;
    }
    if (s.who != kHereAborted)
      for (const auto& [id, group] : s.writes) {
        if (groupOf.count(id)) {
          auto& from = model[groupOf[id]];
          from.erase(std::find(from.begin(), from.end(), id));
        }
        model[group].push_back(id);
        groupOf[id] = group;
      }
    EXPECT_EQ(WalkGroups(f), expected()) << "after step " << n;
  }
  ASSERT_EQ(f.Close(), kOk);
  ASSERT_EQ(g.Close(), kOk);
  EXPECT_EQ(RecMgrCheckFile("GROUPS.DB"), kOk);
}
