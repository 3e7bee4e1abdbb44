/*
 * Reads MODEM.DB in its two old record layouts and turns each profile into a current one. The two
 * Def functions map byte offsets to members, and the converters fill a current profile from the
 * members read. ModemProfiles0208 and ModemProfiles0300 tie a layout, its converter and AddProfile
 * together into one conversion each.
 */
#include "legacy_modem.h"

#include "valuehelpers.h"

using legacy::Codec;
using tbl::Key;
using tbl::Segment;

namespace {

// Segment positions count from 1, the field offsets below from 0: both name the profile number in
// the first 6 bytes.
const std::vector<Key> kModemKeys = {Key{{Segment{1, 6, 0}}}};

int AddProfile(CModemProfileDB& table, CModemProfile& profile) { return table.AddProfile(profile); }

}  // namespace

const legacy::Layout<CModemProfile0208>& CModemProfile0208DB::Def() {
  using M = CModemProfile0208;
  // Built on the first call and kept, so the returned reference stays valid. The fields end at 234
  // of the 236 bytes.
  static const legacy::Layout<M> def{
      .fileName = "MODEM.DB",
      .displayName = "Modem Profile",
      .recordLength = kRecordLength,
      .keys = kModemKeys,
      .fields = {{0, 6, Codec::TextUpper, &M::ProfileNumber},
                 {6, 35, Codec::Text, &M::ProfileName},
                 {41, 25, Codec::Text, &M::Text41},
                 {66, 50, Codec::Text, &M::Text66},
                 {116, 50, Codec::Text, &M::HostAddress},
                 {166, 50, Codec::Text, &M::DialUpEntry},
                 {216, 4, Codec::Int32, &M::Number216},
                 {220, 4, Codec::Int32, &M::BufferSize},
                 {224, 4, Codec::Int32, &M::Number224},
                 {228, 4, Codec::Int32, &M::Number228},
                 {232, 1, Codec::FlagY, &M::CarryOver},
                 {233, 1, Codec::FlagY, &M::UseDialUp}},
  };
  return def;
}

const legacy::Layout<CModemProfile0300>& CModemProfile0300DB::Def() {
  using M = CModemProfile0300;
  // The numbers sit differently from 2.08: 216 is the buffer size here, which 2.08 has at 220, and
  // the dial-up flag moves from 233 to 224.
  static const legacy::Layout<M> def{
      .fileName = "MODEM.DB",
      .displayName = "Modem Profile",
      .recordLength = kRecordLength,
      .keys = kModemKeys,
      .fields = {{0, 6, Codec::TextUpper, &M::ProfileNumber},
                 {6, 35, Codec::Text, &M::ProfileName},
                 {41, 25, Codec::Text, &M::FtpLoginName},
                 {66, 50, Codec::Text, &M::FtpPassword},
                 {116, 50, Codec::Text, &M::HostAddress},
                 {166, 50, Codec::Text, &M::DialUpEntry},
                 {216, 4, Codec::Int32, &M::BufferSize},
                 {220, 4, Codec::Int32, &M::Port},
                 {224, 1, Codec::FlagY, &M::UseDialUp}},
  };
  return def;
}

void CModemProfile0300DB::FromRecord(const uint8_t* rec, int length, CModemProfile0300& obj) {
  CLegacyTable::FromRecord(rec, length, obj);
  // Must follow the base read, which fills the password still scrambled. Without it the scrambled
  // text would be carried on and scrambled again by the current table.
  UnscrambleText(obj.FtpPassword);
}

namespace {

// What both releases carry the same way. The profile number is given anew
// by AddProfile.
template <class Old>
void CarryCommon(const Old& from, CModemProfile& to) {
  to.ProfileNumber = from.ProfileNumber;
  to.ProfileName = from.ProfileName;
  to.HostAddress = from.HostAddress;
  to.DialUpEntry = from.DialUpEntry;
  to.BlockSize = from.BufferSize;
  to.UseDialUp = from.UseDialUp ? 1 : 0;
  to.Port = 21;
  to.ActiveFtp = 1;
}

}  // namespace

void ConvertModemProfile0208(const CModemProfile0208& from, CModemProfile& to) {
  CarryCommon(from, to);
  // The 2.08 texts at 41 and 66, where 3.00 has login and password, are left behind.
  to.FtpLoginName = "";
  to.FtpPassword = "";
}

void ConvertModemProfile0300(const CModemProfile0300& from, CModemProfile& to) {
  CarryCommon(from, to);
  to.FtpLoginName = from.FtpLoginName;
  to.FtpPassword = from.FtpPassword;
}

namespace halcrest {

ConversionMaker ModemProfiles0208() {
  return Convert<CModemProfile0208DB, CModemProfileDB>({.convert = ConvertModemProfile0208,
                                                        .carry = [](const CModemProfile0208& p) { return p.CarryOver; },
                                                        .insert = AddProfile});
}

ConversionMaker ModemProfiles0300() {
  // The 3.00 record has no carry-over flag, so no carry test is given.
  return Convert<CModemProfile0300DB, CModemProfileDB>({.convert = ConvertModemProfile0300, .insert = AddProfile});
}

}  // namespace halcrest
