// The models of the update import's windows: the progress popup while the
// import runs (CUpdateDBModel), the status dialog at its end with the purge
// choices (CUpdCompModel), the update log (CUpdateLogModel) and the purge of
// old orders and specials that runs on a timer (CPurgeModel). Every rule is
// here; the views in updatedlgs.h only show them.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "changenotice.h"
#include "clock.h"
#include "cstring.h"

// The "Database Update" popup.
class CUpdateDBModel {
 public:
  void SetProgressRange(int low, int high);
  void SetProgressPos(int pos);
  // At the end of the log.
  void AddLogLine(const CString& line);
  void SetSourceFile(const CString& name);
  // An empty name shows "Operation Complete".
  void SetCurrentDatabase(const CString& name);
  // Opening empties the log; the popup stays until the import closes it.
  void Show();
  void Close();
  // The Cancel button only asks; the import reads the request.
  void RequestCancel();
  void WithdrawCancel();

  bool Shown() const { return m_shown; }
  bool CancelRequested() const { return m_cancel; }
  int RangeLow() const { return m_low; }
  int RangeHigh() const { return m_high; }
  int Position() const { return m_pos; }
  const std::vector<CString>& Log() const { return m_log; }
  const CString& SourceFile() const { return m_source; }
  const CString& CurrentDatabase() const { return m_database; }
  CChangeNotice& Notice() { return m_notice; }

 private:
  CChangeNotice m_notice;
  bool m_shown = false;
  bool m_cancel = false;
  int m_low = 0, m_high = 100, m_pos = 0;
  std::vector<CString> m_log;
  CString m_source;
  CString m_database;
};

// The three purges the status dialog offers, in the order they run.
struct PurgeChoice {
  bool transmitted = true;
  bool historical = true;
  bool specials = true;
  int transmittedDays = 14;
  int historicalDays = 30;
  int specialsDays = 7;
};

// The "Update Status" dialog: the import's result and the purge choices,
// read from and written to the profile's Generic section.
class CUpdCompModel {
 public:
  // The day counts come from the profile section `generic`
  // (PurgeCnfrmDays, PurgeHistDays, PurgeSpecialDays).
  explicit CUpdCompModel(CString generic);

  void SetStatusText(const CString& text) { m_status = text; }
  const CString& StatusText() const { return m_status; }
  const PurgeChoice& Choice() const { return m_choice; }
  void SetTransmitted(bool on);
  void SetHistorical(bool on);
  void SetSpecials(bool on);
  // Typed day counts: digits only, 0 to kMaxDays; anything else is refused
  // (false) and the count stays.
  bool SetTransmittedDays(int days);
  bool SetHistoricalDays(int days);
  bool SetSpecialsDays(int days);
  static constexpr int kMaxDays = 9999;

  // "Purge DB's" is enabled while at least one purge is checked.
  bool PurgeEnabled() const { return m_choice.transmitted || m_choice.historical || m_choice.specials; }
  // "Purge DB's": writes the three counts to the profile; answers the day
  // counts the purge gets (specials, historical, transmitted), -1 for each
  // unchecked purge.
  struct PurgeDays {
    int specials, historical, transmitted;
  };
  PurgeDays Purge();
  CChangeNotice& Notice() { return m_notice; }

 private:
  CChangeNotice m_notice;
  CString m_generic;
  CString m_status;
  PurgeChoice m_choice;
};

// The "Update Log": order.log, newest line first, in pieces of at most 254
// characters.
class CUpdateLogModel {
 public:
  static constexpr int kPiece = 254;
  // A log that cannot be read gives an empty list.
  void Load(const QString& path = QStringLiteral("order.log"));
  const std::vector<CString>& Lines() const { return m_lines; }

 private:
  std::vector<CString> m_lines;
};

class CSpecialDB;
class CHistOrderDB;
class COrderDB;

// The "Please Wait" purge: specials, historical orders, then transmitted
// orders older than their day counts, a slice of records per timer tick.
class CPurgeModel {
 public:
  enum class Stage { None = -1, Specials = 0, Historical = 1, Transmitted = 2 };
  // Each count -1 (or 0) when that purge is not wanted.
  CPurgeModel(int specialsDays, int historyDays, int transmittedDays);
  ~CPurgeModel();

  // The opening: the first stage started. False when the dialog ends at
  // once (nothing to purge, said; or a table failed to open, said).
  bool Start();
  // One tick: records are read and deleted until the budget (milliseconds
  // of the steady tick) has passed or the purge ends. False once the purge
  // ended (its message shown) and the dialog closes.
  bool Tick(int budgetMs);
  Stage CurrentStage() const { return m_stage; }
  const CString& StatusText() const { return m_status; }
  qclock::Time CutOff() const { return m_cutOff; }
  int Deleted() const { return m_deleted; }
  bool Done() const { return m_done; }
  CChangeNotice& Notice() { return m_notice; }

 private:
  // Starts the stage after the current one that is wanted and whose table
  // is there: 1 started, 0 none left, -1 a table failed to open (said).
  int StartNextStage();
  // One record of the current stage: 1 go on, 0 the stage's end, -1 a read
  // error (said).
  int StepRecord();
  void CloseTables();

  CChangeNotice m_notice;
  int m_days[3];
  Stage m_stage = Stage::None;
  qclock::Time m_cutOff = 0;
  bool m_first = true;
  bool m_done = false;
  int m_deleted = 0;
  CString m_status;
  std::unique_ptr<CSpecialDB> m_specials;
  std::unique_ptr<CHistOrderDB> m_history;
  std::unique_ptr<COrderDB> m_orders;
};
