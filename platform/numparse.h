// Number parsing in the C locale (Qt sets the process locale; it must never
// reach strtod).
#pragma once
#include <cstdint>

namespace numparse {
// Like atof/atol: leading white space skipped, parse stops at the first
// character that does not belong; 0 when there is no number.
double ToDouble(const char* s);
long ToLong(const char* s);
// Whether the whole text reads as one base-10 integer (as strtol reads it)
// or one decimal number (strtod in the C locale), without a range error.
// A text that reads nothing ("", "-", ".") is not whole.
bool ReadsWholeLong(const char* s);
bool ReadsWholeDouble(const char* s);
// A whole number and nothing else: optional white space, an optional sign,
// digits, optional white space. false (out unchanged) for anything else and
// for a number outside int.
bool ParseInt(const char* s, int& out);
}  // namespace numparse
