// The display layouts of the suite's configurable line lists: the twelve
// displays and their names, the 78 fields and their names, the stored value
// of one field and the column list a view builds from a display's values.
// Every program that reads or writes a layout goes through this one codec.
//
// A layout lives in the settings section "Displays\<display name>" (the
// installation's default in "Defaults\<display name>"), one value per field
// named "Item<field>", written as "%d %d %u %d %d %s": shown, width in
// characters, alignment (0 left, 2 right, 6 centred), sequence among the
// shown columns, new-line flag and the label, which is the rest of the value
// (leading blanks skipped) and may hold blanks or be empty. A value is at
// most 79 characters; a missing or empty value is a field not shown.
#pragma once

#include <map>
#include <vector>

#include "cstring.h"
#include "valuehelpers.h"

namespace displaylayout {

constexpr int kDisplayCount = 12;  // displays 0 to 11
constexpr int kFieldCount = 78;    // fields 0 to 77
// The column id of a line break in a column list; never stored.
constexpr int kLineBreakField = 78;
constexpr int kMaxValueLength = 79;

// The displays by number, as their names form the sections.
enum Display : int {
  kOrderList = 0,
  kDetailedGuide = 1,
  kGuideSummary = 2,
  kDetailedHistorical = 3,
  kHistoricalSummary = 4,
  kPickupList = 5,
  kPickupDetailed = 6,
  kPickupSummary = 7,
  kPriceBook = 8,
  kCustomerItemHistory = 9,
  kInventoryLevels = 10,
  kParLevels = 11,
};

// "Order List", ... "Par Level Entry Display"; "" outside 0 to 11.
const char* DisplayName(int display);
// The editor's name of a field ("Current Line Number", ...); "" outside 0
// to 77.
const char* FieldName(int field);
// "Displays\<name>" and "Defaults\<name>".
CString DisplaySection(int display);
CString DefaultsSection(int display);
// "Item<field>", the field number without leading zeros.
CString FieldEntry(int field);

// The 78 stored values of a section ("Displays\<name>" or
// "Defaults\<name>") by field number, empty where there is none, read from
// one state of the settings file.
std::vector<CString> ReadLayoutValues(const CString& section);

// One stored field value.
struct LayoutValue {
  int shown = 0;  // readers take any non-zero as shown
  int width = 0;
  unsigned alignment = 0;
  int sequence = 0;
  int newLine = 0;
  CString label;

  friend bool operator==(const LayoutValue&, const LayoutValue&) = default;
};

// Reads a stored value. A value of fewer than five numbers keeps the numbers
// read before the first that is not one, with an empty label; false when not
// even the shown flag can be read (out is then all zero).
bool ParseLayoutValue(const CString& value, LayoutValue& out);
// The value as stored; a label that would take it past 79 characters is cut
// to what fits.
CString FormatLayoutValue(const LayoutValue& value);
// How many characters of label fit beside the value's numbers.
int MaxLabelLength(const LayoutValue& value);

// What becomes of the line break of a field the cost level may not show:
// the order view keeps it (its rows keep their shape), the other readers
// never read such a field.
enum class HiddenFieldBreaks { Drop, Keep };

// The ordered column list of a display from its stored values (field number
// -> value): each shown field becomes a column placed after every column of
// an equal or smaller sequence (so equal sequences stay in field order),
// preceded by a line-break column (field 78, centred, width 0, no caption)
// when its new-line flag is set. Fields the cost level may not show in the
// display make no column.
std::vector<CDataColumn> BuildColumnList(const std::map<int, CString>& values, int costLevel, int display,
                                         HiddenFieldBreaks breaks);
// The same from the settings section "Displays\<name>".
std::vector<CDataColumn> LoadColumnList(int costLevel, int display, HiddenFieldBreaks breaks);

}  // namespace displaylayout
