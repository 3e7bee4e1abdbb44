// Shows one of the exchange's dialogs, to look at it:
//   exchange_dialogs_show xferconfirm
//   exchange_dialogs_show fileview [FILE]   (without FILE, a sample confirmation)
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "fileviewerdlg.h"
#include "qtmsgbox.h"
#include "xferconfirmdlg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  msgbox::UseQtMessageBoxes();
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "xferconfirm") {
    std::printf("%d\n", RunFileXferConfirmDlg(nullptr));
    return 0;
  }
  if (what == "fileview") {
    QTemporaryDir scratch;
    std::string path = argc > 2 ? argv[2] : "";
    if (path.empty()) {
      path = scratch.filePath("CONF.001").toStdString();
      std::ofstream out(path, std::ios::binary);
      out << "ORDER CONFIRMATION                                   HOST ORDER 000123\r\n"
          << "CUSTOMER 100100  HARBOR STREET DELI\r\n\r\n"
          << "LINE ITEM         DESCRIPTION                     ORDERED  SHIPPED  PRICE\r\n";
      for (int i = 1; i <= 40; ++i)
        out << "  " << i << "  200" << 100 + i << "     GREEN BEANS 6/10          CS   2        2      18.45\r\n";
      out << "MESSAGE: " << std::string(180, '*') << " END OF A LONG LINE\r\n";
    }
    RunFileViewDlg(CString(path), nullptr);
    return 0;
  }
  std::fprintf(stderr, "usage: exchange_dialogs_show xferconfirm | fileview [FILE]\n");
  return 2;
}
