#include "halcrestdlgmodel.h"

#include <algorithm>
#include <filesystem>

#include "msgbox.h"
#include "valuehelpers.h"

namespace halcrest {

namespace {

constexpr const char* kMessageCaption = "Halcrest";

constexpr const char* kWorkText =
    "Database files must be upgraded before the new version can be used.\n"
    "There are %d database files to update which contain %d total records.";
constexpr const char* kBackoutText =
    "A previous upgrade did not complete.  This unsuccessfull upgrade must be backed out before the existing files "
    "can be upgraded.\nPress the <BackoutUpgrade> button to back out the unsuccessfull upgrade.";
constexpr const char* kWaiting = "Waiting for user input.";
constexpr const char* kCancelRun =
    "Are you sure that you want to cancel the upgrade of the databases?\n"
    "The upgrade has not completed and the application will not be usable until the upgrade has completed. \n"
    "Press \"Yes\"  to cancel and \"No\" to continue with updates.";
constexpr const char* kLeave =
    "Are you sure that you want to leave the upgrade program? \n"
    "The upgrade has not been run and the application will not be usable until the upgrade has completed. \n"
    "Press \"Yes\"  to cancel and \"No\" to return to the application.";

// Releases before 3.04 build 5 kept their data beside the programs.
bool DataInProgramFolder(int release, int build) { return release < 0x304 || (release == 0x304 && build < 5); }

bool IsCurrent(int release, int build) {
  return release > GetProgramVersion() || (release == GetProgramVersion() && build >= GetProgramBuild());
}

bool Ask(const char* text) {
  return msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question, kMessageCaption) == msgbox::IdYes;
}

void TellMoveFailed(const CString& from, const CString& to, const MoveResult& move) {
  CString text = "Unable to move the database from " + from + " to " + to + ": " + move.failedName + " " + move.reason;
  if (move.status > 0) text.AppendFormat(" (error %d)", move.status);
  text +=
      ".\n\nNothing was moved: the database stays in " + from + ". Correct the problem and start the upgrade again.";
  msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Error, kMessageCaption);
}

}  // namespace

CHalcrestDlgModel::CHalcrestDlgModel(const CString& newFolder, const CString& oldFolder, const CString& programFolder,
                                     const CString& profilePrefix, DialogPorts ports)
    : m_newFolder(newFolder), m_oldFolder(oldFolder), m_programFolder(programFolder), m_ports(std::move(ports)) {
  m_run.profilePrefix = profilePrefix;
}

int CHalcrestDlgModel::Percentage(int recordsConverted, int totalRecords) {
  if (totalRecords <= 0) return 100;
  const int percent = static_cast<int>(recordsConverted * 100.0 / totalRecords);
  return std::clamp(percent, 1, 100);
}

void CHalcrestDlgModel::OnInitDialog() {
  const CString prefix = m_run.profilePrefix;
  m_run = LoadUpgradeRun(prefix);
  if (DataInProgramFolder(m_run.storedRelease, m_run.storedBuild)) m_oldFolder = m_programFolder;
  if (IsCurrent(m_run.storedRelease, m_run.storedBuild)) {
    End(kIdOk);
    return;
  }

  m_move = MoveDatabase(m_oldFolder, m_newFolder, prefix, m_ports.info);
  if (m_move.end == MoveResult::End::Failed) {
    TellMoveFailed(m_oldFolder, m_newFolder, m_move);
    End(kIdCancel);
    return;
  }

  // Where the conversion keeps the files it replaces; a folder that cannot
  // be made fails the first commit, which says so.
  std::error_code ec;
  std::filesystem::create_directory(kSavedFolder, ec);
  CountUpgradeWork(m_run);
  m_recordBar = 0;
  m_tableBar = 0;
  ShowWaiting();
  Refresh();
}

void CHalcrestDlgModel::ShowWaiting() {
  m_upperText = CString::Formatted(kWorkText, m_run.totalTables, m_run.totalRecords);
  m_unfinished = UpgradeUnfinished(m_run.profilePrefix);
  m_tableBarMax = m_run.totalTables;
  if (m_unfinished) {
    m_upperText += "\n\n";
    m_upperText += kBackoutText;
  }
  m_startEnabled = !m_unfinished;
  m_backoutEnabled = m_unfinished;
  m_state = m_unfinished ? State::Unfinished : State::Ready;
  m_run.statusLine = kWaiting;
}

void CHalcrestDlgModel::Refresh() {
  if (m_ports.refresh) m_ports.refresh();
}

void CHalcrestDlgModel::End(int result) {
  m_state = State::Closed;
  m_result = result;
  if (m_ports.end) m_ports.end(result);
}

void CHalcrestDlgModel::UpdateProgress() {
  m_recordBar = Percentage(m_run.recordsConverted, m_run.totalRecords);
  m_tableBar = m_run.tablesVisited;
  if (m_ports.idle) m_ports.idle();
}

void CHalcrestDlgModel::OnOK() {
  if (m_state != State::Ready || m_run.inProgress) return;
  m_state = State::Running;
  m_recordBar = Percentage(0, m_run.totalRecords);
  m_tableBar = 0;
  m_run.progress = [this] { UpdateProgress(); };
  m_run.statusChanged = [this] {
    if (m_ports.idle) m_ports.idle();
  };
  const RunResult result = RunUpgrade(m_run);
  m_run.progress = nullptr;
  m_run.statusChanged = nullptr;
  if (result.end == RunResult::End::Completed) {
    End(kIdOk);
    return;
  }
  // Cancelled, failed (and backed out as far as it could be), or refused:
  // the state follows "UpgradeRunning" as the run left it.
  m_recordBar = 0;
  ShowWaiting();
  Refresh();
}

void CHalcrestDlgModel::OnCancel() {
  if (Ended()) return;
  if (m_run.inProgress) {
    m_run.cancelRequest = Ask(kCancelRun);
    return;
  }
  if (Ask(kLeave)) End(kIdCancel);
}

void CHalcrestDlgModel::OnBackoutUpgrade() {
  if (m_state != State::Unfinished) return;
  // Each file that cannot be put back is told ("Unable to restore file")
  // and stays listed for another backout.
  static_cast<void>(BackoutUpgrade(m_run.profilePrefix));
  m_recordBar = 0;
  m_tableBar = 0;
  ShowWaiting();
  Refresh();
}

}  // namespace halcrest
