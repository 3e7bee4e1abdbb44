/*
 * Keeps the beep, the link opener and the installed dialogs in function statics that the
 * installers set and each use reads again. AddItemToHost goes from the item to its unit and the
 * unit's record, and calls the host only when all three have passed. Notes run through
 * SplitNoteLinks into NotesToHtml, and a clicked link comes back through OpenNoteLink, which tests
 * it once more.
 */
#include "itemcommon.h"

#include <QUrl>

#include "headertables.h"
#include "item.h"
#include "itemunit.h"
#include "msgbox.h"

namespace vitrel {
namespace {
// As a function static the slot exists however early it is set; while it is empty, Beep does
// nothing.
std::function<void()>& Beeper() {
  static std::function<void()> b;
  return b;
}
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> o;
  return o;
}
const char* const kLinkStarts[] = {"http://", "https://", "mailto:"};
}  // namespace

void Beep() {
  if (Beeper()) Beeper()();
}
void SetBeeper(std::function<void()> beeper) { Beeper() = std::move(beeper); }

int VitrelBox(const CString& text, int icon) {
  return msgbox::Show(text, msgbox::Buttons::Ok, static_cast<msgbox::Icon>(icon), vitrel::BoxTitle());
}

bool IsUnitGiven(const CString& unit) { return !unit.IsEmpty() && unit != "   "; }

AddResult AddItemToHost(const CString& itemNo, const CSharedAsker& host, const UnitChooser& choose,
                        bool beepOnMissing) {
  CItem item;
  {
    // The scope ends the table object before the unit question, which may wait long for the user.
    CItemDB items;
    if (items.Open() != 0 || items.GetRecord(item, itemNo) != 0) {
      if (beepOnMissing) Beep();
      return AddResult::NoItem;
    }
  }
  CString unit = item.Units[0];
  // Without a chooser the unit stays empty and counts as none chosen.
  if (IsUnitGiven(item.Units[1])) unit = choose ? choose(item) : CString();
  if (unit.IsEmpty()) {
    if (beepOnMissing) Beep();
    return AddResult::NoUnit;
  }
  CItemUnit record;
  {
    CItemUnitDB units;
    if (units.Open() != 0 || units.GetRecord(record, itemNo, unit) != 0) {
      VitrelBox("Error Reading from Unit Database", static_cast<int>(msgbox::Icon::Error));
      return AddResult::UnitUnreadable;
    }
  }
  if (!record.SellingUnit) {
    Beep();
    VitrelBox(unit + " is not a selling unit for " + itemNo, static_cast<int>(msgbox::Icon::Information));
    return AddResult::NotSelling;
  }
  host.AddItem(itemNo, unit);
  return AddResult::Sent;
}

bool IsOpenableLink(const QString& link) {
  // Strict mode makes QUrl refuse malformed text instead of repairing it.
  const QUrl url(link, QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == "http" || scheme == "https") return !url.host().isEmpty();
  if (scheme == "mailto") return !url.path().isEmpty();
  return false;
}

std::vector<NoteSegment> SplitNoteLinks(const QString& notes) {
  std::vector<NoteSegment> out;
  auto addText = [&](const QString& t) {
    if (t.isEmpty()) return;
    if (!out.empty() && !out.back().link)
      out.back().text += t;
    else
      out.push_back({t, false});
  };
  qsizetype at = 0, plainFrom = 0;
  while (at < notes.size()) {
    const bool boundary = at == 0 || notes[at - 1].isSpace() || QString("(<\"'").contains(notes[at - 1]);
    qsizetype startLen = 0;
    if (boundary)
      for (const char* s : kLinkStarts)
        if (notes.mid(at, static_cast<qsizetype>(qstrlen(s))).compare(QLatin1String(s), Qt::CaseInsensitive) == 0)
          startLen = static_cast<qsizetype>(qstrlen(s));
    if (startLen == 0) {
      ++at;
      continue;
    }
    qsizetype end = at;
    while (end < notes.size() && !notes[end].isSpace() && notes[end] != '<' && notes[end] != '>' &&
           notes[end] != '"')
      ++end;
    // Punctuation that closes a sentence is not part of the link.
    while (end > at + startLen && QString(".,;:!?)'").contains(notes[end - 1])) --end;
    const QString candidate = notes.mid(at, end - at);
    if (end > at + startLen && IsOpenableLink(candidate)) {
      addText(notes.mid(plainFrom, at - plainFrom));
      out.push_back({candidate, true});
      plainFrom = end;
      at = end;
    } else {
      // A refused candidate is stepped over whole and stays plain text, since plainFrom has not
      // moved.
      at = end > at ? end : at + 1;
    }
  }
  addText(notes.mid(plainFrom));
  return out;
}

QString NotesToHtml(const CString& notes) {
  QString html;
  for (const NoteSegment& s : SplitNoteLinks(notes.ToQString())) {
    const QString shown = s.text.toHtmlEscaped();
    // The arg() with two arguments fills both places in one pass, so a "%20" in a link is not
    // taken for a place marker.
    if (s.link)
      html += QStringLiteral("<a href=\"%1\">%2</a>").arg(shown, shown);
    else
      html += shown;
  }
  // CR LF goes first; otherwise each CR would be left standing before its break.
  html.replace("\r\n", "<br>");
  html.replace("\n", "<br>");
  return "<span style=\"white-space: pre-wrap\">" + html + "</span>";
}

bool OpenNoteLink(const QString& link) {
  if (!IsOpenableLink(link) || !Opener()) return false;
  return Opener()(link);
}
void SetLinkOpener(std::function<bool(const QString&)> opener) { Opener() = std::move(opener); }

}  // namespace vitrel

#include <stdexcept>

#include "itemdialogs.h"

namespace vitrel {
namespace {
// The pointer is only borrowed, so the installed object must outlive every use.
CItemDialogsUi*& InstalledItemDialogs() {
  static CItemDialogsUi* ui = nullptr;
  return ui;
}
}  // namespace

CItemDialogsUi& ItemDialogs() {
  if (!InstalledItemDialogs()) throw std::runtime_error("no item dialogs installed");
  return *InstalledItemDialogs();
}
void InstallItemDialogs(CItemDialogsUi* ui) { InstalledItemDialogs() = ui; }
}  // namespace vitrel
