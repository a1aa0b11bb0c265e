/*
 * Adds outline items to the selected document and keeps every /Count consistent while doing so.
 * OutlineTree does all tree edits. root() creates the /Outlines dictionary or makes it indirect,
 * and the first time per document it repairs the whole tree with recount. After that, append and
 * close adjust counts incrementally through propagate. The public methods check their arguments,
 * build the item dictionary and pass it to addItem, which appends it and records a new handle in
 * the shared OutlineState. closedEmpty remembers closed items whose state /Count cannot yet
 * express.
 */
#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Outline counts follow the PDF rule: an open item's /Count is the number of its descendants shown,
// a closed item's is minus the number that would show if it were opened; the root's counts every
// visible item.

namespace pdfengine {

namespace {

// Bounds both the recursion in recount and the /Parent walk in propagate, so a deep or looping
// chain cannot run without end.
constexpr int maxOutlineDepth = 256;

long long countOf(QPDFObjectHandle node)
{
    QPDFObjectHandle count = node.getKey("/Count");
    // A missing or non-integer /Count reads as 0, which isOpen and recount treat as open.
    return count.isInteger() ? count.getIntValue() : 0;
}

void setCount(QPDFObjectHandle node, long long visible, bool open, bool isRoot)
{
    // The root always stores the plain visible number. A non-root item with nothing visible loses
    // /Count, since 0 cannot say open or closed. Otherwise the sign carries the state: 4 visible
    // and closed gives -4.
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
        // Only the first call per document runs the full repair. The root's id is seeded into
        // visited so that a child chain leading back to the root is cut.
        if (m_state.preparedDocuments.insert(m_document).second) {
            std::set<QPDFObjGen> visited{outlines.getObjGen()};
            recount(outlines, true, 0, visited);
        }
        return outlines;
    }

    // This calls root() each time, so the root dictionary is created or prepared even by a plain
    // test.
    bool isRoot(QPDFObjectHandle node) { return node.getObjGen() == root().getObjGen(); }

    bool isOpen(QPDFObjectHandle node)
    {
        // An item with a non-negative /Count counts as open unless it was closed while childless,
        // which only closedEmpty records.
        return isRoot(node) || (countOf(node) >= 0 && m_state.closedEmpty.count({m_document, node.getObjGen()}) == 0);
    }

    // Adds `delta` to the visible descendants of `node`, and of its ancestors as far as they see it.
    void propagate(QPDFObjectHandle node, long long delta)
    {
        // Example: appending under open item A with /Count 2, whose parent is the root with /Count
        // 5, makes A 3 and the root 6, then stops at the root. If A were closed, A becomes -3 and
        // the root is untouched, because nothing under a closed item is shown.
        for (int depth = 0; depth <= maxOutlineDepth && node.isDictionary(); ++depth) {
            const bool open = isOpen(node);
            const bool atRoot = isRoot(node);
            // llabs takes the magnitude so that delta applies to closed (negative) counts as well;
            // setCount puts the sign back from open.
            setCount(node, std::llabs(countOf(node)) + delta, open, atRoot);
            if (!open || atRoot) {
                return;
            }
            node = node.getKey("/Parent");
        }
    }

    void append(QPDFObjectHandle parent, QPDFObjectHandle item)
    {
        // Only an indirect dictionary in /Last is treated as the previous sibling; otherwise the
        // item becomes the parent's /First. propagate(parent, 1) then counts the new item as one
        // more shown descendant.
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
        // Closing an item with nothing below changes no count, so the closed state is kept in
        // closedEmpty instead.
        if (visible == 0) {
            m_state.closedEmpty.insert({m_document, item.getObjGen()});
            return;
        }
        // The item's own count turns negative, and each open ancestor loses what it hid: closing
        // an item showing 3 removes 3 from each of them.
        setCount(item, visible, false, false);
        propagate(item.getKey("/Parent"), -visible);
    }

private:
    // Walks the children of `node`, repairs their links (a loop or a broken entry ends the chain),
    // sets every /Count right and returns the number of descendants shown when `node` is open.
    long long recount(QPDFObjectHandle node, bool atRoot, int depth, std::set<QPDFObjGen>& visited)
    {
        // Beyond the depth bound the subtree is left untouched and the magnitude of its stored
        // count is trusted.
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
                // A direct child is made indirect and relinked from its predecessor, so visited
                // can key on its object id and later appends can link to it.
                child = m_pdf.makeIndirectObject(child);
                if (first) {
                    node.replaceKey("/First", child);
                } else {
                    previous.replaceKey("/Next", child);
                }
            }
            // A child already seen ends the chain; this cuts loops and items reached through two
            // parents.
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
            // Each child adds itself plus, if open, what it shows: an open child showing 2 adds 3,
            // a closed one adds 1.
            visible += 1 + (childOpen ? below : 0);
            previous = child;
            first = false;
            child = child.getKey("/Next");
        }
        if (first) {
            // No valid child was found, so stale /First and /Last links are dropped.
            node.removeKey("/First");
            node.removeKey("/Last");
        } else {
            // Whatever follows the last good item (nothing, garbage, or a loop back) is cut off.
            previous.removeKey("/Next");
            node.replaceKey("/Last", previous);
        }
        // The returned number is the count as if the node were open even when it is closed; the
        // caller decides with childOpen whether that number shows.
        setCount(node, visible, open, atRoot);
        return visible;
    }

    QPDF& m_pdf;
    OutlineState& m_state;
    int m_document;
};

} // namespace

} // namespace pdfengine

