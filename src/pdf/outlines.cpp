#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"

#include <cmath>
#include <cstdlib>

// Outline counts follow the PDF rule: an open item's /Count is the number of its descendants shown,
// a closed item's is minus the number that would show if it were opened; the root's counts every
// visible item.

namespace pdfengine {

namespace {

constexpr int maxOutlineDepth = 256;

long long countOf(QPDFObjectHandle node)
{
    QPDFObjectHandle count = node.getKey("/Count");
    return count.isInteger() ? count.getIntValue() : 0;
}

void setCount(QPDFObjectHandle node, long long visible, bool open, bool isRoot)
{
    if (isRoot) {
        node.replaceKey("/Count", QPDFObjectHandle::newInteger(visible));
    } else if (visible == 0) {
        node.removeKey("/Count");
    } else {
        node.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? visible : -visible));
    }
}

class OutlineTree
{
public:
    OutlineTree(QPDF& pdf, OutlineState& state, int document) : m_pdf(pdf), m_state(state), m_document(document) {}

    QPDFObjectHandle root()
    {
        QPDFObjectHandle catalog = m_pdf.getRoot();
        QPDFObjectHandle outlines = catalog.getKey("/Outlines");
        if (!outlines.isDictionary()) {
            outlines = m_pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
            catalog.replaceKey("/Outlines", outlines);
        } else if (!outlines.isIndirect()) {
            outlines = m_pdf.makeIndirectObject(outlines);
            catalog.replaceKey("/Outlines", outlines);
        }
        if (m_state.preparedDocuments.insert(m_document).second) {
            std::set<QPDFObjGen> visited{outlines.getObjGen()};
            recount(outlines, true, 0, visited);
        }
        return outlines;
    }

    bool isRoot(QPDFObjectHandle node) { return node.getObjGen() == root().getObjGen(); }

    bool isOpen(QPDFObjectHandle node)
    {
        return isRoot(node) || (countOf(node) >= 0 && m_state.closedEmpty.count({m_document, node.getObjGen()}) == 0);
    }

    // Adds `delta` to the visible descendants of `node`, and of its ancestors as far as they see it.
    void propagate(QPDFObjectHandle node, long long delta)
    {
        for (int depth = 0; depth <= maxOutlineDepth && node.isDictionary(); ++depth) {
            const bool open = isOpen(node);
            const bool atRoot = isRoot(node);
            setCount(node, std::llabs(countOf(node)) + delta, open, atRoot);
            if (!open || atRoot) {
                return;
            }
            node = node.getKey("/Parent");
        }
    }

    void append(QPDFObjectHandle parent, QPDFObjectHandle item)
    {
        item.replaceKey("/Parent", parent);
        QPDFObjectHandle last = parent.getKey("/Last");
        if (last.isDictionary() && last.isIndirect()) {
            last.replaceKey("/Next", item);
            item.replaceKey("/Prev", last);
        } else {
            parent.replaceKey("/First", item);
        }
        parent.replaceKey("/Last", item);
        propagate(parent, 1);
    }

