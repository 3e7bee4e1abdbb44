// The rules of the modeless "Communication Status" window, free of any
// widget: the title, information, activity, idle and totals texts, the
// transfer's progress, the two activity bars that rise with every block or
// packet and sink back within a second, the byte totals, and Cancel, which
// pauses the transfer while it asks. Every figure is a function of the
// counters and of qclock::TickCount.
//
// One model lives as long as the library's message window; its window
// exists only while shown. The dialogs library installs the window
// (InstallCommWindowUi); without it the model keeps its state and shows
// nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "clock.h"
#include "cstring.h"
#include "ipcwindow.h"

class QTimer;
class CCommInfoModel;

// The shown window, as the model sees it.
class CCommInfoView {
 public:
  virtual ~CCommInfoView() = default;
  // Shows the model's state again.
  virtual void Refresh() = 0;
  virtual void Focus() = 0;
};

// Makes the window of a model over an owner window (a widget pointer, or
// null).
class CCommWindowUi {
 public:
  virtual ~CCommWindowUi() = default;
  virtual std::unique_ptr<CCommInfoView> Create(CCommInfoModel& model, void* owner) = 0;
};

void InstallCommWindowUi(CCommWindowUi* ui);
CCommWindowUi* InstalledCommWindowUi();

class CCommInfoModel {
 public:
  // The controls' ids (the window names each "id<number>").
  enum ControlId {
    kIdIdle = 1000,
    kIdSendBar = 1001,
    kIdReceiveBar = 1002,
    kIdInfo = 2001,
    kIdTitle = 2002,
    kIdProgress = 2003,
    kIdCancel = 2004,
    kIdActivity = 2005,
    kIdTotals = 2006,
  };
  static constexpr int kMaxLevel = 4;
  static constexpr int kTimerMs = 200;
  // The bars sink one step per this many milliseconds.
  static constexpr qclock::Ticks kReceiveStepMs = 150;
  static constexpr qclock::Ticks kSendStepMs = 200;

  // `messageWindow` gets the pause and the confirmed cancel of the Cancel
  // button (WM_TRANSFERPAUSE, WM_TRANSFERCANCEL).
  explicit CCommInfoModel(qipc::WindowRef messageWindow = {});
  ~CCommInfoModel();
  CCommInfoModel(const CCommInfoModel&) = delete;
  CCommInfoModel& operator=(const CCommInfoModel&) = delete;

  // Shown: the window takes the focus, nothing else. Otherwise its window is
  // made over the owner, and the counters, bars and cancel mark start again
  // (the texts stay).
  void Show(void* owner);
  void Erase();
  bool IsShown() const { return m_shown; }
  void Focus();

  void SetInfoText(const CString& text);
  void SetActivityText(const CString& text);
  // The idle text: whole seconds since the later of `tick` and the last
  // activity, "%d sec idle", empty for 0.
  void SetIdleSince(qclock::Ticks tick);
  // The title line; the window shows it at once only when `now`.
  void SetTitleText(const CString& text, bool now);
  void SetProgressRange(int low, int high);
  void SetProgressPos(int position);
  // Bytes of `blocks` blocks (or packets): the total grows, the bar rises one
  // step per block up to 4, and the decay timer runs.
  void AddReceived(std::uint64_t bytes, int blocks = 1);
  void AddSent(std::uint64_t bytes, int blocks = 1);
  // Rebuilds the totals text from the totals.
  void FormatTotals();
  // Lowers the bars by the steps due since the last one; true while either
  // is above 0.
  bool DecayActivity();
  // The timer's tick: the decay, and the timer stops once both bars are 0.
  void OnTimer();
  // The Cancel button: the transfer pauses while the user is asked; Yes
  // marks the cancel as confirmed and cancels.
  void OnCancelTransfer();

  // What the window shows.
  const CString& InfoText() const { return m_info; }
  const CString& TitleText() const { return m_title; }
  const CString& ActivityText() const { return m_activity; }
  const CString& IdleText() const { return m_idle; }
  const CString& TotalsText() const { return m_totals; }
  int ReceiveLevel() const { return m_receiveLevel; }
  int SendLevel() const { return m_sendLevel; }
  int ProgressLow() const { return m_progressLow; }
  int ProgressHigh() const { return m_progressHigh; }
  int ProgressPos() const { return m_progressPos; }
  std::uint64_t SentTotal() const { return m_sentTotal; }
  std::uint64_t ReceivedTotal() const { return m_receivedTotal; }
  bool CancelConfirmed() const { return m_cancelConfirmed; }
  bool TimerArmed() const { return m_timerArmed; }

  // Changes made while one lives reach the window once, when it goes (a
  // transfer's title, progress, counts and text at a time).
  class Changes {
   public:
    explicit Changes(CCommInfoModel& model) : m_model(model) { ++m_model.m_holding; }
    ~Changes() {
      if (--m_model.m_holding == 0 && m_model.m_held) m_model.Refresh();
    }
    Changes(const Changes&) = delete;
    Changes& operator=(const Changes&) = delete;

   private:
    CCommInfoModel& m_model;
  };

  // One line of the totals: "%4.2f MB <what>" above 1,048,576 bytes, "%4.2f
  // KB <what>" above 1024, "%4d Bytes <what>" above 0, empty for 0; at most
  // 19 characters.
  static CString TotalsPart(std::uint64_t total, const char* what);

 private:
  void Add(std::uint64_t bytes, int blocks, std::uint64_t& total, int& level);
  void Refresh();
  void ArmTimer();
  void StopTimer();

  qipc::WindowRef m_messageWindow;
  std::unique_ptr<CCommInfoView> m_view;
  std::unique_ptr<QTimer> m_timer;
  CString m_info, m_title, m_activity, m_idle, m_totals;
  bool m_shown = false;
  bool m_cancelConfirmed = false;
  int m_receiveLevel = 0;
  int m_sendLevel = 0;
  std::uint64_t m_sentTotal = 0;
  std::uint64_t m_receivedTotal = 0;
  int m_progressLow = 0;
  int m_progressHigh = 100;
  int m_progressPos = 0;
  qclock::Ticks m_decayTick;
  qclock::Ticks m_lastActivityTick;
  bool m_timerArmed = false;
  int m_holding = 0;    // Changes alive
  bool m_held = false;  // a refresh waits for the last of them
};
