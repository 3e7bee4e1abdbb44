// The application object: the pricing parameters of the active profile and
// the customer pricing context.
#include <QDir>

#include <cmath>
#include <filesystem>

#include "chainterms.h"
#include "contracts.h"
#include "control.h"
#include "customer.h"
#include "markup.h"
#include "pricecontext.h"
#include "pricesession.h"
#include "settings.h"
#include "tamsel.h"
#include "valuehelpers.h"

namespace {

// A code of `width` characters: cut, padded with blanks, upper case.
CString CodeOf(const char* text, int width) {
  CString s = CString(text ? text : "").Left(width);
  while (s.GetLength() < width) s += ' ';
  return s.MakeUpper();
}

// The cost level a profile role grants.
int LevelOfRole(const CString& role) {
  if (role == "SUPERSALES") return 3;
  if (role == "SALESMNGR") return 2;
  if (role == "SALESREP") return 1;
  return 0;
}

// The cost level a cost letter grants: the most confidential cost the user
// may see.
int LevelOfLetter(char letter) {
  switch (letter) {
    case 'I': return 3;
    case 'O': return 2;
    case 'S': return 1;
    default: return 0;
  }
}

char FirstLetterUpper(const CString& text) {
  if (text.IsEmpty()) return 0;
  return static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(text[0])));
}

// The user's role: "Status" of the Generic section directly under the
// application, where the system parameters editor writes it; a profile's own
// Generic section still counts when the top level has none, as profiles set
// up that way keep their level. The value is scrambled in the registry; its
// plain text is only compared, never kept or logged.
int CostLevelFromRole(const CString& profileLocation) {
  CString role = settings::GetProfileString("Generic", "Status");
  if (role.IsEmpty() && !profileLocation.IsEmpty())
    role = settings::GetProfileString(profileLocation + "Generic", "Status");
  UnscrambleText(role);
  const int level = LevelOfRole(role);
  role.str().assign(role.str().size(), '\0');
  return level;
}

}  // namespace

CString CustomerCode(const char* customerNumber) { return CodeOf(customerNumber, 6); }

bool IsBlankCode(const CString& code) {
  for (int i = 0; i < code.GetLength(); ++i)
    if (code[i] != ' ') return false;
  return true;
}

CPriceDLL::CPriceDLL() = default;

CPriceDLL& PriceApp() {
  static CPriceDLL* app = [] {
    static CPriceDLL instance;
    instance.InitInstance();
    return &instance;
  }();
  return *app;
}

bool CPriceDLL::InitInstance() {
  // The registry key and profile name are the settings layer's own
  // ("Morvenith", "Quintar 32").
  m_profileLocation.Empty();
  m_folderSet = false;
  LoadSystemParameters();
  return true;
}

int CPriceDLL::ExitInstance() { return 0; }

bool CPriceDLL::PreTranslateMessage(void* /*msg*/) { return false; }

bool CPriceDLL::OnIdle(long /*count*/) { return false; }

void CPriceDLL::ResetForTests() {
  m_params = PricingParameters();
  m_context = CustomerPricingContext();
  InitInstance();
}

void CPriceDLL::ResetContext() {
  CustomerPricingContext fresh;
  fresh.Steps = m_context.Steps;
  fresh.CustomProgram = m_context.CustomProgram;
  m_context = fresh;
}

void CPriceDLL::LoadSystemParameters() {
  // The tables of a session belong to the profile they were opened in.
  pricing::EndSession();

  // 1. The database folder, set again only when the profile changed.
  const CString location = ProfileLocation();
  if (!m_folderSet || location != m_profileLocation) {
    // The values that a missing CONTROL.DB leaves unchanged belong to the
    // profile they were read for: another profile starts from scratch.
    if (m_folderSet) m_params = PricingParameters();
    m_folderSet = true;
    m_profileLocation = location;
    CString folder;
    if (!location.IsEmpty()) {
      folder = ProfileDatabaseLocation().Left(259);
    } else {
      const CString documents = settings::DocumentsFolder();
      folder = documents.IsEmpty() ? documents : documents + "/Quintar 32";
      if (!folder.IsEmpty()) QDir().mkpath(folder.ToQString());
    }
    if (!folder.IsEmpty()) {
      std::error_code ec;
      std::filesystem::current_path(std::filesystem::path(folder.ToQString().toStdString()), ec);
    }
  }

  // 2. The cost level the profile's role grants.
  m_params.CostLevel = CostLevelFromRole(m_profileLocation);

  // 3. No customer prepared.
  m_context = CustomerPricingContext();

  // 4.-6. CONTROL.DB.
  LoadControlParameters();

  // 7. Prices computed before any customer is prepared follow the system's
  // sequence.
  m_context.Steps = m_params.Steps;
  m_context.CustomProgram = m_params.CustomProgram;
}

