// Where the suite's dialogs open: centred over their owner's window (else the
// active window, else the screen), and never past the screen's edges, so
// never left of or above its origin.
#pragma once

class QWidget;

namespace qdialogs {

void CentreOverOwner(QWidget& dialog);

}  // namespace qdialogs
