#pragma once

#include <QStringList>
#include <QTableView>

// The file list: a table that accepts files dropped on it from the file manager and hands their paths on, in
// the order they were dropped.
class CMyListCtrl : public QTableView
{
    Q_OBJECT
public:
    explicit CMyListCtrl(QWidget* parent = nullptr);

    // Local file paths carried by dropped data, in order; addresses that are not local files are left out.
    static QStringList droppedPaths(const QMimeData* data);

signals:
    void filesDropped(const QStringList& paths);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
