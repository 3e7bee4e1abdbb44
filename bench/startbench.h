// What the start-up benchmarks share: a scratch world (runtime, home and
// configuration folders of its own, offscreen, the demo profile with its
// database) and the timed start of a program, from fork/exec to the moment
// its window answers another program under a window class (its event loop
// runs, so the window is shown); each run ends the program again.
#pragma once
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_common.h"
#include "demosetup.h"
#include "qipc.h"

namespace startbench {

namespace fs = std::filesystem;

inline void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

// The scratch world, made in the constructor and removed with the object:
// the environment points into it, the demo is made there and its settings
// file is QUINTAR_SETTINGS_FILE.
class World {
 public:
  explicit World(const char* name) {
    bin = fs::canonical("/proc/self/exe").parent_path();
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    if (!mkdtemp(pattern.data())) Fail(std::string(name) + ": make a scratch folder");
    root = pattern;
    fs::create_directories(root / "home");
    setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
    setenv("HOME", (root / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "xdg").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const demosetup::Result demo = demosetup::Make((root / "demo").string());
    if (!demo.ok) Fail(std::string(name) + ": make the demo database");
    setenv("QUINTAR_SETTINGS_FILE", (root / "demo" / demosetup::kSettingsFileName).c_str(), 1);
  }
  ~World() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  fs::path bin;  // the benchmark's own folder, where the programs are
  fs::path root;
};

// Starts the program with its arguments, waits until its class answers a
// message, ends it.
inline void StartUntilShown(benchmark::State& state, const fs::path& program, const std::vector<std::string>& args,
                            const QString& className) {
  if (!fs::exists(program)) {
    state.SkipWithError((program.string() + " is not built").c_str());
    return;
  }
  std::vector<std::string> argv = {program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (std::string& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
      execv(program.c_str(), cargv.data());
      _exit(127);
    }
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!shown && std::chrono::steady_clock::now() < deadline) {
      const qipc::WindowRef window = qipc::FindWindow(className);
      qipc::LResult answer = 0;
      shown = window && qipc::TrySendMessage(window, 0, 0, 0, answer, 1000) == qipc::SendStatus::Answered;
      if (!shown) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) Fail(program.string() + " ended before it showed a window");
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    state.PauseTiming();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    if (!shown) Fail(program.string() + " showed no window within 30 s");
    state.ResumeTiming();
  }
}

// The yardstick: the empty Qt Widgets program (emptywindow.cpp).
inline void EmptyProgramStart(benchmark::State& state, const World& world) {
  StartUntilShown(state, world.bin / "orderstart_empty", {}, QStringLiteral("BenchEmptyClass"));
}

// The same program with a menu bar and a line of text: how much of a
// program's start any window with text pays.
inline void TextWindowStart(benchmark::State& state, const World& world) {
  StartUntilShown(state, world.bin / "orderstart_empty", {"--text"}, QStringLiteral("BenchEmptyClass"));
}

// A program's whole start benchmark: the program ("<Name>ProgramStart",
// started without arguments until its window class answers), the empty
// window (the goal's yardstick) and the window with text, interleaved 9
// times in a scratch world of its own; then the figures' line: the program
// against the empty window and the window with text beside it.
inline int RunProgramStartBench(int argc, char** argv, const std::string& name, const char* program,
                                const QString& className) {
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  World world((lower + "start-bench").c_str());
  QCoreApplication app(argc, argv);
  const std::string pass = name + "ProgramStart";
  bench::RegisterPass(
      pass.c_str(),
      [&world, program, &className](benchmark::State& s) { StartUntilShown(s, world.bin / program, {}, className); },
      1);
  bench::RegisterPass(
      "EmptyWidgetsProgramStart", [&world](benchmark::State& s) { EmptyProgramStart(s, world); }, 1);
  bench::RegisterPass(
      "TextWindowProgramStart", [&world](benchmark::State& s) { TextWindowStart(s, world); }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  const double ms = reporter.Time(pass), empty = reporter.Time("EmptyWidgetsProgramStart"),
               text = reporter.Time("TextWindowProgramStart");
  if (ms <= 0 || empty <= 0) return 0;
  std::printf("%s program start: %.1f ms, empty Widgets program: %.1f ms, ratio %.2f (goal: at most 2)", name.c_str(),
              ms, empty, ms / empty);
  if (text > 0)
    std::printf("; a window with a menu and a line of text: %.1f ms (%.2f of the empty one)", text, text / empty);
  std::printf("\n");
  return 0;
}

}  // namespace startbench
