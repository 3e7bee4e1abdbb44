#include "legacy_customers.h"

#include "clock.h"
#include "recmgr.h"

using legacy::Codec;
using tbl::Key;
using tbl::Segment;

namespace {

// The current customer's fields from here on were appended after 3.08.
constexpr int kAppendedAfter0308 = 496;

// The fields of a customer as 3.02 or 3.08 stored them: the current
// declaration's, with 3.02's flag at 321 missing and its fields up to 331
// one byte lower, and the ZIP code, phones and fax, which the current
// declaration leaves to the table's own code, read in their older forms.
template <class R>
std::vector<legacy::Field<R>> CustomerFields(bool release0302) {
  std::vector<legacy::Field<R>> fields =
      legacy::CurrentFieldsAt<R>(CCustomerDB::Def(), [release0302](int offset) -> legacy::Place {
        if (offset >= kAppendedAfter0308) return {};
        if (release0302 && offset == 321) return {};
        if (release0302 && offset > 321 && offset <= 331) return {offset - 1};
        return {offset};
      });
  using C = CCustomer;
  const auto ref = [](tbl::Ref<C> r) { return tbl::Ref<R>(r); };
  fields.push_back({137, 9, Codec::Zip, ref(&C::Zip)});
  fields.push_back({166, 10, Codec::Phone, ref({&C::Phone, 0})});
  fields.push_back({176, 10, Codec::Phone, ref({&C::Phone, 1})});
  fields.push_back({226, 10, Codec::Phone, ref(&C::Fax)});
  return fields;
}

template <class R>
legacy::Layout<R> CustomerLayout(bool release0302) {
  return {
      .fileName = "CUST.DB",
      .displayName = "Customer",
      .recordLength = CCustomer0308DB::kRecordLength,
      .keys = CCustomerDB::Def().keys,  // the current file's five keys
      .fields = CustomerFields<R>(release0302),
  };
}

// What the current layout appended is 0 and 'N'.
void FromOldCustomer(const CCustomer& from, CCustomer& to) {
  to = from;
  to.CreditDays = 0;
  to.Flag500 = false;
}

}  // namespace

const legacy::Layout<CCustomer0302>& CCustomer0302DB::Def() {
  static const legacy::Layout<CCustomer0302> def = CustomerLayout<CCustomer0302>(true);
  return def;
}

const legacy::Layout<CCustomer0308>& CCustomer0308DB::Def() {
  static const legacy::Layout<CCustomer0308> def = CustomerLayout<CCustomer0308>(false);
  return def;
}

void ConvertCustomer0302(const CCustomer0302& from, CCustomer& to) {
  FromOldCustomer(from, to);
  to.QuoteCustomer = false;  // the flag 3.08 inserted at 321
}

void ConvertCustomer0308(const CCustomer0308& from, CCustomer& to) { FromOldCustomer(from, to); }

// ---- AR.DB 2.04 --------------------------------------------------------------

CAr0204::CAr0204() : Date(qclock::Now()) {}

const legacy::Layout<CAr0204>& CAr0204DB::Def() {
  using A = CAr0204;
  static const legacy::Layout<A> def{
      .fileName = "AR.DB",
      .displayName = "A/R",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}},
      .fields = {{0, 6, Codec::Text, &A::CustomerNumber},
                 {8, 4, Codec::Time32, &A::Date},
                 {12, 20, Codec::Text, &A::Description},
                 {32, 8, Codec::TextUpper, &A::InvoiceNumber},
                 {40, 8, Codec::TextUpper, &A::Text8B},
                 {48, 2, Codec::TextUpper, &A::EntryType},
                 {52, 4, Codec::Float32, &A::Amount},
                 {56, 4, Codec::Float32, &A::Amount2},
                 {60, 1, Codec::FlagY, &A::Flag}},
  };
  return def;
}

void ConvertAr0204(const CAr0204& from, CAr& to) {
  to.CustomerNumber = from.CustomerNumber;
  to.Description = from.Description;
  to.InvoiceNumber = from.InvoiceNumber;
  to.Text8B = from.Text8B;
  to.EntryType = from.EntryType;
  to.ShipDate = from.Date;
  to.DueDate = from.Date;
  to.Amount = from.Amount;
  to.Amount2 = from.Amount2;
  to.Flag = from.Flag;
}

// ---- TERMS.DB 2.04 -----------------------------------------------------------

const legacy::Layout<CTerms0204>& CTerms0204DB::Def() {
  static const legacy::Layout<CTerms0204> def{
      .fileName = "TERMS.DB",
      .displayName = "Terms",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::Text, &CTerms0204::TermsCode}, {2, 20, Codec::Text, &CTerms0204::Description}},
  };
  return def;
}

void ConvertTerms0204(const CTerms0204& from, CTerms& to) {
  to.TermsCode = from.TermsCode;
  to.Description = from.Description;
  for (int32_t& days : to.AgingDays) days = 0;
}

// ---- CATEGORY.DB 3.08 --------------------------------------------------------

const legacy::Layout<CCategory0308>& CCategory0308DB::Def() {
  using C = CCategory0308;
  static const legacy::Layout<C> def{
      .fileName = "CATEGORY.DB",
      .displayName = "Category",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 5, 0}}}},
      .fields = {{0, 5, Codec::TextUpper, &C::Category},
                 {5, 3, Codec::TextUpper, &C::Code5},
                 {8, 30, Codec::Text, &C::Description},
                 {38, 2, Codec::TextUpper, &C::Code38},
                 {40, 4, Codec::Int32, &C::Number40}},
  };
  return def;
}

void ConvertCategory0308(const CCategory0308& from, CCategory& to) {
  to.Category = from.Category;
  to.Code5 = from.Code5;
  to.Description = from.Description;
  to.Code38 = from.Code38;
  to.Number40 = from.Number40;
  to.LastMarginAllowed = true;  // as a category read from the table answers
}

// ---- DEVCOST.DB 4.02 ---------------------------------------------------------

const legacy::Layout<CDevCost0402>& CDevCost0402DB::Def() {
  using D = CDevCost0402;
  static const legacy::Layout<D> def{
      .fileName = "DevCost.DB",
      .displayName = "Deviated Cost",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, recmgr::kDuplicates}}}, Key{{Segment{1, 21, 0}}}},
      .fields = {{0, 6, Codec::TextUpper, &D::CustomerNumber},
                 {6, 12, Codec::TextUpper, &D::ItemNumber},
                 {18, 3, Codec::TextUpper, &D::UnitCode},
                 {24, 4, Codec::Float32, &D::Cost24},
                 {28, 4, Codec::Float32, &D::Cost28},
                 {32, 4, Codec::Float32, &D::Cost32}},
  };
  return def;
}

void ConvertDevCost0402(const CDevCost0402& from, CDevCost& to) {
  to.CustomerNumber = from.CustomerNumber;
  to.ItemNumber = from.ItemNumber;
  to.UnitCode = from.UnitCode;
  to.DevInvoiceCost = from.Cost24;
  to.DevOfficeCost = from.Cost28;
  to.DevSalesCost = from.Cost32;
  to.DealFlag = false;
  to.DealInvoiceCost = 0;
  to.DealOfficeCost = 0;
  to.DealSalesCost = 0;
}
