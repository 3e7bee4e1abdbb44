/*
 * Turns the stored text of each field's layout into an ordered column list, and layout values back
 * into text. LoadColumnList reads a display's section in one call, drops the empty values and
 * hands the rest to BuildColumnList, which parses each one and inserts it by sequence. Parsing and
 * formatting share one layout of five numbers and a label, so a change to one needs the same
 * change to the other. The only state kept between calls is a constant list of entry names.
 */
#include "displaylayout.h"

#include <algorithm>
#include <cstdio>

#include "settings.h"

namespace displaylayout {

namespace {

// Indexed by display number. The names are also part of the settings section names, so a changed
// spelling would no longer find the layouts stored under the old one.
constexpr const char* kDisplayNames[kDisplayCount] = {
    "Order List",
    "Detailed Order Guide",
    "Order Guide Summary",
    "Detailed Historical Order",
    "Historical Order Summary",
    "Pickup List",
    "Pickup Detailed Entry",
    "Pickup Summary Display",
    "Price Book Main Display",
    "Customer Item History Display",
    "Inventory Level Entry Display",
    "Par Level Entry Display",
};

// Indexed by field number, the same number that FieldEntry puts in the stored entry name, so the
// order must not change. A list shorter than kFieldCount would still compile and leave null
// pointers at its end.
constexpr const char* kFieldNames[kFieldCount] = {
    "Current Line Number",
    "Item ID (item # + suffix)",
    "Description",
    "Unit name",
    "Price",
    "Price code",
    "Tax status",
    "YTD quantity",
    "LYTD quantity",
    "Last invoice # + margin pct.",
    "Last date item was sold",
    "Salesman cost",
    "Salesman cost change",
    "Date of next cost change",
    "Percent of next cost change",
    "Pack size",
    "Quantity Available",
    "Quantity ordered",
    "Quantity shipped (*)",
    "Quantity backordered (*)",
    "Extension",
    "Last invoice number",
    "Item # (Cust # in order list)",
    "Order status (^)",
    "Quantity 1 week ago",
    "Quantity 2 weeks ago",
    "Quantity 3 weeks ago",
    "Quantity 4 weeks ago",
    "Quantity 5 weeks ago",
    "Quantity 6 weeks ago",
    "Weight ordered/shipped",
    "Comments for this line",
    "Substitution flag",
    "Reason (*)",
    "Encoded salesman cost",
    "Brand",
    "Office Cost",
    "Encoded Office Cost",
    "Current Off Margin",
    "Current Encoded Off Margin",
    "Current Sls Margin",
    "Current Encoded Sls Margin",
    "Price @ Selected Price Code",
    "Item number",
    "Year to date pieces",
    "Last year total pieces",
    "Year to date purchases",
    "Last year total purchases",
    "Pieces bought this month",
    "Pieces bought last month",
    "Pieces bought 2 months ago",
    "Pieces bought 3 months ago",
    "Pieces bought 4 months ago",
    "Pieces bought 5 months ago",
    "Pieces bought 6 months ago",
    "$ bought this month",
    "$ purchased last month",
    "$ purchased 2 months ago",
    "$ purchased 3 months ago",
    "$ purchased 4 months ago",
    "$ purchased 5 months ago",
    "$ purchased 6 months ago",
    "Stock Status",
    "Last Price Paid",
    "Invoice Cost",
    "Par Level",
    "Last Inventory Qty",
    "Last Inventory Date",
    "Encoded Minimum Sales Price",
    "Sub Available?",
    "Manufacturer Item #",
    "Suplemental Price 1",
    "Suplemental Price 2",
    "Alternate Description",
    "Kosher Flag",
    "Default Matrix Price",
    "Average Weekly Movement",
    "Average Selling Price",
};

// The closing blank separates the numbers from the label and counts towards the length: "1 10 0 5
// 0 " takes 11 characters, which leaves 79 - 11 = 68 for the label.
CString NumbersOf(const LayoutValue& v) {
  return CString::Formatted("%d %d %u %d %d ", v.shown, v.width, v.alignment, v.sequence, v.newLine);
}

}  // namespace

const char* DisplayName(int display) { return display >= 0 && display < kDisplayCount ? kDisplayNames[display] : ""; }

const char* FieldName(int field) { return field >= 0 && field < kFieldCount ? kFieldNames[field] : ""; }

CString DisplaySection(int display) { return CString("Displays\\") + DisplayName(display); }
CString DefaultsSection(int display) { return CString("Defaults\\") + DisplayName(display); }
CString FieldEntry(int field) { return CString::Formatted("Item%d", field); }

// The entry names are built once, in field order, so that the position of a string in the result
// is its field number; LoadColumnList indexes it that way.
std::vector<CString> ReadLayoutValues(const CString& section) {
  static const std::vector<CString> entries = [] {
    std::vector<CString> names;
    for (int field = 0; field < kFieldCount; ++field) names.push_back(FieldEntry(field));
    return names;
  }();
  return settings::GetProfileStrings(section, entries, "");
}

bool ParseLayoutValue(const CString& value, LayoutValue& out) {
  out = LayoutValue();
  int shown = 0, width = 0, sequence = 0, newLine = 0, labelAt = -1;
  unsigned alignment = 0;
  char first[2] = {};
  // %n marks where the label begins, so that a label which repeats one of
  // the numbers before it, or holds blanks, is read from its own place.
  const int read = std::sscanf(value.c_str(), "%d %d %u %d %d %n%1s", &shown, &width, &alignment, &sequence, &newLine,
                               &labelAt, first);
  // An empty value makes sscanf return EOF, which is negative, so the test is for less than 1 and
  // not for 0.
  if (read < 1) return false;
  out.shown = shown;
  if (read >= 2) out.width = width;
  if (read >= 3) out.alignment = alignment;
  if (read >= 4) out.sequence = sequence;
  if (read >= 5) out.newLine = newLine;
  // %n is not counted, so a sixth item means that %1s found a non-blank character and there is a
  // label. For "1 10 0 5 0 Unit 2" labelAt is 11 and the label is "Unit 2".
  if (read >= 6 && labelAt >= 0) {
    out.label = value.Mid(labelAt);
    out.label.TrimRight("\r\n");
  }
  return true;
}

int MaxLabelLength(const LayoutValue& value) { return std::max(0, kMaxValueLength - NumbersOf(value).GetLength()); }

// Only the label is ever cut; the numbers are kept whole.
CString FormatLayoutValue(const LayoutValue& value) {
  return NumbersOf(value) + value.label.Left(MaxLabelLength(value));
}

std::vector<CDataColumn> BuildColumnList(const std::map<int, CString>& values, int costLevel, int display,
                                         HiddenFieldBreaks breaks) {
  std::vector<CDataColumn> list;
  // The map runs in ascending field number, which is what keeps columns of equal sequence in field
  // order.
  for (const auto& [field, value] : values) {
    if (field < 0 || field >= kFieldCount || value.IsEmpty()) continue;
    const bool allowed = IsColumnAvailable(costLevel, field, display);
    if (!allowed && breaks == HiddenFieldBreaks::Drop) continue;
    LayoutValue v;
    if (!ParseLayoutValue(value, v) || v.shown == 0) continue;
    size_t at = 0;
    while (at < list.size() && list[at].m_DisplayOrder <= v.sequence) ++at;
    if (v.newLine != 0) {
      CDataColumn lineBreak(kLineBreakField, 6, 0, CString());
      lineBreak.m_DisplayOrder = v.sequence;
      // The break goes in at the position found and the increment moves the column to just behind
      // it. With field 2 in the list at sequence 1, field 3 at sequence 1 with a new line gives 2,
      // break, 3.
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at++), lineBreak);
    }
    // A field that is not allowed gets this far only under Keep, after its line break has been
    // placed.
    if (!allowed) continue;
    CDataColumn column(field, v.alignment, v.width, v.label);
    column.m_DisplayOrder = v.sequence;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), column);
  }
  return list;
}

std::vector<CDataColumn> LoadColumnList(int costLevel, int display, HiddenFieldBreaks breaks) {
  std::vector<CString> stored = ReadLayoutValues(DisplaySection(display));
  std::map<int, CString> values;
  for (int field = 0; field < kFieldCount; ++field) {
    // Under Keep the value of a field that is not allowed is passed on, because BuildColumnList
    // needs its sequence and new-line flag.
    if (breaks == HiddenFieldBreaks::Drop && !IsColumnAvailable(costLevel, field, display)) continue;
    if (!stored[static_cast<size_t>(field)].IsEmpty()) values[field] = std::move(stored[static_cast<size_t>(field)]);
  }
  return BuildColumnList(values, costLevel, display, breaks);
}

}  // namespace displaylayout
