// The price selection dialog ("Price Selection"): a thin Qt view over
// CPriceSelectionModel, in which a user overrides the price of one order
// line.
#pragma once

#include <QDialog>
#include <map>

#include "methods.h"
#include "priceselmodel.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPriceDlg : public QDialog {
  Q_OBJECT
 public:
  // Works out every method's price for the line and builds the controls.
  // The customer must have been prepared. Each control's object name is
  // "id<number>" after its control id (CPriceSelectionModel::ControlId).
  CPriceDlg(const PriceDlgLine& line, QWidget* parent);

  const CPriceSelectionModel& Model() const { return m_model; }
  // The control of an id, or null (a method button that was not made).
  QWidget* Control(int id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMethodButtons();
  // Shows the model's texts, checks and selection (the model's notice runs
  // it after each change; what the controls report meanwhile is dropped).
  void Show();
  void Beep(bool accepted);
  void OnOK();
  void OnCalculator();

  CPriceSelectionModel m_model;
  CChangeNotice::Connection m_shown;
  std::map<int, QRadioButton*> m_methodButtons;
  QLineEdit* m_price = nullptr;
  QLineEdit* m_margin = nullptr;
  QLineEdit* m_salesCost = nullptr;
  QLabel* m_salesCostLabel = nullptr;
  QLabel* m_costText = nullptr;
  QComboBox* m_priceCodes = nullptr;
};

// Runs the dialog for one line, modal to `parent` (a QWidget* or null): 1
// when the user chose a price (then in `chosen`), 2 when cancelled. Throws
// without a QApplication.
int RunPriceDlg(const PriceChangeRequest& request, void* parent, pricemethods::PriceSelection& chosen);

// Makes the price selection and the calculator the rules' windows, and the
// library's messages Qt boxes (the shared library calls it when it is loaded).
void InstallQtPriceUi();
