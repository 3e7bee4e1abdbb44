// What a confirmation from the host holds once read: its orders, the host's
// messages about them and the lines as the host will ship them, beside the
// laptop's own values once matched. The XML reader hands each element to
// its walk as a CNode.
#pragma once

#include <vector>

#include "cstring.h"

// One confirmed order.
struct COrderInfo {
  CString OrderNumber;    // the host's order number
  CString RemoteOrderId;  // the laptop's 14-character order key as echoed; "UNKNOWN" when not on the laptop
  CString Customer;       // trimmed, right-justified to 6
  int TotalPieces = 0;    // XML only
  double TotalWeight = 0.0, TotalTax = 0.0, SubTotal = 0.0, Freight = 0.0;  // XML only
  CString DateCreated;                                                      // XML only: MM/DD/YYYY hh:mm:ss
  CString ShipDate;                                                         // as sent (text) or MM/DD/YYYY (XML)
  CString SalesRep, OrderType;                                              // XML only
  CString Name;                                                             // the customer's name as sent
  int MessageCount = 0;                                                     // set by the matching
  int LineCount = 0;                                                        // set by the matching
  int OrderIndex = 0;  // its position in the order list; messages and lines refer to it
  // Listed by the host as loading but never processed (text reports): its
  // lines are shown beside the laptop's, but the laptop order is not
  // marked confirmed.
  bool NotProcessed = false;
};

// One message of the host about an order.
struct CErrorInfo {
  CString OrderNumber;
  CString Text;
  CString Seed;  // XML only; kept, never shown
  int OrderIndex = 0;
};

// One line of an order: the host's values and, once matched, the laptop's.
struct CConfInfo {
  CString OrderNumber;
  CString RemoteOrderId;  // set by the matching from its order
  int OrderIndex = 0;
  int LineNumber = 0;   // the host's; -1, -2, ... for a line only the laptop has
  CString Item;         // upper case, 12 characters
  CString Unit;         // upper case, 3 characters
  CString Description;  // ITEM.DB, filled when the line is first shown
  CString PackSize;     // ITEMUNIT.DB, likewise
  float HostQuantity = 0.0f, HostPrice = 0.0f;
  CString HostPriceCode;
  float LaptopQuantity = 0.0f, LaptopPrice = 0.0f;
  CString LaptopPriceCode;
  bool LookedUp = false;        // description, pack size and price looked up
  bool OnLaptop = false;        // a laptop order line corresponds to it
  bool InConfirmation = false;  // the host's file lists it
  bool Matched = false;         // paired with a laptop line
};

// An attribute of an XML element.
struct CElement {
  CString Name;
  CString Value;
};

// An XML element as the reader hands it to the walk that turns elements
// into records: its name and its attributes in document order. Elements
// are walked in document order, each before the elements inside it.
class CNode {
 public:
  explicit CNode(CString name = CString()) : Name(std::move(name)) {}

  void AddAttribute(CElement attribute) { Attributes.push_back(std::move(attribute)); }

  CString Name;
  std::vector<CElement> Attributes;
};

// A confirmation as the review shows it: the three lists and the texts of
// its header.
struct CConfirmation {
  std::vector<COrderInfo> Orders;
  std::vector<CErrorInfo> Messages;
  std::vector<CConfInfo> Lines;  // ordered by order index
  CString FileText;              // the file name shown
  CString DateText;              // the confirmation's date as shown
  CString VersionText;           // the host's software version (XML)
  CString CountText;             // orders confirmed, line feed, pickups confirmed (XML)

  void Clear() { *this = CConfirmation(); }
};
