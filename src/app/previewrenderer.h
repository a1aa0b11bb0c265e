#pragma once

#include "app/previewcomposer.h"

#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

// Draws preview pictures on a thread of its own, one at a time. A request made while another is being drawn
// replaces any request still waiting, and a picture that is out of date by the time it is done is not delivered:
// only the latest request ever shows. A picture still being drawn stops between pages once a newer request waits.
class PreviewRenderer : public QObject
{
    Q_OBJECT
public:
    explicit PreviewRenderer(QObject* parent = nullptr);
    ~PreviewRenderer() override;

    // Queues the job; returns its number, which the picture is delivered with.
    std::uint64_t request(PreviewJob job);
    // Forgets the waiting request and every picture still to come.
    void cancel();
    // True from a request until its picture was delivered or cancelled.
    bool busy() const { return m_busy; }

    // While held, requests wait (the latest replacing the others) until release(); a picture already being drawn
    // is finished.
    void hold();
    void release();

    // Pictures the thread has drawn to the end, delivered or not.
    int composedCount() const;

signals:
    void pictureReady(std::uint64_t number, const PreviewPicture& picture);

private:
    void run();
    void deliver(std::uint64_t number, const PreviewPicture& picture);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<PreviewJob> m_waiting;
    std::uint64_t m_waitingNumber = 0;
    std::uint64_t m_latest = 0; // the newest request made (or cancelled); touched under the mutex
    bool m_held = false;
    bool m_stopping = false;
    int m_composed = 0;
    bool m_busy = false; // interface thread only
    std::thread m_thread;
};
