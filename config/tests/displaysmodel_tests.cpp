// The display layout page's rules without a window: every edit as one table
// of (stored layout, action, list after, modified), the save of the allowed
// fields only, the question before another display, the restore of the
// defaults, the refresh signal to another program, and saves killed at any
// moment.
#include "displaysmodel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSettings>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "childprocess.h"
#include "configapp.h"
#include "msgbox.h"
#include "scratchtest.h"
#include "settings.h"

using namespace displaylayout;
using Model = CConfigDisplaysModel;

namespace {

QCoreApplication* App() {
  static int argc = 1;
  static char name[] = "config_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication* app = new QCoreApplication(argc, argv);
  return app;
}

class Editor : public testsupport::ScratchTest {
 protected:
  Model Make(int level) {
    Model::Ports p;
    p.costLevel = [level] { return level; };
    p.refresh = [this](int display) { m_refreshed.push_back(display); };
    return Model(p);
  }
  // "2:1 3:2" stores fields 2 and 3 shown with those sequences, width 10,
  // left, label "L<field>".
  static void Store(int display, const std::string& layout) {
    std::istringstream in(layout);
    std::string item;
    settings::Batch batch;
    while (in >> item) {
      const int field = std::stoi(item.substr(0, item.find(':')));
      const int sequence = std::stoi(item.substr(item.find(':') + 1));
      settings::WriteProfileString(DisplaySection(display), FieldEntry(field),
                                   CString::Formatted("1 10 0 %d 0 L%d", sequence, field));
    }
    ASSERT_TRUE(batch.Commit());
  }
  // The list in its order: "field:sequence" for a shown entry, the field
  // alone for one not shown.
  static std::string Rows(const Model& m) {
    std::string out;
    for (int row = 0; row < m.RowCount(); ++row) {
      const CFieldInfo& e = m.Entry(row);
      if (!out.empty()) out += ' ';
      out += std::to_string(e.m_field);
      if (e.m_shown != 0) out += ":" + std::to_string(e.m_sequence);
    }
    return out;
  }
  static int RowOf(const Model& m, int field) {
    for (int row = 0; row < m.RowCount(); ++row)
      if (m.Entry(row).m_field == field) return row;
    return -1;
  }
  static void Select(Model& m, int field) { m.SelectRow(RowOf(m, field)); }
  static CString Stored(int display, int field) {
    return settings::GetProfileString(DisplaySection(display), FieldEntry(field), "<missing>");
  }

  std::vector<int> m_refreshed;
};

// The price book's display at level 0 offers nine fields: 1, 2, 3, 15, 16,
// 22, 35, 62, 73.
constexpr int kBook = kPriceBook;

}  // namespace

