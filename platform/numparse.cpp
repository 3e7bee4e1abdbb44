/*
 * Reads numbers from C strings, decimals through one fixed C locale, so a process locale with a
 * decimal comma cannot change the result. ParseInt trims blanks and lets ReadsWholeLong check the
 * text before it converts.
 */
#include "numparse.h"

#include <locale.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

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
  // strtol leaves errno alone on success, so an ERANGE left by an earlier call would make a good
  // number fail.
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

bool ParseInt(const char* s, int& out) {
  if (!s) return false;
  std::string text(s);
  // Blanks around the number are fine.
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  text.erase(0, first);
  // This checks only the range of long: where long has 64 bits, 3000000000 passes here and the int
  // bounds below refuse it.
  if (!ReadsWholeLong(text.c_str())) return false;
  const long value = strtol(text.c_str(), nullptr, 10);
  if (value < INT_MIN || value > INT_MAX) return false;
  out = static_cast<int>(value);
  return true;
}
}  // namespace numparse
