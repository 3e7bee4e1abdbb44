// The rules of the price selection dialog, free of any window: what every
// price method gives for one order line, the method buttons in the
// customer's sequence, the price, cost and margin texts, every event, and
// OK with its method code and price check.
//
// The customer must have been prepared (LoadCustomerPricing) before the
// model is made: it reads the customer's chain, franchise, price code,
// markup and sequence from the pricing context.
#pragma once

#include <vector>

#include "changenotice.h"
#include "cstring.h"
#include "itemunit.h"
#include "price.h"

class CItem;

// The line the dialog is opened for, as ChangePrice hands it over.
struct PriceDlgLine {
  CString ItemNumber;  // 12
  CString UnitCode;    // 3
  CString PricingKey;  // 13, the item unit's key into PRICING.DB
  CString MethodCode;  // 4, the line's current method code
  char LineFlag = 0;   // kept for the caller; the dialog does not use it
  float Price = 0.0f;
  float LastMargin = 0.0f;  // percent
  char LastMarginWanted = 0;
  float SalesCost = 0.0f;
  float LastPrice = 0.0f;
  float LastCost = 0.0f;
  float OfficeCost = 0.0f;
  float ACost = 0.0f;
  float InvoiceCost = 0.0f;

  static PriceDlgLine FromRequest(const PriceChangeRequest& request);
};

