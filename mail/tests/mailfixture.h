// A database folder with now pinned, the profile's LaptopId, and a few
// recipients in ID.DB; helpers that put messages into MAIL.DB as the host
// import would and read back the stored bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "btrievedb.h"
#include "mailid.h"
#include "settings.h"
#include "testdb.h"

// The tests' local time zone, whatever the environment gives: it comes
// before every time below that is made from local fields.
inline const bool kZonePinned = [] {
  setenv("TZ", "America/Chicago", 1);
  tzset();
  return true;
}();

class MailFolderTest : public PinnedNowTest {
 protected:
  static inline const CString kProfile = "Profiles\\ID0\\";
  static inline const qclock::Time kApril30 = qclock::FromLocal(2026, 4, 30, 8, 15, 0);

  MailFolderTest() : PinnedNowTest(kApril30) {}

  void SetUp() override {
    PinnedNowTest::SetUp();
    settings::WriteProfileString(kProfile + "Generic", "LaptopId", "DEMO01");
  }

  static void PutIds(std::initializer_list<std::pair<const char*, const char*>> ids) {
    CIdDB db;
    if (db.Open() != 0) {
      ASSERT_EQ(db.CreateTable("ID.DB"), 0);
    }
    for (const auto& [id, name] : ids) {
      CId r;
      r.Id = CIdDB::PadId(id);
      r.Name = name;
      ASSERT_EQ(db.InsertRecord(r), 0);
    }
  }

  // A message stored as the host import leaves it (flags as given).
  static void PutMessage(CMailMsg m) {
    CMailMsgDB db;
    if (db.Open() != 0) {
      ASSERT_EQ(db.CreateTable("MAIL.DB"), 0);
    }
    const bool read = m.Read;
    ASSERT_EQ(db.InsertRecord(m), 0);
    if (read) {
      m.Read = true;
      ASSERT_EQ(db.UpdateRecord(m, false), 0);
    }
  }

  static CMailMsg Received(const char* id, const char* from, const char* subject, qclock::Time t) {
    CMailMsg m;
    m.MessageId = id;
    m.SenderId = from;
    m.AddresseeId = "DEMO";
    m.Subject = subject;
    m.Text = "Hello";
    m.Recipients = "DEMO";
    m.Created = t;
    return m;
  }

  static std::string Stored(const std::string& id) {
    CMailMsgDB db;
    EXPECT_EQ(db.Open(), 0);
    return RawRecord(db, id);
  }
};
