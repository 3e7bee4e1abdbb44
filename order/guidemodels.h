// The order guide dialogs without their windows: choosing the guide a new
// order is built from (and deleting local guides), saving the order's rows
// as a local guide, and putting guide lines in a hand-made order.
#pragma once

#include <vector>

#include "clock.h"
#include "cstring.h"

class CLineItem;

// Guide types: the selection's result and each entry's data.
enum GuideType { kGuideBlank = 0, kGuideHistory = 1, kGuideSystem = 2, kGuideLocal = 3 };

// One list entry: label, tab, description, tab, guide number.
struct CGuideEntry {
  CString text;
  int type = kGuideBlank;
  // The text after the second tab.
  CString GuideNumber() const;
};

// The local guides of one customer's scopes as the save list shows them
// (customer, franchise, chain, global); labels per scope kind.
struct GuideLabels {
  const char* customer;
  const char* chain;
  const char* franchise;
  const char* global;  // nullptr: global guides are not listed
};
// Appends the guides of hdrFile found for the customer, chain and franchise
// in the order customerFirst/franchiseBeforeChain ask; a file that does not
// open adds nothing.
void ListGuides(std::vector<CGuideEntry>& out, const char* hdrFile, int type, const CString& customer,
                const CString& chain, const CString& franchise, const GuideLabels& labels, bool forSave);

class CGuideSelModel {
 public:
  struct SortChoice {
    const char* text;
    int type;
  };
  // The nine sort types; the combo keeps them sorted by text.
  static const std::vector<SortChoice>& SortTypes();
  static constexpr int kSortDefaultGuide = 6;
  static constexpr int kSortPurchaseDate = 8;

  CGuideSelModel(const CString& customer, const CString& franchise, const CString& chain, const CString& currentGuide,
                 int currentType, int currentSort);

  const std::vector<CGuideEntry>& Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  int SortType() const { return m_sort; }  // -1 none
  bool DeleteEnabled() const { return m_deleteEnabled; }

  // A click on an entry (-1 none): the sort follows the entry's type.
  void Select(int index);
  void SetSortType(int sortType) { m_sort = sortType; }
  // "Use Guide": true when the dialog closes with OK and the results hold.
  bool UseGuide();
  // "Delete  Guide" on the selected local guide after the question.
  void DeleteGuide();
  // "Copy From ..." ended with OK and the new local guide's number.
  void TakeCopiedGuide(const CString& guideNumber);

  int ResultType() const { return m_resultType; }
  int ResultSort() const { return m_resultSort; }
  CString ResultGuide() const { return m_resultGuide; }

 private:
  CString m_customer;
  std::vector<CGuideEntry> m_entries;
  int m_selected = -1;
  int m_sort = -1;
  bool m_deleteEnabled = false;
  int m_resultType = kGuideBlank;
  int m_resultSort = kSortDefaultGuide;
  CString m_resultGuide;
};

// The customer a guide is saved for.
struct GuideOwner {
  CString number;
  CString name;
  CString chain;      // trailing blanks removed
  CString franchise;  // trailing blanks removed
};

class CGuideSaveModel {
 public:
  enum Scope { kCustomer, kChain, kFranchise, kGlobal };

  // The lines are the document's rows in their order; they stay the
  // caller's.
  CGuideSaveModel(std::vector<CLineItem*> lines, const GuideOwner& owner);

  const std::vector<CGuideEntry>& Entries() const { return m_entries; }
  bool ReplaceEnabled() const { return !m_entries.empty(); }
  bool ChainEnabled() const { return m_create && !m_owner.chain.IsEmpty(); }
  bool FranchiseEnabled() const { return m_create && !m_owner.chain.IsEmpty() && !m_owner.franchise.IsEmpty(); }
  bool ListEnabled() const { return !m_create; }
  bool DescriptionEnabled() const { return m_create; }
  bool Creating() const { return m_create; }
  Scope GetScope() const { return m_scope; }
  CString Description() const { return m_description; }
  int Selected() const { return m_selected; }

  void SetCreate(bool create) { m_create = create; }
  void SetScope(Scope scope) { m_scope = scope; }
  void SetDescription(const CString& text) { m_description = text; }
  void Select(int index) { m_selected = index; }

  // "Save Guide": true when the guide was written whole and the dialog
  // closes with OK; a failure leaves nothing changed and is reported.
  bool Save();
  CString SavedGuide() const { return m_saved; }

 private:
  int Write(const CString& guideNumber, bool newHeader);

  std::vector<CLineItem*> m_lines;
  GuideOwner m_owner;
  std::vector<CGuideEntry> m_entries;
  bool m_create = true;
  Scope m_scope = kCustomer;
  CString m_description;
  int m_selected = -1;
  CString m_saved;
};

// The hand-made order of guide lines: entries keep the line objects; OK
// hands back the new order, Cancel the old.
class CGuideSortModel {
 public:
  explicit CGuideSortModel(std::vector<CLineItem*> lines);
  // Item, unit, category, description and pack size separated by tabs.
  static CString EntryText(CLineItem& line);
  const std::vector<CLineItem*>& Lines() const { return m_lines; }
  // An entry dragged from one place to another.
  void Move(int from, int to);
  // OK: the lines in the order arranged; Cancel: as handed in.
  std::vector<CLineItem*> Result(bool ok) const { return ok ? m_lines : m_original; }

 private:
  std::vector<CLineItem*> m_original;
  std::vector<CLineItem*> m_lines;
};
