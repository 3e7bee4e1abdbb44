// A recipe's ingredient lines as sample rows, for the windows to look at,
// the widget tests and the print tests.
#pragma once

#include "mylistctrl.h"

namespace recipesample {

inline const std::vector<CString>& PortionTypes() {
  static const std::vector<CString> types{"PC", "flOZ", "lbs", "oz", "cup", "tbsp", "tsp", "qt"};
  return types;
}

// Item, description, portions (decimal), portion type (a choice), cost,
// and the date of the last change (month first, as the lists show it).
inline void Fill(CMyListCtrl& list) {
  list.InsertColumn(0, "Item No.", kColumnLeft, 80);
  list.InsertColumn(1, "Description", kColumnLeft, 200);
  list.InsertColumn(2, "Portions", kColumnRight, 70);
  list.InsertColumn(3, "Portion Type", kColumnCenter, 90);
  list.InsertColumn(4, "Cost", kColumnRight, 70);
  list.InsertColumn(5, "Last DT", kColumnCenter, 80);
  list.SetColumnType(1, kEditText);
  list.SetColumnType(2, kEditDecimal);
  list.SetColumnChoices(3, PortionTypes());
  list.SetColumnType(4, kEditInteger);
  static const char* rows[][6] = {
      {"10021", "FLOUR ALL PURPOSE 50 LB", "2.50", "cup", "0.42", "06/15/24"},
      {"10022", "SUGAR GRANULATED", "0.75", "cup", "0.18", "12/31/23"},
      {"30077", "OLIVE OIL EXTRA VIRGIN", "2", "tbsp", "0.31", "01/02/24"},
      {"9", "EGGS LARGE GRADE A", "3", "PC", "0.57", "03/01/24"},
      {"41002", "TOMATOES DICED", "14", "oz", "1.12", "06/15/99"},
      {"52210", "MILK WHOLE", "1.25", "cup", "0.29", "02/14/24"},
      {"52214", "BUTTER UNSALTED", "4", "tbsp", "0.46", "11/30/23"},
      {"60310", "SALT KOSHER", "1", "tsp", "0.01", "05/05/24"},
      {"60315", "BAKING POWDER", "2", "tsp", "0.04", "04/20/24"},
      {"70441", "VANILLA EXTRACT PURE", "1", "tsp", "0.22", "01/15/24"},
      {"80500", "BLUEBERRIES FROZEN", "8", "oz", "1.35", "07/04/23"},
      {"100", "MAPLE SYRUP GRADE A", "2", "flOZ", "0.88", "09/09/23"},
  };
  for (const auto& r : rows) {
    const int row = list.AddItem({r[0], r[1], r[2], r[3], r[4], r[5]});
    list.SetRowBackground(row, row % 2 == 0 ? ListRgb(255, 255, 255) : ListRgb(236, 244, 255));
    list.SetRowStyle(row, kListBackColour);
  }
}

}  // namespace recipesample
