#include "sharedblock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ipcinternal.h"
#include "runtimedir.h"

namespace qipc {

void SetRequestText(SharedRequestBlock& block, const char* text) {
  std::memset(block.text, 0, sizeof block.text);
  if (text) std::strncpy(block.text, text, sizeof block.text - 1);
}

void SetCustomerNumber(SharedRequestBlock& block, const char* customer) {
  std::memset(block.customerNumber, 0, sizeof block.customerNumber);
  if (customer) std::strncpy(block.customerNumber, customer, kCustomerFieldChars);
}

QByteArray RequestText(const SharedRequestBlock& block) {
  return QByteArray(block.text, static_cast<qsizetype>(strnlen(block.text, sizeof block.text)));
}

QByteArray CustomerNumber(const SharedRequestBlock& block) {
  return QByteArray(block.customerNumber,
                    static_cast<qsizetype>(strnlen(block.customerNumber, sizeof block.customerNumber)));
}

namespace {

SharedRequestBlock* MapBlock(bool create) {
  const QString name = SharedBlock::Name();
  if (name.isEmpty()) return nullptr;
  const QByteArray n = name.toLocal8Bit();
  int fd = ::shm_open(n.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0), 0600);
  if (fd < 0) return nullptr;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
  if (ok && st.st_size == 0 && create) {
    ok = ::ftruncate(fd, sizeof(SharedRequestBlock)) == 0;
    st.st_size = sizeof(SharedRequestBlock);
  }
  ok = ok && st.st_size == static_cast<off_t>(sizeof(SharedRequestBlock));
  void* p = MAP_FAILED;
  if (ok) p = ::mmap(nullptr, sizeof(SharedRequestBlock), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  return p == MAP_FAILED ? nullptr : static_cast<SharedRequestBlock*>(p);
}

}  // namespace

SharedBlock::~SharedBlock() {
  if (block_) ::munmap(block_, sizeof(SharedRequestBlock));
}

SharedBlock::SharedBlock(SharedBlock&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }

SharedBlock& SharedBlock::operator=(SharedBlock&& other) noexcept {
  if (this != &other) {
    if (block_) ::munmap(block_, sizeof(SharedRequestBlock));
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

SharedBlock SharedBlock::Create() { return SharedBlock(MapBlock(true)); }
SharedBlock SharedBlock::Open() { return SharedBlock(MapBlock(false)); }

QString SharedBlock::Name() {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return {};
  return QStringLiteral("/QuintarSharedObject-%1-%2")
      .arg(static_cast<qulonglong>(::geteuid()))
      .arg(detail::Fnv1a(folder.toLocal8Bit()), 8, 16, QLatin1Char('0'));
}

bool SharedBlock::Unlink() {
  const QString name = Name();
  return !name.isEmpty() && ::shm_unlink(name.toLocal8Bit().constData()) == 0;
}

}  // namespace qipc
