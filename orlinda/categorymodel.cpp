/*
 * Builds the sorted category list and its letter tabs from the category and item tables, then
 * tracks the tab, row and choice of the dialog. LoadCategories comes first and fills the entries
 * and tabs; ShowTab derives the rows from them, with m_rowEntries leading from a row back to its
 * entry. OnOk keeps the row's text and entry index, from which OnInitDialog reopens at the same
 * place and Chosen answers. Loading again drops the kept choice, as its index belongs to the old
 * list.
 */
#include "categorymodel.h"

#include "catalogue.h"
#include "item.h"
#include "msgbox.h"
#include "settings.h"

namespace pricebook {

namespace {

constexpr int kTabMost = 30;    // a tab holds no more than this ...
constexpr int kTabLeast = 25;   // ... once it holds at least this many

// Relies on the tabs being in ascending order: with A-C and D-Z, 'C' gives 0 and 'D' gives 1.
int TabOfLetter(const std::vector<CategoryTab>& tabs, char letter) {
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i].last >= letter) return static_cast<int>(i);
  return -1;
}

void Call(const std::function<void()>& f) {
  if (f) f();
}

}  // namespace

char TabLetterOf(const CString& description) {
  CString first = description.Left(1);
  first.MakeUpper();
  // The unsigned type matters for characters above 0x7F: as negative values they would fall under
  // 'A' instead of 'Z'. An empty description becomes 0 and so 'A'.
  const unsigned char c = first.IsEmpty() ? 0 : static_cast<unsigned char>(first[0]);
  if (c < 'A') return 'A';
  if (c > 'Z') return 'Z';
  return static_cast<char>(c);
}

// One pass that closes a tab just before the letter that would overfill it. Counts A=20, B=8, C=5
// give A-B with 28, and C starts the next tab because 33 is over 30. With A=20, B=15 the two stay
// together at 35, since 20 is still under 25.
std::vector<CategoryTab> TabsFor(const std::array<int, 26>& counts) {
  std::vector<CategoryTab> tabs;
  char start = 'A';
  int running = counts[0];
  for (int i = 1; i < 26; ++i) {
    const int n = counts[static_cast<size_t>(i)];
    const char letter = static_cast<char>('A' + i);
    // A letter without categories never starts a tab, even when the running tab is already over
    // the limit.
    if (running + n > kTabMost && running >= kTabLeast && n != 0) {
      tabs.push_back({start, static_cast<char>(letter - 1)});
      start = letter;
      running = n;
    } else {
      running += n;
    }
  }
  // The last tab runs to Z whatever the counts, so each letter has a tab; all-zero counts give a
  // single A-Z.
  tabs.push_back({start, 'Z'});
  return tabs;
}

CString TabName(const CategoryTab& tab) {
  if (tab.first == tab.last) return CString(tab.first);
  return CString(tab.first) + "-" + CString(tab.last);
}

CCategoryModel::CCategoryModel(CString profileSection, CategoryUi ui)
    : m_profile(std::move(profileSection)), m_ui(std::move(ui)) {}

CString CCategoryModel::RowText(const CategoryEntry& entry) {
  return entry.description + "\t" + entry.code + "\t" + CString::Formatted("%4d", entry.count);
}

