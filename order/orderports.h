// What the order document asks of the world outside its rules: the shared
// display dialogs, the order program's shell and the views. Each is a
// function the program (or a test) may replace; the defaults call the
// display library's exports or do nothing where the shell is not there yet.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "displayports.h"
#include "gendoc.h"

class CItem;
class COrder;
class COrderDoc;
class CLineItem;
class CReportOrder;

// The display library's customer selection, information and notes, the
// authorizations, the price book, the beep, the views' hints and the main
// window are the shared ports of CDisplayPorts.
struct COrderPorts : CDisplayPorts {
  // The order header dialog of a new order: 1 (OK) fills the header and the
  // hold flag.
  std::function<int(const char* customer, COrder* order, unsigned char* hold, int allowOk)> createOrderHeader;
  std::function<int(COrder* order, unsigned char* hold, int allowOk)> viewOrderHeader;
  // The cost manager line of the item and unit takes the new sell price.
  std::function<void(const char* item, const char* unit, float price)> updateCostManager;

  // The guide selection dialog: false when cancelled; on OK the kind, name
  // and sort type chosen. offered: the dialog offered a guide.
  std::function<bool(const CString& customer, const CString& chain, const CString& franchise, int& kind, CString& name,
                     int& sortType, bool& offered)>
      selectGuide;
  // The guide save dialog over the document's rows.
  std::function<void(COrderDoc& doc)> saveGuide;
  // Saves the current order (the Save command); false when it was not saved.
  // The default is the document's own Save.
  std::function<bool(COrderDoc& doc)> saveOrder;
  // The unit dialog for a guide row whose unit the item does not have (the
  // item's record, empty when it has none): 1 (OK, the row holds the chosen
  // unit), 2 (Cancel: the row is left out of this build), anything else
  // removes the row from the guide and the history.
  std::function<int(CLineItem& row, const CItem& item)> chooseUnit;
  // The commission matrix after a save: merchandise, salesman cost, office
  // cost, invoice cost, order size.
  std::function<void(double, double, double, double, double)> commissionMatrix;
  // The guide sort dialog over the rows: on OK (true) the rows are in the
  // order the user gave them.
  std::function<bool(std::vector<CLineItem*>& rows)> sortGuide;
  // The save-as dialog of the order summary ("*.TXT"): false when cancelled.
  std::function<bool(CString& path)> chooseDumpFile;
  // The saving popup shown (true) or closed (false).
  std::function<void(bool shown)> showSaving;
  // The report selection over the report order (the Report library's
  // SelectReport); the library may read the order until its print run ends.
  std::function<int(CReportOrder* order)> selectReport;
  // (mainWindow, of the shared ports, is also the report selection's parent
  // and the receiver of the print command.)

  // The defaults described above.
  static COrderPorts Defaults();
};
