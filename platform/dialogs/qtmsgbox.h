// The Qt message box behind msgbox::Show: the default of every program and
// dialog library. Rule libraries only see msgbox.h and never link this.
#pragma once

#include "msgbox.h"

namespace msgbox {

// Makes the modal Qt box the default of the process (until another default
// is set). Every program and dialog library calls it once at start: linking
// alone does nothing (and the linker drops a library that nothing calls).
void UseQtMessageBoxes();

// The modal Qt box over the active window; without a QApplication the text
// goes to standard error and the first button answers.
int ShowQtMessageBox(const Request& request);

}  // namespace msgbox
