/*
 * Passes an order number to the order program: as a message's wParam when its window is found, as
 * a decimal command-line argument when not.
 */
#include "showorder.h"

#include <QString>

#include "ipcmessages.h"
#include "ipcwindow.h"
#include "launch.h"

namespace framework {

bool ShowHistoricalOrder(int orderNumber) {
  const qipc::WindowRef order = qipc::FindWindow("OrderAppClass");
  if (!order.IsNull()) {
    qipc::ActivateWindow(order);
    qipc::SendMessage(order, qipc::WM_OPENORDER, static_cast<qipc::WParam>(orderNumber), 1);
  } else {
    qipc::StartProgram("order", {QString::number(orderNumber)});
  }
  return true;
}

}  // namespace framework
