/*
 * Converts an entry's Modified time between seconds since the epoch and day/month/year text,
 * reading and writing both through local time. formatModified writes the text and parseModified
 * reads it back, handing out the caller's fallback for text it cannot read.
 */
#include "modifiedtime.h"

#include <QDateTime>
#include <QRegularExpression>

std::int64_t defaultModifiedTime()
{
    // The date and time are fixed in local time, so the number of seconds returned depends on the
    // machine's time zone.
    return QDateTime(QDate(2000, 1, 1), QTime(1, 1, 1), Qt::LocalTime).toSecsSinceEpoch();
}

QString formatModified(std::int64_t time)
{
    const QDateTime when = QDateTime::fromSecsSinceEpoch(time, Qt::LocalTime);
    if (!when.isValid())
        return {};
    const QDate date = when.date();
    const QTime clock = when.time();
    // The hour stays on a 24-hour clock and the marker is added anyway. For example, 13:05:00 is
    // written as "13:05:00 PM", and parseModified leaves an hour of 12 or more untouched when it
    // sees PM.
    return QString::asprintf("%02d/%02d/%04d %02d:%02d:%02d %s", date.day(), date.month(), date.year(), clock.hour(),
                             clock.minute(), clock.second(), clock.hour() < 12 ? "AM" : "PM");
}

std::int64_t parseModified(const QString& text, std::int64_t fallback)
{
    // The date is day/month/year with up to six year digits. The time is optional, its seconds and
    // marker are optional too, and the marker may be in any case. The pattern is static, so it is
    // compiled only once.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{1,6})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*(AM|PM)?)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return fallback;
    const int day = match.captured(1).toInt();
    const int month = match.captured(2).toInt();
    const int year = match.captured(3).toInt();
    // Missing time parts count as zero, so "5/3/2020" reads as midnight.
    int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    // Written times carry a 24-hour clock and the marker; the marker only matters for a 12-hour clock typed by
    // hand ("01:30:00 PM").
    const QString marker = match.captured(7).toUpper();
    if (marker == QLatin1String("PM") && hour < 12)
        hour += 12;
    else if (marker == QLatin1String("AM") && hour == 12)
        hour = 0;

    // This check runs before any date check, so "31/2/1850" gives 0 rather than fallback.
    if (year < 1900)
        return 0;
    const QDate date(year, month, day);
    const QTime clock(hour, minute, second);
    if (!date.isValid() || !clock.isValid())
        return fallback;
    const QDateTime when(date, clock, Qt::LocalTime);
    if (!when.isValid())
        return fallback;
    return when.toSecsSinceEpoch();
}
