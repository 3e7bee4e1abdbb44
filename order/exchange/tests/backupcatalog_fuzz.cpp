// Fuzz target: any bytes read as a backup catalogue end in an answer, never
// out of bounds or in a crash, and every line taken names a file the backup
// writes, with fields no longer than their limits.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backupcatalog.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "backupcatalog_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> bytes(data, data + size);
  std::FILE* in = size ? fmemopen(bytes.data(), size, "rb") : std::tmpfile();
  Check(in != nullptr, "no memory stream");
  std::vector<backup::CatalogLine> lines;
  backup::ReadCatalog(in, lines);
  std::fclose(in);
  for (const backup::CatalogLine& l : lines) {
    Check(backup::KnownDatabaseFile(l.databaseFile) == l.databaseFile && !l.databaseFile.IsEmpty(),
          "a line names a file the backup does not write");
    Check(l.databaseFile.Find('/') < 0 && l.databaseFile.Find('\\') < 0, "a database file with a folder");
    Check(l.copyPath.GetLength() <= 249 && l.description.GetLength() <= 74, "a field beyond its limit");
  }
  return 0;
}
