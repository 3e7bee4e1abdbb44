// The rules of the customer information dialog ("Customer Information"):
// the customer's address, terms, credit and sales blocks, its note and
// weekly visit times, its open receivables as a sorted list of invoice lines
// and their aging into the day brackets of its terms.
#pragma once

#include <vector>

#include "aging.h"
#include "custui.h"

class CCustInfoModel {
 public:
  enum ControlId {
    kIdClose = 1,
    kIdAddress = 236,
    kIdCity = 237,
    kIdState = 238,
    kIdTerms = 239,
    kIdInvoices = 240,
    kIdCredit = 241,
    kIdOrderHist = 243,
    kIdCalculator = 375,
    kIdNotes = 385,
    kIdSales = 391,
    kIdNoteText = 401,
    kIdSchedule = 1010,
    kIdVisits = 1009,
  };
  static constexpr int kStay = 0;

  // The aging of the customer's information: both amounts added, an amount
  // aged exactly at a limit falls inside it.
  static constexpr vitrel::AgingRule kAgingRule{vitrel::ArAmount::Sum, vitrel::AgeLimit::AtOrBelow};

  // Reads the customer's terms and the aging limits.
  CCustInfoModel(const CString& customerNo, vitrel::CCustomerUi& ui);

  // The dialog opens: every text, the invoice lines and the brackets.
  void Init();

  // --- Events; kStay or the result the dialog ends with. ---
  void Calculator(void* window);
  void Notes(void* window);
  void Schedule(void* window);
  int OrderHistory(void* window);

  // --- What the view shows. ---
  // The text of a static (kIdAddress .. kIdVisits), lines split by "\n".
  CString Text(int id) const;
  // The labels of a static, as the template has them.
  static const char* Labels(int id);
  const std::vector<CString>& InvoiceLines() const { return m_lines; }
  const vitrel::CArAging& Aging() const { return m_aging; }
  bool ScheduleChanged() const { return m_scheduleChanged; }
  bool OrderHistoryAvailable() const { return m_ui.HasOrderHistory(); }
  const CString& CustomerNumber() const { return m_customerNo; }

 private:
  void LoadNoteAndSchedule();
  void ReadInvoices();

  CString m_customerNo;
  vitrel::CCustomerUi& m_ui;
  vitrel::CArAging m_aging;
  bool m_ageFromShipDate = true;
  bool m_scheduleChanged = false;
  std::vector<CString> m_lines;
  CString m_address, m_city, m_state, m_terms, m_credit, m_sales, m_note, m_visits;
};
