// The other side of the killed-save test: saves the layouts of the displays
// one after another, each time with every field labelled with the save's
// generation, through the page's own model, and prints "saved <generation>"
// after each, until it is killed.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "displaysmodel.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  CConfigDisplaysModel::Ports ports;
  ports.costLevel = [] { return 3; };
  CConfigDisplaysModel model(ports);
  const long first = argc > 1 ? std::atol(argv[1]) : 0;
  for (long generation = first;; ++generation) {
    const int display = static_cast<int>(generation % displaylayout::kDisplayCount);
    model.Open(display);
    const CString label = CString::Formatted("g%ld", generation);
    for (int row = 0; row < model.RowCount(); ++row) {
      model.SelectRow(row);
      model.SetLabel(label);
    }
    if (!model.SaveDisplay(display)) return 1;
    std::printf("saved %ld\n", generation);
    std::fflush(stdout);
  }
}
