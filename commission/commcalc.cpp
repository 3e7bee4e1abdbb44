// Line and order commission. Rates in the tables are percentages; a margin
// percentage is (sales - cost) * 100 / sales, and 0 when there are no sales.
// The tables are opened for each call and closed before it returns.
#include <algorithm>
#include <cstring>

#include "commissionapp.h"
#include "commtables.h"

namespace {

float MarginPercent(float sales, float cost) { return sales != 0 ? (sales - cost) * 100 / sales : 0; }

bool IsSizeTable(const CString& type) { return type == "MARGSIZE" || type == "ORDSIZE"; }

}  // namespace

int ColumnIndex(int column) { return std::clamp(column, 1, 20) - 1; }

float CSendrix::OrderCost(const CommissionOrder& order) const {
  if (m_params.CostType == "I") return order.InvoiceCost;
  if (m_params.CostType == "O") return order.OfficeCost;
  return order.SalesmanCost;
}

void CSendrix::LineCommission(CommissionLine& line) {
  line.CommissionAmount = 0;
  float rate = 0;
  const float quantity = line.ByWeight ? line.Quantity * line.UnitWeight : line.Quantity;
  const float sales = quantity * line.UnitPrice;
  const float cost = quantity * line.UnitCost;

  CString type = m_params.TableType;
  type.MakeUpper();
  if (type == "PRODLINE") {
    CCommWhsDB byLine;
    CCommWhs found;
    const CString productLine(line.ProductLine, static_cast<int>(strnlen(line.ProductLine, 2)));
    if (byLine.Open() == 0 && byLine.GetRecord(found, productLine) == 0) rate = found.Rate / 100;
  } else if (type == "MARGIN") {
    // An empty table type means the margin table only for whole orders.
    CCommissionDB brackets;
    CCommission found;
    if (brackets.Open() == 0 && brackets.GetAbove(found, MarginPercent(line.UnitPrice, line.UnitCost)) == 0)
      rate = found.BaseRate / 100;
  }
  line.CommissionAmount = m_params.SalesMargin ? sales * rate : (sales - cost) * rate;
}

CString CSendrix::OrderTableType() const {
  CString type = m_params.TableType;
  type.TrimRight(' ');
  type.MakeUpper();
  return type;
}

float CSendrix::OrderMarginDollars(const CommissionOrder& order) const { return order.SalesTotal - OrderCost(order); }

void CSendrix::OrderCommission(CommissionOrder& order) {
  order.CommissionAmount = 0;
  CCommissionDB brackets;
  if (brackets.Open() != 0) return;
  const float marginDollars = OrderMarginDollars(order);
  const float margin = MarginPercent(order.SalesTotal, OrderCost(order));
  CCommission bracket;
  if (brackets.GetAtOrBelow(bracket, margin) != 0) return;  // below every bracket

  const CString type = OrderTableType();
  float rate = 0;
  if (IsSizeTable(type)) {
    const float size = type == "MARGSIZE" ? marginDollars : order.SalesTotal;
    int index = 0;
    CCommSizeDB sizes;
    CCommSize column;
    if (sizes.Open() == 0 && sizes.GetAbove(column, size) == 0) index = ColumnIndex(column.Column);
    rate = bracket.ColumnRate[index] / 100;
  } else if (type.IsEmpty() || type == "MARGIN") {
    rate = bracket.BaseRate / 100;
  }
  order.CommissionAmount = m_params.SalesMargin ? order.SalesTotal * rate : marginDollars * rate;
}

void CSendrix::OrderCommissionMatrix(CommissionOrder& order, CommissionMatrix& matrix) {
  std::memset(&matrix, 0, sizeof matrix);
  order.CommissionAmount = 0;
  if (LineInvoice()) return;  // commission per line: no order matrix

  // The order's own margin and size are its figures whatever the tables
  // hold: the dialog shows them beside the commission, and they must agree
  // with the order's other summaries even when there is no bracket table.
  const float cost = OrderCost(order);
  const float marginDollars = OrderMarginDollars(order);
  const float margin = MarginPercent(order.SalesTotal, cost);
  matrix.OrderMargin = margin;
  const CString type = OrderTableType();
  if (type == "MARGSIZE") {
    matrix.SizeValue = marginDollars;
  } else if (type == "ORDSIZE") {
    matrix.SizeValue = order.SalesTotal;
    matrix.SizeIsSales = 1;
  } else {
    matrix.SizeValue = order.OrderSize;  // no size columns: the caller's own measure
  }

  CCommissionDB brackets;
  if (brackets.Open() != 0) return;

  // The order's own bracket and the next two higher ones.
  CCommission bracket[3];
  CCommission read;
  int status = brackets.GetAtOrBelow(read, margin);
  for (int b = 0; b < 3 && status == 0; ++b) {
    bracket[b] = read;
    matrix.BracketMargin[b] = read.MarginKey;
    matrix.BracketUsed[b] = 1;
    status = brackets.GetNextRecord(read);
  }

  CCommSize column[3];
  if (IsSizeTable(type)) {
    matrix.SizeColumns = 1;
    CCommSizeDB sizes;
    CCommSize current, previous;
    if (sizes.Open() == 0 && sizes.GetAbove(current, matrix.SizeValue) == 0) {
      // A column's lower bound is where the column before it ends.
      if (sizes.GetPreviousRecord(previous) != 0) previous = current;
      status = sizes.GetAbove(current, matrix.SizeValue);
      for (int c = 0; c < 3 && status == 0; ++c) {
        column[c] = current;
        matrix.ColumnSize[c] = previous.SizeKey;
        previous = current;
        matrix.ColumnUsed[c] = 1;
        status = sizes.GetNextRecord(current);
      }
    }
  }

  for (int b = 0; b < 3; ++b) {
    if (!matrix.BracketUsed[b]) continue;
    for (int c = 0; c < 3; ++c) {
      float factor = 1;
      float rate = 0;
      if (matrix.SizeColumns) {
        const int index = matrix.ColumnUsed[c] ? ColumnIndex(column[c].Column) : 0;
        rate = bracket[b].ColumnRate[index] / 100;
        // A later column is the order scaled up to where that column begins.
        if (c > 0 && (matrix.ColumnSize[0] != 0 || matrix.SizeValue != 0))
          factor = matrix.SizeValue != 0 ? matrix.ColumnSize[c] / matrix.SizeValue
                                         : matrix.ColumnSize[c] / matrix.ColumnSize[0];
      } else if (type.IsEmpty() || type == "MARGIN") {
        rate = bracket[b].BaseRate / 100;
      }
      const float cellCost = factor * cost;
      float cellSales = factor * order.SalesTotal;
      if (b > 0) {
        // The sales that reach that bracket's margin with the same cost. No
        // finite sales reach a margin of 100 percent or more; such a bracket
        // keeps the order's own sales.
        const float keep = 1 - matrix.BracketMargin[b] / 100;
        if (keep > 0) cellSales = cellCost / keep;
      }
      matrix.CellCommission[b + 3 * c] = m_params.SalesMargin ? cellSales * rate : (cellSales - cellCost) * rate;
    }
  }
}
