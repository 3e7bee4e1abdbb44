// The rules of the customer selection dialog ("Customer Selection"): the
// nine customer lists (one per weekday of the visit schedule, all customers
// and the quote customers), the name search as the user types, the quote
// customers added and deleted, and the credit check on "Continue ...".
#pragma once

#include <array>
#include <vector>

#include "changenotice.h"
#include "custui.h"

class CCustSelectModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdNameEdit = 112,
    kIdInfo = 242,
    kIdOrderHist = 243,
    kIdNotesList = 244,
    kIdList = 1000,
    kIdAddCust = 1001,
    kIdDeleteCust = 1002,
    kIdAll = 1011,
    kIdMon = 1012,
    kIdTue = 1013,
    kIdWed = 1014,
    kIdThu = 1015,
    kIdFri = 1016,
    kIdSat = 1017,
    kIdSun = 1018,
    kIdTitle = 1019,
    kIdQuote = 1020,
  };
  // The lists: 0 Sunday .. 6 Saturday, then all and quote customers.
  static constexpr int kAllList = 7;
  static constexpr int kQuoteList = 8;
  static constexpr int kListCount = 9;
  // What an event answers when the dialog stays open.
  static constexpr int kStay = 0;

  // One line of a list: tab-separated columns (visit time, name, number,
  // "Q " or two blanks, first phone, city).
  struct Line {
    CString text;
    int nameAt = 0;
    int nameLength = 0;
    CString Name() const { return text.Mid(nameAt, nameLength); }
    CString Number() const;
  };

  CCustSelectModel(const vitrel::CustSelectArgs& args, vitrel::CCustomerUi& ui);

  // The dialog opens: the lists, today's list (else all customers). Answers
  // the result the dialog ends with at once (no customer at all; the only
  // customer, after its credit check when asked), or kStay.
  int Open(void* window);

  // Rebuilds the nine lists from CUST.DB and CUSTNOTE.DB.
  void LoadCustomerLists();
  // Shows list n, its first line selected.
  void ShowCustomerList(int n);

  // --- Events. Those answering int answer kStay or the dialog's result. ---
  // The name edit's text changed (typed).
  void NameChanged(const CString& text);
  // Up (-1) or Down (+1) in the name edit; true when the selection moved.
  bool MoveSelection(int delta);
  // A line picked in the list (-1: none).
  void SelectLine(int index);
  // A weekday, "ALL" or "QUOTE" button.
  void ListButton(int id);
  int Continue();
  int OrderHistory(void* window);
  int Info(void* window);
  void NotesList(void* window);
  void AddCustomer(void* window);
  void DeleteCustomer();

  // --- What the view shows. ---
  const std::vector<Line>& Lines() const { return m_lists[static_cast<size_t>(m_current)]; }
  // Counts the changes of the lines shown: the view reloads its list when
  // the count moves.
  int ListVersion() const { return m_listVersion; }
  // The notice the view shows the lines, the selection, the name and the
  // title by.
  CChangeNotice& Notice() { return m_notice; }
  int Selected() const { return m_selected; }
  const CString& NameText() const { return m_nameText; }
  const CString& CustomerNumber() const { return m_customerNo; }
  const CString& Title() const { return m_title; }
  int CurrentList() const { return m_current; }
  const std::vector<Line>& List(int n) const { return m_lists[static_cast<size_t>(n)]; }
  bool QuoteButtonsShown() const { return m_args.allowQuoteCustomers; }
  bool OrderHistoryAvailable() const { return m_ui.HasOrderHistory(); }

  // The chosen customer, 6 characters, after OK.
  CString Chosen() const { return m_customerNo.Left(6); }

  // The list (0-8) a list button shows, -1 for another id.
  static int ListOfButton(int id);

 private:
  bool RequireSelection();
  void TakeSelected();

  vitrel::CustSelectArgs m_args;
  vitrel::CCustomerUi& m_ui;
  std::array<std::vector<Line>, kListCount> m_lists;
  int m_current = kAllList;
  int m_selected = -1;
  CString m_nameText;
  CString m_customerNo;
  CString m_title;
  int m_listVersion = 0;
  CChangeNotice m_notice;
};
