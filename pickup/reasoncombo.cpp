#include "reasoncombo.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

namespace pickup {

QComboBox* NewReasonCombo(const std::vector<CString>& entries, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  // What is typed stays a text: the list holds only the offered reasons.
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Typing fills in nothing of its own: a code typed stays as typed.
  combo->setCompleter(nullptr);
  for (const CString& e : entries) combo->addItem(e.ToQString());
  combo->setMinimumContentsLength(20);
  return combo;
}

void ShowReason(QComboBox* combo, const CString& text, int entry) {
  combo->setCurrentIndex(entry);
  combo->setEditText(text.ToQString());
}

}  // namespace pickup
