// MarkDocument and RevertToMark: a cheap in-memory undo point for one document. Only what the engine's
// own methods change is remembered, one level deep: page dictionaries, the resource dictionaries drawing
// adds to, the page list, the catalog, the outline items and the information dictionary. Content streams
// are never changed in place (drawing appends new ones), so remembering which ones a page had is enough.

#include "pdf/engine_p.h"
#include "pdf/pagelist.h"

#include <set>
#include <utility>
#include <vector>

namespace pdfengine {

struct DocumentMark
{
    std::vector<QPDFObjectHandle> pages;
    // Each remembered dictionary with a shallow copy of its entries as they were.
    std::vector<std::pair<QPDFObjectHandle, QPDFObjectHandle>> dictionaries;
    QPDFObjectHandle info = QPDFObjectHandle::newNull(); // the trailer's /Info as it was (null when none)
    int selectedPage = 0;
    EncryptionChoice encryption;
    std::set<QPDFObjGen> wrappedPages;
    PDFVersion minimumVersion;
    int nextHandle = 0;                    // outline items made after the mark have handles from here on
    bool outlinesPrepared = false;         // whether the outline tree had been checked
    std::set<QPDFObjGen> closedEmptyItems; // of this document
};

} // namespace pdfengine

using pdfengine::Document;
using pdfengine::DocumentMark;

namespace {

class MarkBuilder
{
public:
    explicit MarkBuilder(DocumentMark& mark) : m_mark(mark) {}

    void remember(QPDFObjectHandle dictionary)
    {
        if (!dictionary.isDictionary())
            return;
        if (dictionary.isIndirect() && !m_seen.insert(dictionary.getObjGen()).second)
            return;
        m_mark.dictionaries.emplace_back(dictionary, dictionary.shallowCopy());
    }

    // A page, its resources and the resource groups drawing adds names to.
    void rememberPage(QPDFObjectHandle page)
    {
        remember(page);
        QPDFObjectHandle resources = page.getKey("/Resources");
        if (!resources.isDictionary())
            return;
        remember(resources);
        for (const char* category : {"/Font", "/XObject", "/ExtGState"})
            remember(resources.getKey(category));
    }

    // The outline root and every item below it; damaged trees (loops) are walked once.
    void rememberOutlines(QPDFObjectHandle node, int depth)
    {
        if (!node.isDictionary() || !node.isIndirect() || depth > 256 || m_seen.count(node.getObjGen()))
            return;
        remember(node);
        for (QPDFObjectHandle child = node.getKey("/First"); child.isDictionary() && child.isIndirect();
             child = child.getKey("/Next")) {
            if (m_seen.count(child.getObjGen()))
                break;
            rememberOutlines(child, depth + 1);
        }
    }

private:
    DocumentMark& m_mark;
    std::set<QPDFObjGen> m_seen;
};

void restoreEntries(QPDFObjectHandle dictionary, QPDFObjectHandle saved)
{
    for (const std::string& key : dictionary.getKeys()) {
        if (!saved.hasKey(key))
            dictionary.removeKey(key);
    }
    for (const std::string& key : saved.getKeys())
        dictionary.replaceKey(key, saved.getKey(key));
}

bool samePages(const std::vector<QPDFObjectHandle>& now, const std::vector<QPDFObjectHandle>& then)
{
    if (now.size() != then.size())
        return false;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].getObjGen() != then[i].getObjGen())
            return false;
    }
    return true;
}

} // namespace

int PdfComponent::MarkDocument(MarkScope scope)
{
    return d->guard(0, [&] {
        const int handle = d->selectedDocument;
        Document& document = d->selected();
        QPDF& pdf = *document.pdf;
        // Changing the page list flattens the page tree, moving inherited attributes onto the pages; done now, the
        // pages are remembered with them, and a revert gives back pages that still have their resources.
        pdfengine::flattenPageTree(pdf);
        auto mark = std::make_shared<DocumentMark>();
        MarkBuilder builder(*mark);
        mark->pages = pdf.getAllPages();
        if (scope == MarkScope::EveryPage) {
            for (const QPDFObjectHandle& page : mark->pages)
                builder.rememberPage(page);
        }
        QPDFObjectHandle catalog = pdf.getRoot();
        builder.remember(catalog);
        builder.rememberOutlines(catalog.getKey("/Outlines"), 0);
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary()) {
            mark->info = info;
            builder.remember(info);
        }
        mark->selectedPage = document.selectedPage;
        mark->encryption = document.encryption;
        mark->wrappedPages = document.wrappedPages;
        mark->minimumVersion = document.minimumVersion;
        mark->nextHandle = d->nextHandle;
        mark->outlinesPrepared = d->outlines.preparedDocuments.count(handle) > 0;
        for (const auto& [owner, item] : d->outlines.closedEmpty) {
            if (owner == handle)
                mark->closedEmptyItems.insert(item);
        }
        document.mark = std::move(mark);
        return 1;
    });
}

int PdfComponent::RevertToMark()
{
    return d->guard(0, [&] {
        const int handle = d->selectedDocument;
        Document& document = d->selected();
        if (!document.mark)
            pdfengine::fail(PdfErrorCode::BadArgument);
        const std::shared_ptr<DocumentMark> mark = std::move(document.mark);
        QPDF& pdf = *document.pdf;

        // The page list first: pages taken off meanwhile come back, pages added go.
        const std::vector<QPDFObjectHandle> now = pdf.getAllPages();
        if (!samePages(now, mark->pages))
            pdfengine::setPageList(pdf, mark->pages);
        for (const auto& [dictionary, saved] : mark->dictionaries)
            restoreEntries(dictionary, saved);
        if (mark->info.isNull())
            pdf.getTrailer().removeKey("/Info");
        else
            pdf.getTrailer().replaceKey("/Info", mark->info);

        document.selectedPage = mark->selectedPage;
        document.encryption = mark->encryption;
        document.wrappedPages = mark->wrappedPages;
        document.minimumVersion = mark->minimumVersion;
        document.forms.reset();
        document.destinationNames.reset();
        document.destinationNamesLoaded = false;

        // Outline items made since the mark are no longer in the tree.
        for (auto it = d->outlines.items.begin(); it != d->outlines.items.end();) {
            if (it->second.document == handle && it->first >= mark->nextHandle)
                it = d->outlines.items.erase(it);
            else
                ++it;
        }
        if (!mark->outlinesPrepared)
            d->outlines.preparedDocuments.erase(handle);
        for (auto it = d->outlines.closedEmpty.begin(); it != d->outlines.closedEmpty.end();) {
            if (it->first == handle && !mark->closedEmptyItems.count(it->second))
                it = d->outlines.closedEmpty.erase(it);
            else
                ++it;
        }
        for (const QPDFObjGen& item : mark->closedEmptyItems)
            d->outlines.closedEmpty.insert({handle, item});
        return 1;
    });
}
