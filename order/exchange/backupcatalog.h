// The files of a backup of the databases and its catalogue BACKUP.TXT: which
// database files a backup takes, the names of their copies, and the
// catalogue's lines. A restore reads a catalogue that may come from
// anywhere, so its reader accepts nothing but the files a backup writes.
#pragma once

#include <cstdio>
#include <vector>

#include "cstring.h"

namespace backup {

// The database files a backup takes, in its order: the six local files the
// host does not supply, then the registry's tables 0 to 52. MNPRICE.DB is
// both a local file and table 48, so it comes twice.
struct DatabaseFile {
  CString fileName;
  CString description;
};
const std::vector<DatabaseFile>& DatabaseFiles();

// The file name as the backup writes it when it is one of DatabaseFiles()
// (matched without regard to case); empty for any other text.
CString KnownDatabaseFile(const CString& name);

// The backup copy's name: the file name with its last character replaced by
// '_' ("CUST.DB" gives "CUST.D_").
CString BackupCopyName(const CString& databaseFile);

// One line of BACKUP.TXT: database file, tab, the copy's full path, tab,
// description, line feed.
struct CatalogLine {
  CString databaseFile;
  CString copyPath;
  CString description;
};
CString FormatCatalogLine(const CatalogLine& line);

// Reads a catalogue from its start: the database file and the copy's path
// (each at most 249 characters, ending at a tab) and the description (at
// most 74 characters, ending at the line end, LF or CR LF; the last line may
// end with the file). A line whose first field is empty is skipped. False at
// the first line that is none of these, or whose database file is not one
// of DatabaseFiles() (a path, "..", an unknown name, a tab inside a name),
// and when the file cannot be read; `lines` then holds the lines before it.
// The database file is given as KnownDatabaseFile() writes it.
bool ReadCatalog(std::FILE* in, std::vector<CatalogLine>& lines);

}  // namespace backup
