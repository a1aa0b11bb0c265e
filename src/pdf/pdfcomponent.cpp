/*
 * Handles instance creation, error reporting and the lookups that PdfComponent's other methods
 * share. Impl keeps documents by handle, the selected document and page, and the last error. Each
 * lookup raises BadArgument through fail when a handle is unknown or a page is out of range. A
 * process-wide atomic flag lets tests make create() return nullptr.
 */
#include "pdf/engine_p.h"
#include "pdf/filesource.h"

#include <atomic>

namespace {
// The flag is atomic because it is shared by every instance, whichever thread made it.
std::atomic<bool> creationFails{false};
}

PdfComponent::PdfComponent() : d(std::make_unique<Impl>()) {}

PdfComponent::~PdfComponent() = default;

std::unique_ptr<PdfComponent> PdfComponent::create()
{
    if (creationFails.load()) {
        return nullptr;
    }
    try {
        return std::make_unique<PdfComponent>();
    } catch (...) {
        return nullptr;
    }
}

void PdfComponent::setCreationFailsForTesting(bool fails)
{
    creationFails.store(fails);
}

int PdfComponent::LastErrorCode()
{
    return d->lastError;
}

QString PdfComponent::LastErrorText()
{
    return d->lastErrorText;
}

void PdfComponent::setSaveProgress(std::function<bool(int percent)> report)
{
    d->saveProgress = std::move(report);
}

// This always succeeds, so it clears whatever error the previous call left.
int PdfComponent::SetAdvancePassword(const QString& password)
{
    d->advancePassword = password;
    d->lastError = PdfErrorCode::None;
    d->lastErrorText.clear();
    return 1;
}

const std::shared_ptr<pdfengine::SourcePool>& PdfComponent::Impl::pool()
{
    // The pool is made on first use, and the shared_ptr returned lets callers hold on to it.
    if (!sourcePool) {
        sourcePool = std::make_shared<pdfengine::SourcePool>();
    }
    return sourcePool;
}

pdfengine::Document& PdfComponent::Impl::document(int handle)
{
    auto found = documents.find(handle);
    if (found == documents.end()) {
        pdfengine::fail(PdfErrorCode::BadArgument);
    }
    return found->second;
}

pdfengine::Document& PdfComponent::Impl::selected()
{
    return document(selectedDocument);
}

QPDFPageObjectHelper PdfComponent::Impl::selectedPage()
{
    pdfengine::Document& doc = selected();
    // QPDF keeps the page list; wrapping all of it in helpers at every call would make per-page
    // work on long documents quadratic.
    const std::vector<QPDFObjectHandle>& pages = doc.pdf->getAllPages();
    // selectedPage is 1-based: on a 2-page document, 0 and 3 both fail.
    if (doc.selectedPage < 1 || doc.selectedPage > static_cast<int>(pages.size())) {
        pdfengine::fail(PdfErrorCode::BadArgument);
    }
    return QPDFPageObjectHelper(pages[static_cast<size_t>(doc.selectedPage - 1)]);
}