void CPriceDLL::LoadControlParameters() {
  PricingParameters& p = m_params;
  CControlDB db;
  if (db.Open() != 0) {
    p.AllowNoCharge = false;
    p.EnableLastPriceCode = false;
    p.CheckOfficeMargin = true;
    p.CheckSalesMargin = true;
    p.CheckHighMargin = true;
    p.MinOfficeMargin = 0.0;
    p.MinSalesMargin = 0.0;
    p.MaxSalesMargin = 50.0;
    p.Steps.PurchaseContract = 1;
    p.Steps.PriceContract = 2;
    p.Steps.CostPlus = 3;
    p.Steps.Market = 4;
    p.Steps.Special = 5;
    p.Steps.LastMargin = 6;
    p.Steps.Matrix = 7;
    p.Steps.Custom = -1;
    p.Steps.Count = 7;
    p.MatrixPlus = false;
    p.AddFreightToInvoiceCost = false;
    p.CustomProgram.Empty();
    return;
  }

  CControl c;
  auto found = [&](const char* key) { return db.GetControl(c, key) == 0; };
  auto flag = [&](const char* key, bool missing) { return found(key) ? c.Flag : missing; };
  auto real = [&](const char* key, double missing) { return found(key) ? c.Real : missing; };

  p.UseTaxClass = flag("AR_CONTROL.TAX_CLASS&", false);
  p.AllowNoCharge = flag("REM_CONTROL.ALLOW_NOCHARGE", false);
  // Whatever CONTROL.DB holds: the allowance is always part of the price and
  // the deal costs always shown.
  p.SubtractAllowance = true;
  p.DisplayDealCost = true;
  p.EnableLastPriceCode = flag("REM_CONTROL.ENABLE_LASTPCODE", false);
  p.CheckOfficeMargin = flag("OE_CONTROL.CHECK_OFF_MARG", true);
  p.CheckSalesMargin = flag("OE_CONTROL.CHECK_SLS_MARG", true);
  p.CheckHighMargin = flag("OE_CONTROL.CHECK_HI_MARG", true);
  p.MinOfficeMargin = real("OE_CONTROL.MIN_OFF_MARG", 0.0);
  p.MinSalesMargin = real("OE_CONTROL.MIN_SLS_MARG", 0.0);
  p.MaxSalesMargin = real("OE_CONTROL.MAX_SLS_MARG", 50.0);

  // The steps, with the highest step number found for a missing SEQ.
  int highest = 0;
  auto step = [&](const char* key, int& target) {
    if (!found(key)) {
      target = -1;
      return;
    }
    target = c.Integer;
    if (target > highest) highest = target;
  };
  step("SLS_CONTROL.COST_PLUS_SEQ", p.Steps.CostPlus);
  step("SLS_CONTROL.PURCH_CON_SEQ", p.Steps.PurchaseContract);
  step("SLS_CONTROL.PRICE_CON_SEQ", p.Steps.PriceContract);
  // The old market key still counts in the highest step, but only the
  // newer one switches the method on.
  step("SLS_CONTROL.MARKET", p.Steps.Market);
  step("SLS_CONTROL.MARKET_SEQ", p.Steps.Market);
  step("SLS_CONTROL.SPECIAL_SEQ", p.Steps.Special);
  step("SLS_CONTROL.LAST_MARGIN_SEQ", p.Steps.LastMargin);
  step("SLS_CONTROL.MATRIX_SEQ", p.Steps.Matrix);
  step("SLS_CONTROL.CUSTOM_SEQ", p.Steps.Custom);
  p.Steps.Count = found("SLS_CONTROL.SEQ") ? c.Integer : highest;

  p.MatrixPlus = flag("SLS_CONTROL.ENABLE_MATRIXPLUS", false);
  p.LastMarginFromDeviatedCost = flag("SLS_CONTROL.SUBTRACT_DEAL_LM", false);
  p.AddFreightToInvoiceCost = flag("INV_CONTROL.INV_ADD_FRT", false);
  if (found("SLS_CONTROL.CUSTOM_PROG")) {
    p.CustomProgram = c.Value;
    p.CustomProgram.MakeUpper();
  } else {
    p.CustomProgram.Empty();
  }

  if (found("CALL_REMOTE.COST_LEVEL")) p.CostLevel = LevelOfLetter(FirstLetterUpper(c.Value));

  auto overrideContract = [&] { p.ContractPricesEditable = flag("REM_CONTROL.OVERRIDE_CONTRACT", false); };
  if (!found("REM_CONTROL.ENABLE_QUOTE")) {
    p.QuotesEnabled = false;
    p.QuotesEditable = false;
    overrideContract();
  } else {
    p.QuotesEnabled = c.Flag;
    if (p.QuotesEnabled && found("CALL_REMOTE.EDIT_QUOTE") && c.Flag) {
      // Editable quotes take contract prices along.
      p.QuotesEditable = true;
      p.ContractPricesEditable = true;
    } else {
      p.QuotesEditable = false;
      overrideContract();
    }
  }

  p.NoSpecialOrderItems = flag("OE_CONTROL.NO_SPECIALS&", false);

  // The margin base can name no cost more confidential than the user's.
  p.MarginBase = 'S';
  if (p.CostLevel > 1 && found("SLS_CONTROL.PRICE_MARGIN_BASE")) {
    const char letter = FirstLetterUpper(c.Value);
    if (letter == 'I' && p.CostLevel == 3)
      p.MarginBase = 'I';
    else if (letter == 'I' || letter == 'O')
      p.MarginBase = 'O';
  }
}

