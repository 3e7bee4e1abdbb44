// Building the document's rows for a guide: the blank guide, the purchase
// history, a system or local guide, the suggested items and the
// special-order items.
#include "guides.h"
#include "item.h"
#include "itemrel.h"
#include "msgbox.h"
#include "orderdoc.h"
#include "ordersave.h"

namespace {

// A write of the unit correction that failed: the user is told, and the
// guide is built as far as it goes.
void ReportWrite(int status, const char* what) {
  // Zero means success and shows nothing, so callers pass on a status without testing it first.
  if (status != 0)
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, what), msgbox::Buttons::Ok, msgbox::Icon::Error);
}

// Only these two kinds are read from guide item tables, so only they have a guide entry to correct
// when a row's unit is invalid.
bool IsLocalOrSystemGuide(int kind) { return kind == 2 || kind == 3; }

}  // namespace

// Appends one row for an item and unit. A row whose item is unknown, or whose item lacks the unit,
// is still added but also noted in `invalid`, which ResolveInvalidUnits works through once the
// whole guide is read.
void COrderDoc::AddGuideLine(const CString& item, const CString& unit, CItemDB& items,
                             std::vector<InvalidUnit>& invalid, int guideSequence, const CVelocity* history) {
  // The row key is the item in 12 characters followed by the unit in 3, so "10023" with "CS" gives
  // "10023       CS ". Other code splits it with Left(12) and Mid(12), which fails without the
  // padding.
  const CString number = PadBlanks(item, 12), code = PadBlanks(unit, 3);
  CItem record;
  const bool known = items.GetRecord(record, number) == 0;
  auto row = MakeItemRow(number + code, known ? &record : nullptr);
  bool valid = false;
  if (known)
    for (const CString& u : record.Units)
      if (PadBlanks(u, 3) == code) valid = true;
  if (!known) row->m_historySequence = -1;
  row->m_guideSequence = guideSequence;
  AddHistory(*row, history);
  // The plain pointer must be taken before the row is moved into m_rows. It stays good while
  // m_rows grows, because the vector moves only the owning pointers, not the rows.
  if (!valid) invalid.push_back({row.get(), known ? record : CItem()});
  m_rows.push_back(std::move(row));
}

void COrderDoc::AddSectionTitle(const char* title) {
  auto row = std::make_unique<CLineItem>();
  row->m_sectionTitle = true;
  row->m_priced = true;
  row->m_description = title;
  // RowCount() is read before the push, so it is the index this title is about to get.
  row->m_rowPosition = row->m_lineKey = row->m_creationPosition = row->m_guideSequence = RowCount();
  m_rows.push_back(std::move(row));
}

// Each section's title is added just before its first row, so a section without rows shows no
// title. Kind 5 gets only the order's special-order items; kind 4 adds the push list and past
// purchases.
void COrderDoc::AddSuggestedRows(int kind, CItemDB& items, CVelocityDB* history, std::vector<InvalidUnit>& invalid) {
  bool titled = false;
  for (const auto& l : m_order.Items) {
    CItem item;
    if (items.GetRecord(item, l->ItemKey.Left(12)) != 0 || !item.SpecialOrder) continue;
    if (!titled) AddSectionTitle("SPECIAL ORDER ITEMS - UPDATE DESC/COST (USE RETURN KEY)");
    titled = true;
    AddGuideLine(l->ItemKey.Left(12), l->ItemKey.Mid(12), items, invalid, RowCount(), nullptr);
  }
  if (kind == 4) {
    titled = false;
    CItemPushDB push;
    CItemPush p;
    if (push.Open() == 0)
      for (int s = push.GetFirstRecord(p); s == 0; s = push.GetNextRecord(p)) {
        if (m_order.HasItem(p.ItemNumber, p.UnitCode)) continue;
        if (!titled) AddSectionTitle("ITEMS FROM PUSH LIST");
        titled = true;
        AddGuideLine(p.ItemNumber, p.UnitCode, items, invalid, RowCount(), nullptr);
      }
    titled = false;
    const CString customer = m_customer.CustomerNumber;
    // Purchases count from `start` inclusive up to `before` exclusive; one made exactly at
    // `before` is left out.
    const qclock::Time start = RecentPurchaseWindowStart(), before = qclock::Now() - 604800;
    CVelocity v;
    if (history)
      for (int s = history->FindFirstForDate(v, customer, start); s == 0 && v.CustomerNumber == customer;
           s = history->GetNextRecord(v)) {
        if (v.PurchaseDate < start || !v.Active || v.PurchaseDate >= before) continue;
        if (m_order.HasItem(v.ItemNumber, v.UnitCode)) continue;
        if (!titled) AddSectionTitle("ITEMS ORDERED IN THE PAST, BUT NOT TODAY");
        titled = true;
        AddGuideLine(v.ItemNumber, v.UnitCode, items, invalid, RowCount(), &v);
      }
  }
  // Added even when nothing precedes it, and no row is added after it here.
  AddSectionTitle("ITEMS ALREADY IN EXISTING ORDER");
}

