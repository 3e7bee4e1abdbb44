// Fuzz target: any bytes at all applied as a whole update file, the way the
// host exchange applies one (section marks, any table number, section after
// section, each table's own import). The import ends with a result, never
// out of bounds, in a loop or a crash, and counts no section without a mark.
// Every input starts from an empty database folder of its own. The same
// bytes are then read as the order program's work file by its idle import
// (file heads, section heads, the resume position), step after step, which
// must come to rest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "idleimport.h"
#include "msgbox.h"
#include "recmgr.h"
#include "updateimport.h"

namespace {

namespace fs = std::filesystem;

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "updatefile_fuzz: %s\n", what);
  std::abort();
}

// A scratch database folder, the current directory for the whole run, with
// the settings file in it; removed at the end. In memory where the machine
// has a memory file system: the many syncs of making and closing tables
// would otherwise take most of the time.
struct Scratch {
  fs::path dir;
  Scratch() {
    std::string tmpl =
        fs::is_directory("/dev/shm") ? "/dev/shm/quintar-updatefuzz-XXXXXX" : "/tmp/quintar-updatefuzz-XXXXXX";
    Check(mkdtemp(tmpl.data()) != nullptr, "no scratch folder");
    dir = tmpl;
    fs::current_path(dir);
    setenv("QUINTAR_SETTINGS_FILE", (dir / "settings.ini").c_str(), 1);
    std::atexit([] { Remove(); });
  }
  static void Remove() {
    RecMgrStop();
    std::error_code ec;
    fs::remove_all(Get().dir, ec);
  }
  static Scratch& Get();
  // Empties the folder for the next input.
  void Clear() {
    RecMgrStop();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    fs::create_directory(dir / "TEMP");
    fs::create_directory(dir / "DBTEXT");
  }
};

Scratch& Scratch::Get() {
  static Scratch* s = new Scratch;
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Scratch& scratch = Scratch::Get();
  scratch.Clear();
  std::ofstream("UPDATES.TXT", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const updateimport::Result r = updateimport::ImportFile("UPDATES.TXT");
  int marks = 0;
  for (size_t i = 0; i < size; ++i) marks += data[i] == 0xFF;
  Check(r.sections <= marks, "a section without a mark was counted");
  Check(r.ok || !r.errors.empty(), "a failed import with no message");

  // The idle import over the same bytes, from the start of the work file.
  scratch.Clear();
  msgbox::SetHandler([](const msgbox::Request& request) { return msgbox::FirstButton(request.buttons); });
  std::ofstream(CIdleImport::kWorkFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<CString> queue;
  CIdleImportPorts ports;
  ports.hasUnreadMail = [] { return false; };
  {
    CIdleImport idle("Generic", queue, ports);
    idle.Continue();
    // Every step reads at least a byte of the file or ends a table's slice,
    // so the steps are bounded by the bytes.
    size_t steps = 0;
    while (idle.Step()) Check(++steps <= 4 * size + 16, "the idle import does not come to rest");
  }
  msgbox::SetHandler({});
  return 0;
}
