// demosetup <folder>: makes the demo profile in <folder> (its settings file
// and database) unless a complete one is there already.
#include <cstdio>

#include "demosetup.h"

int main(int argc, char** argv) {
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
