/*
 * Makes the file list reorderable by dragging its rows, and lets it take files dropped from
 * outside. startDrag packs the sorted selected rows with rowsData, tagged with the process id and
 * this view's address. On every enter, move and drop, draggedRows unpacks that tag and checks it,
 * so only this list's own drags count as moves. Anything else falls to acceptFiles as a file drop.
 * While rows hover, m_dropLine holds the destination from dropDestination and paintEvent draws a
 * line there. The drop only emits rowsMoveRequested or filesDropped, so whoever listens must
 * change the model.
 */
#include "controls/filetableview.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIODevice>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace {

// MIME type of the row payload; data without it is never taken as a row move.
const QString kRowsFormat = QStringLiteral("application/x-vellumo-list-rows");

} // namespace

FileTableView::FileTableView(QWidget* parent) : QTableView(parent)
{
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // A drag that starts on a selected row carries the selected rows; one on empty space still selects by area.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Move is the default so that a plain drag inside the list reorders rows rather than copying
    // them.
    setDefaultDropAction(Qt::MoveAction);
}

QStringList FileTableView::droppedPaths(const QMimeData* data)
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

void FileTableView::setPlaceholderText(const QString& text)
{
    m_placeholder = text;
    viewport()->update();
}

QMimeData* FileTableView::rowsData(const QList<int>& rows) const
{
    // The data names this list and this process, so that no other list or program takes the rows.
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    // Written as process id, then the view's address, then the rows; draggedRows reads the same
    // types in the same order, so both must change together.
    stream << QCoreApplication::applicationPid() << quint64(quintptr(this)) << rows;
    // The data is created fresh on each call; startDrag hands it straight to the QDrag.
    auto* data = new QMimeData;
    data->setData(kRowsFormat, encoded);
    return data;
}

QList<int> FileTableView::draggedRows(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kRowsFormat) || !model())
        return {};
    QDataStream stream(data->data(kRowsFormat));
    qint64 process = 0;
    quint64 list = 0;
    QList<int> rows;
    stream >> process >> list >> rows;
    // A payload that fails to read, or comes from another process or another view, gives no rows
    // and is treated like any foreign data.
    if (stream.status() != QDataStream::Ok || process != QCoreApplication::applicationPid() ||
        list != quint64(quintptr(this)))
        return {};
    // The list may have changed while the rows were dragged.
    const int count = model()->rowCount();
    // Example: with 5 rows and a payload of {1, 4, 7}, row 7 is removed and {1, 4} is left.
    rows.removeIf([count](int row) { return row < 0 || row >= count; });
    return rows;
}

int FileTableView::dropDestination(const QPoint& viewportPosition) const
{
    const QModelIndex index = indexAt(viewportPosition);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    // Example: row 3 spans y 60 to 79, so its centre is at about 69; a point at y 75 gives 4, and
    // a point at y 65 gives 3.
    return viewportPosition.y() > rect.center().y() ? index.row() + 1 : index.row();
}

void FileTableView::startDrag(Qt::DropActions)
{
    QList<int> rows;
    if (selectionModel()) {
        for (const QModelIndex& index : selectionModel()->selectedRows())
            rows.append(index.row());
    }
    if (rows.isEmpty())
        return;
    // Sorted so that listeners get the rows in list order, whatever order they were selected in.
    std::sort(rows.begin(), rows.end());
    // The rows move when they are dropped (dropEvent): nothing is removed here afterwards, whatever the target
    // says it did with them.
    auto* drag = new QDrag(this);
    drag->setMimeData(rowsData(rows));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

bool FileTableView::acceptFiles(QDropEvent* event)
{
    if (droppedPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    // Files are only ever copied in, so the source keeps them.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void FileTableView::showDropLine(int destination)
{
    // Drag moves arrive for every mouse step, so the view repaints only when the line actually
    // moves.
    if (destination == m_dropLine)
        return;
    m_dropLine = destination;
    viewport()->update();
}

void FileTableView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!draggedRows(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        showDropLine(dropDestination(event->position().toPoint()));
        return;
    }
    acceptFiles(event);
}

void FileTableView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!draggedRows(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const QPoint position = event->position().toPoint();
        showDropLine(dropDestination(position));
        // Near the top or the bottom the list scrolls, so that rows can be taken to any place.
        const int margin = autoScrollMargin();
        if (position.y() < margin || position.y() > viewport()->height() - margin)
            startAutoScroll();
        return;
    }
    acceptFiles(event);
}

void FileTableView::dragLeaveEvent(QDragLeaveEvent* event)
{
    // -1 hides the line.
    showDropLine(-1);
    QTableView::dragLeaveEvent(event);
}

void FileTableView::dropEvent(QDropEvent* event)
{
    showDropLine(-1);
    // Clears the auto-scroll that dragMoveEvent may have started and resets the view's drag state
    // before any signal runs.
    stopAutoScroll();
    setState(NoState);
    const QList<int> rows = draggedRows(event->mimeData());
    if (!rows.isEmpty()) {
        const int destination = dropDestination(event->position().toPoint());
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // Both rows and destination use the row numbers from before the move.
        emit rowsMoveRequested(rows, destination);
        return;
    }
    // Not a row drag: only data carrying local files is taken, and acceptFiles ignores the rest.
    if (acceptFiles(event))
        emit filesDropped(droppedPaths(event->mimeData()));
}

void FileTableView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (!model())
        return;
    QPainter painter(viewport());
    if (m_dropLine >= 0) {
        const int rows = model()->rowCount();
        int y = 0;
        // With no rows, the line stays at the top, y 0.
        if (rows > 0) {
            const int row = std::min(m_dropLine, rows - 1);
            // A destination past the end is drawn at the bottom of the last row; with 4 rows,
            // m_dropLine 4 uses row 3 plus its height.
            y = m_dropLine < rows ? rowViewportPosition(row) : rowViewportPosition(row) + rowHeight(row);
        }
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(0, y, viewport()->width(), y);
    }
    // The placeholder is drawn only while the model has no rows, dimmed to 65% opacity and inset
    // 12 pixels.
    if (!m_placeholder.isEmpty() && model()->rowCount() == 0) {
        QColor colour = palette().color(QPalette::Text);
        colour.setAlphaF(0.65f);
        painter.setPen(colour);
        painter.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                         m_placeholder);
    }
}
