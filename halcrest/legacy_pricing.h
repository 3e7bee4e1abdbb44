// The pricing files of the host in the layouts of the 2.0x releases:
// PCONT.DB of 2.00 and 2.02, PRICESEQ.DB of 2.01, WHSMRKUP.DB of 2.00 and
// MNPRICE.DB (the laptop's manual prices) of 2.02 and 2.03.
#pragma once
#include <cstdint>

#include "clock.h"
#include "contracts.h"
#include "legacyshared.h"
#include "markup.h"
#include "mnprice.h"

// ---- PCONT.DB ----------------------------------------------------------------

// A contract of 2.00: a six-character identifier, no franchise, and a second
// flag where later releases keep the contract's type letter.
class CPriceContract0200 {
 public:
  CString ContractId;      // 6, upper case
  CString CustomerNumber;  // 6, upper case
  CString Chain;           // 4, upper case
  CString ItemNumber;      // 12, upper case
  CString UnitCode;        // 3, upper case
  CString PriceCode;       // 2, upper case
  char CostLetter = 0;     // upper case
  char PricingLetter = 0;  // upper case
  bool FixedPriceFlag = false;
  bool CostContract = false;  // the second flag: 'Y' a cost contract
  float InvoiceCost = 0;
  float OfficeCost = 0;
  float Value = 0;
  float SalesCost = 0;
  float FixedPrice = 0;
  qclock::Time StartDate = 0;
  qclock::Time EndDate = 0;
};

// The readers take key 0 to 2; a Get Next on another key than the read
// before goes on from the current record. The upgrade walks key 1.
class CPriceContract0200DB
    : public CKeyedLegacyTable<CPriceContract0200, CPriceContract0200DB, legacy::NewKey::Reposition> {
 public:
  static constexpr int kRecordLength = 68;
  static const legacy::Layout<CPriceContract0200>& Def();
};

// 2.02 stored every field of the current contract where it stands now, but
// its price code of two characters (the current one has four): a 2.02
// contract is a current one as that release read it.
class CPriceContract0202 : public CPriceContract {};

// Keys 0 to 3, read as 2.00's.
class CPriceContract0202DB
    : public CKeyedLegacyTable<CPriceContract0202, CPriceContract0202DB, legacy::NewKey::Reposition> {
 public:
  static constexpr int kRecordLength = 84;
  static const legacy::Layout<CPriceContract0202>& Def();
};

// No franchise; the type letter 'C' for a cost contract, else 'I'.
void ConvertPriceContract0200(const CPriceContract0200& from, CPriceContract& to);
void ConvertPriceContract0202(const CPriceContract0202& from, CPriceContract& to);

// ---- PRICESEQ.DB 2.01 --------------------------------------------------------

// The sequence of 2.01: the current fields but the custom program's name
// and its step, which the current record appended (40, 104); the eight
// steps lay from 40.
class CPriceSeq0201 : public CPriceSeq {};

// Keys 0 to 2, read as the contracts'; the upgrade walks key 0.
class CPriceSeq0201DB : public CKeyedLegacyTable<CPriceSeq0201, CPriceSeq0201DB, legacy::NewKey::Reposition> {
 public:
  static constexpr int kRecordLength = 72;
  static const legacy::Layout<CPriceSeq0201>& Def();
};

// No custom program, and its step -1 (off).
void ConvertPriceSeq0201(const CPriceSeq0201& from, CPriceSeq& to);

// ---- WHSMRKUP.DB 2.00 --------------------------------------------------------

// The markup of 2.00: the current fields but the alternate cost flag, which
// the current record inserted at 44, so that the fields from 45 to 61 lay
// one byte lower.
class CWhsMarkup0200 : public CWhsMarkup {};

// Keys 0 to 5; the upgrade walks key 2.
class CWhsMarkup0200DB : public CKeyedLegacyTable<CWhsMarkup0200, CWhsMarkup0200DB> {
 public:
  static constexpr int kRecordLength = 144;
  static const legacy::Layout<CWhsMarkup0200>& Def();
};

// The alternate cost flag is off.
void ConvertWhsMarkup0200(const CWhsMarkup0200& from, CWhsMarkup& to);

// ---- MNPRICE.DB --------------------------------------------------------------

// A manual price of 2.02: the customer's own, without a change stamp, type
// characters or a mark of its removal.
class CManualPrice0202 {
 public:
  CString CustomerNumber;  // 6, upper case
  CString ItemNumber;      // 12, upper case
  CString UnitCode;        // 3, upper case
  CString PriceCode;       // 4, upper case
  int32_t ExtraValue = 0;
  float Amount = 0;
  float SecondAmount = 0;  // not carried
  bool Flag = false;       // not carried
};

class CManualPrice0202DB : public CLegacyTable<CManualPrice0202, CManualPrice0202DB> {
 public:
  static constexpr int kRecordLength = 48;
  static const legacy::Layout<CManualPrice0202>& Def();
};

// A manual price of 2.03: the customer's own, with the change stamp, the two
// type characters and the mark of its removal.
class CManualPrice0203 {
 public:
  CString CustomerNumber;  // 6, upper case
  CString ItemNumber;      // 12, upper case
  CString UnitCode;        // 3, upper case
  CString ChangeStamp;     // 35, upper case
  CString PriceCode;       // 4, upper case
  int32_t ExtraValue = 0;
  char ExtraCode = ' ';   // as stored
  char MarkupType = ' ';  // as stored
  float Amount = 0;
  bool Deleted = false;  // 'Y' only
};

class CManualPrice0203DB : public CLegacyTable<CManualPrice0203, CManualPrice0203DB> {
 public:
  static constexpr int kRecordLength = 76;
  static const legacy::Layout<CManualPrice0203>& Def();
};

// A customer's price: the chain part four blanks and the franchise part
// eight, as a customer's own price is looked up. What 2.02 lacks keeps the
// values of a new price.
void ConvertManualPrice0202(const CManualPrice0202& from, CManualPrice& to);
void ConvertManualPrice0203(const CManualPrice0203& from, CManualPrice& to);
