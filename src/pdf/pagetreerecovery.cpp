/*
 * When the page tree of `pdf` gives no page at all, the cross-reference table is scanned for
 * dictionaries typed /Page. They are sorted by where they lie in the file and hung under a new
 * flat /Pages node, which becomes the catalog's page tree. placeOf turns each table entry into the
 * sort key, and isPageObject picks out the pages. Last, qpdf's page cache is refreshed so that its
 * page list reads the new tree.
 */
#include "pdf/pagetreerecovery.h"

#include "pdf/document.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <tuple>
#include <vector>

namespace pdfengine {

namespace {

// Where an object lies in the file: its own offset, or that of the object stream holding it and
// its place in that stream.
using FilePlace = std::tuple<qpdf_offset_t, int, int>;

FilePlace placeOf(const QPDFXRefEntry& entry, const std::map<QPDFObjGen, QPDFXRefEntry>& table, int objectNumber)
{
    // Type 1 is an object stored on its own, keyed by its byte offset with 0 in the middle.
    if (entry.getType() == 1) {
        return {entry.getOffset(), 0, objectNumber};
    }
    if (entry.getType() == 2) {
        const auto stream = table.find(QPDFObjGen(entry.getObjStreamNumber(), 0));
        const qpdf_offset_t offset =
            stream != table.end() && stream->second.getType() == 1 ? stream->second.getOffset() : 0;
        // The index is raised by one so that objects inside a stream sort after anything keyed at
        // the stream's own offset. For example, index 3 in a stream at offset 5000 gives {5000, 4,
        // n}.
        return {offset, entry.getObjStreamIndex() + 1, objectNumber};
    }
    // Any other entry type sorts by object number alone.
    return {0, 0, objectNumber};
}

bool isPageObject(QPDFObjectHandle object)
{
    return object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Page");
}

} // namespace

int recoverPageTree(QPDF& pdf)
{
    if (!pdf.getAllPages().empty()) {
        return 0;
    }
    QPDFObjectHandle root = pdf.getRoot();
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    std::vector<std::pair<FilePlace, QPDFObjectHandle>> found;
    for (const auto& [id, entry] : table) {
        QPDFObjectHandle object = pdf.getObject(id);
        if (isPageObject(object)) {
            found.emplace_back(placeOf(entry, table, id.getObj()), object);
        }
    }
    if (found.empty()) {
        return 0;
    }
    // Tuples compare offset first, then place in the stream, then object number as the tie-break.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QPDFObjectHandle tree = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    for (auto& [place, page] : found) {
        // What the lost tree passed down is gone; the engine's default page size stands in for it.
        if (!page.getKey("/MediaBox").isArray()) {
            page.replaceKey("/MediaBox", QPDFObjectHandle::newArray(
                                             QPDFObjectHandle::Rectangle(0, 0, kDefaultPageWidth, kDefaultPageHeight)));
        }
        // Each page is pointed at the new node, replacing whatever /Parent it had.
        page.replaceKey("/Parent", tree);
        kids.appendItem(page);
    }
    tree.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    tree.replaceKey("/Kids", kids);
    // The tree is flat, so the count is the number of pages collected.
    tree.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(found.size())));
    root.replaceKey("/Pages", tree);
    // Without this refresh, qpdf's cached page list could still be the empty one checked at the
    // top.
    pdf.updateAllPagesCache();
    return static_cast<int>(pdf.getAllPages().size());
}

} // namespace pdfengine
