// Shows the status window over a made-up transfer, for a look at it:
//   sendrix_show [seconds]
// An upload of 37 MB creeps along in blocks of 8192 bytes, the control
// connection's packets come and go, and the idle counter runs; the program
// ends after the seconds given (default 60). Cancel asks as it does in a
// host session.
#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "comminfodlg.h"
#include "comminfomodel.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  InstallQtCommWindowUi();
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  CCommInfoModel model;
  model.SetInfoText("Sending Order File");
  model.SetActivityText("Waiting For Data From Host");
  model.Show(nullptr);
  const std::uint64_t length = 37u * 1024 * 1024;
  std::uint64_t moved = 0;
  int round = 0;
  const qclock::Ticks start = qclock::TickCount();
  model.SetTitleText("Sending to ORD00412.DAT", true);
  model.SetProgressRange(0, 100);
  // Already under way: what has gone so far counts at once.
  moved = length / 3;
  model.AddSent(moved, 1);
  model.AddReceived(5 * 1024 + 300, 1);
  QTimer blocks;
  QObject::connect(&blocks, &QTimer::timeout, [&] {
    if (moved < length) {
      const std::uint64_t k = std::min<std::uint64_t>(8192 * 40, length - moved);
      model.SetProgressPos(static_cast<int>(static_cast<double>(moved) / static_cast<double>(length / 100)));
      moved += k;
      model.AddSent(k);
      model.SetInfoText(CString::Formatted("Sent %llu of %llu bytes", static_cast<unsigned long long>(moved),
                                           static_cast<unsigned long long>(length)));
    }
    if (++round % 5 == 0) model.AddReceived(32);
    model.SetIdleSince(start);
  });
  blocks.start(100);
  QTimer::singleShot(seconds * 1000, &qapp, &QApplication::quit);
  return qapp.exec();
}