TEST_F(Editor, EveryEditKeepsTheListInOrder) {
  using Action = std::function<void(Model&)>;
  auto tick = [](int field, bool on) { return [=](Model& m) { Select(m, field), m.SetDisplayed(on); }; };
  auto sequence = [](int field, int v, bool accepted) {
    return [=](Model& m) {
      Select(m, field);
      EXPECT_EQ(m.SetSequence(v), accepted) << "sequence " << v;
    };
  };
  auto on = [](int field, std::function<void(Model&)> edit) { return [=](Model& m) { Select(m, field), edit(m); }; };
  const std::string rest = " 1 16 22 35 62 73";
  const std::string l = std::string(70, 'x');
  struct Case {
    const char* name;
    std::string stored;
    std::map<int, const char*> raw;  // values stored as they are
    Action action;
    std::string rows;
    int field;          // whose value is compared (0: none)
    const char* value;  // its value as it would be saved
    bool modified;
  } cases[] = {
      // clang-format off
      {"equal sequences in field order", "15:1 3:1 2:2", {}, [](Model&) {}, "3:1 15:1 2:2" + rest, 0, nullptr, false},
      {"tick goes below the last shown", "2:1 3:2 15:3", {}, tick(16, true), "2:1 3:2 15:3 16:4 1 22 35 62 73", 16,
       "1 0 0 4 0 ", true},
      {"tick with none shown is row 0, sequence 1", "", {}, tick(22, true), "22:1 1 2 3 15 16 35 62 73", 0, nullptr,
       true},
      {"untick closes the gap", "2:1 3:2 15:3", {}, tick(3, false), "2:1 15:2 3" + rest, 3, "0 10 0 0 0 L3", true},
      {"hiding the last shown, then showing another", "2:1", {},
       [=](Model& m) { tick(2, false)(m), tick(16, true)(m); }, "16:1 2 1 3 15 22 35 62 73", 0, nullptr, true},
      {"all shown, one hidden goes last", "1:1 2:2 3:3 15:4 16:5 22:6 35:7 62:8 73:9", {}, tick(2, false),
       "1:1 3:2 15:3 16:4 22:5 35:6 62:7 73:8 2", 0, nullptr, true},
      {"tick when shown already", "2:1", {}, tick(2, true), "2:1 1 3 15" + std::string(" 16 22 35 62 73"), 0, nullptr,
       false},
      {"sequence of another swaps the two", "2:1 3:2 15:3", {}, sequence(2, 3, true), "15:1 3:2 2:3" + rest, 0,
       nullptr, true},
      {"sequence into a gap", "2:1 3:2 15:5", {}, sequence(15, 4, true), "2:1 3:2 15:4" + rest, 0, nullptr, true},
      {"sequence free below the highest keeps the row", "2:1 3:2 15:5", {}, sequence(2, 4, true),
       "2:4 3:2 15:5" + rest, 0, nullptr, true},
      {"sequence 0 refused", "2:1 3:2 15:3", {}, sequence(3, 0, false), "2:1 3:2 15:3" + rest, 0, nullptr, false},
      {"negative sequence refused", "2:1 3:2 15:3", {}, sequence(3, -2, false), "2:1 3:2 15:3" + rest, 0, nullptr,
       false},
      {"sequence above the highest refused", "2:1 3:2 15:3", {}, sequence(3, 4, false), "2:1 3:2 15:3" + rest, 0,
       nullptr, false},
      {"own sequence changes nothing", "2:1 3:2 15:3", {}, sequence(15, 3, true), "2:1 3:2 15:3" + rest, 0, nullptr,
       false},
      {"sequence of a hidden entry has no effect", "2:1 3:2", {}, sequence(16, 1, true), "2:1 3:2 1 15 16 22 35 62 73",
       16, "0 0 0 0 0 ", false},
      {"width", "2:1", {}, on(2, [](Model& m) { m.SetWidth(20); }), "2:1 1 3 15 16 22 35 62 73", 2, "1 20 0 1 0 L2",
       true},
      {"same width", "2:1", {}, on(2, [](Model& m) { m.SetWidth(10); }), "2:1 1 3 15 16 22 35 62 73", 2,
       "1 10 0 1 0 L2", false},
      {"right", "2:1", {}, on(2, [](Model& m) { m.SetAlignment(Model::Alignment::Right); }),
       "2:1 1 3 15 16 22 35 62 73", 2, "1 10 2 1 0 L2", true},
      {"centre", "2:1", {}, on(2, [](Model& m) { m.SetAlignment(Model::Alignment::Center); }),
       "2:1 1 3 15 16 22 35 62 73", 2, "1 10 6 1 0 L2", true},
      {"left when left", "2:1", {}, on(2, [](Model& m) { m.SetAlignment(Model::Alignment::Left); }),
       "2:1 1 3 15 16 22 35 62 73", 2, "1 10 0 1 0 L2", false},
      {"right when any other alignment", "", {{2, "1 10 3 1 0 odd"}},
       on(2, [](Model& m) { m.SetAlignment(Model::Alignment::Right); }), "2:1 1 3 15 16 22 35 62 73", 2,
       "1 10 3 1 0 odd", false},
      {"new line", "2:1", {}, on(2, [](Model& m) { m.SetNewLine(true); }), "2:1 1 3 15 16 22 35 62 73", 2,
       "1 10 0 1 1 L2", true},
      {"label", "2:1", {}, on(2, [](Model& m) { m.SetLabel("Item Name"); }), "2:1 1 3 15 16 22 35 62 73", 2,
       "1 10 0 1 0 Item Name", true},
      {"same label", "2:1", {}, on(2, [](Model& m) { m.SetLabel("L2"); }), "2:1 1 3 15 16 22 35 62 73", 2,
       "1 10 0 1 0 L2", false},
      // "1 10 0 1 0 " leaves 68 characters.
      {"label cut to the value's room", "2:1", {}, on(2, [&](Model& m) { m.SetLabel(l.c_str()); }),
       "2:1 1 3 15 16 22 35 62 73", 2, nullptr, true},
      {"a wider number shortens a full label", "2:1", {},
       on(2, [&](Model& m) { m.SetLabel(l.c_str()), m.SetWidth(100); }), "2:1 1 3 15 16 22 35 62 73", 2, nullptr,
       true},
      {"no selection, no change", "2:1", {},
       [](Model& m) { m.SelectRow(-1), m.SetDisplayed(true), m.SetWidth(5), m.SetLabel("x"); },
       "2:1 1 3 15 16 22 35 62 73", 0, nullptr, false},
      {"garbage reads as not shown", "2:1", {{3, "x 1 2"}, {15, "1 7"}}, [](Model&) {},
       "15:0 2:1 1 3 16 22 35 62 73", 15, "1 7 0 0 0 ", false},
      // clang-format on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings::DeleteProfileSection(DisplaySection(kBook));
    Store(kBook, c.stored);
    for (const auto& [field, value] : c.raw)
      settings::WriteProfileString(DisplaySection(kBook), FieldEntry(field), value);
    Model m = Make(0);
    m.Open(kBook);
    EXPECT_EQ(m.SelectedRow(), 0);
    c.action(m);
    EXPECT_EQ(Rows(m), c.rows);
    EXPECT_EQ(m.IsModified(), c.modified);
    if (c.field == 0) continue;
    const CString value = FormatLayoutValue(m.Entry(RowOf(m, c.field)).Value());
    EXPECT_LE(value.GetLength(), kMaxValueLength);
    // No value given: a label that fills the value to its limit.
    EXPECT_EQ(value, c.value ? CString(c.value) : value.Left(kMaxValueLength));
    if (!c.value) {
      EXPECT_EQ(value.GetLength(), kMaxValueLength);
    }
  }
}

