#pragma once

#include <QList>

#include <algorithm>

// Moves the elements at rows (any order; duplicates and rows outside the list are ignored) together in front of the
// element now at destination (the list's size: to the end), keeping their order. Returns where they are now. A
// dragged block of list rows moves this way.
template <typename T> QList<int> moveTogether(QList<T>& items, QList<int> rows, int destination)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([&items](int row) { return row < 0 || row >= items.size(); });
    destination = std::clamp(destination, 0, int(items.size()));
    QList<T> moved;
    QList<T> rest;
    int insertAt = 0;
    for (int row = 0, next = 0; row < items.size(); ++row) {
        if (next < rows.size() && rows.at(next) == row) {
            moved.append(items.at(row));
            ++next;
        } else {
            rest.append(items.at(row));
            if (row < destination)
                ++insertAt;
        }
    }
    items = rest.mid(0, insertAt);
    items.append(moved);
    items.append(rest.mid(insertAt));
    QList<int> now;
    for (int i = 0; i < moved.size(); ++i)
        now.append(insertAt + i);
    return now;
}
