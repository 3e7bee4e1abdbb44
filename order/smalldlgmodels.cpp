/*
 * Holds the decisions of four small dialogs and turns each answer into a return code, where 0
 * means that the dialog stays open or nothing happens. The mail and open order models read their
 * database once, in the constructor, and a failed open leaves their lists empty. The later calls
 * work on those lists by index.
 */
#include "smalldlgmodels.h"

#include "clock.h"
#include "historders.h"
#include "item.h"
#include "lineitem.h"
#include "mailid.h"

namespace {
CString Trimmed(CString s) {
  s.Trim();
  return s;
}
}  // namespace

CString HostOrderText(const CString& reference) { return reference.Left(6) + "-" + reference.Mid(6, 2); }

bool CLineCommentsModel::SetComment(const CString& text) {
  // Nothing is cut here, unlike in the constructor, which shortens a long comment.
  if (text.GetLength() > kMaxComment) return false;
  m_comment = text;
  return true;
}

// ---------------------------------------------------------------- invalid unit

CInvItemModel::CInvItemModel(CLineItem& line, const CItem& item) : m_line(line) {
  // A unit of three blanks is stored as empty text, which ChooseUnit refuses. The line is held by
  // reference and must outlive this model.
  for (int i = 0; i < 3; ++i) m_units[i] = item.Units[i] == "   " ? CString() : item.Units[i];
}

CString CInvItemModel::InfoText() const {
  return m_line.GetItemKey().Left(12) + "\n" + m_line.GetUnit() + "\n" + m_line.GetDescription();
}

// Only remembers the choice; the line stays as it is until Ok is confirmed.
bool CInvItemModel::ChooseUnit(int button) {
  if (button < 0 || button > 2 || m_units[button].IsEmpty()) return false;
  m_newUnit = m_units[button];
  m_unitNumber = button;
  return true;
}

// Removes nothing itself: a yes is passed on as the return code.
int CInvItemModel::DeleteFromGuide() {
  CString q = "Are you sure you want to remove:\n" + m_line.GetItemKey().Left(12) + " - " + m_line.GetUnit() + "\n" +
              m_line.GetDescription();
  return msgbox::AskYesNo(q) ? kIdDeleteFromGuide : 0;
}

int CInvItemModel::Ok() {
  if (m_newUnit.IsEmpty()) {
    msgbox::Show("Please Select a unit name");
    return 0;
  }
  CString q = "Item will now be\n" + m_line.GetItemKey().Left(12) + " - " + m_newUnit + "\n" + m_line.GetDescription() +
              "\nIs this OK?";
  if (!msgbox::AskYesNo(q)) return 0;
  // The key is the first 12 characters, the item number, followed by the unit, so only the unit
  // part is replaced. The button number, 0 to 2, goes into m_historySequence.
  m_line.m_itemKey = m_line.GetItemKey().Left(12) + m_newUnit;
  m_line.m_historySequence = m_unitNumber;
  return msgbox::IdOk;
}

// ---------------------------------------------------------------- mail

CMailSelModel::CMailSelModel() {
  CMailMsgDB db;
  if (db.Open() != 0) return;
  CMailMsg m;
  for (int s = db.GetFirstRecord(m, 0); s == 0; s = db.GetNextRecord(m, 0)) {
    // A message written here and not sent yet is offered; a received one
    // that was read and whose receipt was not sent goes along unasked.
    if (m.Outgoing && !m.Transmitted) {
      m_entries.push_back({CString::Formatted("%s\t%s\t%s\t%s", m.AddresseeId.c_str(), m.GetDateText().c_str(),
                                              m.GetTimeText().c_str(), m.Subject.c_str()),
                           m.MessageId});
    } else if (!m.Outgoing && !m.Transmitted && m.Read) {
      // Receipts enter the result before any answer is given, so they precede the chosen messages.
      m_result.push_back(m.MessageId);
    }
  }
}

int CMailSelModel::Start() {
  // Looks at the offered entries only; receipts may be waiting in m_result even when this cancels.
  if (!m_entries.empty()) return 0;
  msgbox::Show("No mail messages to transmit.", msgbox::Buttons::Ok, msgbox::Icon::Warning);
  return msgbox::IdCancel;
}

int CMailSelModel::XmitAll() {
  for (const auto& e : m_entries) m_result.push_back(e.id);
  return msgbox::IdOk;
}

int CMailSelModel::XmitSelected(const std::vector<int>& selected) {
  // Going through the entries on the outside gives list order: a selection of 2, 0 adds entry 0
  // first. An index outside the list matches nothing.
  for (size_t i = 0; i < m_entries.size(); ++i)
    for (int s : selected)
      if (s == static_cast<int>(i)) m_result.push_back(m_entries[i].id);
  // Checked separately because m_result may already hold receipts, so its size doesn't tell
  // whether a message was selected.
  bool any = false;
  for (int s : selected) any = any || (s >= 0 && s < static_cast<int>(m_entries.size()));
  if (!any) {
    msgbox::Show("No mail messages selected.", msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return 0;
  }
  return msgbox::IdOk;
}

// ---------------------------------------------------------------- open orders

COpenOrderListModel::COpenOrderListModel() {
  CHistOrderDB db;
  if (db.Open() != 0) return;
  COrder o;
  // The status test ends the loop where the run of open orders ends.
  for (int s = db.GetFirstForStatus(o, 'O', false); s == 0 && o.Status == 'O'; s = db.GetNextRecord(o, 5, false)) {
    m_rows.push_back({HostOrderText(o.PONumber), o.CustomerNumber, Trimmed(o.CustomerName),
                      CString(qclock::FormatLocal(o.ShipDate, "%m/%d/%y")),
                      CString::Formatted("$%.2f", o.MerchandiseTotal + o.TaxTotal), o.Number});
  }
}

int COpenOrderListModel::ViewOrder(int row) {
  // A refused row leaves m_order as it was, -1 if no order has been chosen yet.
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return 0;
  m_order = m_rows[row].number;
  return msgbox::IdOk;
}
