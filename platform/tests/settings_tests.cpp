#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "scratchtest.h"
#include "settings.h"

using namespace settings;

namespace {

class Settings : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    // A folder that does not exist yet: the first write creates it.
    m_file = m_dir.path() + "/cfg/Quintar 32.ini";
    SetSettingsFile(m_file);
  }

  QByteArray FileText() const {
    QFile f(m_file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  void WriteFileText(const QByteArray& text) const {
    QDir().mkpath(QFileInfo(m_file).path());
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
  }

  QString m_file;
};

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {}
  ~EnvGuard() {
    if (m_had)
      qputenv(m_name, m_old);
    else
      qunsetenv(m_name);
  }

 private:
  const char* m_name;
  bool m_had;
  QByteArray m_old;
};

}  // namespace

TEST_F(Settings, NamesMatchWithoutRegardToCaseAndKeepOneSpelling) {
  ASSERT_TRUE(WriteProfileString("Profiles\\ID3\\Generic", "LAPTOPID", "AB1"));
  EXPECT_EQ(GetProfileString("profiles\\id3\\GENERIC", "LaptopID"), "AB1");

  // A second spelling overwrites the stored value instead of adding one.
  ASSERT_TRUE(WriteProfileString("PROFILES\\Id3\\generic", "LaptopId", "XY"));
  EXPECT_EQ(GetProfileString("Profiles\\ID3\\Generic", "LAPTOPID"), "XY");
  EXPECT_EQ(GetProfileValueNames("Profiles\\ID3\\Generic"), std::vector<CString>{"LAPTOPID"});
  EXPECT_EQ(GetProfileSubsections(""), std::vector<CString>{"Profiles"});
  EXPECT_EQ(GetProfileSubsections("Profiles"), std::vector<CString>{"ID3"});
}

TEST_F(Settings, SectionSpellingsNameOneSection) {
  ASSERT_TRUE(WriteProfileInt("Profiles\\ID3\\", "Enabled", 1));
  for (const char* section : {"Profiles\\ID3\\", "Profiles\\ID3", "\\Profiles\\\\ID3", "Profiles/ID3/", "PROFILES\\id3"}) {
    SCOPED_TRACE(section);
    EXPECT_EQ(GetProfileInt(section, "ENABLED", 0), 1);
  }
  EXPECT_EQ(GetProfileValueNames("Profiles\\ID3"), std::vector<CString>{"Enabled"});
  EXPECT_EQ(GetProfileSubsections("Profiles"), std::vector<CString>{"ID3"});
}

TEST_F(Settings, IntegersReadFromDecimalTextOnly) {
  WriteProfileString("S", "Plain", "12");
  WriteProfileString("S", "Padded", " -7 ");
  WriteProfileString("S", "Word", "abc");
  WriteProfileString("S", "Tail", "3x");
  WriteProfileString("S", "Empty", "");
  WriteProfileInt("S", "Int", -2147483647 - 1);
  EXPECT_EQ(GetProfileInt("S", "Plain", 99), 12);
  EXPECT_EQ(GetProfileInt("S", "Padded", 99), -7);
  EXPECT_EQ(GetProfileInt("S", "Word", 99), 99);
  EXPECT_EQ(GetProfileInt("S", "Tail", 99), 99);
  EXPECT_EQ(GetProfileInt("S", "Empty", 99), 99);
  EXPECT_EQ(GetProfileInt("S", "Missing", 99), 99);
  EXPECT_EQ(GetProfileInt("Nowhere", "Plain", 99), 99);
  EXPECT_EQ(GetProfileInt("S", "Int", 0), -2147483647 - 1);
  EXPECT_EQ(GetProfileString("S", "Int"), "-2147483648");
}

TEST_F(Settings, StringsRoundTripAsWindows1252) {
  const CString values[] = {
      CString("\x80 caf\xE9 \x8A\x9F \x81"),    // euro, accented, the high block, an undefined byte
      CString("  padded  "),                     // fixed-width text keeps its blanks
      CString("Smith, Jones; \"A\" = [B] #c"),  // INI punctuation
      CString("@Variant(0)"),
      CString("C:\\Data\\ID3\\"),
      CString("line1\r\nline2"),
  };
  int i = 0;
  for (const CString& v : values) {
    const CString name = CString::Formatted("V%d", i++);
    ASSERT_TRUE(WriteProfileString("Strings", name, v));
    EXPECT_EQ(GetProfileString("Strings", name, "default"), v) << name.c_str();
  }
  // An empty string is a value, not a missing one.
  ASSERT_TRUE(WriteProfileString("Strings", "Blank", ""));
  EXPECT_TRUE(HasProfileValue("Strings", "blank"));
  EXPECT_EQ(GetProfileString("Strings", "Blank", "default"), "");
  EXPECT_FALSE(HasProfileValue("Strings", "Missing"));
  EXPECT_EQ(GetProfileString("Strings", "Missing", "default"), "default");
}

