// The window messages the suite's programs send each other, their request
// codes and the show commands they carry. The numbers travel between
// programs and are fixed.
#pragma once
#include <cstdint>

namespace qipc {

// The first message number free for the suite's own messages.
constexpr std::uint32_t kWmUser = 0x400;

// A question answered through the shared request block; wParam is one of the
// request codes below, lParam 0.
constexpr std::uint32_t WM_SHAREDREQUEST = kWmUser + 1;      // 0x401
// Show a historical order read-only; wParam the order number, lParam the
// sender's window (a WindowRef as a parameter).
constexpr std::uint32_t WM_OPENORDER = kWmUser + 2;          // 0x402
// Take the customer number standing in the block's text field (wParam 1).
constexpr std::uint32_t WM_PICKUPCUSTOMER = kWmUser + 3;     // 0x403
// Add the item and unit standing in the block's text field (wParam 1).
constexpr std::uint32_t WM_SHAREDADDITEM = kWmUser + 4;      // 0x404
// Reload the display layout and repaint.
constexpr std::uint32_t WM_REFRESHVIEW = kWmUser + 5;        // 0x405
// Take the customer number standing in the block's text field (wParam 1).
constexpr std::uint32_t WM_INVENTORYCUSTOMER = kWmUser + 6;  // 0x406
// A message from the main system; lParam points to its text, so it is only
// ever sent within the order program itself.
constexpr std::uint32_t WM_HOSTMESSAGE = kWmUser + 7;        // 0x407
// Show or minimise the price book; wParam a show command.
constexpr std::uint32_t WM_PRICEBOOKSHOW = kWmUser + 8;      // 0x408
// Close the program's main window: the order program sends it to the price
// book when it ends.
constexpr std::uint32_t WM_CLOSE = 0x0010;
// A file transfer ended; wParam the transfer result.
constexpr std::uint32_t WM_TRANSFERDONE = 0x52C;

// Request codes of WM_SHAREDREQUEST.
enum SharedRequestCode : std::uint32_t {
  SRQ_ORDEROPEN = 0,      // is an order open? answer in the flag byte
  SRQ_ORDEREDITABLE = 1,  // is it open and editable? answer in the flag byte
  SRQ_ACCEPTITEM = 2,     // may the item in the text field be sold? the result
  SRQ_GETCUSTOMER = 3,    // the current customer, written to the customer field
  SRQ_HOSTFLAG = 4,       // the program's host-kind flag, in the flag byte
  SRQ_FINDITEM = 5,       // find a row by item number: row field and flag byte
};

// Show commands carried by WM_PRICEBOOKSHOW.
constexpr std::uint64_t SW_MINIMIZE = 6;
constexpr std::uint64_t SW_RESTORE = 9;

// lParam of a message a receiver posted to itself to finish work after the
// sender was released.
constexpr std::int64_t kRepostedParam = -1;

}  // namespace qipc