bool CPriceDLL::LoadCustomerPricing(const char* customerNumber) {
  const CString number = CodeOf(customerNumber, 6);
  // Another customer's price ends the session of the one before.
  pricing::EndSessionUnlessFor(number);
  if (m_context.Prepared && number == m_context.CustomerNumber) return true;

  // Built aside and taken whole, so that a customer that cannot be read (or
  // a failure half-way) never leaves another customer's chain, franchise,
  // price code or markup behind, nor a cache entry that would later price
  // that customer with the wrong sequence.
  CustomerPricingContext next;
  next.Steps = m_params.Steps;
  next.CustomProgram = m_params.CustomProgram;
  m_context = next;  // no customer until this one is read

  CCustomer customer;
  {
    CCustomerDB cust;
    if (cust.Open() != 0 || cust.GetRecord(customer, number, 0) != 0) return false;
  }

  const CString chain = CodeOf(customer.Chain, 4);
  const CString franchise = CodeOf(customer.Franchise, 8);
  {
    CPriceSeqDB seqDb;
    CPriceSeq seq;
    if (seqDb.Open() == 0 && seqDb.GetRecord(seq, chain, customer.CustomerNumber) == 0) {
      next.Steps.CostPlus = seq.CostPlusStep;
      next.Steps.LastMargin = seq.LastMarginStep;
      next.Steps.Market = seq.MarketStep;
      next.Steps.Matrix = seq.MatrixStep;
      next.Steps.PriceContract = seq.PriceContractStep;
      next.Steps.PurchaseContract = seq.PurchContractStep;
      next.Steps.Special = seq.SpecialStep;
      next.Steps.Custom = seq.CustomStep;
      next.Steps.Count = seq.NumberOfSteps;
      next.CustomProgram = seq.CustomProgram;
    }
  }

  next.CustomerNumber = CodeOf(customer.CustomerNumber, 6);
  next.Chain = chain;
  next.Franchise = franchise;
  next.TaxStatus = customer.TaxStatus;
  next.PriceCode = CodeOf(customer.PriceCode, 4);

  next.CustomerMarkup = false;
  next.ProductLineMarkups = false;
  if (customer.MarkupActive) {
    next.CustomerMarkup = true;
    next.MarkupValue = customer.MarkupValue;
    next.MarkupAddOn = customer.MarkupAddOn;
    next.MarkupGivesZero = customer.MarkupGivesZero;
    next.MarkupType = customer.MarkupType;
    next.MarkupCostType = customer.MarkupCostType;
  }

  {
    CWhsMarkupDB markups;
    if (markups.Open() == 0) {
      CWhsMarkup rule;
      if (!IsBlankCode(chain) && markups.GetRecord(rule, chain, 0) == 0)
        next.ProductLineMarkups = true;
      else if (!IsBlankCode(franchise) && markups.GetRecord(rule, franchise, 1) == 0)
        next.ProductLineMarkups = true;
      else
        next.ProductLineMarkups = markups.GetRecord(rule, next.CustomerNumber, 2) == 0;
    }
  }

  if (!IsBlankCode(chain) && !next.CustomerMarkup) {
    CChainDB chains;
    CChain record;
    if (chains.Open() == 0 && chains.GetRecord(record, chain) == 0 && record.MarkupActive) {
      next.CustomerMarkup = true;
      next.MarkupValue = record.MarkupValue;
      next.MarkupAddOn = record.MarkupAddOn;
      next.MarkupGivesZero = record.MarkupGivesZero;
      next.MarkupType = record.MarkupType;
      next.MarkupCostType = record.MarkupCostType;
    }
  }

  next.Prepared = true;
  m_context = next;
  return true;
}