TEST_F(Settings, HandEditedFileIsReadAndEveryDuplicateSpellingDeleted) {
  WriteFileText(
      "[Profiles]\n"
      "ID1\\Enabled=1\n"
      "ID1\\ENABLED=1\n"
      "ID1\\Generic\\CompanyName=Smith, Jones\n"
      "ID2\\Enabled=1\n");
  EXPECT_EQ(GetProfileString("Profiles\\ID1\\Generic", "companyname"), "Smith, Jones");
  EXPECT_EQ(GetProfileInt("Profiles\\ID1\\", "enabled", 0), 1);

  ASSERT_TRUE(DeleteProfileValue("Profiles\\ID1\\", "Enabled"));
  EXPECT_FALSE(HasProfileValue("Profiles\\ID1", "Enabled"));
  EXPECT_FALSE(HasProfileValue("Profiles\\ID1", "ENABLED"));
  EXPECT_EQ(GetProfileInt("Profiles\\ID2\\", "Enabled", 0), 1);
  EXPECT_TRUE(DeleteProfileValue("Profiles\\ID1\\", "Enabled"));  // already gone
  EXPECT_TRUE(DeleteProfileValue("Nowhere", "Enabled"));
}

TEST_F(Settings, DeleteSectionTakesItsSubsectionsAndLeavesTheRest) {
  WriteProfileInt("Profiles\\ID1\\", "Enabled", 1);
  WriteProfileString("Profiles\\ID1\\Generic", "LAPTOPID", "A");
  WriteProfileString("Profiles\\ID1\\Directories", "DatabaseDir", "/d");
  WriteProfileInt("Profiles\\ID2\\", "Enabled", 1);
  WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID2\\");

  ASSERT_TRUE(DeleteProfileSection("profiles\\id1\\"));
  EXPECT_EQ(GetProfileSubsections("Profiles"), std::vector<CString>{"ID2"});
  EXPECT_EQ(GetProfileValueNames("Profiles"), std::vector<CString>{"ActiveProfile"});
  EXPECT_EQ(GetProfileString("Profiles\\ID1\\Generic", "LAPTOPID", "gone"), "gone");
  EXPECT_TRUE(GetProfileSubsections("Profiles\\ID1").empty());
  EXPECT_TRUE(DeleteProfileSection("Profiles\\ID7"));  // not there: nothing to do

  // The whole registry is not a section one can delete.
  EXPECT_FALSE(DeleteProfileSection(""));
  EXPECT_FALSE(DeleteProfileSection("\\"));
  EXPECT_EQ(GetProfileInt("Profiles\\ID2", "Enabled", 0), 1);
}

TEST_F(Settings, InvalidValueNamesAreRefused) {
  for (const char* entry : {"", "A\\B", "A/B"}) {
    SCOPED_TRACE(entry);
    EXPECT_FALSE(WriteProfileString("S", entry, "x"));
    EXPECT_FALSE(WriteProfileInt("S", entry, 1));
    EXPECT_EQ(GetProfileString("S", entry, "def"), "def");
    EXPECT_FALSE(DeleteProfileValue("S", entry));
  }
  EXPECT_TRUE(GetProfileSubsections("").empty());
}

TEST_F(Settings, EachCallSeesTheFileAsItIsNow) {
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 1));
  EXPECT_TRUE(FileText().contains("Installed=1"));
  // Another program rewrites the file.
  WriteFileText("[Setup]\nInstalled=0\nExtra=yes\n");
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 5), 0);
  EXPECT_EQ(GetProfileString("Setup", "Extra"), "yes");
  // A write merges with what the other program wrote.
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 2));
  EXPECT_EQ(GetProfileString("setup", "extra"), "yes");
}

