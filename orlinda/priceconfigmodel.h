// The rules of the price column dialog: four groups "Price Column 1" to
// "Price Column 4", each a "Use Column" box, a choice of the price codes of
// PRICECD.DB followed by "Cost Plus", "Percent", "Margin" and "Default", and
// a markup; what the profile's values show when it opens and what OK
// writes. The stored slots are shown as they are (not compacted).
#pragma once

#include <array>
#include <vector>

#include "cstring.h"
#include "pricecolumns.h"

namespace pricebook {

class CPriceBookConfigModel {
 public:
  // The control ids of the dialog's layout: a group's box, choice and
  // markup are kIdUseFirst, kIdChoiceFirst and kIdMarkupFirst plus three
  // times its index.
  enum ControlId { kIdOk = 1, kIdCancel = 2, kIdUseFirst = 1001, kIdChoiceFirst = 1002, kIdMarkupFirst = 1003 };

  struct Group {
    bool used = false;
    int choice = -1;  // index into Choices(), -1 none
    CString markup;   // as typed
  };

  // Reads PRICECD.DB (none when it cannot be opened) and the profile's four
  // values.
  explicit CPriceBookConfigModel(const CString& profileSection);

  // "%-4.4s - %.25s" of each price code in code order, then the four rules.
  const std::vector<CString>& Choices() const { return m_choices; }
  const Group& GetGroup(int index) const { return m_groups.at(static_cast<size_t>(index)); }
  // Whether a group's markup means anything (not for a price code).
  bool MarkupUsed(int index) const;

  void SetUsed(int index, bool used) { m_groups.at(static_cast<size_t>(index)).used = used; }
  void SetChoice(int index, int choice) { m_groups.at(static_cast<size_t>(index)).choice = choice; }
  void SetMarkup(int index, const CString& text) { m_groups.at(static_cast<size_t>(index)).markup = text; }

  // The four values OK writes: a ticked group's rule and markup, or "B " and
  // its price code; an unticked one empty.
  std::array<CString, kMaxPriceColumns> Values() const;
  // OK: checks every ticked group (a choice, and a markup that is a
  // number, each with a message) and writes the four values in one
  // rewrite of the settings file. false keeps the dialog open; *badGroup
  // and *badControl then name the group and the control to go back to.
  bool OnOK(int* badGroup = nullptr, int* badControl = nullptr);

 private:
  // The kind a choice stands for: 'B' for a price code.
  char KindOf(int choice) const;
  int ChoiceOfKind(char kind) const;

  CString m_profile;
  std::vector<CString> m_choices;
  int m_codes = 0;  // the first m_codes choices are price codes
  std::array<Group, kMaxPriceColumns> m_groups;
};

}  // namespace pricebook
