/*
 * Holds the chart's text as two constant tables, each built inside its accessor and handed out by
 * reference. A table pairs its column descriptions with rows of plain strings, and a cell belongs
 * to the column at the same position. The dialog reads both and gives the rows their colours by
 * position, so the order written here is the order shown.
 */
#include "convchart.h"

const ChartTable& CConvertionInfoModel::Liquid() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // Each row needs four cells, one per column: an empty string keeps the place where there is
  // nothing to show, as in "1 liter", whose third cell is blank so that "1000 ml" stays in the
  // fourth column.
  static const ChartTable table{{{"Source", 150, kColumnLeft},
                                 {"Converts To", 150, kColumnCenter},
                                 {"Converts To", 160, kColumnCenter},
                                 {"Converts To", 150, kColumnCenter}},
                                {{"1 teaspoon", "", "1/3 tablespoon", "5 ml"},
                                 {"1 tablespoon", "1/2 fluid ounce", "3 teaspoons", "15 ml, 15cc"},
                                 {"2 tablespoons", "1 fluid ounce", "1/8 cup, 6 teaspoons", "30 ml, 30cc"},
                                 {"1/4 Cup", "2 fluid ounce", "4 tablespoons", "59 ml"},
                                 {"1/3 Cup", "2 2/3 fluid ounce", "5 tablespoons + 1 teaspoon", "79 ml"},
                                 {"1/2 Cup", "4 fluid ounce", "8 tablespoons", "118 ml"},
                                 {"2/3 Cup", "5 1/3 fluid ounce", "10 tablespoons + 2 teaspoon", "158 ml"},
                                 {"3/4 Cup", "6 fluid ounce", "12 tablespoons", "177 ml"},
                                 {"1 Cup", "8 fluid ounce, 1/2 pint", "16 tablespoons", "237 ml"},
                                 {"2 Cup", "16 fluid ounce, 1 pint", "32 tablespoons", "473 ml"},
                                 {"4 Cup", "32 fluid ounce", "1 quart", "946 ml"},
                                 {"1 pint", "16 fluid ounce", "32 tablespoon", "473 ml"},
                                 {"2 pints", "32 fluid ounce", "1 quart", "946 ml, 0.946 liters"},
                                 {"8 pints", "1 gallon, 128 fluid ounce", "", "3785 ml, 3.785 liters"},
                                 {"4 quarts", "1 gallon, 128 fluid ounce", "", "3785 ml, 3.785 liters"},
                                 {"1 liter", "1.057 quarts", "", "1000 ml"},
                                 {"1 gallon", "128 fluid ounce", "", "3785 ml, 3.785 liters"}}};
  return table;
}

// Works as Liquid does, but with three columns, so a row here has three cells. "1 ounce" has an
// empty second cell, which keeps its grams in the last column.
const ChartTable& CConvertionInfoModel::Dry() {
  static const ChartTable table{
      {{"Source", 150, kColumnLeft}, {"Converts To", 150, kColumnCenter}, {"Converts To", 160, kColumnCenter}},
      {{"1 ounce", "", "30 grams (28.35) g"},
       {"2 ounces", "", "55 grams"},
       {"3 ounces", "", "85 grams"},
       {"4 ounces", "1/4 pound", "125 grams"},
       {"8 ounces", "1/2 pound", "240 grams"},
       {"12 ounces", "3/4 pound", "375 grams"},
       {"16 ounces", "1 pound", "454 grams"},
       {"32 ounces", "2 pounds", "907 grams"},
       {"1 kilogram", "2.2 pound, 35.2 ounces", "1000 grams"}}};
  return table;
}