// Fills m_rows from the source that belongs to the kind. A source that is missing or does not open
// adds no rows and shows no message.
void COrderDoc::AddGuideRows(int kind, const CString& name, CItemDB& items, CVelocityDB* history,
                             std::vector<InvalidUnit>& invalid) {
  if (kind == 1) {
    const CString customer = m_customer.CustomerNumber;
    CVelocity v;
    if (history)
      for (int s = history->FindFirst(v, customer, 1); s == 0 && v.CustomerNumber == customer;
           s = history->GetNextRecord(v))
        if (v.Active) AddGuideLine(v.ItemNumber, v.UnitCode, items, invalid, RowCount(), &v);
    return;
  }
  if (kind == 4 || kind == 5) {
    AddSuggestedRows(kind, items, history, invalid);
    return;
  }
  CGuideItemDB entries;
  if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) != 0) return;
  CGuideItem e;
  for (int s = entries.FindFirstItem(e, name, 0); s == 0 && TrimBlanks(e.GuideNumber) == TrimBlanks(name);
       s = entries.GetNextRecord(e, 0)) {
    // A dated entry was retired from the guide.
    if (e.Date > 0) continue;
    // The entry's own sequence is kept, not the row index, because ResolveInvalidUnits uses it to
    // find this entry again.
    AddGuideLine(e.ItemNumber, e.UnitCode, items, invalid, e.Sequence, nullptr);
  }
}

