/*
 * Builds the pop-up calendar of the header dialogs and draws its route days bold. PopUpCalendar
 * sets the day and page silently, marks the page, then sizes, places and shows the widget.
 */
#include "routecalendar.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <algorithm>
#include <ctime>

namespace vitrel {

QDate LocalDate(qclock::Time t) {
  std::tm tm{};
  if (!qclock::ToLocal(t, tm)) return {};
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

QCalendarWidget* NewRouteCalendar(QWidget* parent) {
  auto* calendar = new QCalendarWidget(parent);
  calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendar->setFirstDayOfWeek(Qt::Sunday);
  calendar->setAutoFillBackground(true);
  calendar->hide();
  return calendar;
}

QPushButton* NewCalendarButton(QWidget* parent) {
  auto* button = new QPushButton(QStringLiteral("\\/"), parent);
  button->setAutoDefault(false);
  button->setFixedWidth(QFontMetrics(button->font()).horizontalAdvance(QStringLiteral("\\/")) + 20);
  return button;
}

void MarkRouteDays(QCalendarWidget* calendar, const CRouteDays& days) {
  const QDate first(calendar->yearShown(), calendar->monthShown(), 1);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  const QTextCharFormat plain;
  // The page shows six weeks and starts at most seven days before the first. For a 28-day month it
  // can end 13 days after the next first, which the 14 here covers.
  for (QDate d = first.addDays(-7); d <= first.addMonths(1).addDays(14); d = d.addDays(1)) {
    // Noon: a day-saving change never moves it into another day.
    const qclock::Time noon = qclock::FromLocal(d.year(), d.month(), d.day(), 12, 0, 0);
    // Plain is written too, to clear bold left by the route days of an earlier call.
    calendar->setDateTextFormat(d, days.IsRouteDate(noon) ? bold : plain);
  }
}

void PopUpCalendar(QCalendarWidget* calendar, qclock::Time date, const CRouteDays& days,
                   const std::function<QPoint(const QSize&)>& place) {
  {
    const QSignalBlocker quiet(calendar);
    const QDate d = LocalDate(date);
    calendar->setSelectedDate(d);
    calendar->setCurrentPage(d.year(), d.month());
  }
  // The page change above was not reported, so the new page must be marked here.
  MarkRouteDays(calendar, days);
  calendar->adjustSize();
  QPoint at = place(calendar->size());
  if (const QWidget* parent = calendar->parentWidget()) {
    // In a parent 400 high, a calendar 250 high asked for at 300 moves to 150. If it is larger
    // than the parent, the outer max keeps its top left corner visible.
    at.setY(std::max(0, std::min(at.y(), parent->height() - calendar->height())));
    at.setX(std::max(0, std::min(at.x(), parent->width() - calendar->width())));
  }
  calendar->move(at);
  calendar->show();
  calendar->raise();
  calendar->setFocus();
}

}  // namespace vitrel
