/*
 * Builds a tree of guides and purchase histories that can serve as the source of a new guide, and
 * copies the selected one through a save callback. The constructor reads the customer's own
 * record, then Build fills two vectors: entries, which describe a source, and nodes, which place
 * it in the tree and refer to each other by index. Select stores a node index, Copy resolves it to
 * an entry, ReadLines loads that entry's lines in the wanted order, and the callback saves them.
 * After construction the nodes and entries do not change, so the indexes stay valid.
 */
#include "guidecopymodel.h"

#include <algorithm>

#include "btrievedb.h"
#include "customer.h"
#include "guides.h"
#include "lineitem.h"
#include "msgbox.h"
#include "velocity.h"

namespace {

// The tree's fixed nodes, in FixedNode order, without their counts.
const char* const kFixedTexts[] = {
    "By Type",     "Global Order Guides", "Local Order Guides", "System Order Guides", "Historical Order Guides",
    "By Customer",
};

struct HistoryChoice {
  const char* label;
  int code;
};
// The six orders another customer's history can be copied in, as listed.
const HistoryChoice kHistoryChoices[] = {
    {"HISTORY Item Number Sequence            ", CGuideCopyModel::kCopyByItem},
    {"HISTORY MajCat/Item Sequence            ", CGuideCopyModel::kCopyByMajorCategoryItem},
    {"HISTORY MajCat/Cat/Item Sequence        ", CGuideCopyModel::kCopyByMajorCategoryCategoryItem},
    {"HISTORY Category/Item Sequence          ", CGuideCopyModel::kCopyByCategoryItem},
    {"HISTORY Category/Description Sequence   ", CGuideCopyModel::kCopyByCategoryDescription},
    {"HISTORY Item Description                ", CGuideCopyModel::kCopyByDescription}};

// The description as its fixed field holds it (blanks to 30), so that the
// right-aligned formats below line every description up in one column.
CString FieldWide(const CString& description) {
  // "MILK" becomes MILK and 26 blanks; text longer than 30 is left whole here and cut by the
  // format in GuideLabel.
  CString d = description;
  d.TrimRight();
  while (d.GetLength() < 30) d += ' ';
  return d;
}

// "LCL:CUST %31.31s" and its kind: the shorter labels get one more place.
CString GuideLabel(const CString& label, const CString& description) {
  // Both forms come to 40 characters, the width of the history labels: 8 + 1 + 31 for LCL:CUST and
  // 9 + 1 + 30 for LCL:CHAIN.
  const char* format = label.GetLength() <= 8 ? "%s %31.31s" : "%s %30.30s";
  return CString::Formatted(format, label.c_str(), FieldWide(description).c_str());
}

// The text between the first and the second tab of a list entry.
CString SecondField(const CString& text) {
  // "A\tB\tC" gives B; with one tab the rest of the text is taken, and with none the result is
  // empty.
  const int first = text.Find('\t');
  if (first < 0) return CString();
  const int second = text.Find('\t', first + 1);
  return second < 0 ? text.Mid(first + 1) : text.Mid(first + 1, second - first - 1);
}

bool AllBlank(const CGuideHdr& h) {
  return TrimBlanks(h.CustomerNumber).IsEmpty() && TrimBlanks(h.Chain).IsEmpty() && TrimBlanks(h.Franchise).IsEmpty();
}

bool HasActiveHistory(CVelocityDB& db, const CString& customer) {
  // One active line is enough. The customer number is checked from the first record on, so a
  // search that lands on another customer ends at once.
  CVelocity v;
  for (int s = db.FindFirst(v, customer, 0); s == 0 && TrimBlanks(v.CustomerNumber) == TrimBlanks(customer);
       s = db.GetNextRecord(v))
    if (v.Active) return true;
  return false;
}

// The end of a read loop: a line of another guide or customer (0), no line
// (4) or the end of the file (9) end the source; anything else cut it short.
bool ReadEndedCleanly(int status) { return status == 0 || status == kStatusKeyNotFound || status == kStatusEndOfFile; }

}  // namespace

CString CGuideCopyModel::Entry::Label() const {
  const int tab = text.Find('\t');
  return tab < 0 ? text : text.Left(tab);
}

CGuideCopyModel::CGuideCopyModel(const CString& customer, SavePort save) : m_save(std::move(save)) {
  // A customer that cannot be read leaves the name, chain and franchise as they were constructed;
  // the tree is built all the same.
  m_owner.number = customer;
  CCustomerDB customers;
  CCustomer own;
  if (customers.Open() == 0 && customers.GetRecord(own, customer, 0) == 0) {
    m_owner.name = own.Name;
    m_owner.chain = own.Chain;
    m_owner.franchise = own.Franchise;
    m_owner.chain.TrimRight();
    m_owner.franchise.TrimRight();
  }
  Build(customer);
}

CGuideCopyModel::~CGuideCopyModel() = default;

