// Whole runs of the upgrade over the order files of older releases: after
// the line steps and the header steps every order still has its lines
// (historical order 0 included); a file of another record length or a
// truncated one stops the run naming it, with every file as it was, and
// the upgrade runs through once the file is mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "historders.h"
#include "msgbox.h"
#include "orderfixture.h"

namespace {

namespace fs = std::filesystem;
using halcrest::RunResult;

using OrdersUpgrade = upfix::UpgradeTest;

// Old line records of 168 (2.02) or 176 bytes (3.04): `count` lines of each
// order, each line with an item of its own.
std::vector<std::string> Lines(int length, const std::map<int, int>& linesOfOrder) {
  std::vector<std::string> out;
  for (const auto& [order, count] : linesOfOrder)
    for (int line = 0; line < count; ++line) {
      std::vector<At> fields = ordfix::OldLine0304(order, line);
      fields.push_back({8, ordfix::Text("item%07d", order * 100 + line)});
      out.push_back(Image(static_cast<size_t>(length), fields));
    }
  return out;
}

std::vector<std::string> Headers0301(const std::vector<int>& orders) {
  std::vector<std::string> out;
  for (int n : orders) out.push_back(Image(368, ordfix::OldHeader0301(n, ordfix::Text("0704991010%02d", n))));
  return out;
}

// The item keys of every order's lines, walked from its header with its
// lines loaded as the order program loads them.
template <class Orders>
std::map<int, std::vector<std::string>> OrdersWithLines() {
  std::map<int, std::vector<std::string>> out;
  Orders orders;
  EXPECT_EQ(orders.Open(), 0);
  COrder o;
  for (int s = orders.GetFirstOrder(o, true); s == 0; s = orders.GetNextOrder(o, true)) {
    std::vector<std::string>& items = out[o.Number];
    for (const auto& line : o.Items) items.push_back(line->ItemKey.Left(12).str());
  }
  return out;
}

std::map<int, std::vector<std::string>> Expected(const std::map<int, int>& linesOfOrder) {
  std::map<int, std::vector<std::string>> out;
  for (const auto& [order, count] : linesOfOrder)
    for (int line = 0; line < count; ++line) out[order].push_back(ordfix::Text("ITEM%07d", order * 100 + line) + " ");
  return out;
}

// A database of 2.02: the line files in the 2.02 layout and the header
// files in the 3.01 layout. After the run each header has its own lines:
// the historical order numbered 0 keeps its number and so its lines, which
// the line step converted under 0; no line is left without its header.
TEST_F(OrdersUpgrade, EveryOrderKeepsItsLines) {
  upfix::Stamp(0x202, 0);
  const std::map<int, int> local = {{1, 3}, {2, 1}};
  const std::map<int, int> history = {{0, 2}, {4, 1}, {5, 2}};
  ASSERT_EQ(upfix::MakeFile("ORDRITEM.DB", 168, ordfix::kLineKeys, Lines(168, local)), 0);
  ASSERT_EQ(upfix::MakeFile("ORDER.DB", 368, ordfix::kOrderKeys0301, Headers0301({2, 1})), 0);
  ASSERT_EQ(upfix::MakeFile("HORDRITM.DB", 168, ordfix::kLineKeys, Lines(168, history)), 0);
  ASSERT_EQ(upfix::MakeFile("HORDER.DB", 368, ordfix::kHistKeys0301, Headers0301({5, 0, 4})), 0);

  const RunResult r = Run();
  ASSERT_EQ(r.end, RunResult::End::Completed) << r.failure.reason.c_str();
  EXPECT_EQ(upfix::Setting("Upgrade", "FileList"),
            "SAVEDB\\ORDRITEM.DB|SAVEDB\\HORDRITM.DB|SAVEDB\\ORDER.DB|SAVEDB\\HORDER.DB|");
  EXPECT_EQ(OrdersWithLines<COrderDB>(), Expected(local));
  EXPECT_EQ(OrdersWithLines<CHistOrderDB>(), Expected(history));
  EXPECT_EQ(upfix::Records("ORDRITEM.DB").size(), 4u);
  EXPECT_EQ(upfix::Records("HORDRITM.DB").size(), 5u);
}

// Bad order files: each stops the run naming the file, after a file of
// the run was converted; every file stays as it was (that conversion
// backed out), nothing is marked, and once the file is mended the upgrade
// runs through.
TEST_F(OrdersUpgrade, BadOrderFileStopsTheRunAndLeavesTheDatabaseAsItWas) {
  struct Case {
    const char* what;
    int release;
    std::function<void()> make;
    const char* file;  // the bad file, which the run must name
    std::function<void()> mend;
  };
  const std::map<int, int> lines = {{1, 2}, {2, 2}};
  const auto lines304 = [&lines] {
    ASSERT_EQ(upfix::MakeFile("ORDRITEM.DB", 176, ordfix::kLineKeys, Lines(176, lines)), 0);
  };
  const std::vector<Case> cases = {
      {"a 3.04 line file still at 168", 0x300,
       [&] {
         lines304();
         ASSERT_EQ(upfix::MakeFile("HORDRITM.DB", 168, ordfix::kLineKeys, Lines(168, lines)), 0);
       },
       "HORDRITM.DB",
       [&] { ASSERT_EQ(upfix::MakeFile("HORDRITM.DB", 176, ordfix::kLineKeys, Lines(176, lines)), 0); }},
      {"an ORDER.DB already at 408", 0x304,
       [&] {
         lines304();
         ASSERT_EQ(upfix::MakeFile("ORDER.DB", 408, ordfix::kOrderKeys, {Image(408, ordfix::OldHeader0304(1))}), 0);
       },
       "ORDER.DB",
       [] { ASSERT_EQ(upfix::MakeFile("ORDER.DB", 384, ordfix::kOrderKeys, {Image(384, ordfix::OldHeader0304(1))}), 0); }},
      {"a truncated file", 0x202,
       [&] {
         ASSERT_EQ(upfix::MakeFile("ORDRITEM.DB", 168, ordfix::kLineKeys, Lines(168, lines)), 0);
         ASSERT_EQ(upfix::MakeFile("HORDRITM.DB", 168, ordfix::kLineKeys, Lines(168, {{1, 300}, {2, 150}})), 0);
         RecMgrStop();
         fs::resize_file("HORDRITM.DB", fs::file_size("HORDRITM.DB") / 3);
       },
       "HORDRITM.DB", [] { fs::remove("HORDRITM.DB"); }},
  };
  const std::vector<const char*> files = {"ORDRITEM.DB", "HORDRITM.DB", "ORDER.DB", "HORDER.DB"};
  const auto folder = [&files] {
    RecMgrStop();
    std::vector<std::string> out;
    for (const char* f : files) out.push_back(upfix::Contents(f));
    return out;
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecMgrStop();
    const fs::path here = Dir() / ("run" + std::to_string(++run));
    fs::create_directory(here);
    fs::current_path(here);
    settings::DeleteProfileSection(upfix::kPrefix);
    upfix::Stamp(c.release, 0);
    c.make();
    if (HasFatalFailure()) return;
    const std::vector<std::string> before = folder();

    msgbox::Script answers;
    const RunResult r = Run();
    ASSERT_EQ(r.end, RunResult::End::Failed);
    EXPECT_EQ(r.failure.fileName, c.file);
    EXPECT_TRUE(r.backedOut);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_NE(answers.Shown()[0].text.Find(c.file), -1) << answers.Shown()[0].text.c_str();
    EXPECT_EQ(folder(), before);
    EXPECT_FALSE(fs::exists("TMP.DB"));
    EXPECT_EQ(upfix::IntSetting("Upgrade", "UpgradeRunning"), 0);
    EXPECT_EQ(upfix::Setting("Upgrade", "FileList"), "");
    EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), c.release);

    c.mend();
    const RunResult second = Run();
    EXPECT_EQ(second.end, RunResult::End::Completed) << second.failure.reason.c_str();
    EXPECT_EQ(upfix::IntSetting("Generic", "DBVersion"), 0x404);
    EXPECT_EQ(upfix::RecordLengthOf("ORDRITEM.DB"), 176);
  }
}

}  // namespace
