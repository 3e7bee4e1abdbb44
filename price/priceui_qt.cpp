// The Qt dialogs behind the pricing rules' windows (InstallQtPriceUi).
#include "calcdlg.h"
#include "priceseldlg.h"
#include "priceui.h"
#include "qtmsgbox.h"

namespace {

class CQtPriceUi : public CPriceUi {
 public:
  int ChoosePrice(const PriceChangeRequest& request, void* parent, pricemethods::PriceSelection& chosen) override {
    return RunPriceDlg(request, parent, chosen);
  }
  int Calculate(double& value, void* parent) override { return RunCalcDlg(value, parent); }
};

}  // namespace

void InstallQtPriceUi() {
  msgbox::UseQtMessageBoxes();
  // Never destroyed: the rules may still reach it while the process ends.
  static CQtPriceUi* const ui = new CQtPriceUi;
  InstallPriceUi(ui);
}
