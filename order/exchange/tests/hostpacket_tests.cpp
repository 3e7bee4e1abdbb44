// The packet codec: what the builder writes and what the reader makes of a
// stream, whole, cut anywhere, or spoilt.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostpacket.h"

namespace {

using hostpacket::Bytes;
using hostpacket::CPacketReader;
using Event = CPacketReader::Event;

Bytes Hex(const char* text) {
  Bytes b;
  std::string s(text);
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    b.push_back(static_cast<std::uint8_t>(std::stoi(s.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return b;
}
Bytes Text(const char* s) { return Bytes(s, s + std::char_traits<char>::length(s)); }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// What the reader made of a stream: each event, a packet as its payload.
struct Seen {
  std::vector<Bytes> packets;
  int resends = 0;
};
// Feeds the stream in pieces of `piece` bytes (0: all at once).
Seen ReadAll(CPacketReader& reader, const Bytes& stream, std::size_t piece = 0) {
  Seen seen;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t n = piece == 0 ? stream.size() - at : std::min(piece, stream.size() - at);
    std::size_t off = 0;
    while (off < n) {
      std::size_t used = 0;
      const Event e = reader.Feed(stream.data() + at + off, n - off, used);
      off += used;
      if (e == Event::kPacket) seen.packets.emplace_back(reader.Payload().begin(), reader.Payload().end());
      if (e == Event::kResend) ++seen.resends;
    }
    at += n;
  }
  return seen;
}

TEST(HostPacket, BuildsTheFrameAroundThePayload) {
  struct Case {
    const char* name;
    Bytes payload;
    std::uint16_t type;
    Bytes expected;
  } cases[] = {
      {"empty payload", {}, 0x0203, Hex("00 00 03 02 00 00 00 00 FF FF")},
      {"version", Text("040404"), 1, Hex("00 00 01 00 06 00 30 34 30 34 30 34 2C 01 FF FF")},
      // The sum keeps its low 16 bits.
      {"sum wraps", Bytes(300, 0xFF), 5, {}},
  };
  for (const Case& c : cases) {
    const Bytes packet = hostpacket::Build(c.payload, c.type);
    ASSERT_EQ(packet.size(), c.payload.size() + 10) << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(packet, c.expected) << c.name;
    }
  }
  const Bytes wrapped = hostpacket::Build(Bytes(300, 0xFF), 5);
  EXPECT_EQ(wrapped[306] | (wrapped[307] << 8), (300 * 0xFF) & 0xFFFF);
}

// Without the search's rules a stream that does not begin on a marker, or
// a spoilt packet, loses the good packet after it.
TEST(HostPacket, ReaderFindsTheAwaitedPacketsInAnyStream) {
  const Bytes good = hostpacket::Build(Text("ok"), 2);
  Bytes badSum = hostpacket::Build(Text("xy"), 2);
  badSum[8] ^= 1;
  const Bytes oversized = Hex("00 00 02 00 0D 40");  // 16397 announced, nothing after it
  struct Case {
    const char* name;
    Bytes stream;
    int packets;
    int resends;
  } cases[] = {
      {"alone", good, 1, 0},
      // "05 00" is no marker, but its 00 opens one with the next byte.
      {"05 before it", Cat({Hex("05"), good}), 1, 0},
      {"odd bytes before it", Cat({Hex("05 07 09"), good}), 1, 0},
      {"two in a row", Cat({good, good}), 2, 0},
      {"bad sum dropped", Cat({badSum, good}), 1, 0},
      {"length over the buffer", Cat({oversized, good}), 1, 0},
      {"other type passed over", Cat({hostpacket::Build(Text("zz"), 9), good}), 1, 0},
      {"last sent type asks again", Cat({hostpacket::Build(Text("zz"), 1), good}), 1, 1},
      {"empty payload", hostpacket::Build({}, 2), 1, 0},
  };
  for (const Case& c : cases) {
    CPacketReader reader;
    reader.Await(2, 1);
    const Seen seen = ReadAll(reader, c.stream);
    EXPECT_EQ(static_cast<int>(seen.packets.size()), c.packets) << c.name;
    EXPECT_EQ(seen.resends, c.resends) << c.name;
    if (c.packets > 0) {
      EXPECT_EQ(seen.packets.back(), c.stream.size() == 10 ? Bytes{} : Text("ok")) << c.name;
    }
  }
}

TEST(HostPacket, CountersNameWhatWasDropped) {
  Bytes badSum = hostpacket::Build(Text("xy"), 2);
  badSum[8] ^= 1;
  CPacketReader reader;
  reader.Await(2, 1);
  ReadAll(reader, Cat({badSum, Hex("00 00 02 00 FF FF"), hostpacket::Build(Text("a"), 7),
                       hostpacket::Build(Text("b"), 1), hostpacket::Build(Text("ok"), 2)}));
  EXPECT_EQ(reader.Count().badSums, 1u);
  EXPECT_EQ(reader.Count().oversized, 1u);
  EXPECT_EQ(reader.Count().passedOver, 1u);
  EXPECT_EQ(reader.Count().resends, 1u);
  EXPECT_EQ(reader.Count().packets, 1u);
}

// A socket hands over whatever it has: a packet cut at any byte must come
// out the same.
TEST(HostPacket, PacketSplitAtEveryByteBoundaryReadsTheSame) {
  const Bytes payload = Text("a payload of some length");
  const Bytes stream = Cat({Hex("05 07 05"), hostpacket::Build(payload, 3), hostpacket::Build(Text("second"), 3)});
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    CPacketReader reader;
    reader.Await(3, 0);
    Seen seen;
    for (const auto& [from, to] : {std::pair<std::size_t, std::size_t>{0, cut}, {cut, stream.size()}}) {
      std::size_t off = from;
      while (off < to) {
        std::size_t used = 0;
        if (reader.Feed(stream.data() + off, to - off, used) == Event::kPacket) {
          seen.packets.emplace_back(reader.Payload().begin(), reader.Payload().end());
        }
        off += used;
      }
    }
    ASSERT_EQ(seen.packets.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(seen.packets[0], payload) << "cut at " << cut;
  }
  CPacketReader bytewise;
  bytewise.Await(3, 0);
  EXPECT_EQ(ReadAll(bytewise, stream, 1).packets.size(), 2u);
}

TEST(HostPacket, PartReadPacketIsInProgressUntilResetDropsIt) {
  const Bytes packet = hostpacket::Build(Text("abc"), 4);
  CPacketReader reader;
  reader.Await(4, 0);
  std::size_t used = 0;
  EXPECT_EQ(reader.Feed(packet.data(), 7, used), Event::kNeedMore);
  EXPECT_TRUE(reader.InProgress());
  reader.Reset();
  EXPECT_FALSE(reader.InProgress());
  // The rest alone is no packet.
  EXPECT_TRUE(ReadAll(reader, Bytes(packet.begin() + 7, packet.end())).packets.empty());
}

}  // namespace
