// The one list of the tables the host supplies, by table number (0 to 52):
// the byte that opens a section of an update file and the numbering of the
// host exchange's requests and backup catalogue. Each number maps to its
// file name, display name and table class here and nowhere else.
#pragma once
#include <memory>

#include "btrievedb.h"
#include "cstring.h"

namespace tables {

struct TableInfo {
  int number;
  const char* fileName;     // bare name: tables live in the current (database) folder
  const char* displayName;
  std::unique_ptr<CBtrieveDB> (*create)();
};

constexpr int kTableCount = 53;

// The entry of a table number (only its low byte counts); null when no table
// has that number.
const TableInfo* FindTable(int tableNumber);

}  // namespace tables

// A new, closed table object of the number's class (only the low byte of the
// number counts); null for a number without a table.
std::unique_ptr<CBtrieveDB> CreateTableObject(int tableNumber);
// The table's file name / display name; false, and out untouched, for a
// number without a table.
bool GetTableFileName(CString& out, int tableNumber);
bool GetTableDisplayName(CString& out, int tableNumber);
