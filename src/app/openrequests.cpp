/*
 * Queues the paths it is asked to open and raises the window. The queue is handed to the window's
 * add-files path only when no modal widget is active and the AddFiles command is enabled. An event
 * filter on the window tries again once a dialog stops blocking it.
 */
#include "app/openrequests.h"

#include "app/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

OpenRequests::OpenRequests(MainWindow& window, QObject* parent) : QObject(parent), m_window(&window)
{
    window.installEventFilter(this);
}

void OpenRequests::open(const QStringList& paths)
{
    // m_window is a QPointer, so it is null once the window is destroyed; requests are then
    // dropped.
    if (!m_window)
        return;
    m_pending += paths;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    addPending();
}

bool OpenRequests::eventFilter(QObject* watched, QEvent* event)
{
    // The window is unblocked while the dialog that blocked it is still closing; the files go in once it has.
    if (watched == m_window && event->type() == QEvent::WindowUnblocked && !m_pending.isEmpty())
        QTimer::singleShot(0, this, &OpenRequests::addPending);
    return QObject::eventFilter(watched, event);
}

void OpenRequests::addPending()
{
    if (!m_window || m_pending.isEmpty() || QApplication::activeModalWidget() ||
        !m_window->commandFlags()[CommandFlag::AddFiles])
        return;
    // The queue is emptied before the files are added, so a request that arrives during the add
    // lands in a fresh queue for a later attempt.
    const QStringList paths = std::exchange(m_pending, {});
    m_window->addChosenFiles(paths);
}
