// The rules of the upgrade dialog, free of any window: its set-up (the move
// of the data into the profile's folder, whether anything is to be done,
// the count of the work), its four states and what each shows, the run of
// the Start Upgrade button with its progress, Cancel with its two
// questions, and the backout of a run that did not complete.
//
// The run stays on the window's thread: between two records the model
// hands the view its turn (`idle`), in which the view shows the counters
// and takes its pending events at its own pace. A Cancel that arrives then
// asks its question there, which holds the run until it is answered; a
// Start that arrives then is ignored.
#pragma once

#include <functional>

#include "cstring.h"
#include "datamove.h"
#include "upgrade.h"

namespace halcrest {

// What the model reaches outside itself: the view and its popup.
struct DialogPorts {
  // The information popup of the move.
  MovePorts info;
  // Outside a run: the members changed, the view shows them now.
  std::function<void()> refresh;
  // Within a run, before each record after a table's first and when the
  // status line changes: the view shows the members and takes its pending
  // events when its time has come.
  std::function<void()> idle;
  // The dialog ends with that result (kIdOk, kIdCancel).
  std::function<void(int result)> end;
};

class CHalcrestDlgModel {
 public:
  // The dialog's results and its controls' ids.
  enum ControlId {
    kIdOk = 1,  // the Start Upgrade button
    kIdCancel = 2,
    kIdTableBar = 1001,
    kIdRecordBar = 1002,
    kIdUpperText = 1003,
    kIdStatusLine = 1004,
    kIdBackout = 1005,
  };
  enum class State {
    Ready,       // Start enabled
    Unfinished,  // an earlier run did not complete: only the backout (and Cancel)
    Running,
    Closed,  // Result() says how
  };

  // The folders as the start-up worked them out; the profile's section
  // prefix ("Profiles\ID0\"). The current directory is the database folder
  // the upgrade works in.
  CHalcrestDlgModel(const CString& newFolder, const CString& oldFolder, const CString& programFolder,
                    const CString& profilePrefix, DialogPorts ports = {});

  // The set-up, in its order: the stored release, the old folder of a
  // release that kept its data in the program folder, the end at once for a
  // database that is current or newer (closed with kIdOk, nothing moved or
  // counted), the move of the data when it lies elsewhere (a move that fails
  // is told and closes the dialog with kIdCancel: the upgrade must not run
  // on a database split between two folders), SAVEDB, the count, the texts,
  // the bars and the buttons.
  void OnInitDialog();

  // --- Events. ---
  // Start Upgrade: the run. Ignored during a run and in any state but Ready.
  void OnOK();
  // Cancel Upgrade, Escape, closing the window: during a run asks whether
  // to cancel it (the run stops at its next check); otherwise asks whether
  // to leave, and closes with kIdCancel for Yes.
  void OnCancel();
  // BackoutUpgrade: puts every saved file back. Only when unfinished.
  void OnBackoutUpgrade();
  // The run's progress hook: the record bar's percentage and the tables
  // visited, then the view's turn.
  void UpdateProgress();

  // --- What the view shows. ---
  State GetState() const { return m_state; }
  bool Ended() const { return m_state == State::Closed; }
  int Result() const { return m_result; }
  const CString& UpperText() const { return m_upperText; }
  const CString& StatusLine() const { return m_run.statusLine; }
  int RecordBarMinimum() const { return 1; }
  int RecordBarMaximum() const { return 100; }
  int RecordBarPosition() const { return m_recordBar; }
  int TableBarMaximum() const { return m_tableBarMax; }
  int TableBarPosition() const { return m_tableBar; }
  bool StartEnabled() const { return m_startEnabled; }
  bool BackoutEnabled() const { return m_backoutEnabled; }
  bool CancelEnabled() const { return !Ended(); }

  // The run's counters and settings, and the folders.
  const UpgradeRun& Run() const { return m_run; }
  const CString& NewFolder() const { return m_newFolder; }
  const CString& OldFolder() const { return m_oldFolder; }
  const MoveResult& Move() const { return m_move; }

  // The caption, the About item of the context menu, and the About box.
  static constexpr const char* kCaption = "Upgrading Databases";
  static constexpr const char* kAboutItem = "&About Halcrest...";
  static constexpr const char* kAboutCaption = "About Halcrest";
  static constexpr const char* kAboutText = "Halcrest Version 1.0";
  // The record bar's label.
  static constexpr const char* kRecordBarLabel = "Upgrade Progress";

  // The percentage of the records converted: 100 when there are none to
  // convert, else truncated and held between 1 and 100.
  static int Percentage(int recordsConverted, int totalRecords);

 private:
  // The texts, bars and buttons of the ready or the unfinished state, from
  // "UpgradeRunning" as it is now.
  void ShowWaiting();
  void Refresh();
  void End(int result);

  CString m_newFolder, m_oldFolder, m_programFolder;
  DialogPorts m_ports;
  UpgradeRun m_run;
  MoveResult m_move;
  State m_state = State::Ready;
  int m_result = 0;
  CString m_upperText;
  int m_recordBar = 0;
  int m_tableBar = 0;
  int m_tableBarMax = 0;
  bool m_startEnabled = false;
  bool m_backoutEnabled = false;
  bool m_unfinished = false;
};

}  // namespace halcrest
