#pragma once

#include <QObject>
#include <QTimer>

// Turns Ctrl-C (and a polite kill) into a request the program can honour at a safe point: the signal handler
// only sets a flag, and a timer on the owning thread turns that flag into interrupted(). A second Ctrl-C while
// the first is still being honoured ends the process at once, as people expect of a stuck program.
//
// One instance at a time; the previous handlers come back when it is destroyed.
class InterruptWatch : public QObject
{
    Q_OBJECT
public:
    explicit InterruptWatch(QObject* parent = nullptr);
    ~InterruptWatch() override;

    // Whether an interrupt arrived; safe to ask from any thread, also before the event loop runs.
    static bool interrupted();

signals:
    // Emitted once, on the thread that owns the watch, after the first interrupt.
    void interruptRequested();

private:
    QTimer m_poll;
    bool m_reported = false;
};
