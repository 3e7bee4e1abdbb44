// The file viewer ("Review File"), without its window: a received
// confirmation file shown as plain text with its path. Every line is shown
// whole, however long.
#pragma once

#include <vector>

#include "cstring.h"

class CFileViewModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdClose = 2,
    kIdPath = 522,  // beside the label "Filename:"
    kIdText = 523,
  };

  // Reads the file at `path` (backslashes are folder separators); a file
  // that cannot be opened shows an empty text, one that cannot be read to
  // its end the lines read before the failure.
  explicit CFileViewModel(const CString& path);

  CString Caption() const { return "Review File"; }
  const CString& Path() const { return m_path; }
  // The file's lines, each without its line feed and a carriage return
  // before it.
  const std::vector<CString>& Lines() const { return m_lines; }

 private:
  CString m_path;
  std::vector<CString> m_lines;
};
