/*
 * A process-wide counter of interrupts is raised by a signal handler for SIGINT and SIGTERM and
 * polled every 50 ms by the watch's timer, which emits interruptRequested once and then stops
 * polling.
 */
#include "interruptwatch.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> s_interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler may only touch lock-free atomics");

using Handler = void (*)(int);
Handler s_previousInt = SIG_DFL;
Handler s_previousTerm = SIG_DFL;

extern "C" void onInterrupt(int signalNumber)
{
    // fetch_add returns the count before this signal, so the second signal sees 1, restores the
    // default action and raises the signal again, ending the process.
    if (s_interrupts.fetch_add(1) > 0) {
        // Asked twice: stop being polite.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    }
}

} // namespace

InterruptWatch::InterruptWatch(QObject* parent) : QObject(parent)
{
    // Reset so a new watch does not inherit an interrupt seen by an earlier one.
    s_interrupts.store(0);
    s_previousInt = std::signal(SIGINT, onInterrupt);
    s_previousTerm = std::signal(SIGTERM, onInterrupt);
    if (s_previousInt == SIG_ERR)
        s_previousInt = SIG_DFL;
    if (s_previousTerm == SIG_ERR)
        s_previousTerm = SIG_DFL;

    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (!m_reported && interrupted()) {
            m_reported = true;
            m_poll.stop();
            emit interruptRequested();
        }
    });
    m_poll.start();
}

InterruptWatch::~InterruptWatch()
{
    std::signal(SIGINT, s_previousInt);
    std::signal(SIGTERM, s_previousTerm);
}

bool InterruptWatch::interrupted()
{
    return s_interrupts.load() > 0;
}
