// Captured pages.
//
// CapturePage turns a page into a form XObject showing what a reader sees of it: its content and
// resources, clipped to the visible area (crop box within the media box) and turned by its
// /Rotate, so that it stands upright in a width x height box with its origin at the bottom-left.
// The page leaves the document. Its annotations cannot come along as annotations (a form XObject
// has none): the appearances that a reader shows (stamps, filled-in fields, drawn comments) are
// painted into the capture, and what only works interactively (links, field editing, pop-ups) is
// lost. A capture may be drawn any number of times while its document is loaded, also into
// another document, which then receives a copy of it.

#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"
#include "pdf/pagelist.h"
#include "pdf/pageresource.h"

#include <qpdf/Constants.h>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>

#include <cmath>
#include <stdexcept>

using namespace pdfengine;

namespace {

// Maps the page's user space to the upright visible area: the inverse of visibleToUserSpace.
QPDFMatrix userToVisibleSpace(const VisibleArea& area)
{
    const QPDFMatrix m = visibleToUserSpace(area);
    const double det = m.a * m.d - m.b * m.c;
    return QPDFMatrix(m.d / det, -m.b / det, -m.c / det, m.a / det, (m.c * m.f - m.d * m.e) / det,
                      (m.b * m.e - m.a * m.f) / det);
}

// Content that paints the appearances of the page's visible annotations, with the appearance
// streams added to `resources` (which must belong to the capture alone).
std::string annotationAppearances(QPDFPageObjectHelper page, int rotation, QPDFObjectHandle resources)
{
    std::string content;
    QPDFObjectHandle xobjects;
    int suffix = 0;
    for (QPDFAnnotationObjectHelper annotation : page.getAnnotations()) {
        QPDFObjectHandle appearance = annotation.getAppearanceStream("/N");
        if (!appearance.isStream()) {
            continue;
        }
        if (!xobjects.isInitialized()) {
            xobjects = resources.getKey("/XObject");
            xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
        }
        const std::string name = resources.getUniqueResourceName("/Annot", suffix);
        const std::string painted =
            annotation.getPageContentForAppearance(name, rotation, 0, an_invisible | an_hidden | an_no_view);
        if (!painted.empty()) {
            xobjects.replaceKey(name, appearance);
            content += painted;
        }
    }
    return content;
}

// Collects a page's decoded content, up to a size no real page comes near: a decompression bomb
// stops there instead of exhausting memory.
class ContentCollector : public Pipeline
{
public:
    ContentCollector() : Pipeline("captured page", nullptr) {}
    void write(unsigned char const* data, size_t length) override
    {
        if (content.size() + length > maximumSize) {
            overflow = true;
            throw std::length_error("page content too large");
        }
        content.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

    static constexpr size_t maximumSize = size_t(256) << 20;
    std::string content;
    bool overflow = false;
};

bool usesCryptFilter(QPDFObjectHandle filter)
{
    if (filter.isArray()) {
        for (QPDFObjectHandle item : filter.aitems()) {
            if (item.isNameAndEquals("/Crypt")) {
                return true;
            }
        }
        return false;
    }
    return filter.isNameAndEquals("/Crypt");
}

// The page's content, followed by `annotations`, as a new stream. A single content stream is copied
// as it is stored, still compressed: a page whose content cannot be decoded, or would decode to
// something huge, is then captured just as it would have been shown. Several streams, or
// annotations painted over the content, need it decoded.
QPDFObjectHandle capturedContent(QPDF& pdf, QPDFPageObjectHelper page, const std::string& annotations)
{
    QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
    if (annotations.empty() && contents.isStream()) {
        QPDFObjectHandle dict = contents.getDict();
        QPDFObjectHandle filter = dict.getKey("/Filter");
        if (!usesCryptFilter(filter)) {
            std::shared_ptr<Buffer> raw = contents.getRawStreamData();
            QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
            stream.replaceStreamData(std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()),
                                     filter, dict.getKey("/DecodeParms"));
            return stream;
        }
    }
    // A damaged stream gives what decodes of it, as a reader shows it.
    ContentCollector collector;
    QPDFObjectHandle streams = contents.isArray() ? contents : QPDFObjectHandle::newArray({contents});
    for (QPDFObjectHandle stream : streams.aitems()) {
        if (stream.isStream()) {
            stream.pipeStreamData(&collector, 0, qpdf_dl_generalized, true, false);
            if (collector.overflow) {
                fail(PdfErrorCode::NotPdf);
            }
            collector.content += '\n';
        }
    }
    std::string content = std::move(collector.content);
    if (!annotations.empty()) {
        // Annotations are drawn over the page in its own coordinates, whatever state it leaves.
        content = "q\n" + content + "\nQ\n" + annotations;
    }
    return QPDFObjectHandle::newStream(&pdf, content);
}

// `pageObject` as a capture: its visible area as an upright form XObject with the appearances of its visible
// annotations painted in. A page whose boxes leave nothing visible gives a capture that shows nothing.
CapturedPage captureOf(Document& document, QPDFObjectHandle pageObject)
{
    QPDF& pdf = *document.pdf;
    QPDFPageObjectHelper page(pageObject);
    const VisibleArea area = visibleArea(page);

    QPDFObjectHandle pageResources = page.getAttribute("/Resources", false);
    QPDFObjectHandle resources =
        pageResources.isDictionary() ? pageResources.shallowCopy() : QPDFObjectHandle::newDictionary();
    const std::string annotations = annotationAppearances(page, area.rotation, resources);
    if (annotations.empty() && pageResources.isIndirect() && pageResources.isDictionary()) {
        // Shared with other pages, and nothing to add: refer to it rather than copy it.
        resources = pageResources;
    }

    QPDFObjectHandle form = capturedContent(pdf, page, annotations);
    QPDFObjectHandle dict = form.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/FormType", QPDFObjectHandle::newInteger(1));
    dict.replaceKey("/BBox", QPDFObjectHandle::newFromRectangle(
                                 QPDFObjectHandle::Rectangle(area.llx, area.lly, area.urx, area.ury)));
    dict.replaceKey("/Matrix", QPDFObjectHandle::newFromMatrix(userToVisibleSpace(area)));
    dict.replaceKey("/Resources", resources);
    // A transparency group decides how the page's content blends; it goes with the content.
    QPDFObjectHandle group = pageObject.getKey("/Group");
    if (group.isDictionary()) {
        dict.replaceKey("/Group", group);
    }
    return CapturedPage{document.pdf, form, area.width(), area.height()};
}

} // namespace