// The page's rows, and the entry the selection follows when it moves.
TEST_F(Editor, RowsShowTheEntriesAndTheSelectionFollowsAMove) {
  Store(kBook, "2:1 3:2");
  settings::WriteProfileString(DisplaySection(kBook), FieldEntry(22), "1 8 6 3 0 Cust #");
  settings::WriteProfileString(DisplaySection(kBook), FieldEntry(15), "0 12 2 0 0 Pack");
  Model m = Make(0);
  m.Open(kBook);
  EXPECT_EQ(m.RowCells(2),
            (std::vector<CString>{"Item # (Cust # in order list)", "Enabled", "   8", "Center", "   3", "Cust #"}));
  EXPECT_EQ(m.RowCells(4), (std::vector<CString>{"Pack size", "Disabled", "  12", "Right", "   0", "Pack"}));
  Select(m, 2);
  m.SetDisplayed(false);
  EXPECT_EQ(m.Selected()->m_field, 2);
  EXPECT_EQ(m.SelectedRow(), 2);
}

// A user at cost level 0 who saves the order list changes only the fields
// that level may show there; the others keep their stored values byte for
// byte. The save signals the reader whether or not anything changed.
TEST_F(Editor, SaveWritesOnlyTheFieldsTheCostLevelShows) {
  // Stored with two blanks where a save writes one.
  for (int f = 0; f < kFieldCount; ++f)
    settings::WriteProfileString(DisplaySection(kOrderList), FieldEntry(f),
                                 CString::Formatted("1  5 0 %d 0 Orig%d", f + 1, f));
  Model m = Make(0);
  m.Open(kOrderList);
  ASSERT_TRUE(m.SaveDisplay(kOrderList));
  EXPECT_EQ(Stored(kOrderList, 2), "1  5 0 3 0 Orig2");  // nothing changed, nothing written
  Select(m, 2);
  m.SetWidth(30);
  ASSERT_TRUE(m.SaveDisplay(kOrderList));
  EXPECT_FALSE(m.IsModified());
  const std::vector<int> hidden = {9,  11, 12, 13, 14, 34, 36, 37, 38, 39, 40, 41, 42, 44, 45, 46, 47, 48, 49,
                                   50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 64, 65, 66, 67, 68, 75};
  for (int f = 0; f < kFieldCount; ++f) {
    const bool isHidden = std::find(hidden.begin(), hidden.end(), f) != hidden.end();
    EXPECT_EQ(isHidden, !IsColumnAvailable(0, f, kOrderList)) << f;
    const CString expected =
        CString::Formatted(isHidden ? "1  %d 0 %d 0 Orig%d" : "1 %d 0 %d 0 Orig%d", f == 2 ? 30 : 5, f + 1, f);
    EXPECT_EQ(Stored(kOrderList, f), expected) << f;
  }
  EXPECT_EQ(m_refreshed, (std::vector<int>{kOrderList, kOrderList}));
}

