/*
 * Keeps the state and rules behind the update windows, apart from any widget. The setters hold the
 * result of m_notice.Begin() until they return, which is how a connected window learns of a
 * change. The status model reads the stored purge days, checks new ones and turns the choices into
 * three day counts for the purge. The purge model takes those counts through Start(), then works
 * in slices through Tick(), with one table open at a time. The log model simply reads a file into
 * memory.
 */
#include "updatemodels.h"

#include <QFile>
#include <chrono>

#include "btrievedb.h"
#include "historders.h"
#include "msgbox.h"
#include "orders.h"
#include "settings.h"
#include "specials.h"

// ---- the progress popup ----------------------------------------------------

void CUpdateDBModel::SetProgressRange(int low, int high) {
  // Held to the end of the function, so it spans both assignments and low and high change under
  // one notice.
  const auto notify = m_notice.Begin();
  m_low = low;
  m_high = high;
}

void CUpdateDBModel::SetProgressPos(int pos) {
  const auto notify = m_notice.Begin();
  m_pos = pos;
}

void CUpdateDBModel::AddLogLine(const CString& line) {
  const auto notify = m_notice.Begin();
  m_log.push_back(line);
}

void CUpdateDBModel::SetSourceFile(const CString& name) {
  const auto notify = m_notice.Begin();
  m_source = name;
}

void CUpdateDBModel::SetCurrentDatabase(const CString& name) {
  // An empty name stands for the end of the import and is shown as "Operation Complete".
  const CString shown = name.IsEmpty() ? CString("Operation Complete") : name;
  // Returns before Begin(), so setting the same name again raises no notice.
  if (shown == m_database) return;
  const auto notify = m_notice.Begin();
  m_database = shown;
}

void CUpdateDBModel::Show() {
  const auto notify = m_notice.Begin();
  // Cleared only on the way from hidden to shown. A second Show() keeps the lines, and so does
  // Close(); lines added while hidden are dropped at the next Show().
  if (!m_shown) m_log.clear();
  m_shown = true;
}

void CUpdateDBModel::Close() {
  const auto notify = m_notice.Begin();
  m_shown = false;
}

void CUpdateDBModel::RequestCancel() {
  const auto notify = m_notice.Begin();
  // Records the wish only. The popup stays shown until Close(), and WithdrawCancel() can take the
  // wish back.
  m_cancel = true;
}

void CUpdateDBModel::WithdrawCancel() {
  const auto notify = m_notice.Begin();
  m_cancel = false;
}

// ---- the status dialog -----------------------------------------------------

namespace {

int StoredDays(const CString& section, const char* name, int fallback) {
  const int days = settings::GetProfileInt(section, name, fallback);
  // A stored value out of range is replaced by the default, not moved to the nearest limit: -5 for
  // the specials gives 7.
  return days < 0 || days > CUpdCompModel::kMaxDays ? fallback : days;
}

}  // namespace

CUpdCompModel::CUpdCompModel(CString generic) : m_generic(std::move(generic)) {
  // Reads m_generic, not the parameter, which has been moved from by now.
  m_choice.transmittedDays = StoredDays(m_generic, "PurgeCnfrmDays", 14);
  m_choice.historicalDays = StoredDays(m_generic, "PurgeHistDays", 30);
  m_choice.specialsDays = StoredDays(m_generic, "PurgeSpecialDays", 7);
}

void CUpdCompModel::SetTransmitted(bool on) {
  const auto notify = m_notice.Begin();
  m_choice.transmitted = on;
}

void CUpdCompModel::SetHistorical(bool on) {
  const auto notify = m_notice.Begin();
  m_choice.historical = on;
}

void CUpdCompModel::SetSpecials(bool on) {
  const auto notify = m_notice.Begin();
  m_choice.specials = on;
}

namespace {
bool SetDays(int& into, int days) {
  // A refused value leaves the old one in place, and the setters pass the false on to their
  // caller.
  if (days < 0 || days > CUpdCompModel::kMaxDays) return false;
  into = days;
  return true;
}
}  // namespace

bool CUpdCompModel::SetTransmittedDays(int days) {
  const auto notify = m_notice.Begin();
  return SetDays(m_choice.transmittedDays, days);
}

