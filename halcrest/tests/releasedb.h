// A database as an older release left it: each file of the upgrade's
// chains in the layout that release stored it in (a sentinel record built
// from the layout's offsets), or in the current layout when the release
// already wrote that one, together with the current records each file must
// hold once the upgrade has run. A chain whose layout of that release has
// no reader yet gets no file.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "item.h"
#include "itemfixture.h"
#include "itemunit.h"
#include "upgradefixture.h"
#include "velocity.h"

namespace reldb {

// How a table file is made: its name, record length (the fixed part of a
// variable one), variable flag and keys.
struct FileSpec {
  std::string name;
  int recordLength = 0;
  bool variable = false;
  std::vector<tbl::Key> keys;
};

template <class DB>
FileSpec CurrentSpec() {
  const auto& d = DB::Def();
  return {d.fileName, d.recordLength, d.variable, d.keys};
}

// One file in the layout of one step.
struct StepSample {
  FileSpec file;                     // as that release made it
  std::vector<std::string> records;  // stored in this order
  std::vector<std::string> current;  // what the upgraded file holds, in its stored order
};

// The steps of one file, and the file as the current layout has it.
struct Chain {
  std::vector<int> steps;
  FileSpec current;
};

// ITEM.DB, ITEMUNIT.DB and VELOCITY.DB by step: each layout's sentinel
// records (two or three, so that the order they come back in shows).
inline const std::map<int, StepSample>& Samples() {
  static const std::map<int, StepSample> samples = [] {
    using namespace itemfix;
    std::map<int, StepSample> m;
    for (size_t i = 0; i < kHistoryLayouts.size(); ++i) {
      const HistoryLayout& l = kHistoryLayouts[i];
      m[13 + static_cast<int>(i)] = {{l.fileName, l.length, false, CVelocityDB::Def().keys},
                                     {OldLine(l, "cu0002", -1), OldLine(l, "cu0001", kBought)},
                                     {NowLine(l, "cu0001", kBought), NowLine(l, "cu0002", -1)}};
    }
    for (size_t i = 0; i < kItemLayouts.size(); ++i) {
      const ItemLayout& l = kItemLayouts[i];
      const bool fixed = l.textAt < 0;
      m[24 + static_cast<int>(i)] = {{"ITEM.DB", l.fixed, !fixed, CItemDB::Def().keys},
                                     {OldItem(l, fixed ? "AB      " : "Item text  ")},
                                     {NowItem(l, fixed ? "AB" : "Item text")}};
    }
    for (size_t i = 0; i < kUnitLayouts.size(); ++i) {
      const UnitLayout& l = kUnitLayouts[i];
      m[38 + static_cast<int>(i)] = {
          {l.fileName, l.length, false, CItemUnitDB::Def().keys},
          {OldUnit(l, "item02", "ea"), OldUnit(l, "item01", "lb"), OldUnit(l, "item02", "cs")},
          {NowUnit(l, "item01", "lb"), NowUnit(l, "item02", "cs"), NowUnit(l, "item02", "ea")}};
    }
    return m;
  }();
  return samples;
}

inline const std::vector<Chain>& Chains() {
  static const std::vector<Chain> chains = {
      {{13, 14, 15, 16}, CurrentSpec<CVelocityDB>()},
      {{24, 25, 26, 27}, CurrentSpec<CItemDB>()},
      {{38, 39, 40, 41}, CurrentSpec<CItemUnitDB>()},
  };
  return chains;
}

inline int Make(const FileSpec& spec, const std::vector<std::string>& records) {
  return upfix::MakeFile(spec.name.c_str(), spec.recordLength, spec.keys, records, spec.variable);
}

// What one file of the database must be after the upgrade.
struct Expected {
  std::string file;                  // its current name
  std::vector<std::string> records;  // byte for byte
  bool converted = false;            // saved into SAVEDB and listed
  int step = 0;                      // the step that converts it
};

// Makes in the current folder the database of a release that runs `steps`
// (the upgrade's steps for it, in order): each chain's file in the layout
// of its step, in the current layout when none of its steps runs; none for
// a step without a sample. Answers each file made, in step order.
inline std::vector<Expected> MakeDatabase(const std::vector<int>& steps) {
  std::vector<Expected> out;
  for (const Chain& chain : Chains()) {
    int step = 0;
    for (int s : chain.steps)
      if (std::find(steps.begin(), steps.end(), s) != steps.end()) step = s;
    if (step == 0) {
      // The release wrote the current layout: its records are those every
      // conversion of the chain ends in.
      const std::vector<std::string>& current = Samples().at(chain.steps.back()).current;
      EXPECT_EQ(Make(chain.current, current), 0) << chain.current.name;
      out.push_back({chain.current.name, current, false, 1000});
      continue;
    }
    const auto sample = Samples().find(step);
    if (sample == Samples().end()) continue;
    EXPECT_EQ(Make(sample->second.file, sample->second.records), 0) << sample->second.file.name;
    out.push_back({chain.current.name, sample->second.current, true, step});
  }
  std::sort(out.begin(), out.end(), [](const Expected& a, const Expected& b) { return a.step < b.step; });
  return out;
}

}  // namespace reldb
