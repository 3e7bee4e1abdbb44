/*
 * Calculates a centred popup's position and the About box's texts as plain values, without needing
 * a window.
 */
#include "popupmodel.h"

#include <algorithm>

#include "valuehelpers.h"

namespace framework {

QPoint CentredPosition(const QRect& popup, const QRect& parent) {
  // Window rectangles are right and bottom exclusive.
  const int left = parent.left(), right = parent.left() + parent.width();
  const int top = parent.top(), bottom = parent.top() + parent.height();
  // Adding 1 rounds an odd gap up: a parent from 100 to 500 and a popup 201 wide give 400 / 2 =
  // 200.
  const int x = (left + right - popup.width() + 1) / 2;
  const int y = (top + bottom - popup.height() + 1) / 2;
  return {std::max(x, 0), std::max(y, 0)};
}

CAboutModel::CAboutModel(const CString& programName) {
  caption = "About " + programName;
  text = programName + " Version " + VersionText();
}

CString CAboutModel::VersionText() {
  const int version = GetProgramVersion();
  // The high byte is the major number, the low byte the minor: 0x0404 gives "4.04".
  return CString::Formatted("%d.%02d, Build %d", version >> 8, version & 0xff, GetProgramBuild());
}

}  // namespace framework
