// A small table declared the way every table of the suite is, for the
// engine's tests.
#pragma once
#include "tabledef.h"

// Code and Quantity are the key fields. Flags is an array, so it is mapped one element at a time
// by a member pointer and an index.
struct CSample {
  CString Code;
  CString Description;
  int32_t Quantity = 0;
  float Price = 0;
  bool Flags[2] = {false, false};
};

class CSampleDB : public CTable<CSample, CSampleDB> {
 public:
  static const tbl::TableDef<CSample>& Def() {
    using namespace tbl;
    // Built once, on the first call. Key positions count from 1 and field offsets from 0, so the
    // segment at 13 is Quantity at offset 12. Line lengths include the newline: 30 characters make
    // 31, and the second flag, present from 0x400, makes 32.
    static const TableDef<CSample> def{
        .fileName = "SAMPLE.DB",
        .displayName = "Sample",
        .tableNumber = 99,
        .recordLength = 24,
        .keys = {Key{{Segment{1, 2, 0}}}, Key{{Segment{13, 4, recmgr::kDuplicates | recmgr::kModifiable, recmgr::kInteger}}}},
        .fields = {{0, 2, Codec::TextUpper, &CSample::Code},
                   {2, 10, Codec::Text, &CSample::Description},
                   {12, 4, Codec::Int32, &CSample::Quantity},
                   {16, 4, Codec::Float32, &CSample::Price},
                   {20, 1, Codec::Flag, {&CSample::Flags, 0}},
                   {21, 1, Codec::Flag, {&CSample::Flags, 1}}},
        .lineLengths = {{0, 31}, {0x400, 32}},
        .lineFields = {{0, 2, LineCodec::TextUpper, &CSample::Code},
                       {2, 10, LineCodec::TextTrim, &CSample::Description},
                       {12, 6, LineCodec::Number, &CSample::Quantity},
                       {18, 11, LineCodec::Real, &CSample::Price},
                       {29, 1, LineCodec::Flag, {&CSample::Flags, 0}},
                       {30, 1, LineCodec::Flag, {&CSample::Flags, 1}, 0x400}},
        .deleteLineLength = 3,
        .deleteFields = {{0, 2, LineCodec::TextUpper, &CSample::Code}},
        .deleteMessage = "Error %d Deleting Sample %s",
    };
    return def;
  }
  // The lookup fills the same object that carries the key, so a local is used and out stays as it
  // was unless the status is 0.
  int GetRecord(CSample& out, const char* code) {
    CSample key;
    key.Code = code;
    int status = GetRecordByObjectKey(key);
    if (status == 0) out = key;
    return status;
  }
};
