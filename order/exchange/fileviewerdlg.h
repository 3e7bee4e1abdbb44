// The file viewer ("Review File"): a thin Qt view over CFileViewModel. The
// text scrolls both ways and keeps every line whole. Each control's object
// name is "id<number>" after its control id.
#pragma once

#include <QDialog>

#include "fileviewermodel.h"

class QLabel;
class QPlainTextEdit;

class CFileViewDlg : public QDialog {
  Q_OBJECT

 public:
  // Reads the file; centred over the parent's window (else the main window).
  explicit CFileViewDlg(const CString& path, QWidget* parent = nullptr);

  const CFileViewModel& Model() const { return m_model; }
  QLabel* PathLabel() const { return m_path; }
  QPlainTextEdit* TextView() const { return m_text; }

 private:
  CFileViewModel m_model;
  QLabel* m_path;
  QPlainTextEdit* m_text;
};

// Shows the file modal to `parent` until Close. Throws without a
// QApplication.
void RunFileViewDlg(const CString& path, QWidget* parent);
