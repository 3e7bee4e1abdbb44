// The rules of the price book's window ("Item Selection"), free of any
// window: the price columns of the profile, the heading and count, the list
// and how it is filled, Configure, Item Detail and Close.
//
// A fill empties the list (BeginList), adds the entries of each item it
// finds (AddItemLines) and ends with a heading and the count (EndList). The
// ways of filling (a category, a word search, the new items) and the
// questions to the order program about its customer and its authorizations
// plug in through the ports; without an order program there is no customer
// and every item may be listed.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "categorymodel.h"
#include "cstring.h"
#include "handoff.h"
#include "pricebooklist.h"
#include "pricecolumns.h"
#include "progressmodel.h"

class CItem;

namespace pricebook {

struct PriceBookPorts {
  std::function<int()> costLevel;
  PriceLibrary prices;
  // A pricing session for the customer of a fill (the library keeps its
  // tables open from entry to entry); empty: none.
  std::function<void(const CString& customer)> beginPricingSession;
  std::function<void()> endPricingSession;
  // The order, pickup and inventory programs and the block between them;
  // empty: none runs.
  ProgramLink programs;
  // The question which program takes an item, and whether special-order
  // items may be sold (its beep is `beep` when not set).
  HandOffUi handOff;
  // The category dialog (modal) over its rules; true after OK.
  std::function<bool(CCategoryModel& categories)> runCategoryDialog;
  // The find dialog ("Find:"); true after Search, with the text typed.
  std::function<bool(CString& text)> askFindText;
  // The category loading's status window.
  CategoryUi categoryUi;
  std::function<void(bool on)> waitCursor;
  // The word search opens with the window.
  bool findOnOpen = false;
  // The display library's item information dialog ("item(12) unit(3)", the
  // heading text, parent, host).
  std::function<int(const char* itemAndUnit, const char* heading, void* parent, void* host)> itemInfo;
  // The price column dialog (modal); true after OK.
  std::function<bool()> runConfigDialog;
  std::function<void()> beep;
  // Ends the record-manager session and the program.
  std::function<void()> endProgram;
  // The display library's splash over the dialog when it is made.
  std::function<void(void* window)> showSplash;

  static PriceBookPorts Default();
};

class CPriceBookModel {
 public:
  enum ControlId {
    kIdItemDetail = 3,
    kIdConfigure = 1004,
    kIdLabel = 1007,
    kIdCount = 1008,
    kIdClose = 1011,
    kIdList = 1205,
    kIdHeading = 1206,
    kIdCategory = 1207,
    kIdAddToOrder = 1208,
    kIdNewItems = 1209,
    kIdFind = 1261,
  };

  // profileSection: the active profile's prefix ("Profiles\ID0\"). Reads
  // the cost level and the price columns, and the layout of display 8.
  CPriceBookModel(const CString& profileSection, PriceBookPorts ports = PriceBookPorts::Default());
  ~CPriceBookModel();

  // The heading: static 1007's label, 1206's text, 1008's count.
  const CString& Label() const { return m_label; }
  const CString& Heading() const { return m_heading; }
  const CString& CountText() const { return m_count; }

  int CostLevel() const { return m_costLevel; }
  // Configure is for users who may see costs.
  bool ConfigureShown() const { return m_costLevel >= 1; }
  const std::vector<PriceColumn>& Columns() const { return m_columns; }
  CPriceBookListBox& List() { return m_list; }
  const CPriceBookListBox& List() const { return m_list; }

  // The fill's customer and host answer, from the order program.
  const CString& CustomerNumber() const { return m_customer; }
  int HostAnswer() const { return m_hostAnswer; }
  // For a fill that knows its customer without asking (tests, previews).
  void SetCustomer(const CString& customer, int hostAnswer) {
    m_customer = customer;
    m_hostAnswer = hostAnswer;
  }

  // A fill. EndList sets the heading, "Items: <n>" (selecting the first
  // entry) or "No Matches Found" with a beep, and tells the view.
  void BeginList();
  void AddItemLines(const CItem& item);
  void EndList(const CString& label, const CString& text);

  // The fill that Configure repeats once the columns changed (the one
  // showing); none: the list stays as it is.
  void SetReload(std::function<void()> reload) { m_reload = std::move(reload); }

  // Called after the list changed as a whole (a fill ended, Configure).
  std::function<void()> listChanged;
  // Called when the view should give the list the focus.
  std::function<void()> focusList;

  // The categories and their dialog's rules, loaded (counts rewritten) once
  // when the window is made.
  CCategoryModel& Categories() { return m_categories; }
  void LoadCategories() { m_categories.LoadCategories(); }
  CSearchProgressModel& Progress() { return m_progress; }
  const CString& SelectedCategory() const { return m_selectedCategory; }

  // The fills. Category ...: the dialog, then the chosen category's items.
  void OnCategory();
  void LoadCategory(const CString& name, int count);
  // New Items: the items created in the last seven days.
  void ShowNewItems();
  // Find ...: the dialog, then the search for the typed text.
  void OnFind();
  void Find(const CString& text);

  // Events.
  // The dialog's window was made.
  void OnCreate(void* window);
  void OnSelectEntry(int index) { m_list.SetCurSel(index); }
  // Configure: the dialog, and after OK the columns read again and the
  // list filled again.
  void OnConfigure();
  // Item Detail for the selected entry: "Please Select An Item" without one.
  void OnItemDetail(void* parent, void* host);
  // Add To Order (and a double click on an entry): the selected item unit
  // goes to the program that takes it; a beep without a selected entry.
  void OnAddToOrder();
  void OnClose();
  const PriceBookPorts& Ports() const { return m_ports; }

  // The columns as the profile's values give them for the cost level.
  void ReadColumns();

 private:
  struct FillTables;
  // Whether a column asks the pricing rules (and so the history).
  bool HasDefaultColumn() const;

  CString m_profile;
  PriceBookPorts m_ports;
  int m_costLevel = 0;
  std::vector<PriceColumn> m_columns;
  CPriceBookListBox m_list;
  CString m_label = "Category:";
  CString m_heading = "NONE";
  CString m_count = "Items: 0";
  CString m_customer;
  int m_hostAnswer = 0;
  bool m_inSession = false;
  std::unique_ptr<FillTables> m_tables;
  std::function<void()> m_reload;
  COrderQuestions m_questions;
  CCategoryModel m_categories;
  CSearchProgressModel m_progress;
  CString m_selectedCategory;
};

}  // namespace pricebook