bool CUpdCompModel::SetHistoricalDays(int days) {
  const auto notify = m_notice.Begin();
  return SetDays(m_choice.historicalDays, days);
}

bool CUpdCompModel::SetSpecialsDays(int days) {
  const auto notify = m_notice.Begin();
  return SetDays(m_choice.specialsDays, days);
}

CUpdCompModel::PurgeDays CUpdCompModel::Purge() {
  // All three day counts are stored, also those of unchecked kinds, so they are there again next
  // time.
  settings::Batch batch;
  settings::WriteProfileInt(m_generic, "PurgeCnfrmDays", m_choice.transmittedDays);
  settings::WriteProfileInt(m_generic, "PurgeHistDays", m_choice.historicalDays);
  settings::WriteProfileInt(m_generic, "PurgeSpecialDays", m_choice.specialsDays);
  batch.Commit();
  // With just the specials checked at 7 days this gives {7, -1, -1}. The purge skips any count
  // that is not above zero.
  return {m_choice.specials ? m_choice.specialsDays : -1, m_choice.historical ? m_choice.historicalDays : -1,
          m_choice.transmitted ? m_choice.transmittedDays : -1};
}

// ---- the update log --------------------------------------------------------

void CUpdateLogModel::Load(const QString& path) {
  // Emptied before the open, so a missing file gives an empty log and not the previous one.
  m_lines.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  while (!file.atEnd()) {
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    // A long line gives several entries, each newest-first like the lines.
    std::vector<CString> pieces;
    // The second half of the condition lets an empty line through once, so blank lines of the log
    // are kept as empty entries. A line one character longer than kPiece gives two pieces, the
    // second of one character.
    for (qsizetype at = 0; at < line.size() || (at == 0 && pieces.empty()); at += kPiece)
      pieces.emplace_back(line.constData() + at, static_cast<int>(std::min<qsizetype>(kPiece, line.size() - at)));
    // Each piece goes to the front. A line split into A1 and A2 followed by line B therefore ends
    // up as B, A2, A1.
    for (CString& piece : pieces) m_lines.insert(m_lines.begin(), std::move(piece));
  }
}

// ---- the purge -------------------------------------------------------------

namespace {

constexpr qclock::Time kDaySeconds = 86400;
// This table and the two below are indexed by the stage number, 0 to 2, in the same order as
// m_days. A change of order must be made in all of them.
const char* const kStageNames[] = {"Specials", "Historical Order", "Order"};
const char* const kOpenFailures[] = {"Failed to open specials database", "Failed to open historical order database",
                                     "Failed to open order database"};
const char* const kReadFailures[] = {"Error Reading Specials Database", "Error Reading Historical Order Database",
                                     "Error Reading Order Database"};

}  // namespace

CPurgeModel::CPurgeModel(int specialsDays, int historyDays, int transmittedDays)
    : m_days{specialsDays, historyDays, transmittedDays} {}

// Closes the table that is still open when the user cancels in the middle of a stage.
CPurgeModel::~CPurgeModel() { CloseTables(); }

void CPurgeModel::CloseTables() {
  m_specials.reset();
  m_history.reset();
  m_orders.reset();
}

bool CPurgeModel::Start() {
  const auto notify = m_notice.Begin();
  m_stage = Stage::None;
  // 1 means a table is open and ready, 0 that no stage is left, and -1 that an open failed and has
  // been reported. Only 0 needs a message here.
  const int started = StartNextStage();
  if (started == 0) msgbox::Notice("No Databases to purge");
  // Makes a later Tick() return at once instead of stepping without a table.
  if (started != 1) m_done = true;
  return started == 1;
}

