// The Qt side of a program built on the framework: its QApplication, which
// lets the program's application object see each input event first (for the
// price library's modeless windows) and runs the About command.
#pragma once

#include <QApplication>

#include "cstring.h"
#include "genapp.h"

class CGenApplication : public QApplication {
  Q_OBJECT

 public:
  // programName: "ORDER", for the About box. The application object must
  // outlive this one.
  CGenApplication(int& argc, char** argv, CGenApp& app, const CString& programName);

  CGenApp& App() const { return m_app; }
  // The About command: the About box, modally.
  void OnAppAbout(QWidget* parent = nullptr);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  CGenApp& m_app;
  CString m_programName;
};
