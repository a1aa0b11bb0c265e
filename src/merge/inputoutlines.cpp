#include "inputoutlines.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

InputOutlines::InputOutlines(const PassContext& context) : m_context(context)
{
    m_pages.resize(context.items.size());
    if (!context.options.keepFileBookmarks)
        return;
    for (qsizetype output = 0; output < context.pageSources.size(); ++output) {
        const PlannedPage& source = context.pageSources.at(output);
        if (source.entry >= 0 && source.entry < m_pages.size() && source.page > 0)
            m_pages[source.entry].insert(source.page, int(output) + 1); // keeps the first place
    }
}

bool InputOutlines::hasItems(int entry) const
{
    return !placedItems(entry).isEmpty();
}

bool InputOutlines::any() const
{
    for (qsizetype entry = 0; entry < m_pages.size(); ++entry) {
        if (hasItems(int(entry)))
            return true;
    }
    return false;
}

// Decides about the item at `index` and its descendants, appending those that stay to `out` in order. Returns
// the index after its descendants.
int InputOutlines::decide(const PdfOutline& outline, int index, const QHash<int, int>& pages, QList<Placed>& out,
                          int depth) const
{
    const PdfOutlineItem& item = outline.at(index);
    Placed placed{item, depth};
    placed.item.page = item.page > 0 ? pages.value(item.page, 0) : 0;
    const qsizetype at = out.size();
    out.append(placed);

    bool hadChildren = false;
    int next = index + 1;
    while (next < outline.size() && outline.at(next).depth > item.depth) {
        hadChildren = true;
        next = decide(outline, next, pages, out, depth + 1);
    }
    const bool childrenStay = out.size() > at + 1;
    const bool ownTargetStays = item.page > 0 ? placed.item.page > 0 : (!item.action.isEmpty() || !hadChildren);
    if (ownTargetStays)
        return next;
    if (!childrenStay) {
        out.resize(at);
        return next;
    }
    // Kept for its children: it opens where the first of them that goes to a page does.
    Placed& parent = out[at];
    parent.item.page = 0;
    parent.item.view.clear();
    parent.item.action.clear();
    for (qsizetype i = at + 1; i < out.size(); ++i) {
        if (out.at(i).item.page > 0) {
            parent.item.page = out.at(i).item.page;
            parent.item.view = out.at(i).item.view;
            parent.item.top = out.at(i).item.top;
            break;
        }
    }
    return next;
}

QList<InputOutlines::Placed> InputOutlines::placedItems(int entry) const
{
    QList<Placed> out;
    if (entry < 0 || entry >= m_context.entryOutlines.size() || entry >= m_pages.size() || m_pages[entry].isEmpty())
        return out;
    const PdfOutline& outline = m_context.entryOutlines.at(entry);
    // The outline is depth first; an item deeper than the one before it by more than one level is taken as that
    // one's child, so no depth can leave the tree.
    int index = 0;
    const int topDepth = outline.isEmpty() ? 0 : outline.first().depth;
    while (index < outline.size()) {
        if (outline.at(index).depth < topDepth)
            break;
        index = decide(outline, index, m_pages[entry], out, 0);
    }
    return out;
}

QString InputOutlines::add(int entry, int parent, const std::function<PageSpot(int page)>& spot) const
{
    PdfComponent& pdf = m_context.pdf;
    QList<int> parents{parent}; // parents[d]: the item new items of depth d go under
    for (Placed placed : placedItems(entry)) {
        PdfOutlineItem& item = placed.item;
        if (item.page > 0) {
            const PageSpot target = spot(item.page);
            item.page = target.page;
            // A page drawn into a cell of a sheet or scaled has left its own coordinates behind: the bookmark
            // opens at the top of where it was drawn.
            if (target.redrawn || item.view.isEmpty()) {
                item.view.clear();
                item.top = target.top;
            }
        }
        parents.resize(placed.depth + 1);
        const int handle = pdf.NewOutlineItem(parents.at(placed.depth), item);
        if (handle == 0)
            return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
        parents.append(handle);
    }
    return {};
}
