#include "btrievedb.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "recmgr.h"
#include "transaction.h"

int BTRV(int op, void* pos, void* data, uint16_t* dataLen, void* keyBuf, int keyNum) {
  uint32_t len = dataLen ? *dataLen : 0;
  int status = RecMgrCall(static_cast<uint16_t>(op), pos, data, &len, keyBuf, 255,
                          static_cast<int8_t>(keyNum));
  if (dataLen) *dataLen = static_cast<uint16_t>(len);
  return static_cast<uint16_t>(status);
}

CString MakeTempFileName() {
  mkdir("TEMP", 0700);
  // mkstemp reserves the name; the file itself is made by whoever uses it.
  char tmpl[] = "TEMP/TMPXXXXXX";
  int fd = mkstemp(tmpl);
  if (fd < 0) return CString();
  close(fd);
  unlink(tmpl);
  return CString(tmpl);
}

CBtrieveDB::CBtrieveDB() = default;

CBtrieveDB::~CBtrieveDB() {
  if (m_open) Close();
  EndImport();
}

int CBtrieveDB::Call(int op, void* data, uint16_t* length, void* key, int keyNum) {
  if (!m_open) return kStatusNotOpen;
  return BTRV(op, m_pos, data, length, key, keyNum);
}

int CBtrieveDB::ReadPrefix(void* key, int keyNum, int prefixLength,
                           const std::function<int(const uint8_t*, uint32_t)>& each) {
  if (!m_open) return kStatusNotOpen;
  auto call = [](void* ctx, const void* record, uint32_t length) {
    return (*static_cast<const std::function<int(const uint8_t*, uint32_t)>*>(ctx))(static_cast<const uint8_t*>(record),
                                                                                    length);
  };
  return static_cast<uint16_t>(RecMgrReadPrefix(m_pos, key, static_cast<int8_t>(keyNum),
                                                static_cast<uint8_t>(prefixLength), call,
                                                const_cast<std::function<int(const uint8_t*, uint32_t)>*>(&each)));
}

int CBtrieveDB::DeletePrefix(void* key, int keyNum, int prefixLength) {
  if (!m_open) return kStatusNotOpen;
  return static_cast<uint16_t>(
      RecMgrDeletePrefix(m_pos, key, static_cast<int8_t>(keyNum), static_cast<uint8_t>(prefixLength), nullptr));
}

int CBtrieveDB::CallScratch(int op, void* key, int keyNum) {
  if (!m_open) return kStatusNotOpen;
  m_scratchLen = sizeof m_scratch;
  return BTRV(op, m_pos, m_scratch, &m_scratchLen, key ? key : m_scratch, keyNum);
}

int CBtrieveDB::OpenFile(void* data, uint16_t length, const char* name, int mode) {
  if (m_open) {
    if (m_openName == name) return 0;
    int status = Close();
    if (status != 0) return status;
  }
  char key[256] = {};
  std::strncpy(key, name ? name : "", sizeof key - 1);
  uint16_t len = length;
  int status = BTRV(recmgr::kOpen, m_pos, data, &len, key, mode);
  if (status == 0) {
    m_open = true;
    m_openName = name;
  }
  return status;
}

int CBtrieveDB::Open(const char* name) {
  m_scratchLen = 0;
  return OpenFile(m_scratch, m_scratchLen, name ? name : GetFileName(), 0);
}

int CBtrieveDB::Close() {
  int status = CallScratch(recmgr::kClose);
  m_open = false;
  m_openName.Empty();
  return status;
}

int CBtrieveDB::AbortTransaction() {
  if (!m_open) return kStatusNotOpen;
  return BTRV(recmgr::kAbortTransaction, m_scratch, m_scratch, nullptr, m_scratch, 0);
}

int CBtrieveDB::BeginTransaction() {
  if (!m_open) return kStatusNotOpen;
  return BTRV(recmgr::kBeginTransaction, m_scratch, m_scratch, nullptr, m_scratch, 0);
}

int CBtrieveDB::EndTransaction() {
  if (!m_open) return kStatusNotOpen;
  return BTRV(recmgr::kEndTransaction, m_scratch, m_scratch, nullptr, m_scratch, 0);
}

int CBtrieveDB::GetRecordCount() {
  int32_t count = 0;
  return StatRecordCount(count) == 0 ? count : 1;
}

int CBtrieveDB::StatRecordCount(int32_t& count) {
  uint8_t buf[336] = {};
  uint16_t len = sizeof buf;
  char ext[256] = {};
  if (int status = Stat(buf, &len, ext)) return status;
  std::memcpy(&count, buf + 6, 4);
  return 0;
}

int CBtrieveDB::ClearOwner() { return CallScratch(recmgr::kClearOwner); }

