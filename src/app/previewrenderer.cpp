/*
 * Runs composePreview on one worker thread, started in the constructor and joined in the
 * destructor. request stores a single waiting job under the mutex and raises m_latest. The worker
 * takes that job and draws it with a check that gives up once m_latest has moved on. It then
 * queues delivery to the interface thread, which checks the number again before emitting
 * pictureReady. cancel and the destructor raise m_latest too, so any picture still being drawn
 * becomes outdated.
 */
#include "app/previewrenderer.h"

#include <QMetaObject>

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent)
{
    m_thread = std::thread([this] { run(); });
}

PreviewRenderer::~PreviewRenderer()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_waiting.reset();
        // Raising the number makes a picture being drawn stop at its next page check, so join does
        // not wait for the whole job.
        ++m_latest;
    }
    m_wake.notify_all();
    m_thread.join();
}

std::uint64_t PreviewRenderer::request(PreviewJob job)
{
    std::uint64_t number = 0;
    {
        std::lock_guard lock(m_mutex);
        number = ++m_latest;
        m_waiting = std::move(job);
        m_waitingNumber = number;
    }
    m_busy = true;
    m_wake.notify_all();
    return number;
}

void PreviewRenderer::cancel()
{
    {
        std::lock_guard lock(m_mutex);
        m_waiting.reset();
        ++m_latest;
    }
    m_busy = false;
}

void PreviewRenderer::hold()
{
    std::lock_guard lock(m_mutex);
    m_held = true;
}

void PreviewRenderer::release()
{
    {
        std::lock_guard lock(m_mutex);
        m_held = false;
    }
    m_wake.notify_all();
}

int PreviewRenderer::composedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_composed;
}

void PreviewRenderer::run()
{
    for (;;) {
        PreviewJob job;
        std::uint64_t number = 0;
        {
            std::unique_lock lock(m_mutex);
            // A held renderer leaves the job waiting; stopping still ends the thread while held.
            m_wake.wait(lock, [this] { return m_stopping || (m_waiting && !m_held); });
            if (m_stopping)
                return;
            job = std::move(*m_waiting);
            m_waiting.reset();
            number = m_waitingNumber;
        }
        const auto outdated = [this, number] {
            std::lock_guard lock(m_mutex);
            return m_stopping || number != m_latest;
        };
        PreviewPicture picture = composePreview(job, outdated);
        {
            std::lock_guard lock(m_mutex);
            if (!picture.canvas.isNull())
                ++m_composed;
            if (m_stopping || number != m_latest || picture.canvas.isNull())
                continue;
        }
        // Queued to the interface thread; dropped there if this object is gone by then.
        QMetaObject::invokeMethod(this, [this, number, picture] { deliver(number, picture); }, Qt::QueuedConnection);
    }
}

void PreviewRenderer::deliver(std::uint64_t number, const PreviewPicture& picture)
{
    {
        std::lock_guard lock(m_mutex);
        // Checked again here because a request made after the worker's own check also makes this
        // picture stale.
        if (number != m_latest)
            return;
    }
    m_busy = false;
    emit pictureReady(number, picture);
}
