/*
 * Maps the 144-byte WHSMRKUP.DB record and its import line onto CWhsMarkup, reads records by one
 * of six keys, and applies import lines. Def holds both layouts, and ImportRecord reads an update
 * line through it. A line opening with D goes to DeleteRecord, while another letter fills a new
 * object that is handed to StoreImported. Key texts are upper-cased before use, to agree with the
 * upper-casing codecs of the key fields. Malformed lines and failed deletes become import errors,
 * and ImportRecord itself returns 0.
 */
#include "markup.h"

#include "valuehelpers.h"

using namespace tbl;

namespace {
// Counts the line feed but not the action letter, so in a buffer that starts with the letter the
// line feed stands at index 315.
constexpr int kLineLength = 315;  // the characters after the action letter
// The codes take 4 + 8 + 6 + 2 + 3 + 5 = 28 characters and the three flags one apiece, which gives
// the 31 bytes of key 3.
constexpr int kDeleteKeyLength = 31;
}  // namespace

const TableDef<CWhsMarkup>& CWhsMarkupDB::Def() {
  using C = CWhsMarkup;
  static const TableDef<C> def = [] {
    constexpr uint16_t kDup = recmgr::kDuplicates;
    // Segment positions count from 1 and field offsets from 0: position 31 in key 4 is the byte at
    // offset 30, ItemFlag. Keys 4 and 5 share the 28 code bytes and ItemFlag, and differ in taking
    // StandardKeyFlag or SelectorKeyFlag. Key 3 has no kDup, so it is the one that names a single
    // record.
    TableDef<C> d{
        .fileName = "WHSMRKUP.DB",
        .displayName = "Product Line Markup",
        .tableNumber = 36,
        .recordLength = kRecordLength,
        .keys = {Key{{Segment{1, 4, kDup}}},
                 Key{{Segment{5, 8, kDup}}},
                 Key{{Segment{13, 6, kDup}}},
                 Key{{Segment{1, 31, 0}}},
                 Key{{Segment{1, 29, kDup}, Segment{31, 1, kDup}}},
                 Key{{Segment{1, 28, kDup}, Segment{30, 2, kDup}}}},
        .fields = {{0, 4, Codec::TextUpper, &C::Chain},
                   {4, 8, Codec::TextUpper, &C::Franchise},
                   {12, 6, Codec::TextUpper, &C::CustomerNumber},
                   {18, 2, Codec::TextUpper, &C::ProductLine},
                   {20, 3, Codec::TextUpper, &C::MajorCategory},
                   {23, 5, Codec::TextUpper, &C::Category},
                   {28, 1, Codec::Flag, &C::StandardKeyFlag},
                   {29, 1, Codec::Flag, &C::SelectorKeyFlag},
                   {30, 1, Codec::Flag, &C::ItemFlag},
                   {32, 4, Codec::Float32, &C::MarkupValue},
                   {36, 4, Codec::Float32, &C::SecondValue},
                   {40, 4, Codec::Time32, &C::Date},
                   {44, 1, Codec::Flag, &C::AltCostFlag},
                   {45, 1, Codec::CharUpper, &C::CostLetter},
                   {46, 1, Codec::CharUpper, &C::MarkupType},
                   {47, 4, Codec::TextUpper, &C::PriceCode},
                   {51, 1, Codec::Flag, &C::ExtraFlag}},
        // Positions count from the action letter; the date is read by ImportRecord.
        .lineLengths = {{0, kLineLength}},
        .lineFields = {{1, 4, LineCodec::Text, &C::Chain},
                       {5, 8, LineCodec::Text, &C::Franchise},
                       {13, 6, LineCodec::Text, &C::CustomerNumber},
                       {19, 2, LineCodec::Text, &C::ProductLine},
                       {26, 11, LineCodec::Real, &C::MarkupValue},
                       {37, 11, LineCodec::Real, &C::SecondValue},
                       {56, 1, LineCodec::CharUpper, &C::CostLetter},
                       {57, 1, LineCodec::FlagUpper, &C::StandardKeyFlag},
                       {58, 1, LineCodec::FlagUpper, &C::SelectorKeyFlag},
                       {59, 1, LineCodec::CharUpper, &C::MarkupType},
                       {60, 4, LineCodec::Text, &C::PriceCode},
                       {64, 3, LineCodec::Text, &C::MajorCategory},
                       {67, 5, LineCodec::Text, &C::Category},
                       {72, 1, LineCodec::FlagUpper, &C::ItemFlag},
                       {73, 1, LineCodec::FlagUpper, &C::ExtraFlag},
                       {314, 1, LineCodec::FlagUpper, &C::AltCostFlag}},
        .deleteMessage = "Error %d Deleting WhsMarkup\n%s",
        .writeMessage = "Error %d Writing to database",
        .recordKey = kKeyRule,
    };
    // For i = 9 the record offsets are 61, 100 and 140, so the last float ends at byte 143, the
    // end of the record. On the line the same step gives 173, 283 and 303, just before the date at
    // 304.
    for (size_t i = 0; i < 10; ++i) {
      const int n = static_cast<int>(i);
      d.fields.push_back({52 + n, 1, Codec::CharUpper, {&C::Letters, i}});
      d.fields.push_back({64 + 4 * n, 4, Codec::Float32, {&C::FirstValues, i}});
      d.fields.push_back({104 + 4 * n, 4, Codec::Float32, {&C::SecondValues, i}});
      // The line carries the second column first.
      d.lineFields.push_back({74 + 11 * n, 11, LineCodec::Real, {&C::SecondValues, i}});
      d.lineFields.push_back({184 + 11 * n, 11, LineCodec::Real, {&C::FirstValues, i}});
      d.lineFields.push_back({294 + n, 1, LineCodec::CharUpper, {&C::Letters, i}});
    }
    return d;
  }();
  return def;
}

