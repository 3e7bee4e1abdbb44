/*
 * Describes older pricing records byte by byte and turns them into the current classes. Each Def()
 * hands the table template its class derives from the file name, record length, keys and field
 * list, and the matching Convert function fills a current record from one read that way. The
 * contracts of 2.00 and both manual price layouts spell out their fields. The other three take the
 * current table's fields and pass each current offset through a small function that answers where
 * it stood. A change to a current table's offsets therefore reaches those three, and their
 * functions must be changed with it.
 */
#include "legacy_pricing.h"

#include "recmgr.h"

using legacy::Codec;
using tbl::Key;
using tbl::Segment;

namespace {

constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;

// A customer's own manual price stands under blank chain and franchise parts.
const CString kNoChain = "    ";
const CString kNoFranchise = "        ";

}  // namespace

// ---- PCONT.DB ----------------------------------------------------------------

const legacy::Layout<CPriceContract0200>& CPriceContract0200DB::Def() {
  using C = CPriceContract0200;
  // Key segments count bytes from 1, fields from 0: the customer number is segment 7 and field
  // offset 6. Key 1 is the customer, then 15 bytes from 17, which is item (12) and unit (3),
  // stepping over the chain at 13 to 16. Key 2 is chain, item and unit in one run, 4 + 12 + 3 = 19
  // bytes. Moving a field means moving the segments that cover it.
  static const legacy::Layout<C> def{
      .fileName = "PCONT.DB",
      .displayName = "Price Contracts",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, 0}}}, Key{{Segment{7, 6, kDupMod}, Segment{17, 15, kDupMod}}},
               Key{{Segment{13, 19, kDupMod}}}},
      .fields = {{0, 6, Codec::TextUpper, &C::ContractId},
                 {6, 6, Codec::TextUpper, &C::CustomerNumber},
                 {12, 4, Codec::TextUpper, &C::Chain},
                 {16, 12, Codec::TextUpper, &C::ItemNumber},
                 {28, 3, Codec::TextUpper, &C::UnitCode},
                 {32, 4, Codec::Time32, &C::EndDate},
                 {36, 4, Codec::Time32, &C::StartDate},
                 {40, 1, Codec::FlagY, &C::FixedPriceFlag},
                 {41, 1, Codec::FlagY, &C::CostContract},
                 {44, 4, Codec::Float32, &C::InvoiceCost},
                 {48, 4, Codec::Float32, &C::OfficeCost},
                 {52, 4, Codec::Float32, &C::Value},
                 {56, 4, Codec::Float32, &C::SalesCost},
                 {60, 4, Codec::Float32, &C::FixedPrice},
                 {64, 1, Codec::CharUpper, &C::CostLetter},
                 {65, 1, Codec::CharUpper, &C::PricingLetter},
                 {66, 2, Codec::TextUpper, &C::PriceCode}},
      .readKey = 1,
  };
  return def;
}

const legacy::Layout<CPriceContract0202>& CPriceContract0202DB::Def() {
  // The price code's offset in the current record, which is also its offset here.
  constexpr int kPriceCode = 82;
  static const legacy::Layout<CPriceContract0202> def{
      .fileName = "PCONT.DB",
      .displayName = "Price Contracts",
      .recordLength = kRecordLength,
      .keys = CPriceContractDB::Def().keys,  // the current file's four keys
      .fields = legacy::CurrentFieldsAt<CPriceContract0202>(
          CPriceContractDB::Def(),
          [](int offset) -> legacy::Place {
            // A width of 0 in a Place means the current width, so the price code alone needs one.
            // Two bytes from 82 end at 84, the record length; the current four would run to 86,
            // past the record's end.
            return offset == kPriceCode ? legacy::Place{offset, 2} : legacy::Place{offset};
          }),
      .readKey = 1,
  };
  return def;
}

