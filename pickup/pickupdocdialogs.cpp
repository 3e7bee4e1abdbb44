/*
 * Fills the header and invoice ports with dialogs that work on a model, whose values reach the
 * caller's object only when the dialog answers 1.
 */
#include "pickupdocdialogs.h"

#include <QWidget>

#include "headerdlg.h"
#include "headermodel.h"
#include "invoicesel.h"
#include "invoiceseldlg.h"

namespace {

QWidget* ParentOf(const std::function<void*()>& mainWindow) {
  // The port must pass a QObject pointer as void*, since the cast back assumes one; without a
  // window the parent is null.
  return mainWindow ? qobject_cast<QWidget*>(static_cast<QObject*>(mainWindow())) : nullptr;
}

}  // namespace

void UsePickupDocDialogs(CPickupPorts& ports) {
  // Copied here, so the port has to be set before this call.
  const std::function<void*()> mainWindow = ports.mainWindow;
  ports.pickupHeader = [mainWindow](CPickup& pickup, bool existing) {
    pickup::CHdrModel model(pickup.CustomerNumber);
    if (existing) model.LoadPickup(pickup);
    if (pickup::RunHeaderDialog(model, ParentOf(mainWindow)) != 1) return false;
    model.ApplyTo(pickup);
    return true;
  };
  ports.selectInvoice = [mainWindow](const CString& customer, const CString& item, const CString& unit,
                                     CPickupInvoice& invoice) {
    pickup::CInvoiceSelModel model(customer, item, unit);
    if (pickup::RunInvoiceSelection(model, ParentOf(mainWindow)) != 1) return false;
    invoice.number = model.Invoice();
    invoice.line = model.InvoiceLine();
    invoice.partialCase = model.PartialCase();
    return true;
  };
}
