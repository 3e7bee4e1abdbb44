#include "updateimport.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "btrievedb.h"
#include "registry.h"

namespace updateimport {
namespace {

struct Head {
  int table = 0;
  int version = 0;
  bool recreate = false;
  long firstLine = 0;
};

// The section head whose table number byte is at `at`.
bool ReadHead(FILE* f, long at, Head& out) {
  if (std::fseek(f, at, SEEK_SET) != 0) return false;
  const int table = std::fgetc(f);
  if (table == EOF) return false;
  out = Head{};
  out.table = table;
  const int next = std::fgetc(f);
  if (next == '\n' || next == EOF) {
    out.firstLine = at + (next == EOF ? 1 : 2);
    return true;
  }
  char digits[7] = {static_cast<char>(next)};
  if (std::fread(digits + 1, 1, 5, f) != 5) return false;
  const int flag = std::fgetc(f);
  for (char c : std::string(digits, 6))
    if (c < '0' || c > '9') return false;
  out.version = std::atoi(digits);
  out.recreate = flag == 'Y' || flag == 'y';
  out.firstLine = at + 8;
  return true;
}

// Whether the byte before `at` is a section mark.
bool MarkBefore(FILE* f, long at) { return at > 0 && std::fseek(f, at - 1, SEEK_SET) == 0 && std::fgetc(f) == 0xFF; }

}  // namespace

Result ImportFile(const std::string& path, const std::function<bool(const Progress&)>& progress) {
  Result r;
  struct stat st {};
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!f || fstat(fileno(f.get()), &st) != 0) {
    r.errors.push_back("Cannot read " + path);
    return r;
  }
  const long size = static_cast<long>(st.st_size);
  if (size == 0) {
    r.ok = true;
    return r;
  }
  if (std::fgetc(f.get()) != 0xFF) {
    r.errors.push_back(path + " does not begin with a section");
    return r;
  }
  r.ok = true;
  long at = 1;  // the table number byte of the next section
  while (at < size) {
    Head head;
    if (!ReadHead(f.get(), at, head)) {
      r.errors.push_back("Bad section head at offset " + std::to_string(at));
      r.ok = false;
      break;
    }
    ++r.sections;
    std::unique_ptr<CBtrieveDB> t = CreateTableObject(head.table);
    const std::string name = t ? t->GetTableName() : "table " + std::to_string(head.table);
    bool started = false;
    if (t && head.firstLine < size) {
      // Without a rebuild the table is brought up as it is, and made when missing.
      if (head.recreate || t->Open() == 0 || t->CreateTable(t->GetFileName()) == 0)
        started = t->BeginImport(path.c_str(), static_cast<uint32_t>(head.firstLine), head.version, head.recreate);
    }
    if (!started) {
      if (head.firstLine < size) {
        r.errors.push_back(name + ": the section could not be imported");
        r.ok = false;
      }
      // Go on at the next section's mark.
      long next = head.firstLine;
      std::fseek(f.get(), next, SEEK_SET);
      for (int c; (c = std::fgetc(f.get())) != EOF && c != 0xFF;) ++next;
      at = next + 1;
      continue;
    }
    for (bool more = true; more;) {
      more = t->ImportStep();
      for (CString e = t->GetNextImportError(); !e.IsEmpty(); e = t->GetNextImportError())
        r.errors.push_back(name + ": " + e.str());
      if (progress) {
        const long done = static_cast<long>(t->GetImportOffset());
        Progress p{name, r.sections, static_cast<int>(std::min(done, size) * 100 / size)};
        if (!progress(p)) {
          r.errors.push_back("Cancelled");
          r.ok = false;
          return r;
        }
      }
    }
    // The next section begins after its mark; what follows a section's
    // last line without one (a stray newline, an end-of-file byte) is no
    // section.
    at = static_cast<long>(t->GetImportOffset());
    if (at < size && !MarkBefore(f.get(), at)) break;
  }
  if (!r.errors.empty()) r.ok = false;
  return r;
}

}  // namespace updateimport
