/*
 * Keeps a text list of received confirmations in step with the copied files it points to. Filing
 * reads the list, picks a number, copies the file and appends one line, removing the copy again
 * when the line cannot be written. The other changes read the entries into memory, filter or edit
 * them and hand the result to WriteList, which swaps in a new file. Nothing is kept between calls:
 * the list on disk is the shared state. Dates are not part of it, so the housekeeping opens the
 * listed files to find them.
 */
#include "conflist.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <set>

#include "confread.h"
#include "msgbox.h"
#include "numparse.h"

namespace conflist {

// `out` is set only on success, so a refused path leaves the caller's string as it was.
bool DiskPath(const CString& listPath, QString& out) {
  QString path = listPath.ToQString();
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (path.isEmpty() || path.startsWith(QLatin1Char('/'))) return false;
  // Whole parts are compared: "CONFS\..\X" is refused, while a name such as "A..B" passes.
  for (const QString& part : path.split(QLatin1Char('/')))
    if (part == QLatin1String("..")) return false;
  out = path;
  return true;
}

// NextFreeNumber and the filing both build the path here, so the name tested as free is the name
// written: 7 gives "CONFS\CONF.007".
CString LocalPathFor(int number) { return CString::Formatted("CONFS\\CONF.%3.3d", number); }

namespace {

QString Disk(const char* listPath) {
  QString path;
  DiskPath(listPath, path);
  return path;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The remote name as the list can hold it: one token, never empty.
CString ListName(const CString& remoteName) {
  CString name = remoteName;
  // ReadList splits at blanks, so a blank inside a name would cut it short: "ORD 12.TXT" is held
  // as "ORD_12.TXT". The cast keeps characters from 0x80 up from comparing as negative and being
  // replaced too.
  for (int i = 0; i < name.GetLength(); ++i)
    if (static_cast<unsigned char>(name[i]) <= ' ') name.SetAt(i, '_');
  return name.IsEmpty() ? CString("_") : name;
}

CString EntryLine(const Entry& e) {
  // Number, flag and path stand together without a blank, as in "7NCONFS\CONF.007 ORD_12.TXT";
  // ReadList relies on the flag to end the digits.
  return CString::Formatted("%d%c%s %s\n", e.Number, e.Flag, e.LocalPath.c_str(), e.RemoteName.c_str());
}

// Writes the whole of `bytes` to the file and syncs it.
bool WriteSynced(QFile& file, const QByteArray& bytes) {
  // The flush must come before fsync, which covers only what has already left QFile's own buffer.
  if (file.write(bytes) != bytes.size() || !file.flush()) return false;
  return ::fsync(file.handle()) == 0;
}

}  // namespace

ListStatus ReadList(std::vector<Entry>& out) {
  out.clear();
  QFile file(Disk(kListPath));
  if (!file.exists()) return ListStatus::kMissing;
  if (!file.open(QIODevice::ReadOnly)) return ListStatus::kUnreadable;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return ListStatus::kUnreadable;
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  auto skipSpace = [&] {
    while (p < end && IsSpace(*p)) ++p;
  };
  auto token = [&] {
    skipSpace();
    const char* first = p;
    while (p < end && !IsSpace(*p)) ++p;
    return CString(first, static_cast<int>(p - first));
  };
  for (;;) {
    skipSpace();
    const char* digits = p;
    if (p < end && (*p == '-' || *p == '+')) ++p;
    while (p < end && *p >= '0' && *p <= '9') ++p;
    // Without a number, or with nothing after it to serve as the flag, reading ends. The entries
    // collected so far stay in `out` and the status is still kOk.
    if (p == digits || p == end) break;
    Entry e;
    e.Number = static_cast<int>(numparse::ToLong(CString(digits, static_cast<int>(p - digits))));
    e.Flag = *p++;
    e.LocalPath = token();
    e.RemoteName = token();
    if (e.LocalPath.IsEmpty() || e.RemoteName.IsEmpty()) break;
    out.push_back(e);
  }
  return ListStatus::kOk;
}

bool WriteList(const std::vector<Entry>& entries) {
  QByteArray bytes;
  for (const Entry& e : entries) bytes += QByteArray(EntryLine(e).c_str());
  const QString scratch = Disk(kScratchPath);
  QFile file(scratch);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  // The new content is synced before the rename, so the list's name never moves to a file whose
  // bytes have not been written out.
  const bool written = WriteSynced(file, bytes);
  file.close();
  if (!written ||
      std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(Disk(kListPath)).constData()) != 0) {
    QFile::remove(scratch);
    return false;
  }
  return true;
}

int NextFreeNumber(const std::vector<Entry>& entries) {
  std::set<int> listed;
  int highest = 0;
  for (const Entry& e : entries) {
    listed.insert(e.Number);
    highest = std::max(highest, e.Number);
  }
  // With 12 as the highest number the search starts at 13; with 999 it starts at 1.
  const int first = highest >= kHighestNumber || highest < 0 ? 1 : highest + 1;
  for (int i = 0; i < kHighestNumber; ++i) {
    // The numbers run in a ring, each tried once: from 998 on come 999 (998 % 999 + 1) and then 1
    // (999 % 999 + 1).
    const int number = (first - 1 + i) % kHighestNumber + 1;
    if (listed.count(number)) continue;
    QString path;
    // Purged entries leave their files behind, so a number missing from the list may still have a
    // file that the copy would overwrite.
    if (DiskPath(LocalPathFor(number), path) && QFileInfo::exists(path)) continue;
    return number;
  }
  return -1;
}

FileResult FileReceivedConfirmation(const QString& receivedFile, const CString& remoteName, CString* localPath) {
  // The duplicate check below compares with this form, because the list never holds the raw name.
  const CString name = ListName(remoteName);
  const CString notFiled = "\nThe confirmation " + name + " was not filed.";
  std::vector<Entry> entries;
  // A missing list is no failure: the entries stay empty and the first confirmation starts the
  // list.
  if (ReadList(entries) == ListStatus::kUnreadable) {
    msgbox::Error(CString("The confirmation list ") + kListPath + " cannot be read." + notFiled);
    return FileResult::kFailed;
  }
  for (const Entry& e : entries)
    if (e.RemoteName == name) return FileResult::kAlreadyListed;
  const int number = NextFreeNumber(entries);
  if (number < 0) {
    msgbox::Error(CString::Formatted("There is no free confirmation number: CONF.001 to CONF.%03d are all in use.",
                                     kHighestNumber) +
                  notFiled);
    return FileResult::kFailed;
  }
  QDir().mkpath(QString::fromLatin1(kFolder));
  const Entry entry{number, 'N', LocalPathFor(number), name};
  const QString copy = Disk(entry.LocalPath);
  QString source = receivedFile;
  source.replace(QLatin1Char('\\'), QLatin1Char('/'));
  const int status = CopyFileContents(QFile::encodeName(source).constData(), QFile::encodeName(copy).constData());
  if (status != 0) {
    // Nothing of a copy that failed part way stays behind to be listed.
    QFile::remove(copy);
    msgbox::Error(CString::Formatted("Error %d copying the confirmation file to ", status) + entry.LocalPath + "." +
                  notFiled);
    return FileResult::kFailed;
  }
  // Listed only once the copy is whole.
  QFile list(Disk(kListPath));
  // ReadWrite creates a missing list and keeps the content of an existing one, so the new line can
  // be appended.
  bool listed = list.open(QIODevice::ReadWrite);
  if (listed) {
    QByteArray line(EntryLine(entry).c_str());
    // A list edited by hand may lack its last line feed.
    if (list.size() > 0 && list.seek(list.size() - 1) && list.peek(1) != "\n") line.prepend('\n');
    listed = list.seek(list.size()) && WriteSynced(list, line);
    list.close();
  }
  if (!listed) {
    // Without its line the copy would be an orphan that keeps its number taken.
    QFile::remove(copy);
    msgbox::Error(CString("The confirmation list ") + kListPath + " cannot be written." + notFiled);
    return FileResult::kFailed;
  }
  if (localPath) *localPath = entry.LocalPath;
  return FileResult::kFiled;
}

namespace {

qclock::Time Midnight(int year, int month, int day) {
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return qclock::kNoTime;
  return qclock::FromLocal(year, month, day);
}

int Number(const CString& digits) { return static_cast<int>(numparse::ToLong(digits)); }

}  // namespace

ConfDate FindConfirmationDate(const CString& localPath, const CString& remoteName) {
  ConfDate date;
  QString path;
  if (!DiskPath(localPath, path)) return date;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return date;
  if (IsXmlConfirmation(remoteName)) {
    const QByteArray bytes = file.readAll();
    const CString value = XmlConfirmationDate(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (value.IsEmpty()) return date;
    // The attribute is cut by position: "2024-03-05" becomes "03/05/2024", and anything after the
    // tenth character is ignored.
    date.Text = value.Mid(5, 2) + "/" + value.Mid(8, 2) + "/" + value.Left(4);
    date.Midnight = Midnight(Number(value.Left(4)), Number(value.Mid(5, 2)), Number(value.Mid(8, 2)));
    return date;
  }
  while (!file.atEnd()) {
    const QByteArray line = file.readLine();
    if (!line.startsWith("Started at:")) continue;
    date.Text = CString(line.mid(12, 8).constData());
    int yy = Number(date.Text.Mid(6, 2));
    std::tm now{};
    // The two-digit year takes the century of the clock: in 2024, (124 + 1900) / 100 * 100 is
    // 2000, so "03/05/24" is a day in 2024. 2000 also serves when the clock gives no local time.
    const int century = qclock::ToLocal(qclock::Now(), now) ? (now.tm_year + 1900) / 100 * 100 : 2000;
    date.Midnight = Midnight(century + yy, Number(date.Text.Left(2)), Number(date.Text.Mid(3, 2)));
    break;
  }
  return date;
}

int PurgeConfirmations(qclock::Time now) {
  std::vector<Entry> entries;
  if (ReadList(entries) != ListStatus::kOk) return 0;
  std::vector<Entry> kept;
  for (const Entry& e : entries) {
    const ConfDate date = FindConfirmationDate(e.LocalPath, e.RemoteName);
    // A file that cannot be opened yields no date either, so its entry goes as well.
    if (date.Midnight != qclock::kNoTime && date.Midnight > now - kKeptSeconds) kept.push_back(e);
  }
  const int dropped = static_cast<int>(entries.size() - kept.size());
  // 0 also stands for a failed rewrite, when the old list is still in place.
  if (dropped == 0 || !WriteList(kept)) return 0;
  return dropped;
}

namespace {

// Rewrites the list with the entry of that path changed by `change`, which
// answers false to leave the entry out.
template <class Change>
RewriteResult Rewrite(const CString& localPath, Change change) {
  std::vector<Entry> entries;
  if (ReadList(entries) != ListStatus::kOk) return RewriteResult::kNoList;
  if (entries.empty()) return RewriteResult::kEmptyList;
  std::vector<Entry> kept;
  // `e` is a copy, so `change` may edit it freely, and it runs only for a matching path. When no
  // entry matches, the list is rewritten with the same entries and the result is kOk.
  for (Entry e : entries)
    if (e.LocalPath != localPath || change(e)) kept.push_back(e);
  return WriteList(kept) ? RewriteResult::kOk : RewriteResult::kWriteFailed;
}

}  // namespace

RewriteResult MarkReviewed(const CString& localPath) {
  return Rewrite(localPath, [](Entry& e) {
    e.Flag = 'Y';
    return true;
  });
}

RewriteResult DeleteConfirmation(const CString& localPath) {
  QString path;
  // The entry goes even when the file was already missing or its path is refused.
  if (DiskPath(localPath, path)) QFile::remove(path);
  return Rewrite(localPath, [](Entry&) { return false; });
}

int CopyFileContents(const char* source, const char* destination) {
  const int in = ::open(source, O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  int out = ::open(destination, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0 && errno == EEXIST) out = ::open(destination, O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (out < 0) {
    // close may overwrite errno, so the cause is saved first.
    const int error = errno;
    ::close(in);
    return error;
  }
  int status = 0;
  const off_t length = ::lseek(in, 0, SEEK_END);
  ::lseek(in, 0, SEEK_SET);
  std::vector<char> buffer;
  try {
    // The buffer fits the file within 1 to 65280 bytes. An empty file still gets one byte, as a
    // read of zero bytes could not be told from the end of the file.
    buffer.resize(static_cast<size_t>(std::clamp<off_t>(length, 1, 0xFF00)));
  } catch (const std::bad_alloc&) {
    status = 12;
  }
  while (status == 0) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) status = errno;
    if (got <= 0) break;
    // write may take only part of the block; the loop goes on from the first byte not yet written.
    for (ssize_t done = 0; done < got && status == 0;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0)
        status = errno;
      else
        done += put;
    }
  }
  if (status == 0 && ::fsync(out) != 0) status = errno;
  ::close(in);
  // A failure at close is reported only when no earlier step failed, so the first error is the one
  // returned.
  if (::close(out) != 0 && status == 0) status = errno;
  return status;
}

}  // namespace conflist
