// Where the suite's dialogs open: centred over their owner's window (else the
// active window, else the program's main window, else the screen), and never
// past the screen's edges, so never left of or above its origin.
#pragma once

class QWidget;

namespace qdialogs {

void CentreOverOwner(QWidget& dialog);
// The window a dialog without a shown owner opens over: the active window,
// else the program's main window (its first shown top-level window that is
// not a dialog); null when there is none.
QWidget* MainWindowFor(const QWidget& dialog);

}  // namespace qdialogs
