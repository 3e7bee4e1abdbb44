// The price column dialog: a thin view over CPriceBookConfigModel, four
// groups of a "Use Column" box, the price choice and the markup. Each
// control's object name is "id<number>" after its control id.
#pragma once

#include <QDialog>
#include <array>

#include "priceconfigmodel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class CPriceBookConfigDlg : public QDialog {
  Q_OBJECT
 public:
  CPriceBookConfigDlg(const CString& profileSection, QWidget* parent = nullptr);

  const pricebook::CPriceBookConfigModel& Model() const { return m_model; }

  void accept() override;

 private:
  void ShowGroup(int index);

  pricebook::CPriceBookConfigModel m_model;
  std::array<QCheckBox*, pricebook::kMaxPriceColumns> m_use{};
  std::array<QComboBox*, pricebook::kMaxPriceColumns> m_choice{};
  std::array<QLineEdit*, pricebook::kMaxPriceColumns> m_markup{};
};
