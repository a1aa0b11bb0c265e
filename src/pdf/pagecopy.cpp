#include "pdf/pagecopy.h"

#include "pdf/formcopy.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

namespace pdfengine {

namespace {

// Numbers in range texts saturate here instead of overflowing.
constexpr long long numberLimit = 1'000'000'000'000LL;

long long readNumber(const QString& text, qsizetype& i)
{
    long long value = 0;
    while (i < text.size() && text[i].isDigit()) {
        const int digit = text[i].digitValue();
        if (digit >= 0 && value < numberLimit) {
            value = std::min(numberLimit, value * 10 + digit);
        }
        ++i;
    }
    return value;
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

std::vector<int> parsePageRanges(const QString& rawText, int pageCount)
{
    QString text;
    text.reserve(rawText.size());
    for (QChar c : rawText) {
        if (!c.isSpace()) {
            text.append(c);
        }
    }
    std::vector<int> pages;
    auto add = [&](long long page) {
        if (page >= 1 && page <= pageCount) {
            pages.push_back(static_cast<int>(page));
        }
    };
    if (text.isEmpty()) {
        add(1);
        return pages;
    }
    // Walks from `last` (already added) to `to`, adding every page after `last` on the way.
    auto span = [&](long long last, long long to) {
        if (to > last) {
            for (long long p = std::max(last + 1, 1LL); p <= std::min<long long>(to, pageCount); ++p) {
                add(p);
            }
        } else if (to < last) {
            for (long long p = std::min<long long>(last - 1, pageCount); p >= std::max(to, 1LL); --p) {
                add(p);
            }
        }
    };
    std::optional<long long> last;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            last = readNumber(text, i);
            add(*last);
        } else if (c == QLatin1Char('-')) {
            const bool afterNumber = i > 0 && isAsciiDigit(text[i - 1]) && last.has_value();
            qsizetype j = i + 1;
            bool fromEnd = !afterNumber;
            if (afterNumber && j < text.size() && text[j] == QLatin1Char('-')) {
                fromEnd = true;
                ++j;
            }
            if (j < text.size() && isAsciiDigit(text[j])) {
                long long b = readNumber(text, j);
                if (fromEnd) {
                    b = static_cast<long long>(pageCount) - b + 1;
                }
                if (afterNumber) {
                    span(*last, b);
                } else {
                    add(b);
                }
                last = b;
            }
            i = j;
        } else {
            ++i;
        }
    }
    return pages;
}

QPDFAcroFormDocumentHelper& formsOf(Document& document)
{
    if (!document.forms) {
        document.forms = std::make_shared<QPDFAcroFormDocumentHelper>(*document.pdf);
    }
    return *document.forms;
}

namespace {

QPDFNameTreeObjectHelper* destinationNames(Document& document)
{
    if (!document.destinationNamesLoaded) {
        document.destinationNamesLoaded = true;
        QPDFObjectHandle tree = document.pdf->getRoot().getKey("/Names").getKey("/Dests");
        if (tree.isDictionary()) {
            document.destinationNames = std::make_shared<QPDFNameTreeObjectHelper>(tree, *document.pdf, false);
        }
    }
    return document.destinationNames.get();
}

// A named destination of `document` as an explicit one (or null).
QPDFObjectHandle resolveName(Document& document, QPDFObjectHandle name)
{
    QPDFObjectHandle found = QPDFObjectHandle::newNull();
    if (name.isName()) {
        // PDF 1.1: names in the catalog's /Dests dictionary.
        QPDFObjectHandle dests = document.pdf->getRoot().getKey("/Dests");
        if (dests.isDictionary()) {
            found = dests.getKey(name.getName());
        }
    } else if (name.isString()) {
        if (QPDFNameTreeObjectHelper* names = destinationNames(document)) {
            QPDFObjectHandle value;
            if (names->findObject(name.getUTF8Value(), value)) {
                found = value;
            }
        }
    }
    if (found.isDictionary()) {
        found = found.getKey("/D");
    }
    return found;
}

// The destination an annotation jumps to inside its document, and whether it does so through a
// GoTo action; null when it jumps nowhere in the document.
QPDFObjectHandle destinationOf(QPDFObjectHandle annotation, bool& viaAction)
{
    viaAction = false;
    QPDFObjectHandle destination = annotation.getKey("/Dest");
    if (destination.isNull()) {
        QPDFObjectHandle action = annotation.getKey("/A");
        if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
            destination = action.getKey("/D");
            viaAction = true;
        }
    }
    return destination;
}

std::vector<QPDFObjectHandle> directView(QPDFObjectHandle destination)
{
    std::vector<QPDFObjectHandle> view;
    for (int i = 1; i < destination.getArrayNItems(); ++i) {
        QPDFObjectHandle item = destination.getArrayItem(i);
        // A fresh direct object that belongs to no document.
        view.push_back(item.isScalar() || item.isNull() ? QPDFObjectHandle::parse(item.unparseResolved())
                                                        : QPDFObjectHandle::newNull());
    }
    return view;
}

std::optional<QPDFObjGen> firstCopyIn(const Document& document, const SourcePage& page,
                                      const std::set<QPDFObjGen>& inTree)
{
    auto found = document.copiesOf.find(page);
    if (found != document.copiesOf.end()) {
        for (const QPDFObjGen& copy : found->second) {
            if (inTree.count(copy)) {
                return copy;
            }
        }
    }
    return std::nullopt;
}

std::set<QPDFObjGen> pageSet(QPDF& pdf)
{
    std::set<QPDFObjGen> set;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        set.insert(page.getObjGen());
    }
    return set;
}

