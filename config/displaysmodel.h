// The rules of the display layout page, free of any window: the entries of
// the display being edited, every edit of the selected entry, the choice of
// another display with its save question, the restore of the defaults, the
// save of the fields the user's cost level allows and the refresh signal to
// the program that reads the display.
//
// The list holds the fields the display may show at the user's cost level:
// the shown ones in ascending sequence, then the others in field order. The
// edits keep it so.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "displaylayout.h"

// One field of the display being edited.
struct CFieldInfo {
  // The field with its name, every number 0 and no label.
  explicit CFieldInfo(int field);

  displaylayout::LayoutValue Value() const;

  int m_field;
  CString m_name;
  int m_shown = 0;
  int m_width = 0;
  unsigned m_alignment = 0;
  int m_sequence = 0;
  CString m_label;
  int m_newLine = 0;
};

// The class of the window that reloads a display after a save: the order
// program's for 0 to 4, the pickup program's for 5 to 7, none (nullptr) for
// the others.
const char* RefreshClassOf(int display);
// Sends WM_REFRESHVIEW to that program's main window when it runs, and
// waits for its answer; false when nobody was signalled.
bool SendRefreshView(int display);

class CConfigDisplaysModel {
 public:
  // The alignment buttons; a stored alignment other than 0 and 6 shows as
  // right.
  enum class Alignment { Left, Center, Right };

  // costLevel: the user's cost level as the price library reports it.
  // refresh: signals the program that reads a display (SendRefreshView).
  struct Ports {
    std::function<int()> costLevel;
    std::function<void(int display)> refresh;
    static Ports Default();
  };

  explicit CConfigDisplaysModel(Ports ports = Ports::Default());

  // The page opens: the display asked for (0 to 11; anything else is 0) is
  // read.
  void Open(int display);
  // Reads the current display into the list, selects row 0 and clears the
  // modified mark.
  void LoadDisplay();

  // --- Events on the selected entry; nothing happens without one. ---
  void SelectRow(int row);  // -1: none
  void SetDisplayed(bool displayed);
  void SetWidth(int width);
  // false when the number is refused: the edit goes back to the entry's
  // sequence.
  bool SetSequence(int sequence);
  void SetAlignment(Alignment alignment);
  void SetNewLine(bool newLine);
  // The label edit lost the focus with this text; a label longer than the
  // value has room for is cut.
  void SetLabel(const CString& label);

  // --- The display, the defaults, the save. ---
  // Another display chosen: with unsaved changes the user is asked whether
  // to save them first.
  void ChooseDisplay(int display);
  // Asks, then copies the installation's defaults over the display's layout
  // (a missing default deletes the value) and reads it again; false when
  // the user said no.
  bool RestoreDefaults();
  // Writes the list as the layout of `display` when it is modified (in one
  // rewrite of the settings file), then signals the program that reads it.
  // false when the settings file could not be written (the user was told,
  // and the changes stay unsaved).
  bool SaveDisplay(int display);
  // The page's apply: saves the current display.
  bool Apply() { return SaveDisplay(m_display); }

  // --- What the page shows. ---
  int Display() const { return m_display; }
  int RowCount() const { return static_cast<int>(m_entries.size()); }
  const CFieldInfo& Entry(int row) const { return m_entries[static_cast<size_t>(row)]; }
  int SelectedRow() const { return m_selected; }
  const CFieldInfo* Selected() const;
  bool IsModified() const { return m_modified; }
  // A row's columns: name, "Enabled" or "Disabled", width ("%4ld"), "Left",
  // "Center" or "Right", sequence ("%4ld"), label.
  std::vector<CString> RowCells(int row) const;
  static Alignment AlignmentOf(unsigned alignment);
  // How long the selected entry's label may be.
  int MaxLabelLength() const;

 private:
  CFieldInfo* SelectedEntry();
  void Move(int from, int to);
  void Changed();

  Ports m_ports;
  int m_display = 0;
  std::vector<CFieldInfo> m_entries;
  int m_selected = -1;
  bool m_modified = false;
};
