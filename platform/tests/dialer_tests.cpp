// The dialers: NetworkManager's connection started with an argument vector
// (a fake nmcli records what it was given), the terse listing's escapes, and
// the settle wait's cancel.
#include <gtest/gtest.h>

#include <QFile>

#include "dialer.h"
#include "scratchtest.h"
#include "settings.h"

namespace {

class Dialer : public testsupport::ScratchTest {
 protected:
  // A fake nmcli: appends each argument on a line of args.txt, prints
  // $FAKE_OUT and fails with $FAKE_RC and $FAKE_ERR.
  void SetUp() override {
    ScratchTest::SetUp();
    m_args = QString::fromStdString((Dir() / "args.txt").string());
    const QString script = QString::fromStdString((Dir() / "nmcli").string());
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + m_args.toUtf8() +
             "'; done\necho '--' >> '" + m_args.toUtf8() +
             "'\nprintf '%b' \"$FAKE_OUT\"\n[ -n \"$FAKE_ERR\" ] && echo \"$FAKE_ERR\" >&2\nexit ${FAKE_RC:-0}\n"));
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    settings::WriteProfileString("DialUp", "Nmcli", CString::FromQString(script));
  }
  void TearDown() override {
    qunsetenv("FAKE_OUT");
    qunsetenv("FAKE_RC");
    qunsetenv("FAKE_ERR");
    ScratchTest::TearDown();
  }
  QString Args() const {
    QFile f(m_args);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QString m_args;
};

// A connection name with blanks and shell characters must reach nmcli as
// one argument, never be read by a shell; the hang-up takes down the same.
TEST_F(Dialer, ConnectionNameTravelsAsOneArgumentAndHangUpTakesItDown) {
  auto d = dialup::MakeNmcliDialer();
  CString error;
  ASSERT_EQ(d->Dial("Office VPN; touch pwned", error, {}), 0) << error.c_str();
  d->HangUp();
  d->HangUp();  // once only
  EXPECT_EQ(Args(), "connection\nup\nOffice VPN; touch pwned\n--\nconnection\ndown\nOffice VPN; touch pwned\n--\n");
  EXPECT_FALSE(QFile::exists(QString::fromStdString((Dir() / "pwned").string())));
}

// A failed dial gives nmcli's own words and brings nothing to hang up.
TEST_F(Dialer, FailedDialReportsTheToolsTextAndHangsUpNothing) {
  qputenv("FAKE_RC", "4");
  qputenv("FAKE_ERR", "Error: Connection activation failed.");
  auto d = dialup::MakeNmcliDialer();
  CString error;
  EXPECT_EQ(d->Dial("Office", error, {}), 4);
  EXPECT_EQ(error, "Error: Connection activation failed.");
  d.reset();
  EXPECT_EQ(Args(), "connection\nup\nOffice\n--\n");
}

TEST_F(Dialer, MissingToolIsAClearError) {
  settings::WriteProfileString("DialUp", "Nmcli", CString::FromQString(m_args + ".none"));
  CString error;
  EXPECT_NE(dialup::MakeNmcliDialer()->Dial("Office", error, {}), 0);
  EXPECT_TRUE(error.ToQString().contains("could not be started")) << error.c_str();
}

TEST_F(Dialer, ListingUnescapesTheTerseNames) {
  qputenv("FAKE_OUT", "Wired connection 1\\nHome\\\\:5G\\nVPN\\\\\\\\x\\n\\n");
  std::vector<CString> names;
  CString error;
  ASSERT_TRUE(dialup::MakeNmcliDialer()->ListEntries(names, error)) << error.c_str();
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Wired connection 1");
  EXPECT_EQ(names[1], "Home:5G");
  EXPECT_EQ(names[2], "VPN\\x");
}

TEST_F(Dialer, NoEntryMeansNoDialing) {
  auto d = dialup::DialerFor("");
  CString error;
  EXPECT_EQ(d->Dial("", error, {}), 0);
  EXPECT_EQ(Args(), "");
}

// The settle wait ends as soon as the user cancels.
TEST_F(Dialer, SettleWaitEndsOnCancel) {
  settings::WriteProfileInt("DialUp", "SettleMs", 600000);
  int polls = 0;
  EXPECT_FALSE(dialup::Settle([&] { return ++polls == 3; }));
  settings::WriteProfileInt("DialUp", "SettleMs", 0);
  EXPECT_TRUE(dialup::Settle({}));
}

}  // namespace
