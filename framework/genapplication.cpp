#include "genapplication.h"

#include <QEvent>

#include "popupdlg.h"

CGenApplication::CGenApplication(int& argc, char** argv, CGenApp& app, const CString& programName)
    : QApplication(argc, argv), m_app(app), m_programName(programName) {}

void CGenApplication::OnAppAbout(QWidget* parent) {
  CAboutDlg about(m_programName, parent ? parent : activeWindow());
  about.exec();
}

bool CGenApplication::notify(QObject* receiver, QEvent* event) {
  // Keyboard input is what the price library's modeless windows filter. A
  // key event that reaches this point was not taken by a shortcut of the
  // program's own, so the library sees what the framework left.
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      if (m_app.PreTranslateMessage(event)) return true;
      break;
    default: break;
  }
  return QApplication::notify(receiver, event);
}
