#pragma once

#include <QStringList>
#include <QTableView>

// The file list: a table whose rows are dragged to reorder them, and that accepts files dropped on it from the file
// manager and hands their paths on, in the order they were dropped. An empty list says how to fill it.
class FileTableView : public QTableView
{
    Q_OBJECT
public:
    explicit FileTableView(QWidget* parent = nullptr);

    // Local file paths carried by dropped data, in order; addresses that are not local files are left out.
    static QStringList droppedPaths(const QMimeData* data);

    // The text shown in the middle of the list while it has no rows.
    void setPlaceholderText(const QString& text);
    QString placeholderText() const { return m_placeholder; }

    // Where rows dropped at a point of the viewport go: in front of the row under it, or behind it when the point
    // is in its lower half; below the last row, the end.
    int dropDestination(const QPoint& viewportPosition) const;
    // The data a drag of these rows carries.
    QMimeData* rowsData(const QList<int>& rows) const;

signals:
    void filesDropped(const QStringList& paths);
    // Rows of this list dropped in front of row destination (the row count: at the end).
    void rowsMoveRequested(const QList<int>& rows, int destination);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The rows carried by data dragged from this list in this process; empty for anything else.
    QList<int> draggedRows(const QMimeData* data) const;
    bool acceptFiles(QDropEvent* event);
    void showDropLine(int destination);

    QString m_placeholder;
    int m_dropLine = -1; // where dragged rows would land, -1 while none are dragged over the list
};
