/*
 * Fills the guide lists, carries out the selection, deletion and saving of guides, and rearranges
 * guide lines. Both list-building models call ListGuides, which reads header records in key 1
 * order and turns matches into tab-separated entries; the guide number is later cut back out of
 * that text, so the text is also the link to the tables. Selection results stay unset until
 * UseGuide or TakeCopiedGuide fills them. Saving runs from the checks in Save to Write, which does
 * the table work in one transaction.
 */
#include "guidemodels.h"

#include <algorithm>

#include "btrievedb.h"
#include "guides.h"
#include "lineitem.h"
#include "msgbox.h"
#include "transaction.h"
#include "velocity.h"

namespace {

// Works on its own copy, so the header field passed in keeps its padding.
CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// Gives exactly the width asked for: with width 4, "AB" gains two blanks and "ABCDE" becomes
// "ABCD".
CString Padded(CString s, int width) {
  s = s.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

// The description is trimmed for display, but the number goes in untouched because GuideNumber()
// hands it back for comparisons and as the key for reading and deleting records.
CString EntryText(const char* label, const CGuideHdr& h) {
  return CString::Formatted("%s\t%s\t%s", label, Trimmed(h.Description).c_str(), h.GuideNumber.c_str());
}

bool AllBlank(const CGuideHdr& h) {
  return Trimmed(h.CustomerNumber).IsEmpty() && Trimmed(h.Chain).IsEmpty() && Trimmed(h.Franchise).IsEmpty();
}

// Counts on headers without any owner coming first under key 1: the walk ends at the first one
// that names a customer, chain or franchise, or at a nonzero status.
void ListGlobal(CGuideHdrDB& db, std::vector<CGuideEntry>& out, const char* label, int type) {
  CGuideHdr h;
  for (int s = db.GetFirstRecord(h, 1); s == 0 && AllBlank(h); s = db.GetNextRecord(h, 1))
    out.push_back({EntryText(label, h), type});
}

void ListCustomer(CGuideHdrDB& db, std::vector<CGuideEntry>& out, const char* label, int type,
                  const CString& customer) {
  CString c = customer, f, ch;
  CGuideHdr h;
  // Both sides are trimmed because Write stores the number blank-filled to six characters; "123"
  // has to match "123" followed by three blanks.
  for (int s = db.FindGuide(h, c, f, ch); s == 0 && Trimmed(h.CustomerNumber) == Trimmed(c); s = db.GetNextRecord(h, 1))
    out.push_back({EntryText(label, h), type});
}

void ListChain(CGuideHdrDB& db, std::vector<CGuideEntry>& out, const char* label, int type, const CString& chain) {
  CString c, f, ch = chain;
  CGuideHdr h;
  for (int s = db.FindGuide(h, c, f, ch); s == 0 && Trimmed(h.Chain) == Trimmed(ch); s = db.GetNextRecord(h, 1)) {
    if (!Trimmed(h.Franchise).IsEmpty()) break;  // key 1: the chain's own guides come first
    // A header that also names a customer belongs to that customer's list, so it is passed over
    // without ending the walk.
    if (Trimmed(h.CustomerNumber).IsEmpty()) out.push_back({EntryText(label, h), type});
  }
}

void ListFranchise(CGuideHdrDB& db, std::vector<CGuideEntry>& out, const char* label, int type, const CString& chain,
                   const CString& franchise) {
  CString c, f = franchise, ch = chain;
  CGuideHdr h;
  for (int s = db.FindGuide(h, c, f, ch); s == 0 && Trimmed(h.Franchise) == Trimmed(f); s = db.GetNextRecord(h, 1))
    if (Trimmed(h.CustomerNumber).IsEmpty()) out.push_back({EntryText(label, h), type});
}

// One active record is enough, so the walk stops there. A table that does not open counts as no
// history, and the entry is then simply not offered.
bool HasActiveHistory(const CString& customer) {
  CVelocityDB db;
  if (db.Open() != 0) return false;
  CVelocity v;
  // The number is compared as it stands, without trimming, so the customer must be passed in the
  // form the velocity records hold.
  for (int s = db.FindFirst(v, customer, 0); s == 0 && v.CustomerNumber == customer; s = db.GetNextRecord(v))
    if (v.Active) return true;
  return false;
}

}  // namespace

// For "CUST:LCL\tSpring\t12" the tabs are at 8 and 15, so the text from 16 on, "12", is returned.
// Fewer than two tabs give an empty string.
CString CGuideEntry::GuideNumber() const {
  int first = text.Find('\t');
  int second = first < 0 ? -1 : text.Find('\t', first + 1);
  return second < 0 ? CString() : text.Mid(second + 1);
}

void ListGuides(std::vector<CGuideEntry>& out, const char* hdrFile, int type, const CString& customer,
                const CString& chain, const CString& franchise, const GuideLabels& labels, bool forSave) {
  CGuideHdrDB db;
  if (db.Open(hdrFile) != 0) return;
  CString ch = Trimmed(chain), fr = Trimmed(franchise);
  // The save list runs from the narrowest owner to the widest; the selection list below starts
  // with the global guides instead.
  if (forSave) {
    ListCustomer(db, out, labels.customer, type, customer);
    // An empty franchise or chain is skipped because the loops compare trimmed fields: an empty
    // value would match headers that have none.
    if (!fr.IsEmpty()) ListFranchise(db, out, labels.franchise, type, ch, fr);
    if (!ch.IsEmpty()) ListChain(db, out, labels.chain, type, ch);
    if (labels.global) ListGlobal(db, out, labels.global, type);
    return;
  }
  if (labels.global) ListGlobal(db, out, labels.global, type);
  ListCustomer(db, out, labels.customer, type, customer);
  if (!ch.IsEmpty()) ListChain(db, out, labels.chain, type, ch);
  if (!fr.IsEmpty()) ListFranchise(db, out, labels.franchise, type, ch, fr);
}

// ---------------------------------------------------------------- selection

const std::vector<CGuideSelModel::SortChoice>& CGuideSelModel::SortTypes() {
  // Built on the first call and kept for the life of the program. After sorting, a position is not
  // a type number: "Category/Description Sequence", type 1, comes first.
  static const std::vector<SortChoice> types = [] {
    std::vector<SortChoice> t = {
        {"Category/Item Sequence", 0}, {"Category/Description Sequence", 1}, {"Item Number Sequence", 2},
        {"Item Description", 3},       {"MajCat/Item Sequence", 4},          {"MajCat/Cat/Item Sequence", 5},
        {"Default Order Guide", 6},    {"ProdLine/Item Sequence", 7},        {"Item Purchase Date", 8}};
    // Wrapping in CString makes this compare the characters; comparing the raw pointers would
    // order by address.
    std::sort(t.begin(), t.end(),
              [](const SortChoice& a, const SortChoice& b) { return CString(a.text) < CString(b.text); });
    return t;
  }();
  return types;
}

CGuideSelModel::CGuideSelModel(const CString& customer, const CString& franchise, const CString& chain,
                               const CString& currentGuide, int currentType, int currentSort)
    : m_customer(customer) {
  ListGuides(m_entries, CGuideHdrDB::kLocalFileName, kGuideLocal, customer, chain, franchise,
             {"CUST:LCL", "CHAIN:LCL", "FRNCH:LCL", "GLBL:LCL"}, false);
  ListGuides(m_entries, CGuideHdrDB().GetFileName(), kGuideSystem, customer, chain, franchise,
             {"CUST:SYS", "CHAIN:SYS", "FRNCH:SYS", nullptr}, false);
  // History and blank entries carry a 1 in the number's place to keep the three-part text;
  // UseGuide goes by their type and gives no number for them.
  if (HasActiveHistory(customer)) m_entries.push_back({"HISTORY\tPast Purchases\t1", kGuideHistory});
  // Added in every case, so the list is not empty here and both the fallback to index 0 and
  // front() below have an entry to refer to.
  m_entries.push_back({"BLANK\tNo Order Guide\t1", kGuideBlank});

  auto find = [&](auto pred) {
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (pred(m_entries[i])) return static_cast<int>(i);
    return -1;
  };
  // Without a current guide, or with nothing but the blank entry listed, only the type can
  // identify the earlier choice, and only the history and blank types are looked up that way.
  if (Trimmed(currentGuide).IsEmpty() || m_entries.size() <= 1) {
    if (currentType == kGuideHistory || currentType == kGuideBlank)
      m_selected = find([&](const CGuideEntry& e) { return e.type == currentType; });
  } else {
    m_selected = find([&](const CGuideEntry& e) { return e.GuideNumber() == currentGuide; });
  }
  if (m_selected < 0) m_selected = 0;
  // The sort handed in counts only if SortTypes() lists it: 6 is kept, while 42 leaves -1 and the
  // default below takes over.
  m_sort = -1;
  for (const auto& s : SortTypes())
    if (s.type == currentSort) m_sort = s.type;
  if (m_sort < 0) m_sort = m_entries.front().type == kGuideHistory ? kSortPurchaseDate : kSortDefaultGuide;
}

// An index outside the list becomes -1 and leaves the sort alone. A valid one resets the sort, so
// a sort the user picks must be set after the entry is selected, or it is lost.
void CGuideSelModel::Select(int index) {
  m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
  if (m_selected < 0) {
    m_deleteEnabled = false;
    return;
  }
  const CGuideEntry& e = m_entries[m_selected];
  m_sort = e.type == kGuideHistory ? kSortPurchaseDate : kSortDefaultGuide;
  m_deleteEnabled = e.type == kGuideLocal;
}

// The results are written only after both checks pass; when this returns false they still hold
// their earlier values.
bool CGuideSelModel::UseGuide() {
  if (m_selected < 0) {
    msgbox::Show("Please select a guide type");
    return false;
  }
  if (m_sort < 0) {
    msgbox::Show("Please select a sort type");
    return false;
  }
  const CGuideEntry& e = m_entries[m_selected];
  m_resultType = e.type;
  m_resultSort = m_sort;
  m_resultGuide = e.type == kGuideBlank || e.type == kGuideHistory ? CString() : e.GuideNumber();
  return true;
}

void CGuideSelModel::DeleteGuide() {
  // Checks the type again here, so a call that does not come through the enabled button cannot
  // reach a system guide.
  if (m_selected < 0 || m_entries[m_selected].type != kGuideLocal) return;
  CString number = m_entries[m_selected].GuideNumber();
  CGuideHdrDB hdrs;
  CGuideHdr h;
  // The header is read before asking because the question shows its description; if it cannot be
  // read, nothing is asked or deleted.
  if (hdrs.Open(CGuideHdrDB::kLocalFileName) != 0 || hdrs.GetRecord(h, number, 0) != 0) return;
  CString question =
      CString::Formatted("Are you sure you want to delete order guide %s?.", Trimmed(h.Description).c_str());
  if (msgbox::Show(question, msgbox::Buttons::YesNo, msgbox::Icon::Question, "Delete Request") != msgbox::IdYes) return;
  int status = hdrs.DeleteRecord(number);
  // The items are deleted only once the header is gone, and status then carries their result to
  // the message below.
  if (status == 0) {
    CGuideItemDB items;
    if (items.Open(CGuideItemDB::kLocalFileName) == 0) status = items.DeleteGuideItems(number);
  }
  if (status != 0) msgbox::Error(CString::Formatted("Error %d deleting order guide %s", status, number.c_str()));
  m_entries.erase(m_entries.begin() + m_selected);
  // After the erase the old index would refer to the following entry. With -1, UseGuide asks for a
  // new choice.
  m_selected = -1;
  m_deleteEnabled = false;
}

// Fills the results directly, without UseGuide, since the new guide is not among the entries
// loaded by the constructor.
void CGuideSelModel::TakeCopiedGuide(const CString& guideNumber) {
  m_resultType = kGuideLocal;
  m_resultSort = kSortDefaultGuide;
  m_resultGuide = guideNumber;
}

// ---------------------------------------------------------------- save

CGuideSaveModel::CGuideSaveModel(std::vector<CLineItem*> lines, const GuideOwner& owner)
    : m_lines(std::move(lines)), m_owner(owner) {
  // With trailing blanks gone, an all-blank chain or franchise is empty, which is what
  // ChainEnabled and FranchiseEnabled test. Only the model's copy of the owner changes.
  m_owner.chain.TrimRight();
  m_owner.franchise.TrimRight();
  ListGuides(m_entries, CGuideHdrDB::kLocalFileName, kGuideLocal, m_owner.number, m_owner.chain, m_owner.franchise,
             {"CUST:LCL", "CHAIN:LCL", "FRANCH:LCL", "GLBL:LCL"}, true);
  // The fixed words take 17 of the 30 characters, leaving 13 for the name: "Northside Grocers"
  // gives "Custom Guide for Northside Gro".
  m_description = ("Custom Guide for " + Trimmed(m_owner.name)).Left(30);
}

namespace {

// Opens a local guide table, creating it when it is not there yet.
int OpenOrCreate(CBtrieveDB& db, const char* name) {
  int status = db.Open(name);
  // Only a missing file leads to creation; other errors go back to the caller unchanged.
  if (status == kStatusFileNotFound) status = db.CreateTable(name);
  return status;
}

}  // namespace

bool CGuideSaveModel::Save() {
  CString number;
  if (!m_create) {
    // Select stores whatever index it is given in this model, so the range has to be checked
    // before the entry is read.
    if (m_selected < 0 || m_selected >= static_cast<int>(m_entries.size())) {
      msgbox::Show("Select an Order Guide to replace");
      return false;
    }
    number = m_entries[m_selected].GuideNumber();
  } else if (Trimmed(m_description).IsEmpty()) {
    msgbox::Show("Please give this order guide a description");
    return false;
  }
  int status = Write(number, m_create);
  if (status != 0) {
    msgbox::Error(CString::Formatted("Error %d saving the order guide; the guide was not changed.", status));
    return false;
  }
  return true;
}

// The old lines go and the new ones (with a new header) come in one
// transaction, so a failure part way leaves the guide as it was.
int CGuideSaveModel::Write(const CString& guideNumber, bool newHeader) {
  // Declared ahead of the transaction, so both tables are destroyed after it on every return path.
  CGuideItemDB items;
  CGuideHdrDB hdrs;
  int status = OpenOrCreate(items, CGuideItemDB::kLocalFileName);
  // Replacing a guide leaves its header as it is, with the old description and owner, so the
  // header table is needed only for a new guide.
  if (status == 0 && newHeader) status = OpenOrCreate(hdrs, CGuideHdrDB::kLocalFileName);
  if (status != 0) return status;
  CString number = guideNumber;
  if (newHeader) {
    number = hdrs.NextGuideNumber(&status);
    // An empty number is a failure even when status is 0; returning 0 here would make Save report
    // success with nothing written.
    if (number.IsEmpty()) return status != 0 ? status : kStatusKeyNotFound;
  }
  CTableTransaction transaction(items);
  if (const int begun = transaction.Status()) return begun;
  if (newHeader) {
    CGuideHdr h;
    h.GuideNumber = number;
    h.Description = Trimmed(m_description).Left(30);
    // Fields outside the scope are stored as blanks. For kChain with chain "AB" that is six
    // blanks, "AB" plus two blanks, and eight blanks; kGlobal leaves all three blank, which
    // AllBlank recognises. A franchise guide keeps its chain too.
    h.CustomerNumber = Padded(m_scope == kCustomer ? m_owner.number : CString(), 6);
    h.Chain = Padded(m_scope == kChain || m_scope == kFranchise ? m_owner.chain : CString(), 4);
    h.Franchise = Padded(m_scope == kFranchise ? m_owner.franchise : CString(), 8);
    status = hdrs.InsertRecord(h);
  }
  // Runs for a new number as well, so lines already stored under it cannot mix with those written
  // next.
  if (status == 0) status = items.DeleteGuideItems(number);
  // Taken once, so all removed lines of this save carry the same time.
  const qclock::Time now = qclock::Now();
  for (size_t i = 0; status == 0 && i < m_lines.size(); ++i) {
    CLineItem& line = *m_lines[i];
    CGuideItem g;
    g.GuideNumber = number;
    // Numbering starts at 1: the row at index 0 gets sequence and line number 1.
    g.Sequence = g.LineNumber = static_cast<int32_t>(i + 1);
    // The first 12 characters of the key are the item; the unit is stored in its own field.
    g.ItemNumber = Padded(line.GetItemKey().Left(12), 12);
    g.UnitCode = line.GetUnit();
    // Removed lines are written too; a date other than kNoTime is what sets them apart.
    g.Date = line.m_removed ? now : qclock::kNoTime;
    status = items.InsertRecord(g);
  }
  if (status != 0) return status;
  status = transaction.Commit();
  // Set only after the commit, so a failed save does not give SavedGuide a new number.
  if (status == 0) m_saved = number;
  return status;
}

// ---------------------------------------------------------------- sort

CGuideSortModel::CGuideSortModel(std::vector<CLineItem*> lines) : m_original(lines), m_lines(std::move(lines)) {}

// Takes a non-const line because GetItemNumber writes to a scratch member of it.
CString CGuideSortModel::EntryText(CLineItem& line) {
  return CString::Formatted("%s\t%s\t%s\t%s\t%s", line.GetItemNumber().c_str(), line.GetUnit().c_str(),
                            Trimmed(line.GetCategory()).c_str(), Trimmed(line.GetDescription()).c_str(),
                            Trimmed(line.GetPackSize()).c_str());
}

void CGuideSortModel::Move(int from, int to) {
  const int n = static_cast<int>(m_lines.size());
  if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
  CLineItem* line = m_lines[from];
  m_lines.erase(m_lines.begin() + from);
  // The target is the index the line has afterwards: in A B C D, moving 0 to 2 leaves B C D, then
  // inserts A at 2 for B C A D. Moving to the last index appends.
  m_lines.insert(m_lines.begin() + to, line);
}
