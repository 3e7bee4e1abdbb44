#include "configprogram.h"

#include <QApplication>
#include <QTimer>

#include "configapp.h"
#include "configdlg.h"
#include "qtmsgbox.h"

int RunConfigProgram(int argc, char** argv, const ConfigProgramHooks& hooks) {
  QApplication qapp(argc, argv);
  msgbox::UseQtMessageBoxes();
  ConfigPorts ports = ConfigPorts::Default();
  ports.runSheet = [&hooks](const ConfigStart& start, CString& profileLocation) {
    CConfigDlg sheet(start, profileLocation);
    if (hooks.sheetShown) QTimer::singleShot(0, &sheet, [&sheet, &hooks] { hooks.sheetShown(sheet); });
    return sheet.exec() == QDialog::Accepted;
  };
  CConfigApp app(ports);
  app.SetCommandLine(CommandLineOf(argc, argv));
  return app.InitInstance();
}
