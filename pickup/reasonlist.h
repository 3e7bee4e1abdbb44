// The reasons a pickup may give, as the reason lists of the header and of a
// line show them: "code - description" of every REASON.DB reason offered for
// pickups, in the order of a sorted list box.
#pragma once

#include <vector>

#include "cstring.h"

namespace pickup {

// The title of the pickup program's message boxes.
inline constexpr const char* kBoxTitle = "Pickup";
inline constexpr const char* kReasonRequired = "Reason selection is required";

class CReasonList {
 public:
  // Reads REASON.DB in code order; an unreadable table leaves the list
  // empty.
  void Load();
  const std::vector<CString>& Entries() const { return m_entries; }
  // The first entry that begins with the text, case ignored (a list box's
  // prefix search: an empty text finds the first entry); -1 none.
  int FindPrefix(const CString& text) const;
  // The entry that is the text, -1 none.
  int IndexOf(const CString& text) const;

  // The pickup flag: the fifth of a reason's seven flags.
  static constexpr int kPickupFlag = 4;

 private:
  std::vector<CString> m_entries;
};

// What OK keeps of a reason text: its first two characters, the code.
CString ReasonCodeOf(const CString& text);

}  // namespace pickup
