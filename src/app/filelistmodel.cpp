/*
 * Presents the merge list as a table for the list view and reads each entry only when the view
 * asks. Beside the list it keeps m_resultImages, a map keyed by row number that holds images
 * showing a merge result in place of an entry's own StateIcon. Its keys are row numbers, not
 * entries, so every operation that swaps, moves or rebuilds rows must carry or clear the map as
 * well. A change to one row emits dataChanged, while refill and moveEntries reset the whole model.
 */
#include "app/filelistmodel.h"

#include "app/appresources.h"
#include "controls/svgicon.h"
#include "filelist/movetogether.h"
#include "filelist/rowtexts.h"

#include <array>
#include <optional>
#include <utility>

namespace {

constexpr int kColumns = int(ListColumn::Count);

// Kept in ListColumn order. QT_TRANSLATE_NOOP only marks the texts for translation, and headerData
// translates them under the FileListModel context.
const char* const kHeadings[kColumns] = {
    QT_TRANSLATE_NOOP("FileListModel", "Name"),         QT_TRANSLATE_NOOP("FileListModel", "Pages"),
    QT_TRANSLATE_NOOP("FileListModel", "Merge Method"), QT_TRANSLATE_NOOP("FileListModel", "Password"),
    QT_TRANSLATE_NOOP("FileListModel", "Size"),         QT_TRANSLATE_NOOP("FileListModel", "Path"),
    QT_TRANSLATE_NOOP("FileListModel", "Information"),
};

// Starting widths in ListColumn order, read by defaultColumnWidth.
constexpr std::array<int, kColumns> kWidths = {150, 85, 150, 110, 80, 200, 240};

bool rightAligned(int column)
{
    return column == int(ListColumn::Pages) || column == int(ListColumn::Size);
}

// An entry's row image as it is shown: one that was never set shows as a ready document.
int shownIcon(const MergeFileItem& item)
{
    return item.StateIcon < 0 ? int(MergeFileItem::IconPdfReady) : item.StateIcon;
}

} // namespace

FileListModel::FileListModel(MergeFileList& list, QObject* parent) : QAbstractTableModel(parent), m_list(list) {}

int FileListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_list.size());
}

int FileListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant FileListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.size() || index.column() >= kColumns)
        return {};
    const MergeFileItem& item = m_list.at(index.row());
    const auto column = static_cast<ListColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return rowText(item, column);
    case Qt::ToolTipRole:
        if (column == ListColumn::Name || column == ListColumn::Path)
            return item.FilePath;
        if (column == ListColumn::Information || column == ListColumn::MergeMethod)
            return rowText(item, column);
        return {};
    case Qt::DecorationRole:
        if (column == ListColumn::Name)
            return stateIcon(m_resultImages.value(index.row(), shownIcon(item)));
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter) |
                                   (rightAligned(index.column()) ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

QVariant FileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return tr(kHeadings[section]);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter) |
                                   (rightAligned(section) ? Qt::AlignRight : Qt::AlignLeft));
    return {};
}

Qt::ItemFlags FileListModel::flags(const QModelIndex& index) const
{
    // Only real rows can be dragged; the invisible root keeps the default flags.
    return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled
                           : QAbstractTableModel::flags(index);
}

void FileListModel::refill()
{
    beginResetModel();
    // Result images are dropped here, so a merge result shown on any row disappears on refill.
    m_resultImages.clear();
    for (MergeFileItem& item : m_list) {
        // An unset image is stored as ready before applyLockPresentation looks at the entry.
        if (item.StateIcon < 0)
            item.StateIcon = MergeFileItem::IconPdfReady;
        applyLockPresentation(item);
    }
    endResetModel();
}

void FileListModel::refreshRow(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    // Removing the result image lets the row fall back to its entry's own image.
    m_resultImages.remove(row);
    MergeFileItem& item = m_list[row];
    if (item.StateIcon < 0)
        item.StateIcon = MergeFileItem::IconPdfReady;
    applyLockPresentation(item);
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void FileListModel::showMergeResult(int row, const QString& resultText, int rowImage)
{
    if (row < 0 || row >= m_list.size())
        return;
    m_list[row].FileNote = resultText;
    // StateIcon is left alone, so a later refreshRow or refill brings the entry's own image back.
    m_resultImages.insert(row, rowImage);
    emit dataChanged(index(row, 0), index(row, kColumns - 1));
}

void FileListModel::swapRows(int first, int second)
{
    if (first == second || first < 0 || second < 0 || first >= m_list.size() || second >= m_list.size())
        return;
    std::swap(m_list[first], m_list[second]);
    const auto firstImage = m_resultImages.constFind(first);
    const auto secondImage = m_resultImages.constFind(second);
    // Both values are copied out before either key is removed. For example, with images {2:
    // merged}, swapping rows 2 and 5 leaves {5: merged}.
    const std::optional<int> a = firstImage == m_resultImages.cend() ? std::nullopt : std::optional(*firstImage);
    const std::optional<int> b = secondImage == m_resultImages.cend() ? std::nullopt : std::optional(*secondImage);
    m_resultImages.remove(first);
    m_resultImages.remove(second);
    if (a)
        m_resultImages.insert(second, *a);
    if (b)
        m_resultImages.insert(first, *b);
    const int top = std::min(first, second);
    const int bottom = std::max(first, second);
    // The range also repaints the rows between the two, which have not changed.
    emit dataChanged(index(top, 0), index(bottom, kColumns - 1));
}

QList<int> FileListModel::moveEntries(const QList<int>& rows, int destination)
{
    // The merge results shown on rows travel with their entries.
    QList<int> formerRows;
    // formerRows starts as 0..n-1, and moveTogether rearranges it for the same rows and
    // destination. Afterwards, position i takes the image of old row formerRows[i]: if the list
    // became [3, 0, 1, 2], the image of old row 3 would go to row 0.
    for (int row = 0; row < m_list.size(); ++row)
        formerRows.append(row);
    moveTogether(formerRows, rows, destination);
    QHash<int, int> images;
    for (int row = 0; row < formerRows.size(); ++row) {
        const auto image = m_resultImages.constFind(formerRows.at(row));
        if (image != m_resultImages.cend())
            images.insert(row, *image);
    }
    // A full reset, since any number of rows may change place at once.
    beginResetModel();
    const QList<int> now = m_list.moveEntries(rows, destination);
    m_resultImages = images;
    endResetModel();
    return now;
}

QIcon FileListModel::stateIcon(int stateIcon)
{
    static const char* const kPictures[] = {
        ":/icons/row-pdf.svg",        ":/icons/row-pdf-merged.svg",   ":/icons/row-failed.svg",
        ":/icons/row-pdf-locked.svg", ":/icons/row-pdf-unlocked.svg", ":/icons/row-pdf-unreadable.svg",
        ":/icons/row-image.svg",      ":/icons/row-image-merged.svg",
    };
    static QList<QIcon> icons;
    // Built on first use and kept for the whole run; the resources are registered before the first
    // SVG is loaded from them.
    if (icons.isEmpty()) {
        initAppResources();
        for (const char* picture : kPictures)
            icons.append(svgIcon(QString::fromLatin1(picture)));
    }
    // Out-of-range values fall back to index 0, the first picture.
    if (stateIcon < 0 || stateIcon >= icons.size())
        stateIcon = 0;
    return icons.at(stateIcon);
}

int FileListModel::defaultColumnWidth(int column)
{
    // Columns outside the table get 100.
    return column >= 0 && column < kColumns ? kWidths[std::size_t(column)] : 100;
}
