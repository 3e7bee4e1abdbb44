// The backup and restore of the databases ("Backup/Restore status"),
// without its window: every database file of the laptop copied, compressed,
// into a folder the user chooses, with the catalogue BACKUP.TXT beside the
// copies, and copied back from such a folder.
//
// A backup takes each table through the record manager's whole-file copy
// (a consistent snapshot, never the live file and its log), compresses the
// snapshot into "tmp.zzz" in the database folder and copies that into the
// backup folder in blocks. A restore copies a backup copy into "tmp.zzz",
// expands it into a file of its own in the database folder, checks that it
// is a sound table and only then puts it in place of the table through the
// record manager, so a failed, damaged or cancelled restore of a file
// leaves that table as it was. Between the copied blocks the event loop
// gets its turn (the window answers, Cancel works); the compression and the
// expansion run without it.
//
// The catalogue comes from outside: a restore takes only lines that name a
// file the backup itself writes and reads each copy from the folder it was
// asked to restore from, never from a path in the catalogue.
#pragma once

#include <QString>
#include <cstdio>
#include <functional>
#include <vector>

#include "backupcatalog.h"
#include "cstring.h"
#include "msgbox.h"

// Whether a backup or a restore of this process is running (from its begin
// button to its end). The idle-time update import takes no step while this
// is true: a restore replaces the tables it would write, and the import's
// files must not change under a backup's snapshot.
bool BackupRestoreRunning();

// What the backup reaches outside its rules. The dialogs library gives the
// window's, tests their own.
struct BackupPorts {
  // The file dialog: a Save dialog for a backup, an Open dialog for a
  // restore, on the suggested file; false when the user cancels it,
  // otherwise the path chosen.
  std::function<bool(bool save, const QString& suggested, QString& chosen)> chooseFile;
  // The status text or the progress bar changed: the view shows them again.
  std::function<void()> changed;
  // The event loop's turn between copied blocks: the waiting window
  // messages and the program's idle work.
  std::function<void()> yield;
  std::function<void()> beep;
  // Closes every table this process holds open, before whole-file work
  // (the default: the record manager's session end).
  std::function<void()> closeTables;
  // Whether the suite's program of that window class runs (the default:
  // none is looked for).
  std::function<bool(const char* windowClass)> programRunning;
};

class CBackupDBModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdCancel = 2,
    kIdBegin = 571,
    kIdProgress = 572,
    kIdStatus = 573,
  };
  // The files of the database folder the work goes through.
  static constexpr const char* kCompressedFile = "tmp.zzz";
  static constexpr const char* kSnapshotFile = "TMP.ZZS";  // a backup's snapshot of a table
  static constexpr const char* kExpandedFile = "TMP.ZZR";  // a restore's expanded table
  static constexpr int kBlockSize = 512;

  // `profileSection` is the active profile's ("Profiles\ID0\"); the current
  // directory is its database folder.
  CBackupDBModel(bool backup, const CString& profileSection, BackupPorts ports);

  CString Caption() const { return "Backup/Restore status"; }
  bool IsBackup() const { return m_backup; }
  CString BeginText() const { return CString("Begin ") + Word(); }
  const CString& StatusText() const { return m_status; }
  int Progress() const { return m_progress; }
  void SetChangedHandler(std::function<void()> changed) { m_ports.changed = std::move(changed); }

  // The file the file dialog suggests: "Backup.txt" (backup) or the
  // catalogue "BACKUP.TXT" (restore) in the folder used last, else in the
  // Backup folder of the database folder.
  QString SuggestedFile() const;
  // The Backup folder of the database folder (ending with '/').
  QString DefaultFolder() const;
  // Opening the dialog: the file dialog, then the overwrite question
  // (backup) or the check for a catalogue (restore). False when the dialog
  // ends at once (Result() tells with what).
  bool Start();

  // The begin button: the whole operation, after which Result() is set;
  // while one runs it only beeps. Other programs of the suite that use the
  // databases keep it from starting: the user is told, and the dialog
  // stays open.
  void OnBegin();
  // Cancel (the button, Escape, closing the window): true when the dialog
  // ends now (nothing runs); while an operation runs, it asks whether to
  // stop it.
  bool OnCancel();

  bool Busy() const { return m_busy; }
  // msgbox::IdOk after a complete operation, msgbox::IdCancel otherwise; 0
  // while the dialog stays open.
  int Result() const { return m_result; }
  // The chosen folder (ending with '/') and its catalogue.
  const QString& Folder() const { return m_folder; }
  QString CatalogPath() const { return m_folder + QStringLiteral("BACKUP.TXT"); }

 private:
  struct Entry {
    CString databaseFile;
    QString copyPath;
    CString description;
  };

  const char* Word() const { return m_backup ? "Backup" : "Restore"; }
  bool OtherProgramsClosed();
  bool FillBackupList();
  bool ReadRestoreList();
  bool Process(const Entry& e);
  bool Compress(const Entry& e);
  bool Copy(const Entry& e);
  bool Expand(const Entry& e);
  // A failure of the file: the message (`icon`), with the record manager's
  // reason when it is one the user can act on; sets the error.
  bool Fail(const CString& text, msgbox::Icon icon, int recmgrStatus = 0);
  void SetStatus(const CString& step, const CString& description);
  void SetProgress(int percent);
  void RemoveWorkFiles();

  bool m_backup;
  CString m_profileSection;
  BackupPorts m_ports;
  CString m_status;
  int m_progress = 0;
  bool m_busy = false;
  bool m_cancel = false;
  bool m_error = false;
  int m_result = 0;
  QString m_folder;
  std::vector<Entry> m_entries;
  std::FILE* m_catalog = nullptr;
};
