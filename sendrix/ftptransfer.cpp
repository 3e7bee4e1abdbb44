/*
 * Moves one file between the local disk and an FTP server, block by block, and turns the way it
 * ended into a result code and message. Upload and Download give the connection callbacks that run
 * during the request; each block first passes the control's pause and cancel gate, then raises the
 * running count, which feeds the report and the hook. The report gathers progress under its own
 * lock until Take collects it.
 */
#include "ftptransfer.h"

#include <sys/stat.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "sendrix.h"

namespace sendrix {

namespace {

// Indexed by result code, 0 to 12, so the order must follow the codes; a new code needs its text
// at the matching place.
const char* const kResultTexts[] = {
    "FTP Successfull",
    "Generic File Transfer Error",
    "FTP Connection Not Established",
    "Remote File Not Found",
    "Generic Exception Error",
    "Failed To Open Remote File",
    "Generic TCP/IP Exception",
    "Session Not Established. Please Login",
    "Filenames Are Required",
    "FTP Canceled By User",
    "Failed To Open Local File",
    "FTP Busy. Please Wait For Current Request To Complete",
    "Failed To Spawn FTP Thread",
};

const char kCanceled[] = "File Transfer Canceled.";
const char kLengthMismatch[] = "File Length Mismatch.  Transfer Failed.";
const char kRemoteNotFound[] = "Error: Remote File Not Found";
// What a failure without a text of its own shows.
const char kNoErrorText[] =
    "An exception occurred when attempting to create an FTP connection.\r\n"
    "  Please check your internet configuration and make sure your environment\r\n"
    " is set up for FTP.";
constexpr int kMaxErrorText = 1024;

// Local files are read and written through a buffer of this size.
constexpr std::size_t kFileBuffer = 64 * 1024;

// A file name as the file system takes it: the suite's paths keep their
// backslashes until a file is touched.
QByteArray LocalFileName(const CString& path) {
  QString name = path.ToQString();
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QFile::encodeName(name);
}

CString ErrorText(const CString& text) {
  if (text.IsEmpty()) return kNoErrorText;
  return text.GetLength() > kMaxErrorText ? text.Left(kMaxErrorText) : text;
}

CString FileError(const char* what, const CString& path, int error) {
  return CString::Formatted("%s %s: %s", what, path.c_str(), std::strerror(error));
}

TransferOutcome Outcome(int result, const CString& message = CString(), int internetError = 0) {
  TransferOutcome o;
  o.result = result;
  o.message = message;
  o.internetError = internetError;
  return o;
}

}  // namespace

CString ResultText(int code) {
  if (code < 0 || code >= static_cast<int>(std::size(kResultTexts))) return CString();
  return kResultTexts[code];
}

// Keeps the size within 16 to 8192: 0 becomes 16 and 10000 becomes 8192.
int ClampBlockSize(int blockSize) { return std::clamp(blockSize, 16, 8192); }

// Refuses ".." anywhere, so "a..b" fails too. Control characters matter because the name ends up
// in an FTP command line, where a CR or LF would end the command and begin another.
bool IsSafeRemoteName(const CString& name) {
  if (name.IsEmpty() || name.Find("..") >= 0) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    // Unsigned, because with a signed char the bytes from 0x80 up would be negative and fail the
    // `< 0x20` test, refusing names with accented letters.
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f || c == 0xff || c == '/' || c == '\\') return false;
  }
  return true;
}

// ---------------------------------------------------------------------------

void CTransferControl::Cancel(bool exiting) {
  {
    // The flags change under the mutex so that a waiter cannot miss the notice between testing its
    // condition and going to sleep. m_exiting is set first, so whoever sees the cancel also sees
    // the exit.
    std::lock_guard<std::mutex> lock(m_mu);
    if (exiting) m_exiting = true;
    m_cancel = true;
  }
  m_cv.notify_all();
}

// Leaves the pause and exiting flags alone. No notice is needed, since clearing the cancel cannot
// end a wait.
void CTransferControl::ResetCancel() {
  std::lock_guard<std::mutex> lock(m_mu);
  m_cancel = false;
}

void CTransferControl::SetPause(bool on) {
  {
    std::lock_guard<std::mutex> lock(m_mu);
    m_pause = on;
  }
  m_cv.notify_all();
}

// The unlocked test keeps the usual, unpaused block cheap. A cancel ends the wait even while the
// pause is still on, and the answer is then false.
bool CTransferControl::WaitWhilePaused() {
  if (m_pause.load()) {
    std::unique_lock<std::mutex> lock(m_mu);
    m_cv.wait(lock, [this] { return !m_pause.load() || m_cancel.load(); });
  }
  return !m_cancel.load();
}

// ---------------------------------------------------------------------------

