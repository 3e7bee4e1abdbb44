#include "numparse.h"

#include <locale.h>
#include <cctype>
#include <cerrno>
#include <climits>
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

bool ParseInt(const char* s, int& out) {
  if (!s) return false;
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  const char* digits = *s == '+' || *s == '-' ? s + 1 : s;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;  // strtol would skip more blanks
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(s, &end, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return false;
  while (std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0') return false;
  out = static_cast<int>(value);
  return true;
}
}  // namespace numparse
