#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"
#include "pdf/pagecopy.h"
#include "pdf/pdfoutlineitem.h"

#include <algorithm>
#include <map>
#include <set>

// Reading a document's outline into plain items. Outlines come from any producer, so the walk trusts nothing:
// an item met twice ends its chain (a loop), items deeper than any reader shows usefully are left out, and the
// whole tree is capped, so that a hostile file cannot keep the walk busy or exhaust memory.

namespace pdfengine {

namespace {

constexpr int maxDepth = 64;
constexpr qsizetype maxItems = 200000;
constexpr int maxActionDepth = 16;

// A copy of an action made only of direct objects, so that it can leave its document as text: indirect objects
// are resolved, a stream becomes the string of its data (a script kept in a stream), and what cannot travel
// (pages of this document, further actions chained with /Next, loops) is left out.
QPDFObjectHandle detached(QPDFObjectHandle object, int depth, std::set<QPDFObjGen>& path)
{
    if (depth > maxActionDepth) {
        return QPDFObjectHandle::newNull();
    }
    const QPDFObjGen id = object.getObjGen();
    if (object.isIndirect() && !path.insert(id).second) {
        return QPDFObjectHandle::newNull();
    }
    QPDFObjectHandle copy;
    if (object.isStream()) {
        std::shared_ptr<Buffer> data = object.getStreamData(qpdf_dl_generalized);
        copy =
            QPDFObjectHandle::newString(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    } else if (object.isArray()) {
        copy = QPDFObjectHandle::newArray();
        for (QPDFObjectHandle item : object.aitems()) {
            copy.appendItem(detached(item, depth + 1, path));
        }
    } else if (object.isDictionary()) {
        if (object.getKey("/Type").isNameAndEquals("/Page")) {
            copy = QPDFObjectHandle::newNull();
        } else {
            copy = QPDFObjectHandle::newDictionary();
            for (auto& [key, value] : object.ditems()) {
                if (key != "/Next" && key != "/Parent") {
                    copy.replaceKey(key, detached(value, depth + 1, path));
                }
            }
        }
    } else {
        copy = object.shallowCopy();
    }
    if (object.isIndirect()) {
        path.erase(id);
    }
    return copy;
}

bool isViewOperand(QPDFObjectHandle item)
{
    return item.isName() || item.isNumber() || item.isNull();
}

class OutlineReader
{
public:
    explicit OutlineReader(Document& document) : m_document(document), m_pages(document.pdf->getAllPages())
    {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            m_pageNumbers.emplace(m_pages[i].getObjGen(), static_cast<int>(i) + 1);
        }
    }

    PdfOutline read()
    {
        QPDFObjectHandle root = m_document.pdf->getRoot().getKey("/Outlines");
        if (root.isDictionary()) {
            if (root.isIndirect()) {
                m_visited.insert(root.getObjGen());
            }
            readChildren(root, 0);
        }
        return m_items;
    }

private:
    void readChildren(QPDFObjectHandle parent, int depth)
    {
        for (QPDFObjectHandle node = parent.getKey("/First"); node.isDictionary(); node = node.getKey("/Next")) {
            if ((node.isIndirect() && !m_visited.insert(node.getObjGen()).second) || m_items.size() >= maxItems) {
                return;
            }
            m_items.append(itemOf(node, depth));
            if (depth + 1 < maxDepth) {
                readChildren(node, depth + 1);
            }
        }
    }

    PdfOutlineItem itemOf(QPDFObjectHandle node, int depth)
    {
        PdfOutlineItem item;
        item.depth = depth;
        QPDFObjectHandle title = node.getKey("/Title");
        if (title.isString()) {
            item.title = QString::fromStdString(title.getUTF8Value());
        }
        QPDFObjectHandle colour = node.getKey("/C");
        if (colour.isArray() && colour.getArrayNItems() == 3) {
            double parts[3] = {0, 0, 0};
            item.hasColor = true;
            for (int i = 0; i < 3; ++i) {
                QPDFObjectHandle part = colour.getArrayItem(i);
                item.hasColor = item.hasColor && part.isNumber();
                parts[i] = part.isNumber() ? std::clamp(part.getNumericValue(), 0.0, 1.0) : 0.0;
            }
            if (item.hasColor) {
                item.red = parts[0];
                item.green = parts[1];
                item.blue = parts[2];
            }
        }
        QPDFObjectHandle style = node.getKey("/F");
        if (style.isInteger()) {
            item.style = static_cast<int>(style.getIntValue() & 3);
        }
        QPDFObjectHandle count = node.getKey("/Count");
        item.open = !(count.isInteger() && count.getIntValue() < 0);

        QPDFObjectHandle destination = node.getKey("/Dest");
        QPDFObjectHandle action = node.getKey("/A");
        if (destination.isNull() && action.isDictionary()) {
            if (action.getKey("/S").isNameAndEquals("/GoTo")) {
                destination = action.getKey("/D");
            } else {
                std::set<QPDFObjGen> path;
                item.action = QString::fromStdString(detached(action, 0, path).unparse());
            }
        }
        if (!destination.isNull()) {
            readDestination(destination, item);
        }
        return item;
    }

    // Where a destination leads: a page of this document and the view on it. A destination whose page is not
    // in the document leaves page 0.
    void readDestination(QPDFObjectHandle destination, PdfOutlineItem& item)
    {
        if (destination.isName() || destination.isString()) {
            destination = resolveDestinationName(m_document, destination);
        } else if (destination.isDictionary()) {
            destination = destination.getKey("/D");
        }
        if (!destination.isArray() || destination.getArrayNItems() < 1) {
            return;
        }
        QPDFObjectHandle target = destination.getArrayItem(0);
        int page = 0;
        if (target.isDictionary() && target.isIndirect()) {
            auto found = m_pageNumbers.find(target.getObjGen());
            page = found == m_pageNumbers.end() ? 0 : found->second;
        } else if (target.isInteger()) {
            // Some producers write the page's index, as a destination into another file would have it.
            const long long index = target.getIntValue();
            page = index >= 0 && index < static_cast<long long>(m_pages.size()) ? static_cast<int>(index) + 1 : 0;
        }
        if (page == 0) {
            return;
        }
        item.page = page;
        QStringList view;
        const int size = destination.getArrayNItems();
        for (int i = 1; i < size && i <= 5; ++i) {
            QPDFObjectHandle operand = destination.getArrayItem(i);
            if (!isViewOperand(operand)) {
                view.clear();
                break;
            }
            view.append(QString::fromStdString(operand.unparseResolved()));
        }
        if (view.isEmpty() || !view.first().startsWith(u'/')) {
            // No usable view: the top of the page, as most readers would open it.
            view.clear();
            item.top = visibleArea(QPDFPageObjectHelper(m_pages[static_cast<size_t>(page - 1)])).height();
        }
        item.view = view.join(u' ');
    }

    Document& m_document;
    std::vector<QPDFObjectHandle> m_pages;
    std::map<QPDFObjGen, int> m_pageNumbers;
    std::set<QPDFObjGen> m_visited;
    PdfOutline m_items;
};

} // namespace

} // namespace pdfengine

PdfOutline PdfComponent::GetOutlines(int document)
{
    return d->guard(PdfOutline{}, [&] {
        pdfengine::Document& doc = d->document(document);
        return pdfengine::OutlineReader(doc).read();
    });
}
