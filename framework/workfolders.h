// The work folders below a profile's database folder, and the emptying of
// TEMP at every program's start.
//
// TEMP is shared by every program of the suite, and each empties it when it
// starts. The order program, though, keeps the files it received from the
// host there until its idle-time import has taken them, which can be long
// after another program of the suite started. Those files live in a folder
// of their own below TEMP (ReceivedFilesFolder) that the order program holds
// for as long as it runs (CHeldFolder: an exclusive flock on the folder
// itself). EmptyFolder takes the same lock on every folder before it empties
// it and leaves a folder alone whose lock another holder has, so a running
// order program keeps its received files; once it ended (or was killed) the
// lock is gone and the next start empties the folder like any other.
#pragma once

#include <QString>
#include <initializer_list>

namespace framework {

// The subfolders of a database folder, made at start-up in this order.
constexpr const char* kTextFolder = "DBTEXT";
constexpr const char* kTempFolder = "TEMP";
constexpr const char* kConfirmationsFolder = "CONFS";
// The order program's folder of received host files below TEMP.
constexpr const char* kReceivedFolder = "RECEIVED";

// Makes the folder (one level) when it is missing; whether it is there now.
// An empty path is no folder.
bool MakeFolder(const QString& folder);
// When the folder exists: makes each missing subfolder (one level) and makes
// the folder the current directory. false, leaving the current directory as
// it was, when it does not exist.
bool EnterWorkFolder(const QString& folder, std::initializer_list<const char*> subfolders);

// <databaseFolder>/TEMP/RECEIVED.
QString ReceivedFilesFolder(const QString& databaseFolder);

// Deletes everything below the folder: files, symbolic links (as links,
// never what they point to) and subfolders with their contents, except a
// subfolder that a CHeldFolder of this or another program holds (and
// everything when the folder itself is held). Failures to delete are
// ignored. Refuses (deletes nothing, answers 0) an empty path, the root, the
// user's home folder and any folder that contains the home folder; also a
// path that does not name a folder. 1 when the folder was there to empty.
int EmptyFolder(const QString& folder);

// Holds a folder against EmptyFolder for the object's life.
class CHeldFolder {
 public:
  CHeldFolder() = default;
  ~CHeldFolder();
  CHeldFolder(CHeldFolder&& other) noexcept;
  CHeldFolder& operator=(CHeldFolder&& other) noexcept;
  CHeldFolder(const CHeldFolder&) = delete;
  CHeldFolder& operator=(const CHeldFolder&) = delete;

  // Makes the folder (one level, mode 0700) when it is missing and takes its
  // lock. false when it cannot be made or opened, is a symbolic link, or
  // stays locked by another holder (a brief emptying is waited for).
  bool Hold(const QString& folder);
  void Release();
  bool IsHeld() const { return m_fd >= 0; }
  QString Folder() const { return m_folder; }

 private:
  int m_fd = -1;
  QString m_folder;
};

}  // namespace framework
