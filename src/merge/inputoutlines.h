#pragma once

#include "bookmarkoutline.h"

#include <QHash>
#include <QList>

// The inputs' own outlines, put into the output where their pages landed. Every bookmark is followed page by
// page, so this works whatever the entries do: ranges, mixing and repeats included (a page given more than once
// is found at its first place). A bookmark whose page is not in the output goes, unless some of its children
// stay: it then keeps its place and opens where the first of them does. Bookmarks that lead elsewhere (a web
// address, another file) and bookmarks that lead nowhere are kept as they are.
class InputOutlines
{
public:
    explicit InputOutlines(const PassContext& context);

    // Whether entry `entry` has any bookmark that will go into the output.
    bool hasItems(int entry) const;
    bool any() const;

    // Adds entry `entry`'s outline under outline item `parent` (0: the top level) of the selected document;
    // `spot` says where a page of the merged file is now. "" on success, else why not.
    QString add(int entry, int parent, const std::function<PageSpot(int page)>& spot) const;

private:
    struct Placed
    {
        PdfOutlineItem item; // page: the page of the merged file, 0 for none
        int depth = 0;
    };
    QList<Placed> placedItems(int entry) const;
    int decide(const PdfOutline& outline, int index, const QHash<int, int>& pages, QList<Placed>& out, int depth) const;

    const PassContext& m_context;
    // For each entry: its source page -> the first page of the merged file that shows it.
    QList<QHash<int, int>> m_pages;
};