void CTransferReport::Changed(bool force) {
  // The caller holds m_mu. After one wake no other is sent until Take clears m_woken; since m_wake
  // runs under the lock, it must not call Take directly, or it would deadlock.
  if (m_woken || !m_wake) return;
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - m_lastWake < std::chrono::milliseconds(kWakeMs)) return;
  m_woken = true;
  m_lastWake = now;
  m_wake();
}

void CTransferReport::Start(const CString& title) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_p.titleSet = true;
  m_p.title = title;
  m_p.rangeSet = true;
  m_lastWake = std::chrono::steady_clock::now();  // the first blocks come with it
}

void CTransferReport::End() {
  std::lock_guard<std::mutex> lock(m_mu);
  m_p.titleSet = true;
  m_p.title = CString();
  // Forced past the time limit, but still silent when a wake is outstanding: the Take it leads to
  // brings the empty title along.
  Changed(true);
}

void CTransferReport::Block(std::size_t bytes, int position, std::uint64_t moved, std::uint64_t length) {
  std::lock_guard<std::mutex> lock(m_mu);
  m_p.position = position;
  m_p.counted = true;
  m_p.moved = moved;
  m_p.length = length;
  // Bytes and blocks add up between two Takes, while position, moved and length keep the latest
  // value. Three blocks of 4096 give 12288 bytes and 3 blocks.
  m_p.bytes += bytes;
  ++m_p.blocks;
  Changed(false);
}

TransferProgress CTransferReport::Take() {
  std::lock_guard<std::mutex> lock(m_mu);
  TransferProgress p = std::move(m_p);
  m_p = TransferProgress();
  m_woken = false;
  return p;
}

// ---------------------------------------------------------------------------

// The bar's position before a block: the bytes moved so far over a hundredth
// of the length (whole-number hundredth); a file under 100 bytes keeps it at 0.
int CFileTransfer::Position() const {
  // Rounding the hundredth down lets the result pass 100: a length of 1050 gives 10, and 1040
  // bytes moved give 104.
  const std::uint64_t hundredth = m_length / 100;
  if (hundredth == 0) return 0;
  return static_cast<int>(static_cast<double>(m_moved) / static_cast<double>(hundredth));
}

void CFileTransfer::Moved(std::size_t k) {
  // Taken before m_moved grows: 1000 bytes in blocks of 500 report 0, then 50.
  const int position = Position();
  m_moved += k;
  if (m_s.report) m_s.report->Block(k, position, m_moved, m_length);
  if (m_s.hook) m_s.hook(*m_s.control, m_moved);
}

TransferOutcome CFileTransfer::Upload() {
  CTransferControl& control = *m_s.control;
  const QByteArray path = LocalFileName(m_s.localPath);
  std::FILE* file = std::fopen(path.constData(), "rb");
  if (!file) return Outcome(kFtpGenericError, FileError("Cannot open the file", m_s.localPath, errno));
  struct stat st {};
  // fopen can open a directory for reading, so the type is checked, on the open descriptor rather
  // than the path, which could name another file by now.
  if (::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) {
    std::fclose(file);
    return Outcome(kFtpGenericError, CString::Formatted("%s is not a file.", m_s.localPath.c_str()));
  }
  std::setvbuf(file, nullptr, _IOFBF, kFileBuffer);
  // The length is fixed here and announced to the server; bytes added to the file later are not
  // sent.
  m_length = static_cast<std::uint64_t>(st.st_size);
  m_moved = 0;
  if (m_s.report) m_s.report->Start("Sending to " + m_s.remoteName);

  const std::size_t block = static_cast<std::size_t>(m_s.blockSize);
  bool started = false;
  int readError = 0;
  FtpCallbacks callbacks;
  // Whole blocks into curl's buffer; the pause and the cancel are looked at
  // before each block.
  callbacks.read = [&](char* buffer, std::size_t room) -> std::size_t {
    started = true;
    std::size_t filled = 0;
    for (;;) {
      if (!control.WaitWhilePaused()) return FtpCallbacks::kAbort;
      std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(m_length - m_moved, block));
      if (n == 0) break;
      // With room for 16384 and blocks of 6000, two blocks are filled and the third waits for the
      // next call. A block larger than the whole room is cut to fit, since returning 0 would mean
      // the end of the file.
      if (n > room - filled) {
        if (filled > 0) break;
        n = room;
      }
      const std::size_t k = std::fread(buffer + filled, 1, n, file);
      if (k == 0) {
        if (std::ferror(file)) {
          readError = errno ? errno : EIO;
          return FtpCallbacks::kAbort;
        }
        break;  // the file got shorter: the length check below tells
      }
      filled += k;
      Moved(k);
    }
    return filled;
  };
  callbacks.stop = [&] { return control.Cancelled(); };
  const FtpStatus status = m_s.connection->Upload(m_s.remoteName, m_length, callbacks);
  std::fclose(file);
  if (m_s.report) m_s.report->End();

  // Tested before the cancel, so a cancel that comes after a complete upload still counts as
  // success.
  if (status.Ok() && m_moved == m_length) return Outcome(kFtpSuccess);
  // When exiting, the removal is skipped, as it would be one more exchange with the server.
  if (control.Cancelled()) {
    // The partial file must not stand on the server as if it were whole.
    if (!control.Exiting()) m_s.connection->Remove(m_s.remoteName);
    return Outcome(kFtpCanceled, kCanceled);
  }
  // A read error makes the request end as aborted, so it must be told apart before the status is
  // looked at.
  if (readError) return Outcome(kFtpGenericException, FileError("Cannot read the file", m_s.localPath, readError));
  if (!started && !status.Ok()) return Outcome(kFtpGenericError, ErrorText(status.text));
  if (status.Ok() || status.kind == FtpStatus::Kind::Partial) return Outcome(kFtpGenericError, kLengthMismatch);
  return Outcome(kFtpNetworkError, ErrorText(status.text), status.curlCode);
}

