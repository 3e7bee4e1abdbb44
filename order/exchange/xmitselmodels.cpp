/*
 * Gathers the orders or pickups marked for transmission and turns the user's choice into a list of
 * record numbers; it also turns the database request into table masks and flags. The selection
 * constructors do the reading through ListWaiting and keep a failure text instead of reporting it;
 * Start shows that text later. XmitAll and XmitSelected both end in Finish, which fills the
 * selection and then calls OnOk, where the order selection saves its setting.
 */
#include "xmitselmodels.h"

#include "clock.h"
#include "orders.h"
#include "pickups.h"
#include "settings.h"
#include "tamsel.h"

namespace {

CString DateText(qclock::Time t) { return CString(qclock::FormatLocal(t, "%m/%d/%y")); }

struct ListTexts {
  const char* openHeaders;
  const char* openLines;
  const char* readError;
  const char* noRows;
};

// Opens the header and line tables, runs beforeWalk, walks the headers in
// number order with their lines and lists those waiting for transmission.
// Answers the failure to show, empty when the rows are there.
template <class HeaderTable, class LineTable, class Header, class Waiting, class RowOf>
CString ListWaiting(std::vector<CRecordSelModel::Row>& rows, const ListTexts& texts,
                    const std::function<void()>& beforeWalk, Waiting waiting, RowOf rowOf,
                    int (HeaderTable::*first)(Header&, bool), int (HeaderTable::*next)(Header&, bool)) {
  HeaderTable headers;
  if (headers.Open() != 0) return texts.openHeaders;
  LineTable lines;
  if (lines.Open() != 0) return texts.openLines;
  // Runs after both tables are open and before the first read, so that whatever it completes is in
  // place when the walk starts.
  if (beforeWalk) beforeWalk();
  Header h;
  // The walk stops at the first non-zero status, and just end of file counts as a complete read.
  // After another status the rows gathered so far stay in the vector, but the returned text makes
  // Start refuse the dialog.
  int status = (headers.*first)(h, true);
  for (; status == 0; status = (headers.*next)(h, true))
    if (waiting(h)) rows.push_back({rowOf(h), h.Number});
  if (status != kStatusEndOfFile) return texts.readError;
  if (rows.empty()) return texts.noRows;
  return {};
}

}  // namespace

// ---------------------------------------------------------------- request

int CReqDBModel::Ok() {
  // New databases leave both masks 0; transmitOrders takes no part in the masks or flags.
  m_mask1 = incremental ? kAllTables1 : 0;
  m_mask2 = incremental ? kAllTables2 : 0;
  m_flags = requestOpenOrders ? kOpenOrdersFlag : 0;
  return msgbox::IdOk;
}

// ---------------------------------------------------------------- record selections

int CRecordSelModel::Start() {
  if (m_failure.IsEmpty()) return 0;
  msgbox::Error(m_failure);
  return msgbox::IdCancel;
}

int CRecordSelModel::Finish(const std::vector<bool>& chosen) {
  m_selection.clear();
  // chosen must hold one flag per row. Rows numbered 12, 15 and 20 with the flags true, false,
  // true give 12, -1, 20.
  for (size_t i = 0; i < m_rows.size(); ++i) m_selection.push_back(chosen[i] ? m_rows[i].number : -1);
  OnOk();
  return msgbox::IdOk;
}

int CRecordSelModel::XmitAll() { return Finish(std::vector<bool>(m_rows.size(), true)); }

int CRecordSelModel::XmitSelected(const std::vector<int>& selectedRows) {
  std::vector<bool> chosen(m_rows.size(), false);
  bool any = false;
  // Positions outside the rows are skipped and repeated ones do no harm; if none remains, the
  // earlier selection is left as it was.
  for (int r : selectedRows)
    if (r >= 0 && r < static_cast<int>(m_rows.size())) chosen[static_cast<size_t>(r)] = any = true;
  if (!any) {
    msgbox::Show(m_noneSelected, msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return 0;
  }
  return Finish(chosen);
}

CXmitSelModel::CXmitSelModel(const std::function<bool()>& writePendingLine)
    : CRecordSelModel("No Orders Selected For Transmision") {
  static constexpr ListTexts kTexts{"FATAL SYSTEM ERROR:\nFailed to open order database.",
                                    "FATAL SYSTEM ERROR:\nFailed to open order item database.",
                                    "Error reading order database", "No orders to transmit."};
  // Holding writePendingLine by reference is enough, since ListWaiting calls this before the
  // constructor returns.
  auto finishSave = [&writePendingLine] {
    if (writePendingLine)
      while (writePendingLine()) {
      }
  };
  m_failure = ListWaiting<COrderDB, COrderItemDB, COrder>(
      m_rows, kTexts, finishSave, [](const COrder& o) { return o.Status == 'Y'; },
      [](const COrder& o) {
        return DateText(o.ShipDate) + "\t" + o.PONumber + "\t" + o.CustomerNumber + "\t" + o.CustomerName;
      },
      &COrderDB::GetFirstOrder, &COrderDB::GetNextOrder);
}

void CXmitSelModel::OnOk() {
  settings::WriteProfileInt(ProfileLocation() + "Generic", "RequestConfirmation", kRequestConfirmation ? 1 : 0);
}

CPickupSelModel::CPickupSelModel() : CRecordSelModel("No Pickups Selected For Transmision") {
  static constexpr ListTexts kTexts{"Failed to open Pickup database.", "Failed to open Pickup item database.",
                                    "Error reading Pickup database", "No Pickups to transmit."};
  m_failure = ListWaiting<CPickupDB, CPickupItemDB, CPickup>(
      m_rows, kTexts, {}, [](const CPickup& p) { return p.TransmitState == 'Y'; },
      [](const CPickup& p) { return DateText(p.PickupDate) + "\t" + p.CustomerNumber + "\t" + p.CustomerName; },
      &CPickupDB::GetFirstPickup, &CPickupDB::GetNextPickup);
}
