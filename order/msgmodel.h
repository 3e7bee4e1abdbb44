// The host-message window's rules, apart from its window: every message the
// main system sent during the run is kept, split into list lines at its line
// breaks, and a window opened again shows them all.
#pragma once

#include <vector>

#include "cstring.h"

class CMsgModel {
 public:
  // An empty text does nothing. Otherwise the text is kept with the others
  // (joined by "\n") and its lines are appended to the list (an empty line
  // for each break that starts a line); the last line becomes the top
  // visible one, so that the newest message is what the user sees first.
  void AddMessage(const CString& text);
  // Forgets every message and list line, then adds the text.
  void SetMessages(const CString& text);
  // The window was made: its list is filled again from every message kept.
  void OnInitDialog();

  const CString& AllMessages() const { return m_all; }
  const std::vector<CString>& Lines() const { return m_lines; }
  // The list line scrolled to the top; -1 while the list is empty.
  int TopLine() const { return m_top; }

 private:
  CString m_all;
  std::vector<CString> m_lines;
  int m_top = -1;
};
