/*
 * Works out which weekdays a route serves a ship-to and builds a header's dates on them.
 * CRouteDays reads the route records into seven flags; NextDeliveryDate walks those flags from
 * tomorrow on, and DefaultHeaderDate falls back to a day from now when it finds nothing. The two
 * date checks ask the user through message boxes and return whether the date may stand.
 */
#include "headerrules.h"

#include <ctime>

#include "custside.h"
#include "headertables.h"
#include "msgbox.h"

namespace {

constexpr qclock::Time kDay = 86400;
// Dates this many whole hours ahead pass without the question.
constexpr qclock::Time kQuietHours = 480;

// A time that cannot be converted counts as Sunday (0).
int LocalWeekday(qclock::Time t) {
  std::tm tm{};
  return qclock::ToLocal(t, tm) ? tm.tm_wday : 0;
}

}  // namespace

int NextDeliveryDate(const CString& customer, const CString& shipToCode, qclock::Time* date) {
  vitrel::CRouteDays days;
  days.Load(customer, shipToCode);
  const qclock::Time now = qclock::Now();
  const int today = LocalWeekday(now);
  // On a Friday (5) with Monday (1) as the route day, k = 3 gives (5 + 3) % 7 = 1, so the date is
  // now plus three days. k = 7 comes back to today's weekday.
  for (int k = 1; k <= 7; ++k)
    if (days.Day((today + k) % 7)) {
      if (date) *date = now + k * kDay;
      return 1;
    }
  return 0;
}

namespace vitrel {

void CRouteDays::Load(const CString& customer, const CString& shipToCode) {
  // Cleared first, so a reused object keeps no days of an earlier customer when the table cannot
  // be opened or holds no record.
  for (bool& d : m_days) d = false;
  CCustRteDB db;
  if (db.Open() != 0) return;
  CCustRte r;
  int status = db.GetFirstForShipTo(r, customer, shipToCode);
  if (status != 0) status = db.GetFirstForCustomer(r, customer);
  if (status != 0) return;
  // After the fallback this code differs from the one asked for. The loop stops at the first
  // record of another ship-to, so the days of two ship-tos never mix.
  const CString code = r.ShipToCode;
  for (; status == 0 && r.CustomerNumber == customer && r.ShipToCode == code; status = db.GetNextRecord(r))
    if (r.Weekday >= 0 && r.Weekday < 7) m_days[r.Weekday] = true;
}

bool CRouteDays::IsRouteDate(qclock::Time t) const { return Day(LocalWeekday(t)); }

bool CRouteDays::Any() const {
  for (bool d : m_days)
    if (d) return true;
  return false;
}

CHdrShipTo DefaultShipTo(const CString& customer, bool customerFound) {
  CHdrShipTo shipTo;
  CCustShipToDB shipTos;
  CCustShipTo first;
  if (shipTos.Open() == 0 && shipTos.GetFirstForCustomer(first, customer) == 0)
    shipTo = {first.ShipToCode, first.GetAddress()};
  else if (customerFound)
    shipTo.Address.Name = "SAME";
  return shipTo;
}

qclock::Time DefaultHeaderDate(const CString& customer, const CString& shipToCode) {
  qclock::Time date = 0;
  if (!NextDeliveryDate(customer, shipToCode, &date)) date = qclock::Now() + kDay;
  return date;
}

qclock::Time DayStart(int year, int month, int day) { return qclock::FromLocal(year, month, day, 0, 0, 0); }

qclock::Time WithDay(qclock::Time t, int year, int month, int day) {
  std::tm tm{};
  // Without a convertible time of day, the new day starts at 00:00.
  if (!qclock::ToLocal(t, tm)) tm = {};
  return qclock::FromLocal(year, month, day, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

qclock::Time EarliestHeaderDate() {
  std::tm today{};
  qclock::ToLocal(qclock::Now(), today);
  const int offset = ControlInt("R_CONTROL.SHIPDT_OFFSET", 1);
  return DayStart(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday) + offset * kDay;
}

bool DateNotTooEarly(qclock::Time date, const char* format, const CString& caption) {
  const qclock::Time earliest = EarliestHeaderDate();
  // A day-saving change can move "today plus n days" off midnight: the
  // earliest day counts whole.
  const std::string shown = qclock::FormatLocal(earliest, "%x");
  if (date >= earliest || qclock::FormatLocal(date, "%x") == shown) return true;
  msgbox::Show(CString::Formatted(format, shown.c_str()), msgbox::Buttons::Ok, msgbox::Icon::Warning, caption);
  return false;
}

bool FarDateConfirmed(qclock::Time date, const char* format, const CString& caption) {
  // The division drops the started hour: 480 hours 59 minutes still pass, 481 hours ask. Past
  // dates give a negative count and pass. The "20" below is 480 / 24 in days and must change with
  // kQuietHours.
  if ((date - qclock::Now()) / 3600 <= kQuietHours) return true;
  return msgbox::Show(CString::Formatted(format, qclock::FormatLocal(date, "%x").c_str(), "20"), msgbox::Buttons::YesNo,
                      msgbox::Icon::Question, caption) == msgbox::IdYes;
}

}  // namespace vitrel
