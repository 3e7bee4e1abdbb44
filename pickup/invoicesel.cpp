#include "invoicesel.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "historders.h"
#include "itemunit.h"
#include "msgbox.h"
#include "numparse.h"
#include "reasonlist.h"

namespace pickup {

namespace {

CString TrimmedRight(CString s) { return s.TrimRight(' '); }

// A key part as stored: upper case, blank-padded to its width.
CString KeyPart(const CString& text, int width) {
  CString s = text.Left(width);
  s.MakeUpper();
  while (s.GetLength() < width) s += ' ';
  return s;
}

// The tab-separated fields of a row.
std::vector<CString> Fields(const CString& row) {
  std::vector<CString> fields;
  int from = 0;
  for (int at = row.Find('\t'); at >= 0; at = row.Find('\t', from)) {
    fields.push_back(row.Mid(from, at - from));
    from = at + 1;
  }
  fields.push_back(row.Mid(from));
  return fields;
}

}  // namespace

CInvoiceHistoryLine CInvoiceHistoryLine::Of(const COrder& order, const COrderItem& line) {
  CInvoiceHistoryLine h;
  h.InvoiceField = order.PONumber;
  h.Date = order.ShipDate;
  h.ItemKey = line.ItemKey;
  h.LineNumber = line.LineNumber;
  h.Referenced = line.LineFlag;
  h.ReferencedLine = line.FourthNumber;
  h.Substitution = line.ThirdFlag;
  h.Quantity = line.Quantity;
  return h;
}

CString InvoiceOf(const CString& field) {
  const CString last = field.Mid(7, 1);
  const bool letter = !last.IsEmpty() && std::isalpha(static_cast<unsigned char>(last[0]));
  return field.Left(7) + (letter ? CString("0") : last);
}

void CInvoiceTally::Add(const CInvoiceHistoryLine& line) {
  const CString invoice = InvoiceOf(line.InvoiceField);
  const int invoiceLine = line.Referenced ? line.ReferencedLine : line.LineNumber;
  const CString item = line.ItemKey.Left(12), unit = line.ItemKey.Mid(12, 3);
  auto entry = std::find_if(m_entries.begin(), m_entries.end(), [&](const CInvoiceQuantity& e) {
    return e.Invoice == invoice && (invoiceLine == 0 || e.InvoiceLine == invoiceLine);
  });
  if (entry == m_entries.end()) {
    m_entries.push_back(
        {item, unit, invoice, line.Date, line.Substitution, static_cast<float>(line.Quantity), invoiceLine});
    return;
  }
  float factor = 1.0f;
  if (entry->Unit != unit && m_factor) {
    // Both factors say how many base units one unit holds: the line's
    // quantity in the entry's unit is its base units over the entry's.
    const float entryUnit = m_factor(entry->ItemNumber, entry->Unit);
    const float lineUnit = m_factor(entry->ItemNumber, unit);
    if (entryUnit != 0.0f && lineUnit != 0.0f) factor = lineUnit / entryUnit;
  }
  entry->Quantity += static_cast<float>(line.Quantity) * factor;
}

std::vector<CInvoiceQuantity> ReadInvoiceQuantities(const CString& customer, const CString& itemNumber) {
  CItemUnitDB units;
  const bool unitsOpen = units.Open() == 0;
  // One read per unit: a customer's history names few of them.
  std::map<std::string, float> factors;
  CInvoiceTally tally([&](const CString& item, const CString& unit) {
    if (!unitsOpen) return 0.0f;
    const std::string key = (item.Left(12) + "\t" + unit).str();
    auto known = factors.find(key);
    if (known != factors.end()) return known->second;
    CItemUnit u;
    const float f = units.GetRecord(u, item, unit) == 0 ? u.UnitSize : 0.0f;
    factors.emplace(key, f);
    return f;
  });

  CHistOrderDB orders;
  CHistOrderItemDB lines;
  if (orders.Open() != 0 || lines.Open() != 0) return {};
  const CString cust = KeyPart(customer, 6), item = KeyPart(itemNumber, 12);
  COrder order;
  for (int status = orders.GetHistOrder(order, cust, 4, false); status == 0 && KeyPart(order.CustomerNumber, 6) == cust;
       status = orders.GetNextRecord(order, 4, false)) {
    COrderItem line;
    for (int found = lines.GetItemLine(line, order.Number, item);
         found == 0 && line.OrderNumber == order.Number && KeyPart(line.ItemKey, 12) == item;
         found = lines.GetNextRecord(line, 2))
      tally.Add(CInvoiceHistoryLine::Of(order, line));
  }
  return tally.Entries();
}

CInvoiceSelModel::CInvoiceSelModel(const CString& customer, const CString& itemNumber, const CString& unit)
    : m_customer(customer), m_item(itemNumber), m_unit(unit) {}

int CInvoiceSelModel::Open() {
  const auto notify = m_notice.Begin();
  m_entries = ReadInvoiceQuantities(m_customer, m_item);
  m_rows.clear();
  int open = 0;
  for (const CInvoiceQuantity& e : m_entries) {
    m_rows.push_back(e.Invoice + "\t" + CString::Formatted("%4d", e.InvoiceLine) + "\t" +
                     CString::Formatted("%4.2f", static_cast<double>(e.Quantity)) + "\t" + e.Unit + "\t" +
                     CString(qclock::FormatLocal(e.Date, "%m/%d/%y")) + "\t" + (e.Substitution ? "Yes" : ""));
    if (e.Quantity > 0.0f) ++open;
  }
  std::stable_sort(m_rows.begin(), m_rows.end(),
                   [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
  if (open > 0) {
    m_quantity = 0.0f;
    m_invoiceLine = 0;
    return 0;
  }
  const CString item = TrimmedRight(m_item) + "/" + m_unit;
  const CString text =
      m_entries.empty()
          ? CString::Formatted("No Invoices for %s.\nWrong Item Shipped?\n(Credit will not be generated)", item.c_str())
          : CString::Formatted(
                "All Invoices for %s fully credited.\nCreate pickup anyway?\n(Credit will not be generated)",
                item.c_str());
  return msgbox::Show(text, msgbox::Buttons::YesNo, msgbox::Icon::Question, kBoxTitle) == msgbox::IdYes
             ? msgbox::IdOk
             : msgbox::IdCancel;
}

bool CInvoiceSelModel::OnOK(int row) {
  const auto notify = m_notice.Begin();
  m_invoice.Empty();
  m_quantity = 0.0f;
  m_invoiceLine = 0;
  m_partialCase = false;
  auto refuse = [](const char* text) {
    msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Warning, kBoxTitle);
    return false;
  };
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return refuse("Invoice Selection Is Required");
  std::vector<CString> f = Fields(m_rows[static_cast<size_t>(row)]);
  f.resize(std::max<size_t>(f.size(), 4));
  m_invoice = f[0];
  m_invoiceLine = static_cast<int>(numparse::ToLong(f[1].c_str()));
  m_quantity = static_cast<float>(numparse::ToDouble(f[2].c_str()));
  // Units compare as the item keys hold them: upper case, blank-padded.
  const CString unit = TrimmedRight(f[3]);
  if (m_quantity <= 0.0f) return refuse("None available for pickup.  Please select another order.");
  if (!unit.IsEmpty() && KeyPart(unit, 3) != KeyPart(m_unit, 3)) {
    const CString ask = CString::Formatted("Customer has not purchased %s in %s unit.\nReturning partial case?\"",
                                           TrimmedRight(m_item).c_str(), m_unit.c_str());
    if (msgbox::Show(ask, msgbox::Buttons::YesNo, msgbox::Icon::Question, kBoxTitle) != msgbox::IdYes) return false;
    m_partialCase = true;
  }
  return true;
}

}  // namespace pickup
