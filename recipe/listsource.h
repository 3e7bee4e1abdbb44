// What a printed or copied list is made of, apart from any widget: its
// columns (heading, width in screen pixels, alignment) and the texts of its
// cells.
#pragma once

#include "cstring.h"

// A column's alignment, as the list's header holds it (the bits of the
// header item's format).
enum ListColumnFormat : int { kColumnLeft = 0, kColumnRight = 1, kColumnCenter = 2 };

struct ListColumn {
  CString heading;
  int width = 0;  // screen pixels
  int format = kColumnLeft;
};

class CListSource {
 public:
  virtual ~CListSource() = default;
  virtual int RowCount() const = 0;
  virtual int ColumnCount() const = 0;
  virtual ListColumn Column(int column) const = 0;
  virtual CString CellText(int row, int column) const = 0;
};
