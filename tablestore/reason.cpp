/*
 * Describes the reason and shipping type tables to CTable, which moves their data between host
 * lines, objects and records by these layouts. Record and line order differ, so each field is
 * listed once for the record and once for the line. Lookups and deletes fill just the code of an
 * object and let the base class form the key from it.
 */
#include "reason.h"

using namespace tbl;

// A line has the description at 0 and the code at 15, a record the code at 0 and the description
// at 2. The seven flags stand at 17 to 23 in both, so a change of width in either text would shift
// them.
const TableDef<CReason>& CReasonDB::Def() {
  // The code is stored upper-cased as well as looked up so: a code sent in
  // lower case must find its own record again on the next update or delete.
  static const TableDef<CReason> def{
      .fileName = "REASON.DB",
      .displayName = "Reason",
      .tableNumber = 17,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 2, 0}}}},
      .fields = {{0, 2, Codec::TextUpper, &CReason::ReasonCode},
                 {2, 15, Codec::Text, &CReason::Description},
                 {17, 1, Codec::Flag, {&CReason::Flags, 0}},
                 {18, 1, Codec::Flag, {&CReason::Flags, 1}},
                 {19, 1, Codec::Flag, {&CReason::Flags, 2}},
                 {20, 1, Codec::Flag, {&CReason::Flags, 3}},
                 {21, 1, Codec::Flag, {&CReason::Flags, 4}},
                 {22, 1, Codec::Flag, {&CReason::Flags, 5}},
                 {23, 1, Codec::Flag, {&CReason::Flags, 6}}},
      .lineLengths = {{0, 25}},
      .lineFields = {{0, 15, LineCodec::Text, &CReason::Description},
                     {15, 2, LineCodec::TextUpper, &CReason::ReasonCode},
                     {17, 1, LineCodec::Flag, {&CReason::Flags, 0}},
                     {18, 1, LineCodec::Flag, {&CReason::Flags, 1}},
                     {19, 1, LineCodec::Flag, {&CReason::Flags, 2}},
                     {20, 1, LineCodec::Flag, {&CReason::Flags, 3}},
                     {21, 1, LineCodec::Flag, {&CReason::Flags, 4}},
                     {22, 1, LineCodec::Flag, {&CReason::Flags, 5}},
                     {23, 1, LineCodec::Flag, {&CReason::Flags, 6}}},
      .deleteLineLength = 3,
      .deleteFields = {{0, 2, LineCodec::TextUpper, &CReason::ReasonCode}},
      .deleteMessage = "Error %d Deleting Reason %s",
  };
  return def;
}

int CReasonDB::GetRecord(CReason& out, const char* code) {
  CReason found;
  // The code is cut to the key's two characters, so "ABC" finds the record of "AB".
  found.ReasonCode = CString(code).Left(2);
  int status = GetRecordByObjectKey(found);
  // Reading into a local object leaves the caller's reason untouched when the lookup fails.
  if (status == 0) out = found;
  return status;
}

int CReasonDB::DeleteRecord(const char* code) {
  CReason key;
  key.ReasonCode = CString(code).Left(2);
  return DeleteRecordByObjectKey(key);
}

const TableDef<CShipVia>& CShipViaDB::Def() {
  // The line gives the description 30 columns but the record keeps 15, so a longer one is cut on
  // storing. Record bytes 16 to 30 are not mapped, and the flag stands at 31 in both layouts.
  static const TableDef<CShipVia> def{
      .fileName = "SHIPVIA.DB",
      .displayName = "Shipping Type",
      .tableNumber = 37,
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 1, 0}}}},
      .fields = {{0, 1, Codec::CharUpper, &CShipVia::ShipViaCode},
                 {1, 15, Codec::Text, &CShipVia::Description},
                 {31, 1, Codec::Flag, &CShipVia::Flag31}},
      .lineLengths = {{0, 33}},
      .lineFields = {{0, 30, LineCodec::Text, &CShipVia::Description},
                     {30, 1, LineCodec::CharUpper, &CShipVia::ShipViaCode},
                     {31, 1, LineCodec::Flag, &CShipVia::Flag31}},
      .deleteLineLength = 2,
      .deleteFields = {{0, 1, LineCodec::CharUpper, &CShipVia::ShipViaCode}},
      // The delete message takes the code as a character: ReportDeleteFailure.
  };
  return def;
}

int CShipViaDB::DeleteRecord(char code) {
  CShipVia key;
  key.ShipViaCode = code;
  return DeleteRecordByObjectKey(key);
}

void CShipViaDB::ReportDeleteFailure(int status, const char* line, int /*length*/) {
  // The first column of a delete line is the code itself, printed here in the case the host sent.
  AddImportError(CString::Formatted("Error %d Deleting ShipVia %c", status, line[0]));
}
