// The communication profiles' rules without windows: the selection's rows,
// default mark and buttons, the editor's loading, validation and both saves,
// and the dial-up chooser.
#include <gtest/gtest.h>

#include "commprofilemodels.h"
#include "msgbox.h"
#include "settings.h"
#include "tamsel.h"
#include "testdb.h"

namespace {

// These tests run the profile selection, the profile editor and the dial-up chooser as plain
// models, checking both what they show and what they store. The fixture points the settings at the
// test's own folder, Store adds records through CModemProfileDB, and Read fetches them back
// through a fresh object, so a save is judged by the table and not by the model's memory. A
// msgbox::Script supplies the answers to message boxes and records their texts. The editor window
// is replaced by a callback that notes the requested number. Profiles are stored before Start,
// because an empty list makes it ask a question.
class CommProfiles : public DbFolderTest {
 protected:
  void SetUp() override {
    DbFolderTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it is checked here before
    // any settings are written.
    if (HasFatalFailure()) return;
    const CString section = "Profiles\\ID1\\";
    settings::WriteProfileInt(section, "Enabled", 1);
    settings::WriteProfileString(section + "Directories", "DatabaseDir", CString(Dir().string().c_str()));
    ASSERT_EQ(ChangeProfileLocation(section), 0);
  }
  // Stores a profile and answers its number.
  CString Store(const char* name, const char* host, int blockSize = 1024) {
    CModemProfileDB db;
    if (db.Open() != 0) {
      EXPECT_EQ(db.CreateTable(db.GetFileName()), 0);
    }
    CModemProfile p;
    p.ProfileName = name;
    p.HostAddress = host;
    p.FtpLoginName = "rep";
    p.FtpPassword = "s3cret";
    p.BlockSize = blockSize;
    p.ActiveFtp = 0;
    EXPECT_EQ(db.AddProfile(p), 0);
    // AddProfile puts the assigned number into p. In an empty folder the first profile becomes
    // 000001 and the next 000002, which the tests rely on.
    return p.ProfileNumber;
  }
  static CModemProfile Read(const CString& number) {
    CModemProfileDB db;
    CModemProfile p;
    EXPECT_EQ(db.Open(), 0);
    // EXPECT does not stop the test, so after a failed read the caller gets a default profile and
    // its own comparisons fail too.
    EXPECT_EQ(db.GetRecord(p, number), 0);
    return p;
  }
  int beeps = 0;
  std::vector<CString> edited;
  int editAnswer = msgbox::IdCancel;
  // Both callbacks hold the fixture's this pointer and update its counters, so the model must not
  // outlive the test.
  CSelProfileModel::Ports Ports() {
    return {[this](const CString& n) {
              edited.push_back(n);
              return editAnswer;
            },
            [this] { ++beeps; }};
  }
};

TEST(CommProfileRules, BlockSizesAndHostTexts) {
  EXPECT_EQ(commprofile::BlockSizeOf(0), 16);
  EXPECT_EQ(commprofile::BlockSizeOf(9), 8192);
  // The sizes double from 16: index 3 is 128, index 5 is 512 and index 9 is 8192. An index outside
  // the list gives the largest size.
  EXPECT_EQ(commprofile::BlockSizeOf(-1), 8192);
  for (int size : {16, 512, 8192}) EXPECT_EQ(commprofile::BlockSizeOf(commprofile::IndexOfBlockSize(size)), size);
  // An odd stored size shows as 8192.
  for (int size : {0, 1000, 16384, -16}) EXPECT_EQ(commprofile::IndexOfBlockSize(size), 9) << size;

  struct Case {
    const char* text;
    bool dotted;
    bool valid;
  };
  const Case cases[] = {
      {"192.168.1.20", true, true},   {"0.0.0.0", true, true},         {"256.1.1.1", false, false},
      {"1.2.3", false, false},        {"1.2.3.4.5", false, false},     {"1.2.3.4 ", false, false},
      {"host.example.com", false, true}, {"ftp-1", false, true},      {"-ftp", false, false},
      {"ftp-", false, false},         {"a..b", false, false},          {"a b", false, false},
      {"host;rm", false, false},      {"", false, false},              {"1234.1.1.1", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commprofile::IsDottedAddress(c.text), c.dotted) << c.text;
    EXPECT_EQ(commprofile::IsValidHostText(c.text), c.valid) << c.text;
  }
  // One label of 64 letters; DNS allows at most 63 in a label.
  EXPECT_FALSE(commprofile::IsValidHostText(CString(std::string(64, 'a').c_str())));
}

TEST_F(CommProfiles, RowsMarkTheDefaultAndToggleMovesOrClearsIt) {
  const CString a = Store("Office", "10.0.0.1");
  const CString b = Store("Home", "host.example.com");
  commprofile::SetDefaultProfile(a);
  CSelProfileModel m(Ports());
  ASSERT_EQ(m.Start(), 0);
  ASSERT_EQ(m.Rows().size(), 2u);
  // The columns are number, default mark, name and host, split by tabs. A row without the mark
  // keeps its empty column, hence the two tabs in a row below.
  EXPECT_EQ(m.Rows()[0], "000001\t(D)\tOffice\t10.0.0.1");
  EXPECT_EQ(m.Rows()[1], "000002\t\tHome\thost.example.com");

  m.ToggleDefault(1);  // moves the mark
  EXPECT_EQ(commprofile::DefaultProfile(), b);
  EXPECT_EQ(m.Rows()[0], "000001\t\tOffice\t10.0.0.1");
  EXPECT_EQ(m.Rows()[1], "000002\t(D)\tHome\thost.example.com");
  m.ToggleDefault(1);  // clears it
  EXPECT_EQ(commprofile::DefaultProfile(), "");
  EXPECT_EQ(m.Rows()[1], "000002\t\tHome\thost.example.com");

  EXPECT_EQ(m.Select(1), msgbox::IdOk);
  EXPECT_EQ(m.Selected(), b);
}

TEST_F(CommProfiles, ButtonsWithoutARowBeepAndDoNothing) {
  Store("Office", "10.0.0.1");
  CSelProfileModel m(Ports());
  ASSERT_EQ(m.Start(), 0);
  EXPECT_EQ(m.Select(-1), 0);
  m.Edit(-1);
  m.Delete(5);
  m.ToggleDefault(-1);
  // One beep for each refused call; row 5 lies past the end of a one-row list, the others are -1
  // for no selection.
  EXPECT_EQ(beeps, 4);
  EXPECT_TRUE(edited.empty());
  EXPECT_EQ(m.Rows().size(), 1u);
  EXPECT_EQ(commprofile::DefaultProfile(), "");
}

TEST_F(CommProfiles, DeleteRemovesAtOnceAndLeavesTheDefaultNamingIt) {
  const CString a = Store("Office", "10.0.0.1");
  Store("Home", "10.0.0.2");
  commprofile::SetDefaultProfile(a);
  CSelProfileModel m(Ports());
  ASSERT_EQ(m.Start(), 0);
  msgbox::Script script;
  m.Delete(0);
  EXPECT_TRUE(script.Shown().empty());
  ASSERT_EQ(m.Rows().size(), 1u);
  // The remaining profile keeps its number; deleting does not renumber.
  EXPECT_EQ(m.Rows()[0].Left(6), "000002");
  EXPECT_EQ(commprofile::DefaultProfile(), a);
}

// Without MODEM.DB the selection offers a new profile until one exists or
// the user declines.
TEST_F(CommProfiles, EmptyListOffersTheEditorUntilDeclined) {
  // Yes opens the editor, whose callback answers Cancel and stores nothing, so the question comes
  // again and No ends Start with IdCancel. The editor was asked once, with an empty number for a
  // new profile.
  msgbox::Script script({msgbox::IdYes, msgbox::IdNo});
  CSelProfileModel m(Ports());
  EXPECT_EQ(m.Start(), msgbox::IdCancel);
  ASSERT_EQ(script.Shown().size(), 2u);
  EXPECT_EQ(script.Shown()[0].text, "There are no modem profiles to browse.\nWould you like to create a new one?");
  EXPECT_EQ(edited, std::vector<CString>{""});

  // The editor writing one ends the offers.
  msgbox::Script yes({msgbox::IdYes});
  CSelProfileModel m2({[this](const CString&) {
                         Store("New", "10.0.0.9");
                         return msgbox::IdOk;
                       },
                       {}});
  EXPECT_EQ(m2.Start(), 0);
  EXPECT_EQ(m2.Rows().size(), 1u);
}

TEST_F(CommProfiles, EditorLoadsStoredProfileAndOpensInTheHostsMode) {
  const CString a = Store("Office", "10.0.0.1", 1000);  // not one of the ten sizes
  const CString b = Store("Home", "host.example.com", 512);
  CEditProfileModel ea(a);
  EXPECT_EQ(ea.Title(), "Editing Profile 000001");
  EXPECT_TRUE(ea.CanOverwrite());
  EXPECT_TRUE(ea.AddressMode());
  EXPECT_EQ(ea.hostAddress, "10.0.0.1");
  EXPECT_EQ(ea.blockIndex, 9);
  // The editor's choice runs opposite to the stored flag: ActiveFtp 0 loads as ftpMode 1, and
  // ftpMode 0 is saved as ActiveFtp 1.
  EXPECT_EQ(ea.ftpMode, 1);
  EXPECT_EQ(ea.password, "s3cret");
  // The confirmation is loaded along with the password, so an unchanged profile passes the
  // matching rule.
  EXPECT_EQ(ea.confirmation, "s3cret");
  CEditProfileModel eb(b);
  EXPECT_FALSE(eb.AddressMode());
  EXPECT_EQ(eb.blockIndex, 5);

  // A number that is not in the table is treated like an empty one: the editor starts a new
  // profile with the defaults.
  for (const char* number : {"", "000099"}) {
    CEditProfileModel n(number);
    EXPECT_EQ(n.Title(), "Creating New Profile");
    EXPECT_FALSE(n.CanOverwrite());
    EXPECT_EQ(n.name, "Default Profile");
    EXPECT_EQ(n.port, 21);
    EXPECT_EQ(n.blockIndex, 9);
    EXPECT_EQ(n.ftpMode, 0);
    EXPECT_EQ(n.Overwrite(), 0);  // the button is off for a new profile
  }
}

TEST_F(CommProfiles, ValidationShowsTheFirstFailingRule) {
  struct Case {
    const char* host;
    bool dialUp;
    const char* entry;
    const char* login;
    const char* pw;
    const char* confirm;
    const char* message;  // nullptr: valid
  };
  // Several cases break more than one rule, which fixes the order: host, then dial-up entry, then
  // login. The 26-letter password is confirmed correctly, so only its length fails.
  const Case cases[] = {
      {"", false, "", "rep", "", "", "The TCP/IP address is required for TCP/IP connections."},
      {"bad host", false, "", "", "", "",
       "The TCP/IP hostname or I/P address is invalid.  Please contact your system administrator for the correct "
       "values."},
      {"h.example", true, "", "", "", "",
       "You must select a Dial-Up connection if you want to use the Dail-Up adapter."},
      {"h.example", true, "Office", "", "", "", "An FTP login name is required."},
      {"h.example", false, "", "rep", "a", "b", "Confirm password.\nPasswords don't match."},
      {"h.example", false, "", "rep", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwxyz",
       "The FTP password may be at most 25 characters long."},
      {"h.example", false, "", "rep", "pw", "pw", nullptr},
  };
  for (const Case& c : cases) {
    CEditProfileModel m("");
    m.hostText = c.host;
    m.useDialUp = c.dialUp;
    m.dialUpEntry = c.entry;
    m.login = c.login;
    m.password = c.pw;
    m.confirmation = c.confirm;
    msgbox::Script script;
    EXPECT_EQ(m.Validate(), c.message == nullptr) << c.host;
    if (c.message) {
      // Exactly one box: validation stops at the first broken rule.
      ASSERT_EQ(script.Shown().size(), 1u);
      EXPECT_EQ(script.Shown()[0].text, c.message);
    } else {
      EXPECT_TRUE(script.Shown().empty());
    }
  }
}

// Save As New from an opened profile adds a copy under the next free number
// and leaves the original alone; Overwrite rewrites it in place.
TEST_F(CommProfiles, SaveAsNewCopiesAndOverwriteRewrites) {
  const CString a = Store("Office", "10.0.0.1");
  CEditProfileModel m(a);
  m.name = "Office copy";
  m.blockIndex = 3;
  m.ftpMode = 0;
  ASSERT_EQ(m.SaveAsNew(), msgbox::IdOk);
  EXPECT_EQ(m.SavedNumber(), "000002");
  EXPECT_EQ(Read(a).ProfileName, "Office");
  const CModemProfile copy = Read("000002");
  EXPECT_EQ(copy.ProfileName, "Office copy");
  EXPECT_EQ(copy.BlockSize, 128);
  EXPECT_EQ(copy.ActiveFtp, 1);
  EXPECT_EQ(copy.FtpPassword, "s3cret");
  EXPECT_EQ(copy.HostAddress, "10.0.0.1");

  CEditProfileModel o(a);
  o.SwitchMode();  // to name mode: the dotted address becomes the text
  EXPECT_FALSE(o.AddressMode());
  o.hostText = "ftp.example.com";
  // Both fields must change together, since the confirmation still holds the loaded password and a
  // mismatch would block the save.
  o.password = o.confirmation = "new";
  ASSERT_EQ(o.Overwrite(), msgbox::IdOk);
  EXPECT_EQ(Read(a).HostAddress, "ftp.example.com");
  EXPECT_EQ(Read(a).FtpPassword, "new");
}

TEST_F(CommProfiles, FirstSaveCreatesTheTable) {
  CEditProfileModel m("");
  m.hostText = "10.1.2.3";
  m.login = "rep";
  ASSERT_EQ(m.SaveAsNew(), msgbox::IdOk);
  EXPECT_EQ(Read("000001").HostAddress, "10.1.2.3");
  // The untouched default index 9 is stored as 8192.
  EXPECT_EQ(Read("000001").BlockSize, 8192);
}

TEST_F(CommProfiles, SwitchingToAddressModeTakesTheResolvedAddress) {
  CEditProfileModel m("");
  m.hostText = "10.9.8.7";
  // Text that is already a dotted address is taken as it stands and the argument is ignored; only
  // a host name, as below, takes the resolved address.
  m.SwitchMode("ignored");
  EXPECT_TRUE(m.AddressMode());
  EXPECT_EQ(m.hostAddress, "10.9.8.7");
  m.SwitchMode();
  m.hostText = "ftp.example.com";
  m.SwitchMode("192.0.2.5");
  EXPECT_EQ(m.hostAddress, "192.0.2.5");
  // Validate also demands a login, and a new profile has none.
  m.login = "rep";
  ASSERT_TRUE(m.Validate());
  EXPECT_EQ(m.hostText, "192.0.2.5");  // address mode saves the dotted form
}

TEST(DialupSelect, ListsEntriesOrShowsTheError) {
  CDialupSelectModel ok([](std::vector<CString>& names, CString&) {
    names = {"Office", "Home"};
    return true;
  });
  EXPECT_EQ(ok.Ok(-1), 0);
  EXPECT_EQ(ok.Ok(1), msgbox::IdOk);
  EXPECT_EQ(ok.Selected(), "Home");

  // The script must exist before the model, because the constructor itself fetches the entries and
  // shows the error.
  msgbox::Script script;
  CDialupSelectModel bad([](std::vector<CString>&, CString& error) {
    error = "NetworkManager is not running.";
    return false;
  });
  EXPECT_TRUE(bad.Entries().empty());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "NetworkManager is not running.");
  EXPECT_EQ(script.Shown()[0].icon, msgbox::Icon::Error);
}

}  // namespace
