// The choices before a host session, without their windows: what to ask the
// host for (CReqDBModel), which saved orders (CXmitSelModel) and which saved
// pickups (CPickupSelModel) to transmit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cstring.h"
#include "msgbox.h"

class CReqDBModel {
 public:
  // Every table number 0 to 52: bits 0-30 of the first mask, 31-52 of the second.
  static constexpr uint32_t kAllTables1 = 0x7FFFFFFF;
  static constexpr uint32_t kAllTables2 = 0x003FFFFF;
  // The request's option when the open orders are asked for.
  static constexpr int kOpenOrdersFlag = 2;

  bool transmitOrders = false;
  bool requestOpenOrders = false;
  bool incremental = true;  // "Incremental Updates", else "New Databases"

  // Sets the masks and the flags from the choices; IDOK.
  int Ok();
  uint32_t Mask1() const { return m_mask1; }
  uint32_t Mask2() const { return m_mask2; }
  int RequestFlags() const { return m_flags; }

 private:
  uint32_t m_mask1 = 0;
  uint32_t m_mask2 = 0;
  int m_flags = 0;
};

// The rows and buttons both record selections share: every row selected at
// the start, "Xmit All", "Xmit Selected" and "Xmit None", and the selection
// (the row's record number when it was chosen, else -1, row by row).
class CRecordSelModel {
 public:
  struct Row {
    CString text;  // tab-separated columns
    int32_t number;
  };
  virtual ~CRecordSelModel() = default;

  const std::vector<Row>& Rows() const { return m_rows; }
  // 0 when the dialog opens (every row then selected); IDCANCEL after the
  // message when the table could not be read or holds nothing to send.
  int Start();
  int XmitAll();
  // The selected rows by position; 0 (the dialog stays, after the message)
  // when none is.
  int XmitSelected(const std::vector<int>& selectedRows);
  int XmitNone() { return msgbox::IdCancel; }
  const std::vector<int>& Selection() const { return m_selection; }

 protected:
  CRecordSelModel(const char* noneSelected) : m_noneSelected(noneSelected) {}
  // Runs before the dialog ends with OK.
  virtual void OnOk() {}

  std::vector<Row> m_rows;
  CString m_failure;  // shown by Start

 private:
  int Finish(const std::vector<bool>& chosen);

  const char* m_noneSelected;
  std::vector<int> m_selection;
};

class CXmitSelModel : public CRecordSelModel {
 public:
  // Finishes the order document's pending save first (writePendingLine is
  // one step, true while more is left), so that every saved order is
  // complete, then lists the orders waiting for transmission ('Y').
  explicit CXmitSelModel(const std::function<bool()>& writePendingLine = {});
  // "Request Confirmation of Orders": always checked, not to be changed.
  static constexpr bool kRequestConfirmation = true;

 private:
  // The profile's "RequestConfirmation" takes the check box.
  void OnOk() override;
};

class CPickupSelModel : public CRecordSelModel {
 public:
  // The pickups waiting for transmission ('Y').
  CPickupSelModel();
};
