// The password dialog ("Enter Password"): one masked edit and OK; Escape or
// closing the window ends it without OK. The start-up gate asks for the
// suite password with it, the system parameters editor for the old password
// and the access code.
#pragma once

#include <QDialog>

#include "cstring.h"

class QLineEdit;

class CGetPassword : public QDialog {
 public:
  explicit CGetPassword(QWidget* parent = nullptr);
  // The text entered (meaningful after OK).
  CString Entered() const;
  QLineEdit* Edit() const { return m_edit; }

 private:
  QLineEdit* m_edit;
};
