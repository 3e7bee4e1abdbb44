// The rules of the item information dialog ("Detailed Item Data"): one
// item's descriptions, classification, stock status and flags, up to three
// unit columns with their packing data, the stock broken down into those
// units, the costs as far as the cost level allows, its substitutes and
// suggested items; stepping to the previous or next item the host accepts,
// and adding items to the host's open order.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "asker.h"
#include "cstring.h"
#include "itemcommon.h"

class CItem;
class CItemDB;
class CItemUnit;

// The stock of one column: the whole units of the column's size in what the
// columns before left over; the rest is left for the next column. A unit of
// size 0 (or less) cannot break stock down: its column shows what it was
// given, unbroken, and leaves it all to the next column.
long StockUnits(double& remainder, float unitSize);

// The unit selection ("Unit Selection"): one button per unit of the item.
struct UnitChoice {
  CString caption;  // the unit code, "N/A" for none
  bool enabled = false;
};
std::vector<UnitChoice> UnitChoices(const CItem& item);

class CItemInfoModel {
 public:
  enum ControlId {
    kIdClose = 2,
    kIdCalculator = 375,
    kIdAddSub = 1022,
    kIdAddSuggest = 1023,
    kIdNotes = 1033,
    kIdViewNotes = 1037,
    kIdManufacturer = 1068,
    kIdVendorItem = 1069,
    kIdAddToOrder = 1208,
    kIdHistory = 1248,
    kIdSubstitutes = 1249,
    kIdSuggestions = 1250,
    kIdShelf = 1251,         // shelf life, due date, TI/HI
    kIdProductLine = 1252,   // product line and code
    kIdBuyer = 1253,         // buyer, brand, taxable, status, stock, R/W
    kIdServing = 1254,
    kIdItem = 1255,          // item, description, vendor
    kIdCategory = 1256,
    kIdCategoryName = 1257,
    kIdSuggestCount = 1258,
    kIdSubstituteCount = 1259,
    kIdCostLabels = 1260,
    kIdNext = 1262,
    kIdPrevious = 1263,
    kIdCustomers = 1264,
  };

  // One unit column with its two stock groups.
  struct UnitColumn {
    bool filled = false;
    CString unit;        // the caption of the column and of its stock groups
    CString dates;       // cost level above 0
    CString costs;       // one line per cost label
    CString cube;
    CString packBin;     // description, bin
    CString stockOrders; // on order, future and special committed, customer owned
    CString stockHand;   // on hand, committed, dedicated, available
    CString suffixPricing;  // suffix and bar code, pricing key, selling unit
    CString sizeUnit;
    CString weightSize;
  };

  // Opens the dialog's own item table (a failure is told and the dialog goes
  // on). Only the first 12 characters of itemNo are the item number.
  CItemInfoModel(const CString& itemNo, const CString& categoryText, void* host, int costLevel);
  CItemInfoModel(const CString& itemNo, const CString& categoryText, qipc::WindowRef host, int costLevel);
  ~CItemInfoModel();

  // Asks the host whether an order is open and editable: History and Add.
  void UpdateButtons();
  // 0 the dialog's item, -1 the previous, +1 the next item the host accepts.
  // False (with a beep) when there is none: nothing shown changes.
  bool LoadItem(int direction);

  // "Add to Order ...", "Add Sub", "Add Suggest": the dialog's item or the
  // first 12 characters of the entry chosen in the list.
  vitrel::AddResult AddToOrder(const CString& item, const vitrel::UnitChooser& choose);
  vitrel::AddResult AddSelected(int listId, int index, const vitrel::UnitChooser& choose);
  // "History ...": the host's current customer; false when it gave none.
  bool HistoryCustomer(CString& customer) const;
  // "View Notes": false (with a beep) when the item has no notes.
  bool CanViewNotes() const;

  const CString& ItemNumber() const { return m_itemNumber; }
  const CString& Notes() const { return m_notes; }
  CString Text(int id) const;
  bool Enabled(int id) const;
  const std::vector<CString>& List(int id) const { return id == kIdSubstitutes ? m_subs : m_sugs; }
  const UnitColumn& Column(int i) const { return m_columns[i]; }
  int CostLevel() const { return m_costLevel; }
  const vitrel::CSharedAsker& Host() const { return m_host; }

 private:
  void Show(const CItem& item, int direction);
  void ShowUnitColumn(int column, const CItem& item, const CItemUnit& unit, double remainders[8]);
  void FillRelated(CItemDB& items, const CItem& item);
  bool StepTo(int direction, CItem& out);

  vitrel::CSharedAsker m_host;
  int m_costLevel = 0;
  CString m_itemNumber;
  CString m_categoryText;
  CString m_notes;
  std::unique_ptr<CItemDB> m_items;
  std::map<int, CString> m_texts;
  std::vector<CString> m_subs, m_sugs;
  int m_subCount = 0, m_sugCount = 0;
  bool m_canAdd = false;
  bool m_history = false;
  UnitColumn m_columns[3];
};
