/*
 * Turns the confirmation list and one confirmation file into the texts and cells a dialog shows,
 * and runs the command that moves between them. ReviewConfirmations builds a new selection model
 * on each round; its button handlers store the chosen paths before they return the result that the
 * loop switches on. The review model reads the file, matches it and then shows one order at a
 * time, holding rows as positions in the confirmation's line list. CellsFor works from a line
 * alone, so it needs no order to be shown.
 */
#include "confreviewmodels.h"

#include "conflist.h"
#include "confread.h"
#include "msgbox.h"

// ---------------------------------------------------------------------------
// The selection

const std::vector<CConfSelModel::Column>& CConfSelModel::Columns() {
  static const std::vector<Column> columns = {
      {"#", 40, 1}, {"Status", 80, -1}, {"Date", 100, 0}, {"Remote Filename", 300, -1}, {"Local Filename", 150, -1},
  };
  return columns;
}

CConfSelModel::CConfSelModel() {
  std::vector<conflist::Entry> entries;
  // A list that cannot be read leaves no rows: InitialRow then gives -1, which all three handlers
  // answer with kStay.
  if (conflist::ReadList(entries) != conflist::ListStatus::kOk) return;
  for (const conflist::Entry& e : entries) {
    const conflist::ConfDate date = conflist::FindConfirmationDate(e.LocalPath, e.RemoteName);
    m_rows.push_back(
        Row{CString::Formatted("%d", e.Number), e.Reviewed() ? "Reviewed" : "", date.Text, e.RemoteName, e.LocalPath});
  }
}

int CConfSelModel::OnReview(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<size_t>(row)].LocalPath.IsEmpty()) {
    msgbox::Show("Please Select A Non-Blank Confirmation File");
    return kStay;
  }
  m_localPath = m_rows[static_cast<size_t>(row)].LocalPath;
  m_remoteName = m_rows[static_cast<size_t>(row)].RemoteName;
  return kIdReview;
}

int CConfSelModel::OnView(int row) {
  // Refuses the same rows as OnReview, but without a message box; the beep is the only answer.
  if (row < 0 || row >= static_cast<int>(m_rows.size()) || m_rows[static_cast<size_t>(row)].LocalPath.IsEmpty())
    return kStay;
  m_localPath = m_rows[static_cast<size_t>(row)].LocalPath;
  m_remoteName = m_rows[static_cast<size_t>(row)].RemoteName;
  return kIdView;
}

int CConfSelModel::OnDelete(int row) {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return kStay;
  const Row& r = m_rows[static_cast<size_t>(row)];
  // Just the first three letters count: "Reviewed" is deleted without a question, an empty status
  // asks first. Answering No leaves the stored paths as they were.
  if (r.Status.Left(3) != "Rev" &&
      !msgbox::AskYesNo("This confirmation has not been reviewed.\nAre you sure you want to delete it?"))
    return kStay;
  m_localPath = r.LocalPath;
  m_remoteName = r.RemoteName;
  return kIdDelete;
}

// ---------------------------------------------------------------------------
// The review

CRevConfModel::CRevConfModel(const CString& localPath, const CString& remoteName) : m_localPath(localPath) {
  CString problem;
  m_readWhole = ReadConfirmationFile(localPath, remoteName, m_conf, &problem) == ConfReadResult::kOk;
  // Leaving here keeps m_shown at -1, the rows empty and m_lookup null, which the accessors below
  // have to cope with.
  if (!m_readWhole) {
    msgbox::Error(problem);
    return;
  }
  m_outcome = MatchConfirmation(m_conf);
  if (m_outcome.UpdateStatus != 0)
    msgbox::Error(
        CString::Formatted("Error %d marking an order confirmed in the Order Database.\n"
                           "It stays transmitted until the confirmation is reviewed again.",
                           m_outcome.UpdateStatus));
  m_customers = std::make_unique<CCustomerDB>();
  // A customer database that does not open is not fatal: the review goes on with the names the
  // orders carry themselves.
  m_customersOpen = m_customers->Open() == 0;
  m_lookup = std::make_unique<CReviewLineLookup>();
  ShowOrder(0);
}