// The 2.00 class is not derived from the current one, so each member is carried by hand, and a
// member added to the old class has to be added here too.
void ConvertPriceContract0200(const CPriceContract0200& from, CPriceContract& to) {
  to.ContractId = from.ContractId;
  to.CustomerNumber = from.CustomerNumber;
  to.Chain = from.Chain;
  to.ItemNumber = from.ItemNumber;
  to.UnitCode = from.UnitCode;
  to.PriceCode = from.PriceCode;
  to.Franchise = "";
  to.CostLetter = from.CostLetter;
  to.PricingLetter = from.PricingLetter;
  // The flag is read through FlagY, which takes 'Y' alone as true: a stored 'Y' gives 'C', while
  // 'y', a blank or anything else gives 'I'.
  to.ContractType = from.CostContract ? 'C' : 'I';
  to.FixedPriceFlag = from.FixedPriceFlag;
  to.InvoiceCost = from.InvoiceCost;
  to.OfficeCost = from.OfficeCost;
  to.Value = from.Value;
  to.SalesCost = from.SalesCost;
  to.FixedPrice = from.FixedPrice;
  to.StartDate = from.StartDate;
  to.EndDate = from.EndDate;
}

// The 2.02 class adds no members to the current one, so this assignment carries the whole
// contract.
void ConvertPriceContract0202(const CPriceContract0202& from, CPriceContract& to) { to = from; }

// ---- PRICESEQ.DB 2.01 --------------------------------------------------------

const legacy::Layout<CPriceSeq0201>& CPriceSeq0201DB::Def() {
  // The custom program's name (40) and step (104) were appended: the eight
  // steps from 72 lay from 40.
  static const legacy::Layout<CPriceSeq0201> def{
      .fileName = "PRICESEQ.DB",
      .displayName = "Customer Pricing Sequence",
      .recordLength = kRecordLength,
      .keys = CPriceSeqDB::Def().keys,
      .fields = legacy::CurrentFieldsAt<CPriceSeq0201>(CPriceSeqDB::Def(),
                                                       [](int offset) -> legacy::Place {
                                                         // An empty Place has offset -1, which makes
                                                         // CurrentFieldsAt leave the field out.
                                                         if (offset == 40 || offset >= 104) return {};
                                                         // The steps move down by the 32 bytes the name takes
                                                         // up from 40 to 71: 72 becomes 40 and 100 becomes
                                                         // 68, whose four bytes end at the record length of
                                                         // 72. Fields below 40 stay where they are.
                                                         return {offset >= 72 ? offset - 32 : offset};
                                                       }),
  };
  return def;
}

void ConvertPriceSeq0201(const CPriceSeq0201& from, CPriceSeq& to) {
  // The assignment comes first because it also copies the two members this layout never reads; the
  // lines after it then give them their values.
  to = from;
  to.CustomProgram = "";
  to.CustomStep = -1;
}

// ---- WHSMRKUP.DB 2.00 --------------------------------------------------------

const legacy::Layout<CWhsMarkup0200>& CWhsMarkup0200DB::Def() {
  // The alternate cost flag was inserted at 44; the release read its flags
  // as 'Y' or 'y'.
  static const legacy::Layout<CWhsMarkup0200> def{
      .fileName = "WHSMRKUP.DB",
      .displayName = "Product Line Markup",
      .recordLength = kRecordLength,
      .keys = CWhsMarkupDB::Def().keys,
      .fields = legacy::CurrentFieldsAt<CWhsMarkup0200>(
          CWhsMarkupDB::Def(),
          [](int offset) -> legacy::Place {
            // Leaves the alternate cost flag out of the field list; ConvertWhsMarkup0200 sets it.
            if (offset == 44) return {};
            // Current offset 45 is read at 44 and 61 at 60, while a field beyond 61 keeps its
            // offset. Without the upper bound those later fields would be read one byte too early.
            return {offset > 44 && offset <= 61 ? offset - 1 : offset};
          },
          Codec::Flag),
      .readKey = 2,
  };
  return def;
}

void ConvertWhsMarkup0200(const CWhsMarkup0200& from, CWhsMarkup& to) {
  // Copies the whole current part, the unread flag included, so the flag has to be cleared after
  // it.
  to = from;
  to.AltCostFlag = false;
}

