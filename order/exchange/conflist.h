// The confirmations received from the host, filed under the database
// folder's CONFS as CONF.001 to CONF.999 and listed in CONFS\CONF.HDR, one
// line each in the order of filing: the number, the review flag ('N' not
// yet reviewed, 'Y' reviewed), the local path, a blank and the remote name.
// Every path here is relative to the current directory (the database
// folder) and keeps its backslashes, as the list holds it.
//
// A rewrite of the list writes the kept lines to CONFS\CONF.HD1 and then
// puts that file in the list's place in one rename, so that the list is
// whole at every moment.
#pragma once

#include <QString>
#include <vector>

#include "clock.h"
#include "cstring.h"

namespace conflist {

constexpr const char* kFolder = "CONFS";
constexpr const char* kListPath = "CONFS\\CONF.HDR";
constexpr const char* kScratchPath = "CONFS\\CONF.HD1";
constexpr int kHighestNumber = 999;
// A confirmation is listed for 31 days from its date.
constexpr qclock::Time kKeptSeconds = 2678400;

struct Entry {
  int Number = 0;
  char Flag = 'N';
  CString LocalPath;   // "CONFS\CONF.nnn"
  CString RemoteName;  // the host's name of the file; holds no blank
  bool Reviewed() const { return Flag == 'Y' || Flag == 'y'; }
};

// The file of a path of the list: backslashes become slashes. False for a
// path that could lead out of the current directory (absolute, or with a
// ".." part) or is empty: the list is a file anyone may have edited.
bool DiskPath(const CString& listPath, QString& out);

// "CONFS\CONF." and the number in at least three digits.
CString LocalPathFor(int number);

enum class ListStatus {
  kOk,
  kMissing,     // no list yet: no confirmations
  kUnreadable,  // the list is there but cannot be read
};
// The entries of the list as its four tokens each (number, the letter
// right after it, path, name); reading stops at the first that does not
// parse.
ListStatus ReadList(std::vector<Entry>& out);
// Rewrites the list with these entries; false (the list as it was) when
// the new one cannot be written.
bool WriteList(const std::vector<Entry>& entries);

// The number a new confirmation gets: the highest listed plus 1 (1 after
// 999 and for an empty list), moving on past every number still listed or
// whose file is still there; -1 when all 999 are taken.
int NextFreeNumber(const std::vector<Entry>& entries);

// Files a received confirmation: unless a confirmation of that remote name
// is listed already, the file is copied to the path of the next free
// number and then listed, not reviewed. The received file is left where it
// is, also after a failure (which was shown to the user), so that the
// caller can keep it queued. `localPath` gets the new entry's path.
enum class FileResult { kFiled, kAlreadyListed, kFailed };
FileResult FileReceivedConfirmation(const QString& receivedFile, const CString& remoteName, CString* localPath);

// The date of a confirmation: the "Started at:" date of a text report
// (mm/dd/yy), the date attribute of an XML confirmation (shown as
// MM/DD/YYYY). `Midnight` is the local midnight of that day, or no time
// when the file has no date or not a date of the calendar.
struct ConfDate {
  CString Text;
  qclock::Time Midnight = qclock::kNoTime;
};
ConfDate FindConfirmationDate(const CString& localPath, const CString& remoteName);

// The housekeeping before the list is shown: drops from the list every
// confirmation dated 31 days ago or earlier, or without a date; the files
// stay on disk. The number dropped.
int PurgeConfirmations(qclock::Time now = qclock::Now());

enum class RewriteResult {
  kOk,
  kNoList,       // the list cannot be opened
  kEmptyList,    // the list holds no entry
  kWriteFailed,  // the new list could not be written
};
// Sets the entry of that local path reviewed.
RewriteResult MarkReviewed(const CString& localPath);
// Removes the confirmation's file and its entry.
RewriteResult DeleteConfirmation(const CString& localPath);

// Copies a whole file byte for byte, creating or truncating the
// destination (disk paths). 0 on success, 12 when no buffer can be had,
// else the system's error number.
int CopyFileContents(const char* source, const char* destination);

}  // namespace conflist