int CBtrieveDB::Create(void* spec, uint16_t length, const char* fileName, int mode) {
  if (m_open) Close();
  char key[256] = {};
  std::strncpy(key, fileName ? fileName : "", sizeof key - 1);
  uint16_t len = length;
  return BTRV(recmgr::kCreate, m_pos, spec, &len, key, mode);
}

int CBtrieveDB::CreateIndex(void* spec, uint16_t length) {
  if (!m_open) return kStatusNotOpen;
  uint16_t len = length;
  return BTRV(recmgr::kCreateIndex, m_pos, spec, &len, m_scratch, 0);
}

int CBtrieveDB::Delete() { return CallScratch(recmgr::kDelete); }
int CBtrieveDB::DropIndex(int keyNum) { return CallScratch(recmgr::kDropIndex, nullptr, keyNum); }

int CBtrieveDB::Extend(const char* extensionName, int keyNum) {
  char key[256] = {};
  std::strncpy(key, extensionName ? extensionName : "", sizeof key - 1);
  return CallScratch(recmgr::kExtend, key, keyNum);
}

int CBtrieveDB::GetDirectory(char* buffer, int drive) {
  if (!m_open) return kStatusNotOpen;
  return BTRV(recmgr::kGetDirectory, m_pos, m_scratch, nullptr, buffer, drive);
}

int CBtrieveDB::GetDirectRecord(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetDirect, d, l, k, n); }
int CBtrieveDB::GetEqual(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetEqual, d, l, k, n); }
int CBtrieveDB::GetFirst(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetFirst, d, l, k, n); }
int CBtrieveDB::GetGreater(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetGreater, d, l, k, n); }
int CBtrieveDB::GetGreaterOrEqual(void* d, uint16_t* l, void* k, int n) {
  return Call(recmgr::kGetGreaterOrEqual, d, l, k, n);
}
int CBtrieveDB::GetLast(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetLast, d, l, k, n); }
int CBtrieveDB::GetLess(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetLess, d, l, k, n); }
int CBtrieveDB::GetLessOrEqual(void* d, uint16_t* l, void* k, int n) {
  return Call(recmgr::kGetLessOrEqual, d, l, k, n);
}
int CBtrieveDB::GetNext(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetNext, d, l, k, n); }
int CBtrieveDB::GetPrevious(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kGetPrevious, d, l, k, n); }
int CBtrieveDB::Insert(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kInsert, d, l, k, n); }
int CBtrieveDB::Update(void* d, uint16_t* l, void* k, int n) { return Call(recmgr::kUpdate, d, l, k, n); }

int CBtrieveDB::GetPosition(void* data, uint16_t* length) {
  return Call(recmgr::kGetPosition, data, length, m_scratch, 0);
}

int CBtrieveDB::Reset(void* key, int keyNum) {
  return BTRV(recmgr::kReset, m_scratch, m_scratch, nullptr, key, keyNum);
}

int CBtrieveDB::SetDirectory(const char* path) {
  if (!m_open) return kStatusNotOpen;
  char key[256] = {};
  std::strncpy(key, path ? path : "", sizeof key - 1);
  return BTRV(recmgr::kSetDirectory, m_scratch, m_scratch, nullptr, key, 0);
}

int CBtrieveDB::SetOwner(void* data, uint16_t* length, const char* owner, int mode) {
  char key[256] = {};
  std::strncpy(key, owner ? owner : "", sizeof key - 1);
  return Call(recmgr::kSetOwner, data, length, key, mode);
}

int CBtrieveDB::Stat(void* buffer, uint16_t* length, char* extensionName) {
  return Call(recmgr::kStat, buffer, length, extensionName, 0);
}

int CBtrieveDB::StepFirst(void* d, uint16_t* l) { return Call(recmgr::kStepFirst, d, l, m_scratch, 0); }
int CBtrieveDB::StepLast(void* d, uint16_t* l) { return Call(recmgr::kStepLast, d, l, m_scratch, 0); }
int CBtrieveDB::StepNext(void* d, uint16_t* l) { return Call(recmgr::kStepNext, d, l, m_scratch, 0); }
int CBtrieveDB::StepPrevious(void* d, uint16_t* l) { return Call(recmgr::kStepPrevious, d, l, m_scratch, 0); }

int CBtrieveDB::Stop() {
  if (!m_open) return kStatusNotOpen;
  return BTRV(recmgr::kStop, m_scratch, m_scratch, nullptr, m_scratch, 0);
}

int CBtrieveDB::Unlock(void* data, uint16_t* length, int keyNum) {
  return Call(recmgr::kUnlock, data, length, m_scratch, keyNum);
}

int CBtrieveDB::Version(void* data, uint16_t* length) {
  return BTRV(recmgr::kVersion, m_scratch, data, length, m_scratch, 0);
}

// ---- import engine -------------------------------------------------------

