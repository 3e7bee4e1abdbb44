// The driver of a fuzz target where libFuzzer is not there (a GCC build):
// every file of the corpus given on the command line (folders or files) is
// run once, and then a fixed number of mutations of them, the same on every
// run, so that a failure comes back. A target's crash, sanitizer report or
// hang is the test's failure.
//   target [--runs=N] corpus...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// A small generator of its own, so that the mutations do not depend on the
// standard library's.
struct Random {
  uint64_t state = 0x9E3779B97F4A7C15ull;
  uint64_t Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
};

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One to four changes: a bit flipped, a byte set, a byte inserted or
// dropped, the tail cut off, a piece repeated.
Bytes Mutate(Bytes input, Random& random) {
  const size_t changes = 1 + random.Below(4);
  for (size_t n = 0; n < changes; ++n) {
    const size_t at = random.Below(input.size() + 1);
    switch (random.Below(6)) {
      case 0:
        if (at < input.size()) input[at] ^= static_cast<uint8_t>(1u << random.Below(8));
        break;
      case 1:
        if (at < input.size()) input[at] = static_cast<uint8_t>(random.Next());
        break;
      case 2: input.insert(input.begin() + static_cast<long>(at), static_cast<uint8_t>(random.Next())); break;
      case 3:
        if (at < input.size()) input.erase(input.begin() + static_cast<long>(at));
        break;
      case 4: input.resize(at); break;
      case 5: {
        const size_t length = random.Below(std::min<size_t>(64, input.size() - std::min(at, input.size())) + 1);
        const Bytes piece(input.begin() + static_cast<long>(at), input.begin() + static_cast<long>(at + length));
        input.insert(input.begin() + static_cast<long>(at), piece.begin(), piece.end());
        break;
      }
    }
  }
  return input;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 0;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--runs=", 7) == 0) {
      runs = std::strtol(argv[i] + 7, nullptr, 10);
    } else if (fs::is_directory(argv[i])) {
      for (const auto& entry : fs::directory_iterator(argv[i]))
        if (entry.is_regular_file()) files.push_back(entry.path());
    } else {
      files.push_back(argv[i]);
    }
  }
  std::sort(files.begin(), files.end());
  std::vector<Bytes> corpus;
  for (const fs::path& file : files) {
    corpus.push_back(ReadFile(file));
    LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
  }
  if (corpus.empty()) corpus.emplace_back();
  Random random;
  for (long n = 0; n < runs; ++n) {
    const Bytes input = Mutate(corpus[random.Below(corpus.size())], random);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("%zu corpus files and %ld mutations run\n", files.size(), runs);
  return 0;
}
