// What the item dialogs share: the beep, the library's message box, the
// note links and how an item is added to the host's open order.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "asker.h"
#include "cstring.h"

class CItem;

namespace vitrel {

// The warning beep of the dialogs; the dialogs library installs the desktop's
// beep, tests count them.
void Beep();
void SetBeeper(std::function<void()> beeper);

// A box of the library: its caption is the library's name.
int VitrelBox(const CString& text, int icon);  // icon: msgbox::Icon

// A unit of an item that is there: neither empty nor three blanks.
bool IsUnitGiven(const CString& unit);

// The unit selection (three buttons, one per unit of the item): the unit
// chosen, or empty when it was cancelled. The view supplies it.
using UnitChooser = std::function<CString(const CItem& item)>;

// Adds an item to the host's open order: its first unit, or the one the
// user picks when it has a second unit; the unit must be a selling unit.
// beepOnMissing: an unknown item or no unit chosen beeps (the item search)
// rather than doing nothing (the item information).
enum class AddResult { Sent, NoItem, NoUnit, UnitUnreadable, NotSelling };
AddResult AddItemToHost(const CString& itemNo, const CSharedAsker& host, const UnitChooser& choose, bool beepOnMissing);

// Notes with their links: only http, https and mailto links are links; any
// other text (file:, javascript:, a program's path) is plain text.
struct NoteSegment {
  QString text;
  bool link = false;
};
std::vector<NoteSegment> SplitNoteLinks(const QString& notes);
bool IsOpenableLink(const QString& link);
// The notes as rich text: every character escaped, the links anchors.
QString NotesToHtml(const CString& notes);
// Opens a clicked link through the installed opener (the desktop's, in the
// dialogs library) when it is one of the openable kinds; false otherwise.
bool OpenNoteLink(const QString& link);
void SetLinkOpener(std::function<bool(const QString&)> opener);

}  // namespace vitrel
