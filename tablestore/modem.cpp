#include "modem.h"

#include "valuehelpers.h"

using namespace tbl;

const TableDef<CModemProfile>& CModemProfileDB::Def() {
  static const TableDef<CModemProfile> def{
      .fileName = "MODEM.DB",
      .displayName = "Modem Profile",
      .recordLength = kRecordLength,
      .keys = {Key{{Segment{1, 6, 0}}}},
      // The password (66) and the two flags (224, 225) have their own forms.
      .fields =
          {
              {0, 6, Codec::TextUpper, &CModemProfile::ProfileNumber},
              {6, 35, Codec::Text, &CModemProfile::ProfileName},
              {41, 25, Codec::Text, &CModemProfile::HostAddress},
              {116, 50, Codec::Text, &CModemProfile::FtpLoginName},
              {166, 50, Codec::Text, &CModemProfile::DialUpEntry},
              {216, 4, Codec::Int32, &CModemProfile::BlockSize},
              {220, 4, Codec::Int32, &CModemProfile::Port},
          },
  };
  return def;
}

void CModemProfileDB::ToRecord(const CModemProfile& obj, uint8_t* rec) {
  CTable::ToRecord(obj, rec);
  // The object keeps the plain password. One that does not fit is refused
  // by every write before it gets here.
  CString scrambled = PasswordFits(obj) ? obj.FtpPassword : CString();
  ScrambleText(scrambled);
  fields::PutText(rec, kPasswordOffset, kPasswordField, scrambled);
  rec[224] = obj.UseDialUp == 1 ? 'Y' : 'N';
  rec[225] = obj.ActiveFtp == 1 ? 'Y' : 'N';
}

void CModemProfileDB::FromRecord(const uint8_t* rec, CModemProfile& obj) {
  CTable::FromRecord(rec, obj);
  CString password = fields::GetText(rec, kPasswordOffset, kPasswordField);
  UnscrambleText(password);
  obj.FtpPassword = password;
  obj.UseDialUp = rec[224] == 'Y' ? 1 : 0;
  obj.ActiveFtp = rec[225] == 'Y' ? 1 : 0;
}

void CModemProfileDB::SetNumberKey(const char* number) {
  CString k = CString(number).Left(6);
  k.MakeUpper();
  std::fill(m_key.begin(), m_key.begin() + 6, 0);
  std::memcpy(m_key.data(), k.c_str(), static_cast<size_t>(k.GetLength()));
}

int CModemProfileDB::GetRecord(CModemProfile& out, const char* number) {
  SetNumberKey(number);
  return ReadRecord(recmgr::kGetEqual, out, m_key.data(), 0);
}

CString CModemProfileDB::NextProfileNumber() {
  for (int n = 1;; ++n) {
    CString number = CString::Formatted("%.6d", n);
    SetNumberKey(number);
    if (ProbeKey(recmgr::kGetEqual, m_key.data(), 0) != 0) return number;
  }
}

int CModemProfileDB::InsertRecord(CModemProfile& profile) {
  if (!PasswordFits(profile)) return kStatusPasswordTooLong;
  return CTable::InsertRecord(profile);
}

int CModemProfileDB::AddProfile(CModemProfile& profile) {
  if (!PasswordFits(profile)) return kStatusPasswordTooLong;
  profile.ProfileNumber = NextProfileNumber();
  return CTable::InsertRecord(profile);
}

int CModemProfileDB::UpdateRecord(CModemProfile& profile) {
  if (!PasswordFits(profile)) return kStatusPasswordTooLong;
  profile.ProfileNumber.MakeUpper();
  int status = CTable::UpdateRecord(profile);
  if (status == kStatusKeyNotFound) return AddProfile(profile);
  return status;
}

int CModemProfileDB::DeleteRecord(const char* number) {
  SetNumberKey(number);
  return DeleteAtKey(m_key.data(), 0);
}
