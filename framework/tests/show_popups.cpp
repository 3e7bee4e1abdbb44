// Shows the About box, the status window and a popup over a main window, to
// look at them as a user would (not a test). The argument picks one:
// "about", "info" (the default) or "popup".
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "popupdlg.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("info");
  QMainWindow main;
  main.setWindowTitle(QStringLiteral("ORDER"));
  main.setGeometry(40, 40, 800, 560);
  // Darker than the popups, so that they stand out without a window manager.
  auto* back = new QLabel(QStringLiteral("main window"), &main);
  back->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  back->setAutoFillBackground(true);
  back->setStyleSheet(QStringLiteral("background: #7a8a9a; color: white; padding: 8px"));
  main.setCentralWidget(back);
  main.show();

  CInfoDlg info;
  CPopupDlg popup(1200, true);
  if (what == QLatin1String("about")) {
    QTimer::singleShot(0, [&] {
      CAboutDlg about("ORDER", &main);
      about.exec();
    });
  } else if (what == QLatin1String("popup")) {
    auto* layout = new QVBoxLayout(&popup);
    layout->addWidget(new QLabel(QStringLiteral("Receiving Update File"), &popup));
    popup.setWindowTitle(QStringLiteral("Update"));
    popup.Show(&main);
  } else {
    info.SetMessage("Terminating Active Communications");
    info.Show(&main);
  }
  return app.exec();
}