void CBtrieveDB::EndImport() {
  if (m_importFile) std::fclose(m_importFile);
  m_importFile = nullptr;
  m_importing = false;
  ImportEnded();
}

bool CBtrieveDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  m_importVersion = fileVersion;
  m_importRecreate = recreate;
  if (GetImportLineLength() == 0) return false;
  EndImport();
  FILE* f = path ? std::fopen(path, "rb") : nullptr;
  if (!f) return false;
  struct stat st {};
  if (fstat(fileno(f), &st) != 0 || st.st_size <= 0 || static_cast<uint64_t>(startOffset) >= static_cast<uint64_t>(st.st_size) ||
      st.st_size > static_cast<off_t>(UINT32_MAX)) {
    std::fclose(f);
    return false;
  }
  m_importEnd = static_cast<uint32_t>(st.st_size - 1);
  if (std::fseek(f, static_cast<long>(startOffset), SEEK_SET) != 0) {
    std::fclose(f);
    return false;
  }
  m_importFile = f;
  m_importPath = path;
  m_importOffset = startOffset;
  m_committedOffset = startOffset;
  m_inBatch = false;
  m_importing = true;
  m_importErrors = 0;

  if (recreate) {
    RestartImportAtSectionStart();
    const CString name = (m_open && !m_openName.IsEmpty()) ? m_openName : CString(GetFileName());
    if (RecreateFile(*this, name) != 0) {
      EndImport();
      return false;
    }
  }
  return true;
}

int CBtrieveDB::RecreateFile(CBtrieveDB& table, const char* name) {
  table.Close();
  // Another program may still have the file open; then it can be neither
  // deleted nor moved, and the create below clears it in place.
  if (RecMgrDeleteFile(name) != 0) {
    CString aside = MakeTempFileName();
    if (!aside.IsEmpty()) RecMgrRenameFile(name, aside);
  }
  return table.CreateTable(name);
}

void CBtrieveDB::RestartImportAtSectionStart() {
  if (!m_importFile || m_importOffset == 0) return;
  // The section's mark is the last 0xFF before the start: lines are text.
  std::vector<unsigned char> block(4096);
  long mark = -1;
  for (long end = m_importOffset; end > 0 && mark < 0;) {
    const long from = end > static_cast<long>(block.size()) ? end - static_cast<long>(block.size()) : 0;
    if (std::fseek(m_importFile, from, SEEK_SET) != 0) break;
    const size_t want = static_cast<size_t>(end - from);
    if (std::fread(block.data(), 1, want, m_importFile) != want) break;
    for (size_t i = want; i-- > 0;)
      if (block[i] == 0xFF) {
        mark = from + static_cast<long>(i);
        break;
      }
    end = from;
  }
  // The mark, the table number, then a newline or the version's six digits
  // and the re-create letter (and maybe a newline).
  long first = m_importOffset;
  if (mark >= 0 && std::fseek(m_importFile, mark + 2, SEEK_SET) == 0) {
    unsigned char head[8] = {};
    const size_t got = std::fread(head, 1, sizeof head, m_importFile);
    long q = mark + 2;
    if (got >= 1 && head[0] == '\n') {
      q += 1;
    } else if (got >= 7) {
      q += 7;
      if (got >= 8 && head[7] == '\n') q += 1;
    }
    if (q < first) first = q;
  }
  if (std::fseek(m_importFile, first, SEEK_SET) == 0) {
    m_importOffset = static_cast<uint32_t>(first);
    m_committedOffset = m_importOffset;
  }
}

int CBtrieveDB::ReadImport(void* buf, int n) {
  if (!m_importFile || n <= 0) return 0;
  // Only this object reads its import file: no stream lock per read (many
  // lines are read a byte at a time).
  size_t got = fread_unlocked(buf, 1, static_cast<size_t>(n), m_importFile);
  m_importOffset += static_cast<uint32_t>(got);
  return static_cast<int>(got);
}

int CBtrieveDB::ReadImportLine(char firstByte, char* line, int total) {
  line[0] = firstByte;
  if (total <= 1) return 1;
  return 1 + ReadImport(line + 1, total - 1);
}

void CBtrieveDB::UnreadImportByte() {
  if (!m_importFile || m_importOffset == 0) return;
  if (std::fseek(m_importFile, -1, SEEK_CUR) == 0) --m_importOffset;
}

int CBtrieveDB::ProbeKey(int getOp, void* key, int keyNum) {
  if (!m_open) return kStatusNotOpen;
  m_scratchLen = sizeof m_scratch;
  return BTRV(getOp + recmgr::kKeyOnly, m_pos, m_scratch, &m_scratchLen, key, keyNum);
}

void CBtrieveDB::ImportFormatError() {
  AddImportError(CString::Formatted("Invalid Record Format at offset %ld", static_cast<long>(m_importOffset)));
  m_importOffset = m_importEnd + 1;
}

