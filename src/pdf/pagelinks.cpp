/*
 * Reorders the pages of the selected document and adds link annotations that jump from the
 * selected page to another page of the same document. Both methods run their body inside
 * d->guard(0, ...), check their arguments through pdfengine::fail and return 1 when done. A link's
 * rectangle is given in the selected page's visible coordinates and is mapped to user space before
 * it is stored.
 */
#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"

#include <cmath>

// Page order and links between pages of one document, for pages the merge makes itself (a contents page).

int PdfComponent::MovePage(int from, int to)
{
    return d->guard(0, [&] {
        pdfengine::Document& document = d->selected();
        QPDFPageDocumentHelper pages(*document.pdf);
        std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
        const int count = static_cast<int>(all.size());
        if (from < 1 || from > count || to < 1 || to > count) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        if (from != to) {
            QPDFPageObjectHelper page = all[static_cast<size_t>(from - 1)];
            // The list is read again after the removal, so `to - 1` indexes a list without the
            // moved page: with 5 pages, moving 2 to 4 leaves [1,3,4,5], and inserting before
            // all[3] (page 5) puts it fourth.
            pages.removePage(page);
            all = pages.getAllPages();
            // Moving to the last position has no page left to insert before, so the page is
            // appended.
            if (to == count) {
                pages.addPage(page, false);
            } else {
                pages.addPageAt(page, true, all[static_cast<size_t>(to - 1)]);
            }
        }
        document.selectedPage = to;
        return 1;
    });
}

int PdfComponent::AddPageLink(double left, double top, double width, double height, int page, double position)
{
    return d->guard(0, [&] {
        pdfengine::Document& document = d->selected();
        QPDFPageObjectHelper from = d->selectedPage();
        const std::vector<QPDFObjectHandle>& all = document.pdf->getAllPages();
        // `!(width > 0)` also rejects NaN, which a plain `width <= 0` would let through.
        if (page < 1 || page > static_cast<int>(all.size()) || !(width > 0) || !(height > 0) || !std::isfinite(left) ||
            !std::isfinite(top) || !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(position)) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        const QPDFMatrix toUser = pdfengine::visibleToUserSpace(pdfengine::visibleArea(from));
        // `top` is the upper edge in visible coordinates, so the rectangle spans top - height to
        // top before it is mapped to user space.
        const QPDFObjectHandle::Rectangle rect =
            toUser.transformRectangle(QPDFObjectHandle::Rectangle(left, top - height, left + width, top));
        QPDFObjectHandle link = QPDFObjectHandle::parse("<< /Type /Annot /Subtype /Link /Border [0 0 0] >>");
        link.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(rect));
        link.replaceKey("/P", from.getObjectHandle());
        link.replaceKey("/Dest",
                        pdfengine::destinationAt(QPDFPageObjectHelper(all[static_cast<size_t>(page - 1)]), position));
        link = document.pdf->makeIndirectObject(link);
        QPDFObjectHandle annots = from.getObjectHandle().getKey("/Annots");
        // A missing or non-array /Annots is replaced by a new array that holds only this link.
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            from.getObjectHandle().replaceKey("/Annots", annots);
        }
        annots.appendItem(link);
        return 1;
    });
}
