// The In/Out Box: the received and the written messages of MAIL.DB, each
// box in ID order as read, and the display lines of its two lists. A line
// starts with a sort key (newest first), then its fields separated by tabs.
#pragma once

#include <vector>

#include "cstring.h"
#include "mailid.h"

namespace mail {

// 9999999999 minus the time as 12 digits: the newest message sorts first.
// The difference does not fit 32 bits.
CString SortKey(qclock::Time t);
// Key, the first 9 characters of the sender, date, time, the first 12 of
// the subject, then "\tR" for a read message or "\t ".
CString InBoxLine(const CMailMsg& msg);
// Key, the first 9 of the destinations' first 12, date, time, the first 12
// of the subject, a tab, "S" when transmitted or " ", then " R" when read
// or two blanks.
CString OutBoxLine(const CMailMsg& msg);
// What a list draws of a line: the sort key dropped, the first four fields
// and the rest (which may hold a tab of its own).
std::vector<CString> DrawnFields(const CString& line);

class CInOutBoxDoc {
 public:
  static constexpr const char* kTitle = "In/Out Box";

  // Reads the messages at once.
  CInOutBoxDoc();

  // Rereads MAIL.DB. A table that cannot be opened (none was ever saved)
  // leaves the lists as they were; an error during the walk is shown once
  // and what was read before it stays.
  void LoadMessages();

  std::vector<CString> GetInBoxLines() const;
  std::vector<CString> GetOutBoxLines() const;
  // The ID of the message at that position of the box; empty when none.
  CString GetMessageId(int index, bool inBox) const;

  const std::vector<CMailMsg>& InBox() const { return m_inBox; }
  const std::vector<CMailMsg>& OutBox() const { return m_outBox; }

 private:
  std::vector<CMailMsg> m_inBox;
  std::vector<CMailMsg> m_outBox;
};

// A list as the box form shows it: its lines sorted by their text, each
// with its message's position in the box.
struct BoxRow {
  CString line;
  int index = 0;
};
std::vector<BoxRow> SortedRows(const std::vector<CString>& lines);

// The form's rules: which list is active (the one that had the focus
// last; the in box before either had it) and whether View Message is
// enabled.
class CBoxViewModel {
 public:
  explicit CBoxViewModel(const CInOutBoxDoc& doc) : m_doc(doc) {}
  // The focus entered a list; answers whether View Message is enabled.
  bool FocusEnters(bool inBox);
  bool ActiveIsInBox() const { return m_activeInBox; }
  bool ActiveHasLines() const;
  // The ID of the active list's message at that box position (the
  // selected row's data); empty when nothing is selected (-1).
  CString SelectedId(int index) const;

 private:
  const CInOutBoxDoc& m_doc;
  bool m_activeInBox = true;
};

}  // namespace mail
