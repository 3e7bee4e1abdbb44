/*
 * Holds the rules for editing, listing, exporting and scheduling over the customer note record.
 * That record carries both the note text and the weekly visit times, so each save reads the stored
 * record first, changes its own part and writes the whole back. Methods that answer a button
 * return kStay to keep the dialog open or the code it ends with, and database errors are reported
 * here before they return. Exporting saves the typed text first, and the customer list is rebuilt
 * after an edit that ended with VITREL_IDOK.
 */
#include "custnotesmodel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "customer.h"
#include "headertables.h"
#include "msgbox.h"
#include "vitrel.h"

using vitrel::DatabaseError;
using vitrel::PlainBox;

namespace vitrel {

namespace {
// The C++ remainder keeps the sign of the value, so it is shifted and reduced again: for a range
// of 24, -1 gives 23 and 25 gives 1.
int Wrapped(int value, int range) { return ((value % range) + range) % range; }
}  // namespace

// With a colon the parts may have any length: "9:5" is 9 hours 5 minutes. Without one the
// positions are fixed and the third character is skipped as the separator, so "09.30" gives 9 and
// 30. Text that is no number counts as 0, and values out of range wrap instead of being refused:
// "25:61" becomes 01:01.
CVisitTime ParseTypedVisitTime(const CString& text) {
  int hours = 0, minutes = 0;
  const int colon = text.Find(':');
  if (colon >= 0) {
    hours = std::atoi(text.Left(colon));
    minutes = std::atoi(text.Mid(colon + 1));
  } else {
    if (text.GetLength() > 2) hours = std::atoi(text.Left(2));
    if (text.GetLength() > 3) minutes = std::atoi(text.Mid(3));
  }
  return {Wrapped(hours, 24), Wrapped(minutes, 60)};
}

CString VisitTimeText(const CVisitTime& t) { return CString::Formatted("%2.2d:%2.2d", t.Hour, t.Minute); }

}  // namespace vitrel

namespace {

// An empty name on failure leaves the scheduler's heading with just the number.
CString NameOf(const CString& customerNo) {
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() != 0 || customers.GetRecord(c, customerNo, 0) != 0) return {};
  return c.Name;
}

void Info(const CString& text) {
  msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Information, vitrel::BoxTitle());
}

// Text with its line ends as CR LF, whatever the edit gave.
std::string WithCrLf(const CString& text) {
  std::string out;
  out.reserve(static_cast<size_t>(text.GetLength()) + 16);
  for (size_t i = 0; i < text.str().size(); ++i) {
    const char c = text.str()[i];
    // Each CR is dropped and one is put before each LF, so "a\nb" and "a\r\nb" both come out as
    // "a\r\nb".
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The customer's note as a rewrite starts from: the stored record, or the
// defaults when there is none. The note is rewritten whole, so a record
// that cannot be read is not replaced by defaults (what it holds besides
// would go with it): false after the message.
bool ReadForRewrite(CCustNoteDB& notes, const CString& customer, CCustNote& note) {
  const int read = notes.GetRecord(note, customer);
  if (read == kStatusKeyNotFound) {
    note = CCustNote();
  } else if (read != 0) {
    DatabaseError(read, "Reading Customer Notes");
    return false;
  }
  // Needed for the defaults, which do not carry the customer's number yet.
  note.CustomerNumber = customer;
  return true;
}

}  // namespace

// ---- CCustNotesModel ---------------------------------------------------------------

CCustNotesModel::CCustNotesModel(const CString& customerNo, vitrel::CCustomerUi& ui)
    : m_customerNo(customerNo.Left(6)), m_ui(ui) {}

// The two reads are independent: a missing customer leaves the heading empty but still loads the
// note, and the other way round.
void CCustNotesModel::Init() {
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() == 0 && customers.GetRecord(c, m_customerNo, 0) == 0)
    m_heading = "Notes for customer: " + c.Name;
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() == 0 && notes.GetRecord(note, m_customerNo) == 0) m_note = note.NoteText;
}

