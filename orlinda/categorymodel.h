// The rules of the category dialog ("Category Selection"): the categories
// that have items in the price book, in description order, under letter
// tabs of about thirty categories each; the list of one tab; the letter
// keys; the choice, which the dialog keeps for its next opening.
//
// Loading the categories counts every category's listed items again and
// writes the count into its record, at every start of the price book: the
// update import of the order program may have brought items meanwhile. A
// count that cannot be written (another program rewrote the record, or
// holds the file) is left for the next start, unreported.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "cstring.h"

namespace pricebook {

struct CategoryEntry {
  CString description;
  CString code;    // 5
  CString code5;   // the record's 3-character field
  CString code38;  // the record's 2-character field
  int count = 0;
};

struct CategoryTab {
  char first = 'A';
  char last = 'Z';
};

// Which tab a description falls under: its first character upper-cased,
// anything before A counting as A and after Z as Z.
char TabLetterOf(const CString& description);
// The tabs of the letter counts (A to Z): a new tab starts at a letter that
// has categories when the running tab holds at least 25 and would hold more
// than 30 with it.
std::vector<CategoryTab> TabsFor(const std::array<int, 26>& counts);
// "A" for a tab of one letter, else "A-C".
CString TabName(const CategoryTab& tab);

// What loading shows while it runs.
struct CategoryUi {
  std::function<void(bool on)> waitCursor;
  // The one-line status window (CInfoDlg) and its end.
  std::function<void(const CString& text)> showStatus;
  std::function<void()> closeStatus;
};

class CCategoryModel {
 public:
  enum ControlId { kIdList = 1210, kIdTabs = 1211 };

  // profileSection: the active profile's prefix, whose "Generic\Updated"
  // says whether the order program imported categories or items.
  explicit CCategoryModel(CString profileSection = {}, CategoryUi ui = {});

  // Rebuilds the entries and tabs from CATEGORY.DB and ITEM.DB, writing
  // each category's count of listed items; "Error Opening Category/Item
  // Database" when either table cannot be opened (no tabs, no rows).
  void LoadCategories();

  const std::vector<CategoryEntry>& Entries() const { return m_entries; }
  const std::vector<CategoryTab>& Tabs() const { return m_tabs; }
  // The row of an entry: description, tab, code, tab, count as "%4d".
  static CString RowText(const CategoryEntry& entry);

  // The dialog. Opening selects the tab of the kept choice (else the first)
  // and lists it, with the kept row selected.
  void OnInitDialog();
  int CurrentTab() const { return m_tab; }
  // The rows listed and the selected one (-1 none).
  const std::vector<CString>& Rows() const { return m_rows; }
  int SelectedRow() const { return m_row; }
  void ShowTab(int tab);
  void OnTabChanged(int tab) { ShowTab(tab); }
  void OnSelectRow(int row) { m_row = row >= 0 && row < static_cast<int>(m_rows.size()) ? row : -1; }
  // A key typed while the list has the focus: a letter selects the first
  // tab that reaches it (the last when none) and answers true; other keys
  // are the list's own.
  bool OnKey(char key);
  // OK: wants a selected row ("Category Selection is Required."); keeps
  // the choice and answers true.
  bool OnOk();

  // The choice of the last OK.
  const CategoryEntry* Chosen() const;

 private:
  CString m_profile;
  CategoryUi m_ui;
  std::vector<CategoryEntry> m_entries;
  std::vector<CategoryTab> m_tabs;
  int m_tab = 0;
  std::vector<CString> m_rows;
  std::vector<int> m_rowEntries;  // the entry of each row
  int m_row = -1;
  // The kept choice: its row text and entry.
  CString m_keptText;
  int m_keptEntry = -1;
};

}  // namespace pricebook
