// The rules of the framework's popups, apart from their windows: where a
// centred popup goes, when a popup is made afresh and when it is only
// brought forward, the cancelled flag its owner polls, and the About box's
// texts.
#pragma once

#include <QPoint>
#include <QRect>

#include "cstring.h"

namespace framework {

// The top left corner of a popup of the given frame centred on the parent's
// frame: ((left + right - w + 1) / 2, (top + bottom - h + 1) / 2) in integer
// division with right and bottom exclusive, each raised to 0 when negative.
QPoint CentredPosition(const QRect& popup, const QRect& parent);

class CPopupModel {
 public:
  explicit CPopupModel(bool centreOnParent) : m_centre(centreOnParent) {}

  // Show: the cancelled flag is cleared; true when the window must be made
  // (and it then counts as made), false when it exists and only takes the
  // focus.
  bool OnShow() {
    m_cancelled = false;
    if (m_created) return false;
    m_created = true;
    return true;
  }
  // Escape or Cancel: the window is hidden, not destroyed.
  void OnCancel() { m_cancelled = true; }
  // Close: true when there was a window to destroy.
  bool OnClose() {
    const bool had = m_created;
    m_created = false;
    return had;
  }

  bool Created() const { return m_created; }
  bool Cancelled() const { return m_cancelled; }
  bool CentreOnParent() const { return m_centre; }

 private:
  bool m_created = false;
  bool m_centre;
  bool m_cancelled = false;
};

// The About box of a program ("ORDER").
struct CAboutModel {
  explicit CAboutModel(const CString& programName);
  // A box with a caption and a line of the program's own.
  CAboutModel(const CString& ownCaption, const CString& ownText) : caption(ownCaption), text(ownText) {}
  // The suite's version as the box shows it: "4.04, Build 4".
  static CString VersionText();
  CString caption;  // "About ORDER"
  CString text;     // the program and the suite's version
};

}  // namespace framework
