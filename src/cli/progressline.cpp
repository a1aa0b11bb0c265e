/*
 * Draws a one-line progress bar on standard error and keeps it to at most one redraw every 80 ms.
 * Each setter stores its value and calls changed(), which draws at once or arms a single-shot
 * timer that later draws whatever values are latest. clear() erases the shown line with a carriage
 * return and an erase-to-end-of-line sequence.
 */
#include "progressline.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int minimumRedrawMs = 80; // thousands of one-page inputs must not flood the terminal

void writeError(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

// Columns below 20 are raised to 20, so render always has room for at least the 10-character bar.
ProgressLine::ProgressLine(bool enabled, int columns) : m_enabled(enabled), m_columns(std::max(columns, 20))
{
    m_pending.setSingleShot(true);
    QObject::connect(&m_pending, &QTimer::timeout, &m_pending, [this] { draw(); });
}

ProgressLine::~ProgressLine()
{
    clear();
}

void ProgressLine::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = minimum;
    changed();
}

void ProgressLine::setValue(int value)
{
    m_value = value;
    changed();
}

void ProgressLine::setStatus(const QString& status)
{
    m_status = status;
    changed();
}

void ProgressLine::clear()
{
    m_pending.stop();
    if (m_enabled && m_shown) {
        writeError(QByteArrayLiteral("\r\x1b[K"));
        m_shown = false;
    }
}

QString ProgressLine::render(int minimum, int maximum, int value, const QString& status, int columns)
{
    const int span = maximum - minimum;
    const double fraction = span > 0 ? std::clamp(double(value - minimum) / span, 0.0, 1.0) : 0.0;
    // Worked example: 80 columns give a 26-wide bar; value 3 in 0..10 is 0.3, so 8.3 rounds down
    // to 8 '#' and the text " 30%".
    const int barWidth = std::clamp(columns / 3, 10, 40);
    const int filled = static_cast<int>(fraction * barWidth + 0.5);
    QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(barWidth - filled, QLatin1Char(' ')) +
                   QStringLiteral("] ") + QStringLiteral("%1%").arg(static_cast<int>(fraction * 100), 3);
    if (!status.isEmpty())
        line += QLatin1Char(' ') + status;
    // The last column stays free: writing into it makes some terminals wrap, and the line would not be redrawn
    // in place.
    if (line.size() > columns - 1)
        line.truncate(columns - 1);
    return line;
}

void ProgressLine::changed()
{
    if (!m_enabled || m_pending.isActive())
        return;
    // An unstarted timer counts as overdue, so the first change draws at once.
    const qint64 since = m_sinceDraw.isValid() ? m_sinceDraw.elapsed() : minimumRedrawMs;
    if (since >= minimumRedrawMs)
        draw();
    else
        m_pending.start(static_cast<int>(minimumRedrawMs - since));
}

void ProgressLine::draw()
{
    if (!m_enabled)
        return;
    m_sinceDraw.start();
    writeError("\r" + render(m_minimum, m_maximum, m_value, m_status, m_columns).toLocal8Bit() + "\x1b[K");
    m_shown = true;
}
