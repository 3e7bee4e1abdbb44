#include "routecalendar.h"

#include <QCalendarWidget>
#include <QTextCharFormat>
#include <ctime>

namespace vitrel {

QDate LocalDate(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void MarkRouteDays(QCalendarWidget* calendar, const CRouteDays& days) {
  const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  const QTextCharFormat plain;
  for (QDate d = first.addDays(-7); d <= first.addMonths(1).addDays(14); d = d.addDays(1)) {
    // Noon: a day-saving change never moves it into another day.
    const qclock::Time noon = qclock::FromLocal(d.year(), d.month(), d.day(), 12, 0, 0);
    calendar->setDateTextFormat(d, days.IsRouteDate(noon) ? bold : plain);
  }
}

}  // namespace vitrel
