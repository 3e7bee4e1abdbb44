// The confirmation list CONFS\CONF.HDR: filing a received file under the
// next free number, the same remote name filed once, the 31-day
// housekeeping, marking and deleting, and the copy of a file.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "clock.h"
#include "conflist.h"
#include "conftest.h"
#include "msgbox.h"
#include "scratchtest.h"

namespace {

namespace fs = std::filesystem;

class ConfList : public testsupport::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    qclock::PinNow(kNow);
    fs::create_directory("CONFS");
    fs::create_directories("TEMP/RECEIVED");
  }
  void TearDown() override {
    qclock::SetNowForTests({});
    ScratchTest::TearDown();
  }

  static void Write(const std::string& path, const std::string& bytes) { conftest::WriteFile(path, bytes); }
  static std::string Read(const std::string& path) { return conftest::ReadFile(path); }
  // A list whose entries carry these numbers, in order.
  static std::string ListOf(int first, int last, const char* flag = "N") {
    std::string list;
    for (int n = first; n <= last; ++n) {
      char line[64];
      std::snprintf(line, sizeof line, "%d%sCONFS\\CONF.%03d R%d.TXT\n", n, flag, n, n);
      list += line;
    }
    return list;
  }
  static std::string Received(const std::string& bytes = "Started at: 06/15/24 10:00\n") {
    Write("TEMP/RECEIVED/conf.in", bytes);
    return "TEMP/RECEIVED/conf.in";
  }

  static inline const qclock::Time kNow = qclock::FromLocal(2024, 6, 15, 10, 0, 0);
};

// The number a new confirmation gets: after the highest listed, wrapping
// after 999, and never a number still listed or whose file is still on
// disk (housekeeping leaves the files of the lines it drops). With all
// taken, the filing fails with a message and leaves the received file and
// the list as they were.
TEST_F(ConfList, NewConfirmationTakesTheNextFreeNumber) {
  const struct {
    const char* what;
    std::string list;  // "-" for no list at all
    std::vector<int> filesOnDisk;
    int expected;  // -1: no number free
  } cases[] = {
      {"no list", "-", {}, 1},
      {"an empty list", "", {}, 1},
      {"after the highest", ListOf(1, 3), {}, 4},
      {"after the highest, not after the last", "7NCONFS\\CONF.007 A.TXT\n2NCONFS\\CONF.002 B.TXT\n", {}, 8},
      {"past a file still on disk", ListOf(4, 5), {6, 7}, 8},
      {"wrapped after 999 past the numbers listed", ListOf(1, 2) + ListOf(998, 999), {}, 3},
      {"wrapped past a file of a dropped line", ListOf(999, 999), {1, 2}, 3},
      {"all 999 listed", ListOf(1, 999), {}, -1},
      {"998 listed, the last one's file on disk", ListOf(1, 998), {999}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("CONFS");
    fs::create_directory("CONFS");
    if (c.list != "-") Write("CONFS/CONF.HDR", c.list);
    for (int n : c.filesOnDisk)
      Write("CONFS/CONF." + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n), "old\n");
    const std::string received = Received();
    msgbox::Script boxes;
    CString path;
    const conflist::FileResult result =
        conflist::FileReceivedConfirmation(QString::fromStdString(received), "NEW.TXT", &path);
    EXPECT_TRUE(fs::exists(received));
    if (c.expected < 0) {
      EXPECT_EQ(result, conflist::FileResult::kFailed);
      ASSERT_EQ(boxes.Shown().size(), 1u);
      EXPECT_EQ(boxes.Shown()[0].text,
                "There is no free confirmation number: CONF.001 to CONF.999 are all in use.\n"
                "The confirmation NEW.TXT was not filed.");
      EXPECT_EQ(Read("CONFS/CONF.HDR"), c.list);
      continue;
    }
    ASSERT_EQ(result, conflist::FileResult::kFiled);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(path, conflist::LocalPathFor(c.expected));
    const std::string line = std::to_string(c.expected) + "N" + path.str() + " NEW.TXT\n";
    EXPECT_EQ(Read("CONFS/CONF.HDR"), (c.list == "-" ? "" : c.list) + line);
    QString disk;
    ASSERT_TRUE(conflist::DiskPath(path, disk));
    EXPECT_EQ(Read(disk.toStdString()), Read(received));
  }
}

