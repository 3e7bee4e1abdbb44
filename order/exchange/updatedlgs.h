// The update import's windows: thin Qt views over the models of
// updatemodels.h. Each control's object name is "id<number>" after its
// control id.
#pragma once

#include <QDialog>
#include <QTimer>

#include "updatemodels.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;

// "Database Update": modeless; shown and closed as the model says.
class CUpdateDBDlg : public QDialog {
  Q_OBJECT

 public:
  CUpdateDBDlg(CUpdateDBModel& model, QWidget* parent = nullptr);

  QProgressBar* Progress() const { return m_progress; }
  QListWidget* LogList() const { return m_log; }

 protected:
  void reject() override;

 private:
  void Refresh();

  CUpdateDBModel& m_model;
  QProgressBar* m_progress;
  QListWidget* m_log;
  QLabel *m_source, *m_database;
  size_t m_logShown = 0;
  CChangeNotice::Connection m_connection;
};

// "Update Status".
class CUpdCompDlg : public QDialog {
  Q_OBJECT

 public:
  CUpdCompDlg(CUpdCompModel& model, QWidget* parent = nullptr);

 private:
  void Refresh();

  CUpdCompModel& m_model;
  QCheckBox *m_transmitted, *m_historical, *m_specials;
  QSpinBox *m_transmittedDays, *m_historicalDays, *m_specialsDays;
  QPushButton* m_purge;
  CChangeNotice::Connection m_connection;
};

// "Update Log".
class CUpdateLogDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CUpdateLogDlg(QWidget* parent = nullptr, const QString& path = QStringLiteral("order.log"));
  QListWidget* List() const { return m_list; }

 private:
  CUpdateLogModel m_model;
  QListWidget* m_list;
};

// "Please Wait": the purge on its 500 ms timer.
class CPurgeDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTickMs = 500;
  // How long one tick purges before the window answers again.
  static constexpr int kSliceMs = 200;
  CPurgeDlg(int specialsDays, int historyDays, int transmittedDays, QWidget* parent = nullptr);
  int exec() override;
  CPurgeModel& Model() { return m_model; }

 private:
  void OnTick();

  CPurgeModel m_model;
  QLabel* m_status;
  QTimer m_timer;
  bool m_busy = false;
};

// The status dialog with the summary, modal to `parent` ("View Log ..."
// and "Purge DB's" open their dialogs over it).
void RunUpdCompDlg(const CString& summary, const CString& generic, QWidget* parent);
