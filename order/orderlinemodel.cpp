/*
 * Decides which fields of an order line can be edited, where Enter leads, and what a price check
 * or an OK does to the line. The constructor copies the line and works out the rules and starting
 * texts once, from the cost level and the special-order flag. A price check on a special line
 * reads its costs from m_text, so the caller must first store the current texts through
 * SetFieldText. Edits reach the copied line only in OnOK, after the quantity has passed.
 */
#include "orderlinemodel.h"

#include <cstdlib>

#include "msgbox.h"
#include "valuehelpers.h"

// strtod takes the longest leading number and ignores the rest: "12.5x" gives 12.5, and "1.2.3",
// which a digits-and-point filter lets through, gives 1.2.
float ParseAmount(const CString& text) {
  CString t = text;
  t.Trim();
  if (t.IsEmpty()) return 0.0f;
  return static_cast<float>(std::strtod(t.c_str(), nullptr));
}

COrderLineModel::COrderLineModel(const CLineItem& line, Context context)
    : m_line(line), m_context(std::move(context)), m_special(line.m_specialOrderItem) {
  const int level = m_context.costLevel;
  FieldRule& desc = m_rules[kDescription];
  desc.readOnly = !m_special;
  desc.enterGoesTo = kQuantity;

  FieldRule& qty = m_rules[kQuantity];
  qty.readOnly = false;
  qty.numbersOnly = level <= 0;
  // At level 0 the price is read-only, so Enter leads back to the quantity itself.
  qty.enterGoesTo = level > 0 ? kPrice : kQuantity;

  FieldRule& price = m_rules[kPrice];
  // A line with m_pricingResultFlag set needs allowContractEdit as well as a cost level above 0.
  price.readOnly = !(level > 0 && (m_context.allowContractEdit || !line.m_pricingResultFlag));
  price.numbersOnly = true;
  price.enterGoesTo = level > 0 && m_special ? kSalesmanCost : kComment;

  // A cost the user may not see is not typed into either: its field is empty,
  // and taking it on OK would wipe the line's cost.
  FieldRule& sc = m_rules[kSalesmanCost];
  sc.readOnly = !(m_special && SalesmanCostShown());
  sc.numbersOnly = true;
  sc.enterGoesTo = level > 1 && !m_special ? kOfficeCost : kComment;

  FieldRule& oc = m_rules[kOfficeCost];
  oc.readOnly = !(m_special && OfficeCostShown());
  oc.numbersOnly = true;
  oc.enterGoesTo = level > 0 ? kComment : kNone;

  FieldRule& comment = m_rules[kComment];
  comment.readOnly = false;
  comment.enterGoesTo = kNone;

  m_text[kDescription] = m_line.m_description;
  m_text[kQuantity] = CString::Formatted("%d", m_line.m_quantityOrdered);
  m_text[kPrice] = CString::Formatted("%.2f", static_cast<double>(m_line.m_price));
  if (SalesmanCostShown()) {
    const float cost = m_line.GetSalesmanCost(true);
    // A special line's cost is parsed back on OK, so it must be a plain number; on other lines the
    // text is never read back and may be a code.
    m_text[kSalesmanCost] =
        m_special ? CString::Formatted("%.2f", static_cast<double>(cost)) : FormatCostCode(cost, true, false);
  }
  if (OfficeCostShown()) {
    const float cost = m_line.GetOfficeCost(true);
    m_text[kOfficeCost] =
        m_special ? CString::Formatted("%.2f", static_cast<double>(cost)) : FormatCostCode(cost, true, false);
  }
  m_text[kComment] = m_line.m_comment;
}

CString COrderLineModel::ItemLabel() const {
  CString number = m_line.m_itemKey.Left(12);
  number.Trim();
  return CString::Formatted("%.12s %c", number.c_str(), m_line.m_catchWeight ? 'r' : ' ');
}

bool COrderLineModel::AcceptsChar(Field f, char c) const {
  if (f < 0 || f >= kFieldCount || !m_rules[f].numbersOnly) return true;
  // Without the cast, a char above 127 could be negative where char is signed and pass as a
  // control character.
  const auto u = static_cast<unsigned char>(c);
  return (c >= '0' && c <= '9') || c == '.' || u < 32 || u == 127;
}

bool COrderLineModel::OnKillFocusPrice(const CString& priceText, bool modified, CString& shownText) {
  shownText = priceText;
  if (!modified) return true;
  ++m_validateCalls;
  float price = ParseAmount(priceText);
  float sc, oc;
  if (m_special) {
    sc = SalesmanCostShown() ? ParseAmount(m_text[kSalesmanCost]) : m_line.m_salesmanCost;
    oc = OfficeCostShown() ? ParseAmount(m_text[kOfficeCost]) : m_line.m_officeCost;
  } else {
    sc = m_line.GetSalesmanCost(true);
    oc = m_line.GetOfficeCost(true);
  }
  const float ic = m_line.GetInvoiceCost(true);
  // validate may replace price through its reference. An accepted "5" stays as typed, but one
  // replaced by 5.25 is shown as "5.25".
  const float typed = price;
  const bool ok = !m_context.validate ||
                  m_context.validate(price, sc, oc, ic, m_special, m_line.m_alternateCost, m_line.m_minimumSalesPrice);
  if (ok && price != typed) shownText = CString::Formatted("%.2f", static_cast<double>(price));
  return ok;
}

bool COrderLineModel::OnOK(const CString (&texts)[kFieldCount]) {
  CString q = texts[kQuantity];
  q.Trim();
  char* end = nullptr;
  const long quantity = q.IsEmpty() ? -1 : std::strtol(q.c_str(), &end, 10);
  // end stops at the first character that is not part of the number, so "12a" is refused rather
  // than read as 12.
  if (q.IsEmpty() || (end && *end) || quantity < 0 || quantity > 999) {
    msgbox::Show("Please enter an integer between 0 and 999.", msgbox::Buttons::Ok, msgbox::Icon::Warning);
    return false;
  }
  for (int f = 0; f < kFieldCount; ++f) m_text[f] = texts[f];
  if (m_special) {
    m_line.m_description = CString(texts[kDescription]).MakeUpper();
    if (SalesmanCostShown()) m_line.m_salesmanCost = ParseAmount(texts[kSalesmanCost]);
    if (OfficeCostShown()) m_line.m_officeCost = ParseAmount(texts[kOfficeCost]);
  }
  // A read-only price is not parsed back, which keeps the line's price from being cut to the two
  // decimals shown.
  if (m_context.costLevel > 0 && !m_rules[kPrice].readOnly) m_line.m_price = ParseAmount(texts[kPrice]);
  m_line.m_quantityOrdered = static_cast<int>(quantity);
  m_line.m_comment = CString(texts[kComment]).MakeUpper();
  return true;
}
