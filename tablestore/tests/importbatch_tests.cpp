// The import in batches: each step commits its lines in one transaction,
// the offset names only committed lines, and an import killed at any moment
// goes on from the offset to exactly the tables an uninterrupted import
// gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chainterms.h"
#include "control.h"
#include "item.h"
#include "recmgr.h"
#include "testdb.h"

namespace {
using ImportBatch = PinnedNowTest;
namespace fs = std::filesystem;

constexpr size_t kControlLineLength = 38;

std::string ControlLine(int i, int value) { return W("AREA.KEY_" + std::to_string(i), 30) + "I" + N(value, 6) + "\n"; }

std::string ArLine(int i) {
  return N(i * 1.25, 11, 2) + (i % 2 ? 'Y' : 'N') + W("C" + std::to_string(10000 + i % 97), 6) + W("", 8) +
         W("Invoice " + std::to_string(i), 20) + N(-1.5, 11, 2) + W("I" + std::to_string(i), 8) + W("b8", 8) + "di" +
         W("01/15/2024", 10) + W("02/14/2024", 10) + "\n";
}

std::string ItemLine(int i) {
  std::string line(368, ' ');
  line.replace(143, 12, W("ITEM" + std::to_string(100000 + i), 12));
  line.replace(0, 20, W("Item number " + std::to_string(i), 20));
  return line + "\n";
}

struct Section {
  int tableNumber;
  int version;
  bool recreate;
  uint32_t start = 0;
  std::function<std::unique_ptr<CBtrieveDB>()> make;
};

// An update file of three sections: control values, rewritten again within
// their section; the A/R lines (a table emptied at the start of its section
// and only inserted into); items, with deletes.
struct MultiTableFile {
  UpdateFile file;
  std::vector<Section> sections;

  MultiTableFile() {
    sections.push_back({35, 0x309, false, 0, [] { return std::make_unique<CControlDB>(); }});
    sections.back().start = file.Section(35, 0x309);
    for (int i = 0; i < 6000; ++i) file.Line(ControlLine(i % 4000, i));
    sections.push_back({0, 0x204, false, 0, [] { return std::make_unique<CArDB>(); }});
    sections.back().start = file.Section(0, 0x204);
    for (int i = 0; i < 6000; ++i) file.Line(ArLine(i));
    sections.push_back({4, 0, false, 0, [] { return std::make_unique<CItemDB>(); }});
    sections.back().start = file.Section(4, 0);
    for (int i = 0; i < 3000; ++i) {
      file.Line(ItemLine(i));
      if (i % 10 == 9) file.Line(W("ITEM" + std::to_string(100000 + i - 5), 12) + "\n");
    }
  }
};

// Where an import stands: the section and, once its first step is done,
// the offset to go on from.
struct Resume {
  uint32_t section = 0;
  uint32_t offset = 0;
  bool begun = false;
  uint64_t Pack() const { return (uint64_t{section} << 33) | (uint64_t{offset} << 1) | (begun ? 1 : 0); }
  static Resume Unpack(uint64_t v) {
    return {static_cast<uint32_t>(v >> 33), static_cast<uint32_t>((v >> 1) & 0xFFFFFFFFu), (v & 1) != 0};
  }
};

// Imports from `from` to the end of the file, publishing where the import
// stands after every step. A section starts as the file says; a section
// that was under way goes on at its offset without re-creating anything, as
// a continued import does.
void ImportFrom(const MultiTableFile& f, const std::string& path, Resume from, std::atomic<uint64_t>* report) {
  for (Resume at = from; at.section < f.sections.size();) {
    const Section& s = f.sections[at.section];
    std::unique_ptr<CBtrieveDB> t = s.make();
    const uint32_t offset = at.begun ? at.offset : s.start;
    if (t->Open() != 0) {
      ASSERT_EQ(t->CreateTable(t->GetFileName()), 0);
    }
    ASSERT_TRUE(t->BeginImport(path.c_str(), offset, s.version, at.begun ? 0 : s.recreate));
    while (t->ImportStep()) {
      at.begun = true;
      at.offset = t->GetImportOffset();
      if (report) report->store(at.Pack());
      while (!t->GetNextImportError().IsEmpty()) {
      }
    }
    at = Resume{at.section + 1, 0, false};
    if (report) report->store(at.Pack());
  }
}

// Every record of each table, in key order, and the count.
std::vector<std::string> Tables(const MultiTableFile& f) {
  std::vector<std::string> out;
  for (const Section& s : f.sections) {
    std::unique_ptr<CBtrieveDB> t = s.make();
    out.push_back(std::string(t->GetFileName()) + ": open " + std::to_string(t->Open()));
    std::vector<std::string> records;
    std::string rec(kRecordRoom, '\0');
    uint8_t key[256];
    uint16_t len = static_cast<uint16_t>(rec.size());
    for (int st = t->GetFirst(rec.data(), &len, key, 0); st == 0; st = t->GetNext(rec.data(), &len, key, 0)) {
      records.push_back(rec.substr(0, len));
      len = static_cast<uint16_t>(rec.size());
    }
    out.push_back("records " + std::to_string(records.size()));
    out.insert(out.end(), records.begin(), records.end());
  }
  RecMgrStop();
  return out;
}
}  // namespace

