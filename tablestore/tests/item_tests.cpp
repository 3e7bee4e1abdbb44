/*
 * Turns item update lines into stored records and checks the result down to single bytes. ItemLine
 * lays the values of LineFields into a blank fixed-width line, ImportLines runs it through a
 * section of table 4, and ExpectedRecord builds on its own the bytes the import has to leave. The
 * two sides share no offsets, so a field read from the wrong place shows up as a difference. The
 * remaining tests cover the limit on notes, rewrites through the record calls, delete lines and a
 * line without its end. They work on ITEM.DB in the test's folder, so a test that loops removes
 * the file before creating it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock.h"
#include "item.h"
#include "testdb.h"

namespace {
using Item = DbFolderTest;

// One value at its position in the line, for the versions from `since` up to but not including
// `until`; an `until` of 0 means no upper end. The old description, for example, has until 0x309,
// so a 0x300 line carries it and a 0x309 line leaves those 30 characters blank.
struct LineField {
  int pos;
  std::string text;
  int since = 0;
  int until = 0;
};

// Every field of an update line, with values that show each conversion.
const std::vector<LineField>& LineFields() {
  // The texts are already padded to their field width, since ItemLine replaces exactly as many
  // characters as the text has. Lower-case values are deliberate: they show which fields the
  // import upper-cases and which it keeps as sent.
  static const std::vector<LineField> fields = {
      {0, N(10.5, 11, 2)},   {11, "Y"},           {12, N(-2, 11, 2)},   {23, "ok1 "},
      {27, "ZZZZZ"},  // not read
      {32, N(5, 6)},         {38, N(12, 6)},      {44, W("Best Brand", 15)}, {59, "b1"},
      {64, N(-76, 6)},       {70, "Y"},           {72, N(3, 11, 2)},    {83, N(-7, 7)},
      {90, N(1.5, 11, 2)},   {101, W("Old description", 30), 0, 0x309},
      {131, "Y"},            {132, N(2.25, 11, 2)}, {143, "item00000001"}, {155, "lb "},
      {160, "a"},            {169, N(16.5, 11, 2)}, {180, N(100, 11, 2)}, {191, N(50, 11, 2)},
      {202, "t68"},          {205, "Y"},          {206, "Y"},           {207, N(4, 6)},
      {213, N(0.5, 11, 2)},  {224, "oz "},        {227, N(30, 6)},      {233, N(1, 11, 2)},
      {244, "N"},            {245, "Y"},          {246, "s"},           {247, W("t199", 12)},
      {259, W("t211", 12)},  {271, "Y"},          {272, "y"},  // only 'Y' is true
      {273, "cs "},          {276, "ea "},        {279, "lb "},         {282, "v00001"},
      {288, W("vi-1", 15)},  {303, "p1"},         {305, W("search", 10)}, {315, N(1, 11, 2)},
      {326, N(12, 11, 2)},   {337, N(24.5, 11, 2)}, {348, "mj1"},       {351, "cat01"},
      {356, "07/04/2005"},   {366, "c2"},
      {368, W("New description", 50), 0x309},  {418, W("second line", 50), 0x309},
      {468, W("mfr-9", 15), 0x309},            {483, "q", 0x400},
      {484, N(3.5, 11, 2), 0x400},             {495, N(376, 6), 0x400},
      {501, N(-3.75, 11, 2), 0x400},           {512, W("Text three four eight", 25), 0x400},
  };
  return fields;
}

// Length of the line before the notes. 0x309 adds 50 + 50 + 15 characters to 368, giving 483;
// 0x400 adds 1 + 11 + 6 + 11 + 25 more, giving 537.
int FixedPart(int version) { return version >= 0x400 ? 537 : version >= 0x309 ? 483 : 368; }

// Starting from blanks leaves the gaps, and the fields of other versions, as spaces. `number` must
// be exactly 12 characters, or the replacement at 143 would shift everything after it. The notes
// have no fixed width: the newline ends them.
std::string ItemLine(int version, const std::string& notes, const std::string& number = "item00000001") {
  std::string line(static_cast<size_t>(FixedPart(version)), ' ');
  for (const auto& f : LineFields())
    if (version >= f.since && (f.until == 0 || version < f.until))
      line.replace(static_cast<size_t>(f.pos), f.text.size(), f.text);
  line.replace(143, 12, number);
  return line + notes + "\n";
}

// The record an update line of that version gives, byte for byte.
std::vector<uint8_t> ExpectedRecord(int version, const std::string& notes) {
  // The notes start at 384 and the record is 388 bytes plus their length, so four zero bytes
  // follow them. Bytes not written below must be zero too, such as 30 and 31 before the first
  // float.
  std::vector<uint8_t> r(388 + notes.size(), 0);
  auto text = [&r](int off, const std::string& s) { std::copy(s.begin(), s.end(), r.begin() + off); };
  auto f32 = [&r](int off, float v) { fields::PutF32(r.data(), off, v); };
  auto i32 = [&r](int off, int32_t v) { fields::PutI32(r.data(), off, v); };
  // The first 30 bytes gather fields that lie far apart in the line, from 143, 348, 351 and 305,
  // all upper-cased.
  text(0, "ITEM00000001MJ1CAT01SEARCH    ");
  f32(32, 10.5f);
  f32(36, -2);
  text(40, "YOK1 ");
  i32(48, 5);
  i32(52, 12);
  text(56, "B1");
  text(58, W("Best Brand", 15));
  i32(76, -76);
  text(80, "Y");
  if (version >= 0x400) text(81, "Q");
  f32(84, 3);
  i32(88, -7);
  f32(92, 1.5f);
  // The description keeps its case. An older line fills only 30 of the 50 bytes, and 126 to 145
  // stay zero, not blank.
  text(96, version >= 0x309 ? W("New description", 50) : W("Old description", 30));
  text(146, "Y");
  f32(148, 2.25f);
  text(152, "LB A");
  f32(156, 100);
  f32(160, 50);
  f32(164, 16.5f);
  text(168, "T68YY");
  f32(176, 0.5f);
  text(180, "OZ ");
  i32(184, 4);
  i32(188, 30);
  f32(192, 1);
  text(196, "NYS");
  // The "YN" after the two 12-character texts comes from 'Y' and 'y' in the line; the 'N' falls on
  // offset 224.
  text(199, W("T199", 12) + W("T211", 12) + "YNCS EA LB V00001" + W("VI-1", 15) + "P1");
  f32(260, 1);
  f32(264, 12);
  f32(268, 24.5f);
  // A date without a time is stored as noon local time of that day.
  fields::PutTime32(r.data(), 272, qclock::FromLocal(2005, 7, 4, 12, 0, 0));
  text(276, "C2");
  if (version >= 0x309) {
    // Unlike the first description line, the second is upper-cased.
    text(278, W("SECOND LINE", 50));
    text(328, W("MFR-9", 15));
  }
  if (version >= 0x400) {
    f32(344, 3.5f);
    text(348, W("Text three four eight", 25));
    i32(376, 376);
    f32(380, -3.75f);
  }
  text(384, notes);
  return r;
}

std::vector<std::string> ImportLines(CItemDB& db, int version, const std::vector<std::string>& lines) {
  return ImportSection(db, 4, version, lines);
}
}  // namespace

// 0x401 has the same item line as 0x400. The expected lengths count the newline but not the notes:
// 368 + 1 = 369 for 0x300.
TEST_F(Item, UpdateLineGivesTheRecordByteForByteInEachLineVersion) {
  struct Case {
    int version;
    int lineLength;
  };
  for (Case c : {Case{0x300, 369}, Case{0x309, 484}, Case{0x400, 538}, Case{0x401, 538}}) {
    SCOPED_TRACE(c.version);
    std::remove("ITEM.DB");
    CItemDB db;
    ASSERT_EQ(db.CreateTable("ITEM.DB"), 0);
    // The byte 0xFE stands for a line break within the notes, because a real newline would end the
    // line; it is stored as CR LF.
    EXPECT_TRUE(ImportLines(db, c.version, {ItemLine(c.version, "Line one\xfeLine two")}).empty());
    EXPECT_EQ(db.GetImportLineLength(), c.lineLength);
    ExpectBytes(RawBytes(db, "ITEM00000001"), ExpectedRecord(c.version, "Line one\r\nLine two"));

    CItem out;
    ASSERT_EQ(db.GetRecord(out, "item00000001"), 0);
    EXPECT_EQ(out.Notes, "Line one\r\nLine two");
    EXPECT_EQ(out.Description2, c.version >= 0x309 ? W("SECOND LINE", 50) : "");
    // This is the lower-case 'y' of the line, which counts as false.
    EXPECT_FALSE(out.Flag224);
    EXPECT_EQ(out.QtyCustomerOwned, -7);
  }
}

// The limit of 4096 counts stored characters, after each 0xFE has become two. With 4095 letters
// before it, a break has room for its CR only; 6000 breaks are cut to 2048 pairs. The import must
// still read past the excess up to the newline, or the second item would start in the middle of
// the first one's notes.
TEST_F(Item, NotesAreCutAtTheirLimitAndTheNextLineStillFollows) {
  struct Case {
    std::string notes;   // as sent
    std::string stored;  // as kept
  };
  const std::string full(4096, 'n');
  std::string breaks;
  for (int i = 0; i < 2048; ++i) breaks += "\r\n";
  // "\xfe" is a literal of its own, since the b's after it would otherwise be read as further hex
  // digits.
  for (const Case& c : {Case{"", ""}, Case{full, full}, Case{full + "beyond the limit", full},
                        Case{std::string(4095, 'a') + "\xfe" + "bbb", std::string(4095, 'a') + "\r"},
                        Case{std::string(6000, '\xfe'), breaks}}) {
    SCOPED_TRACE(c.notes.size());
    const std::string& stored = c.stored;
    std::remove("ITEM.DB");
    CItemDB db;
    ASSERT_EQ(db.CreateTable("ITEM.DB"), 0);
    EXPECT_TRUE(ImportLines(db, 0x401, {ItemLine(0x401, c.notes), ItemLine(0x401, "next", "ITEM00000002")}).empty());
    std::vector<uint8_t> rec = RawBytes(db, "ITEM00000001");
    EXPECT_EQ(rec.size(), 388 + stored.size());  // 388 for an item without notes
    CItem out;
    ASSERT_EQ(db.GetRecord(out, "ITEM00000001"), 0);
    EXPECT_EQ(out.Notes.str(), stored);
    ASSERT_EQ(db.GetRecord(out, "ITEM00000002"), 0);
    EXPECT_EQ(out.Notes, "next");
  }
}

TEST_F(Item, RewritesKeepNothingOfLongerNotesAndGiveThePreviousRecord) {
  CItemDB db;
  ASSERT_EQ(db.CreateTable("ITEM.DB"), 0);
  CItem item;
  item.ItemNumber = "abc";
  item.Description = "Mixed Case";
  item.Notes = std::string(100, 'L');
  ASSERT_EQ(db.InsertRecord(item), 0);
  item.Notes = "short";
  item.Description = "New";
  CItem previous;
  // The second argument receives the record as it was before the update, including the item number
  // upper-cased by the insert.
  ASSERT_EQ(db.UpdateRecord(item, &previous), 0);
  EXPECT_EQ(previous.Notes.str(), std::string(100, 'L'));
  EXPECT_EQ(previous.Description, "Mixed Case");
  EXPECT_EQ(previous.ItemNumber, "ABC");
  std::vector<uint8_t> rec = RawBytes(db, "ABC");
  // The record shrinks with its notes, from 488 bytes to 393, and the four bytes after "short"
  // must hold nothing of the old L's.
  ASSERT_EQ(rec.size(), 388u + 5);
  EXPECT_EQ(std::string(rec.begin() + 384, rec.begin() + 389), "short");
  for (size_t i = 389; i < rec.size(); ++i) EXPECT_EQ(rec[i], 0) << i;

  // Notes longer than the limit are cut when written too.
  item.Notes = std::string(5000, 'z');
  ASSERT_EQ(db.UpdateRecord(item), 0);
  CItem out;
  ASSERT_EQ(db.GetRecord(out, "ABC"), 0);
  EXPECT_EQ(out.Notes.GetLength(), 4096);
  EXPECT_EQ(out.Description, "New");

  CItem missing;
  missing.ItemNumber = "NOPE";
  // Updating a missing item answers 4, while deleting one answers 0, as if it had been there.
  EXPECT_EQ(db.UpdateRecord(missing), 4);
  EXPECT_EQ(db.DeleteRecord("nope"), 0);
  EXPECT_EQ(db.DeleteRecord("abc"), 0);
  EXPECT_EQ(db.GetRecord(out, "ABC"), 4);
}

TEST_F(Item, DeleteLinesAndBrokenLines) {
  CItemDB db;
  ASSERT_EQ(db.CreateTable("ITEM.DB"), 0);
  ASSERT_TRUE(ImportLines(db, 0x309, {ItemLine(0x309, "", "ITEM00000001"), ItemLine(0x309, "", "ITEM00000002")}).empty());
  // A line of just the 12-character number and a newline is a delete. It finds its item in any
  // case, and an unknown number records no error.
  EXPECT_TRUE(ImportLines(db, 0x309, {"item00000001\n", "NOSUCHITEM00\n"}).empty());
  CItem out;
  EXPECT_EQ(db.GetRecord(out, "ITEM00000001"), 4);
  EXPECT_EQ(db.GetRecord(out, "ITEM00000002"), 0);

  // A line cut short by the end of the section: the notes never end.
  std::string cut = ItemLine(0x309, "no end", "ITEM00000003");
  // The fixed part is complete here; only the newline that would end the notes is gone.
  cut.pop_back();
  UpdateFile f;
  uint32_t start = f.Section(4, 0x309);
  f.Line(cut);
  f.Section(4, 0x309);
  f.Line(ItemLine(0x309, "", "ITEM00000004"));
  std::string path = f.Write();
  auto errors = RunImport(db, path, start, 0x309);
  ASSERT_EQ(errors.size(), 1u);
  // Only the start of the message is compared, so the test doesn't depend on the offset that
  // follows.
  EXPECT_EQ(errors[0].rfind("Invalid Record Format at offset ", 0), 0u);
  EXPECT_EQ(db.GetRecord(out, "ITEM00000003"), 4);
  // The search for the end of the notes must stop at the section's end: neither the cut item nor
  // the one in the next section is stored.
  EXPECT_EQ(db.GetRecord(out, "ITEM00000004"), 4);
}