int CGuideCopyModel::AddNode(const CString& text, NodeKind kind, int parent, int entry) {
  Node n;
  n.text = text;
  n.kind = kind;
  n.parent = parent;
  n.entry = entry;
  m_nodes.push_back(n);
  // Nodes are named by index because push_back may move the vector's elements. The parent must
  // already be in it, which also keeps parents ahead of their children.
  const int index = static_cast<int>(m_nodes.size()) - 1;
  if (parent >= 0) m_nodes[parent].children.push_back(index);
  return index;
}

void CGuideCopyModel::SetCount(int node, const CString& base, int count) {
  m_nodes[node].text = CString::Formatted("%s (%d)", base.c_str(), count);
}

void CGuideCopyModel::Build(const CString& customer) {
  // These six must be the first nodes added, in FixedNode order, because the enum values are used
  // as node indexes: kByType lands at 0, kHistoryGroup at 4, kByCustomer at 5.
  AddNode(kFixedTexts[kByType], kRoot, -1);
  for (int g = kGlobalGroup; g <= kHistoryGroup; ++g) AddNode(kFixedTexts[g], kGroup, kByType);
  AddNode(kFixedTexts[kByCustomer], kRoot, -1);

  {
    CGuideHdrDB hdrs;
    CGuideHdr h;
    // The loop ends at the first guide that names a customer, chain or franchise, so it depends on
    // key 1 putting the ownerless guides first. A file that does not open just leaves the group
    // empty.
    if (hdrs.Open(CGuideHdrDB::kLocalFileName) == 0)
      for (int s = hdrs.GetFirstRecord(h, 1); s == 0 && AllBlank(h); s = hdrs.GetNextRecord(h, 1)) {
        Entry e;
        e.text = GuideLabel("LCL:GLBL", h.Description) + "\t" + h.GuideNumber + "\t";
        e.local = true;
        e.guideNumber = h.GuideNumber;
        m_entries.push_back(e);
        AddNode(e.Label(), kGuideEntry, kGlobalGroup, static_cast<int>(m_entries.size()) - 1);
      }
  }

  CVelocityDB history;
  const bool haveHistory = history.Open() == 0;
  CCustomerDB customers;
  CCustomer c;
  if (customers.Open() == 0)
    for (int s = customers.GetFirstRecord(c, 1); s == 0; s = customers.GetNextRecord(c, 1)) {
      if (TrimBlanks(c.CustomerNumber) == TrimBlanks(customer)) continue;
      AddCustomerEntries(c.CustomerNumber, TrimBlanks(c.Name), c.Chain, c.Franchise,
                         haveHistory && HasActiveHistory(history, c.CustomerNumber));
    }

  // The counts: every entry under a group, under "By Type" and under "By
  // Customer" (an entry counts once under each root).
  int byType = 0;
  for (int g = kGlobalGroup; g <= kHistoryGroup; ++g) {
    const int n = static_cast<int>(m_nodes[g].children.size());
    SetCount(g, kFixedTexts[g], n);
    byType += n;
  }
  SetCount(kByType, kFixedTexts[kByType], byType);
  // Global guides have no customer node, so they are taken off again: 3 global, 5 local, 2 system
  // and 6 history entries show 16 under "By Type" and 13 under "By Customer".
  SetCount(kByCustomer, kFixedTexts[kByCustomer], byType - static_cast<int>(m_nodes[kGlobalGroup].children.size()));
}

void CGuideCopyModel::AddCustomerEntries(const CString& number, const CString& name, const CString& chain,
                                         const CString& franchise, bool history) {
  std::vector<Entry> found;
  auto guides = [&](const char* file, bool local, const GuideLabels& labels) {
    std::vector<CGuideEntry> listed;
    ListGuides(listed, file, local ? kGuideLocal : kGuideSystem, number, chain, franchise, labels, false);
    for (const CGuideEntry& g : listed) {
      const CString label = g.text.Left(g.text.Find('\t'));
      Entry e;
      e.guideNumber = g.GuideNumber();
      e.text = GuideLabel(label, SecondField(g.text)) + ": " + name + "\t" + e.guideNumber + "\t" + number;
      e.local = local;
      e.customer = number;
      found.push_back(e);
    }
  };
  guides(CGuideHdrDB::kLocalFileName, true, {"LCL:CUST", "LCL:CHAIN", "LCL:FRNCH", nullptr});
  guides(CGuideHdrDB().GetFileName(), false, {"SYS:CUST", "SYS:CHAIN", "SYS:FRNCH", nullptr});
  if (history)
    for (const HistoryChoice& h : kHistoryChoices) {
      Entry e;
      e.text = CString::Formatted("%s: %s\t%d\t%s", h.label, name.c_str(), h.code, number.c_str());
      e.history = true;
      e.sortCode = h.code;
      e.customer = number;
      found.push_back(e);
    }
  // A customer with nothing to copy gets no node.
  if (found.empty()) return;

  const int node = AddNode(name, kCustomerNode, kByCustomer);
  // Each entry is stored once and shown by two nodes holding the same index, so selecting either
  // copies the same source.
  for (Entry& e : found) {
    m_entries.push_back(e);
    const int entry = static_cast<int>(m_entries.size()) - 1;
    const int group = e.history ? kHistoryGroup : e.local ? kLocalGroup : kSystemGroup;
    AddNode(e.Label(), e.history ? kHistoryEntry : kGuideEntry, node, entry);
    AddNode(e.Label(), e.history ? kHistoryEntry : kGuideEntry, group, entry);
  }
  m_nodes[node].text =
      CString::Formatted("%s:%s (%d)", name.c_str(), TrimBlanks(number).c_str(), static_cast<int>(found.size()));
}

