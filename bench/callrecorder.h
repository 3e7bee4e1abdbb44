// The record-manager calls a benchmarked path makes, recorded and replayed:
// the peer of the benchmarks that time a program's own function against the
// reads it makes. The program's calls reach the record manager through a
// link-time wrapper of RecMgrCall (link callrecorder.cpp, with
// -Wl,--wrap=RecMgrCall) that hands them to Recorder(); while recording, each call is kept with its position
// block (numbered in order of appearance), the file name of an Open, the key
// of a read (the key's defined length, from the file's specification) or the
// position of a Get Direct, the buffer size and the answer. Replay makes the
// same calls through BTRV on position blocks of its own and counts those that
// answer otherwise.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "btrievedb.h"
#include "recmgr.h"

extern "C" int __real_RecMgrCall(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf,
                                 uint8_t keyLen, int8_t keyNum);

namespace bench {

struct RecordedCall {
  uint16_t op;
  int block;
  uint32_t capacity;          // the data length given
  std::vector<uint8_t> data;  // Get Direct's position
  std::vector<uint8_t> key;   // the key (or, for Open, the file name and its NUL)
  int8_t keyNum;
  int status;
  uint32_t length;  // the data length answered
};

class CallRecorder {
 public:
  // name: the benchmark's, for the message when the path makes a call
  // that cannot be replayed (a write), which ends the run.
  explicit CallRecorder(const char* name) : m_name(name) {}

  bool recording = false;
  std::vector<RecordedCall> calls;

  size_t Blocks() const { return m_blocks.size(); }
  void Clear() {
    calls.clear();
    m_blocks.clear();
    m_keyLengths.clear();
  }

  int Call(uint16_t op, void* pos, void* data, uint32_t* dataLen, void* keyBuf, uint8_t keyLen, int8_t keyNum) {
    if (!recording) return __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
    RecordedCall c{};
    c.op = op;
    c.block = m_blocks.try_emplace(pos, static_cast<int>(m_blocks.size())).first->second;
    c.capacity = dataLen ? *dataLen : 0;
    c.keyNum = keyNum;
    if (op == recmgr::kOpen) {
      const char* name = static_cast<const char*>(keyBuf);
      c.key.assign(name, name + std::strlen(name) + 1);
    } else if (IsGet(op) && keyBuf) {
      const auto& lengths = m_keyLengths[c.block];
      if (keyNum >= 0 && static_cast<size_t>(keyNum) < lengths.size()) {
        const auto* k = static_cast<const uint8_t*>(keyBuf);
        c.key.assign(k, k + lengths[static_cast<size_t>(keyNum)]);
      }
    } else if (op == recmgr::kGetDirect && data && c.capacity >= 4) {
      const auto* d = static_cast<const uint8_t*>(data);
      c.data.assign(d, d + 4);
    } else if (op != recmgr::kClose && op != recmgr::kStat) {
      std::fprintf(stderr, "%s: the path made a call the reads cannot replay (operation %d)\n", m_name, op);
      std::abort();
    }
    c.status = __real_RecMgrCall(op, pos, data, dataLen, keyBuf, keyLen, keyNum);
    c.length = dataLen ? *dataLen : 0;
    if (op == recmgr::kOpen && c.status == recmgr::kOk) m_keyLengths[c.block] = KeyLengths(pos);
    calls.push_back(std::move(c));
    return calls.back().status;
  }

  // Records the calls of one run of `run` (after a run unrecorded, so that
  // what is recorded is the warm path), makes the replay ready and replays
  // them once: the number that did not answer as recorded.
  int RecordRun(const std::function<void()>& run) {
    run();
    Clear();
    recording = true;
    run();
    recording = false;
    PrepareReplay();
    return Replay();
  }

  // Makes the replay's blocks and buffer, once the calls are recorded.
  void PrepareReplay() {
    m_replayBlocks.assign(m_blocks.size(), {});
    uint32_t capacity = 4;
    for (const RecordedCall& c : calls) capacity = std::max(capacity, c.capacity);
    m_replayData.resize(capacity);
  }

  // Replays the calls (those at the indices given, else all); answers the
  // number that did not answer as recorded.
  int Replay(const std::vector<size_t>* only = nullptr) {
    int mismatches = 0;
    const size_t n = only ? only->size() : calls.size();
    for (size_t i = 0; i < n; ++i) {
      const RecordedCall& c = calls[only ? (*only)[i] : i];
      if (!c.key.empty()) std::memcpy(m_key, c.key.data(), c.key.size());
      if (!c.data.empty()) std::memcpy(m_replayData.data(), c.data.data(), c.data.size());
      uint16_t len = static_cast<uint16_t>(c.capacity);
      const int s = BTRV(c.op, m_replayBlocks[static_cast<size_t>(c.block)].data(), m_replayData.data(), &len, m_key,
                         c.keyNum);
      if (s != c.status || (c.op != recmgr::kOpen && c.op != recmgr::kClose && len != c.length)) ++mismatches;
    }
    return mismatches;
  }

  static bool IsGet(uint16_t op) {
    const uint16_t base = op >= recmgr::kKeyOnly ? op - recmgr::kKeyOnly : op;
    return base >= recmgr::kGetEqual && base <= recmgr::kGetLast;
  }

 private:
  // The defined length of each key, from the file's specification.
  static std::vector<uint16_t> KeyLengths(void* pos) {
    std::vector<uint8_t> spec(4096);
    uint32_t len = static_cast<uint32_t>(spec.size());
    char ext[256] = {};
    std::vector<uint16_t> lengths;
    if (__real_RecMgrCall(recmgr::kStat, pos, spec.data(), &len, ext, 255, 0) != recmgr::kOk) return lengths;
    auto get16 = [&](size_t at) { return static_cast<uint16_t>(spec[at] | (spec[at + 1] << 8)); };
    const int keys = get16(4);
    size_t at = 16;
    for (int k = 0; k < keys && at + 16 <= len; ++k) {
      uint16_t total = 0;
      for (;;) {
        total = static_cast<uint16_t>(total + get16(at + 2));
        const bool more = get16(at + 4) & recmgr::kSegmented;
        at += 16;
        if (!more || at + 16 > len) break;
      }
      lengths.push_back(total);
    }
    return lengths;
  }

  const char* m_name;
  std::unordered_map<const void*, int> m_blocks;
  std::unordered_map<int, std::vector<uint16_t>> m_keyLengths;
  std::vector<std::array<uint8_t, recmgr::kPositionBlockSize>> m_replayBlocks;
  std::vector<uint8_t> m_replayData;
  uint8_t m_key[256] = {};
};

// The program's recorder.
CallRecorder& Recorder();

}  // namespace bench
