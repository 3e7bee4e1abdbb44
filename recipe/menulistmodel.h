// The rules of a recipe's ingredient list, apart from its widget
// (CMenuListCtrl): the lines and the row each shows, their costing and the
// recipe's total, the colours of what a line changed away from its item's
// defaults, the unit choices of a line, the re-pricing for another item or
// unit, and what the end of each cell's edit does. The editor is told of
// each change: 1 after an edit that changed a line (the recipe is modified),
// 0 after a line was re-priced (its summary only).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "itemsearch.h"
#include "menucost.h"

// The columns of the list.
enum MenuColumn : int {
  kMenuItem = 0,
  kMenuUnit = 1,
  kMenuDescription = 2,
  kMenuBrand = 3,
  kMenuItemCost = 4,
  kMenuPortionsPerItem = 5,
  kMenuPortionCost = 6,
  kMenuPortionType = 7,
  kMenuPortions = 8,
  kMenuRecipeCost = 9,
  kMenuFoodCost = 10,
  kMenuColumnCount = 11,
};

// One cell as the list shows it. A cell without a style keeps the list's;
// one with a style shows its flags (the styled list's bits) in the list's
// text colour, or in the warning red.
struct MenuCellPaint {
  CString text;
  bool styled = false;
  uint32_t style = 0;
  bool red = false;
  bool operator==(const MenuCellPaint&) const = default;
};

// The red of a value changed away from the item's default.
constexpr uint32_t kChangedRed = 0xF06464;  // RGB(240, 100, 100)

// How the "Unit" column edits, set for the line last clicked or changed.
struct MenuUnitColumn {
  enum Kind { FreeText, Fixed, Choices };
  Kind kind = FreeText;
  std::vector<CString> choices;  // third, second, first unit
  bool operator==(const MenuUnitColumn&) const = default;
};

// What the widget does after the end of a cell's edit.
struct MenuEditOutcome {
  bool removeRow = false;        // the row is gone from the model
  bool reopenItemCell = false;   // edit the item cell again
  bool continueEditing = false;  // the list's editing continuation
  bool focusList = false;
  bool selectRow = false;
  bool unitColumnChanged = false;
};

struct MenuListPorts {
  DefaultPriceFn defaultPrice;
  // The pricing session a batch of lines is priced in.
  std::function<void(const CString& customer)> beginPricing;
  std::function<void()> endPricing;
  // The item selection over several search results, with its prompt:
  // true with the chosen item and unit, false when it was closed.
  std::function<bool(const std::vector<CItemSearchResult>& results, const CString& prompt, CString& item,
                     CString& unit)>
      selectItem;

  // The pricing library's exports; no item selection (closed).
  static MenuListPorts Default();
};

class CMenuListModel {
 public:
  explicit CMenuListModel(MenuListPorts ports = MenuListPorts::Default());
  ~CMenuListModel();

  // Reads the weight setting; builds the portion types once.
  void BuildPortionTypes();
  const std::vector<CPortionInfo>& PortionTypes() const { return m_portionTypes; }
  std::vector<CString> PortionTypeNames() const;
  double WeightBase() const { return m_weightBase; }

  void SetCustomer(const CString& customer) { m_customer = customer; }
  const CString& Customer() const { return m_customer; }

  // Lines added or re-priced while a batch lives share one pricing session
  // and one reading of the tables (the editor loading a recipe).
  class CPricingBatch {
   public:
    explicit CPricingBatch(CMenuListModel& model);
    ~CPricingBatch();
    CPricingBatch(const CPricingBatch&) = delete;
    CPricingBatch& operator=(const CPricingBatch&) = delete;

   private:
    CMenuListModel& m_model;
    bool m_outer;
  };

  // Appends a priced line and its row; answers the row (negative when none
  // was added).
  int AddLine(const CString& item, const CString& unit, const CString& description, double cost, double portionsPerItem,
              const CString& portionType, double portions);
  // Cells 1 to 10 and the colours of the row from its line.
  void RefreshRow(int row);
  // True when the price changed (every row was refreshed).
  bool SetSellPrice(double price);
  double SellPrice() const { return m_sellPrice; }
  double TotalCost() const { return m_totalCost; }

  bool GetLineDetail(int row, CMenuItemDetail& out) const;
  // Asks, then deletes the row and its line; false when the row is none or
  // the answer is No.
  bool DeleteLine(int row);
  void ClearLines();

  // Sets the "Unit" column's editing for the row's line.
  void SetUnitChoices(int row);
  const MenuUnitColumn& UnitColumn() const { return m_unitColumn; }

  // Re-prices the row's line for another item or unit; false, and nothing
  // changed, when the item is not found.
  bool ReloadLineDefaults(int row, const CString& item, const CString& unit);

  // The end of a cell's edit: the text, or none when it was cancelled.
  MenuEditOutcome EndLabelEdit(int row, int column, const std::optional<CString>& text);

  // The widget sorted its rows: row i is the one that was order[i].
  void RowsReordered(const std::vector<int>& order);

  int RowCount() const { return static_cast<int>(m_rows.size()); }
  // The line's index in the array of lines (the row's item data); -1 for none.
  int LineOf(int row) const;
  const MenuCellPaint& Cell(int row, int column) const;
  // How many lines the array holds, deleted slots included.
  int LineSlots() const { return static_cast<int>(m_lines.size()); }

  // The editor's notice: 1 when an edit changed a line, 0 when a line was
  // re-priced.
  void SetChangeHandler(std::function<void(int)> handler) { m_changed = std::move(handler); }

 private:
  struct Row {
    int line = -1;
    std::array<MenuCellPaint, kMenuColumnCount> cells;
  };
  CMenuItemDetail* LineAt(int row);
  const CMenuItemDetail* LineAt(int row) const;
  bool LoadDefaults(const CString& item, const CString& unit, CDefaultItemInfo& out);
  void Notify(int what);
  MenuEditOutcome EndItemEdit(int row, const std::optional<CString>& text);
  void MakeCustom(CMenuItemDetail& line, const CString& typed);

  MenuListPorts m_ports;
  std::vector<std::unique_ptr<CMenuItemDetail>> m_lines;
  std::vector<Row> m_rows;
  double m_weightBase = 1.0;
  double m_totalCost = 0.0;
  double m_sellPrice = 0.0;
  CString m_customer;
  std::vector<CPortionInfo> m_portionTypes;
  MenuUnitColumn m_unitColumn;
  std::function<void(int)> m_changed;
  int m_batchDepth = 0;
  std::unique_ptr<CItemDefaultsReader> m_batchReader;
};
