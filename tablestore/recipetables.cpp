/*
 * Stores recipes in three tables: headers with a note of variable length, the item lines of each
 * recipe, and the categories. Headers and categories share a key scheme, with key 0 grouping the
 * records of a customer and key 1 finding one record by its code; item lines have a single key,
 * their recipe. Lists are read by seeking the first record at or after a key and stepping on until
 * the key changes. The seek and the steps share the table object's position and buffers, so
 * another lookup on the same object must not come in the middle of a walk.
 */
#include "recipetables.h"

#include <algorithm>

using namespace tbl;

namespace {

// Duplicates lets many records share one key value, such as all recipes of a customer; modifiable
// lets an update change that value in an existing record.
constexpr uint16_t kDupMod = recmgr::kDuplicates | recmgr::kModifiable;
constexpr int kCustomerKeyLength = 9;  // the type letter and the customer number
constexpr int kCodeLength = 14;

// Text cut or blank padded to a width.
CString BlankPadded(const char* text, int width) {
  // Letter case is kept; a caller that needs the stored upper-case form converts the result
  // itself.
  CString s = CString(text).Left(width);
  while (s.GetLength() < width) s += ' ';
  return s;
}

// Key 0 of a customer's records: 'C', the customer's first six characters,
// blanks to nine.
CString CustomerKey(const char* customer) {
  // Customer "1234567" gives "C123456" and two blanks: the letter, six characters and padding up
  // to nine.
  return BlankPadded(CString("C") + CString(customer).Left(6), kCustomerKeyLength);
}

// Whether a record read in a customer walk still belongs to it: type 'C'
// and the same customer number, trailing blanks removed on both sides.
bool SameCustomer(char type, CString stored, CString wanted) {
  // Both texts are passed by value, so trimming leaves the caller's strings alone. It is needed
  // because the stored number is blank padded while the wanted one usually is not.
  stored.TrimRight(' ');
  wanted.TrimRight(' ');
  return type == 'C' && stored == wanted;
}

}  // namespace

// ---- MENUHDR.DB ---------------------------------------------------------------

const TableDef<CMenuHdr>& CMenuHdrDB::Def() {
  using H = CMenuHdr;
  // Key 0 covers bytes 0 to 8, the type and customer number, and repeats; key 1 covers bytes 9 to
  // 22, the recipe key, and is unique. Single records are therefore read, rewritten and deleted
  // through key 1.
  static const TableDef<CMenuHdr> def{
      .fileName = "MENUHDR.DB",
      .displayName = "Recipie Master Header",
      .recordLength = kFixedLength,
      .variable = true,
      .maxRecordLength = kMaxRecord,
      .keys = {Key{{Segment{1, kCustomerKeyLength, kDupMod}}}, Key{{Segment{10, kCodeLength, 0}}}},
      // The note and what follows it are ToRecord's and FromRecord's own.
      .fields = {{0, 1, Codec::Char, &H::Type},
                 {1, 8, Codec::TextBlankUpper, &H::CustomerNumber},
                 {9, 14, Codec::TextBlankUpper, &H::RecipeKey},
                 {23, 14, Codec::TextBlankUpper, &H::CategoryCode},
                 {37, 30, Codec::Text, &H::RecipeName},
                 {67, 20, Codec::Text, &H::RecipeId},
                 {88, 8, Codec::Float64, &H::SellPrice},
                 {96, 8, Codec::Float64, &H::DesiredFoodCost},
                 {104, 8, Codec::Float64, &H::Reserved1},
                 {112, 8, Codec::Float64, &H::Reserved2},
                 {120, 4, Codec::Time32, &H::LastChange}},
      .recordKey = 1,
      .keepObject = true,
  };
  return def;
}

uint16_t CMenuHdrDB::RecordLengthFor(const CMenuHdr& obj) {
  // The fixed fields end at byte 124, and the remaining four bytes are the zeros ToRecord puts
  // after the note. A note of 10 characters makes a record of 138 bytes. The cut to kMaxNote must
  // match the one in ToRecord, or length and contents would disagree.
  return static_cast<uint16_t>(128 + std::min(obj.Notes.GetLength(), kMaxNote));
}

void CMenuHdrDB::ToRecord(const CMenuHdr& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // A longer note is cut to its first 4096 characters. Its NUL and the three
  // bytes after it are zero also where a longer note stood before.
  const int n = std::min(obj.Notes.GetLength(), kMaxNote);
  std::memcpy(rec + kNoteOffset, obj.Notes.c_str(), static_cast<size_t>(n));
  std::memset(rec + kNoteOffset + n, 0, 4);
}

