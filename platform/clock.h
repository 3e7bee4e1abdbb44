// One source of "now" for the whole suite, so tests can pin it, and the
// local-time conversions with the suite's rule that -1 or a negative time is
// "none".
#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace qclock {

using Time = int64_t;  // seconds since the epoch; -1 means none
constexpr Time kNoTime = -1;

Time Now();
// Tests pin the clock; an empty function restores the system clock.
void SetNowForTests(std::function<Time()> now);
// Convenience: pin to a fixed time.
void PinNow(Time t);

// Milliseconds of a steady clock that never goes back: the tick count that
// timers, idle times and activity decay measure with. Only differences
// between two readings mean anything. Tests pin it as they pin Now.
using Ticks = int64_t;
Ticks TickCount();
// An empty function restores the steady clock.
void SetTickCountForTests(std::function<Ticks()> ticks);
void PinTickCount(Ticks t);

// Local time of t; false (and tm untouched) for a negative time.
bool ToLocal(Time t, std::tm& out);
// The time of a local calendar date and time (daylight saving decided by the
// system); kNoTime when the fields do not make a representable time.
Time FromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// strftime of the local time; empty for a negative time.
std::string FormatLocal(Time t, const char* fmt);

}  // namespace qclock
