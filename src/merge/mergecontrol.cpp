/*
 * A pause, hold and stop gate shared by the interface thread and the merge worker. Every change
 * happens under one mutex and wakes every waiter on one condition variable. Holds are counted, so
 * each hold needs its own release. The worker blocks in checkpoint until it is neither paused nor
 * held, or a stop is asked, and m_waiting lets the interface see that it has parked.
 */
#include "mergecontrol.h"

void MergeControl::pause()
{
    std::lock_guard lock(m_mutex);
    m_paused = true;
    m_changed.notify_all();
}

void MergeControl::resume()
{
    std::lock_guard lock(m_mutex);
    m_paused = false;
    m_changed.notify_all();
}

void MergeControl::hold()
{
    std::lock_guard lock(m_mutex);
    ++m_holds;
    m_changed.notify_all();
}

void MergeControl::release()
{
    std::lock_guard lock(m_mutex);
    // Extra releases are ignored, so the count never goes below zero.
    if (m_holds > 0)
        --m_holds;
    m_changed.notify_all();
}

void MergeControl::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stop = true;
    m_changed.notify_all();
}

bool MergeControl::stopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stop;
}

bool MergeControl::isPaused() const
{
    std::lock_guard lock(m_mutex);
    return m_paused;
}

bool MergeControl::checkpoint()
{
    std::unique_lock lock(m_mutex);
    if (!m_stop && (m_paused || m_holds > 0)) {
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_stop || (!m_paused && m_holds == 0); });
        --m_waiting;
    }
    return !m_stop;
}

bool MergeControl::waitUntilWorkerWaits(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [this] { return m_waiting > 0; });
}

bool MergeControl::workerWaits() const
{
    std::lock_guard lock(m_mutex);
    return m_waiting > 0;
}
