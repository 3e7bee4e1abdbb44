// The rules of the three dialogs over a customer's note record
// (CUSTNOTE.DB): the note editor with its export ("Customer Notes"), the
// list of customers with notes ("Customers With Notes") and the weekly
// visit scheduler ("Customer Visit Scheduler").
#pragma once

#include <vector>

#include "custside.h"
#include "custui.h"

namespace vitrel {

// A typed visit time: "9:30" and "09:30" are 09:30; without a colon the
// first two characters are the hours and the text from the fourth on the
// minutes ("10" is 00:00). Hours are taken modulo 24 and minutes modulo 60
// ("25:70" is 01:10); a negative value counts from the end of its range.
CVisitTime ParseTypedVisitTime(const CString& text);
// "%2.2d:%2.2d".
CString VisitTimeText(const CVisitTime& t);

}  // namespace vitrel

class CCustNotesModel {
 public:
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdHeading = 384, kIdNote = 385, kIdClear = 400, kIdExport = 1065 };
  static constexpr int kStay = 0;

  CCustNotesModel(const CString& customerNo, vitrel::CCustomerUi& ui);
  // Reads the customer's name and note.
  void Init();

  // --- Events, with the edit's text; kStay or the dialog's result. ---
  int Ok(const CString& text);
  int ClearNotes(const CString& text);
  void Export(void* window, const CString& text);

  const CString& Heading() const { return m_heading; }
  const CString& NoteText() const { return m_note; }

 private:
  // Saves the note; false (with the failure shown) when it was not saved.
  bool Save();

  CString m_customerNo;
  vitrel::CCustomerUi& m_ui;
  CString m_heading;
  CString m_note;
};

class CNotesListModel {
 public:
  enum ControlId { kIdClose = 2, kIdList = 402, kIdEdit = 403 };
  static constexpr int kStay = 0;

  explicit CNotesListModel(vitrel::CCustomerUi& ui) : m_ui(ui) {}

  // Fills the list: kStay, or IDCANCEL (with the message shown) when there
  // is nothing to list or the tables cannot be read.
  int Fill();
  // "Edit Notes ..." or a double click, on the selected line (-1 none).
  int EditNotes(void* window, int selected);

  // Customer number, tab, name, tab, note text.
  const std::vector<CString>& Lines() const { return m_lines; }

 private:
  vitrel::CCustomerUi& m_ui;
  std::vector<CString> m_lines;
};

class CCustSchedModel {
 public:
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdHeading = 384,
    kIdMondayCheck = 1012,  // to 1018 Sunday
    kIdMondayTime = 1021,   // to 1027 Sunday
  };
  static constexpr int kStay = 0;

  struct Day {
    bool on = false;
    CString time;  // "%2.2d:%2.2d" when on, else empty
  };

  explicit CCustSchedModel(const CString& customerNo) : m_customerNo(customerNo.Left(6)) {}
  void Init();

  // The days Sunday = 0 .. Saturday = 6.
  int Ok(const Day (&days)[7]);

  const CString& Heading() const { return m_heading; }
  const Day& DayOf(int weekday) const { return m_days[weekday]; }
  // The check box and time edit of a weekday.
  static int CheckId(int weekday) { return kIdMondayCheck + (weekday + 6) % 7; }
  static int TimeId(int weekday) { return kIdMondayTime + (weekday + 6) % 7; }

 private:
  CString m_customerNo;
  CString m_heading;
  Day m_days[7];
};
