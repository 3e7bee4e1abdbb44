// The cost manager: the items of the current order gathered to work out what
// one portion of each costs (sell price over the portions a unit yields) and
// the total of those portion costs. One per process, kept for the life of the
// library across any number of showings of its window; its rules here, its
// window in costmanagerdlg.h.
#pragma once

#include <vector>

#include "changenotice.h"
#include "cstring.h"

namespace vitrel {

class CCostManagerModel {
 public:
  struct Line {
    CString item;
    CString unit;
    CString description;
    float sellPrice = 0;
    int portions = 1;
  };
  enum class EditResult { Accepted, Refused };

  static constexpr int kColumns = 6;
  static const char* const kHeadings[kColumns];
  static const int kWidths[kColumns];
  static const int kAlign[kColumns];  // 0 left, 1 centre, 2 right

  // The cost of one portion, rounded half up to cents, in float as kept.
  static float PortionCost(float sellPrice, int portions);

  // Adds the item's line, or, when the item and unit are listed, answers
  // that line unchanged. Another customer's item clears the list first.
  // Answers the line's index.
  int AddItem(const CString& item, const CString& unit, const CString& description, const CString& customer,
              float sellPrice, int portions);
  // The new sell price of the first line of that item and unit; -1 when none.
  int UpdateItemPrice(const CString& item, const CString& unit, float sellPrice);
  void Clear();
  // Asks "Delete item %s - %s"; true when the line went.
  bool AskRemove(int line);
  // The portions typed over a line's label: the number is stored (and
  // remembered for the customer in PTNSIZE.DB) or refused with a message.
  EditResult EditPortions(int line, const CString& text);

  const std::vector<Line>& Lines() const { return m_lines; }
  float Total() const { return m_total; }
  CString TotalText() const;
  CString Customer() const { return m_customer; }
  CString ColumnText(int line, int column) const;
  // The total from scratch, as the window shows it when it is made again.
  void Recount();
  // The notice the window shows the lines and the total by.
  CChangeNotice& Notice() { return m_notice; }

 private:
  std::vector<Line> m_lines;
  float m_total = 0;
  CString m_customer;
  CChangeNotice m_notice;
};

}  // namespace vitrel