bool CCustNotesModel::Save() {
  CCustNoteDB notes;
  if (notes.Open() != 0) return true;  // nothing to save into: the dialog closes as before
  CCustNote note;
  if (!ReadForRewrite(notes, m_customerNo, note)) return false;
  // Only the stored copy is cut to the maximum length; m_note keeps the full text.
  note.NoteText = m_note.Left(CCustNoteDB::kMaxNote);
  const int status = notes.SaveNote(note);
  if (status == 0) return true;
  DatabaseError(status, "Saving Customer Notes");
  return false;
}

int CCustNotesModel::Ok(const CString& text) {
  m_note = text;
  return Save() ? VITREL_IDOK : kStay;
}

int CCustNotesModel::ClearNotes(const CString& text) {
  // Taken over before the question, so that after a No the model holds what was typed and the view
  // does not empty its edit.
  m_note = text;
  if (msgbox::Show("Are you sure that you would like\n to clear the notes for this customer?", msgbox::Buttons::YesNo,
                   msgbox::Icon::Question, vitrel::BoxTitle()) != msgbox::IdYes)
    return kStay;
  CCustNoteDB notes;
  CCustNote note;
  // A customer without a record has nothing to clear, and the dialog simply ends. With a record
  // only the text is emptied, so the visit times stay.
  if (notes.Open() == 0 && notes.GetRecord(note, m_customerNo) == 0) {
    note.NoteText.Empty();
    m_note.Empty();
    const int status = notes.SaveNote(note);
    if (status != 0) {
      DatabaseError(status, "Saving Customer Notes");
      return kStay;
    }
  }
  return VITREL_IDOK;
}

void CCustNotesModel::Export(void* window, const CString& text) {
  m_note = text;
  // Saved before the file is written, because the export for all customers reads the notes from
  // the database. After a failed save the user has seen the message and nothing is exported.
  if (!Save()) return;
  const bool all = msgbox::Show("Export notes for ALL customers?", msgbox::Buttons::YesNo, msgbox::Icon::Question,
                                vitrel::BoxTitle()) == msgbox::IdYes;
  const CString defaultName = all ? "All Customer Notes.txt" : "Notes.txt";
  std::error_code ec;
  // The working directory is put back after the file prompt, in case choosing a file changed it.
  // The error_code overloads do not throw on a failure; an empty path means there is nothing to
  // restore.
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  const CString path = m_ui.AskSaveFile(window, defaultName);
  if (!cwd.empty()) std::filesystem::current_path(cwd, ec);
  int count = 0;
  if (!path.IsEmpty()) {
    // Binary mode, because WithCrLf already supplies the CR; text mode on Windows would add a
    // second one.
    FILE* out = std::fopen(path, "wb");
    bool ok = out != nullptr;
    if (ok && !all) {
      const std::string body = WithCrLf(m_note);
      ok = std::fwrite(body.data(), 1, body.size(), out) == body.size();
      count = 1;
    } else if (ok) {
      CCustNoteDB notes;
      if (notes.Open() == 0) {
        CCustNote note;
        // A record with a bad time does not end the walk but is skipped below, while any other
        // non-zero status does. The first failed write stops it through ok.
        for (int s = notes.GetFirstRecord(note); ok && (s == 0 || s == CCustNoteDB::kStatusBadTime);
             s = notes.GetNextRecord(note)) {
          if (s != 0 || note.NoteText.IsEmpty()) continue;
          const std::string body = WithCrLf("Customer: " + note.CustomerNumber + "\n" + note.NoteText + "\n\n");
          ok = std::fwrite(body.data(), 1, body.size(), out) == body.size();
          ++count;
        }
      }
    }
    // Closing flushes what is still buffered, so a full disk may show up only here. The file is
    // closed even when a write has failed before.
    if (out && std::fclose(out) != 0) ok = false;
    if (!ok) {
      // A file not written is no export: say so, and not "Exported".
      PlainBox("Note Export Failed");
      return;
    }
  }
  PlainBox(CString::Formatted("Exported %d customer notes to %s", count, defaultName.c_str()));
}

