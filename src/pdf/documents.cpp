// Documents and pages: loading, creating, selecting, page geometry, deleting and copying pages.
//
// Choices where the method table leaves room:
// - SelectedDocument() and PageCount() without a selected document give 0 with code 3.
// - DeletePages(first, count) removes up to the last page when count reaches past it; first outside
//   1..N or count below 1 fails with code 3. It gives the pages left, so 0 with code 0 means the
//   document is now empty. The selected page stays on the same page when it survives.
// - CopyPageRanges: see parsePageRanges(); whatever names no page is ignored, an empty text names
//   page 1. copyPages() likewise leaves out numbers that name no page. Copying from the selected document itself
//   appends copies of its own pages.
// - ClonePages(first, last, count) appends pages first..last, count times over; first > last fails.
// - Links of copied pages lead to the first copy of their target in the document, or nowhere when
//   the target is not in it; form fields of pages that are gone are dropped on saving.
// - An operation that needs a loaded file which changed on disk fails with code 1.

#include "pdf/engine_p.h"
#include "pdf/filesource.h"
#include "pdf/loader.h"
#include "pdf/pagecanvas.h"
#include "pdf/pagecopy.h"
#include "pdf/pagelist.h"

#include <qpdf/QPDFExc.hh>

#include <algorithm>
#include <cmath>

using pdfengine::Document;
using pdfengine::fail;

namespace {

constexpr double defaultWidth = pdfengine::kDefaultPageWidth;
constexpr double defaultHeight = pdfengine::kDefaultPageHeight;

QPDFObjectHandle boxFor(double width, double height)
{
    return QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                       QPDFObjectHandle::newReal(width, 4), QPDFObjectHandle::newReal(height, 4)});
}

void appendBlankPage(QPDF& pdf, double width, double height)
{
    QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
    page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    page.replaceKey("/MediaBox", boxFor(width, height));
    page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    pdf.addPage(pdf.makeIndirectObject(page), false);
}

int pageCountOf(const Document& document)
{
    return static_cast<int>(document.pdf->getAllPages().size());
}

bool usable(double size)
{
    return std::isfinite(size) && size > 0;
}

// Runs a page copy and makes it fail cleanly when a source file changed on disk meanwhile.
template <typename Copy> void copyChecked(PdfComponent::Impl& d, Document& to, Document& from, Copy&& copy)
{
    for (Document* document : {&to, &from}) {
        if (document->source) {
            try {
                document->source->verify();
            } catch (const std::exception& error) {
                fail(PdfErrorCode::CannotRead, pdfengine::describeLibraryError(error));
            }
        }
    }
    const auto failuresBefore = d.sourcePool ? d.sourcePool->failures() : 0;
    copy();
    if (d.sourcePool && d.sourcePool->failures() != failuresBefore) {
        fail(PdfErrorCode::CannotRead, pdfengine::describeChangedSource());
    }
}

} // namespace

int PdfComponent::NewDocument()
{
    return d->guard(0, [&] {
        Document document;
        document.pdf = pdfengine::makeQpdf();
        document.pdf->emptyPDF();
        appendBlankPage(*document.pdf, defaultWidth, defaultHeight);
        document.selectedPage = 1;
        const int handle = d->newHandle();
        d->documents.emplace(handle, std::move(document));
        d->selectedDocument = handle;
        return handle;
    });
}

int PdfComponent::LoadFromFile(const QString& path)
{
    bool wrongPassword = false;
    const int result = d->guard(0, [&] {
        pdfengine::OpenedPdf opened;
        if (!pdfengine::takeKeptParse(d->analyses, path, d->advancePassword, opened)) {
            try {
                opened = pdfengine::openPdf(path, d->advancePassword, d->pool());
            } catch (const pdfengine::EngineError& error) {
                wrongPassword = error.code == PdfErrorCode::NeedPassword;
                throw;
            }
        }
        Document document;
        document.pdf = opened.pdf;
        document.source = opened.source;
        document.sourcePath = path;
        document.selectedPage = pageCountOf(document) > 0 ? 1 : 0;
        const int handle = d->newHandle();
        d->documents.emplace(handle, std::move(document));
        d->selectedDocument = handle;
        return 1;
    });
    // An encrypted file that the advance password does not open gives 2, not 0.
    return wrongPassword ? 2 : result;
}

int PdfComponent::SelectDocument(int document)
{
    return d->guard(0, [&] {
        d->document(document);
        d->selectedDocument = document;
        return 1;
    });
}

int PdfComponent::SelectedDocument()
{
    return d->guard(0, [&] {
        d->selected();
        return d->selectedDocument;
    });
}

int PdfComponent::RemoveDocument(int document)
{
    return d->guard(0, [&] {
        d->document(document);
        d->documents.erase(document);
        if (d->selectedDocument == document) {
            d->selectedDocument = 0;
        }
        return 1;
    });
}

int PdfComponent::PageCount()
{
    return d->guard(0, [&] { return pageCountOf(d->selected()); });
}

int PdfComponent::SelectPage(int page)
{
    return d->guard(0, [&] {
        Document& document = d->selected();
        if (page < 1 || page > pageCountOf(document)) {
            fail(PdfErrorCode::BadArgument);
        }
        document.selectedPage = page;
        return 1;
    });
}

