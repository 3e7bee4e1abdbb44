// Communication profiles (MODEM.DB): how the host connection reaches the
// host — its address, an optional dial-up entry, and the FTP login. The FTP
// password is plain in memory and scrambled in the record.
#pragma once
#include "tabledef.h"

class CModemProfile {
 public:
  CString ProfileNumber;  // "%.6d", given out by the table
  CString ProfileName;
  CString HostAddress;    // the host's TCP/IP address or name
  CString FtpPassword;    // plain; at most kMaxPassword characters
  CString FtpLoginName;
  CString DialUpEntry;    // the dial-up networking connection
  int32_t BlockSize = 4096;
  int32_t Port = 21;
  int32_t UseDialUp = 0;  // 1: dial the entry before connecting
  int32_t ActiveFtp = 1;  // 1 active, 0 passive
};

class CModemProfileDB : public CTable<CModemProfile, CModemProfileDB> {
 public:
  static constexpr int kRecordLength = 228;
  static constexpr int kPasswordOffset = 66;
  static constexpr int kPasswordField = 50;                  // the scrambled form, two characters per character
  static constexpr int kMaxPassword = kPasswordField / 2;    // 25
  // A write refused because the password does not fit its field; the
  // password is never cut.
  static constexpr int kStatusPasswordTooLong = 1003;
  static const tbl::TableDef<CModemProfile>& Def();

  void ToRecord(const CModemProfile& obj, uint8_t* rec) override;
  void FromRecord(const uint8_t* rec, CModemProfile& obj) override;

  // By the first six characters of the number, upper-cased.
  [[nodiscard]] int GetRecord(CModemProfile& out, const char* number);
  // Stores the profile under a new number.
  [[nodiscard]] int AddProfile(CModemProfile& profile);
  // Rewrites the profile stored under its number; adds it under a new
  // number when that number is not stored.
  [[nodiscard]] int UpdateRecord(CModemProfile& profile);
  [[nodiscard]] int InsertRecord(CModemProfile& profile);
  // A missing profile counts as success.
  [[nodiscard]] int DeleteRecord(const char* number);
  // The first free "%.6d" number from 000001.
  CString NextProfileNumber();

  static bool PasswordFits(const CModemProfile& profile) {
    return profile.FtpPassword.GetLength() <= kMaxPassword;
  }

 private:
  void SetNumberKey(const char* number);
};
