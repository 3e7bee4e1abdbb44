/*
 * Frames a payload as one packet and picks packets of the awaited type out of a byte stream. The
 * reader is a state machine over fields: Expect opens a field of a given width, Feed fills it from
 * the bytes at hand and then chooses the next field. State and part-filled fields stay in the
 * object between calls, so a packet may arrive split at any byte.
 */
#include "hostpacket.h"

#include <algorithm>
#include <cstring>

namespace hostpacket {

namespace {

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

std::uint16_t Checksum(std::span<const std::uint8_t> payload) {
  std::uint32_t sum = 0;
  for (std::uint8_t b : payload) sum += b;
  return static_cast<std::uint16_t>(sum & 0xFFFF);
}

// The length field has 16 bits and the reader refuses more than kBufferSize, so callers keep
// payloads within that. Payload 41 42 of type 3 becomes 00 00 03 00 02 00 41 42 83 00 FF FF.
void Build(std::span<const std::uint8_t> payload, std::uint16_t type, Bytes& out) {
  const std::size_t n = payload.size();
  out.resize(n + kOverhead);
  std::uint8_t* p = out.data();
  p[0] = 0;
  p[1] = 0;
  PutU16(p + 2, type);
  PutU16(p + 4, static_cast<std::uint16_t>(n));
  if (n != 0) std::memcpy(p + 6, payload.data(), n);
  PutU16(p + 6 + n, Checksum(payload));
  p[8 + n] = 0xFF;
  p[9 + n] = 0xFF;
}

void CPacketReader::Reset() { Expect(State::kStart, 2); }

void CPacketReader::Expect(State state, std::size_t want) {
  m_state = state;
  m_want = want;
  m_have = 0;
}

CPacketReader::Event CPacketReader::Feed(const std::uint8_t* data, std::size_t size, std::size_t& used) {
  used = 0;
  while (true) {
    // An empty payload is a field of no bytes: it needs no input.
    if (m_have < m_want) {
      if (used == size) return Event::kNeedMore;
      const std::size_t take = std::min(m_want - m_have, size - used);
      std::uint8_t* into = m_state == State::kPayload ? m_buffer.data() : m_field.data();
      std::memcpy(into + m_have, data + used, take);
      m_have += take;
      used += take;
      if (m_have < m_want) return Event::kNeedMore;
    }
    switch (m_state) {
      case State::kStart:
        if (m_field[0] == 0 && m_field[1] == 0) {
          Expect(State::kType, 2);
        } else if (m_field[1] == 0) {
          // "xx 00": the 00 may open the marker; one more byte decides.
          m_field[0] = 0;
          // For 05 00 00 the first 00 is kept as byte one and the next completes the marker;
          // dropping the pair would miss it.
          m_have = 1;
        } else {
          Expect(State::kStart, 2);
        }
        break;
      case State::kType: {
        const std::uint16_t type = U16(m_field.data());
        if (type == m_awaited) {
          Expect(State::kLength, 2);
          break;
        }
        // The rest of a packet passed over is consumed by the search for
        // the next start marker.
        Reset();
        // The awaited type was tested first, so when both types are equal the packet is read as a
        // reply, not as a resend request.
        if (type != 0 && type == m_lastSent) {
          ++m_counters.resends;
          return Event::kResend;
        }
        ++m_counters.passedOver;
        break;
      }
      case State::kLength:
        m_length = U16(m_field.data());
        if (m_length > kBufferSize) {
          // Not one of ours: searching on finds the next real start.
          ++m_counters.oversized;
          m_length = 0;
          Reset();
        } else {
          Expect(State::kPayload, m_length);
        }
        break;
      case State::kPayload:
        m_sum = Checksum({m_buffer.data(), m_length});
        Expect(State::kSum, 2);
        break;
      case State::kSum:
        // Reset leaves m_field untouched, so the sum is still readable below. The closing FF FF is
        // not checked: the next search discards it as a pair without a 00.
        Reset();
        if (U16(m_field.data()) == m_sum) {
          ++m_counters.packets;
          return Event::kPacket;
        }
        ++m_counters.badSums;
        m_length = 0;
        break;
    }
  }
}

}  // namespace hostpacket