// Each step stops after a batch and commits it: without the bound a step
// would run a whole section (no progress for the caller), and without the
// commit the offset would name lines a kill could still undo.
TEST_F(ImportBatch, StepsImportBoundedBatchesAndNameOnlyWholeLines) {
  UpdateFile f;
  const uint32_t start = f.Section(35, 0x309);
  const int lines = 2600;
  for (int i = 0; i < lines; ++i) f.Line(ControlLine(i, i));
  const std::string path = f.Write();
  CControlDB t;
  ASSERT_EQ(t.CreateTable("CONTROL.DB"), 0);
  ASSERT_TRUE(t.BeginImport(path.c_str(), start, 0x309, 0));
  uint32_t last = start;
  int steps = 0;
  for (bool more = true; more;) {
    more = t.ImportStep();
    ++steps;
    const uint32_t at = t.GetImportOffset();
    const uint32_t done = std::min<uint32_t>(at, f.Offset());
    EXPECT_EQ((done - start) % kControlLineLength, 0u) << "step " << steps;
    EXPECT_LE((done - last) / kControlLineLength, static_cast<uint32_t>(CBtrieveDB::kImportBatchLines));
    EXPECT_GE(at, last);
    // What the offset names is there for another reader.
    CControlDB other;
    ASSERT_EQ(other.Open(), 0);
    EXPECT_EQ(other.GetRecordCount(), static_cast<int>((done - start) / kControlLineLength));
    last = at;
  }
  EXPECT_GE(steps, (lines + CBtrieveDB::kImportBatchLines - 1) / CBtrieveDB::kImportBatchLines);
  EXPECT_EQ(t.GetRecordCount(), lines);
}

// A step inside a transaction of the caller's joins it: the caller's Abort
// undoes the lines too.
TEST_F(ImportBatch, StepInTheCallersTransactionLeavesTheCommitToTheCaller) {
  UpdateFile f;
  const uint32_t start = f.Section(35, 0x309);
  for (int i = 0; i < 10; ++i) f.Line(ControlLine(i, i));
  const std::string path = f.Write();
  CControlDB t;
  ASSERT_EQ(t.CreateTable("CONTROL.DB"), 0);
  ASSERT_EQ(t.Open(), 0);
  ASSERT_TRUE(t.BeginImport(path.c_str(), start, 0x309, 0));
  ASSERT_EQ(t.BeginTransaction(), 0);
  EXPECT_FALSE(t.ImportStep());
  EXPECT_EQ(t.GetRecordCount(), 10);
  EXPECT_EQ(t.AbortTransaction(), 0);
  EXPECT_EQ(t.GetRecordCount(), 0);
}