    void close(QPDFObjectHandle item)
    {
        if (!isOpen(item)) {
            return;
        }
        const long long visible = std::llabs(countOf(item));
        if (visible == 0) {
            m_state.closedEmpty.insert({m_document, item.getObjGen()});
            return;
        }
        setCount(item, visible, false, false);
        propagate(item.getKey("/Parent"), -visible);
    }

private:
    // Walks the children of `node`, repairs their links (a loop or a broken entry ends the chain),
    // sets every /Count right and returns the number of descendants shown when `node` is open.
    long long recount(QPDFObjectHandle node, bool atRoot, int depth, std::set<QPDFObjGen>& visited)
    {
        if (depth > maxOutlineDepth) {
            return std::llabs(countOf(node));
        }
        const bool open = atRoot || countOf(node) >= 0;
        long long visible = 0;
        QPDFObjectHandle previous;
        QPDFObjectHandle child = node.getKey("/First");
        bool first = true;
        while (child.isDictionary()) {
            if (!child.isIndirect()) {
                child = m_pdf.makeIndirectObject(child);
                if (first) {
                    node.replaceKey("/First", child);
                } else {
                    previous.replaceKey("/Next", child);
                }
            }
            if (!visited.insert(child.getObjGen()).second) {
                break;
            }
            child.replaceKey("/Parent", node);
            if (first) {
                child.removeKey("/Prev");
            } else {
                child.replaceKey("/Prev", previous);
            }
            const bool childOpen = countOf(child) >= 0;
            const long long below = recount(child, false, depth + 1, visited);
            visible += 1 + (childOpen ? below : 0);
            previous = child;
            first = false;
            child = child.getKey("/Next");
        }
        if (first) {
            node.removeKey("/First");
            node.removeKey("/Last");
        } else {
            // Whatever follows the last good item (nothing, garbage, or a loop back) is cut off.
            previous.removeKey("/Next");
            node.replaceKey("/Last", previous);
        }
        setCount(node, visible, open, atRoot);
        return visible;
    }

    QPDF& m_pdf;
    OutlineState& m_state;
    int m_document;
};

// [page /XYZ left top null] putting visible height `position` at the top of the window. On a page
// turned by 90 or 270 degrees the window's vertical runs along user-space x, so both coordinates are
// given there; otherwise left stays null and the reader keeps its horizontal scroll.
QPDFObjectHandle destinationAt(QPDFPageObjectHelper page, double position)
{
    const VisibleArea area = visibleArea(page);
    double x = 0;
    double y = 0;
    visibleToUserSpace(area).transform(0, position, x, y);
    QPDFObjectHandle destination = QPDFObjectHandle::newArray();
    destination.appendItem(page.getObjectHandle());
    destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
    if (area.rotation % 180 == 0) {
        destination.appendItem(QPDFObjectHandle::newNull());
        destination.appendItem(QPDFObjectHandle::newReal(y, 2, true));
    } else {
        destination.appendItem(QPDFObjectHandle::newReal(x, 2, true));
        destination.appendItem(QPDFObjectHandle::newReal(y, 2, true));
    }
    destination.appendItem(QPDFObjectHandle::newNull());
    return destination;
}

} // namespace

} // namespace pdfengine

int PdfComponent::NewOutline(int parent, const QString& title, int page, double position)
{
    return d->guard(0, [&] {
        pdfengine::Document& doc = d->selected();
        const std::vector<QPDFObjectHandle>& pages = doc.pdf->getAllPages();
        if (page < 1 || page > static_cast<int>(pages.size()) || !std::isfinite(position)) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        pdfengine::OutlineTree tree(*doc.pdf, d->outlines, d->selectedDocument);
        QPDFObjectHandle parentObject;
        if (parent == 0) {
            parentObject = tree.root();
        } else {
            auto found = d->outlines.items.find(parent);
            if (found == d->outlines.items.end() || found->second.document != d->selectedDocument) {
                pdfengine::fail(PdfErrorCode::BadArgument);
            }
            tree.root();
            parentObject = found->second.object;
        }
        QPDFObjectHandle item = doc.pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(pdfengine::utf8(title)));
        item.replaceKey("/Dest",
                        pdfengine::destinationAt(QPDFPageObjectHelper(pages[static_cast<size_t>(page - 1)]), position));
        tree.append(parentObject, item);
        const int handle = d->newHandle();
        d->outlines.items.emplace(handle, pdfengine::OutlineItem{d->selectedDocument, item});
        return handle;
    });
}

int PdfComponent::CloseOutline(int outline)
{
    return d->guard(0, [&] {
        auto found = d->outlines.items.find(outline);
        if (found == d->outlines.items.end()) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        pdfengine::Document& doc = d->document(found->second.document);
        pdfengine::OutlineTree tree(*doc.pdf, d->outlines, found->second.document);
        tree.close(found->second.object);
        return 1;
    });
}
