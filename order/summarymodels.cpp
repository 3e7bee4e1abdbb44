/*
 * Turns order figures into finished cell texts for a day's order list and for a commission matrix.
 * Both get their commission input from OrderCommissionRecord. In the list, the cost level set at
 * construction decides the columns, and headings, rows and totals are matched by position alone.
 * Fill adds up the raw figures, while SortBy reads its numbers back out of the formatted cells.
 * The matrix is computed once in the constructor, and its text methods only format the result.
 */
#include "summarymodels.h"

#include <algorithm>
#include <cstdlib>

#include "orders.h"

CommissionOrder OrderCommissionRecord(double merchandise, double salesmanCost, double officeCost, double orderSize) {
  CommissionOrder r{};
  r.SalesmanCost = static_cast<float>(salesmanCost);
  r.OfficeCost = static_cast<float>(officeCost);
  r.InvoiceCost = static_cast<float>(officeCost);
  r.SalesTotal = static_cast<float>(merchandise);
  r.OrderSize = static_cast<float>(orderSize);
  return r;
}

double SummaryNumber(const CString& text) {
  const char* p = text.c_str();
  if (*p == '$') ++p;
  // Parsing stops at the first character that is no part of a number, so "25.00%" gives 25 and
  // "$-3.50" gives -3.5.
  return std::strtod(p, nullptr);
}

namespace {
CString Money(double v) { return CString::Formatted("$%1.2f", v); }
CString Percent(double gp, double merchandise) {
  // Without merchandise there is no ratio, so the cell stays blank and sorts as 0. A profit of 50
  // on 200 gives "25.00%".
  return merchandise == 0 ? CString() : CString::Formatted("%1.2f%%", gp * 100.0 / merchandise);
}
}  // namespace

CDailySummaryModel::CDailySummaryModel(int costLevel) : m_costLevel(costLevel) {
  m_headings = {"Customer", "Extend", "PCS"};
  m_totalHeadings = {"TOTAL:", "$EXT", "PCS"};
  // The levels add up: 3 columns at level 0, 7 at level 1, 10 from level 2 on. Cells must append
  // in this same order.
  if (costLevel >= 1)
    for (auto* h : {&m_headings, &m_totalHeadings}) h->insert(h->end(), {"Commission", "SC", "GP$", "GP%"});
  if (costLevel >= 2)
    for (auto* h : {&m_headings, &m_totalHeadings}) h->insert(h->end(), {"OC", "GP$", "GP%"});
  m_totals = Cells("Total:", 0, 0, 0, 0, 0);
}

std::vector<CString> CDailySummaryModel::Cells(const CString& first, int pieces, double commission, double merchandise,
                                               double salesman, double office) const {
  std::vector<CString> c = {first, Money(merchandise), CString::Formatted("%1.1d", pieces)};
  if (m_costLevel >= 1)
    c.insert(c.end(), {Money(commission), Money(salesman), Money(merchandise - salesman),
                       Percent(merchandise - salesman, merchandise)});
  if (m_costLevel >= 2)
    c.insert(c.end(), {Money(office), Money(merchandise - office), Percent(merchandise - office, merchandise)});
  return c;
}

void CDailySummaryModel::Fill(qclock::Time date) {
  // Cleared before the open, so a database that fails to open leaves no rows and zero totals
  // instead of the previous day's.
  m_rows.clear();
  int pieces = 0;
  double commission = 0, merchandise = 0, salesman = 0, office = 0;
  COrderDB db;
  if (db.Open() == 0) {
    const bool perLine = CommLineInv();
    COrder o;
    for (int s = db.GetFirstOrderForDate(o, date, false); s == 0; s = db.GetNextOrderForDate(o, date, false)) {
      double c = 0;
      if (!perLine) {
        // The numbering runs crosswise: CostTotal2 is the salesman cost, CostTotal1 the office
        // cost.
        CommissionOrder r = OrderCommissionRecord(o.MerchandiseTotal, o.CostTotal2, o.CostTotal1, o.FifthTotal);
        // An order whose commission fails is still listed and totalled, with commission 0.
        if (CommOrdComsn(&r) == 0) c = r.CommissionAmount;
      }
      m_rows.push_back(Cells(o.CustomerNumber, o.TotalPieces, c, o.MerchandiseTotal, o.CostTotal2, o.CostTotal1));
      pieces += o.TotalPieces;
      commission += c;
      merchandise += o.MerchandiseTotal;
      salesman += o.CostTotal2;
      office += o.CostTotal1;
    }
  }
  m_totals = Cells("Total:", pieces, commission, merchandise, salesman, office);
  // Fresh rows are in reading order, so the next click on any column sorts ascending.
  m_sortColumn = -1;
}

void CDailySummaryModel::SortBy(int column) {
  if (column < 0 || column >= static_cast<int>(m_headings.size())) return;
  m_ascending = column == m_sortColumn ? !m_ascending : true;
  m_sortColumn = column;
  // Equal values keep their previous order in both directions; descending swaps the operands,
  // since negating the test would break the strict ordering the sort requires.
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const auto& a, const auto& b) {
    double x = SummaryNumber(a[column]), y = SummaryNumber(b[column]);
    return m_ascending ? x < y : y < x;
  });
}

// ---------------------------------------------------------------- matrix

CCommMatrixModel::CCommMatrixModel(double merchandise, double salesmanCost, double officeCost, double orderSize) {
  CommissionOrder r = OrderCommissionRecord(merchandise, salesmanCost, officeCost, orderSize);
  // A failed calculation may not leave partial results behind.
  if (CommOrdComsnMatrix(&r, &m_matrix) != 0) m_matrix = CommissionMatrix{};
  m_commission = m_matrix.CellCommission[0];
}

CString CCommMatrixModel::Text() const {
  return CString::Formatted("Current commission is %.2f.\nIt is based off of a %.2f margin and %.2f order size",
                            m_matrix.CellCommission[0], m_matrix.OrderMargin, m_matrix.SizeValue);
}

CString CCommMatrixModel::MarginText(int b) const {
  if (b != 0 && !m_matrix.BracketUsed[b]) return CString();
  return CString::Formatted("%5.2f", m_matrix.BracketMargin[b]);
}

CString CCommMatrixModel::SizeLabel() const { return m_matrix.SizeIsSales ? "Order\nSize" : "GP $\nAmount"; }

CString CCommMatrixModel::SizeText(int c) const {
  if (!m_matrix.SizeColumns) return CString();
  if (c == 0) return CString::Formatted("%.2f", m_matrix.SizeValue);
  if (!m_matrix.ColumnUsed[c]) return CString();
  // Further columns show the distance from the order's own size: 500 against a column at 750 gives
  // "+ 250.00".
  return CString::Formatted("+ %.2f", m_matrix.ColumnSize[c] - m_matrix.SizeValue);
}

CString CCommMatrixModel::CellText(int b, int c) const {
  // The order's own bracket and size column always exist; without size
  // brackets only its size row is filled.
  const bool margin = b == 0 || m_matrix.BracketUsed[b];
  const bool size = c == 0 || (m_matrix.SizeColumns && m_matrix.ColumnUsed[c]);
  if (!margin || !size) return CString();
  // Cells lie column by column, three brackets each: b 1, c 2 is index 7. A b above 2 would land
  // in the next column.
  return CString::Formatted("%.2f", m_matrix.CellCommission[b + 3 * c]);
}
