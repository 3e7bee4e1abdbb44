/*
 * Maps customers between the stored record, the object and the host's fixed-width line, and looks
 * them up by five keys. One table definition drives most of the conversion in each direction; the
 * zip, phones and fax are stored as bare digits and get their punctuation on reading, so they have
 * code beside it. An import that re-creates the table first rescues the customers flagged as quote
 * customers, builds a new file with them, swaps it in and then lets the base class read the host's
 * lines into it. Export writes a stored record back in the host's longest line layout.
 */
#include "customer.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "recmgr.h"

using namespace tbl;

namespace {
using C = CCustomer;
// The secondary keys may repeat between customers and may change on a rewrite. Key 0, the customer
// number, has neither flag, so it is unique and stays fixed for the life of a record.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;
// Text length by key number: customer number, name, chain, franchise, chain plus franchise. The
// order and lengths must follow the keys in Def(), since GetRecord cuts its search value by them.
constexpr int kKeyWidths[CCustomerDB::kKeyCount] = {6, 25, 4, 8, 12};
}  // namespace

// Holds the record layout and the line layout in one place, built on first use. Segment positions
// count from 1 and field offsets from 0, so the customer number is segment 3 but field 2. The last
// key covers bytes 34 to 45 as one segment, which works only while Chain and Franchise stay next
// to each other. Lines from version 0x309 on carry one more flag and a six-character number before
// the newline: 616 + 7 = 623. A field added to the record needs a free offset, and the bytes at
// 137, 166, 176 and 226 are taken by ToRecord.
const TableDef<CCustomer>& CCustomerDB::Def() {
  static const TableDef<CCustomer> def{
      .fileName = "CUST.DB",
      .displayName = "Customer",
      .tableNumber = 3,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{3, 6, 0}}},
               Key{{Segment{9, 25, kDupMod}}},
               Key{{Segment{34, 4, kDupMod}}},
               Key{{Segment{38, 8, kDupMod}}},
               Key{{Segment{34, 12, kDupMod}}}},
      // Zip, phones and fax have stored forms of their own (ToRecord).
      .fields =
          {
              {0, 2, Codec::Text, &C::HeadCode},
              {2, 6, Codec::TextUpper, &C::CustomerNumber},
              {8, 25, Codec::Text, &C::Name},
              {33, 4, Codec::TextUpper, &C::Chain},
              {37, 8, Codec::TextUpper, &C::Franchise},
              {45, 25, Codec::Text, {&C::Address, 0}},
              {70, 25, Codec::Text, {&C::Address, 1}},
              {95, 25, Codec::Text, {&C::Address, 2}},
              {120, 15, Codec::Text, &C::City},
              {135, 2, Codec::Text, &C::State},
              {146, 20, Codec::Text, &C::Attention},
              {186, 20, Codec::Text, {&C::PhoneContact, 0}},
              {206, 20, Codec::Text, {&C::PhoneContact, 1}},
              {236, 6, Codec::TextUpper, &C::TaxJurisdiction},
              {242, 3, Codec::Text, &C::SalesRep},
              {245, 1, Codec::Char, &C::Code245},
              {248, 4, Codec::Int32, &C::CreditLimit},
              {252, 4, Codec::Float32, &C::Amount252},
              {256, 2, Codec::TextUpper, &C::TermsCode},
              {258, 10, Codec::Text, &C::Text258},
              {268, 8, Codec::Text, &C::Text268},
              {276, 1, Codec::Flag, &C::CreditHold},
              {280, 4, Codec::Int32, &C::Number280},
              {284, 1, Codec::Char, &C::Code284},
              {285, 8, Codec::Text, &C::Text285},
              {296, 4, Codec::Float32, {&C::Amounts, 0}},
              {300, 4, Codec::Float32, {&C::Amounts, 1}},
              {304, 4, Codec::Float32, {&C::Amounts, 2}},
              {308, 4, Codec::Float32, {&C::Amounts, 3}},
              {312, 4, Codec::Float32, {&C::Amounts, 4}},
              {316, 4, Codec::Float32, {&C::Amounts, 5}},
              {320, 1, Codec::Flag, &C::Flag320},
              {321, 1, Codec::Flag, &C::QuoteCustomer},
              {322, 1, Codec::Flag, &C::BackordersAllowed},
              {323, 4, Codec::TextUpper, &C::PriceCode},
              {327, 1, Codec::Flag, &C::Flag327},
              {328, 3, Codec::Text, &C::Text328},
              {331, 1, Codec::CharUpper, &C::Code331},
              {332, 4, Codec::Int32, &C::Number332},
              {336, 1, Codec::CharUpper, &C::PriceColumn},
              {340, 4, Codec::Int32, &C::Number340},
              {344, 1, Codec::CharUpper, &C::TaxStatus},
              {345, 8, Codec::Text, &C::Text345},
              {353, 1, Codec::CharUpper, &C::PricingLetter},
              {354, 14, Codec::Text, &C::DefaultPO},
              {368, 4, Codec::Float32, &C::MarkupValue},
              {372, 4, Codec::Float32, &C::MarkupAddOn},
              {376, 1, Codec::Flag, &C::MarkupActive},
              {377, 1, Codec::CharUpper, &C::MarkupType},
              {378, 1, Codec::CharUpper, &C::MarkupCostType},
              {379, 1, Codec::Flag, &C::MarkupGivesZero},
              {380, 1, Codec::Flag, &C::BadDebt},
              {381, 8, Codec::Text, &C::Text381},
              {389, 1, Codec::Flag, &C::PORequired},
              {392, 4, Codec::Float32, &C::Amount392},
              {396, 1, Codec::Flag, &C::SubstitutionsAllowed},
              {397, 1, Codec::Flag, &C::Flag397},
              {398, 8, Codec::Text, &C::Text398},
              {406, 1, Codec::Flag, &C::Flag406},
              {407, 8, Codec::Text, &C::Text407},
              {415, 3, Codec::Text, &C::Code415},
              {418, 1, Codec::CharUpper, &C::Code418},
              {419, 1, Codec::CharUpper, &C::Code419},
              {420, 8, Codec::Text, &C::Text420},
              {428, 4, Codec::Float32, &C::Amount428},
              {432, 1, Codec::CharUpper, &C::Code432},
              {433, 1, Codec::Flag, &C::Flag433},
              {434, 8, Codec::Text, &C::Text434},
              {442, 8, Codec::Text, &C::Text442},
              {450, 1, Codec::Flag, &C::Flag450},
              {451, 1, Codec::CharUpper, &C::Code451},
              {452, 1, Codec::Flag, &C::Flag452},
              {453, 1, Codec::Flag, &C::Flag453},
              {454, 4, Codec::Text, {&C::Codes4, 0}},
              {458, 4, Codec::Text, {&C::Codes4, 1}},
              {462, 4, Codec::Text, {&C::Codes4, 2}},
              {466, 4, Codec::Text, {&C::Codes4, 3}},
              {470, 4, Codec::Text, {&C::Codes4, 4}},
              {474, 4, Codec::Text, {&C::Codes4, 5}},
              {478, 1, Codec::Flag, &C::Flag478},
              {480, 4, Codec::Float32, &C::SalesYear},
              {484, 4, Codec::Float32, &C::SalesMonth},
              {488, 4, Codec::Float32, &C::BudgetYear},
              {492, 4, Codec::Float32, &C::BudgetMonth},
              {496, 4, Codec::Int32, &C::CreditDays},
              {500, 1, Codec::Flag, &C::Flag500},
          },
      .lineLengths = {{0, 616}, {0x309, 623}},
      // The phones and the fax come as ten digits (ParseLineExtra).
      .lineFields =
          {
              {0, 25, LineCodec::Text, {&C::Address, 0}},
              {25, 25, LineCodec::Text, {&C::Address, 1}},
              {50, 25, LineCodec::Text, {&C::Address, 2}},
              {75, 11, LineCodec::Real, {&C::Amounts, 2}},
              {86, 11, LineCodec::Real, {&C::Amounts, 3}},
              {97, 11, LineCodec::Real, {&C::Amounts, 4}},
              {108, 11, LineCodec::Real, {&C::Amounts, 5}},
              {119, 11, LineCodec::Real, {&C::Amounts, 1}},
              {130, 11, LineCodec::Real, {&C::Amounts, 0}},
              {141, 20, LineCodec::Text, &C::Attention},
              {161, 1, LineCodec::FlagUpper, &C::BadDebt},
              {162, 1, LineCodec::FlagUpper, &C::BackordersAllowed},
              {163, 1, LineCodec::FlagUpper, &C::Flag397},
              {164, 4, LineCodec::Text, &C::Chain},
              {168, 15, LineCodec::Text, &C::City},
              {183, 5, LineCodec::Text, {&C::Codes4, 1}},
              {188, 5, LineCodec::Text, {&C::Codes4, 3}},
              {193, 5, LineCodec::Text, {&C::Codes4, 5}},
              {198, 2, LineCodec::Text, &C::HeadCode},
              {200, 11, LineCodec::Real, &C::Amount428},
              {211, 1, LineCodec::CharUpper, &C::Code432},
              {212, 1, LineCodec::FlagUpper, &C::Flag433},
              {213, 1, LineCodec::CharUpper, &C::Code419},
              {214, 1, LineCodec::CharUpper, &C::Code451},
              {215, 6, LineCodec::Number, &C::Number340},
              {221, 1, LineCodec::FlagUpper, &C::Flag327},
              {222, 8, LineCodec::Text, &C::Text345},
              {230, 1, LineCodec::FlagUpper, &C::CreditHold},
              {231, 6, LineCodec::Number, &C::CreditLimit},
              {237, 6, LineCodec::Text, &C::CustomerNumber},
              {243, 6, LineCodec::Number, &C::Number280},
              {249, 1, LineCodec::FlagUpper, &C::Flag406},
              {250, 10, LineCodec::Text, &C::Text258},
              {260, 8, LineCodec::Text, &C::Text268},
              {278, 1, LineCodec::FlagUpper, &C::Flag453},
              {279, 8, LineCodec::Text, &C::Text442},
              {287, 8, LineCodec::Text, &C::Text434},
              {295, 8, LineCodec::Text, &C::Text420},
              {306, 8, LineCodec::Text, &C::Text381},
              {314, 8, LineCodec::Text, &C::Text285},
              {322, 11, LineCodec::Real, &C::MarkupValue},
              {333, 25, LineCodec::Text, &C::Name},
              {358, 8, LineCodec::Text, &C::Text407},
              {366, 11, LineCodec::Real, &C::Amount392},
              {377, 5, LineCodec::Text, {&C::Codes4, 0}},
              {382, 5, LineCodec::Text, {&C::Codes4, 2}},
              {387, 5, LineCodec::Text, {&C::Codes4, 4}},
              {392, 1, LineCodec::FlagUpper, &C::Flag320},
              {393, 1, LineCodec::FlagUpper, &C::Flag452},
              {394, 20, LineCodec::Text, {&C::PhoneContact, 0}},
              {414, 20, LineCodec::Text, {&C::PhoneContact, 1}},
              {454, 11, LineCodec::Real, &C::MarkupAddOn},
              {465, 1, LineCodec::FlagUpper, &C::PORequired},
              {468, 1, LineCodec::FlagUpper, &C::Flag478},
              {469, 1, LineCodec::CharUpper, &C::Code331},
              {470, 6, LineCodec::Number, &C::Number332},
              {476, 3, LineCodec::Text, &C::Code415},
              {479, 3, LineCodec::Text, &C::SalesRep},
              {482, 1, LineCodec::CharUpper, &C::PriceColumn},
              {483, 1, LineCodec::CharUpper, &C::Code418},
              {488, 1, LineCodec::FlagUpper, &C::MarkupActive},
              {489, 2, LineCodec::Text, &C::State},
              {491, 1, LineCodec::FlagUpper, &C::Flag450},
              {492, 1, LineCodec::Char, &C::Code284},
              {493, 1, LineCodec::Char, &C::Code245},
              {494, 8, LineCodec::Text, &C::Text398},
              {502, 1, LineCodec::FlagUpper, &C::SubstitutionsAllowed},
              {503, 11, LineCodec::Real, &C::Amount252},
              {514, 1, LineCodec::CharUpper, &C::TaxStatus},
              {515, 2, LineCodec::Text, &C::TermsCode},
              {517, 1, LineCodec::FlagUpper, &C::MarkupGivesZero},
              {518, 10, LineCodec::Text, &C::Zip},
              {528, 11, LineCodec::Real, &C::SalesYear},
              {539, 11, LineCodec::Real, &C::SalesMonth},
              {550, 11, LineCodec::Real, &C::BudgetYear},
              {561, 11, LineCodec::Real, &C::BudgetMonth},
              {572, 8, LineCodec::Text, &C::Franchise},
              {580, 1, LineCodec::CharUpper, &C::PricingLetter},
              {581, 1, LineCodec::CharUpper, &C::MarkupType},
              {582, 1, LineCodec::CharUpper, &C::MarkupCostType},
              {583, 14, LineCodec::Text, &C::DefaultPO},
              {597, 4, LineCodec::Text, &C::PriceCode},
              {601, 6, LineCodec::Text, &C::TaxJurisdiction},
              {607, 8, LineCodec::Text, &C::Text328},
              {615, 1, LineCodec::FlagUpper, &C::Flag500, 0x309},
              {616, 6, LineCodec::Number, &C::CreditDays, 0x309},
          },
      .deleteLineLength = 7,
      .deleteFields = {{0, 6, LineCodec::Text, &C::CustomerNumber}},
      .deleteMessage = "Error %d Deleting Customer %s",
      .keepObject = true,
  };
  return def;
}

