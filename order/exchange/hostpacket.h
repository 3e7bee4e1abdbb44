// The frame of the host control connection, as pure functions over bytes:
//
//   00 00 | type (u16) | length n (u16) | n payload bytes | sum (u16) | FF FF
//
// all integers little-endian, the sum being the payload's bytes added modulo
// 65536. The builder writes one; the reader takes a stream from any byte
// source, in pieces of any size, and hands back the packets of the type it
// awaits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace hostpacket {

inline constexpr std::size_t kOverhead = 10;
// No message of the protocol comes near it.
inline constexpr std::size_t kMaxPayload = 16384;
// The link's packet buffer: the largest packet plus two spare bytes. An
// announced length beyond it cannot be a packet of ours.
inline constexpr std::size_t kBufferSize = 16396;

using Bytes = std::vector<std::uint8_t>;

std::uint16_t Checksum(std::span<const std::uint8_t> payload);

// The whole packet (payload.size() + 10 bytes) in out, which is resized.
void Build(std::span<const std::uint8_t> payload, std::uint16_t type, Bytes& out);
inline Bytes Build(std::span<const std::uint8_t> payload, std::uint16_t type) {
  Bytes out;
  Build(payload, type, out);
  return out;
}

// Reads packets out of a stream of bytes. The start marker is searched two
// bytes at a time (a lone 00 in the second place is kept as a possible
// first byte); a packet of another type is passed over by that search,
// except that one of the type the laptop last sent is the peer asking for it
// again; a packet whose sum differs is dropped, and so is an announced
// length beyond the buffer, without a byte of it stored.
class CPacketReader {
 public:
  enum class Event {
    kNeedMore,  // every byte given was used; a packet may be part-read
    kPacket,    // a whole packet of the awaited type: Payload()
    kResend,    // the peer sent the type last sent: send that packet again
  };

  struct Counters {
    std::uint64_t packets = 0;     // packets of the awaited type handed back
    std::uint64_t badSums = 0;     // packets dropped for their sum
    std::uint64_t oversized = 0;   // announced lengths beyond the buffer
    std::uint64_t resends = 0;     // requests to send the last packet again
    std::uint64_t passedOver = 0;  // packets of other types passed over
  };

  // What the next packets are read for: the awaited type, and the type of
  // the last packet sent (0: none, nothing to resend). A packet in progress
  // goes on under the new types.
  void Await(std::uint16_t type, std::uint16_t lastSent) {
    m_awaited = type;
    m_lastSent = lastSent;
  }
  std::uint16_t Awaited() const { return m_awaited; }

  // Takes bytes from the front of data until a packet is whole or a resend
  // is asked for; `used` says how many it took (all of them for kNeedMore).
  Event Feed(const std::uint8_t* data, std::size_t size, std::size_t& used);
  Event Feed(std::span<const std::uint8_t> data, std::size_t& used) { return Feed(data.data(), data.size(), used); }

  // The payload of the packet that Feed reported, valid until the next Feed.
  std::span<const std::uint8_t> Payload() const { return {m_buffer.data(), m_length}; }
  // Some bytes of a packet (beyond a search for its start) have been read.
  bool InProgress() const { return m_state != State::kStart || m_have != 0; }
  // Drops the packet in progress and searches for the next start.
  void Reset();

  const Counters& Count() const { return m_counters; }

 private:
  enum class State { kStart, kType, kLength, kPayload, kSum };
  // Begins a field of `want` bytes.
  void Expect(State state, std::size_t want);

  std::array<std::uint8_t, kBufferSize> m_buffer{};
  std::array<std::uint8_t, 2> m_field{};  // the two-byte fields, the sum in a field of its own
  State m_state = State::kStart;
  std::size_t m_want = 2;  // bytes of the current field
  std::size_t m_have = 0;  // of them read
  std::size_t m_length = 0;
  std::uint16_t m_sum = 0;
  std::uint16_t m_awaited = 0;
  std::uint16_t m_lastSent = 0;
  Counters m_counters;
};

}  // namespace hostpacket
