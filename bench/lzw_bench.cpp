// The exchange's LZW compression and expansion of a 37 MB host-like text
// (the demo distributor's update file, repeated) against the system's
// compress (Debian's ncompress) on the same file. Each side is a whole
// process started the same way, reading the input file and writing its
// output file in the same scratch folder: ours is lzw_file (the exchange's
// LzwCompress and LzwExpand over its bit files), the peer
// "compress -c" and "compress -d -c" with standard output on the file.
// Prints the medians, their ratios and the sizes of both streams.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_common.h"
#include "demodata.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kCompress = "/usr/bin/compress";
constexpr size_t kTextSize = 37u << 20;

fs::path g_bin;
fs::path g_root;

void Fail(const std::string& what) {
  std::fprintf(stderr, "lzw_bench: %s\n", what.c_str());
  std::exit(1);
}

// Runs the program with the arguments, standard output on `out` when given;
// false when it did not end with 0.
bool Run(const std::vector<std::string>& args, const fs::path& out = {}) {
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    if (!out.empty()) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0) _exit(126);
      close(fd);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path In(const char* name) { return g_root / name; }

// One process run a repetition, over the whole text.
void Register(const char* name, std::vector<std::string> args, fs::path out = {}) {
  bench::RegisterPass(
      name,
      [args, out](benchmark::State& state) {
        for (auto _ : state)
          if (!Run(args, out)) Fail(args[0] + " failed");
      },
      static_cast<int64_t>(kTextSize));
}

}  // namespace

int main(int argc, char** argv) {
  g_bin = fs::canonical("/proc/self/exe").parent_path();
  const std::string ours = (g_bin / "lzw_file").string();
  if (!fs::exists(ours)) Fail(ours + " is not built");
  if (!fs::exists(kCompress)) Fail(std::string(kCompress) + " is missing (Debian's ncompress)");
  char pattern[] = "/tmp/lzw-bench-XXXXXX";
  if (!mkdtemp(pattern)) Fail("make a scratch folder");
  g_root = pattern;

  // The host-like text: whole copies of the demo update file, cut to size.
  const std::string update = demodata::UpdateFile();
  std::string text;
  text.reserve(kTextSize + update.size());
  while (text.size() < kTextSize) text += update;
  text.resize(kTextSize);
  std::ofstream(In("text.txt"), std::ios::binary) << text;

  // The streams both expansions start from, and the sizes; each side's
  // expansion must give the text back.
  if (!Run({ours, "c", In("text.txt"), In("ours.z")})) Fail("lzw_file c");
  if (!Run({kCompress, "-c", In("text.txt")}, In("peer.Z"))) Fail("compress");
  if (!Run({kCompress, "-b15", "-c", In("text.txt")}, In("peer15.Z"))) Fail("compress -b15");
  if (!Run({ours, "x", In("ours.z"), In("ours.txt")}) || ReadAll(In("ours.txt")) != text)
    Fail("our expansion differs from the text");
  if (!Run({kCompress, "-d", "-c", In("peer.Z")}, In("peer.txt")) || ReadAll(In("peer.txt")) != text)
    Fail("the peer's expansion differs from the text");

  Register("OursCompress", {ours, "c", In("text.txt"), In("out.z")});
  Register("CompressCompress", {kCompress, "-c", In("text.txt")}, In("out.Z"));
  Register("OursExpand", {ours, "x", In("ours.z"), In("out.txt")});
  Register("CompressExpand", {kCompress, "-d", "-c", In("peer.Z")}, In("out.txt"));
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 5, reporter);

  const double oc = reporter.Time("OursCompress"), pc = reporter.Time("CompressCompress");
  const double ox = reporter.Time("OursExpand"), px = reporter.Time("CompressExpand");
  const auto size = [](const char* name) { return static_cast<double>(fs::file_size(In(name))); };
  std::printf("Text: %zu bytes\n", text.size());
  if (oc > 0 && pc > 0)
    std::printf("Compress: ours %.0f ms, compress %.0f ms, speed ratio %.2f (goal: at least 1.0)\n", oc, pc, pc / oc);
  if (ox > 0 && px > 0)
    std::printf("Expand:   ours %.0f ms, compress -d %.0f ms, speed ratio %.2f (goal: at least 1.0)\n", ox, px,
                px / ox);
  std::printf(
      "Stream:   ours %.0f bytes, compress %.0f bytes (ours %+.1f%%), compress -b15 %.0f bytes (ours %+.1f%%)\n",
      size("ours.z"), size("peer.Z"), 100.0 * (size("ours.z") / size("peer.Z") - 1), size("peer15.Z"),
      100.0 * (size("ours.z") / size("peer15.Z") - 1));
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
