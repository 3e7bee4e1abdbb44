// The outs and substitutions list and the payment collections view without
// their windows.
#pragma once

#include <vector>

#include "clock.h"
#include "cstring.h"
#include "itemrel.h"
#include "smalldlgmodels.h"

// The start of the outs range: a day before the end, moved back over a
// weekend to the last working day.
qclock::Time OutsRangeStart(qclock::Time end);

class COutSubListModel {
 public:
  static constexpr const char* kNoSelection = "Select an OUT for more information.";
  COutSubListModel();  // the range ends now
  qclock::Time From() const { return m_from; }
  qclock::Time To() const { return m_to; }
  // A date changed: the list is refilled.
  void SetRange(qclock::Time from, qclock::Time to);
  void Fill();
  // Order, Line, Ship Date, Typ, Qty, Comment, Customer, Name.
  const std::vector<std::vector<CString>>& Rows() const { return m_rows; }
  const std::vector<COut>& Records() const { return m_records; }
  // A click: the details of the row when it is not the one shown already.
  void Show(int row);
  CString Info() const { return m_info; }

 private:
  qclock::Time m_from, m_to;
  std::vector<std::vector<CString>> m_rows;
  std::vector<COut> m_records;
  int m_shown = -1;
  CString m_info = kNoSelection;
};

class CPaymentViewModel {
 public:
  struct Node {
    CString cells[4];  // Cust/Inv, Due Date, Details, Payments
    std::vector<Node> children;
  };
  CPaymentViewModel();  // the last seven days
  qclock::Time From() const { return m_from; }
  qclock::Time To() const { return m_to; }
  void SetRange(qclock::Time from, qclock::Time to);
  void Fill();
  const std::vector<Node>& Payments() const { return m_nodes; }

 private:
  qclock::Time m_from, m_to;
  std::vector<Node> m_nodes;
};