// Answering No loses the changes and leaves the stored layout of "Order
// Guide Summary" as it was; Yes saves it, and signals its reader, before the
// other display is read.
TEST_F(Editor, AnotherDisplayAsksToSaveFirst) {
  for (int answer : {msgbox::IdNo, msgbox::IdYes}) {
    SCOPED_TRACE(answer);
    settings::DeleteProfileSection(DisplaySection(kGuideSummary));
    Store(kGuideSummary, "2:1 3:2");
    Store(kDetailedGuide, "17:1");
    m_refreshed.clear();
    msgbox::Script script({answer});
    Model m = Make(1);
    m.Open(kGuideSummary);
    Select(m, 3);
    m.SetDisplayed(false);
    m.ChooseDisplay(kGuideSummary);  // the same display: nothing
    EXPECT_TRUE(script.Shown().empty());
    m.ChooseDisplay(kDetailedGuide);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Current Display is not saved.\nWould you like to save it?");
    EXPECT_EQ(script.Shown()[0].buttons, msgbox::Buttons::YesNo);
    EXPECT_EQ(m.Display(), kDetailedGuide);
    EXPECT_FALSE(m.IsModified());
    EXPECT_EQ(Rows(m).substr(0, 4), "17:1");
    EXPECT_EQ(Stored(kGuideSummary, 3), answer == msgbox::IdYes ? "0 10 0 0 0 L3" : "1 10 0 2 0 L3");
    EXPECT_EQ(m_refreshed, answer == msgbox::IdYes ? std::vector<int>{kGuideSummary} : std::vector<int>{});
  }
  // Unmodified: no question.
  msgbox::Script script;
  Model m = Make(1);
  m.Open(kGuideSummary);
  m.ChooseDisplay(kOrderList);
  EXPECT_TRUE(script.Shown().empty());
}

// Restore copies the defaults over the layout after asking; a display with
// no defaults loses all 78 values; No leaves everything. No signal is sent.
TEST_F(Editor, RestoreDefaultsCopiesOrDeletesAfterAsking) {
  for (int f = 0; f < kFieldCount; ++f)
    settings::WriteProfileString(DisplaySection(kCustomerItemHistory), FieldEntry(f), "1 5 0 1 0 Mine");
  settings::WriteProfileString(DefaultsSection(kPickupList), FieldEntry(2), "1 30 0 1 0 Default");
  Store(kPickupList, "2:2 3:1");
  {
    msgbox::Script script({msgbox::IdNo});
    Model m = Make(3);
    m.Open(kCustomerItemHistory);
    EXPECT_FALSE(m.RestoreDefaults());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].text, "Are you sure you want to restore defaults for Customer Item History Display?");
    EXPECT_EQ(settings::GetProfileValueNames(DisplaySection(kCustomerItemHistory)).size(), 78u);
  }
  msgbox::Script script;
  Model m = Make(0);
  m.Open(kCustomerItemHistory);
  ASSERT_TRUE(m.RestoreDefaults());
  EXPECT_TRUE(settings::GetProfileValueNames(DisplaySection(kCustomerItemHistory)).empty());
  EXPECT_EQ(m.Entry(0).m_shown, 0);
  m.ChooseDisplay(kPickupList);
  ASSERT_TRUE(m.RestoreDefaults());
  EXPECT_EQ(Stored(kPickupList, 2), "1 30 0 1 0 Default");
  EXPECT_EQ(Stored(kPickupList, 3), "<missing>");
  EXPECT_EQ(Rows(m).substr(0, 4), "2:1 ");
  EXPECT_TRUE(m_refreshed.empty());
}

// A settings file that cannot be written (its folder is a file): the save
// says so and keeps the changes for another try, instead of dropping them as
// if saved; the first run tells it and leaves the suite uninstalled.
TEST_F(Editor, SettingsThatCannotBeWrittenLoseNoChange) {
  std::ofstream((Dir() / "notafolder").string()) << "x";
  settings::SetSettingsFile(QString::fromStdString((Dir() / "notafolder" / "Quintar 32.ini").string()));
  msgbox::Script script;
  Model m = Make(0);
  m.Open(kBook);
  Select(m, 2);
  m.SetDisplayed(true);
  EXPECT_FALSE(m.SaveDisplay(kBook));
  EXPECT_TRUE(m.IsModified());
  ASSERT_EQ(script.Shown().size(), 1u);
  EXPECT_EQ(script.Shown()[0].text, "The layout of Price Book Main Display could not be saved.");
  EXPECT_EQ(m_refreshed, std::vector<int>{kBook});
  EXPECT_FALSE(CConfigApp::WriteFirstRunDefaults());
  settings::SetSettingsFile(QString());
}

// ---------------------------------------------------------------------------
// Another program on the other side

