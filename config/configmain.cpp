// The system parameters editor: "config", "config SYSTEMPARAMS" or
// "config DISPLAY <n>".
#include <QApplication>

#include "configapp.h"
#include "configdlg.h"
#include "qtmsgbox.h"

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  msgbox::UseQtMessageBoxes();
  ConfigPorts ports = ConfigPorts::Default();
  ports.runSheet = [](const ConfigStart& start) {
    CConfigDlg sheet(start);
    return sheet.exec() == QDialog::Accepted;
  };
  CConfigApp app(ports);
  app.SetCommandLine(CommandLineOf(argc, argv));
  return app.InitInstance();
}
