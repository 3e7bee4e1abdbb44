// The rules that the order header and the pickup header share: the route
// days of a customer's ship-to and the next delivery day they give, the
// ship-to a new header proposes, and the two checks of a header's date.
#pragma once

#include "address.h"
#include "clock.h"
#include "cstring.h"

// A header's ship-to (the pickup's pickup-from): a predefined ship-to's code
// (empty for a typed one) and the address.
struct CHdrShipTo {
  CString Code;
  CAddress Address;
};

// The ship date proposed from the customer's route days: the next route day
// after today at the current time of day (today itself never, so a customer
// served only on today's weekday gets a week ahead). 1 with *date set, or 0
// and *date untouched when the customer has no route days.
int NextDeliveryDate(const CString& customer, const CString& shipToCode, qclock::Time* date);

namespace vitrel {

// The weekdays on which a customer's route serves a ship-to, Sunday first;
// when that ship-to has none, those of the customer's first ship-to that
// has route days. An unreadable CUSTRTE.DB gives none.
class CRouteDays {
 public:
  void Load(const CString& customer, const CString& shipToCode);
  bool Day(int weekday) const { return weekday >= 0 && weekday < 7 && m_days[weekday]; }
  // A date is a route date when its local weekday is a route day.
  bool IsRouteDate(qclock::Time t) const;
  bool Any() const;

 private:
  bool m_days[7] = {};
};

// The ship-to a new header proposes: the customer's first predefined ship-to
// (the lowest code); else, for a customer that CUST.DB holds, no code and the
// name "SAME"; else nothing.
CHdrShipTo DefaultShipTo(const CString& customer, bool customerFound);

// The proposed date of a new header: the next delivery day, else now plus a
// day.
qclock::Time DefaultHeaderDate(const CString& customer, const CString& shipToCode);

// A day picked in a calendar: that day at 00:00 local time. A day set in a
// date field: that day at t's time of day.
qclock::Time DayStart(int year, int month, int day);
qclock::Time WithDay(qclock::Time t, int year, int month, int day);

// The earliest date a header may carry: today at 00:00 plus the days of
// R_CONTROL.SHIPDT_OFFSET (1 when CONTROL.DB or the key is missing; 0 allows
// today).
qclock::Time EarliestHeaderDate();

// A date before the earliest date shows `format` (one %s: the earliest date
// in the locale's short form) with the exclamation icon under `caption`, and
// answers false. A date on the earliest day passes at any time of that day.
bool DateNotTooEarly(qclock::Time date, const char* format, const CString& caption);

// A date 481 hours or more ahead of now asks `format` (%s the date, %s
// "20"), Yes/No; true when the date may stand.
bool FarDateConfirmed(qclock::Time date, const char* format, const CString& caption);

}  // namespace vitrel