void CMenuHdrDB::FromRecord(const uint8_t* rec, CMenuHdr& obj) {
  CTable::FromRecord(rec, obj);
  // Depends on the length of the last read, so rec has to be the record just read. The clamp turns
  // a record that ends before the note into an empty note and keeps bytes beyond the record from
  // being taken as text.
  const int avail = std::clamp(static_cast<int>(m_lastLength) - kNoteOffset, 0, kMaxNote);
  obj.Notes = fields::GetText(rec, kNoteOffset, avail);
}

int CMenuHdrDB::GetRecord(CMenuHdr& out, const char* recipeKey) {
  // Padded and upper-cased to match the stored form, since the whole 14 bytes are compared.
  CString key = BlankPadded(recipeKey, kCodeLength);
  key.MakeUpper();
  std::memcpy(m_key.data(), key.c_str(), kCodeLength);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 1);
}

int CMenuHdrDB::GetFirstForCustomer(CMenuHdr& out, const char* customer) {
  const CString want = CustomerKey(customer);
  std::memcpy(m_key.data(), want.c_str(), kCustomerKeyLength);
  CMenuHdr found;
  // Without a record for this customer, the read lands on the next higher key, say that of C123457
  // when C123456 was wanted. The comparison below catches this on the raw record bytes and reports
  // key not found; out is filled just on a match.
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 0);
  if (status != 0) return status;
  if (std::memcmp(m_record.data(), want.c_str(), kCustomerKeyLength) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CMenuHdrDB::InsertRecord(const CMenuHdr& header) {
  // The time stamp goes into a copy, so the caller's header keeps its old LastChange.
  // std::as_const passes that copy as const, which rules out an overload taking a modifiable
  // reference.
  CMenuHdr stamped = header;
  stamped.LastChange = qclock::Now();
  return CTable::InsertRecord(std::as_const(stamped), 1);
}

int CMenuHdrDB::UpdateRecord(const CMenuHdr& header) {
  CMenuHdr stamped = header;
  stamped.LastChange = qclock::Now();
  // Key 1 identifies the recipe, so the header must carry the recipe key under which it is stored.
  return UpdateOnKey(std::as_const(stamped), 1);
}

int CMenuHdrDB::DeleteRecord(const char* recipeKey) {
  CString key = BlankPadded(recipeKey, kCodeLength);
  key.MakeUpper();
  std::memcpy(m_key.data(), key.c_str(), kCodeLength);
  return DeleteAtKey(m_key.data(), 1);
}

int CMenuHdrDB::ReadCustomerRecipes(const char* customer, std::vector<CMenuHdr>& out) {
  CMenuHdr h;
  int status = GetFirstForCustomer(h, customer);
  // The first read has checked the customer, but the steps after it run on into the next
  // customer's records, so each one is tested here.
  while (status == 0 && SameCustomer(h.Type, h.CustomerNumber, customer)) {
    out.push_back(h);
    status = GetNextRecord(h);
  }
  // Running out of records is the normal end and becomes 0, also for a customer without recipes.
  // On another error the recipes read so far stay in out, which is appended to and not cleared.
  return status == kStatusKeyNotFound || status == kStatusEndOfFile ? 0 : status;
}

// ---- MENUITEM.DB --------------------------------------------------------------

const TableDef<CMenuItem>& CMenuItemDB::Def() {
  using I = CMenuItem;
  // The one key repeats for every line of a recipe, so it can't single out a line; lines are read
  // and deleted by recipe.
  static const TableDef<CMenuItem> def{
      .fileName = "MENUITEM.DB",
      .displayName = "Recipie Item Detail",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, kCodeLength, kDupMod}}}},
      .fields = {{0, 14, Codec::TextBlankUpper, &I::RecipeKey},
                 {14, 12, Codec::TextBlankUpper, &I::ItemNumber},
                 {27, 3, Codec::TextBlankUpper, &I::Unit},
                 {31, 30, Codec::Text, &I::Description},
                 {62, 8, Codec::Text, &I::PortionType},
                 {72, 8, Codec::Float64, &I::ItemCost},
                 {80, 8, Codec::Float64, &I::PortionsPerItem},
                 {88, 8, Codec::Float64, &I::Portions}},
      .keepObject = true,
  };
  return def;
}