// ---- stored forms ---------------------------------------------------------

CString CCustomerDB::StoredDigits(const CString& text, const char* drop, int width) {
  CString s;
  for (int i = 0; i < text.GetLength(); ++i)
    if (!std::strchr(drop, text[i])) s += text[i];
  s = s.Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

// "123456789" becomes "12345-6789". The hyphen is there even without the last four digits;
// ToRecord strips it again.
CString CCustomerDB::ZipForm(const CString& digits) { return digits.Left(5) + "-" + digits.Mid(5, 4); }

CString CCustomerDB::PhoneForm(const CString& digits) {
  // No number is shown as none, not as the form's empty punctuation.
  if (digits.FindOneOf("0123456789") < 0) return CString();
  // "5551230100" becomes "(555) 123-0100". Any punctuation added here must also be in the drop
  // list ToRecord uses, or it would take up digit places in the record.
  return "(" + digits.Left(3) + ") " + digits.Mid(3, 3) + "-" + digits.Mid(6, 4);
}

void CCustomerDB::ToRecord(const CCustomer& obj, uint8_t* rec) {
  // The base conversion goes first and the four digit fields are laid over its result. They are
  // absent from the field list, so without these lines their bytes would not receive the object's
  // values. Text in either form, bare or punctuated, ends up as the same digits.
  CTable::ToRecord(obj, rec);
  fields::PutText(rec, 137, 9, StoredDigits(obj.Zip, " -", 9));
  fields::PutText(rec, 166, 10, StoredDigits(obj.Phone[0], " -()", 10));
  fields::PutText(rec, 176, 10, StoredDigits(obj.Phone[1], " -()", 10));
  fields::PutText(rec, 226, 10, StoredDigits(obj.Fax, " -()", 10));
}

void CCustomerDB::FromRecord(const uint8_t* rec, CCustomer& obj) {
  CTable::FromRecord(rec, obj);
  // Letters of the upper-case codec are raised on reading as well, so code that compares them with
  // capitals also matches a record that holds a small letter. Fields of the plain Char codec keep
  // their case.
  for (const auto& f : Def().fields)
    if (f.codec == Codec::CharUpper)
      f.ref.SetChar(obj, static_cast<char>(cp1252::ToUpper(static_cast<unsigned char>(f.ref.GetChar(obj)))));
  // Replaces digits by display forms. Code that needs the bare digits, as ExportRecord does, has
  // to take them from the record and not from the object.
  obj.Zip = ZipForm(fields::GetText(rec, 137, 9));
  obj.Phone[0] = PhoneForm(fields::GetText(rec, 166, 10));
  obj.Phone[1] = PhoneForm(fields::GetText(rec, 176, 10));
  obj.Fax = PhoneForm(fields::GetText(rec, 226, 10));
}

// Fills what the line field list leaves out. The three numbers stand in its gaps, at 268 to 277
// and 434 to 453, and ExportRecord writes them at the same positions.
void CCustomerDB::ParseLineExtra(const char* line, int /*length*/, CCustomer& obj) {
  obj.Fax = PhoneForm(CString(line + 268, 10));
  obj.Phone[0] = PhoneForm(CString(line + 434, 10));
  obj.Phone[1] = PhoneForm(CString(line + 444, 10));
  // A customer that comes from the host is not a quote customer. The line has no field for the
  // flag, and clearing it here means the next re-creation will not carry the record over.
  obj.QuoteCustomer = false;
}

// ---- operations -------------------------------------------------------------

int CCustomerDB::GetRecord(CCustomer& out, const char* value, int keyNo) {
  // The number indexes kKeyWidths and selects a buffer, so it is checked before either use.
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  // The codes are stored upper-cased, so they are looked up so; the name is
  // stored as sent.
  CString v = CString(value).Left(kKeyWidths[keyNo]);
  if (keyNo != 1) v.MakeUpper();
  uint8_t* key = KeyBuffer(keyNo);
  // Clears the whole buffer so that a short value is not followed by the tail of an earlier,
  // longer one. For key 4 the value is copied as one piece: the franchise has to begin at its
  // fifth character, so the caller pads a shorter chain to four.
  std::memset(key, 0, sizeof m_keys[0]);
  std::memcpy(key, v.c_str(), static_cast<size_t>(v.GetLength()));
  return ReadRecord(recmgr::kGetEqual, out, key, keyNo);
}

// Starts a walk in the order of the given key. The key buffer is the one GetNextRecord uses for
// that key number, so the two calls must name the same key.
int CCustomerDB::GetFirstRecord(CCustomer& out, int keyNo) {
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  return ReadRecord(recmgr::kGetFirst, out, KeyBuffer(keyNo), keyNo);
}

// Goes on from the last record read under this key, so a GetFirstRecord or a GetRecord with the
// same key number has to come before it. A nonzero status, such as the one at the end of the
// table, ends the walk.
int CCustomerDB::GetNextRecord(CCustomer& out, int keyNo) {
  if (keyNo < 0 || keyNo >= kKeyCount) return kStatusBadKeyNumber;
  return ReadRecord(recmgr::kGetNext, out, KeyBuffer(keyNo), keyNo);
}

int CCustomerDB::DeleteRecord(const char* customerNo) {
  CCustomer c;
  // Cut to the six characters of the key field; only the number of this otherwise empty object
  // matters for the delete.
  c.CustomerNumber = CString(customerNo).Left(6);
  return DeleteRecordByObjectKey(c);
}

// ---- re-created sections ----------------------------------------------------

std::vector<CCustomer> CCustomerDB::ReadQuoteCustomers() {
  std::vector<CCustomer> kept;
  CCustomer c;
  for (int status = GetFirstRecord(c, 0); status == 0; status = GetNextRecord(c, 0))
    if (c.QuoteCustomer) kept.push_back(c);
  return kept;
}

namespace {
// Whether a section at this offset of the file could start at all, so that
// nothing is re-created for a section that is never read.
bool SectionCanStart(const char* path, uint32_t startOffset) {
  struct stat st {};
  if (!path || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The size is tested for being above zero before it is cast to unsigned, so the comparison is
  // made between two non-negative 64-bit values.
  return st.st_size > 0 && static_cast<uint64_t>(startOffset) < static_cast<uint64_t>(st.st_size);
}
}  // namespace

// Returns false when the table could not be rebuilt or reopened, and the import has then not
// begun. On the failures before the final open the table is left closed, so a caller that wants to
// go on using the old data has to open it again.
bool CCustomerDB::BeginImport(const char* path, uint32_t startOffset, int fileVersion, int recreate) {
  if (!recreate || !SectionCanStart(path, startOffset))
    return CBtrieveDB::BeginImport(path, startOffset, fileVersion, recreate);

  // The host's customers go, the laptop's own stay. The new file is built
  // beside the old one, with the kept customers in it, and only a complete
  // new file takes the old one's place: a create or write that fails leaves
  // the table as it was.
  CString name = (IsOpen() && !GetOpenFileName().IsEmpty()) ? GetOpenFileName() : CString(GetFileName());
  std::vector<CCustomer> kept;
  if (Open(name) == 0) kept = ReadQuoteCustomers();
  // The old file has to be closed here, since the same object is about to work on the temporary
  // one.
  Close();

  CString temp = MakeTempFileName();
  if (temp.IsEmpty()) return false;
  int status = CreateTable(temp);
  // Inserts go to the new temporary table. The first status other than 0 stops the loop and,
  // further down, also prevents the replacement.
  for (size_t i = 0; status == 0 && i < kept.size(); ++i) status = InsertRecord(kept[i]);
  // Closed before the swap, so that the new file is complete and no longer in use when it takes
  // the old name.
  Close();
  if (status == 0) status = RecMgrReplaceFile(name, temp);
  // Runs after success and failure alike, so that no temporary file stays behind when creating,
  // filling or replacing failed.
  RecMgrDeleteFile(temp);
  if (status != 0) return false;

  if (Open(name) != 0) return false;
  // Passes 0 for `recreate`: the table is already new, and asking the base class to re-create it
  // would lose the customers just put back.
  return CBtrieveDB::BeginImport(path, startOffset, fileVersion, 0);
}

// ---- export -----------------------------------------------------------------

namespace {
// Builds one fixed-width line in memory. It starts as blanks with a newline in the last byte, so
// fields that are not written, and the rest of short texts, read as blanks. Positions are not
// checked against the length; they must come from a layout that fits it.
class LineWriter {
 public:
  explicit LineWriter(int length) : m_line(static_cast<size_t>(length), ' ') { m_line.back() = '\n'; }
  void Text(int pos, int width, const CString& s) {
    // Cuts a text at the field width, so a long one cannot run into the next field. Zero bytes
    // become blanks to keep the line plain text.
    for (int i = 0; i < width && i < s.GetLength(); ++i) m_line[static_cast<size_t>(pos + i)] = s[i] ? s[i] : ' ';
  }
  void Char(int pos, char c) { m_line[static_cast<size_t>(pos)] = c ? c : ' '; }
  void Flag(int pos, bool b) { Char(pos, b ? 'Y' : 'N'); }
  // Ten places for the number and one for the sign behind it: -12.5 is written as "     12.50-".
  void Real(int pos, double v) { Signed(pos, 11, CString::Formatted("%10.2f", std::fabs(v)), v < 0); }
  // Five places and a sign: -42 becomes "   42-", and 0 is written as "    0".
  void Whole(int pos, long v) { Signed(pos, 6, CString::Formatted("%5.1ld", std::labs(v)), v < 0); }
  const std::string& str() const { return m_line; }

 private:
  // The number is formatted without its sign, which goes into the last column as '-' or a blank.
  // This is the host's trailing-sign form.
  void Signed(int pos, int width, const CString& digits, bool negative) {
    Text(pos, width - 1, digits);
    Char(pos + width - 1, negative ? '-' : ' ');
  }
  std::string m_line;
};
}  // namespace

int CCustomerDB::ExportRecord(const uint8_t* record, FILE* out) {
  CCustomer c;
  FromRecord(record, c);
  // Uses the 0x309 layout of 623 bytes. The loop below does not look at a field's version, so the
  // line must be long enough for the fields that exist only from that version on.
  LineWriter w(Def().LineLengthFor(0x309));
  // Works from the same field list that describes the import, so a field added there is exported
  // too. The quote flag is not in the list and does not leave with the line.
  for (const auto& f : Def().lineFields) {
    switch (f.codec) {
      case LineCodec::Real: w.Real(f.pos, f.ref.GetNumber(c)); break;
      case LineCodec::Number: w.Whole(f.pos, static_cast<long>(f.ref.GetInteger(c))); break;
      case LineCodec::Flag:
      case LineCodec::FlagUpper: w.Flag(f.pos, f.ref.GetBool(c)); break;
      case LineCodec::Char:
      case LineCodec::CharUpper: w.Char(f.pos, f.ref.GetChar(c)); break;
      case LineCodec::Skip: break;
      // The remaining codecs are text. The zip takes this path in its hyphenated form, which fits
      // its ten columns exactly: five digits, the hyphen and four digits.
      default: w.Text(f.pos, f.width, f.ref.GetText(c)); break;
    }
  }
  // The digits as stored.
  w.Text(268, 10, fields::GetText(record, 226, 10));
  // Taken from the record because the object holds the 14-character form, which would be cut at
  // ten: "(555) 123-".
  w.Text(434, 10, fields::GetText(record, 166, 10));
  w.Text(444, 10, fields::GetText(record, 176, 10));
  const std::string& line = w.str();
  // The line already ends in its newline, so nothing is added. A short write is returned as an I/O
  // error.
  return std::fwrite(line.data(), 1, line.size(), out) == line.size() ? 0 : recmgr::kIoError;
}