void COrderDoc::ResolveInvalidUnits(int kind, const CString& name, CVelocityDB* history,
                                    const std::vector<InvalidUnit>& invalid) {
  // The user picks a unit, skips the row for now, or takes it off the guide
  // and the history.
  const CString customer = m_customer.CustomerNumber;
  for (const InvalidUnit& bad : invalid) {
    CLineItem* row = bad.row;
    // Read before the question, since the choice may change the unit in the row's key; the new
    // unit is read from the key afterwards.
    const CString oldUnit = row->m_itemKey.Mid(12);
    // 1 keeps the row with the unit now in its key, 2 drops the row from this build only, and any
    // other answer also removes its stored records. Without a port the answer is 2.
    const int choice = m_ports.chooseUnit ? m_ports.chooseUnit(*row, bad.item) : 2;
    if (choice == 1) {
      const CString item = row->m_itemKey.Left(12), unit = row->m_itemKey.Mid(12);
      if (history && unit != oldUnit) {
        CVelocity now, before;
        const bool hasNew = history->GetRecord(now, customer, item, unit) == 0;
        // Delete takes no key, so the old unit's record is read last, after the check for the new
        // unit. If the customer already has history for the new unit, the old record is just
        // deleted; otherwise it is inserted again under the new unit.
        if (history->GetRecord(before, customer, item, oldUnit) == 0) {
          int status = history->Delete();
          if (status == 0 && !hasNew) {
            before.UnitCode = unit;
            status = history->InsertRecord(before);
          }
          ReportWrite(status, "updating Item History");
        }
      }
      if (IsLocalOrSystemGuide(kind)) {
        CGuideItemDB entries;
        CGuideItem e;
        if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) == 0 &&
            entries.GetRecord(e, name, row->m_guideSequence, 0) == 0) {
          e.UnitCode = unit;
          ReportWrite(entries.UpdateRecord(e), "updating Order Guide");
        }
      }
      continue;
    }
    if (choice != 2) {
      CVelocity v;
      if (history && history->GetRecord(v, customer, row->m_itemKey.Left(12), oldUnit) == 0)
        ReportWrite(history->Delete(), "updating Item History");
      if (IsLocalOrSystemGuide(kind)) {
        CGuideItemDB entries;
        CGuideItem e;
        if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) == 0 &&
            entries.GetRecord(e, name, row->m_guideSequence, 0) == 0)
          ReportWrite(entries.StampOrDeleteItem(name, e.LineNumber, false), "updating Order Guide");
      }
    }
    // Erasing destroys the row, so `bad.row` must not be used after this. Later rows move up one
    // index; KeepPricedRows renumbers them.
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].get() == row) {
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }
}

// Numbers the rows by their final index and copies the data of an old row with the same
// 15-character key. Old rows are copied, not moved, so two new rows with one key can both use the
// same old row.
void COrderDoc::KeepPricedRows(const std::vector<std::unique_ptr<CLineItem>>& old) {
  for (int i = 0; i < RowCount(); ++i) {
    CLineItem& row = *m_rows[static_cast<size_t>(i)];
    row.m_rowPosition = row.m_lineKey = row.m_creationPosition = i;
    if (row.m_sectionTitle) continue;
    for (const auto& o : old)
      if (o->m_itemKey == row.m_itemKey) {
        // The priced data of the old row, the new row's place.
        const int guideSequence = row.m_guideSequence;
        // The copy overwrites the row, so its place and guide sequence are set again below, and
        // the old quantity and removed mark are cleared.
        row.CopyFrom(*o);
        row.m_rowPosition = row.m_lineKey = row.m_creationPosition = i;
        row.m_guideSequence = guideSequence;
        row.m_quantityOrdered = 0;
        row.m_removed = false;
        break;
      }
  }
}

void COrderDoc::BuildRows(int kind, const CString& name) {
  // Priced rows are kept aside so that a rebuild does not price them again.
  std::vector<std::unique_ptr<CLineItem>> old;
  for (auto& r : m_rows)
    if (r->m_priced && !r->m_sectionTitle) old.push_back(std::move(r));
  // The moved-out rows left null pointers in m_rows, so it must be emptied before anything walks
  // it.
  m_rows.clear();
  m_guide.name = name;
  m_guide.kind = kind;
  if (kind == 0) return;

  CVelocityDB history;
  int status = history.Open();
  // A missing history file is no error: the guide is built with a null history. Any other failure
  // stops here, with the rows already cleared and m_guide already naming the new guide.
  if (status != 0 && status != kStatusFileNotFound) {
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, "opening Item History"), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return;
  }
  CVelocityDB* const haveHistory = status == 0 ? &history : nullptr;
  CItemDB items;
  status = items.Open();
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, "opening Item"), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return;
  }
  std::vector<InvalidUnit> invalid;
  AddGuideRows(kind, name, items, haveHistory, invalid);
  // Must come before KeepPricedRows: a chosen unit changes the key that old rows are matched by,
  // and dropped rows shift the indexes.
  ResolveInvalidUnits(kind, name, haveHistory, invalid);
  KeepPricedRows(old);
  m_guide.name = name;
  m_guide.kind = kind;
}
