// Applies a whole update file to the tables of the current directory, the
// way the host exchange does: section by section, each table's own import
// (BeginImport, then ImportStep until it answers false), with the progress
// and every message the tables record.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace updateimport {

struct Progress {
  std::string table;  // the display name of the section's table
  int section = 0;    // counted from 1
  int percent = 0;    // of the whole file
};

struct Result {
  bool ok = false;                   // every section started and ran to its end
  int sections = 0;                  // the sections with a mark
  std::vector<std::string> errors;   // "<table>: <message>", plus what could not start
};

// `progress` is called after every step; answering false cancels the import
// between two committed batches.
Result ImportFile(const std::string& path, const std::function<bool(const Progress&)>& progress = {});

}  // namespace updateimport