namespace {

class EditorWithPrograms : public Editor {
 protected:
  void SetUp() override {
    App();
    Editor::SetUp();
    ::setenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit().constData(), 1);
  }
};

}  // namespace

// The save of an order display reaches the running order program (another
// process) and waits for its answer; display 9 signals nobody.
TEST_F(EditorWithPrograms, RefreshReachesTheOrderProgramForItsDisplaysOnly) {
  EXPECT_STREQ(RefreshClassOf(0), "OrderAppClass");
  EXPECT_STREQ(RefreshClassOf(4), "OrderAppClass");
  EXPECT_STREQ(RefreshClassOf(5), "PickupAppClass");
  EXPECT_STREQ(RefreshClassOf(7), "PickupAppClass");
  for (int d : {8, 9, 10, 11}) EXPECT_EQ(RefreshClassOf(d), nullptr) << d;
  EXPECT_FALSE(SendRefreshView(kGuideSummary));  // nobody runs yet

  testsupport::LineProcess order("qipc_peer", {"serve", "OrderAppClass"});
  ASSERT_TRUE(order.WaitFor("ready"));
  Store(kCustomerItemHistory, "2:1");
  Store(kGuideSummary, "2:1");
  Model m;  // the real ports: the signal goes out
  m.Open(kCustomerItemHistory);
  Select(m, 2);
  m.SetWidth(3);
  EXPECT_TRUE(m.SaveDisplay(kCustomerItemHistory));
  m.ChooseDisplay(kGuideSummary);
  Select(m, 2);
  m.SetWidth(4);
  EXPECT_TRUE(m.SaveDisplay(kGuideSummary));
  ASSERT_TRUE(order.WaitFor("refresh sent"));
  // Messages arrive in order: the one refresh is display 2's.
  EXPECT_EQ(order.Lines(), (QList<QByteArray>{"ready", "refresh sent"}));
  EXPECT_EQ(Stored(kCustomerItemHistory, 2), "1 3 0 1 0 L2");
}

// A program saving layouts, killed at random moments: every time, the
// settings file reads back whole, each display holding either the layout it
// had or one the program saved, never a mix.
TEST_F(EditorWithPrograms, SavesKilledAtAnyMomentLeaveEveryDisplayWhole) {
  // Every field every display offers at level 3, labelled with its
  // generation; generation 0 to start with.
  auto fields = [](int d) {
    std::vector<int> out;
    for (int f = 0; f < kFieldCount; ++f)
      if (IsColumnAvailable(3, f, d)) out.push_back(f);
    return out;
  };
  {
    settings::Batch batch;
    for (int d = 0; d < kDisplayCount; ++d)
      for (int f : fields(d)) settings::WriteProfileString(DisplaySection(d), FieldEntry(f), "1 5 0 1 0 g0");
    settings::WriteProfileString("Keep", "Me", "untouched");
    ASSERT_TRUE(batch.Commit());
  }
  std::vector<int> generation(kDisplayCount, 0);
  std::mt19937 random(55);
  int kills = 0;
  for (int round = 1; round <= 24; ++round) {
    SCOPED_TRACE(round);
    const int first = round * 1000;
    testsupport::LineProcess child("config_savechild", {QString::number(first)});
    // Some saves, then the kill lands somewhere in the next ones.
    const int saves = 1 + static_cast<int>(random() % 4);
    ASSERT_TRUE(child.WaitFor("saved " + QByteArray::number(first + saves - 1), 20000));
    ::usleep(static_cast<useconds_t>(random() % 3000));
    child.Kill();
    ++kills;

    QSettings file(SettingsPath(), QSettings::IniFormat);
    ASSERT_EQ(file.status(), QSettings::NoError);
    EXPECT_EQ(settings::GetProfileString("Keep", "Me", ""), "untouched");
    for (int d = 0; d < kDisplayCount; ++d) {
      CString seen;
      for (int f : fields(d)) {
        LayoutValue v;
        ASSERT_TRUE(ParseLayoutValue(Stored(d, f), v)) << d << " " << f;
        if (seen.IsEmpty()) seen = v.label;
        ASSERT_EQ(v.label, seen) << "display " << d << " field " << f;
      }
      const int g = std::atoi(seen.Mid(1).c_str());
      // As before, or a generation this program saved for this display.
      EXPECT_TRUE(g == generation[d] || (g >= first && g % kDisplayCount == d)) << d << " " << seen.c_str();
      generation[d] = g;
    }
  }
  EXPECT_GE(kills, 20);
}