// The host may send a file again: it is filed once. A remote name with a
// blank cannot break the list's tokens, and a list edited by hand without
// its last line feed keeps its last entry.
TEST_F(ConfList, SameRemoteNameFiledOnceAndTheListKeepsItsTokens) {
  Write("CONFS/CONF.HDR", "1YCONFS\\CONF.001 OLD.TXT");
  CString path;
  ASSERT_EQ(conflist::FileReceivedConfirmation(QString::fromStdString(Received()), "CONF 0615.TXT", &path),
            conflist::FileResult::kFiled);
  EXPECT_EQ(path, "CONFS\\CONF.002");
  EXPECT_EQ(conflist::FileReceivedConfirmation(QString::fromStdString(Received()), "CONF 0615.TXT", &path),
            conflist::FileResult::kAlreadyListed);
  EXPECT_EQ(conflist::FileReceivedConfirmation(QString::fromStdString(Received()), "OLD.TXT", &path),
            conflist::FileResult::kAlreadyListed);
  EXPECT_EQ(Read("CONFS/CONF.HDR"), "1YCONFS\\CONF.001 OLD.TXT\n2NCONFS\\CONF.002 CONF_0615.TXT\n");
  EXPECT_FALSE(fs::exists("CONFS/CONF.003"));
}

// A copy that fails leaves nothing listed and nothing half-copied; the
// user is told, and the received file is the caller's to keep.
TEST_F(ConfList, FailedCopyListsNothing) {
  msgbox::Script boxes;
  EXPECT_EQ(conflist::FileReceivedConfirmation("TEMP/RECEIVED/missing", "X.TXT", nullptr),
            conflist::FileResult::kFailed);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, CString::Formatted("Error %d copying the confirmation file to CONFS\\CONF.001.\n"
                                                      "The confirmation X.TXT was not filed.",
                                                      ENOENT));
  EXPECT_FALSE(fs::exists("CONFS/CONF.001"));
  EXPECT_FALSE(fs::exists("CONFS/CONF.HDR"));
}

// The list is read as tokens: number, the letter right after it, path and
// name, whatever blanks and line ends stand between them; reading stops at
// what does not parse.
TEST_F(ConfList, ListIsReadAsTokens) {
  Write("CONFS/CONF.HDR", "1NCONFS\\CONF.001 A.TXT\r\n\r\n  12yCONFS\\CONF.012   B.XML\n7NCONFS\\CONF.007\n");
  std::vector<conflist::Entry> entries;
  ASSERT_EQ(conflist::ReadList(entries), conflist::ListStatus::kOk);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Number, 1);
  EXPECT_FALSE(entries[0].Reviewed());
  EXPECT_EQ(entries[0].LocalPath, "CONFS\\CONF.001");
  EXPECT_EQ(entries[0].RemoteName, "A.TXT");
  EXPECT_EQ(entries[1].Number, 12);
  EXPECT_TRUE(entries[1].Reviewed());
  EXPECT_EQ(entries[1].RemoteName, "B.XML");
  fs::remove("CONFS/CONF.HDR");
  EXPECT_EQ(conflist::ReadList(entries), conflist::ListStatus::kMissing);
}

// A confirmation is listed for 31 days from its date: 30 days old stays,
// 31 and 32 days old go, as does one without a date or with a date that is
// not one; the files stay on disk. Nothing to drop leaves the list alone.
TEST_F(ConfList, HousekeepingDropsConfirmations31DaysOld) {
  const struct {
    const char* remote;
    std::string contents;  // "-" for no file
    bool kept;
  } cases[] = {
      {"T30.TXT", "HEADER\nStarted at: 05/16/24 23:59\n", true},
      {"T31.TXT", "Started at: 05/15/24 10:00\r\n", false},
      {"T32.TXT", "Started at: 05/14/24\n", false},
      {"X30.XML", "<?xml version=\"1.0\"?>\n<Confirmation date=\"2024-05-16T08:00:00\"/>\n", true},
      {"X32.XML", "<?xml version=\"1.0\"?>\n<Confirmation date=\"2024-05-14T08:00:00\"/>\n", false},
      {"TODAY.TXT", "Started at: 06/15/24\n", true},
      {"NODATE.TXT", "Processing Complete\n", false},
      {"BADDATE.TXT", "Started at: 13/45/24\n", false},
      {"GONE.TXT", "-", false},
  };
  std::string list, kept;
  int n = 0;
  for (const auto& c : cases) {
    ++n;
    const std::string line = std::to_string(n) + "NCONFS\\CONF.00" + std::to_string(n) + " " + c.remote + "\n";
    list += line;
    if (c.kept) kept += line;
    if (c.contents != "-") Write("CONFS/CONF.00" + std::to_string(n), c.contents);
  }
  Write("CONFS/CONF.HDR", list);
  EXPECT_EQ(conflist::PurgeConfirmations(), 6);
  EXPECT_EQ(Read("CONFS/CONF.HDR"), kept);
  EXPECT_TRUE(fs::exists("CONFS/CONF.002"));
  EXPECT_FALSE(fs::exists("CONFS/CONF.HD1"));

  EXPECT_EQ(conflist::PurgeConfirmations(), 0);
  EXPECT_EQ(Read("CONFS/CONF.HDR"), kept);
  EXPECT_FALSE(fs::exists("CONFS/CONF.HD1"));
}

