// The system parameters editor's two writes of the settings file: the
// first-run copy of the default layouts (858 values and Installed) and the
// save of one display's layout from its page, against QSettings reading and
// writing the same values with one sync. Each pass starts from the demo
// installation's settings file (a profile, the defaults and the layouts of
// the twelve displays).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_common.h"
#include "configapp.h"
#include "demosetup.h"
#include "displaylayout.h"
#include "displaysmodel.h"
#include "settings.h"

using namespace displaylayout;

namespace {

QString g_template;  // the installation's settings file
QString g_file;      // the file each pass works on

// Builds the template through the program's own settings functions, with the writes gathered in
// one batch and committed to g_template. The paths must be set first, and the passes need the
// switch to g_file made at the end.
void MakeTemplate() {
  settings::SetSettingsFile(g_template);
  settings::Batch batch;
  settings::WriteProfileInt("Profiles", "Created", 1);
  settings::WriteProfileString("Profiles", "ActiveProfile", "Profiles\\ID0\\");
  settings::WriteProfileString("Profiles\\ID0\\Directories", "DatabaseDir", "/home/rep/Quintar 32");
  settings::WriteProfileString("Profiles\\ID0\\Generic", "CompanyName", "Lakeshore Foodservice");
  // Every value goes under both the defaults and the display's own section, so a pass overwrites
  // entries that already exist instead of adding new ones.
  for (const demosetup::Layout& layout : demosetup::Layouts())
    for (const auto& [field, value] : layout.fields)
      for (const CString& section : {DefaultsSection(layout.display), DisplaySection(layout.display)})
        settings::WriteProfileString(section, FieldEntry(field), value);
  // Installed starts at 0 and the QSettings pass sets it to 1; Restore brings the 0 back for the
  // next pass.
  settings::WriteProfileInt("Setup", "Installed", 0);
  if (!batch.Commit()) std::fprintf(stderr, "config_bench: cannot write %s\n", qPrintable(g_template));
  settings::SetSettingsFile(g_file);
}

// Runs with the clock stopped, so the file copy is not counted, and leaves it running on return.
void Restore(benchmark::State& state) {
  state.PauseTiming();
  // QFile::copy refuses to overwrite, so without the removal a pass would work on the file the
  // previous one changed.
  QFile::remove(g_file);
  QFile::copy(g_template, g_file);
  state.ResumeTiming();
}

void FirstRunOurs(benchmark::State& state) {
  for (auto _ : state) {
    Restore(state);
    // No file name is passed: the call depends on the settings having been left pointed at g_file.
    if (!CConfigApp::WriteFirstRunDefaults()) state.SkipWithError("not written");
  }
}

void FirstRunQSettings(benchmark::State& state) {
  for (auto _ : state) {
    Restore(state);
    QSettings s(g_file, QSettings::IniFormat);
    std::vector<QString> values;
    values.reserve(11 * kFieldCount);
    for (int d = 0; d < 11; ++d) {
      const QString group = QStringLiteral("Defaults/") + QString::fromLatin1(DisplayName(d)) + QStringLiteral("/Item");
      for (int f = 0; f < kFieldCount; ++f) values.push_back(s.value(group + QString::number(f)).toString());
    }
    // Walks the values in the order they were read, so both loop pairs must nest alike. With 78
    // fields a display (858 / 11), field 5 of display 2 is value 2 * 78 + 5 = 161.
    size_t i = 0;
    for (int d = 0; d < 11; ++d) {
      const QString group = QStringLiteral("Displays/") + QString::fromLatin1(DisplayName(d)) + QStringLiteral("/Item");
      for (int f = 0; f < kFieldCount; ++f) s.setValue(group + QString::number(f), values[i++]);
    }
    s.setValue(QStringLiteral("Setup/Installed"), 1);
    // Forces the write inside the timed part; otherwise it would wait for the destructor, and the
    // status below could not show a failed write.
    s.sync();
    if (s.status() != QSettings::NoError) state.SkipWithError("not written");
  }
}

// The order list edited on its page at cost level 3 (55 fields) and saved;
// nobody runs to be signalled.
void SaveDisplayOurs(benchmark::State& state) {
  CConfigDisplaysModel::Ports ports = CConfigDisplaysModel::Ports::Default();
  ports.costLevel = [] { return 3; };
  for (auto _ : state) {
    Restore(state);
    // Restore has restarted the clock, so it is stopped again while the model is made, opened and
    // edited: only SaveDisplay is timed.
    state.PauseTiming();
    CConfigDisplaysModel model(ports);
    model.Open(kOrderList);
    model.SetWidth(model.Entry(0).m_width + 1);
    state.ResumeTiming();
    if (!model.SaveDisplay(kOrderList)) state.SkipWithError("not saved");
  }
}

void SaveDisplayQSettings(benchmark::State& state) {
  // The same values the page writes, formatted beforehand.
  std::vector<std::pair<QString, QString>> values;
  {
    // Read from the template because g_file may not exist before the first Restore.
    settings::SetSettingsFile(g_template);
    CConfigDisplaysModel::Ports ports;
    ports.costLevel = [] { return 3; };
    CConfigDisplaysModel model(ports);
    model.Open(kOrderList);
    for (int row = 0; row < model.RowCount(); ++row) {
      const CFieldInfo& e = model.Entry(row);
      // Keyed by the entry's field number, not by its row in the model.
      values.emplace_back(QStringLiteral("Displays/Order List/Item") + QString::number(e.m_field),
                          FormatLayoutValue(e.Value()).ToQString());
    }
    // The settings file is shared by all passes; left on the template, later saves by our side
    // would change what Restore copies.
    settings::SetSettingsFile(g_file);
  }
  for (auto _ : state) {
    Restore(state);
    QSettings s(g_file, QSettings::IniFormat);
    for (const auto& [key, value] : values) s.setValue(key, value);
    s.sync();
    if (s.status() != QSettings::NoError) state.SkipWithError("not written");
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  g_template = dir.filePath(QStringLiteral("installed.ini"));
  g_file = dir.filePath(QStringLiteral("Quintar 32.ini"));
  MakeTemplate();

  using Fn = void (*)(benchmark::State&);
  const std::pair<const char*, Fn> passes[] = {{"FirstRun/ours", FirstRunOurs},
                                               {"FirstRun/qsettings", FirstRunQSettings},
                                               {"SaveDisplay/ours", SaveDisplayOurs},
                                               {"SaveDisplay/qsettings", SaveDisplayQSettings}};
  // Registered without a fixed iteration count, unlike RegisterPass, so a repetition may loop
  // several times; that is why the restore sits inside each loop.
  for (const auto& [name, fn] : passes)
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseRealTime();
  bench::MedianReporter reporter;
  bench::RunInterleaved(argc, argv, 7, reporter);
  for (const char* what : {"FirstRun", "SaveDisplay"}) {
    const double ours = reporter.Time(std::string(what) + "/ours");
    const double peer = reporter.Time(std::string(what) + "/qsettings");
    // Time gives 0 for a benchmark left out on the command line, and then no ratio is printed.
    // Lower is better here: 6 ms against 4 ms prints 1.50.
    if (ours > 0 && peer > 0) std::printf("%s ours / qsettings: %.2f (goal at most 2)\n", what, ours / peer);
  }
  return 0;
}
