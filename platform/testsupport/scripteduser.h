// The user of a program's end-to-end test, played from a timer: every 10 ms
// it looks at the program's modal dialog, or at its frame when none is up,
// and takes the script's next step. Every action is posted, so that a
// dialog the action opens runs its own loop outside the timer's slot and the
// watching goes on. A step that does not come within the limit, or a fault
// the script reports, ends every loop (the program's exec and any dialog's)
// and the script. Header only; for tests that link QtWidgets and QtTest.
//
//   class User : public testsupport::ScriptedUser<Step> {
//     User() : ScriptedUser(Step::First, Step::Done) {}
//     void OnDialog(QWidget* modal) override { Answered(modal); ... }
//     void OnFrame() override { Trigger(MenuAction(frame, "&File", "&Save"), "File > Save", Step::Exit); }
//   };
#pragma once

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// The item of the frame's menu bar by the texts a user reads (its shortcut
// after a tab left out); with an empty `menu` the item of any menu.
inline QAction* MenuAction(QMainWindow& frame, const QString& menu, const QString& item) {
  for (QAction* top : frame.menuBar()->actions()) {
    if (!top->menu() || (!menu.isEmpty() && top->text() != menu)) continue;
    for (QAction* a : top->menu()->actions())
      if (a->text().section('\t', 0, 0) == item) return a;
  }
  return nullptr;
}

template <class Step>
class ScriptedUser : public QObject {
 public:
  Step At() const { return m_step; }
  const std::vector<std::string>& Faults() const { return m_faults; }

 protected:
  // The bound on every wait: a step that never comes fails the test, it does
  // not hang it.
  static constexpr int kStepLimitMs = 15000;

  ScriptedUser(Step first, Step done) : m_step(first), m_done(done) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    m_timer.start(10);
    m_clock.start();
  }

  // The script's answer to a modal dialog not answered yet, and its step
  // while no dialog is up.
  virtual void OnDialog(QWidget* modal) = 0;
  virtual void OnFrame() = 0;
  // Whether the modal dialog was answered already; by default only the one
  // answered last counts (`Answered` notes it).
  virtual bool WasAnswered(QWidget* modal) const { return modal == m_answered; }
  void Answered(QWidget* modal) { m_answered = modal; }

  void Fault(const std::string& what) {
    m_faults.push_back(what);
    m_step = m_done;
    QCoreApplication::exit(1);
  }
  void Post(std::function<void()> action) { QTimer::singleShot(0, this, std::move(action)); }
  void Next(Step s) {
    m_step = s;
    m_clock.restart();
  }
  // Another wait of the same step begins.
  void Waited() { m_clock.restart(); }
  // Chooses the menu item (posted) and moves on to `next`; a fault when the
  // item is not there or disabled.
  void Trigger(QAction* action, const std::string& what, Step next) {
    if (!action || !action->isEnabled()) return Fault(what + " not there or disabled");
    Next(next);
    Post([action] { action->trigger(); });
  }
  // A control of a dialog by its control id (dialogs of other libraries are
  // known here by their class names only).
  template <class W>
  static W* Control(QWidget* dialog, int id) {
    return dialog->findChild<W*>(QStringLiteral("id%1").arg(id));
  }

 private:
  void Tick() {
    if (m_step == m_done) return;
    if (m_clock.elapsed() > kStepLimitMs)
      return Fault("no progress at step " + std::to_string(static_cast<int>(m_step)));
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !WasAnswered(modal)) return OnDialog(modal);
    if (!modal) OnFrame();
  }

  QTimer m_timer;
  QElapsedTimer m_clock;
  Step m_step;
  const Step m_done;
  QPointer<QWidget> m_answered;
  std::vector<std::string> m_faults;
};

}  // namespace testsupport