TEST_F(ConfList, DatesAsTheSelectionShowsThem) {
  Write("CONFS/CONF.001", "Started at: 06/14/24 17:45:00\r\n");
  Write("CONFS/CONF.002", "<?xml version=\"1.0\"?>\n<Confirmation date=\"2024-06-13T08:00:00\"/>\n");
  EXPECT_EQ(conflist::FindConfirmationDate("CONFS\\CONF.001", "A.TXT").Text, "06/14/24");
  EXPECT_EQ(conflist::FindConfirmationDate("CONFS\\CONF.002", "A.XML").Text, "06/13/2024");
  EXPECT_EQ(conflist::FindConfirmationDate("CONFS\\CONF.002", "A.XML").Midnight, qclock::FromLocal(2024, 6, 13));
  EXPECT_EQ(conflist::FindConfirmationDate("CONFS\\CONF.404", "A.TXT").Text, "");
}

// Marking reviewed sets the entry's flag; deleting removes the file and
// the entry; each keeps the other entries in their order.
TEST_F(ConfList, MarkReviewedAndDeleteRewriteTheList) {
  Write("CONFS/CONF.HDR", ListOf(1, 3));
  for (int n = 1; n <= 3; ++n) Write("CONFS/CONF.00" + std::to_string(n), "x");
  EXPECT_EQ(conflist::MarkReviewed("CONFS\\CONF.002"), conflist::RewriteResult::kOk);
  EXPECT_EQ(Read("CONFS/CONF.HDR"), "1NCONFS\\CONF.001 R1.TXT\n2YCONFS\\CONF.002 R2.TXT\n3NCONFS\\CONF.003 R3.TXT\n");
  EXPECT_EQ(conflist::DeleteConfirmation("CONFS\\CONF.001"), conflist::RewriteResult::kOk);
  EXPECT_EQ(Read("CONFS/CONF.HDR"), "2YCONFS\\CONF.002 R2.TXT\n3NCONFS\\CONF.003 R3.TXT\n");
  EXPECT_FALSE(fs::exists("CONFS/CONF.001"));
  EXPECT_TRUE(fs::exists("CONFS/CONF.002"));

  Write("CONFS/CONF.HDR", "");
  EXPECT_EQ(conflist::MarkReviewed("CONFS\\CONF.002"), conflist::RewriteResult::kEmptyList);
  fs::remove("CONFS/CONF.HDR");
  EXPECT_EQ(conflist::MarkReviewed("CONFS\\CONF.002"), conflist::RewriteResult::kNoList);
  EXPECT_FALSE(fs::exists("CONFS/CONF.HDR"));
}

// A path of the list never leads out of the database folder: not a
// ".." part, not an absolute path.
TEST_F(ConfList, PathsOfTheListStayInTheFolder) {
  QString disk;
  EXPECT_TRUE(conflist::DiskPath("CONFS\\CONF.001", disk));
  EXPECT_EQ(disk, "CONFS/CONF.001");
  for (const char* bad : {"", "/etc/passwd", "\\etc\\passwd", "CONFS\\..\\..\\x", "..", "CONFS/../ORDER.DB"})
    EXPECT_FALSE(conflist::DiskPath(bad, disk)) << bad;
  Write("ORDER.DB", "table");
  Write("CONFS/CONF.HDR", "1NCONFS\\..\\ORDER.DB R.TXT\n");
  EXPECT_EQ(conflist::DeleteConfirmation("CONFS\\..\\ORDER.DB"), conflist::RewriteResult::kOk);
  EXPECT_TRUE(fs::exists("ORDER.DB"));
}

// The copy is byte for byte through a buffer smaller than the file, and
// truncates a destination that is there.
TEST_F(ConfList, CopyFileContentsCopiesWholeFiles) {
  std::string big;
  for (int i = 0; i < 200000; ++i) big += static_cast<char>(i * 7 % 256);
  Write("big.in", big);
  Write("big.out", std::string(300000, 'z'));
  EXPECT_EQ(conflist::CopyFileContents("big.in", "big.out"), 0);
  EXPECT_EQ(Read("big.out"), big);
  Write("empty.in", "");
  EXPECT_EQ(conflist::CopyFileContents("empty.in", "empty.out"), 0);
  EXPECT_TRUE(fs::exists("empty.out"));
  EXPECT_EQ(conflist::CopyFileContents("none.in", "none.out"), ENOENT);
  EXPECT_FALSE(fs::exists("none.out"));
}

}  // namespace
