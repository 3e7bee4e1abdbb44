/*
 * Reads the time and the tick count from a replaceable function where one is set, otherwise from
 * the system, and converts between Time and local calendar fields. One mutex guards both
 * functions. FormatLocal builds on ToLocal, so a negative time fails in one place.
 */
#include "clock.h"

#include <chrono>
#include <climits>
#include <cstdint>
#include <mutex>

namespace qclock {
namespace {
std::mutex g_mu;
std::function<Time()> g_now;
std::function<Ticks()> g_ticks;
}  // namespace

Time Now() {
  {
    std::lock_guard<std::mutex> lock(g_mu);
    // Runs with g_mu held, so the function must not call back into Now, TickCount or the setters.
    if (g_now) return g_now();
  }
  return static_cast<Time>(std::time(nullptr));
}

void SetNowForTests(std::function<Time()> now) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_now = std::move(now);
}

void PinNow(Time t) {
  SetNowForTests([t] { return t; });
}

Ticks TickCount() {
  {
    std::lock_guard<std::mutex> lock(g_mu);
    if (g_ticks) return g_ticks();
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetTickCountForTests(std::function<Ticks()> ticks) {
  std::lock_guard<std::mutex> lock(g_mu);
  g_ticks = std::move(ticks);
}

void PinTickCount(Ticks t) {
  SetTickCountForTests([t] { return t; });
}

bool ToLocal(Time t, std::tm& out) {
  if (t < 0) return false;
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tmp{};
  if (!localtime_r(&tt, &tmp)) return false;
  out = tmp;
  return true;
}

Time FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // mktime also normalises the fields: 31 April becomes 1 May, not kNoTime.
  tm.tm_isdst = -1;
  std::time_t t = mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return kNoTime;
  // The stored form is 32-bit: a time it cannot hold is no time.
  if (t < 0 || t > INT32_MAX) return kNoTime;
  return static_cast<Time>(t);
}

std::string FormatLocal(Time t, const char* fmt) {
  std::tm tm{};
  if (!ToLocal(t, tm)) return {};
  char buf[256];
  // strftime returns 0 when the text does not fit the 256 bytes, which gives an empty string.
  size_t n = std::strftime(buf, sizeof buf, fmt, &tm);
  return std::string(buf, n);
}

}  // namespace qclock
