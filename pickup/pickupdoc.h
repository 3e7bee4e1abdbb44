// The pickup document: either the list of saved pickups, or one open pickup
// of one customer with its display rows. A pickup's lines (CPickupItem, in
// the current CPickup) are what is saved and transmitted; its rows
// (CLineItem) carry the item's descriptive data for the view. A line refers
// to its row by the row's line key; rows are never re-sorted, so a row's
// position, line key and creation position stay the number of rows there
// were when it was made.
//
// Every question goes through msgbox, every dialog and shell call through
// the ports, so the document runs in tests with scripted answers.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "customer.h"
#include "displayports.h"
#include "gendoc.h"
#include "itemunit.h"
#include "lineitem.h"
#include "pickups.h"

// The commands of the menu "Pickup" and the customer information.
enum PickupCommand : int {
  kCmdPickupClear = 32773,
  kCmdPickupNew = 32781,
  kCmdPickupHeader = 32780,
  kCmdPickupSummary = 32785,
  kCmdPickupSave = 32782,
  kCmdPickupCustomerInfo = 32777,
  kCmdPickupExit = 57665,
};

// What the document holds, as its view's title names it.
enum class PickupState {
  List,    // the saved pickups; none is open
  New,     // an open pickup never saved
  Edit,    // an open pickup saved before
  Review,  // a transmitted pickup opened to be looked at, not changed
};

// The invoice a pickup line is credited against.
struct CPickupInvoice {
  CString number;            // empty when none was chosen
  int line = -1;             // the invoice's line; -1 none
  bool partialCase = false;  // the invoice line was bought in another unit
};

struct CPickupPorts : CDisplayPorts {
  // The pickup header dialog over a pickup: a copy of the open one
  // (existing), or a new one holding only the customer's number, which the
  // dialog fills with its defaults. True on OK, the pickup then holding the
  // date, instructions, reason and pickup-from entered.
  std::function<bool(CPickup& pickup, bool existing)> pickupHeader;
  // The invoice selection of the customer's item unit: false when
  // cancelled; on OK the invoice chosen (none when the customer has no open
  // invoice line of the item and the user went on).
  std::function<bool(const CString& customer, const CString& item, const CString& unit, CPickupInvoice& invoice)>
      selectInvoice;
  // The program to the front, its view focused, before the questions of an
  // item sent from another program.
  std::function<void()> bringForward;
  // The main window closed (the end of Exit).
  std::function<void()> closeMainWindow;
  // A historical order shown by the order program.
  std::function<bool(int orderNumber)> showHistoricalOrder;

  // The display library's exports; no header or invoice dialog (each
  // answers Cancel) until the program points them at its dialogs; the
  // historical order through framework::ShowHistoricalOrder.
  static CPickupPorts Defaults();
};

class CPickupDoc : public CGenDoc {
 public:
  explicit CPickupDoc(CPickupPorts ports = CPickupPorts::Defaults());
  ~CPickupDoc() override;
  CPickupDoc(const CPickupDoc&) = delete;
  CPickupDoc& operator=(const CPickupDoc&) = delete;

  // --- CGenDoc -------------------------------------------------------------
  // In summary mode the pickup's lines, else the rows.
  int GetLineCount() override;
  CString GetCustomerNumber() override { return m_customer.CustomerNumber; }
  CString GetChainCode() override { return m_customer.Chain; }
  bool IsOrderOpen() override { return m_open; }
  bool IsOrderEditable() override { return m_editable; }
  // Adds the item in the unit as a row and, when the row has no line yet,
  // as a line of quantity 1. Answers the row (in summary mode the line), -1
  // when the invoice selection was cancelled. repaint: the views bring it
  // into view. noInvoice: no invoice selection and no duplicate question
  // (a row is made for a stored line).
  int AddItemWithUnit(const CString& item, const CString& unit, int repaint, int noInvoice) override;
  void SetLineQuantity(int row, int quantity) override;
  // A pickup carries no prices.
  void SetLinePrice(int, float, float, float, float, const CString&, bool) override {}
  // Opens the saved pickup; false when the user cancelled the save question.
  int OpenByNumber(int number) override;
  int ShowHistoricalOrder(int orderNumber) override;
  void CloseCurrent() override { OnPickupClear(); }

