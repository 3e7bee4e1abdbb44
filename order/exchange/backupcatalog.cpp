#include "backupcatalog.h"

#include "registry.h"

namespace {

constexpr int kMaxNameField = 249;
constexpr int kMaxDescription = 74;

// Reads up to `max` characters before a tab; false when the field runs
// longer, or a line end or the end of the file comes first.
bool ReadField(std::FILE* in, CString& field, int max) {
  field.Empty();
  for (;;) {
    const int c = std::getc(in);
    if (c == '\t') return true;
    if (c == EOF || c == '\n' || field.GetLength() == max) return false;
    field += static_cast<char>(c);
  }
}

// The description: up to `max` characters before the line end (LF or
// CR LF) or the end of the file.
bool ReadDescription(std::FILE* in, CString& field, int max) {
  field.Empty();
  for (;;) {
    int c = std::getc(in);
    if (c == '\r') {
      const int next = std::getc(in);
      if (next == '\n') return true;
      if (next != EOF) std::ungetc(next, in);
    }
    if (c == '\n' || (c == EOF && !std::ferror(in))) return true;
    if (c == EOF || field.GetLength() == max) return false;
    field += static_cast<char>(c);
  }
}

bool SkipLine(std::FILE* in) {
  for (int c = std::getc(in); c != '\n'; c = std::getc(in))
    if (c == EOF) return !std::ferror(in);
  return true;
}

}  // namespace

namespace backup {

const std::vector<DatabaseFile>& DatabaseFiles() {
  static const std::vector<DatabaseFile> files = [] {
    std::vector<DatabaseFile> out = {
        {"MNPRICE.DB", "Manual Price Overrides"},  {"CUSTNOTE.DB", "Customer notes and schedules"},
        {"LGDEITM.DB", "Local order guide items"}, {"LGDEHDR.DB", "Local order guide headers"},
        {"PTNSIZE.DB", "Portion size database"},   {"MODEM.DB", "Communications profiles"},
    };
    for (int n = 0; n < tables::kTableCount; ++n) {
      DatabaseFile f;
      if (GetTableFileName(f.fileName, n) && GetTableDisplayName(f.description, n)) out.push_back(f);
    }
    return out;
  }();
  return files;
}

CString KnownDatabaseFile(const CString& name) {
  for (const DatabaseFile& f : DatabaseFiles())
    if (f.fileName.CompareNoCase(name) == 0 && f.fileName.GetLength() == name.GetLength()) return f.fileName;
  return {};
}

CString BackupCopyName(const CString& databaseFile) {
  CString copy = databaseFile;
  if (!copy.IsEmpty()) copy.SetAt(copy.GetLength() - 1, '_');
  return copy;
}

CString FormatCatalogLine(const CatalogLine& line) {
  return line.databaseFile + "\t" + line.copyPath + "\t" + line.description + "\n";
}

bool ReadCatalog(std::FILE* in, std::vector<CatalogLine>& lines) {
  for (;;) {
    const int first = std::getc(in);
    if (first == EOF) return !std::ferror(in);
    if (first == '\t' || first == '\n' || first == '\r') {
      // An empty first field: the line is skipped.
      if (first != '\n' && !SkipLine(in)) return false;
      continue;
    }
    std::ungetc(first, in);
    CatalogLine line;
    if (!ReadField(in, line.databaseFile, kMaxNameField) || !ReadField(in, line.copyPath, kMaxNameField) ||
        !ReadDescription(in, line.description, kMaxDescription))
      return false;
    line.databaseFile = KnownDatabaseFile(line.databaseFile);
    if (line.databaseFile.IsEmpty()) return false;
    lines.push_back(std::move(line));
  }
}

}  // namespace backup