TEST(SettingsLocation, SetterThenEnvironmentThenTheUsersDefault) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EnvGuard xdg("XDG_CONFIG_HOME");
  EnvGuard env("QUINTAR_SETTINGS_FILE");
  qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
  qunsetenv("QUINTAR_SETTINGS_FILE");
  SetSettingsFile(QString());

  const QString expected = dir.path() + "/Morvenith/Quintar 32.ini";
  EXPECT_EQ(DefaultSettingsFile(), expected);
  EXPECT_EQ(QSettings(QSettings::IniFormat, QSettings::UserScope, "Morvenith", "Quintar 32").fileName(), expected);
  EXPECT_EQ(SettingsFile(), expected);

  const QString fromEnv = dir.path() + "/env.ini";
  qputenv("QUINTAR_SETTINGS_FILE", fromEnv.toLocal8Bit());
  EXPECT_EQ(SettingsFile(), fromEnv);
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 1));
  EXPECT_TRUE(QFile::exists(fromEnv));
  EXPECT_FALSE(QFile::exists(expected));

  const QString fromSetter = dir.path() + "/set.ini";
  SetSettingsFile(fromSetter);
  EXPECT_EQ(SettingsFile(), fromSetter);
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 7), 7);
  SetSettingsFile(QString());
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 7), 1);
}

TEST(SettingsFolders, DefaultFolderIsUnderDocuments) {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  EXPECT_EQ(DocumentsFolder(), CString::FromQString(docs));
  EXPECT_EQ(DefaultDataFolder(), CString::FromQString(docs) + "/Quintar 32");
}

// Programs store some values at every start: writing what the file holds
// already must leave the file alone (no rewrite, no sync), while any other
// value, or a second spelling to drop, is still written.
TEST_F(Settings, ValueStoredAlreadyLeavesTheFileAlone) {
  ASSERT_TRUE(WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID0\\"));
  // A written file is a new one renamed over the old: its inode changes.
  const auto inode = [&] {
    struct stat st {};
    return ::stat(QFile::encodeName(m_file).constData(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  const ino_t first = inode();
  ASSERT_NE(first, ino_t(0));
  ASSERT_TRUE(WriteProfileString("profiles", "ACTIVEPROFILE", "Profiles\\ID0\\"));
  EXPECT_EQ(inode(), first);

  ASSERT_TRUE(WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID1\\"));
  EXPECT_NE(inode(), first);
  EXPECT_EQ(GetProfileString("Profiles", "ActiveProfile"), "Profiles\\ID1\\");

  // Two spellings of one value: the write keeps one of them.
  WriteFileText("[Profiles]\nActiveProfile=X\nACTIVEPROFILE=X\n");
  ASSERT_TRUE(WriteProfileString("Profiles", "ActiveProfile", "X"));
  EXPECT_EQ(GetProfileValueNames("Profiles").size(), 1u);
}

// A batch that reached the file value by value would leave a half-written
// layout (or an upgrade's end marked half done) after a kill; one that lost
// what another program wrote meanwhile would undo it.
TEST_F(Settings, BatchReachesTheFileWholeAtCommitAndKeepsOtherWrites) {
  ASSERT_TRUE(WriteProfileString("Displays", "Old", "x"));
  const QByteArray before = FileText();
  {
    Batch batch;
    EXPECT_TRUE(WriteProfileInt("Displays", "A", 1));
    EXPECT_TRUE(WriteProfileString("displays\\Sub", "B", "two"));
    EXPECT_TRUE(DeleteProfileValue("Displays", "Old"));
    // This process sees the held changes; the file does not have them yet.
    EXPECT_EQ(GetProfileInt("DISPLAYS", "a", 0), 1);
    EXPECT_FALSE(HasProfileValue("Displays", "Old"));
    EXPECT_EQ(GetProfileValueNames("Displays"), std::vector<CString>{"A"});
    EXPECT_EQ(GetProfileSubsections("Displays"), std::vector<CString>{"Sub"});
    EXPECT_EQ(FileText(), before);
    // Another program writes meanwhile.
    WriteFileText(before + "[Other]\nKept=1\n");
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(GetProfileInt("Displays", "A", 0), 1);
  EXPECT_EQ(GetProfileString("Displays\\Sub", "B"), "two");
  EXPECT_FALSE(HasProfileValue("Displays", "Old"));
  EXPECT_EQ(GetProfileInt("Other", "Kept", 0), 1);
}

TEST_F(Settings, BatchEndedWithoutCommitWritesNothingAndSpoilsItsOuterBatch) {
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 1));
  const QByteArray before = FileText();
  {
    Batch outer;
    EXPECT_TRUE(WriteProfileInt("Setup", "Installed", 0));
    {
      Batch inner;
      EXPECT_TRUE(DeleteProfileSection("Setup"));
      EXPECT_FALSE(HasProfileValue("Setup", "Installed"));
    }  // not committed
    EXPECT_FALSE(outer.Commit());
  }
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 5), 1);
  {
    Batch outer;
    Batch inner;
    EXPECT_TRUE(WriteProfileInt("Setup", "Installed", 7));
    EXPECT_TRUE(inner.Commit());
    EXPECT_EQ(FileText(), before);  // only the outermost batch writes
    EXPECT_TRUE(outer.Commit());
  }
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 5), 7);
}

