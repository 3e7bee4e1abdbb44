// The order generation review: every row of the open inventory with the
// quantity that brings it up to its par level, the price and extension,
// and the order that Create Order writes for what is short. The rules of
// the "Order Generation Review" dialog, without a window.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "orders.h"

class CInventoryDoc;
class CLineItem;

// The quantity a row orders (par level less count, none below 0) and its
// extension: quantity x price x (the unit's weight for a catch-weight
// item), in float.
int OrderQuantityOf(const CLineItem& row);
float ExtensionOf(const CLineItem& row);

class CGenOrderModel {
 public:
  enum Mode { AllItems = 0, ItemsBelowPar = 1 };

  struct Entry {
    int row = 0;   // the document's row
    CString item;  // item number "/" unit
    CString description;
    CString parLevel, counted, quantity, price, extension;
  };

  struct Ports {
    // The order header of a new order for the customer: 1 on OK, the order
    // holding the header entered and hold whether it is held.
    std::function<int(const CString& customer, COrder& order, bool& hold)> createOrderHeader;
    // The information box with that text; empty closes it.
    std::function<void(const CString& text)> info;
    // A running order program told to reload its display.
    std::function<void()> refreshOrderProgram;
    // The display library's header dialog, the order program's window.
    static Ports Defaults();
  };

  explicit CGenOrderModel(CInventoryDoc& doc, Ports ports = Ports::Defaults());

  // The first fill in All Items mode; no row below par says so and
  // disables Create Order.
  void Init();
  // Rebuilds the list in the mode; the totals do not depend on it.
  void SetMode(Mode mode);
  Mode GetMode() const { return m_mode; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  int TotalQuantity() const { return m_totalQuantity; }
  float TotalExtension() const { return m_totalExtension; }
  // "Order Total: $%.2f" of the first fill.
  const CString& TotalText() const { return m_totalText; }
  bool CanCreate() const { return m_canCreate; }

  // Create Order: true when the order was stored and the dialog closes;
  // false keeps it open (the user said No or cancelled the header, or the
  // order could not be stored, which is said).
  bool CreateOrder();

 private:
  void FillList();
  // Whether the customer has an order not yet transmitted and the user
  // wants another anyway (true when there is none).
  bool ConfirmUntransmitted();

  CInventoryDoc& m_doc;
  Ports m_ports;
  Mode m_mode = AllItems;
  std::vector<Entry> m_entries;
  int m_totalQuantity = 0;
  float m_totalExtension = 0.0f;
  CString m_totalText;
  bool m_canCreate = true;
};