void CCategoryModel::LoadCategories() {
  m_entries.clear();
  m_tabs.clear();
  m_rows.clear();
  m_rowEntries.clear();
  m_keptText.Empty();
  m_keptEntry = -1;
  m_row = -1;
  m_tab = 0;
  if (m_ui.waitCursor) m_ui.waitCursor(true);
  std::array<int, 26> counts{};

  CCategoryDB categories;
  CItemDB items;
  if (categories.Open() != 0 || items.Open() != 0) {
    msgbox::Show("Error Opening Category/Item Database", msgbox::Buttons::Ok, msgbox::Icon::Error);
    if (m_ui.waitCursor) m_ui.waitCursor(false);
    return;
  }
  const CString generic = m_profile + "Generic";
  // A missing entry counts as updated. The flag only decides whether the status window appears;
  // the recount below runs either way.
  const bool updated = settings::GetProfileInt(generic, "Updated", 1) != 0;
  if (updated && m_ui.showStatus) m_ui.showStatus("Please Wait\nResequencing Categories...");

  CCategory category;
  for (int s = categories.GetFirstRecord(category); s == 0; s = categories.GetNextRecord(category)) {
    const int count = items.CountCategoryItems(category.Category);
    if (category.Number40 != count) {
      category.Number40 = count;
      // A count that cannot be written now is written at a later start.
      (void)categories.UpdateRecord(category);
    }
    // Skipped only after its record was brought up to date: an empty category is not listed, but
    // its stored count still becomes 0.
    if (count <= 0) continue;
    ++counts[static_cast<size_t>(TabLetterOf(category.Description) - 'A')];
    CategoryEntry e{category.Description, category.Category, category.Code5, category.Code38, count};
    // Inserts before the first entry with a greater description, so equal descriptions keep the
    // order in which the records were read.
    auto at = m_entries.begin();
    while (at != m_entries.end() && !(e.description < at->description)) ++at;
    m_entries.insert(at, std::move(e));
  }
  m_tabs = TabsFor(counts);

  if (updated) Call(m_ui.closeStatus);
  settings::WriteProfileInt(generic, "Updated", 0);
  if (m_ui.waitCursor) m_ui.waitCursor(false);
}

void CCategoryModel::OnInitDialog() {
  m_row = -1;
  if (m_keptText.IsEmpty() || m_keptEntry < 0 || m_keptEntry >= static_cast<int>(m_entries.size())) {
    ShowTab(0);
    return;
  }
  const int tab = TabOfLetter(m_tabs, TabLetterOf(m_entries[static_cast<size_t>(m_keptEntry)].description));
  ShowTab(tab < 0 ? 0 : tab);
  // Runs after ShowTab, which resets the selected row to -1.
  for (size_t r = 0; r < m_rows.size(); ++r)
    if (m_rows[r] == m_keptText) m_row = static_cast<int>(r);
}

void CCategoryModel::ShowTab(int tab) {
  m_rows.clear();
  m_rowEntries.clear();
  m_row = -1;
  m_tab = tab;
  // After a failed load there are no tabs, so even tab 0 ends here with an empty list.
  if (tab < 0 || tab >= static_cast<int>(m_tabs.size())) return;
  const CategoryTab& t = m_tabs[static_cast<size_t>(tab)];
  for (size_t i = 0; i < m_entries.size(); ++i) {
    // The letter the entry was counted under, so that a description that
    // begins with a digit is listed under the tab that counts it.
    const char letter = TabLetterOf(m_entries[i].description);
    if (letter < t.first || letter > t.last) continue;
    m_rows.push_back(RowText(m_entries[i]));
    m_rowEntries.push_back(static_cast<int>(i));
  }
}

// Answers true for a letter whose tab is already shown, and then leaves the rows and the selection
// as they are.
bool CCategoryModel::OnKey(char key) {
  char letter = key;
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z' || m_tabs.empty()) return false;
  int tab = TabOfLetter(m_tabs, letter);
  if (tab < 0) tab = static_cast<int>(m_tabs.size()) - 1;
  if (tab != m_tab) ShowTab(tab);
  return true;
}

bool CCategoryModel::OnOk() {
  // A refusal leaves the previously kept choice untouched.
  if (m_row < 0 || m_row >= static_cast<int>(m_rows.size())) {
    msgbox::Show("Category Selection is Required.", msgbox::Buttons::Ok, msgbox::Icon::Information);
    return false;
  }
  m_keptText = m_rows[static_cast<size_t>(m_row)];
  m_keptEntry = m_rowEntries[static_cast<size_t>(m_row)];
  return true;
}

// The pointer leads into m_entries, so it must not be used after the next LoadCategories.
const CategoryEntry* CCategoryModel::Chosen() const {
  if (m_keptEntry < 0 || m_keptEntry >= static_cast<int>(m_entries.size())) return nullptr;
  return &m_entries[static_cast<size_t>(m_keptEntry)];
}

}  // namespace pricebook
