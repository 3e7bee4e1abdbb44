// The override prices of one customer: every manual price that applies to it
// at the chain, franchise and customer levels, the price each yields, in-place
// changes of markup type and amount, delete and undelete, copying another
// customer's overrides, and saving. The rules of the "Override Prices" dialog;
// the view (quotelistdlg.h) only shows them.
#pragma once

#include <functional>
#include <vector>

#include "cstring.h"
#include "mnprice.h"

namespace vitrel {

// What the list asks of the pricing library; tests replace it.
struct OverridePricing {
  // The price the override yields for the customer, -1 for none.
  std::function<float(const CManualPrice& row, const CString& customer)> price;
  std::function<bool()> editQuote;    // overrides may be edited
  std::function<bool()> enableQuote;  // quotes in use: deletions are stamped, not removed
  static OverridePricing Default();
};

class COverrideListModel {
 public:
  struct Row {
    CManualPrice price;
    bool changed = false;
    CString priceText;    // "%.2f" of what the override yields
    CString description;  // the item's, read once at load
  };
  enum class BeginResult { Opened, NotAllowed, StillDeleted };
  enum class SaveResult { Saved, Failed };

  static constexpr int kColumns = 7;
  // Width in characters and alignment (0 left, 1 centre, 2 right) of each column.
  static const int kColumnWidth[kColumns];
  static const int kColumnAlign[kColumns];

  COverrideListModel(const CString& chain, const CString& franchise, const CString& customer,
                     OverridePricing pricing = OverridePricing::Default());

  // Reads the rows from MNPRICE.DB: the chain level (when the chain code is
  // set), the franchise level (when the franchise code is set too), the
  // customer level.
  void Load();
  // "Price Overrides for customer %1 - %2."
  CString Heading() const;

  const std::vector<Row>& Rows() const { return m_rows; }
  bool AnyChanged() const;
  CString ColumnText(int row, int column) const;

  // Starts an edit of the row: a deleted row asks to be undeleted first.
  BeginResult BeginEdit(int row);
  // The texts the in-place edits start with: the type letter and the amount
  // ("%.2f", or the price code of a type-L override).
  CString EditTypeText(int row) const;
  CString EditAmountText(int row) const;
  // Each shows its message and answers false when the text is not valid; the
  // amount of a type-L override comes back as the padded price code.
  bool ValidateType(const CString& text) const;
  bool ValidateAmount(const CString& typeText, CString& amountText) const;
  // Validates both and stores them in the row; false leaves the row as it was.
  bool CommitEdit(int row, const CString& typeText, CString amountText);
  // Asks, then marks the row deleted. true when marked.
  bool DeleteRow(int row);

  // Writes every changed row in one transaction: all of them or none. A
  // failure is reported and the rows stay as they were in the dialog.
  SaveResult Save();
  // true when the dialog may close: nothing changed, or the user agrees to
  // lose the changes.
  bool ConfirmCancel() const;

  // "Copy From ...": the other customers holding overrides, as
  // "customer\tname\tcount" lines, sorted.
  std::vector<CString> CopySources() const;
  // Copies the source customer's overrides to this customer (in one
  // transaction), then reloads. false on a failure, which is reported.
  bool CopyFrom(const CString& sourceCustomer);

 private:
  void Append(const CManualPrice& price);
  void Reprice(Row& row);
  // The changed rows written in one transaction: 0, or the failure (then
  // nothing was written).
  int WriteChanges(CManualPriceDB& db) const;
  bool TakeLevel(const char* chain, const char* franchise, const char* customer,
                 const std::function<bool(const CManualPrice&)>& belongs);

  CString m_chain, m_franchise, m_customer;
  OverridePricing m_pricing;
  std::vector<Row> m_rows;
};

// Blank-padded to the width (a field as the table stores it).
CString PaddedField(const CString& text, int width);

}  // namespace vitrel