// A table that its section replaces, continued from inside the section, is
// built from the whole section again: emptying it and going on at the
// offset would lose the lines before it.
TEST_F(ImportBatch, ContinuedReplacedTableIsWholeAgain) {
  UpdateFile f;
  const uint32_t start = f.Section(0, 0x204);
  for (int i = 0; i < 1200; ++i) f.Line(ArLine(i));
  const std::string path = f.Write();
  {
    CArDB ar;
    ASSERT_TRUE(ar.BeginImport(path.c_str(), start, 0x204, 0));
    ASSERT_TRUE(ar.ImportStep());
    const uint32_t at = ar.GetImportOffset();
    ASSERT_GT(at, start);
    CArDB again;
    ASSERT_TRUE(again.BeginImport(path.c_str(), at, 0x204, 0));
    while (again.ImportStep()) {
    }
    EXPECT_EQ(again.GetRecordCount(), 1200);
  }
}

// The import is killed at random moments, each time going on from the
// offset the killed process last had; the tables end exactly as after one
// uninterrupted import.
TEST_F(ImportBatch, KilledAnywhereAndContinuedGivesTheSameTables) {
  const MultiTableFile f;
  const fs::path home = fs::current_path();
  fs::create_directories(home / "ref" / "TEMP");
  fs::create_directories(home / "run" / "TEMP");
  const std::string path = (home / "UPDATES.TXT").string();
  f.file.Write(path);

  fs::current_path(home / "ref");
  ImportFrom(f, path, Resume{}, nullptr);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> expected = Tables(f);
  ASSERT_GT(expected.size(), 6000u);

  fs::current_path(home / "run");
  auto* shared = static_cast<std::atomic<uint64_t>*>(
      mmap(nullptr, sizeof(std::atomic<uint64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(shared, MAP_FAILED);
  new (shared) std::atomic<uint64_t>(Resume{}.Pack());

  // Where in the file an import stands.
  auto position = [&f](Resume r) -> uint32_t {
    if (r.section >= f.sections.size()) return f.file.Offset();
    return r.begun ? r.offset : f.sections[r.section].start;
  };
  // Each round is killed a random moment after it has passed the next of
  // 30 points spread over the file, so that every section is cut, at its
  // start, in its batches and at its end.
  std::mt19937 random(19);
  constexpr int kPoints = 30;
  int kills = 0;
  Resume at;
  for (int round = 0; round < 200 && at.section < f.sections.size(); ++round) {
    RecMgrStop();
    const uint32_t target =
        static_cast<uint32_t>(uint64_t{f.file.Offset()} * static_cast<uint64_t>(kills + 1) / (kPoints + 1));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ImportFrom(f, path, at, shared);
      _exit(testing::Test::HasFailure() ? 2 : 0);
    }
    int status = 0;
    bool ended = false;
    while (kills < kPoints && position(Resume::Unpack(shared->load())) < target) {
      if (waitpid(child, &status, WNOHANG) == child) {
        ended = true;
        break;
      }
      usleep(200);
    }
    if (!ended) {
      if (kills < kPoints)
        usleep(std::uniform_int_distribution<int>(0, 3000)(random));
      else
        ASSERT_EQ(waitpid(child, &status, 0), child);
      if (kills < kPoints) {
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
      }
    }
    if (WIFSIGNALED(status)) {
      ++kills;
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the import failed in the child";
    }
    at = Resume::Unpack(shared->load());
  }
  EXPECT_GE(kills, 20);
  ASSERT_EQ(at.section, f.sections.size()) << "the import did not get through";
  EXPECT_TRUE(Tables(f) == expected);
  munmap(shared, sizeof(std::atomic<uint64_t>));
  fs::current_path(home);
}