int CPurgeModel::StartNextStage() {
  CloseTables();
  for (int s = static_cast<int>(m_stage) + 1; s <= 2; ++s) {
    m_stage = static_cast<Stage>(s);
    // Skips unchecked kinds, which come as -1, and a count of 0 as well: zero days purges nothing.
    if (m_days[s] <= 0) continue;
    CBtrieveDB* table = nullptr;
    switch (m_stage) {
      case Stage::Specials: table = (m_specials = std::make_unique<CSpecialDB>()).get(); break;
      case Stage::Historical: table = (m_history = std::make_unique<CHistOrderDB>()).get(); break;
      default: table = (m_orders = std::make_unique<COrderDB>()).get(); break;
    }
    const int status = table->Open();
    if (status == kStatusFileNotFound) {
      CloseTables();
      continue;  // nothing of that kind on this laptop
    }
    // Any status but a missing file ends the whole purge, not just this stage.
    if (status != 0) {
      CloseTables();
      msgbox::Error(kOpenFailures[s]);
      return -1;
    }
    // The extra day keeps records until the full number of days has passed. With 7 days at 9:00 on
    // 20 June, the limit is 8 * 86400 = 691200 seconds back, 9:00 on 12 June. It is fixed once per
    // stage, so it does not move during the walk.
    m_cutOff = qclock::Now() - static_cast<qclock::Time>(m_days[s] + 1) * kDaySeconds;
    m_first = true;
    m_status = CString::FromQString(
        QStringLiteral("Purging %1 Database.\nPress CANCEL to stop.").arg(QString::fromLatin1(kStageNames[s])));
    return 1;
  }
  m_stage = Stage::None;
  return 0;
}

// Handles one record: 1 means go on, 0 that the table is finished, -1 that reading failed. The
// place in the table is kept by the table object, so just the first call of a stage needs the
// flag.
int CPurgeModel::StepRecord() {
  const bool first = m_first;
  m_first = false;
  int status = 0;
  if (m_stage == Stage::Specials) {
    CSpecial s;
    status = first ? m_specials->GetFirstRecord(s, 0) : m_specials->GetNextRecord(s, 0, true);
    // The first read answers 4 for a special that has ended; the record is
    // read all the same.
    if (first && status == kStatusKeyNotFound && !s.ItemNumber.IsEmpty()) status = 0;
    if (status != 0) return status == kStatusEndOfFile || status == kStatusKeyNotFound ? 0 : -1;
    // A special without an end time (zero or less) is never deleted, however old it is.
    if (s.EndTime > 0 && s.EndTime < m_cutOff) {
      // A delete that fails is not counted and does not stop the walk.
      if (m_specials->DeleteSpecial(s) == 0) ++m_deleted;
    }
    return 1;
  }
  // The historical table is used through its COrderDB base, so one piece of code walks both.
  COrderDB& table = m_stage == Stage::Historical ? *m_history : *m_orders;
  COrder o;
  status = first ? table.GetFirstOrder(o, false) : table.GetNextOrder(o, false);
  if (status != 0) return status == kStatusEndOfFile || status == kStatusKeyNotFound ? 0 : -1;
  const bool old = o.ShipDate < m_cutOff;
  // Historical orders go by age alone. In the order table an old order is deleted only with status
  // 'N' or 'C'; others stay.
  const bool wanted = m_stage == Stage::Historical || o.Status == 'N' || o.Status == 'C';
  if (old && wanted) {
    // The walk goes on from the deleted record's place.
    if (table.DeleteOrder(o.Number) == 0) ++m_deleted;
  }
  return 1;
}

bool CPurgeModel::Tick(int budgetMs) {
  if (m_done) return false;
  const auto notify = m_notice.Begin();
  // A steady clock, so a change of the system time cannot stretch or cut the slice.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(budgetMs);
  do {
    const int step = StepRecord();
    // In a do-while, continue jumps to the condition, so the deadline is checked after each
    // record. At least one record is handled even with a budget of 0.
    if (step == 1) continue;
    if (step < 0) {
      msgbox::Error(kReadFailures[static_cast<int>(m_stage)]);
      CloseTables();
      m_done = true;
      return false;
    }
    const int next = StartNextStage();
    // The next table starts within the same slice if time is left.
    if (next == 1) continue;
    // On -1 the failed open has already been reported, so no success message follows.
    if (next == 0) msgbox::Notice("Purge Completed Successfully");
    m_done = true;
    return false;
  } while (std::chrono::steady_clock::now() < deadline);
  // Time is up but work remains; the caller must call again.
  return true;
}
