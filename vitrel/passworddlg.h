// The password dialog: one masked edit and OK; Escape or closing the window
// ends it without OK.
#pragma once

#include <QDialog>

#include "cstring.h"

class QLineEdit;

class CGetPassword : public QDialog {
  Q_OBJECT

 public:
  explicit CGetPassword(QWidget* parent = nullptr);
  // The text entered (meaningful after OK).
  CString Entered() const;
  QLineEdit* Edit() const { return m_edit; }

 private:
  QLineEdit* m_edit;
};