// Where a link of `document` leads, as a page of `document` and a view; nothing when it leads
// nowhere in the document (URI, other files, broken destinations).
std::optional<CopiedLink> linkTarget(Document& document, QPDFObjectHandle annotation,
                                     std::optional<std::set<QPDFObjGen>>& inTree)
{
    if (!annotation.isDictionary()) {
        return std::nullopt;
    }
    const unsigned long long id = document.pdf->getUniqueId();
    if (annotation.isIndirect()) {
        auto copied = document.copiedLinks.find(annotation.getObjGen());
        if (copied != document.copiedLinks.end()) {
            // Itself copied from elsewhere: it leads to this document's copy of its target.
            if (!inTree) {
                inTree = pageSet(*document.pdf);
            }
            std::optional<QPDFObjGen> page = firstCopyIn(document, copied->second.target, *inTree);
            if (!page) {
                return std::nullopt;
            }
            return CopiedLink{{id, *page}, copied->second.view, copied->second.viaAction};
        }
    }
    bool viaAction = false;
    QPDFObjectHandle destination = destinationOf(annotation, viaAction);
    if (destination.isName() || destination.isString()) {
        destination = resolveName(document, destination);
    } else if (destination.isDictionary()) {
        destination = destination.getKey("/D");
    }
    if (!destination.isArray() || destination.getArrayNItems() < 1) {
        return std::nullopt;
    }
    QPDFObjectHandle target = destination.getArrayItem(0);
    const auto& pages = document.pdf->getAllPages();
    QPDFObjGen page;
    if (target.isIndirect() && target.isDictionary()) {
        page = target.getObjGen();
    } else if (target.isInteger()) {
        // Some writers put a page index where the page object belongs.
        long long index = target.getIntValue();
        if (index < 0 || index >= static_cast<long long>(pages.size())) {
            return std::nullopt;
        }
        page = pages[static_cast<size_t>(index)].getObjGen();
    } else {
        return std::nullopt;
    }
    return CopiedLink{{id, page}, directView(destination), viaAction};
}

void disableLink(QPDFObjectHandle annotation)
{
    annotation.removeKey("/Dest");
    QPDFObjectHandle action = annotation.getKey("/A");
    if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo")) {
        annotation.removeKey("/A");
    }
}

void pointLink(QPDFObjectHandle annotation, const CopiedLink& link, QPDFObjectHandle page)
{
    std::vector<QPDFObjectHandle> items{page};
    for (QPDFObjectHandle item : link.view) {
        items.push_back(QPDFObjectHandle::parse(item.unparse()));
    }
    if (items.size() == 1) {
        items.push_back(QPDFObjectHandle::newName("/Fit"));
    }
    QPDFObjectHandle destination = QPDFObjectHandle::newArray(items);
    if (link.viaAction) {
        QPDFObjectHandle old = annotation.getKey("/A");
        // The action may be shared with other annotations: this one gets its own.
        QPDFObjectHandle action = old.isDictionary() ? old.shallowCopy() : QPDFObjectHandle::newDictionary();
        action.replaceKey("/S", QPDFObjectHandle::newName("/GoTo"));
        action.replaceKey("/D", destination);
        annotation.replaceKey("/A", action);
        annotation.removeKey("/Dest");
    } else {
        annotation.replaceKey("/Dest", destination);
    }
}

// The annotations of `source` (a page's /Annots) that end up, in order, in the copied page's
// /Annots: all of them after a plain copy; the non-stream ones after the form-aware copy.
std::vector<int> copiedIndexes(QPDFObjectHandle sourceAnnots, bool transformed)
{
    std::vector<int> indexes;
    for (int i = 0; i < sourceAnnots.getArrayNItems(); ++i) {
        if (!transformed || !sourceAnnots.getArrayItem(i).isStream()) {
            indexes.push_back(i);
        }
    }
    return indexes;
}