bool CRevConfModel::ShowOrder(int index) {
  // Tested before any member changes, so a refused move keeps the shown order intact. With three
  // orders, Next from index 2 asks for 3 and gets false; a confirmation without orders leaves
  // m_shown at -1.
  if (index < 0 || index >= static_cast<int>(m_conf.Orders.size())) return false;
  const COrderInfo& order = m_conf.Orders[static_cast<size_t>(index)];
  m_shown = index;
  // Cleared first, so that the previous order's customer cannot linger when the database is
  // closed; a failed read clears whatever GetRecord left.
  m_customer = CCustomer();
  if (m_customersOpen && m_customers->GetRecord(m_customer, order.Customer, 0) != 0) m_customer = CCustomer();
  m_orderText = order.OrderNumber + "\n" + order.Customer;
  m_shipText = order.ShipDate + "\n" + (order.Name.IsEmpty() ? m_customer.Name : order.Name);
  m_messages.clear();
  for (const CErrorInfo& m : m_conf.Messages)
    if (m.OrderIndex == order.OrderIndex) m_messages.push_back(m.Text);
  m_rows.clear();
  // Positions, not copies: if the lines carry order indexes 1, 2, 1, the order with index 1 gets
  // rows 0 and 2.
  for (size_t i = 0; i < m_conf.Lines.size(); ++i)
    if (m_conf.Lines[i].OrderIndex == order.OrderIndex) m_rows.push_back(i);
  return true;
}

bool CRevConfModel::GetReviewLine(int row, CConfInfo& out) {
  if (row < 0 || row >= RowCount() || m_shown < 0) return false;
  // A reference into m_conf, so the lookup works on the stored line; the caller's copy is taken
  // only afterwards.
  CConfInfo& line = m_conf.Lines[m_rows[static_cast<size_t>(row)]];
  if (!line.LookedUp && m_lookup) {
    // The order's own customer number stands in when no customer record was found.
    const CString customer = m_customer.CustomerNumber.IsEmpty() ? m_conf.Orders[static_cast<size_t>(m_shown)].Customer
                                                                 : m_customer.CustomerNumber;
    m_lookup->Complete(line, customer);
  }
  out = line;
  return true;
}

CString CRevConfModel::RowText(int row) const {
  if (row < 0 || row >= RowCount()) return {};
  const CConfInfo& line = m_conf.Lines[m_rows[static_cast<size_t>(row)]];
  return CString::Formatted("%3.1d\t%s\t%s", line.LineNumber, line.Item.c_str(), line.Unit.c_str());
}

CRevConfModel::RowCells CRevConfModel::Cells(int row) {
  CConfInfo line;
  return GetReviewLine(row, line) ? CellsFor(line) : RowCells();
}

