/*
 * Turns the profile's stored column values into four editable groups and back into values. The
 * constructor builds one choice list, price codes first and rules after them, and finds each
 * stored value's place in it. KindOf and ChoiceOfKind translate between list positions and rule
 * letters, so both depend on m_codes and the order of kRules. OnOK checks the groups, then stores
 * what Values makes of them.
 */
#include "priceconfigmodel.h"

#include "msgbox.h"
#include "pricetables.h"
#include "settings.h"

namespace pricebook {

namespace {
// The rules after the price codes, in the list's order.
constexpr struct {
  char kind;
  const char* name;
} kRules[] = {{kCostPlus, "Cost Plus"}, {kPercent, "Percent"}, {kMargin, "Margin"}, {kDefaultPrice, "Default"}};
}  // namespace

CPriceBookConfigModel::CPriceBookConfigModel(const CString& profileSection) : m_profile(profileSection) {
  {
    CPriceCodeDB codes;
    if (codes.Open() == 0) {
      CPriceCode code;
      for (int s = codes.GetFirstRecord(code); s == 0; s = codes.GetNextRecord(code))
        m_choices.push_back(CString::Formatted("%-4.4s - %.25s", code.Code.c_str(), code.Description.c_str()));
    }
  }
  // Marks where the rules begin, so it must be taken before they are added. With two price codes,
  // choice 4 is kRules[2], "Margin".
  m_codes = static_cast<int>(m_choices.size());
  for (const auto& rule : kRules) m_choices.push_back(rule.name);

  std::vector<CString> entries;
  for (int n = 1; n <= kMaxPriceColumns; ++n) entries.push_back(ColumnEntry(n));
  const std::vector<CString> values = settings::GetProfileStrings(PriceBookSection(m_profile), entries, "");
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    PriceColumn column;
    if (!ParsePriceColumn(values[static_cast<size_t>(i)], column)) continue;
    Group& g = m_groups[static_cast<size_t>(i)];
    g.used = true;
    if (column.kind == kMatrixPrice) {
      // Compares the four-character code at the start of the list line, blanks included: "P2  "
      // finds "P2   - CHAIN ACCOUNTS". A code that is not in the list leaves the group ticked with
      // choice -1, and OnOK then asks for a choice.
      for (int c = 0; c < m_codes && g.choice < 0; ++c)
        if (m_choices[static_cast<size_t>(c)].Left(4) == column.text.Left(4)) g.choice = c;
    } else {
      g.choice = ChoiceOfKind(column.kind);
      // "%g" drops trailing zeros, so a stored 20.000000 shows as "20".
      g.markup = CString::Formatted("%g", static_cast<double>(static_cast<float>(column.markup)));
    }
  }
}

char CPriceBookConfigModel::KindOf(int choice) const {
  if (choice < 0 || choice >= static_cast<int>(m_choices.size())) return ' ';
  if (choice < m_codes) return kMatrixPrice;
  return kRules[choice - m_codes].kind;
}

int CPriceBookConfigModel::ChoiceOfKind(char kind) const {
  for (int r = 0; r < static_cast<int>(std::size(kRules)); ++r)
    if (kRules[r].kind == kind) return m_codes + r;
  return -1;
}

// Also true while nothing is chosen (kind ' '), so the markup can be typed before the rule is
// picked.
bool CPriceBookConfigModel::MarkupUsed(int index) const {
  const char kind = KindOf(GetGroup(index).choice);
  return kind != kMatrixPrice;
}

std::array<CString, kMaxPriceColumns> CPriceBookConfigModel::Values() const {
  std::array<CString, kMaxPriceColumns> values;
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    const Group& g = m_groups[static_cast<size_t>(i)];
    const char kind = KindOf(g.choice);
    if (!g.used || kind == ' ') continue;
    if (kind == kMatrixPrice) {
      values[static_cast<size_t>(i)] = FormatPriceColumn(kind, 0.0, m_choices[static_cast<size_t>(g.choice)].Left(4));
      continue;
    }
    double markup = 0.0;
    // A markup that does not parse would leave the slot empty; OnOK refuses such a group before it
    // calls this.
    if (!ParseMarkup(g.markup, markup)) continue;
    // The markup is a float in the dialog.
    values[static_cast<size_t>(i)] = FormatPriceColumn(kind, static_cast<float>(markup));
  }
  return values;
}

// All groups are checked before anything is written, so a refusal in the last one leaves the
// stored values as they were. The first bad group ends the check.
bool CPriceBookConfigModel::OnOK(int* badGroup, int* badControl) {
  for (int i = 0; i < kMaxPriceColumns; ++i) {
    const Group& g = m_groups[static_cast<size_t>(i)];
    if (!g.used) continue;
    auto refuse = [&](int control, const CString& text) {
      msgbox::Show(text, msgbox::Buttons::Ok, msgbox::Icon::Warning);
      if (badGroup) *badGroup = i;
      // A bad markup in the third group (i = 2) gives 1003 + 6 = 1009.
      if (badControl) *badControl = control + 3 * i;
      return false;
    };
    if (KindOf(g.choice) == ' ')
      return refuse(kIdChoiceFirst, CString::Formatted("Choose the price of Price Column %d.", i + 1));
    double markup = 0.0;
    if (MarkupUsed(i) && !ParseMarkup(g.markup, markup)) return refuse(kIdMarkupFirst, "Please enter a number.");
  }
  const std::array<CString, kMaxPriceColumns> values = Values();
  settings::Batch batch;
  for (int i = 0; i < kMaxPriceColumns; ++i)
    settings::WriteProfileString(PriceBookSection(m_profile), ColumnEntry(i + 1), values[static_cast<size_t>(i)]);
  // A failed write leaves *badGroup and *badControl untouched, which lets the caller tell it from
  // a refused entry.
  if (!batch.Commit()) {
    msgbox::Error(CString("The price columns could not be written to ") +
                  CString::FromQString(settings::SettingsFile()) + ".");
    return false;
  }
  return true;
}

}  // namespace pricebook
