// The Price library's process-wide state: the pricing parameters of the
// active profile (cost level and CONTROL.DB settings) and the pricing set-up
// of the customer last priced. One set per process, used from the program's
// one thread; nothing is locked.
//
// Internal to the library (the price methods and dialogs read it); callers
// outside see only the exports of price.h.
#pragma once

#include <exception>
#include <utility>

#include "cstring.h"

// The step of each price method in a price sequence. A step outside
// 1 .. Count switches the method off.
struct PriceSteps {
  int CostPlus = 0;
  int LastMargin = 0;
  int Market = 0;
  int Matrix = 0;
  int PriceContract = 0;
  int PurchaseContract = 0;
  int Special = 0;
  int Custom = 0;
  int Count = 0;  // the number of steps
};

// What CONTROL.DB and the user role say. Every member is 0, false or empty
// until the first load, except the margin base.
struct PricingParameters {
  int CostLevel = 0;  // 0 none, 1 sales, 2 office, 3 invoice cost
  bool UseTaxClass = false;
  bool AllowNoCharge = false;
  bool SubtractAllowance = false;
  bool DisplayDealCost = false;
  bool EnableLastPriceCode = false;
  bool CheckOfficeMargin = false;
  bool CheckSalesMargin = false;
  bool CheckHighMargin = false;
  double MinOfficeMargin = 0.0;  // percent
  double MinSalesMargin = 0.0;   // percent
  double MaxSalesMargin = 0.0;   // percent
  PriceSteps Steps;              // the system's price sequence
  bool MatrixPlus = false;
  bool LastMarginFromDeviatedCost = false;
  bool AddFreightToInvoiceCost = false;
  CString CustomProgram;  // upper case
  bool QuotesEnabled = false;
  bool QuotesEditable = false;
  bool ContractPricesEditable = false;
  bool NoSpecialOrderItems = false;
  char MarginBase = 'S';  // 'I', 'O' or 'S'
};

// The pricing set-up of one customer, kept until another customer is priced
// or the parameters are reloaded.
struct CustomerPricingContext {
  // True once a customer was read into the context; the cache answers only
  // then. A reload, or a customer that could not be read, leaves it false.
  bool Prepared = false;
  CString CustomerNumber = "      ";  // 6
  CString Chain = "    ";             // 4
  CString Franchise = "        ";     // 8
  char TaxStatus = ' ';
  CString PriceCode = "    ";  // 4, PRICECD.DB
  bool CustomerMarkup = false;       // a customer or chain markup is set
  bool ProductLineMarkups = false;   // WHSMRKUP.DB has rules for chain, franchise or customer
  bool MarkupGivesZero = false;
  char MarkupCostType = ' ';
  char MarkupType = ' ';  // 'C' amount, 'P' percent, anything else margin
  float MarkupValue = 0.0f;
  float MarkupAddOn = 0.0f;
  PriceSteps Steps;       // the sequence in use
  CString CustomProgram;  // the custom program in use
};

// Whether a chain, franchise or other code is empty or only blanks.
bool IsBlankCode(const CString& code);

// A customer number as the context keeps it: six characters, blank-padded,
// upper case.
CString CustomerCode(const char* customerNumber);

// The library's application object.
class CPriceDLL {
 public:
  CPriceDLL();
  virtual ~CPriceDLL() = default;
  CPriceDLL(const CPriceDLL&) = delete;
  CPriceDLL& operator=(const CPriceDLL&) = delete;

  virtual bool InitInstance();
  virtual int ExitInstance();
  // Rereads the parameters for the active profile; resets the customer
  // context.
  virtual void LoadSystemParameters();
  // The framework's message filter and idle work: the library keeps no
  // modeless window and no temporary object, so there is nothing to do.
  virtual bool PreTranslateMessage(void* msg);
  virtual bool OnIdle(long count);

  // Prepares the customer context. true when it belongs to that customer
  // afterwards (also when it already did); false when the customer could not
  // be read, which leaves no customer prepared: the system's sequence with no
  // chain, franchise, price code or markup.
  bool LoadCustomerPricing(const char* customerNumber);

  const char* AppName() const { return "price.dll"; }
  PricingParameters& Params() { return m_params; }
  CustomerPricingContext& Context() { return m_context; }
  // The profile section the current directory was last set for.
  const CString& ProfileLocationMember() const { return m_profileLocation; }

  // Back to the state of a freshly loaded library (tests load profiles one
  // after another in one process).
  void ResetForTests();

 private:
  void ResetContext();
  void LoadControlParameters();

  CString m_profileLocation;
  bool m_folderSet = false;  // the current directory was set at least once
  PricingParameters m_params;
  CustomerPricingContext m_context;
};

// The one instance of the process. Created, and its InitInstance run, at
// the first call into the library.
CPriceDLL& PriceApp();

// Shorthands for the price methods.
inline PricingParameters& PriceParams() { return PriceApp().Params(); }
inline CustomerPricingContext& PriceContext() { return PriceApp().Context(); }
inline bool LoadCustomerPricing(const char* customerNumber) {
  return PriceApp().LoadCustomerPricing(customerNumber);
}

// The body of an export: any exception ends it with the failure value, so
// that none crosses into the caller.
template <class R, class F>
R PriceGuard(R failure, F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    return failure;
  }
}
template <class F>
void PriceGuardVoid(F&& body) noexcept {
  try {
    std::forward<F>(body)();
  } catch (...) {
  }
}