TransferOutcome CFileTransfer::Download() {
  CTransferControl& control = *m_s.control;
  const QByteArray path = LocalFileName(m_s.localPath);
  m_length = 0;
  m_moved = 0;
  if (m_s.report) m_s.report->Start("Receiving " + m_s.remoteName);

  // The local file is made when the first bytes come (or at the end, for an
  // empty file): a remote file that is not there leaves the local one alone.
  std::FILE* file = nullptr;
  int createError = 0;
  int writeError = 0;
  bool started = false;
  auto create = [&] {
    // Empties an existing local file, which is why it waits for the first bytes.
    file = std::fopen(path.constData(), "wb");
    if (!file) {
      createError = errno ? errno : EIO;
      return false;
    }
    std::setvbuf(file, nullptr, _IOFBF, kFileBuffer);
    return true;
  };
  const std::size_t block = static_cast<std::size_t>(m_s.blockSize);
  FtpCallbacks callbacks;
  callbacks.write = [&](const char* data, std::size_t size) {
    if (!file) {
      if (!create()) return false;
      // An unknown length, -1, becomes 0, which keeps the bar at 0.
      m_length = static_cast<std::uint64_t>(std::max<std::int64_t>(m_s.connection->DownloadLength(), 0));
    }
    started = true;
    for (std::size_t offset = 0; offset < size;) {
      if (!control.WaitWhilePaused()) return false;
      // The block size must be above 0, or the offset would never advance. 10000 bytes in blocks
      // of 4096 are written as 4096, 4096 and 1808.
      const std::size_t n = std::min(size - offset, block);
      if (std::fwrite(data + offset, 1, n, file) != n) {
        writeError = errno ? errno : EIO;
        return false;
      }
      offset += n;
      Moved(n);
    }
    return true;
  };
  callbacks.stop = [&] { return control.Cancelled(); };
  const FtpStatus status = m_s.connection->Download(m_s.remoteName, callbacks);
  const std::int64_t announced = m_s.connection->DownloadLength();
  // An empty remote file never calls write, so the local one is made here; a creation that already
  // failed is not tried again.
  if (status.Ok() && !file && !createError) create();
  // A full disk may show only when the buffer is written out.
  if (file && std::fclose(file) != 0 && !writeError) writeError = errno ? errno : EIO;
  if (m_s.report) m_s.report->End();

  // With no announced length there is nothing to compare, and the status alone decides.
  const bool whole = announced < 0 || m_moved == static_cast<std::uint64_t>(announced);
  // Local failures come first: they stop the request from inside the callback, and its status
  // would show only an abort.
  if (createError) return Outcome(kFtpGenericError, FileError("Cannot create the file", m_s.localPath, createError));
  if (writeError) return Outcome(kFtpGenericException, FileError("Cannot write the file", m_s.localPath, writeError));
  if (status.Ok() && whole) return Outcome(kFtpSuccess);
  if (control.Cancelled()) return Outcome(kFtpCanceled);
  if (status.kind == FtpStatus::Kind::RemoteNotFound)
    return Outcome(kFtpRemoteNotFound, CString::Formatted("%s\nError number is %ld", kRemoteNotFound, status.reply));
  // Nothing was written yet, so this counts as a failure to begin; after the first bytes the same
  // failure is a network error with curl's code.
  if (!started && !status.Ok()) return Outcome(kFtpGenericError, ErrorText(status.text));
  if (!status.Ok() && status.kind != FtpStatus::Kind::Partial)
    return Outcome(kFtpNetworkError, ErrorText(status.text), status.curlCode);
  return Outcome(kFtpGenericError);  // ended short: the partial file stays
}

}  // namespace sendrix
