#include "halcrestprogram.h"

#include <QApplication>
#include <QStyle>

#include "halcrestapp.h"
#include "halcrestdlg.h"
#include "ipcwindow.h"
#include "popupdlg.h"
#include "qtmsgbox.h"
#include "vitrel.h"

int RunHalcrestProgram(int argc, char** argv, const HalcrestProgramHooks* hooks) {
  QApplication qapp(argc, argv);
  msgbox::UseQtMessageBoxes();
  QApplication::setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));
  // The display library starts with the program, as in every program that
  // links it: it takes its folder now, before the start-up enters its own.
  static_cast<void>(LoadSHMemFile());

  // One upgrade program per user: every program started on an old
  // database starts one, and the first stays.
  qipc::Receiver receiver(QString::fromLatin1(kHalcrestAppClass));
  if (receiver.status() == qipc::Receiver::Status::AlreadyRunning) {
    qipc::ActivateWindow(receiver.RunningWindow());
    return 0;
  }
  receiver.AddWindow([](std::uint32_t, qipc::WParam, qipc::LParam) -> qipc::LResult { return 0; });
  CHalcrestDlg* dialog = nullptr;
  receiver.SetActivateHandler([&](qipc::WindowRef) {
    framework::BringForward(dialog);
    if (hooks && hooks->broughtForward) hooks->broughtForward();
  });

  HalcrestPorts ports = HalcrestPorts::Default();
  ports.runDialog = [&](const HalcrestFolders& folders) {
    CHalcrestDlg dlg(folders);
    dlg.SetOnCreate([](QWidget* window) { static_cast<void>(ShowSplash(window)); });
    dialog = &dlg;
    std::function<void(CHalcrestDlg&)> shown;
    if (hooks && hooks->dialogShown) shown = hooks->dialogShown;
    const int result = dlg.Run(shown);
    dialog = nullptr;
    return result;
  };
  CHalcrestApp app(ports);
  return app.InitInstance();
}
