#include "numparse.h"

#include <locale.h>
#include <cerrno>
#include <cstdlib>

namespace numparse {
namespace {
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}
}  // namespace

double ToDouble(const char* s) {
  if (!s) return 0.0;
  return strtod_l(s, nullptr, CLocale());
}

long ToLong(const char* s) {
  if (!s) return 0;
  return strtol(s, nullptr, 10);  // integer parsing ignores the locale's decimal point
}

bool ReadsWholeLong(const char* s) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  strtol(s, &end, 10);
  return errno != ERANGE && end != s && *end == '\0';
}

bool ReadsWholeDouble(const char* s) {
  if (!s || !*s) return false;
  char* end = nullptr;
  errno = 0;
  strtod_l(s, &end, CLocale());
  return errno != ERANGE && end != s && *end == '\0';
}
}  // namespace numparse