class CPriceSelectionModel {
 public:
  // The control ids of the dialog's layout.
  enum ControlId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdPriceEdit = 232,
    kIdPriceCodeBox = 233,
    kIdMarginEdit = 234,
    kIdSalesCostEdit = 235,
    kIdCostText = 374,
    kIdCalculator = 375,
    kIdManual = 1000,
    kIdSpecial = 1001,
    kIdNoCharge = 1002,
    kIdMarket = 1003,
    kIdLastMargin = 1004,
    kIdContract = 1005,
    kIdOneTimeDeal = 1006,
    kIdCostPlus = 1007,
    kIdPurchaseContract = 1008,
    kIdProduce = 1009,
    kIdQuote = 1010,
    kIdMethodGroup = 1011,
    kIdSalesCostLabel = 1012,
    kIdMatrix = 1029,
    kIdMarginButton = 1030,
  };

  struct MethodButton {
    int Id;
    int Type;         // the price type the button selects
    CString Caption;
    bool Enabled;
    bool AutoRadio;   // checks itself when clicked
  };

  struct PriceCodeEntry {
    CString Code;   // the record's code
    CString Text;   // "%-4.4s - %.25s": code and description
    int Level;      // the code's first level number minus 1
  };

  // What each method gives for the line, worked out at construction. Every
  // price of a method that is not available is 0.
  struct Methods {
    bool ContractAvailable = false;
    float ContractPrice = 0.0f;
    CString ContractMethodCode;
    float ContractSalesCost = 0.0f, ContractOfficeCost = 0.0f, ContractInvoiceCost = 0.0f;
    bool PurchaseAvailable = false;
    float PurchasePrice = 0.0f;
    bool SpecialAvailable = false;
    bool SpecialRestricted = false;
    float SpecialPrice = 0.0f;
    bool QuoteAvailable = false;
    float QuotePrice = 0.0f;
    CString QuoteMethodCode;
    bool CostPlusAvailable = false;
    float CostPlusPrice = 0.0f;
    CString CostPlusMethodCode;
    float ProducePrice = 0.0f;
    float MarketPrice = 0.0f;
    int MarketLevel = 0;          // the market price is price level MarketLevel + 1
    bool LastMarginAllowed = false;
    CString PriceCode;            // the code the price-code box starts on
    bool SpecialOrderItem = false;
    float ItemMinimumMargin = 0.0f, ItemMinimumPrice = 0.0f;
    float MatrixValues[20] = {};
    char MatrixMethods[20] = {};
    char MatrixCostLetter = 'S';
    float MatrixBaseCost = 0.0f;
    bool MatrixBaseFollowsSalesCost = false;
    bool DeviatedCostFound = false;
    float DealSalesCost = 0.0f, DealOfficeCost = 0.0f, DealInvoiceCost = 0.0f;
  };

  enum class OkResult {
    Accepted,       // the dialog ends with OK; the results are set
    NoPriceCode,    // matrix without a price code: the warning was shown
    NoMatrixPrice,  // the selected matrix level gives no price: a beep
    Refused,        // the price check said no
  };

  // Works out every method's price for the line (the dialog's construction).
  explicit CPriceSelectionModel(const PriceDlgLine& line);

  // The dialog opens: the method buttons, the price-code box, the initial
  // price type, the sales-cost field and the first refresh.
  void Init();

  // --- Events. Those answering bool answer false where the dialog beeps. ---
  bool ClickMethod(int id);
  // The price field's text as the user left it.
  void PriceTextChanged(const CString& text);
  bool MarginTextChanged(const CString& text);
  // A price code picked in the box's list.
  void PriceCodeSelected(int index);
  // The box lost the focus with this text in its edit part.
  void PriceCodeFocusLost(const CString& text);
  void ToggleMargin();
  void SalesCostChanged(const CString& text);
  void SalesCostFocusLost(const CString& text);
  // The value the calculator starts from, and its result after "Use Val".
  double CalculatorStart() const;
  void CalculatorResult(double value);
  // OK: the method code, the refresh and the price check (its questions are
  // children of `parent`).
  OkResult Ok(void* parent);

  // Recomputes the sales cost in use, the cost text, the selected price and
  // the margin text from the current price type.
  void RefreshPrice();

  // --- What the view shows, and the notice of its changes. ---
  CChangeNotice& Notice() { return m_notice; }
  const std::vector<MethodButton>& Buttons() const { return m_buttons; }
  const MethodButton* Button(int id) const;
  // The id of the checked method button (one may be checked that the dialog
  // did not create).
  int CheckedId() const { return m_checkedId; }
  int PriceType() const { return m_priceType; }
  const std::vector<PriceCodeEntry>& PriceCodes() const { return m_priceCodes; }
  int SelectedPriceCode() const { return m_selectedCode; }  // -1 when none
  const CString& PriceText() const { return m_priceText; }
  const CString& MarginText() const { return m_marginText; }
  const CString& CostText() const { return m_costText; }
  const CString& SalesCostText() const { return m_salesCostText; }
  bool MarginShown() const { return m_marginShown; }
  bool SalesCostVisible() const { return m_salesCostVisible; }

  // --- Results, valid after OK was accepted. ---
  double SelectedPrice() const { return m_selectedPrice; }
  double SalesCost() const { return m_salesCost; }
  double OfficeCost() const { return m_officeCost; }
  double InvoiceCost() const { return m_invoiceCost; }
  const CString& MethodCode() const { return m_methodCode; }

  const Methods& Prepared() const { return m_m; }
  float SalesCostInUse() const { return m_salesCostInUse; }

  // The button caption and id of each price type.
  static const char* Caption(int type);
  static int IdOf(int type);

 private:
  // The construction's steps, in their order.
  void Prepare();
  DeviatedCostRecord PrepareDeviatedCosts();
  void PreparePriceCode();
  void PrepareItemUnit();
  void PrepareMatrix(const DeviatedCostRecord& dev, const CItem* item);
  void PrepareContracts(const DeviatedCostRecord& dev);
  void PrepareSpecial(const CItem* item);
  void PrepareQuote();
  void PrepareDealCosts(const DeviatedCostRecord& dev);
  void PrepareCostPlus(const DeviatedCostRecord& dev);
  void PrepareProduce();
  void AddButton(int type, bool enabled);
  void CreateButtons();
  void FillPriceCodes();
  void ChooseInitialType();
  void SetType(int type);
  void SetSalesCostText(const CString& text);
  float TypedPrice() const;
  float MarginCost() const;
  CString MarginTextFor(double price) const;
  double MatrixPriceOfSelection();
  void TypedIntoPriceOrMargin();
  double Rounded(double value) const;  // Round with the item unit

  PriceDlgLine m_line;
  CItemUnit m_itemUnit;
  bool m_itemUnitRead = false;
  Methods m_m;

  std::vector<MethodButton> m_buttons;
  std::vector<PriceCodeEntry> m_priceCodes;
  int m_selectedCode = -1;
  int m_priceType = kPriceMatrix;
  int m_checkedId = 0;

  CString m_priceText;
  CString m_marginText;
  CString m_costText;
  CString m_salesCostText;
  bool m_marginShown = false;
  bool m_salesCostVisible = false;
  bool m_matrixUnpriced = false;  // the last matrix refresh found no price

  float m_salesCostEntered = 0.0f;
  float m_salesCostInUse = 0.0f;
  double m_selectedPrice = 0.0;
  double m_salesCost = 0.0;
  double m_officeCost = 0.0;
  double m_invoiceCost = 0.0;
  CString m_methodCode;
  CChangeNotice m_notice;
};
