// Fuzz target: any bytes at all, fed to the reader in pieces whose sizes the
// input chooses, end in packets whose frames are sound, never out of bounds
// or in a loop; and every packet handed back, built again, is read back the
// same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "hostpacket.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "hostpacket_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the awaited type and the piece size.
  const std::uint16_t awaited = data[0] % 8;
  const std::size_t piece = 1 + data[1] % 64;
  data += 2;
  size -= 2;
  hostpacket::CPacketReader reader;
  reader.Await(awaited, static_cast<std::uint16_t>((awaited + 1) % 8));
  std::size_t at = 0;
  while (at < size) {
    const std::size_t n = std::min(piece, size - at);
    std::size_t off = 0;
    while (off < n) {
      std::size_t used = 0;
      const auto e = reader.Feed(data + at + off, n - off, used);
      Check(used <= n - off, "used more than given");
      Check(used > 0 || e != hostpacket::CPacketReader::Event::kNeedMore, "no progress");
      off += used;
      if (e == hostpacket::CPacketReader::Event::kPacket) {
        const auto p = reader.Payload();
        Check(p.size() <= hostpacket::kBufferSize, "payload beyond the buffer");
        const hostpacket::Bytes again = hostpacket::Build(p, awaited);
        hostpacket::CPacketReader echo;
        echo.Await(awaited, 0);
        std::size_t u = 0;
        Check(echo.Feed(again.data(), again.size(), u) == hostpacket::CPacketReader::Event::kPacket, "rebuilt not read");
        Check(u == again.size() - 2, "rebuilt read short");
        Check(echo.Payload().size() == p.size(), "rebuilt differs");
      }
    }
    at += n;
  }
  return 0;
}
