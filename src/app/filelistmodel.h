#pragma once

#include "filelist/mergefileitem.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>

// The list view's model: row i is entry i of the merge list, always. The model reads the list it is given and
// changes it only through the operations below, each of which tells the view.
class FileListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit FileListModel(MergeFileList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Rows can be dragged (the list view moves them where they are dropped).
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    MergeFileList& list() { return m_list; }
    const MergeFileList& list() const { return m_list; }

    // Rebuilds every row from the list: the row images are brought in line with each entry's state first.
    void refill();
    // Rebuilds one row from its entry.
    void refreshRow(int row);
    // Exchanges two entries of the list and their rows.
    void swapRows(int first, int second);
    // Moves the rows together in front of row destination (rowCount(): to the end), keeping their order; returns
    // where they are now.
    QList<int> moveEntries(const QList<int>& rows, int destination);
    // A merge result: the text becomes the entry's FileNote (the "Information" column) and the row shows rowImage
    // until it is rebuilt. The entry's own StateIcon keeps its meaning.
    void showMergeResult(int row, const QString& resultText, int rowImage);

    // The picture of a row image, by its StateIcon value (an unknown value gives the ready picture).
    static QIcon stateIcon(int stateIcon);
    // The column widths the list starts with.
    static int defaultColumnWidth(int column);

private:
    MergeFileList& m_list;
    QHash<int, int> m_resultImages; // row -> row image shown for a merge result
};