  // --- State ---------------------------------------------------------------
  PickupState State() const;
  // The view's title of the state: "PICKUP LIST", "NEW PICKUP", "EDIT
  // PICKUP", "REV PICKUP".
  CString StateHeader() const;
  // The customer's name, or "NO PICKUP IN PROGRESS".
  CString GetTitle() const { return m_title; }
  CString GetTermsText() const { return m_termsText; }
  double GetTaxRate() const { return m_taxRate; }
  bool IsSummaryMode() const { return m_summary; }
  bool IsPickupEmpty() const { return m_pickup.Items.empty(); }
  CPickup& CurrentPickup() { return m_pickup; }
  const CCustomer& CurrentCustomer() const { return m_customer; }
  CPickupPorts& Ports() { return m_ports; }

  // --- Opening, closing, the saved pickups ------------------------------------
  // The start of the program: the list, or the pickup with items missing the
  // user chose to review.
  bool OnNewDocument();
  // Makes the pickup current for the customer: tax rate, terms, rows for its
  // lines, the customer's notes offered.
  bool OpenForCustomer(const CCustomer& customer);
  // New for a given customer (the hand-off from another program).
  void OpenForCustomerNumber(const CString& customerNumber);
  // Saving writes everything at once: no line ever waits for idle time.
  bool WritePendingLine(int count = 0) {
    (void)count;
    return false;
  }
  // Forgets the current pickup: no pickup open, no rows.
  void ResetPickup();
  // Rebuilds the saved-pickup rows. A stored pickup whose lines do not add
  // up to its piece count is offered for review: with askToReview, Yes
  // answers its number; else -1.
  int LoadPickupList(bool askToReview);

  // --- Rows ----------------------------------------------------------------
  // The row in the current mode, completed first; null when there is none.
  CLineItem* GetRowItem(int row);
  bool GetRow(int row, CLineItem& out);
  // The display row of the pickup's line; false when there is no such line.
  bool MapDetailRow(int line, int& row) const;
  int GetPieceCount() const;
  // Takes the row out of the list (a saved pickup deleted from it).
  void RemovePickupRow(int row);
  int RowOfLineKey(int lineKey) const;
  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // Sets the row's reason code and its line's reason and comment (a beep
  // when the row has no line).
  void SetLineReason(int row, const CString& reason, const CString& comment);
  // Completes a row from the item unit and its line: false when the unit
  // cannot be read (reported once: the row counts as loaded).
  bool LoadRow(CLineItem* row);
  // Gives every line of the pickup its own row, in order.
  void LinkLinesToRows();
  // Closes the tables the rows keep open.
  void CloseTables();

  // --- Commands ----------------------------------------------------------------
  bool IsCommandEnabled(int command) const;
  bool IsCommandChecked(int command) const;
  bool OnCommand(int command);
  void OnPickupNew();
  void OnPickupClear();
  void OnPickupHeader();
  void OnPickupSummary();
  // True when the pickup was stored.
  bool OnPickupSave();
  void OnCustomerInfo();
  // False when the user cancelled (the program then stays).
  bool OnAppExit();

 private:
  // The customer of that number; false when it cannot be read.
  static bool ReadCustomer(const CString& number, CCustomer& out);
  // Asks to save a changed pickup with lines: false when the user
  // cancelled or the save failed.
  bool AskSaveFirst();
  // After a save, a clear, or a question of Save: the list again, or the
  // pickup with items missing the user chose to review.
  void BackToList();
  // The empty- or unchanged-pickup question of Save; always false.
  bool AskClear(const char* text);
  void UpdateTitle();
  void Hint(DocHint hint, int argument = 0);
  // A new row of the item key and invoice, filled from the history and the
  // item; not yet loaded.
  std::unique_ptr<CLineItem> MakeRow(const CString& key, const CPickupInvoice& invoice);
  // The row at a position of the row list; null when none.
  CLineItem* RowAt(int position) const;

  CPickupPorts m_ports;
  CPickup m_pickup;
  CCustomer m_customer;
  CString m_termsText;
  CString m_title;
  double m_taxRate = 0.06;
  bool m_open = false;
  bool m_summary = false;
  bool m_editable = true;
  std::vector<std::unique_ptr<CLineItem>> m_rows;
  CItemUnitDB m_itemUnits;  // open from the first row loaded until CloseTables
};
