/*
 * Implements the entry's mixing start point, a range removal that checks its bounds first, and
 * grouped moves handed to moveTogether.
 */
#include "mergefileitem.h"

#include "movetogether.h"

void MergeFileItem::resetMixCursor()
{
    MixCursor = Method.Type == MergeMethodType::ReverseMix ? FilePageCount : 1;
}

bool MergeFileList::removeRange(qsizetype start, qsizetype count)
{
    // Comparing count with size minus start avoids overflowing start plus count.
    if (start < 0 || count < 0 || start > m_items.size() || count > m_items.size() - start)
        return false;
    m_items.remove(start, count);
    return true;
}

QList<int> MergeFileList::moveEntries(const QList<int>& rows, int destination)
{
    return moveTogether(m_items, rows, destination);
}
