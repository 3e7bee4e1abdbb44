// The status window of a print job ("Printing"): a small animation, the
// job and printer line, the page count with the time left, the share done
// and Cancel. Modeless and without a parent; its texts are the job's
// (printstatus::).
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

class CPrintStatus : public QDialog {
  Q_OBJECT
 public:
  // Cancel sets *cancelFlag and closes the window.
  CPrintStatus(const QString& caption, const QString& printing, bool* cancelFlag);
  void Update(int page, int pages, const QString& percent, const QString& pageText);

  QLabel* PageLabel() const { return m_page; }
  QLabel* PercentLabel() const { return m_percent; }
  QProgressBar* Progress() const { return m_progress; }

 protected:
  void reject() override;

 private:
  bool* m_cancel;
  QLabel* m_page;
  QLabel* m_percent;
  QProgressBar* m_progress;
};
