// demosetup --host <folder> <FTP port> <password file>: points the demo's
// communication profile at the demo host.
// demosetup <folder>: makes the demo profile in <folder> (its settings file
// and database) unless a complete one is there already.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "demosetup.h"

int main(int argc, char** argv) {
  // demosetup --host <folder> <FTP port> <password file>
  if (argc == 5 && std::string(argv[1]) == "--host") {
    std::FILE* f = std::fopen(argv[4], "r");
    char line[128] = {};
    if (!f || !std::fgets(line, sizeof line, f)) {
      std::fprintf(stderr, "Cannot read the password file\n");
      if (f) std::fclose(f);
      return 1;
    }
    std::fclose(f);
    std::string password(line);
    while (!password.empty() && (password.back() == '\n' || password.back() == '\r')) password.pop_back();
    const demosetup::Result r = demosetup::PointAtHost(argv[2], std::atoi(argv[3]), password);
    for (const std::string& m : r.messages) std::fprintf(stderr, "%s\n", m.c_str());
    return r.ok ? 0 : 1;
  }
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const demosetup::Result r = demosetup::Make(argv[1], [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  });
  for (const std::string& m : r.messages) std::fprintf(stderr, "%s\n", m.c_str());
  if (r.alreadyThere) std::printf("The demo in %s is complete.\n", argv[1]);
  return r.ok ? 0 : 1;
}
