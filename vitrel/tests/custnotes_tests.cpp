// Notes and the visit schedule: typed times, the schedule's round trip
// through CUSTNOTE.DB, the note editor with its export and the notes list.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "custfixture.h"
#include "custnotesmodel.h"
#include "testdb.h"

namespace {

using namespace custfixture;

// A text without a colon gives 0:00, so "10" is not read as ten o'clock. With a colon, hour and
// minute wrap separately: "25:70" becomes 1:10 (25 - 24 and 70 - 60, nothing carried into the
// hour) and "-1:00" becomes 23:00.
TEST(VisitTime, TypedTexts) {
  struct Case {
    const char* typed;
    int hour, minute;
  } cases[] = {{"9:30", 9, 30}, {"09:30", 9, 30}, {"23:59", 23, 59}, {"10", 0, 0},    {"", 0, 0},
               {"25:70", 1, 10}, {"7:5", 7, 5},    {"12:", 12, 0},   {"-1:00", 23, 0}, {"ab:cd", 0, 0}};
  for (const Case& c : cases) {
    const CVisitTime t = vitrel::ParseTypedVisitTime(c.typed);
    EXPECT_EQ(t.Hour, c.hour) << c.typed;
    EXPECT_EQ(t.Minute, c.minute) << c.typed;
  }
}

class Notes : public CustomerTest {
 protected:
  void SetUp() override {
    CustomerTest::SetUp();
    AddCustomer({"100001", "ADAMS CAFE"});
    AddCustomer({"100002", "BAKERS DOZEN"});
    CCustNoteDB notes;
    ASSERT_EQ(notes.CreateTable("CUSTNOTE.DB"), 0);
  }
  // Opens the table anew, so a test sees what was stored, not what a model holds. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  static CCustNote Read(const char* customer) {
    CCustNoteDB notes;
    CCustNote n;
    EXPECT_EQ(notes.Open(), 0);
    EXPECT_EQ(notes.GetRecord(n, customer), 0);
    return n;
  }
};

// Every hour and minute, typed as the scheduler shows them and also without
// the leading zero, comes back as typed on every weekday.
TEST_F(Notes, ScheduleRoundTripOverEveryHourAndMinute) {
  // The step of 7 matches the seven days, so the bases cover each minute of the day: base 567 puts
  // minute 570, 9:30, on day 3. The last base, 1435, runs past midnight, and the modulo brings
  // days 5 and 6 back to 00:00 and 00:01.
  for (int base = 0; base < 24 * 60; base += 7) {
    CCustSchedModel m("100001");
    m.Init();
    CCustSchedModel::Day days[7];
    for (int d = 0; d < 7; ++d) {
      const int at = (base + d) % (24 * 60);
      const int h = at / 60, min = at % 60;
      days[d].on = true;
      // Odd days are typed without the leading zero, even days with it: day 3 gets "9:30", and
      // below both forms must come back as "09:30".
      days[d].time = d % 2 ? CString::Formatted("%d:%2.2d", h, min) : CString::Formatted("%2.2d:%2.2d", h, min);
    }
    ASSERT_EQ(m.Ok(days), VITREL_IDOK);
    // A second model reads the schedule back from the file; asking m again could show just its own
    // memory.
    CCustSchedModel shown("100001");
    shown.Init();
    for (int d = 0; d < 7; ++d) {
      const int at = (base + d) % (24 * 60);
      ASSERT_TRUE(shown.DayOf(d).on);
      ASSERT_EQ(shown.DayOf(d).time, CString::Formatted("%2.2d:%2.2d", at / 60, at % 60)) << base << " " << d;
    }
  }
  EXPECT_EQ(CCustSchedModel("100001").Heading(), "");  // before Init
}

