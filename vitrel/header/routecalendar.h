// The date controls of the header dialogs: a time as a local date, and the
// calendar's route days drawn bold.
#pragma once

#include <QDate>

#include "clock.h"
#include "headerrules.h"

class QCalendarWidget;

namespace vitrel {
// The local date of t; an invalid date for a time that has none.
QDate LocalDate(qclock::Time t);
// Every day on the calendar's page (the month shown and the days of its
// neighbours around it) is bold when it is a route date, else plain.
void MarkRouteDays(QCalendarWidget* calendar, const CRouteDays& days);
}  // namespace vitrel
