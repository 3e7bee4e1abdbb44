// The system parameters editor as configstart_bench starts it: the program
// itself, whose sheet, once shown, answers under "BenchConfigClass" the way
// the empty Widgets program answers under its class.
#include <memory>

#include "configprogram.h"
#include "qipc.h"

int main(int argc, char** argv) {
  std::unique_ptr<qipc::Receiver> receiver;
  ConfigProgramHooks hooks;
  hooks.sheetShown = [&receiver](CConfigDlg&) {
    receiver = std::make_unique<qipc::Receiver>(QStringLiteral("BenchConfigClass"));
    receiver->AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) -> qipc::LResult { return 1; });
  };
  return RunConfigProgram(argc, argv, hooks);
}
