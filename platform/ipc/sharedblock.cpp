#include "sharedblock.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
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

// The block is mapped once per process and name and kept mapped: a request
// "opens" it by finding that mapping, which saves the mapping calls on both
// sides of every request. The name follows the runtime folder, so a changed
// folder maps its own block.
std::mutex g_mutex;
std::map<QByteArray, SharedRequestBlock*> g_mapped;

QByteArray NameFor(const QByteArray& folder) {
  return "/QuintarSharedObject-" + QByteArray::number(static_cast<qulonglong>(::geteuid())) + "-" +
         QByteArray::number(detail::Fnv1a(folder), 16).rightJustified(8, '0');
}

SharedRequestBlock* MapBlock(bool create) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const QByteArray key = NameFor(detail::RuntimeFolderPath());
  auto it = g_mapped.find(key);
  if (it != g_mapped.end()) return it->second;
  const QString name = SharedBlock::Name();  // checks the folder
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
  if (p == MAP_FAILED) return nullptr;
  auto* block = static_cast<SharedRequestBlock*>(p);
  g_mapped[n] = block;
  return block;
}

}  // namespace

SharedBlock SharedBlock::Create() { return SharedBlock(MapBlock(true)); }
SharedBlock SharedBlock::Open() { return SharedBlock(MapBlock(false)); }

QString SharedBlock::Name() {
  const QString folder = RuntimeFolder();
  if (folder.isEmpty()) return {};
  return QString::fromLocal8Bit(NameFor(folder.toLocal8Bit()));
}

bool SharedBlock::Unlink() {
  const QString name = Name();
  if (name.isEmpty()) return false;
  const QByteArray n = name.toLocal8Bit();
  std::lock_guard<std::mutex> lock(g_mutex);
  g_mapped.erase(n);  // the mapping itself stays: views of it may still be in use
  return ::shm_unlink(n.constData()) == 0;
}

}  // namespace qipc