namespace pdfengine {

namespace {

// The outline item `parent` (0: the root) of the selected document, or EngineError 3.
QPDFObjectHandle parentItem(PdfComponent::Impl& d, OutlineTree& tree, int parent)
{
    // Handle 0 means the root. Any other handle must be a registered item of the selected
    // document. root() is still called for an item so that the tree is prepared before anything is
    // appended to it.
    if (parent == 0) {
        return tree.root();
    }
    auto found = d.outlines.items.find(parent);
    if (found == d.outlines.items.end() || found->second.document != d.selectedDocument) {
        fail(PdfErrorCode::BadArgument);
    }
    tree.root();
    return found->second.object;
}

QPDFObjectHandle pageOf(Document& doc, int page)
{
    const std::vector<QPDFObjectHandle>& pages = doc.pdf->getAllPages();
    // Pages are numbered from 1.
    if (page < 1 || page > static_cast<int>(pages.size())) {
        fail(PdfErrorCode::BadArgument);
    }
    return pages[static_cast<size_t>(page - 1)];
}

// Text the caller gives in PDF syntax; direct objects only, since it comes from no document.
QPDFObjectHandle parsed(const QString& text)
{
    try {
        // Any parse error becomes BadArgument.
        return QPDFObjectHandle::parse(utf8(text), "outline item");
    } catch (const std::exception&) {
        fail(PdfErrorCode::BadArgument);
    }
}

int addItem(PdfComponent::Impl& d, int parent, const QString& title, QPDFObjectHandle item)
{
    Document& doc = d.selected();
    OutlineTree tree(*doc.pdf, d.outlines, d.selectedDocument);
    QPDFObjectHandle parentObject = parentItem(d, tree, parent);
    // The title is set on the direct dictionary before it becomes indirect. The handle stores both
    // the document and the object, so CloseOutline can act on an item of any loaded document.
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(utf8(title)));
    item = doc.pdf->makeIndirectObject(item);
    tree.append(parentObject, item);
    const int handle = d.newHandle();
    d.outlines.items.emplace(handle, OutlineItem{d.selectedDocument, item});
    return handle;
}

} // namespace

} // namespace pdfengine

int PdfComponent::NewOutline(int parent, const QString& title, int page, double position)
{
    return d->guard(0, [&] {
        pdfengine::Document& doc = d->selected();
        QPDFObjectHandle target = pdfengine::pageOf(doc, page);
        // The position must be finite because destinationAt turns it into destination coordinates.
        if (!std::isfinite(position)) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        QPDFObjectHandle item = QPDFObjectHandle::newDictionary();
        item.replaceKey("/Dest", pdfengine::destinationAt(QPDFPageObjectHelper(target), position));
        return pdfengine::addItem(*d, parent, title, item);
    });
}

int PdfComponent::NewOutlineItem(int parent, const PdfOutlineItem& entry)
{
    return d->guard(0, [&] {
        pdfengine::Document& doc = d->selected();
        QPDFObjectHandle item = QPDFObjectHandle::newDictionary();
        // A page takes precedence over an action. With page 0 and no action, the item gets neither
        // /Dest nor /A.
        if (entry.page != 0) {
            QPDFObjectHandle target = pdfengine::pageOf(doc, entry.page);
            if (entry.view.isEmpty()) {
                if (!std::isfinite(entry.top)) {
                    pdfengine::fail(PdfErrorCode::BadArgument);
                }
                item.replaceKey("/Dest", pdfengine::destinationAt(QPDFPageObjectHelper(target), entry.top));
            } else {
                // The view text is wrapped in brackets and parsed as an array. Its first item must
                // be a name such as /Fit. The page object is then inserted in front, giving for
                // example [page /Fit].
                QPDFObjectHandle view = pdfengine::parsed(QLatin1Char('[') + entry.view + QLatin1Char(']'));
                if (view.getArrayNItems() < 1 || !view.getArrayItem(0).isName()) {
                    pdfengine::fail(PdfErrorCode::BadArgument);
                }
                view.insertItem(0, target);
                item.replaceKey("/Dest", view);
            }
        } else if (!entry.action.isEmpty()) {
            QPDFObjectHandle action = pdfengine::parsed(entry.action);
            if (!action.isDictionary()) {
                pdfengine::fail(PdfErrorCode::BadArgument);
            }
            item.replaceKey("/A", action);
        }
        if (entry.hasColor) {
            QPDFObjectHandle colour = QPDFObjectHandle::newArray();
            for (double part : {entry.red, entry.green, entry.blue}) {
                // Non-finite parts become 0, and every part is clamped to the range 0 to 1 and
                // written with three decimals.
                colour.appendItem(
                    QPDFObjectHandle::newReal(std::clamp(std::isfinite(part) ? part : 0.0, 0.0, 1.0), 3, true));
            }
            item.replaceKey("/C", colour);
        }
        // Only the two low bits of style are kept; /F is left out when both are clear.
        if ((entry.style & 3) != 0) {
            item.replaceKey("/F", QPDFObjectHandle::newInteger(entry.style & 3));
        }
        const int handle = pdfengine::addItem(*d, parent, entry.title, item);
        // The item is closed after it is added because append counts it as open. A new item has no
        // children, so close records it in closedEmpty.
        if (!entry.open) {
            pdfengine::OutlineTree tree(*doc.pdf, d->outlines, d->selectedDocument);
            tree.close(d->outlines.items.at(handle).object);
        }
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
        // The item's own document is used, not the selected one.
        pdfengine::Document& doc = d->document(found->second.document);
        pdfengine::OutlineTree tree(*doc.pdf, d->outlines, found->second.document);
        tree.close(found->second.object);
        return 1;
    });
}