// Copies the annotations of `fromPage` (in `from`) onto `toPage` (in `to`) so that they belong to
// `toPage` alone; false when that could not be done.
bool copyAnnotationsPrivately(Document& to, Document& from, QPDFObjectHandle toPage, QPDFObjectHandle fromPage,
                              QPDFObjGen originalPage)
{
    try {
        copyPageForm(to, from, toPage, fromPage, originalPage);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void pointAnnotationsAt(QPDFObjectHandle page)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    for (int i = 0; i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annotation = annots.getArrayItem(i);
        if (annotation.isDictionary() && annotation.hasKey("/P")) {
            annotation.replaceKey("/P", page);
        }
    }
}

// Keeps the parts of a field that still have a widget on a page of the document; false when nothing
// of it is left. Fields without widgets (hidden, calculated) stay.
bool pruneField(QPDFObjectHandle field, const std::set<QPDFObjGen>& annotationsOnPages, int depth)
{
    if (!field.isDictionary() || depth > 32) {
        return false;
    }
    QPDFObjectHandle kids = field.getKey("/Kids");
    if (kids.isArray() && kids.getArrayNItems() > 0) {
        std::vector<QPDFObjectHandle> kept;
        for (QPDFObjectHandle kid : kids.aitems()) {
            if (pruneField(kid, annotationsOnPages, depth + 1)) {
                kept.push_back(kid);
            }
        }
        if (kept.size() != static_cast<size_t>(kids.getArrayNItems())) {
            field.replaceKey("/Kids", QPDFObjectHandle::newArray(kept));
        }
        return !kept.empty();
    }
    if (!field.getKey("/Subtype").isNameAndEquals("/Widget")) {
        return true;
    }
    return field.isIndirect() && annotationsOnPages.count(field.getObjGen()) > 0;
}

// Form fields whose widgets were on pages that are gone would keep those pages in the file and
// show up in readers' field lists: drop them.
void pruneForm(QPDF& pdf)
{
    QPDFObjectHandle acroForm = pdf.getRoot().getKey("/AcroForm");
    QPDFObjectHandle fields = acroForm.getKey("/Fields");
    if (!fields.isArray()) {
        return;
    }
    std::set<QPDFObjGen> annotationsOnPages;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            continue;
        }
        for (QPDFObjectHandle annotation : annots.aitems()) {
            if (annotation.isIndirect()) {
                annotationsOnPages.insert(annotation.getObjGen());
            }
        }
    }
    std::vector<QPDFObjectHandle> kept;
    for (QPDFObjectHandle field : fields.aitems()) {
        if (pruneField(field, annotationsOnPages, 0)) {
            kept.push_back(field);
        }
    }
    if (kept.size() != static_cast<size_t>(fields.getArrayNItems())) {
        acroForm.replaceKey("/Fields", QPDFObjectHandle::newArray(kept));
    }
}

// The version only: extension levels belong to features (AES-256) the output may not use.
PDFVersion withoutExtension(const PDFVersion& version)
{
    std::string text;
    int extension = 0;
    version.getVersion(text, extension);
    const auto dot = text.find('.');
    if (dot == std::string::npos) {
        return PDFVersion();
    }
    return PDFVersion(std::atoi(text.substr(0, dot).c_str()), std::atoi(text.substr(dot + 1).c_str()));
}

const PDFVersion& fileVersionOf(Document& document)
{
    if (!document.fileVersion) {
        document.fileVersion = withoutExtension(document.pdf->getVersionAsPDFVersion());
    }
    return *document.fileVersion;
}

} // namespace

