// The conversion chart's content: two fixed tables of kitchen measures,
// liquid and dry, shown as written, with the band colours of their rows.
// It computes nothing and stores nothing.
#pragma once

#include <vector>

#include "listsource.h"
#include "liststyle.h"

struct ChartTable {
  std::vector<ListColumn> columns;
  std::vector<std::vector<const char*>> rows;
};

class CConvertionInfoModel {
 public:
  static constexpr ListColour kTextBackground = ListRgb(217, 245, 245);
  static constexpr ListColour kEvenRow = ListRgb(200, 255, 255);
  static constexpr ListColour kOddRow = ListRgb(175, 255, 175);

  static const char* Caption() { return "Conversion Tables"; }
  static const char* LiquidTitle() { return "Liquid (Fluid or Volume) Measurements (approximate)"; }
  static const char* DryTitle() { return "Dry (weight) Measurements (approximate)"; }
  static const ChartTable& Liquid();
  static const ChartTable& Dry();
  // The row's band: even rows (the first counting as 0) and odd rows.
  static ListColour Band(int row) { return row % 2 == 0 ? kEvenRow : kOddRow; }
};
