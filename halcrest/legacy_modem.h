// The communication profiles (MODEM.DB) in the layouts of releases 2.08 and
// 3.00. MODEM.DB is the laptop's own table: the host never sends it, so the
// profiles must survive the upgrade. Each one carried over is added anew by
// the current table, which numbers it from 000001 and scrambles its FTP
// password.
#pragma once
#include <cstdint>

#include "conversion.h"
#include "legacytable.h"
#include "modem.h"

// After its six texts the 2.08 profile holds four numbers and two flags; only
// a profile marked for carrying over (232) goes into the new file.
class CModemProfile0208 {
 public:
  CString ProfileNumber;  // 6, upper case
  CString ProfileName;    // 35
  CString Text41;         // 25, not carried
  CString Text66;         // 50, stored plain, not carried
  CString HostAddress;    // 50
  CString DialUpEntry;    // 50
  int32_t Number216 = 0;
  int32_t BufferSize = 4096;
  int32_t Number224 = 0;
  int32_t Number228 = 19200;
  bool CarryOver = false;  // 'Y': the profile goes into the new file
  bool UseDialUp = false;
};

class CModemProfile0208DB : public CLegacyTable<CModemProfile0208, CModemProfile0208DB> {
 public:
  static constexpr int kRecordLength = 236;
  static const legacy::Layout<CModemProfile0208>& Def();
};

// The 3.00 profile keeps its FTP password scrambled; the reader gives it
// plain, as the current table's does.
class CModemProfile0300 {
 public:
  CString ProfileNumber;  // 6, upper case
  CString ProfileName;    // 35
  CString FtpLoginName;   // 25
  CString FtpPassword;    // plain in memory
  CString HostAddress;    // 50
  CString DialUpEntry;    // 50
  int32_t BufferSize = 4096;
  int32_t Port = 50000;  // not carried: the current port is the FTP port
  bool UseDialUp = false;
};

class CModemProfile0300DB : public CLegacyTable<CModemProfile0300, CModemProfile0300DB> {
 public:
  static constexpr int kRecordLength = 228;
  static const legacy::Layout<CModemProfile0300>& Def();
  void FromRecord(const uint8_t* rec, int length, CModemProfile0300& obj);
};

// Number, name, host address, dial-up entry, buffer size and dial-up flag
// are carried; no login and no password; FTP on port 21, active.
void ConvertModemProfile0208(const CModemProfile0208& from, CModemProfile& to);
// As 2.08, with the login name and the (plain) password carried; the port
// becomes 21, the FTP port.
void ConvertModemProfile0300(const CModemProfile0300& from, CModemProfile& to);

namespace halcrest {

// The conversions of the two steps: each profile carried over is added by
// CModemProfileDB::AddProfile; a 2.08 profile not marked to be carried over
// is read and counted, and left out.
ConversionMaker ModemProfiles0208();
ConversionMaker ModemProfiles0300();

}  // namespace halcrest