int CWhsMarkupDB::GetRecord(CWhsMarkup& out, const char* keyText, int keyNum) {
  static constexpr int kWidths[] = {4, 8, 6, 31, 31, 31};
  if (keyNum < 0 || keyNum > 5) return kStatusBadKeyNumber;
  CString k = CString(keyText).Left(kWidths[keyNum]).MakeUpper();
  // m_key keeps its bytes between calls. Without the clearing, a short text would be followed by
  // the rest of an earlier, longer key.
  std::fill(m_key.begin(), m_key.end(), 0);
  std::memcpy(m_key.data(), k.c_str(), static_cast<size_t>(k.GetLength()));
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), keyNum);
}

int CWhsMarkupDB::DeleteRecord(const char* key) {
  CString k = CString(key).Left(kDeleteKeyLength).MakeUpper();
  // The key is built in a local buffer as large as m_key and filled with zeros, so a text shorter
  // than 31 characters ends in NULs.
  std::vector<uint8_t> buf(m_key.size(), 0);
  std::memcpy(buf.data(), k.c_str(), static_cast<size_t>(k.GetLength()));
  return DeleteAtKey(buf.data(), kKeyRule);
}

int CWhsMarkupDB::ImportRecord(char firstByte) {
  char line[1 + kLineLength + 1] = {};
  line[0] = firstByte;
  // Either case of D marks a delete; other letters are not told apart and lead to an update.
  if (cp1252::ToUpper(static_cast<unsigned char>(firstByte)) == 'D') {
    // The action letter, the key and one more character, which is not examined.
    if (ReadImport(line + 1, kDeleteKeyLength + 1) < kDeleteKeyLength + 1) {
      ImportFormatError();
      return 0;
    }
    CString key(line + 1, kDeleteKeyLength);
    int status = DeleteRecord(key);
    // A record that is already gone is what the line asks for, so it is not reported.
    if (status != 0 && status != kStatusKeyNotFound)
      AddImportError(FormatMessage(Def().deleteMessage, status, key));
    return 0;
  }
  if (ReadImport(line + 1, kLineLength) < kLineLength || line[kLineLength] != '\n') {
    ImportFormatError();
    return 0;
  }
  CWhsMarkup obj;
  if (!ApplyLineFields(Def().lineFields, line, obj)) {
    ImportFormatError();
    return 0;
  }
  // The date fills columns 304 to 313, between the last of Letters and AltCostFlag. It is parsed
  // after ApplyLineFields has accepted the line, and nothing here rejects a line for its date.
  ParseShortDate(CString(line + 304, 10).c_str(), obj.Date);
  StoreImported(obj);
  return 0;
}