void appendPages(Document& to, Document& from, const std::vector<int>& pages)
{
    if (pages.empty()) {
        return;
    }
    const bool sameDocument = to.pdf == from.pdf;
    const unsigned long long fromId = from.pdf->getUniqueId();
    std::vector<QPDFObjectHandle> originals;
    {
        const auto& all = from.pdf->getAllPages();
        originals.reserve(pages.size());
        for (int n : pages) {
            originals.push_back(all.at(static_cast<size_t>(n - 1)));
        }
    }
    if (!sameDocument) {
        // qpdf reads the data of a stream copied from a file straight from that file when the copy is written,
        // so a document loaded from a file may go once its pages are copied; the file stays readable through
        // the copies. Streams whose data the source itself provides (pages copied or captured into it from
        // elsewhere, new documents) need the source kept until then.
        if (!from.source || !from.copiedFrom.empty()) {
            to.copiedFrom.emplace(fromId, from.pdf);
        }
        to.minimumVersion.updateIfGreater(fileVersionOf(from));
        to.minimumVersion.updateIfGreater(withoutExtension(from.minimumVersion));
    }
    const bool fromHasForm = from.pdf->getRoot().getKey("/AcroForm").isDictionary();
    if (fromHasForm) {
        // Before anything of `from` is copied: copies are made once and would keep the old look.
        settleFormLooks(to, from);
    }
    if (sameDocument) {
        // Pages copied within a document are copies of its fields, never more widgets of them.
        startNewFormCopy(to, from);
    }
    std::optional<std::set<QPDFObjGen>> fromTree;

    for (QPDFObjectHandle original : originals) {
        const SourcePage key{fromId, original.getObjGen()};
        std::vector<QPDFObjGen>& copies = to.copiesOf[key];
        // A page already in the target is copied as a new page object that shares contents and
        // resources; adding the same object again would share its annotations as well.
        const bool duplicate = sameDocument || !copies.empty();
        QPDFObjectHandle toCopy =
            duplicate ? QPDFPageObjectHelper(original).shallowCopyPage().getObjectHandle() : original;
        to.pdf->addPage(toCopy, false);
        QPDFObjectHandle added = to.pdf->getAllPages().back();
        if (!sameDocument) {
            copies.push_back(added.getObjGen());
        }

        QPDFObjectHandle sourceAnnots = original.getKey("/Annots");
        if (!sourceAnnots.isArray() || sourceAnnots.getArrayNItems() == 0) {
            continue;
        }
        bool transformed = false;
        if (duplicate || fromHasForm) {
            transformed =
                copyAnnotationsPrivately(to, from, added, sameDocument ? original : toCopy, original.getObjGen());
            if (!transformed && duplicate) {
                added.removeKey("/Annots");
                continue;
            }
        }
        pointAnnotationsAt(added);

        // Links: remember where each one leads in the source so that it can be pointed at the
        // copy of its target, whenever that is copied.
        const std::vector<int> indexes = copiedIndexes(sourceAnnots, transformed);
        QPDFObjectHandle newAnnots = added.getKey("/Annots");
        if (newAnnots.getArrayNItems() != static_cast<int>(indexes.size())) {
            continue;
        }
        for (size_t k = 0; k < indexes.size(); ++k) {
            QPDFObjectHandle copy = newAnnots.getArrayItem(static_cast<int>(k));
            QPDFObjectHandle source = sourceAnnots.getArrayItem(indexes[k]);
            if (!copy.isIndirect() || !copy.isDictionary()) {
                continue;
            }
            if (sameDocument) {
                // Links among a document's own pages keep their targets; copied ones keep their record.
                auto record = to.copiedLinks.find(source.getObjGen());
                if (source.isIndirect() && record != to.copiedLinks.end()) {
                    CopiedLink link = record->second;
                    to.copiedLinks[copy.getObjGen()] = link;
                }
                continue;
            }
            if (std::optional<CopiedLink> link = linkTarget(from, source, fromTree)) {
                to.copiedLinks[copy.getObjGen()] = *link;
            }
        }
    }
}

void settleLinks(Document& document)
{
    QPDF& pdf = *document.pdf;
    pruneForm(pdf);
    if (document.forms) {
        document.forms->invalidateCache();
    }
    const std::set<QPDFObjGen> inTree = pageSet(pdf);
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        if (!annots.isArray()) {
            continue;
        }
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            QPDFObjectHandle annotation = annots.getArrayItem(i);
            if (!annotation.isDictionary()) {
                continue;
            }
            auto copied = annotation.isIndirect() ? document.copiedLinks.find(annotation.getObjGen())
                                                  : document.copiedLinks.end();
            if (copied != document.copiedLinks.end()) {
                std::optional<QPDFObjGen> target = firstCopyIn(document, copied->second.target, inTree);
                if (target) {
                    pointLink(annotation, copied->second, pdf.getObject(*target));
                } else {
                    disableLink(annotation);
                }
                continue;
            }
            bool viaAction = false;
            QPDFObjectHandle destination = destinationOf(annotation, viaAction);
            if (!destination.isArray() || destination.getArrayNItems() < 1) {
                continue;
            }
            QPDFObjectHandle target = destination.getArrayItem(0);
            // A page left behind (deleted, or never copied) or lost in copying.
            if (target.isNull() ||
                (target.isIndirect() && target.isDictionary() && !inTree.count(target.getObjGen()))) {
                disableLink(annotation);
            }
        }
    }
}

QPDFObjectHandle resolveDestinationName(Document& document, QPDFObjectHandle name)
{
    return resolveName(document, name);
}

} // namespace pdfengine
