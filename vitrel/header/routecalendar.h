// The date controls of the header dialogs: a time as a local date, and the
// calendar's route days drawn bold.
#pragma once

#include <QDate>
#include <QPoint>
#include <QSize>
#include <functional>

#include "clock.h"
#include "headerrules.h"

class QCalendarWidget;
class QPushButton;
class QWidget;

namespace vitrel {
// The local date of t; an invalid date for a time that has none.
QDate LocalDate(qclock::Time t);
// The headers' calendar: Sunday first, no week numbers, hidden until its
// button ("\/", which the Enter key never presses) pops it up over the
// dialog; it is not part of the layout.
QCalendarWidget* NewRouteCalendar(QWidget* parent);
QPushButton* NewCalendarButton(QWidget* parent);
// Every day on the calendar's page (the month shown and the days of its
// neighbours around it) is bold when it is a route date, else plain.
void MarkRouteDays(QCalendarWidget* calendar, const CRouteDays& days);
// Pops the calendar up on the date's day (no pick of the user's: its
// selection change is not reported), its route days marked, where `place`
// puts a calendar of that size, kept inside its parent, above its siblings
// and with the focus.
void PopUpCalendar(QCalendarWidget* calendar, qclock::Time date, const CRouteDays& days,
                   const std::function<QPoint(const QSize&)>& place);
}  // namespace vitrel
