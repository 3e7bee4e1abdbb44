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

CString Padded(CString text, int width) {
  text = text.Left(width);
  while (text.GetLength() < width) text += ' ';
  return text;
}

// A write of the unit correction that failed: the user is told, and the
// guide is built as far as it goes.
void ReportWrite(int status, const char* what) {
  if (status != 0)
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, what), msgbox::Buttons::Ok, msgbox::Icon::Error);
}

}  // namespace

void COrderDoc::AddGuideLine(const CString& item, const CString& unit, CItemDB& items, std::vector<CLineItem*>& invalid,
                             int guideSequence, const CVelocity* history) {
  const CString number = Padded(item, 12), code = Padded(unit, 3);
  CItem record;
  const bool known = items.GetRecord(record, number) == 0;
  auto row = MakeItemRow(number + code, known ? &record : nullptr);
  bool valid = false;
  if (known)
    for (const CString& u : record.Units)
      if (Padded(u, 3) == code) valid = true;
  if (!known) row->m_historySequence = -1;
  row->m_guideSequence = guideSequence;
  FillLineHistory(row.get(), history);
  if (!valid) invalid.push_back(row.get());
  m_rows.push_back(std::move(row));
}

void COrderDoc::BuildRows(int kind, const CString& name) {
  // Priced rows are kept aside so that a rebuild does not price them again.
  std::vector<std::unique_ptr<CLineItem>> old;
  for (auto& r : m_rows)
    if (r->m_priced && !r->m_sectionTitle) old.push_back(std::move(r));
  m_rows.clear();
  m_guideName = name;
  m_guideKind = kind;
  if (kind == 0) return;

  CVelocityDB history;
  int status = history.Open();
  if (status != 0 && status != kStatusFileNotFound) {
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, "opening Item History"), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return;
  }
  const bool haveHistory = status == 0;
  CItemDB items;
  status = items.Open();
  if (status != 0) {
    msgbox::Show(CString::Formatted("Error %d %s Database.", status, "opening Item"), msgbox::Buttons::Ok,
                 msgbox::Icon::Error);
    return;
  }
  std::vector<CLineItem*> invalid;
  auto section = [this](const char* title) {
    auto row = std::make_unique<CLineItem>();
    row->m_sectionTitle = true;
    row->m_priced = true;
    row->m_description = title;
    row->m_rowPosition = row->m_lineKey = row->m_creationPosition = row->m_guideSequence = RowCount();
    m_rows.push_back(std::move(row));
  };
  const CString customer = m_customer.CustomerNumber;
  if (kind == 1) {
    CVelocity v;
    if (haveHistory)
      for (int s = history.FindFirst(v, customer, 1); s == 0 && v.CustomerNumber == customer;
           s = history.GetNextRecord(v))
        if (v.Active) AddGuideLine(v.ItemNumber, v.UnitCode, items, invalid, RowCount(), &v);
  } else if (kind == 4 || kind == 5) {
    bool titled = false;
    for (const auto& l : m_order.Items) {
      CItem item;
      if (items.GetRecord(item, l->ItemKey.Left(12)) != 0 || !item.SpecialOrder) continue;
      if (!titled) section("SPECIAL ORDER ITEMS - UPDATE DESC/COST (USE RETURN KEY)");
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
          if (!titled) section("ITEMS FROM PUSH LIST");
          titled = true;
          AddGuideLine(p.ItemNumber, p.UnitCode, items, invalid, RowCount(), nullptr);
        }
      titled = false;
      const qclock::Time start = RecentPurchaseWindowStart(), before = qclock::Now() - 604800;
      CVelocity v;
      if (haveHistory)
        for (int s = history.FindFirstForDate(v, customer, start); s == 0 && v.CustomerNumber == customer;
             s = history.GetNextRecord(v)) {
          if (v.PurchaseDate < start || !v.Active || v.PurchaseDate >= before) continue;
          if (m_order.HasItem(v.ItemNumber, v.UnitCode)) continue;
          if (!titled) section("ITEMS ORDERED IN THE PAST, BUT NOT TODAY");
          titled = true;
          AddGuideLine(v.ItemNumber, v.UnitCode, items, invalid, RowCount(), &v);
        }
    }
    section("ITEMS ALREADY IN EXISTING ORDER");
  } else {
    CGuideItemDB entries;
    if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) == 0) {
      CGuideItem e;
      for (int s = entries.FindFirstItem(e, name, 0); s == 0 && TrimBlanks(e.GuideNumber) == TrimBlanks(name);
           s = entries.GetNextRecord(e, 0)) {
        // A dated entry was retired from the guide.
        if (e.Date > 0) continue;
        AddGuideLine(e.ItemNumber, e.UnitCode, items, invalid, e.Sequence, nullptr);
      }
    }
  }

  // Rows whose unit the item does not have: the user picks a unit, skips the
  // row for now, or takes it off the guide and the history.
  for (CLineItem* row : invalid) {
    const CString oldUnit = row->m_itemKey.Mid(12);
    const int choice = m_ports.ChooseUnit ? m_ports.ChooseUnit(*row) : 2;
    bool keep = false;
    if (choice == 1) {
      keep = true;
      const CString item = row->m_itemKey.Left(12), unit = row->m_itemKey.Mid(12);
      if (haveHistory && unit != oldUnit) {
        CVelocity now, before;
        const bool hasNew = history.GetRecord(now, customer, item, unit) == 0;
        if (history.GetRecord(before, customer, item, oldUnit) == 0) {
          int status = history.Delete();
          if (status == 0 && !hasNew) {
            before.UnitCode = unit;
            status = history.InsertRecord(before);
          }
          ReportWrite(status, "updating Item History");
        }
      }
      if (kind == 2 || kind == 3) {
        CGuideItemDB entries;
        CGuideItem e;
        if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) == 0 &&
            entries.GetRecord(e, name, row->m_guideSequence, 0) == 0) {
          e.UnitCode = unit;
          ReportWrite(entries.UpdateRecord(e), "updating Order Guide");
        }
      }
    } else if (choice != 2) {
      CVelocity v;
      if (haveHistory && history.GetRecord(v, customer, row->m_itemKey.Left(12), oldUnit) == 0)
        ReportWrite(history.Delete(), "updating Item History");
      if (kind == 2 || kind == 3) {
        CGuideItemDB entries;
        CGuideItem e;
        if (entries.Open(kind == 3 ? CGuideItemDB::kLocalFileName : nullptr) == 0 &&
            entries.GetRecord(e, name, row->m_guideSequence, 0) == 0)
          ReportWrite(entries.StampOrDeleteItem(name, e.LineNumber, false), "updating Order Guide");
      }
    }
    if (keep) continue;
    for (size_t i = 0; i < m_rows.size(); ++i)
      if (m_rows[i].get() == row) {
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
  }

  for (int i = 0; i < RowCount(); ++i) {
    CLineItem& row = *m_rows[static_cast<size_t>(i)];
    row.m_rowPosition = row.m_lineKey = row.m_creationPosition = i;
    if (row.m_sectionTitle) continue;
    for (const auto& o : old)
      if (o->m_itemKey == row.m_itemKey) {
        // The priced data of the old row, the new row's place.
        const int guideSequence = row.m_guideSequence;
        row.CopyFrom(*o);
        row.m_rowPosition = row.m_lineKey = row.m_creationPosition = i;
        row.m_guideSequence = guideSequence;
        row.m_quantityOrdered = 0;
        row.m_removed = false;
        break;
      }
  }
  m_guideName = name;
  m_guideKind = kind;
}
