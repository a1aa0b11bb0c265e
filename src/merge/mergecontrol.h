#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// Holds a merge worker at its safe points: paused, held while a stop question is open, or stopped. Every
// method may be called from any thread.
class MergeControl
{
public:
    void pause();
    void resume();
    // Keeps the worker at its next safe point until release(), whatever pause/resume do meanwhile.
    void hold();
    void release();
    // Ends the worker at its next safe point, also while it is paused or held.
    void requestStop();
    bool stopRequested() const;
    bool isPaused() const;

    // Called by the worker between steps: waits while paused or held; returns false when it must stop.
    bool checkpoint();

    // Whether the worker is waiting at a checkpoint now, so that it makes no progress until it is let go. After
    // pause() or hold(), the interface may wait for it (with a bound: the worker may be busy in a long step,
    // or already past its last checkpoint).
    bool workerWaits() const;
    bool waitUntilWorkerWaits(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_paused = false;
    int m_holds = 0;
    bool m_stop = false;
    int m_waiting = 0;
};
