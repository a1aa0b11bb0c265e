#include "app/resultcolumn.h"

#include "filelist/rowtexts.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>

namespace {

// The right edge of a column in the list as it is laid out, scrolled to its start.
int rightEdgeOf(const QHeaderView& header, int logical)
{
    int right = 0;
    for (int visual = 0; visual <= header.visualIndex(logical); ++visual) {
        const int other = header.logicalIndex(visual);
        if (!header.isSectionHidden(other))
            right += header.sectionSize(other);
    }
    return right;
}

} // namespace

void revealResultColumn(QTableView& table)
{
    QHeaderView* header = table.horizontalHeader();
    const int information = int(ListColumn::Information);
    const int path = int(ListColumn::Path);
    const int name = int(ListColumn::Name);
    if (header->count() <= information)
        return;
    const int available = table.viewport()->width();
    // The results are short texts; wide enough for the longest, within half of the list.
    const int current = header->sectionSize(information);
    const int content = static_cast<QAbstractItemView&>(table).sizeHintForColumn(information);
    header->resizeSection(information, std::clamp(content, current, std::max(current, available / 2)));

    // First the paths give up width: they are the longest texts and the least needed beside a result.
    int overflow = rightEdgeOf(*header, information) - available;
    if (overflow > 0 && header->visualIndex(path) < header->visualIndex(information)) {
        const int pathMinimum = header->minimumSectionSize() * 3;
        const int give = std::min(overflow, std::max(0, header->sectionSize(path) - pathMinimum));
        header->resizeSection(path, header->sectionSize(path) - give);
        overflow -= give;
    }
    // Still out of sight: the results move beside the names, and share what width there is with them.
    if (overflow > 0) {
        header->moveSection(header->visualIndex(information), header->visualIndex(name) + 1);
        const int room = available - rightEdgeOf(*header, name);
        header->resizeSection(information,
                              std::max(std::min(header->sectionSize(information), room), header->minimumSectionSize()));
    }
    table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->minimum());
}
