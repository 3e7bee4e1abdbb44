// The daily business summary and the commission matrix without their
// windows.
#pragma once

#include <vector>

#include "clock.h"
#include "commission.h"
#include "cstring.h"

// The commission record of an order's totals. The office cost total goes in
// as the invoice cost: it is the figure ORDER.DB keeps, so the summary of a
// stored order and the matrix right after its save ask for the same
// commission.
CommissionOrder OrderCommissionRecord(double merchandise, double salesmanCost, double officeCost, double orderSize);

// "$" skipped, then a decimal number; 0 when the text does not start with one.
double SummaryNumber(const CString& text);

class CDailySummaryModel {
 public:
  // The columns shown, from the cost level (0 to 3).
  explicit CDailySummaryModel(int costLevel);
  const std::vector<CString>& Headings() const { return m_headings; }
  const std::vector<CString>& TotalHeadings() const { return m_totalHeadings; }
  // Refills for the local day of the date.
  void Fill(qclock::Time date);
  const std::vector<std::vector<CString>>& Rows() const { return m_rows; }
  const std::vector<CString>& Totals() const { return m_totals; }
  int OrderCount() const { return static_cast<int>(m_rows.size()); }
  // A header click: the same column again reverses, another sorts
  // ascending; compared as numbers.
  void SortBy(int column);

 private:
  std::vector<CString> Cells(const CString& first, int pieces, double commission, double merchandise, double salesman,
                             double office) const;

  int m_costLevel;
  std::vector<CString> m_headings, m_totalHeadings;
  std::vector<std::vector<CString>> m_rows;
  std::vector<CString> m_totals;
  int m_sortColumn = -1;
  bool m_ascending = true;
};

class CCommMatrixModel {
 public:
  CCommMatrixModel(double merchandise, double salesmanCost, double officeCost, double orderSize);
  // A matrix already filled.
  explicit CCommMatrixModel(const CommissionMatrix& matrix)
      : m_matrix(matrix), m_commission(matrix.CellCommission[0]) {}
  CString Text() const;             // the current commission, margin and size
  CString MarginText(int b) const;  // empty when the bracket is absent
  CString SizeLabel() const;
  CString SizeText(int c) const;  // column 0: the order size; others "+ %.2f"
  CString CellText(int b, int c) const;
  const CommissionMatrix& Matrix() const { return m_matrix; }
  float Commission() const { return m_commission; }

 private:
  CommissionMatrix m_matrix{};
  float m_commission = 0;
};
