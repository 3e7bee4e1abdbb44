// The exported-symbol check of the shared libraries: each shows only its
// C-linkage functions.
#pragma once

#include <set>
#include <string>

namespace testsupport {

// The names a shared library exports: its defined dynamic symbols, as nm
// reads them. Each must be a function; data it shows fails the test, as does
// a file nm cannot read.
std::set<std::string> ExportedFunctions(const std::string& libraryFile);

}  // namespace testsupport
