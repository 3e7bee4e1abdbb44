// Copying a guide into a new local guide, without its window: a tree of every
// guide the customer may start from (the global local guides, and the guides
// and purchase histories of every other customer, listed by type and by
// customer), and the copy of the chosen one through the guide save, which
// writes the new guide whole or not at all.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "cstring.h"
#include "guidemodels.h"

class CLineItem;

class CGuideCopyModel {
 public:
  enum NodeKind { kRoot, kGroup, kCustomerNode, kGuideEntry, kHistoryEntry };

  // One tree node. An entry appears twice (under its customer and under its
  // type group); both nodes name the same entry.
  struct Node {
    CString text;
    NodeKind kind = kRoot;
    int parent = -1;  // -1: a root
    std::vector<int> children;
    int entry = -1;  // entries only: index into Entries()
  };

  // A guide to copy: label, description and customer name, a tab, the guide
  // number (a history: the copy sort code), a tab and the customer number.
  struct Entry {
    CString text;
    bool history = false;
    bool local = false;  // guides: LGDEITM.DB, else GDEITEM.DB
    CString guideNumber;
    int sortCode = 0;  // histories
    CString customer;
    // The text before the first tab, as the tree shows it.
    CString Label() const;
  };

  // The copy sort codes of a history entry.
  enum CopySort {
    kCopyByItem = 1,
    kCopyByCategoryItem = 2,
    kCopyByCategoryDescription = 3,
    kCopyByDescription = 4,
    kCopyByMajorCategoryItem = 5,
    kCopyByMajorCategoryCategoryItem = 6
  };

  // Fixed tree places: the "By Type" root, its four groups, "By Customer".
  enum FixedNode { kByType = 0, kGlobalGroup, kLocalGroup, kSystemGroup, kHistoryGroup, kByCustomer };

  // Shows the guide save over the copied lines for the owner; true with the
  // saved guide's number when it ended with OK.
  using SavePort = std::function<bool(std::vector<CLineItem*> lines, const GuideOwner& owner, CString& saved)>;

  // Reads the customer's own record (for the save) and builds the tree.
  CGuideCopyModel(const CString& customer, SavePort save);
  ~CGuideCopyModel();

  const std::vector<Node>& Nodes() const { return m_nodes; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  const GuideOwner& Owner() const { return m_owner; }
  // The roots, "By Type" first; "By Type" starts expanded.
  std::vector<int> Roots() const { return {kByType, kByCustomer}; }

  int Selected() const { return m_selected; }
  void Select(int node);
  // "Copy Guide" is disabled while a copy runs.
  bool CopyEnabled() const { return !m_working; }

  // "Copy Guide": true when the dialog closes with OK and NewGuide() holds
  // the saved guide's number.
  bool Copy();
  CString NewGuide() const { return m_newGuide; }

  // The lines of a copy (exposed for tests): the entry's guide or history
  // lines in the copy's order. False, with nothing in `out`, when the
  // source could not be read whole (the status in `status`).
  bool ReadLines(const Entry& entry, std::vector<std::unique_ptr<CLineItem>>& out, int& status) const;

 private:
  int AddNode(const CString& text, NodeKind kind, int parent, int entry = -1);
  void Build(const CString& customer);
  void AddCustomerEntries(const CString& number, const CString& name, const CString& chain, const CString& franchise,
                          bool history);
  void SetCount(int node, const CString& base, int count);

  SavePort m_save;
  GuideOwner m_owner;
  std::vector<Node> m_nodes;
  std::vector<Entry> m_entries;
  int m_selected = -1;
  bool m_working = false;
  CString m_newGuide;
};