TEST_F(Notes, ScheduleKeepsNoteAndGuideAndTurnsDaysOff) {
  {
    CCustNoteDB db;
    ASSERT_EQ(db.Open(), 0);
    // The 2 and "G1" are read back at the end as GuideSortType and GuideId, so they must outlast
    // both the AddSchedule and the Ok that follow.
    ASSERT_EQ(db.SaveGuideChoice("100001", 2, 1, "G1"), 0);
  }
  AddSchedule("100001", {{2, {8, 0}}}, "KEEP ME");
  CCustSchedModel m("100001");
  m.Init();
  EXPECT_EQ(m.Heading(), "100001 ADAMS CAFE");
  EXPECT_EQ(m.DayOf(2).time, "08:00");
  EXPECT_TRUE(m.DayOf(3).time.IsEmpty());
  CCustSchedModel::Day days[7];
  days[5] = {true, "9:30"};
  // Day 2 is turned off with its time text still filled in: the flag decides, and the stored hour
  // goes back to 0.
  days[2] = {false, "08:00"};
  ASSERT_EQ(m.Ok(days), VITREL_IDOK);
  const CCustNote n = Read("100001");
  EXPECT_TRUE(n.VisitDays[5]);
  EXPECT_EQ(n.VisitTimes[5].Hour, 9);
  EXPECT_EQ(n.VisitTimes[5].Minute, 30);
  EXPECT_FALSE(n.VisitDays[2]);
  EXPECT_EQ(n.VisitTimes[2].Hour, 0);
  EXPECT_EQ(n.NoteText, "KEEP ME");
  EXPECT_EQ(n.GuideSortType, 2);
  EXPECT_EQ(n.GuideId, "G1");
}

TEST_F(Notes, EditorSavesClearsAndKeepsTheRecord) {
  ScriptedUi none;
  AddSchedule("100001", {{1, {10, 15}}}, "OLD");
  CCustNotesModel m("100001", none);
  m.Init();
  EXPECT_EQ(m.Heading(), "Notes for customer: ADAMS CAFE");
  EXPECT_EQ(m.NoteText(), "OLD");
  // A text that is too long is cut to kMaxNote and saved, not refused.
  EXPECT_EQ(m.Ok(CString(std::string(5000, 'x'))), VITREL_IDOK);
  EXPECT_EQ(Read("100001").NoteText.GetLength(), CCustNoteDB::kMaxNote);
  // The answers are used up in order: No keeps the editor open, Yes clears the stored note and
  // closes it.
  msgbox::Script script({msgbox::IdNo, msgbox::IdYes});
  EXPECT_EQ(m.ClearNotes("typed"), CCustNotesModel::kStay);
  EXPECT_EQ(m.ClearNotes("typed"), VITREL_IDOK);
  const CCustNote n = Read("100001");
  EXPECT_TRUE(n.NoteText.IsEmpty());
  EXPECT_TRUE(n.VisitDays[1]);  // the schedule stays
  // A customer without a record gets one.
  CCustNotesModel fresh("100002", none);
  fresh.Init();
  EXPECT_EQ(fresh.Ok("FIRST"), VITREL_IDOK);
  EXPECT_EQ(Read("100002").NoteText, "FIRST");
}

// Binary mode keeps the CR LF pairs as they are in the file. A file that cannot be opened yields
// an empty string, so a missing export shows up as a text mismatch.
std::string FileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One customer: exactly the edit's text, CR LF line ends; all customers:
// each note with its heading; a cancelled file dialog still reports 0; a
// file that cannot be written reports the failure only.
TEST_F(Notes, ExportOneAllCancelledAndFailed) {
  // Customer 100001 has no note yet; Export first saves the text passed to it, which is why the
  // run over all customers finds two notes.
  AddSchedule("100002", {}, "SECOND");
  ScriptedUi files;
  files.savePath = CString((Dir() / "one.txt").string());
  CCustNotesModel m("100001", files);
  m.Init();
  {
    msgbox::Script script({msgbox::IdNo});
    m.Export(nullptr, "LINE 1\r\nLINE 2");
    EXPECT_EQ(FileText(Dir() / "one.txt"), "LINE 1\r\nLINE 2");
    EXPECT_EQ(script.Shown().back().text, "Exported 1 customer notes to Notes.txt");
  }
  {
    files.savePath = CString((Dir() / "all.txt").string());
    msgbox::Script script({msgbox::IdYes});
    m.Export(nullptr, "FIRST\nNOTE");
    // The bare LF of the typed text leaves as CR LF, and an empty line closes each customer's
    // part.
    EXPECT_EQ(FileText(Dir() / "all.txt"),
              "Customer: 100001\r\nFIRST\r\nNOTE\r\n\r\nCustomer: 100002\r\nSECOND\r\n\r\n");
    EXPECT_EQ(script.Shown().back().text, "Exported 2 customer notes to All Customer Notes.txt");
  }
  {
    files.savePath.Empty();
    msgbox::Script script({msgbox::IdNo});
    m.Export(nullptr, "X");
    EXPECT_EQ(script.Shown().back().text, "Exported 0 customer notes to Notes.txt");
  }
  {
    files.savePath = CString((Dir() / "no such folder" / "x.txt").string());
    msgbox::Script script({msgbox::IdNo});
    m.Export(nullptr, "X");
    // The question and the failure make two boxes; a third would mean that a count was reported as
    // well.
    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown().back().text, "Note Export Failed");
  }
  EXPECT_EQ(Read("100001").NoteText, "X");  // saved first in every case
}