void CGuideCopyModel::Select(int node) {
  // An index outside the tree becomes -1, which Copy answers with a message.
  m_selected = node >= 0 && node < static_cast<int>(m_nodes.size()) ? node : -1;
}

bool CGuideCopyModel::ReadLines(const Entry& entry, std::vector<std::unique_ptr<CLineItem>>& out, int& status) const {
  out.clear();
  status = 0;
  if (!entry.history) {
    CGuideItemDB items;
    status = items.Open(entry.local ? CGuideItemDB::kLocalFileName : nullptr);
    if (status == kStatusFileNotFound) return true;  // no guide lines at all: nothing to copy
    if (status != 0) return false;
    CGuideItem g;
    for (status = items.FindFirstItem(g, entry.guideNumber, 0);
         status == 0 && TrimBlanks(g.GuideNumber) == TrimBlanks(entry.guideNumber);
         status = items.GetNextRecord(g, 0)) {
      auto line = std::make_unique<CLineItem>();
      // Guide lines are given the item key alone and keep the order of key 0; category and
      // description are filled for histories, whose sorts need them.
      line->m_itemKey = MakeItemKey(g.ItemNumber, g.UnitCode);
      out.push_back(std::move(line));
    }
  } else {
    CVelocityDB history;
    status = history.Open();
    if (status == kStatusFileNotFound) return true;
    if (status != 0) return false;
    // The two major category orders come from the file's own keys 3 and 4. The others read by key
    // 0, and three of them are sorted again below; kCopyByCategoryItem keeps the order of key 0.
    const int key = entry.sortCode == kCopyByMajorCategoryItem           ? 3
                    : entry.sortCode == kCopyByMajorCategoryCategoryItem ? 4
                                                                         : 0;
    CVelocity v;
    for (status = history.FindFirst(v, entry.customer, key);
         status == 0 && TrimBlanks(v.CustomerNumber) == TrimBlanks(entry.customer); status = history.GetNextRecord(v)) {
      auto line = std::make_unique<CLineItem>();
      line->m_itemKey = MakeItemKey(v.ItemNumber, v.UnitCode);
      line->m_category = v.Category;
      line->m_description = v.Description;
      out.push_back(std::move(line));
    }
    // Equal lines keep the order they were read in.
    auto order = [&](auto before) {
      std::stable_sort(
          out.begin(), out.end(),
          [&](const std::unique_ptr<CLineItem>& a, const std::unique_ptr<CLineItem>& b) { return before(*a, *b); });
    };
    if (entry.sortCode == kCopyByItem)
      order([](const CLineItem& a, const CLineItem& b) { return a.m_itemKey < b.m_itemKey; });
    else if (entry.sortCode == kCopyByCategoryDescription)
      order([](const CLineItem& a, const CLineItem& b) {
        // Description decides within a category: (B, Fig), (A, Plum), (A, Date) becomes (A, Date),
        // (A, Plum), (B, Fig).
        return a.m_category != b.m_category ? a.m_category < b.m_category : a.m_description < b.m_description;
      });
    else if (entry.sortCode == kCopyByDescription)
      order([](const CLineItem& a, const CLineItem& b) { return a.m_description < b.m_description; });
  }
  if (!ReadEndedCleanly(status)) {
    out.clear();
    return false;
  }
  // A loop that ran to the end of the file leaves 9 in status, so success resets it.
  status = 0;
  return true;
}

bool CGuideCopyModel::Copy() {
  if (m_selected < 0) {
    msgbox::Show("Source guide selection is required for copy");
    return false;
  }
  const Node& node = m_nodes[m_selected];
  if (node.entry < 0) {
    msgbox::Show("Please select an order guide, not a group header");
    return false;
  }
  // The destructor clears the flag on each way out, the early returns included; CopyEnabled is
  // false while the save callback runs.
  struct Working {
    bool& flag;
    explicit Working(bool& f) : flag(f) { flag = true; }
    ~Working() { flag = false; }
  } working(m_working);

  std::vector<std::unique_ptr<CLineItem>> lines;
  int status = 0;
  if (!ReadLines(m_entries[node.entry], lines, status)) {
    // A copy of part of a guide would pass for the whole: copy nothing.
    msgbox::Error(CString::Formatted("Error %d reading the guide to copy; nothing was copied.", status));
    return false;
  }
  if (lines.empty() || !m_save) return false;
  // The pointers are borrowed: lines still owns the items and frees them when Copy returns, so the
  // callback must not keep or delete them.
  std::vector<CLineItem*> ptrs;
  for (auto& l : lines) ptrs.push_back(l.get());
  CString saved;
  if (!m_save(ptrs, m_owner, saved)) return false;
  // Set only after a successful save, so a cancelled copy leaves the earlier number.
  m_newGuide = saved;
  return true;
}