double PdfComponent::PageWidth()
{
    return d->guard(0.0, [&] { return pdfengine::visibleArea(d->selectedPage()).width(); });
}

double PdfComponent::PageHeight()
{
    return d->guard(0.0, [&] { return pdfengine::visibleArea(d->selectedPage()).height(); });
}

int PdfComponent::NewPage()
{
    return d->guard(0, [&] {
        Document& document = d->selected();
        double width = defaultWidth;
        double height = defaultHeight;
        if (document.selectedPage >= 1 && document.selectedPage <= pageCountOf(document)) {
            const pdfengine::VisibleArea area = pdfengine::visibleArea(d->selectedPage());
            if (usable(area.width()) && usable(area.height())) {
                width = area.width();
                height = area.height();
            }
        }
        appendBlankPage(*document.pdf, width, height);
        document.selectedPage = pageCountOf(document);
        return document.selectedPage;
    });
}

int PdfComponent::SetPageDimensions(double width, double height)
{
    return d->guard(0, [&] {
        QPDFObjectHandle page = d->selectedPage().getObjectHandle();
        if (!usable(width) || !usable(height)) {
            fail(PdfErrorCode::BadArgument);
        }
        QPDFObjectHandle media = boxFor(width, height);
        page.replaceKey("/MediaBox", media);
        for (const char* key : {"/CropBox", "/BleedBox", "/TrimBox", "/ArtBox", "/Rotate"}) {
            page.removeKey(key);
        }
        // A crop box or rotation inherited from the page tree would still apply: override it.
        QPDFPageObjectHelper helper(page);
        if (!helper.getAttribute("/CropBox", false).isNull()) {
            page.replaceKey("/CropBox", media);
        }
        if (!helper.getAttribute("/Rotate", false).isNull()) {
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(0));
        }
        return 1;
    });
}

int PdfComponent::DeletePages(int first, int count)
{
    return d->guard(0, [&] {
        Document& document = d->selected();
        const int pages = pageCountOf(document);
        if (first < 1 || first > pages || count < 1) {
            fail(PdfErrorCode::BadArgument);
        }
        const int last = static_cast<int>(std::min<long long>(pages, static_cast<long long>(first) + count - 1));
        pdfengine::removePageRange(*document.pdf, static_cast<size_t>(first - 1), static_cast<size_t>(last));
        // The form helper's view of fields and widgets is out of date now.
        document.forms.reset();
        const int left = pages - (last - first + 1);
        document.followRemovedPages(first, last, left);
        if (left == 0) {
            document.selectedPage = 0;
        }
        return left;
    });
}

int PdfComponent::CopyPageRanges(int document, const QString& ranges)
{
    return d->guard(0, [&] {
        Document& to = d->selected();
        Document& from = d->document(document);
        const std::vector<int> pages = pdfengine::parsePageRanges(ranges, pageCountOf(from));
        copyChecked(*d, to, from, [&] { pdfengine::appendPages(to, from, pages); });
        if (to.selectedPage == 0 && pageCountOf(to) > 0) {
            to.selectedPage = 1;
        }
        return 1;
    });
}

int PdfComponent::copyPages(int document, const QList<int>& pages)
{
    return d->guard(0, [&] {
        Document& to = d->selected();
        Document& from = d->document(document);
        const int count = pageCountOf(from);
        std::vector<int> kept;
        kept.reserve(static_cast<size_t>(pages.size()));
        for (int page : pages) {
            if (page >= 1 && page <= count) {
                kept.push_back(page);
            }
        }
        copyChecked(*d, to, from, [&] { pdfengine::appendPages(to, from, kept); });
        if (to.selectedPage == 0 && pageCountOf(to) > 0) {
            to.selectedPage = 1;
        }
        return 1;
    });
}

int PdfComponent::MergeDocument(int document)
{
    return d->guard(0, [&] {
        Document& to = d->selected();
        Document& from = d->document(document);
        std::vector<int> pages(static_cast<size_t>(pageCountOf(from)));
        for (size_t i = 0; i < pages.size(); ++i) {
            pages[i] = static_cast<int>(i) + 1;
        }
        copyChecked(*d, to, from, [&] { pdfengine::appendPages(to, from, pages); });
        if (to.selectedPage == 0 && pageCountOf(to) > 0) {
            to.selectedPage = 1;
        }
        return 1;
    });
}

int PdfComponent::ClonePages(int first, int last, int count)
{
    return d->guard(0, [&] {
        Document& document = d->selected();
        const int pages = pageCountOf(document);
        if (first < 1 || last > pages || first > last || count < 0 ||
            static_cast<long long>(count) * (last - first + 1) > 1'000'000) {
            fail(PdfErrorCode::BadArgument);
        }
        std::vector<int> order;
        for (int copy = 0; copy < count; ++copy) {
            for (int page = first; page <= last; ++page) {
                order.push_back(page);
            }
        }
        copyChecked(*d, document, document, [&] { pdfengine::appendPages(document, document, order); });
        return 1;
    });
}