int CMenuItemDB::GetFirstForRecipe(CMenuItem& out, const char* recipeKey) {
  // The key is padded but not upper-cased, unlike in the header's GetRecord. As the stored key is
  // upper case, the caller must pass it so.
  const CString want = BlankPadded(recipeKey, kCodeLength);
  std::memcpy(m_key.data(), want.c_str(), kCodeLength);
  CMenuItem found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 0);
  if (status != 0) return status;
  if (std::memcmp(m_record.data(), want.c_str(), kCodeLength) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

// Deletes line by line and does not return 0 when done: the walk ends with key not found at
// another recipe's line, or with the status of the read that finds no further record. A caller has
// to take key not found and end of file as success.
int CMenuItemDB::DeleteRecipeLines(const char* recipeKey) {
  const CString want = BlankPadded(recipeKey, kCodeLength);
  std::memcpy(m_key.data(), want.c_str(), kCodeLength);
  uint16_t len = static_cast<uint16_t>(m_record.size());
  int status = GetGreaterOrEqual(m_record.data(), &len, m_key.data(), 0);
  // A first record of unexpected length ends the call before anything is deleted.
  if (status == 0 && len != kRecordLength) return kStatusWrongLength;
  while (status == 0) {
    if (std::memcmp(m_record.data(), want.c_str(), kCodeLength) != 0) return kStatusKeyNotFound;
    status = Delete();
    if (status != 0) return status;
    // The read calls take the buffer size in len and put the record's length there, so it is set
    // again before each one.
    len = static_cast<uint16_t>(m_record.size());
    status = GetNext(m_record.data(), &len, m_key.data(), 0);
  }
  return status;
}

int CMenuItemDB::ReadRecipeLines(const char* recipeKey, std::vector<CMenuItem>& out) {
  const CString want = BlankPadded(recipeKey, kCodeLength);
  CMenuItem line;
  int status = GetFirstForRecipe(line, recipeKey);
  // Compared with the padded key, as nothing is trimmed here the way SameCustomer does.
  while (status == 0 && line.RecipeKey == want) {
    out.push_back(line);
    status = GetNextRecord(line);
  }
  return status == kStatusKeyNotFound || status == kStatusEndOfFile ? 0 : status;
}

// ---- MenuCategory.DB ----------------------------------------------------------

const TableDef<CMenuCategory>& CMenuCategoryDB::Def() {
  using C = CMenuCategory;
  // The keys lie as in the recipe header, but the category code is stored without blank padding,
  // which UpdateRecord has to follow when it builds its key.
  static const TableDef<CMenuCategory> def{
      .fileName = "MenuCategory.DB",
      .displayName = "Recipie Master Header",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, kCustomerKeyLength, kDupMod}}}, Key{{Segment{10, kCodeLength, 0}}}},
      .fields = {{0, 1, Codec::Char, &C::Type},
                 {1, 8, Codec::TextBlankUpper, &C::CustomerNumber},
                 {9, 14, Codec::TextUpper, &C::CategoryCode},
                 {23, 30, Codec::Text, &C::Description}},
      .recordKey = 1,
      .keepObject = true,
  };
  return def;
}

int CMenuCategoryDB::GetFirstForCustomer(CMenuCategory& out, const char* customer) {
  const CString want = CustomerKey(customer);
  std::memcpy(m_key.data(), want.c_str(), kCustomerKeyLength);
  CMenuCategory found;
  int status = ReadRecord(recmgr::kGetGreaterOrEqual, found, m_key.data(), 0);
  if (status != 0) return status;
  // The read may have landed on a later customer, so the record's first nine bytes decide.
  if (std::memcmp(m_record.data(), want.c_str(), kCustomerKeyLength) != 0) return kStatusKeyNotFound;
  out = found;
  return 0;
}

int CMenuCategoryDB::InsertRecord(const CMenuCategory& category) { return CTable::InsertRecord(category, 1); }

int CMenuCategoryDB::UpdateRecord(const CMenuCategory& category) {
  // The stored code's own bytes: neither blank padded nor upper-cased.
  std::fill(m_key.begin(), m_key.begin() + kCodeLength, 0);
  // Cut to 14 so that the copy stays within the zeroed part of the buffer. "SOUP" gives four
  // letters followed by ten zero bytes.
  const CString code = category.CategoryCode.Left(kCodeLength);
  std::memcpy(m_key.data(), code.c_str(), static_cast<size_t>(code.GetLength()));
  uint16_t len = static_cast<uint16_t>(m_record.size());
  // The record has to be read first because RewriteCurrent replaces the one the table is
  // positioned on. A code that is not stored returns its status here and nothing is written.
  int status = GetEqual(m_record.data(), &len, m_key.data(), 1);
  if (status != 0) return status;
  if (len != kRecordLength) return kStatusWrongLength;
  return RewriteCurrent(category, 1);
}

int CMenuCategoryDB::ReadCustomerCategories(const char* customer, std::vector<CMenuCategory>& out) {
  CMenuCategory c;
  int status = GetFirstForCustomer(c, customer);
  while (status == 0 && SameCustomer(c.Type, c.CustomerNumber, customer)) {
    out.push_back(c);
    status = GetNextRecord(c);
  }
  // As with the recipes, the end of the walk counts as success, and a customer without categories
  // adds nothing to out.
  return status == kStatusKeyNotFound || status == kStatusEndOfFile ? 0 : status;
}
