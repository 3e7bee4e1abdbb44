// The reason combo box of the pickup's header and reason dialogs: the
// offered reasons to pick, or a code typed.
#pragma once

#include "cstring.h"

#include <vector>

class QComboBox;
class QWidget;

namespace pickup {
QComboBox* NewReasonCombo(const std::vector<CString>& entries, QWidget* parent);
// Shows the reason text: its entry selected, or the text typed.
void ShowReason(QComboBox* combo, const CString& text, int entry);
}  // namespace pickup
