/*
 * Reads the mail database into an in list and an out list and turns each message into a
 * tab-separated line for display. A line opens with a key that shrinks as the creation time grows,
 * so sorting the lines as plain text puts the newest first. A message is found again by its
 * position in its list, which sorted rows carry along, together with the box that last took the
 * focus.
 */
#include "boxdoc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "btrievedb.h"
#include "msgbox.h"

namespace mail {

namespace {

// The key, who, the date, the time and the subject's first 12, each ended
// by a tab but the last: one conversion to local time for both fields.
CString Common(const CString& who, const CMailMsg& msg) {
  // The question marks stay when the time is negative or cannot be converted, so the line keeps
  // its number of fields.
  char date[16] = "?";
  char time[16] = "?";
  std::tm tm{};
  if (msg.Created >= 0 && qclock::ToLocal(msg.Created, tm)) {
    std::strftime(date, sizeof date, "%m/%d/%y", &tm);
    std::strftime(time, sizeof time, "%H:%M", &tm);
  }
  // Zero-padded to 12 digits so that text order equals number order: 1700000000 gives
  // 008299999999, and a minute later gives 008299999939, which sorts before it.
  const std::int64_t key = INT64_C(9999999999) - static_cast<std::int64_t>(msg.Created);
  char head[24];
  std::snprintf(head, sizeof head, "%012lld\t", static_cast<long long>(key));
  std::string line;
  line.reserve(64);
  line += head;
  line.append(who.str(), 0, 9);
  line += '\t';
  line += date;
  line += '\t';
  line += time;
  line += '\t';
  line.append(msg.Subject.str(), 0, 12);
  return CString(std::move(line));
}

}  // namespace

CString SortKey(qclock::Time t) {
  // The same formula as in Common; the two must change together or the keys no longer match.
  const std::int64_t key = INT64_C(9999999999) - static_cast<std::int64_t>(t);
  return CString::Formatted("%012lld", static_cast<long long>(key));
}

CString InBoxLine(const CMailMsg& msg) { return Common(msg.SenderId, msg) + (msg.Read ? "\tR" : "\t "); }

CString OutBoxLine(const CMailMsg& msg) {
  // The record keeps the first 12 characters of the destinations.
  return Common(msg.AddresseeId.Left(12), msg) + "\t" + (msg.Transmitted ? "S" : " ") + (msg.Read ? " R" : "  ");
}

// Drops the sort key and returns at most five fields, the last taking the rest of the line with
// any further tabs. A line without a tab gives none.
std::vector<CString> DrawnFields(const CString& line) {
  std::vector<CString> fields;
  int start = line.Find('\t');
  if (start < 0) return fields;
  ++start;
  while (fields.size() < 4) {
    const int at = line.Find('\t', start);
    if (at < 0) break;
    fields.push_back(line.Mid(start, at - start));
    start = at + 1;
  }
  fields.push_back(line.Mid(start));
  return fields;
}

CInOutBoxDoc::CInOutBoxDoc() { LoadMessages(); }

void CInOutBoxDoc::LoadMessages() {
  CMailMsgDB db;
  // The lists are cleared only after a successful open, so a failed one leaves them as they were.
  if (db.Open() != 0) return;
  m_inBox.clear();
  m_outBox.clear();
  const int status = db.ForEachMessage([this](CMailMsg& msg) {
    (msg.Outgoing ? m_outBox : m_inBox).push_back(std::move(msg));
    return 0;
  });
  // End of file is the normal end of the walk. After another status the messages read so far stay
  // in the lists.
  if (status != kStatusEndOfFile) msgbox::Show(CString::Formatted("Error %d accessing mail database", status));
  db.Close();
}

std::vector<CString> CInOutBoxDoc::GetInBoxLines() const {
  std::vector<CString> lines;
  for (const CMailMsg& m : m_inBox) lines.push_back(InBoxLine(m));
  return lines;
}

std::vector<CString> CInOutBoxDoc::GetOutBoxLines() const {
  std::vector<CString> lines;
  for (const CMailMsg& m : m_outBox) lines.push_back(OutBoxLine(m));
  return lines;
}

CString CInOutBoxDoc::GetMessageId(int index, bool inBox) const {
  const std::vector<CMailMsg>& box = inBox ? m_inBox : m_outBox;
  // The index counts in load order, not in sorted order; one out of range gives an empty id.
  if (index < 0 || index >= static_cast<int>(box.size())) return CString();
  return box[static_cast<size_t>(index)].MessageId;
}

std::vector<BoxRow> SortedRows(const std::vector<CString>& lines) {
  std::vector<BoxRow> rows;
  // Each row remembers its place before the sort, the index GetMessageId expects; equal lines keep
  // their load order.
  for (size_t i = 0; i < lines.size(); ++i) rows.push_back({lines[i], static_cast<int>(i)});
  std::stable_sort(rows.begin(), rows.end(), [](const BoxRow& a, const BoxRow& b) { return a.line.str() < b.line.str(); });
  return rows;
}

bool CBoxViewModel::FocusEnters(bool inBox) {
  // Switched even when the box is empty, since SelectedId looks in whichever box is active.
  m_activeInBox = inBox;
  return ActiveHasLines();
}

bool CBoxViewModel::ActiveHasLines() const { return !(m_activeInBox ? m_doc.InBox() : m_doc.OutBox()).empty(); }

CString CBoxViewModel::SelectedId(int index) const {
  if (index < 0) return CString();
  return m_doc.GetMessageId(index, m_activeInBox);
}

}  // namespace mail