// A note is rewritten whole. When the stored record cannot be read (here a
// visit time that is no time), neither the note editor nor the scheduler
// may write the defaults over it: the record, note and days, stays as it was.
TEST_F(Notes, UnreadableRecordIsNotRewrittenWithDefaults) {
  AddSchedule("100001", {{1, {10, 15}}}, "KEEP");
  std::vector<uint8_t> before;
  {
    CCustNoteDB db;
    ASSERT_EQ(db.Open(), 0);
    std::vector<uint8_t> rec(kRecordRoom);
    uint16_t len = static_cast<uint16_t>(rec.size());
    std::string key("100001");
    key.resize(64, '\0');
    ASSERT_EQ(db.GetEqual(rec.data(), &len, key.data(), 0), 0);
    // The times lie one after the other, five characters each, so day 4 starts 20 bytes after the
    // first. It is neither the visit day set above nor the day the scheduler case turns on.
    std::memcpy(rec.data() + 23 + 5 * 4, "99:99", 5);  // Thursday's time
    ASSERT_EQ(db.Update(rec.data(), &len, key.data(), 0), 0);
    // The baseline is taken after the damage: the bad time itself must survive too.
    before = RawBytes(db, "100001");
  }
  const std::vector<std::pair<const char*, std::function<bool()>>> saves = {
      {"note editor",
       [] {
         ScriptedUi none;
         CCustNotesModel m("100001", none);
         m.Init();
         return m.Ok("NEW TEXT") == VITREL_IDOK;
       }},
      {"scheduler",
       [] {
         CCustSchedModel m("100001");
         m.Init();
         CCustSchedModel::Day days[7];
         days[3] = {true, "8:00"};
         return m.Ok(days) == VITREL_IDOK;
       }},
  };
  for (const auto& [what, save] : saves) {
    msgbox::Script script;
    EXPECT_FALSE(save()) << what;
    EXPECT_FALSE(script.Shown().empty()) << what;
    CCustNoteDB db;
    ASSERT_EQ(db.Open(), 0);
    // Raw bytes are compared because the damaged record cannot be read into a CCustNote.
    EXPECT_EQ(RawBytes(db, "100001"), before) << what;
  }
}

TEST_F(Notes, ListSkipsEmptyNotesAndUnknownCustomers) {
  ScriptedUi ui2;
  {
    msgbox::Script script;
    CNotesListModel empty(ui2);
    EXPECT_EQ(empty.Fill(), VITREL_IDCANCEL);
    EXPECT_EQ(script.Shown().back().text, "No customers with saved notes.");
  }
  // Two of the three records drop out: 100001 has a visit but no text, 999999 has a text but no
  // customer record.
  AddSchedule("100001", {{1, {9, 0}}}, "");
  AddSchedule("100002", {}, "HELLO");
  AddSchedule("999999", {}, "ORPHAN");
  CNotesListModel m(ui2);
  EXPECT_EQ(m.Fill(), CNotesListModel::kStay);
  EXPECT_EQ(m.Lines(), std::vector<CString>({"100002\tBAKERS DOZEN\tHELLO"}));
  msgbox::Script script;
  // Row -1 means that no line is selected: the box appears and no editor opens, so ui2.calls ends
  // up with the single entry of row 0.
  EXPECT_EQ(m.EditNotes(nullptr, -1), CNotesListModel::kStay);
  EXPECT_EQ(script.Shown().back().text, "Please select a customer.");
  EXPECT_EQ(m.EditNotes(nullptr, 0), CNotesListModel::kStay);
  EXPECT_EQ(ui2.calls, std::vector<CString>({"notes 100002"}));
}

}  // namespace
