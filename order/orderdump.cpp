// The order summary text: 80 columns, pages of LinesPerPage lines with a
// head, the item lines and a footer with the totals and the ship date.
#include <algorithm>
#include <cstdio>
#include <string>

#include "orderdoc.h"
#include "settings.h"
#include "tamsel.h"

namespace {

constexpr int kWidth = 80;
// The lines of a page around its items: blank lines, head, heading,
// underline, rule and footer.
constexpr int kPageFrame = 14;

// Places text so that it starts in column `from` (from 1) of the line.
void PutFrom(std::string& line, int from, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t at = static_cast<size_t>(from - 1) + i;
    if (at < line.size()) line[at] = text[i];
  }
}
// Places text so that it ends in column `to`.
void PutEnding(std::string& line, int to, const std::string& text) {
  PutFrom(line, std::max(1, to - static_cast<int>(text.size()) + 1), text);
}
void PutCentred(std::string& line, const std::string& text) {
  PutFrom(line, (kWidth - static_cast<int>(text.size())) / 2 + 1, text);
}
std::string Format(const char* fmt, double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, value);
  return buf;
}
// " 1.00 " when 0 or more, "(1.00)" of the absolute value when negative.
std::string Signed(double value) { return value >= 0 ? Format(" %3.2f ", value) : Format("(%3.2f)", -value); }
// "$" in the first column, the amount ending in the last.
std::string Money(int width, const std::string& amount) {
  std::string f(static_cast<size_t>(width), ' ');
  PutEnding(f, width, amount);
  f[0] = '$';
  return f;
}
std::string Trimmed(const CString& s) {
  std::string t = s.c_str();
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

}  // namespace

CString COrderDoc::DumpText() {
  const CString generic = ProfileLocation() + "Generic";
  const int linesPerPage = settings::GetProfileInt(generic, "LinesPerPage", 62);
  // A short page still carries one item line: otherwise no item would be
  // printed at all.
  const int perPage = std::max(1, linesPerPage - kPageFrame);
  const int count = m_order.GetItemCount();
  const int pages = count <= 0 ? 1 : (count - 1) / perPage + 1;

  std::string h0(kWidth, ' '), h1(kWidth, ' '), h2(kWidth, ' '), footer(kWidth, ' ');
  PutFrom(h0, 1, settings::GetProfileString(generic, "LaptopId", "").c_str());
  PutCentred(h0, settings::GetProfileString(generic, "CompanyName", "").c_str());
  const char* word = "HISTORICAL";
  if (IsOrderEditable())
    word = m_order.Status == 'Y'   ? "NOT-TRANSMITED"
           : m_order.Status == 'N' ? "TRANSMITED"
           : m_order.Status == 'H' ? "ON HOLD"
                                   : "CONFIRMED";
  PutFrom(h1, 1, word);
  PutCentred(h1, "Order Summary for " + Trimmed(m_customer.Name));
  PutEnding(h1, 80, qclock::FormatLocal(qclock::Now(), "%m/%d/%y"));
  PutEnding(h2, 80, qclock::FormatLocal(qclock::Now(), "%H:%M:%S"));
  PutFrom(footer, 1, "Merch: $    9.99  TX: $");
  PutEnding(footer, 17, Signed(GetMerchandiseTotal(false)));
  PutEnding(footer, 33, Signed(GetTaxTotal()));
  PutEnding(footer, 80, "Ship Date: " + qclock::FormatLocal(m_order.ShipDate, "%A, %B %d, %Y"));

  std::string out;
  int next = 0;
  for (int page = 1; page <= pages; ++page) {
    std::string head = h0;
    PutFrom(head, 67, std::string(13, ' '));
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "Page %d of %d", page, pages);
    PutEnding(head, 80, pageText);
    out += "\n\n" + head + "\n" + h1 + "\n" + h2 + "\n\n";
    out += "Item #        Description                    Unt   Price  Cde Tx  Qty Extension\n";
    out += "------------- ------------------------------ --- -------- --- -- ---- ---------\n\n";
    for (int n = 0; n < perPage; ++n, ++next) {
      CLineItem* row = next < count ? RowOfOrderLine(next) : nullptr;
      if (!row) {
        out += "\n";
        continue;
      }
      Priced(*row);
      double extension = static_cast<double>(row->m_price) * row->m_quantityOrdered;
      if (row->m_catchWeight)
        extension = IsOrderEditable() ? static_cast<double>(row->m_price) * row->m_weight * row->m_quantityOrdered
                                      : static_cast<double>(row->m_price) * row->m_weight;
      char line[256];
      std::snprintf(line, sizeof line, "%-13.13s %-30.30s %3.3s %8.8s %3.3s  %c %4d %s", row->GetItemNumber().c_str(),
                    row->m_description.c_str(), row->m_itemKey.Mid(12).c_str(),
                    Money(8, Format("%3.2f", row->m_price)).c_str(), row->GetPriceCode().c_str(),
                    row->m_taxable ? 'Y' : 'N', row->m_quantityOrdered, Money(10, Signed(extension)).c_str());
      out += std::string(line).substr(0, kWidth) + "\n";
    }
    out += "\n" + std::string(78, '-') + "\n" + footer;
    if (page < pages) out += "\f";
  }
  return CString(out.c_str());
}

void COrderDoc::OnDump() {
  CString path;
  if (!m_ports.chooseDumpFile || !m_ports.chooseDumpFile(path)) return;
  FILE* f = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened yields nothing, as the user chose no file.
  if (!f) return;
  const CString text = DumpText();
  std::fwrite(text.c_str(), 1, static_cast<size_t>(text.GetLength()), f);
  std::fclose(f);
}
