// The order program's start on the demo database, from fork/exec to the
// moment its main window answers another program (its event loop runs, so
// the window is shown), against an empty Qt Widgets program that shows a
// main window and answers the same way. Both run offscreen with their own
// runtime, home and settings folders; each run ends the program again.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "bench_common.h"
#include "demosetup.h"
#include "qipc.h"

namespace {

namespace fs = std::filesystem;

fs::path g_bin;
fs::path g_root;

void Fail(const std::string& what) {
  std::fprintf(stderr, "orderstart_bench: %s\n", what.c_str());
  std::exit(1);
}

// Starts the program, waits until its class answers a message, ends it.
void StartUntilShown(benchmark::State& state, const fs::path& program, const QString& className) {
  if (!fs::exists(program)) {
    state.SkipWithError((program.string() + " is not built").c_str());
    return;
  }
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid < 0) Fail("fork");
    if (pid == 0) {
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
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

}  // namespace

int main(int argc, char** argv) {
  g_bin = fs::canonical("/proc/self/exe").parent_path();
  char pattern[] = "/tmp/orderstart-bench-XXXXXX";
  if (!mkdtemp(pattern)) Fail("make a scratch folder");
  g_root = pattern;
  fs::create_directories(g_root / "home");
  setenv("XDG_RUNTIME_DIR", g_root.c_str(), 1);
  setenv("HOME", (g_root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (g_root / "xdg").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const demosetup::Result demo = demosetup::Make((g_root / "demo").string());
  if (!demo.ok) Fail("make the demo database");
  setenv("QUINTAR_SETTINGS_FILE", (g_root / "demo" / demosetup::kSettingsFileName).c_str(), 1);
  QCoreApplication app(argc, argv);

  bench::RegisterPass("OrderProgramStart", [](benchmark::State& s) {
    StartUntilShown(s, g_bin / "order", QStringLiteral("OrderAppClass"));
  }, 1);
  bench::RegisterPass("EmptyWidgetsProgramStart", [](benchmark::State& s) {
    StartUntilShown(s, g_bin / "orderstart_empty", QStringLiteral("BenchEmptyClass"));
  }, 1);
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 9, reporter);
  const double order = reporter.Time("OrderProgramStart"), empty = reporter.Time("EmptyWidgetsProgramStart");
  if (order > 0 && empty > 0)
    std::printf("Order program start: %.1f ms, empty Widgets program: %.1f ms, ratio %.2f (goal: at most 2)\n", order,
                empty, order / empty);
  std::error_code ec;
  fs::remove_all(g_root, ec);
  return 0;
}