CRevConfModel::RowCells CRevConfModel::CellsFor(const CConfInfo& line) {
  RowCells cells;
  auto money = [](float v) { return CString::Formatted("%3.2f", static_cast<double>(v)); };
  const bool quantityDiffers = line.HostQuantity != line.LaptopQuantity;
  // Rounding hides float noise: 1.999 and 2.00 both give 200 and count as equal. Quantities are
  // compared exactly.
  const bool priceDiffers = Cents(line.HostPrice) != Cents(line.LaptopPrice);
  const bool codeDiffers = line.HostPriceCode != line.LaptopPriceCode;
  cells.First = {
      {CString::Formatted("%d", line.LineNumber), 3, 1, false},
      {line.Description, 45, -1, false},
      {line.PackSize, 20, -1, false},
      {line.Item, 15, -1, false},
      {line.Unit, 8, 0, false},
  };
  if (line.InConfirmation) {
    // Red marks a difference only when both sides have the line; otherwise a single red text
    // replaces the missing side's three cells. Five cells come before this one, which is what
    // SecondStart counts on.
    cells.First.push_back({money(line.HostQuantity), 11, 1, line.OnLaptop && quantityDiffers});
    // A laptop price of zero also turns the host's price red, even if both are zero; the laptop's
    // own price cell below does not follow this rule.
    cells.First.push_back({money(line.HostPrice), 10, 1, line.OnLaptop && (priceDiffers || line.LaptopPrice == 0.0f)});
    cells.First.push_back({line.HostPriceCode, 15, -1, line.OnLaptop && codeDiffers});
  } else {
    cells.First.push_back({"Item Not On Generated Order", 40, -1, true});
  }
  if (line.OnLaptop) {
    cells.Second = {
        {money(line.LaptopQuantity), 11, 1, line.InConfirmation && quantityDiffers},
        {money(line.LaptopPrice), 10, 1, line.InConfirmation && priceDiffers},
        {line.LaptopPriceCode, 15, -1, line.InConfirmation && codeDiffers},
    };
  } else if (line.RemoteOrderId == "UNKNOWN") {
    cells.Second = {{"Order Not Found On Laptop", 40, -1, true}};
  } else {
    cells.Second = {{"Item Added From Main System", 40, -1, true}};
  }
  return cells;
}

CRevConfModel::RowCells CRevConfModel::HeadingCells() {
  // The host's line shows what it will ship, the laptop's what was ordered.
  RowCells cells;
  // Widths and alignments repeat those of CellsFor and must change together with them, or the
  // headings drift off their columns.
  cells.First = {{"#", 3, 1, false},      {"Description", 45, -1, false}, {"Pack Size", 20, -1, false},
                 {"Item", 15, -1, false}, {"Unit", 8, 0, false},          {"Shipped", 11, 1, false},
                 {"Price", 10, 1, false}, {"Code", 15, -1, false}};
  cells.Second = {{"Ordered", 11, 1, false}, {"Price", 10, 1, false}, {"Code", 15, -1, false}};
  return cells;
}

// ---------------------------------------------------------------------------
// The command

namespace {

// Shared by marking and deleting; success stays silent.
void ReportRewrite(conflist::RewriteResult result) {
  switch (result) {
    case conflist::RewriteResult::kOk: break;
    case conflist::RewriteResult::kNoList:
      msgbox::Show("Error opening .HDR file");
      msgbox::Show("Fail");
      break;
    case conflist::RewriteResult::kEmptyList: msgbox::Show("End Of File"); break;
    case conflist::RewriteResult::kWriteFailed:
      msgbox::Error(CString("The confirmation list ") + conflist::kListPath + " could not be rewritten.");
      break;
  }
}

}  // namespace

void ReviewConfirmations(const ConfReviewUi& ui) {
  // Runs once, before the first selection model reads the list.
  conflist::PurgeConfirmations();
  for (;;) {
    // Built anew each round, so the list is read again and shows what the last mark or delete
    // changed.
    CConfSelModel selection;
    // Without a select callback the answer is cancel, which ends the loop instead of spinning.
    const int result = ui.select ? ui.select(selection) : CConfSelModel::kIdCancel;
    switch (result) {
      case CConfSelModel::kIdReview:
        // A file that could not be read whole stays unreviewed.
        if (ui.review && ui.review(selection.LocalPath(), selection.RemoteName()))
          ReportRewrite(conflist::MarkReviewed(selection.LocalPath()));
        break;
      case CConfSelModel::kIdView:
        if (ui.view) ui.view(selection.LocalPath());
        break;
      case CConfSelModel::kIdDelete: ReportRewrite(conflist::DeleteConfirmation(selection.LocalPath())); break;
      // Any result other than the three above ends the command, kStay included.
      default: return;
    }
  }
}
