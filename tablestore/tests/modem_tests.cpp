/*
 * Stores modem profiles in a new MODEM.DB and checks them from two sides: the raw 228 bytes of a
 * record and the object read back from it. The object holds the password in plain text, the file
 * holds it scrambled. Adding a profile gives it a six-digit number, which later reads and deletes
 * use as the key.
 */
#include <gtest/gtest.h>

#include <string>

#include "modem.h"
#include "testdb.h"
#include "valuehelpers.h"

namespace {
using Modem = DbFolderTest;

// ScrambleText changes its argument in place, so it gets a CString copy. As the expected bytes
// come from the same routine, the layout test shows where the scrambled password sits, not how
// scrambling works.
std::string Scrambled(const char* plain) {
  CString s(plain);
  ScrambleText(s);
  return s.str();
}

CModemProfile SampleProfile() {
  CModemProfile p;
  p.ProfileName = "Office line";
  p.HostAddress = "host.example";
  p.FtpPassword = "s3cret";
  p.FtpLoginName = "rep17";
  p.DialUpEntry = "Office VPN";
  p.BlockSize = 8192;
  p.Port = 2121;
  p.UseDialUp = 1;
  p.ActiveFtp = 0;
  return p;
}
}  // namespace

TEST_F(Modem, RecordIsTheFileLayout) {
  CModemProfileDB db;
  ASSERT_EQ(db.CreateTable("MODEM.DB"), 0);
  CModemProfile p = SampleProfile();
  ASSERT_EQ(db.AddProfile(p), 0);
  EXPECT_EQ(p.ProfileNumber, "000001");
  EXPECT_EQ(p.FtpPassword, "s3cret");  // the object keeps the plain password
  // The text fields take 6, 35, 25, 50, 50 and 50 bytes, so the block size starts at 216, the port
  // at 220 and the flags at 224; two zero bytes fill the record up to 228.
  const std::string expected = std::string("000001") + Z("Office line", 35) + Z("host.example", 25) +
                               Z(Scrambled("s3cret"), 50) + Z("rep17", 50) + Z("Office VPN", 50) + I32(8192) +
                               I32(2121) + "YN" + std::string(2, '\0');
  EXPECT_EQ(RawRecord(db, "000001", 0, 228), expected);

  CModemProfile back;
  ASSERT_EQ(db.GetRecord(back, "000001"), 0);
  EXPECT_EQ(back.FtpPassword, "s3cret");
  EXPECT_EQ(back.UseDialUp, 1);
  EXPECT_EQ(back.ActiveFtp, 0);
  EXPECT_EQ(back.Port, 2121);
  EXPECT_EQ(back.HostAddress, "host.example");

  // Saving the same object again stores the same scrambled form.
  ASSERT_EQ(db.UpdateRecord(back), 0);
  EXPECT_EQ(RawRecord(db, "000001", 0, 228), expected);
}

TEST_F(Modem, FlagsAreYesOnlyForOne) {
  CModemProfileDB db;
  ASSERT_EQ(db.CreateTable("MODEM.DB"), 0);
  // 2 and -1 are true in C++, yet both are stored as N, so a plain truth test in the store would
  // fail here.
  const int32_t values[] = {0, 1, 2, -1};
  for (int32_t v : values) {
    CModemProfile p;
    p.UseDialUp = v;
    p.ActiveFtp = v;
    ASSERT_EQ(db.AddProfile(p), 0);
    std::string rec = RawRecord(db, p.ProfileNumber.str(), 0, 228);
    EXPECT_EQ(rec.substr(224, 2), v == 1 ? "YY" : "NN") << v;
  }
}

TEST_F(Modem, NumbersFillTheFirstGap) {
  CModemProfileDB db;
  ASSERT_EQ(db.CreateTable("MODEM.DB"), 0);
  EXPECT_EQ(db.NextProfileNumber(), "000001");
  for (int i = 0; i < 3; ++i) {
    CModemProfile p;
    ASSERT_EQ(db.AddProfile(p), 0);
  }
  EXPECT_EQ(db.DeleteRecord("000002"), 0);
  EXPECT_EQ(db.DeleteRecord("000002"), 0);  // a missing profile counts as deleted
  EXPECT_EQ(db.NextProfileNumber(), "000002");

  // Updating a number that is not stored adds the profile under a new one.
  CModemProfile gone = SampleProfile();
  gone.ProfileNumber = "000009";
  ASSERT_EQ(db.UpdateRecord(gone), 0);
  EXPECT_EQ(gone.ProfileNumber, "000002");
  CModemProfile walk;
  ASSERT_EQ(db.GetFirstRecord(walk), 0);
  EXPECT_EQ(walk.ProfileNumber, "000001");
  ASSERT_EQ(db.GetNextRecord(walk), 0);
  EXPECT_EQ(walk.ProfileNumber, "000002");
  EXPECT_EQ(walk.ProfileName, "Office line");
  ASSERT_EQ(db.GetNextRecord(walk), 0);
  // Past the third profile the walk answers 9, end of file; a direct read of an absent number
  // answers 4.
  EXPECT_EQ(db.GetNextRecord(walk), 9);
  EXPECT_EQ(db.GetRecord(walk, "000009"), 4);
}

TEST_F(Modem, APasswordLongerThanItsFieldIsRefused) {
  CModemProfileDB db;
  ASSERT_EQ(db.CreateTable("MODEM.DB"), 0);
  CModemProfile fits = SampleProfile();
  fits.FtpPassword = std::string(25, 'p');
  ASSERT_EQ(db.AddProfile(fits), 0);
  CModemProfile back;
  ASSERT_EQ(db.GetRecord(back, fits.ProfileNumber), 0);
  EXPECT_EQ(back.FtpPassword, fits.FtpPassword);

  CModemProfile tooLong = SampleProfile();
  // 25 characters fit the 50-byte field, 26 do not. The refusal comes before a number is given
  // out, so ProfileNumber stays empty.
  tooLong.FtpPassword = std::string(26, 'p');
  EXPECT_EQ(db.AddProfile(tooLong), CModemProfileDB::kStatusPasswordTooLong);
  EXPECT_TRUE(tooLong.ProfileNumber.IsEmpty());
  EXPECT_EQ(db.InsertRecord(tooLong), CModemProfileDB::kStatusPasswordTooLong);
  // back still carries the number 000001, so this update aims at a stored record and is refused
  // for its password.
  back.FtpPassword = tooLong.FtpPassword;
  EXPECT_EQ(db.UpdateRecord(back), CModemProfileDB::kStatusPasswordTooLong);
  EXPECT_EQ(db.GetRecordCount(), 1);
  ASSERT_EQ(db.GetRecord(back, "000001"), 0);
  EXPECT_EQ(back.FtpPassword, std::string(25, 'p').c_str());  // the stored one is untouched
}
