/*
 * A drop-only table that takes local files dropped from outside and emits their paths. Data that
 * carries no local file is refused at enter, move and drop alike, so no drop is offered where
 * nothing would be added.
 */
#include "controls/mylistctrl.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

CMyListCtrl::CMyListCtrl(QWidget* parent) : QTableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // No row indicator, since dropped files are not placed at a row.
    setDropIndicatorShown(false);
}

QStringList CMyListCtrl::droppedPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

void CMyListCtrl::dragEnterEvent(QDragEnterEvent* event)
{
    if (droppedPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    // Copy, so the source never removes the dropped files.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CMyListCtrl::dragMoveEvent(QDragMoveEvent* event)
{
    if (droppedPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CMyListCtrl::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The paths keep the order they had in the dropped data.
    emit filesDropped(paths);
}
