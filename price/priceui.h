// The windows the pricing rules open: the price selection dialog of
// ChangePrice and the calculator of DisplayCalculator. The rules hold no
// widget; the dialogs library installs its Qt dialogs here when it is loaded
// (tests may install scripted ones). Without any installed, opening a
// window throws, which the exports turn into their failure value.
#pragma once

#include "price.h"

namespace pricemethods {
struct PriceSelection;
}

class CPriceUi {
 public:
  virtual ~CPriceUi() = default;
  // The price selection dialog for one line, modal to `parent`: 1 OK (then
  // `chosen` holds the choice), 2 cancelled. The customer is prepared.
  virtual int ChoosePrice(const PriceChangeRequest& request, void* parent,
                          pricemethods::PriceSelection& chosen) = 0;
  // The calculator over `value`, modal to `parent`: 1 "Use Val" (then
  // `value` is its result), 2 "Off".
  virtual int Calculate(double& value, void* parent) = 0;
};

// Installs the windows to use (nullptr: none); answers the ones installed
// before.
CPriceUi* InstallPriceUi(CPriceUi* ui);

// The windows installed; throws std::runtime_error when there are none.
CPriceUi& PriceUi();