// ---- CNotesListModel -----------------------------------------------------------

int CNotesListModel::Fill() {
  m_lines.clear();
  CCustNoteDB notes;
  int status = notes.Open();
  if (status != 0) {
    DatabaseError(status, "Opening Customer Notes");
    return VITREL_IDCANCEL;
  }
  CCustomerDB customers;
  status = customers.Open();
  if (status != 0) {
    DatabaseError(status, "Opening Customer");
    return VITREL_IDCANCEL;
  }
  CCustNote note;
  for (status = notes.GetFirstRecord(note); status == 0 || status == CCustNoteDB::kStatusBadTime;
       status = notes.GetNextRecord(note)) {
    if (status != 0 || note.NoteText.IsEmpty()) continue;
    CCustomer c;
    // A note whose customer cannot be read is left out of the list without a message.
    if (customers.GetRecord(c, note.CustomerNumber, 0) != 0) continue;
    // The number has to come first in the line, as EditNotes takes its first six characters to
    // find the customer again.
    m_lines.push_back(note.CustomerNumber + "\t" + c.Name + "\t" + note.NoteText);
  }
  // The end of the file is the regular way out of the loop; any other status is an error, and the
  // lines read so far are not shown.
  if (status != kStatusEndOfFile) {
    DatabaseError(status, "Reading Customer");
    return VITREL_IDCANCEL;
  }
  if (m_lines.empty()) {
    Info("No customers with saved notes.");
    return VITREL_IDCANCEL;
  }
  return kStay;
}

int CNotesListModel::EditNotes(void* window, int selected) {
  if (selected < 0 || selected >= static_cast<int>(m_lines.size())) {
    Info("Please select a customer.");
    return kStay;
  }
  // The edit may have emptied the note, which removes the customer from the list. If that was the
  // last one, Fill returns VITREL_IDCANCEL and the list closes.
  if (m_ui.CustomerNotes(m_lines[static_cast<size_t>(selected)].Left(6), window) == VITREL_IDOK) return Fill();
  return kStay;
}

// ---- CCustSchedModel --------------------------------------------------------------

void CCustSchedModel::Init() {
  m_heading = m_customerNo + " " + NameOf(m_customerNo);
  CCustNoteDB notes;
  CCustNote note;
  if (notes.Open() != 0 || notes.GetRecord(note, m_customerNo) != 0) return;
  for (int d = 0; d < 7; ++d) {
    m_days[d].on = note.VisitDays[d];
    // A day that is off shows an empty time, whatever the record holds for it.
    m_days[d].time = note.VisitDays[d] ? vitrel::VisitTimeText(note.VisitTimes[d]) : CString();
  }
}

int CCustSchedModel::Ok(const Day (&days)[7]) {
  CCustNoteDB notes;
  if (notes.Open() != 0) {
    PlainBox("Failed to open customer notes database");
    return VITREL_IDCANCEL;
  }
  CCustNote note;
  // Starts from the stored record so that the note text survives the rewrite. If it cannot be
  // read, the dialog ends as cancelled and nothing is written.
  if (!ReadForRewrite(notes, m_customerNo, note)) return VITREL_IDCANCEL;
  for (int d = 0; d < 7; ++d) {
    m_days[d] = days[d];
    note.VisitDays[d] = days[d].on;
    // An unchecked day gets a default time, so a time typed beside it is not stored.
    note.VisitTimes[d] = days[d].on ? vitrel::ParseTypedVisitTime(days[d].time) : CVisitTime{};
  }
  const int status = notes.SaveNote(note);
  if (status != 0) {
    DatabaseError(status, "Saving Customer Notes");
    // Keeps the dialog open with the entries in place, so the user can press OK again.
    return kStay;
  }
  return VITREL_IDOK;
}