int PdfComponent::CapturePage(int pageNumber)
{
    return d->guard(0, [&] {
        Document& document = d->selected();
        QPDF& pdf = *document.pdf;
        // The document's own page list, not a copy: a layout captures every page of a long document.
        const std::vector<QPDFObjectHandle>& all = pdf.getAllPages();
        const int pageTotal = static_cast<int>(all.size());
        if (pageNumber < 1 || pageNumber > pageTotal) {
            fail(PdfErrorCode::BadArgument);
        }
        CapturedPage captured = captureOf(document, all[static_cast<size_t>(pageNumber - 1)]);
        removePageRange(pdf, static_cast<size_t>(pageNumber - 1), static_cast<size_t>(pageNumber));
        const int remaining = pageTotal - 1;
        document.followRemovedPages(pageNumber, pageNumber, remaining);
        if (document.selectedPage < 1 && remaining > 0) {
            document.selectedPage = 1;
        }

        const int handle = d->newHandle();
        d->captures.captures.emplace(handle, std::move(captured));
        return handle;
    });
}

int PdfComponent::capturePages(int first, int last, QList<int>& captures)
{
    captures.clear();
    return d->guard(0, [&] {
        Document& document = d->selected();
        QPDF& pdf = *document.pdf;
        const std::vector<QPDFObjectHandle>& all = pdf.getAllPages();
        const int pageTotal = static_cast<int>(all.size());
        if (first < 1 || last > pageTotal || first > last) {
            fail(PdfErrorCode::BadArgument);
        }
        // All or nothing: the captures are made first, and the pages leave only when every one was made.
        std::vector<CapturedPage> made;
        made.reserve(static_cast<size_t>(last - first + 1));
        for (int page = first; page <= last; ++page) {
            made.push_back(captureOf(document, all[static_cast<size_t>(page - 1)]));
        }
        removePageRange(pdf, static_cast<size_t>(first - 1), static_cast<size_t>(last));
        const int remaining = pageTotal - (last - first + 1);
        document.followRemovedPages(first, last, remaining);
        if (document.selectedPage < 1 && remaining > 0) {
            document.selectedPage = 1;
        }
        captures.reserve(last - first + 1);
        for (CapturedPage& captured : made) {
            const int handle = d->newHandle();
            d->captures.captures.emplace(handle, std::move(captured));
            captures.append(handle);
        }
        return 1;
    });
}

int PdfComponent::DrawCapturedPage(int capture, double left, double top, double width, double height)
{
    return d->guard(0, [&] {
        auto found = d->captures.captures.find(capture);
        if (found == d->captures.captures.end() || !std::isfinite(left) || !std::isfinite(top) ||
            !std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) {
            fail(PdfErrorCode::BadArgument);
        }
        const CapturedPage& captured = found->second;
        if (!(captured.width > 0 && captured.height > 0)) {
            return 1;
        }
        Document& document = d->selected();
        QPDFPageObjectHelper page = d->selectedPage();
        const std::shared_ptr<QPDF> source = captured.pdf.lock();
        if (!source) {
            // Its document was removed.
            fail(PdfErrorCode::BadArgument);
        }
        QPDFObjectHandle form = captured.form;
        if (source != document.pdf) {
            // qpdf copies a foreign object once per document and hands back that copy afterwards.
            // The copy's resources are read from the source when this document is saved.
            form = document.pdf->copyForeignObject(captured.form);
            document.copiedFrom.emplace(source->getUniqueId(), source);
            document.minimumVersion.updateIfGreater(source->getVersionAsPDFVersion());
        }
        const std::string name = pageResourceFor(page, "/XObject", form, "/Fx");
        const QPDFMatrix placement(width / captured.width, 0, 0, height / captured.height, left, top - height);
        drawOnPage(document, page, placement.unparse() + " cm\n" + name + " Do");
        return 1;
    });
}