void CBtrieveDB::ReportBadImportLine() {
  AddImportError(CString::Formatted("Invalid Record Format at offset %ld", static_cast<long>(m_importOffset)));
}

void CBtrieveDB::SkipBadImportLine() {
  ReportBadImportLine();
  // At the end of the file the offset stands just past the last byte.
  char c = 0;
  while (c != '\n' && ReadImport(&c, 1) == 1) {
  }
}

bool CBtrieveDB::ImportLine() {
  if (!m_importing) return false;
  if (m_importOffset < m_importEnd) {
    unsigned char c;
    if (ReadImport(&c, 1) == 1) {
      if (c == 0xFF) {
        EndImport();
        return false;
      }
      ImportRecord(static_cast<char>(c));
    }
  }
  if (m_importErrors < 10) {
    if (m_importOffset < m_importEnd) return true;
    EndImport();
    return false;
  }
  // Too many errors: skip to the end of the section.
  unsigned char block[256];
  for (;;) {
    if (m_importOffset >= m_importEnd) break;
    size_t got = m_importFile ? std::fread(block, 1, sizeof block, m_importFile) : 0;
    if (got == 0) {
      AddImportError("Couldn't recover from previous errors");
      m_importOffset = m_importEnd + 1;
      break;
    }
    bool found = false;
    for (size_t i = 0; i < got && m_importOffset < m_importEnd; ++i) {
      ++m_importOffset;
      if (block[i] == 0xFF) { found = true; break; }
    }
    if (found) break;
  }
  EndImport();
  return false;
}

void CBtrieveDB::RewindToCommitted() {
  if (!m_importFile) {
    m_importFile = std::fopen(m_importPath.c_str(), "rb");
    m_importing = m_importFile != nullptr;
  }
  if (m_importFile && std::fseek(m_importFile, static_cast<long>(m_committedOffset), SEEK_SET) != 0) EndImport();
  m_importOffset = m_committedOffset;
}

bool CBtrieveDB::ImportStep(int maxLines, int maxMs) {
  if (!m_importing) return false;
  // A transaction the process already has is the caller's to commit.
  CTableTransaction batch(*this, CTableTransaction::Mode::Join);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  m_inBatch = true;
  bool more = true;
  try {
    for (int lines = 1; (more = ImportLine()) && lines < maxLines; ++lines)
      if (std::chrono::steady_clock::now() >= deadline) break;
  } catch (...) {
    m_inBatch = false;
    batch.Abort();
    RewindToCommitted();
    throw;
  }
  m_inBatch = false;
  // Lines written without a transaction (its begin failed) are stored each
  // on its own: nothing is left to commit.
  const int status = batch.Owns() ? batch.Commit() : 0;
  if (status == 0) {
    m_committedOffset = m_importOffset;
    return more;
  }
  // Nothing of the batch was kept: it is read again, and a commit that keeps
  // failing ends the section through the errors it counts.
  AddImportError(CString::Formatted("Error %d Writing to Database", status));
  if (m_importErrors >= 10) {
    RewindToCommitted();
    EndImport();
    return false;
  }
  RewindToCommitted();
  return m_importing;
}

int CBtrieveDB::GetImportProgress() const {
  if (m_importEnd == 0) return 10000;
  return static_cast<int>(static_cast<double>(GetImportOffset()) * 10000.0 / static_cast<double>(m_importEnd));
}

CString CBtrieveDB::GetNextImportError() {
  if (m_importErrorList.empty()) return CString();
  CString s = std::move(m_importErrorList.front());
  m_importErrorList.pop_front();
  return s;
}

void CBtrieveDB::AddImportError(const CString& text) {
  m_importErrorList.push_back(text);
  ++m_importErrors;
}

// ---- export --------------------------------------------------------------

int CBtrieveDB::ExportFirst(FILE* out) {
  if (!CanExport()) return 12;
  m_importEnd = static_cast<uint32_t>(GetRecordCount());
  m_importOffset = 0;
  m_committedOffset = 0;
  return ExportStep(out, true);
}

int CBtrieveDB::ExportNext(FILE* out) { return ExportStep(out, false); }

int CBtrieveDB::ExportStep(FILE* out, bool first) {
  if (!CanExport()) return 12;
  const int recLen = GetExportRecordLength();
  std::vector<uint8_t> buf(static_cast<size_t>(recLen) * 2);
  uint16_t len = static_cast<uint16_t>(buf.size());
  int status = first ? StepFirst(buf.data(), &len) : StepNext(buf.data(), &len);
  if (status != 0) return status;
  if (len != recLen) return kStatusWrongLength;
  status = ExportRecord(buf.data(), out);
  m_importOffset += 1;
  m_committedOffset = m_importOffset;
  return status;
}

int CBtrieveDB::ExportRecord(const uint8_t*, FILE*) { return 12; }
