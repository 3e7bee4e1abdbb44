// The recipient dialog's rules: every recipient of ID.DB, read once the
// database folder is current, split into those the destination text
// chooses and the others, moved between the two lists, and the text the
// chosen ones make.
#pragma once

#include <vector>

#include "cstring.h"
#include "mailid.h"

namespace mail {

// Whether the destination text chooses that id (as stored, with its
// blanks): the whole text, its first entry, its last or one between.
bool IsChosen(const CString& destinations, const CString& id);

class CDestinationSelectionModel {
 public:
  // Reads ID.DB from the current directory in ID order, stopping at the
  // first read that fails; without ID.DB nobody is offered.
  void Load();
  const std::vector<CId>& Recipients() const { return m_recipients; }

  // An entry of a list: the name shown and the recipient it stands for.
  struct Entry {
    CString name;
    int recipient = 0;
  };

  // The dialog opens on that destination text.
  void Init(const CString& destinations);
  const std::vector<Entry>& Available() const { return m_available; }
  const std::vector<Entry>& Chosen() const { return m_chosen; }
  int AvailableSelection() const { return m_availableSel; }
  int ChosenSelection() const { return m_chosenSel; }
  bool AddEnabled() const { return m_addEnabled; }
  bool RemoveEnabled() const { return m_removeEnabled; }

  void SelectAvailable(int row);
  void SelectChosen(int row);
  // ADD (or a double click on the left): the selected entry moves right
  // and is selected there. Nothing without a selection.
  void Add();
  void Remove();
  // OK: the chosen ids in their list order, joined by ",".
  void Ok();
  const CString& Destinations() const { return m_destinations; }

 private:
  static int Insert(std::vector<Entry>& list, const Entry& e);

  std::vector<CId> m_recipients;
  std::vector<Entry> m_available;
  std::vector<Entry> m_chosen;
  int m_availableSel = -1;
  int m_chosenSel = -1;
  bool m_addEnabled = false;
  bool m_removeEnabled = false;
  CString m_destinations;
};

}  // namespace mail
