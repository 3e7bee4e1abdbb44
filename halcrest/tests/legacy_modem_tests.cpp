// The communication profiles converted from the layouts of releases 2.08 and
// 3.00: renumbered from 000001 by the current table, the FTP password stored
// scrambled again, port 21 and active FTP, and the 2.08 profiles not marked
// for carrying over left out (but counted).
#include <gtest/gtest.h>

#include "legacy_modem.h"
#include "stepfixture.h"
#include "valuehelpers.h"

namespace {

using stepfix::RunStep;
using upfix::MakeFile;
using upfix::Records;

using LegacyModem = stepfix::LegacyTest;

std::string Scrambled(const char* plain) {
  CString s(plain);
  ScrambleText(s);
  return std::string(s.c_str());
}

// A 2.08 profile: 0 number, 6 name, 41 text (25), 66 text stored plain (50),
// 116 host address, 166 dial-up entry, 216 integer, 220 buffer size, 224 and
// 228 integers, 232 the carry-over mark, 233 use dial-up.
std::string Profile0208(const std::string& number, const std::string& name, const std::string& carry,
                        const std::string& dialUp) {
  return Image(236, {{0, number},
                     {6, name},
                     {41, "olduser"},
                     {66, "plainpass"},
                     {116, "host.example.com"},
                     {166, "Office line"},
                     {216, I32(1024)},
                     {220, I32(2048)},
                     {224, I32(50000)},
                     {228, I32(19200)},
                     {232, carry},
                     {233, dialUp}});
}

// A 3.00 profile: 0 number, 6 name, 41 login, 66 scrambled password, 116
// host address, 166 dial-up entry, 216 buffer size, 220 port, 224 use dial-up.
std::string Profile0300(const std::string& number, const std::string& name, const char* password) {
  return Image(228, {{0, number},
                     {6, name},
                     {41, "rep17"},
                     {66, Scrambled(password)},
                     {116, "10.1.2.3"},
                     {166, "VPN"},
                     {216, I32(8192)},
                     {220, I32(50002)},
                     {224, "Y"}});
}

// The current record (the table keeps the host address at 41 and the login
// at 116): port 21 at 220 and active FTP at 225.
std::string Current(const std::string& number, const std::string& name, const std::string& host,
                    const std::string& login, const std::string& scrambled, const std::string& dialUpEntry,
                    int32_t buffer, const std::string& dialUp) {
  return Image(228, {{0, number},
                     {6, name},
                     {41, host},
                     {66, scrambled},
                     {116, login},
                     {166, dialUpEntry},
                     {216, I32(buffer)},
                     {220, I32(21)},
                     {224, dialUp},
                     {225, "Y"}});
}

// Three 2.08 profiles with the middle one not marked: two arrive, numbered
// 000001 and 000002 with the first and third one's names; the dial-up mark
// of 233 at 224, the buffer size of 220 (not 216); no login, no password.
// All three count as converted.
TEST_F(LegacyModem, ProfilesOf0208MarkedForCarryingOverAreNumberedAnew) {
  ASSERT_EQ(MakeFile("MODEM.DB", 236, CModemProfile0208DB::Def().keys,
                     {Profile0208("000004", "Main office", "Y", "Y"), Profile0208("000005", "Old modem", "N", "N"),
                      Profile0208("000009", "Warehouse", "Y", "n")}),
            0);
  halcrest::UpgradeRun run;
  ASSERT_EQ(RunStep(22, run).end, halcrest::TableResult::End::Committed);
  EXPECT_EQ(run.recordsConverted, 3);
  EXPECT_EQ(run.updateFlags, 0u);
  const std::vector<std::string> stored = Records("MODEM.DB");
  ASSERT_EQ(stored.size(), 2u);
  ExpectSame(stored[0], Current("000001", "Main office", "host.example.com", "", "", "Office line", 2048, "Y"));
  ExpectSame(stored[1], Current("000002", "Warehouse", "host.example.com", "", "", "Office line", 2048, "N"));
}

// 3.00 profiles numbered 000003 and 000007 become 000001 and 000002; the
// password, unscrambled on reading, is stored scrambled again and reads back
// plain through the current table; the old port gives way to 21.
TEST_F(LegacyModem, ProfilesOf0300KeepTheirLoginAndPassword) {
  ASSERT_EQ(MakeFile("MODEM.DB", 228, CModemProfile0300DB::Def().keys,
                     {Profile0300("000003", "Office", "s3cret"), Profile0300("000007", "Home", "")}),
            0);
  CModemProfile0300DB old;
  ASSERT_EQ(old.Open(), 0);
  CModemProfile0300 read;
  ASSERT_EQ(old.GetFirstRecord(read), 0);
  EXPECT_EQ(read.FtpPassword, "s3cret");
  ASSERT_EQ(old.Close(), 0);

  ASSERT_EQ(RunStep(23).end, halcrest::TableResult::End::Committed);
  const std::vector<std::string> stored = Records("MODEM.DB");
  ASSERT_EQ(stored.size(), 2u);
  ExpectSame(stored[0], Current("000001", "Office", "10.1.2.3", "rep17", Scrambled("s3cret"), "VPN", 8192, "Y"));
  ExpectSame(stored[1], Current("000002", "Home", "10.1.2.3", "rep17", "", "VPN", 8192, "Y"));

  CModemProfileDB now;
  ASSERT_EQ(now.Open(), 0);
  CModemProfile profile;
  ASSERT_EQ(now.GetRecord(profile, "000001"), 0);
  EXPECT_EQ(profile.FtpPassword, "s3cret");
  EXPECT_EQ(profile.FtpLoginName, "rep17");
  EXPECT_EQ(profile.HostAddress, "10.1.2.3");
  EXPECT_EQ(profile.Port, 21);
  EXPECT_EQ(profile.ActiveFtp, 1);
}

// An empty profile file is made again, empty, in the current layout.
TEST_F(LegacyModem, EmptyFileIsMadeAgainInTheCurrentLayout) {
  ASSERT_EQ(MakeFile("MODEM.DB", 236, CModemProfile0208DB::Def().keys, {}), 0);
  ASSERT_EQ(RunStep(22).end, halcrest::TableResult::End::Recreated);
  EXPECT_EQ(upfix::RecordLengthOf("MODEM.DB"), CModemProfileDB::kRecordLength);
  EXPECT_TRUE(Records("MODEM.DB").empty());
}

}  // namespace
