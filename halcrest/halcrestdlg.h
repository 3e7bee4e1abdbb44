// The upgrade dialog's window: the upper text, the status line, the table
// and record bars and the three buttons over CHalcrestDlgModel, which holds
// every rule; the information popup of the move; the About box in the
// window's context menu.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "halcrestapp.h"
#include "halcrestdlgmodel.h"

class CInfoDlg;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

class CHalcrestDlg : public QDialog {
  Q_OBJECT

 public:
  // During a run the window shows the counters and takes its events at
  // most this often: the conversion runs between.
  static constexpr int kPaceMs = 50;

  explicit CHalcrestDlg(const HalcrestFolders& folders, QWidget* parent = nullptr);
  ~CHalcrestDlg() override;

  // What runs as the window is made, before the set-up (the program shows
  // the splash there).
  void SetOnCreate(std::function<void(QWidget* window)> onCreate) { m_onCreate = std::move(onCreate); }

  // The set-up; the result at once when it closed the dialog (a current
  // database, a move that failed), else the modal run's. `shown` runs once
  // the window is up.
  int Run(const std::function<void(CHalcrestDlg&)>& shown = {});

  halcrest::CHalcrestDlgModel& Model() { return m_model; }
  CInfoDlg& InfoPopup() { return *m_info; }
  // The window's context menu (the About item), as it opens.
  QMenu* ContextMenu();
  // The About box, modally.
  void OnAbout();

 protected:
  void reject() override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Copies the model's texts, bars and buttons to the controls.
  void ShowMembers();
  // The run's turn: the members shown and the pending events taken, when
  // kPaceMs have passed since the last turn.
  void TakeTurn();

  halcrest::CHalcrestDlgModel m_model;
  std::unique_ptr<CInfoDlg> m_info;
  std::function<void(QWidget*)> m_onCreate;
  QElapsedTimer m_sinceTurn;
  QLabel* m_upperText;
  QLabel* m_statusLine;
  QProgressBar* m_tableBar;
  QProgressBar* m_recordBar;
  QPushButton* m_backout;
  QPushButton* m_start;
  QPushButton* m_cancel;
  QMenu* m_menu = nullptr;
};
