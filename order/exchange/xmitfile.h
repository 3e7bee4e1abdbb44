// The transmission file DBTEXT\ORDERS.DAT: everything a host session sends
// (saved orders with their lines, pickups with their lines, mail messages and
// read receipts, and the changed manual prices when the host lets quotes be
// edited) in one tab-separated text file that the host reads after the
// upload.
//
// The build chooses what goes out (the selection dialogs when interactive),
// writes the file under a temporary name in TEMP and puts it in place only
// when every byte was written, and fills the session's lists of what was
// written. It marks nothing: the session marks the lists after a successful
// exchange (MarkTransmitted).
//
// No widgets: the dialogs, the order document's pending save, the cost
// level and the communication status window are reached through
// CXmitBuildPorts.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>

#include "cstring.h"

// The session's lists of what the file holds, to be marked as transmitted
// after a successful exchange.
struct CXmitLists {
  std::vector<CString> orderKeys;   // 14 characters
  std::vector<CString> pickupKeys;  // 12 characters
  std::vector<CString> mailIds;     // 15 characters
  void Clear();
  bool Empty() const { return orderKeys.empty() && pickupKeys.empty() && mailIds.empty(); }
};

struct CXmitBuildPorts {
  // The user's cost level (the price library's CostLevel); 0 when unset.
  std::function<int()> costLevel;
  // One step of the order document's pending save; true while more is left.
  std::function<bool()> writePendingLine;
  // The order and pickup selections: true on OK with the chosen numbers
  // (-1 entries are rows not chosen).
  std::function<bool(std::vector<int>& orderNumbers)> selectOrders;
  std::function<bool(std::vector<int>& pickupNumbers)> selectPickups;
  // The mail selection: true on OK; the ids are filled whatever the answer
  // (the pending read receipts are always among them).
  std::function<bool(std::vector<CString>& messageIds)> selectMail;
  // The communication status window: its information line (shown over the
  // main window), and its end after a failure, which gives the main window
  // the focus.
  std::function<void(const CString& text)> statusLine;
  std::function<void()> eraseStatus;
  // The stream the file is written through, on the temporary file's
  // descriptor (it takes the descriptor over); fdopen when unset. Tests put
  // a failing disk here.
  std::function<FILE*(int fd)> openStream;
};

// PICKUP.DB holds a pickup waiting for transmission; a table error counts
// as none.
bool HasPendingPickups();
// MAIL.DB holds an outgoing message not yet transmitted or, with
// includeReceipts, a received and read message whose receipt was not
// transmitted; a table error counts as none.
bool HasUntransmittedMail(bool includeReceipts);

// Builds DBTEXT\ORDERS.DAT in the current folder (the database folder).
// Sets transmit; clears it when nothing was chosen, or when a build that
// asks nothing finds nothing to send, and then answers true without a file.
// True when the file was written (lists filled) or nothing needs sending;
// false after a failure, which has been reported (the lists are then empty
// and no ORDERS.DAT of this build exists).
bool BuildTransmitFile(const CXmitBuildPorts& ports, bool& transmit, bool interactive, CXmitLists& lists);

// After a successful exchange: each listed message is marked transmitted
// (its stored read flag kept), each order 'N' (lines kept) and each pickup
// 'N'. Each list is taken from its head and emptied as it goes; a list stops
// at its first table error, whose status is answered (0 when all went).
int MarkTransmitted(CXmitLists& lists);