// A batch applies its changes one after another to one file object that
// remembers the names in each group: each change must see what the earlier
// ones made of the group (a section that came or went, a value written in
// another spelling, a hand-edited duplicate), as single writes would.
TEST_F(Settings, BatchChangesSeeEachOther) {
  WriteFileText(
      "[Displays]\n"
      "Order%20List\\Item0=1 4 2 1 0 Ln\n"
      "Order%20List\\ITEM0=1 4 2 1 0 dup\n"
      "Gone\\Item1=x\n");
  {
    Batch batch;
    EXPECT_TRUE(WriteProfileString("Displays\\ORDER LIST", "item0", "new"));  // one spelling kept
    EXPECT_TRUE(WriteProfileString("Displays\\New", "Item5", "a"));           // a section that comes
    EXPECT_TRUE(WriteProfileString("displays\\new", "ITEM5", "b"));           // the same value again
    EXPECT_TRUE(WriteProfileString("Displays\\New", "Item6", "c"));
    EXPECT_TRUE(DeleteProfileValue("Displays\\Gone", "Item1"));          // its section goes with it
    EXPECT_TRUE(WriteProfileString("Displays\\Gone", "Item2", "back"));  // and comes back
    EXPECT_TRUE(DeleteProfileSection("Displays\\New"));
    EXPECT_TRUE(WriteProfileString("Displays\\NEW", "Item7", "d"));
    EXPECT_TRUE(batch.Commit());
  }
  QSettings file(m_file, QSettings::IniFormat);
  QStringList keys = file.allKeys();
  keys.sort();
  // Of the two spellings the first stored one stays.
  EXPECT_EQ(keys, (QStringList{"Displays/Gone/Item2", "Displays/NEW/Item7", "Displays/Order List/ITEM0"}));
  EXPECT_EQ(file.value("Displays/Order List/ITEM0").toString(), "new");
  EXPECT_EQ(GetProfileString("Displays\\new", "item7"), "d");
  EXPECT_EQ(GetProfileSubsections("Displays"), (std::vector<CString>{"Gone", "NEW", "Order List"}));
}

// A writer killed after it made the rewrite's lock file but before it named
// itself in it leaves an empty "<file>.lock": the next write must not wait
// for it to age (half a minute per write, a window that hangs).
TEST_F(Settings, LockFileOfAKilledWriterHoldsUpNoWrite) {
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 0));
  QFile leftover(m_file + ".lock");
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  ASSERT_TRUE(WriteProfileInt("Setup", "Installed", 1));
  EXPECT_EQ(GetProfileInt("Setup", "Installed", 0), 1);
  EXPECT_FALSE(QFile::exists(m_file + ".lock"));
}

// Several values read at once answer as one call each would: case-blind,
// held batch changes first, the default where there is nothing.
TEST_F(Settings, SeveralValuesReadAsOneCallEach) {
  WriteFileText(
      "[Displays]\nOrder%20List\\ITEM0=1 4 2 1 0 Ln\nOrder%20List\\Item1=old\nOrder%20List\\Item2=\"a, b\"\n");
  Batch batch;
  WriteProfileString("displays\\order list", "item1", "held");
  DeleteProfileValue("Displays\\Order List", "Item0");
  EXPECT_EQ(GetProfileStrings("Displays\\ORDER LIST", {"Item0", "Item1", "Item2", "Item3", "bad\\name"}, "-"),
            (std::vector<CString>{"-", "held", "a, b", "-", "-"}));
  EXPECT_EQ(GetProfileStrings("Nowhere", {"Item1"}, "-"), std::vector<CString>{"-"});
}
