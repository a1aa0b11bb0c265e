#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// A one-line progress bar with the worker's status text, redrawn in place on standard error. It draws nothing
// unless enabled (standard error is a terminal), so the same calls serve pipes and logs. Changes arriving in quick
// succession are drawn together, a moment later, so the line always ends up showing the latest state without
// flooding the terminal. Needs an event loop on its thread for those later draws.
class ProgressLine
{
public:
    ProgressLine(bool enabled, int columns);
    ~ProgressLine();

    void setRange(int minimum, int maximum);
    void setValue(int value);
    void setStatus(const QString& status);
    // Erases the line so that other text can be printed; the next change draws it again.
    void clear();

    // The line for a terminal of `columns` characters, without the carriage return and erase sequence.
    static QString render(int minimum, int maximum, int value, const QString& status, int columns);

private:
    void changed();
    void draw();

    bool m_enabled;
    int m_columns;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
    QString m_status;
    bool m_shown = false;
    QElapsedTimer m_sinceDraw;
    QTimer m_pending;
};