// ---- MNPRICE.DB --------------------------------------------------------------

const legacy::Layout<CManualPrice0202>& CManualPrice0202DB::Def() {
  using M = CManualPrice0202;
  // Key 0 is customer, item and unit, 6 + 12 + 3 = 21 bytes, and carries no duplicate flag; key 1
  // is the item alone, which many customers may share.
  static const legacy::Layout<M> def{
      .fileName = "MNPRICE.DB",
      .displayName = "Manual Prices",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 21, 0}}}, Key{{Segment{7, 12, kDupMod}}}},
      .fields = {{0, 6, Codec::TextUpper, &M::CustomerNumber},
                 {6, 12, Codec::TextUpper, &M::ItemNumber},
                 {18, 3, Codec::TextUpper, &M::UnitCode},
                 {24, 4, Codec::Int32, &M::ExtraValue},
                 {32, 4, Codec::Float32, &M::Amount},
                 {36, 4, Codec::Float32, &M::SecondAmount},
                 {40, 4, Codec::TextUpper, &M::PriceCode},
                 {44, 1, Codec::FlagY, &M::Flag}},
  };
  return def;
}

const legacy::Layout<CManualPrice0203>& CManualPrice0203DB::Def() {
  using M = CManualPrice0203;
  // The change stamp takes the 35 bytes after the unit code, and key 2 covers exactly those:
  // segment 22 is field offset 21. What follows moves, the amount from 32 to 64 and the price code
  // from 40 to 68, so a 2.03 record cannot be read with the 2.02 layout.
  static const legacy::Layout<M> def{
      .fileName = "MNPRICE.DB",
      .displayName = "Manual Prices",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 21, 0}}}, Key{{Segment{7, 12, kDupMod}}}, Key{{Segment{22, 35, kDupMod}}}},
      .fields = {{0, 6, Codec::TextUpper, &M::CustomerNumber},
                 {6, 12, Codec::TextUpper, &M::ItemNumber},
                 {18, 3, Codec::TextUpper, &M::UnitCode},
                 {21, 35, Codec::TextUpper, &M::ChangeStamp},
                 {56, 4, Codec::Int32, &M::ExtraValue},
                 {60, 1, Codec::Char, &M::ExtraCode},
                 {64, 4, Codec::Float32, &M::Amount},
                 {68, 4, Codec::TextUpper, &M::PriceCode},
                 {72, 1, Codec::Char, &M::MarkupType},
                 {73, 1, Codec::FlagY, &M::Deleted}},
  };
  return def;
}

// Change stamp, extra code, markup type and removal mark are not assigned here, so they stay as
// the caller passes them in. Pass a new CManualPrice for each record; a reused one would hand on
// the previous record's values, its removal mark among them.
void ConvertManualPrice0202(const CManualPrice0202& from, CManualPrice& to) {
  to.Chain = kNoChain;
  to.Franchise = kNoFranchise;
  to.CustomerNumber = from.CustomerNumber;
  to.ItemNumber = from.ItemNumber;
  to.UnitCode = from.UnitCode;
  to.ExtraValue = from.ExtraValue;
  to.Amount = from.Amount;
  to.PriceCode = from.PriceCode;
}

// Sets the four members the 2.02 conversion leaves alone. Prices marked as removed are converted
// like the others, with their mark, so skipping them is up to the caller.
void ConvertManualPrice0203(const CManualPrice0203& from, CManualPrice& to) {
  to.Chain = kNoChain;
  to.Franchise = kNoFranchise;
  to.CustomerNumber = from.CustomerNumber;
  to.ItemNumber = from.ItemNumber;
  to.UnitCode = from.UnitCode;
  to.ChangeStamp = from.ChangeStamp;
  to.ExtraValue = from.ExtraValue;
  to.ExtraCode = from.ExtraCode;
  to.MarkupType = from.MarkupType;
  to.Amount = from.Amount;
  to.PriceCode = from.PriceCode;
  to.Deleted = from.Deleted;
}
