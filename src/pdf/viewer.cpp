#include "pdf/engine_p.h"
#include "pdf/pagecanvas.h"

namespace {

// Page modes by number: page only, bookmarks panel, thumbnails panel, full screen.
const char* pageModeName(int mode)
{
    static const char* const names[] = {"/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen"};
    if (mode < 0 || mode >= static_cast<int>(std::size(names))) {
        pdfengine::fail(PdfErrorCode::BadArgument);
    }
    return names[mode];
}

// The catalog's viewer preferences dictionary, made (or made its own) when needed.
QPDFObjectHandle viewerPreferences(QPDF& pdf)
{
    QPDFObjectHandle catalog = pdf.getRoot();
    QPDFObjectHandle preferences = catalog.getKey("/ViewerPreferences");
    if (!preferences.isDictionary()) {
        preferences = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/ViewerPreferences", preferences);
    }
    return preferences;
}

} // namespace

int PdfComponent::SetPageMode(int mode)
{
    return d->guard(0, [&] {
        const char* name = pageModeName(mode);
        d->selected().pdf->getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName(name));
        return 1;
    });
}

int PdfComponent::SetViewerPreferences(int option, int value)
{
    return d->guard(0, [&] {
        const char* flag = nullptr;
        switch (option) {
        case 1:
            flag = "/HideToolbar";
            break;
        case 2:
            flag = "/HideMenubar";
            break;
        case 3:
            flag = "/HideWindowUI";
            break;
        case 5:
            flag = "/CenterWindow";
            break;
        case 9:
            flag = "/FitWindow";
            break;
        case 7:
            break;
        default:
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        if (option == 7) {
            // Full screen is not a mode to come back to.
            if (value < 0 || value > 2) {
                pdfengine::fail(PdfErrorCode::BadArgument);
            }
            viewerPreferences(*d->selected().pdf)
                .replaceKey("/NonFullScreenPageMode", QPDFObjectHandle::newName(pageModeName(value)));
        } else {
            viewerPreferences(*d->selected().pdf).replaceKey(flag, QPDFObjectHandle::newBool(value != 0));
        }
        return 1;
    });
}

int PdfComponent::SetOpenActionDestinationFull(int page, int zoom, int mode, double /*left*/, double /*top*/,
                                               double /*right*/, double /*bottom*/)
{
    return d->guard(0, [&] {
        pdfengine::Document& doc = d->selected();
        const std::vector<QPDFObjectHandle>& pages = doc.pdf->getAllPages();
        if (page < 1 || page > static_cast<int>(pages.size()) || mode < 1 || mode > 4) {
            pdfengine::fail(PdfErrorCode::BadArgument);
        }
        QPDFPageObjectHelper target(pages[static_cast<size_t>(page - 1)]);
        QPDFObjectHandle destination = QPDFObjectHandle::newArray();
        destination.appendItem(target.getObjectHandle());
        switch (mode) {
        case 1:
        case 2:
            destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
            destination.appendItem(QPDFObjectHandle::newNull());
            destination.appendItem(QPDFObjectHandle::newNull());
            // A zoom of 0 (or less) is no zoom: the reader keeps its own.
            destination.appendItem(mode == 1 && zoom > 0 ? QPDFObjectHandle::newReal(zoom / 100.0, 4, true)
                                                         : QPDFObjectHandle::newNull());
            break;
        case 3: {
            // Fit width from the top of the page as a reader shows it; on a turned page the top
            // is not a user-space height, so the reader's default (the page's top) is kept.
            destination.appendItem(QPDFObjectHandle::newName("/FitH"));
            const pdfengine::VisibleArea area = pdfengine::visibleArea(target);
            if (area.rotation == 0) {
                destination.appendItem(QPDFObjectHandle::newReal(area.ury, 2, true));
            } else if (area.rotation == 180) {
                destination.appendItem(QPDFObjectHandle::newReal(area.lly, 2, true));
            } else {
                destination.appendItem(QPDFObjectHandle::newNull());
            }
            break;
        }
        case 4:
            destination.appendItem(QPDFObjectHandle::newName("/Fit"));
            break;
        }
        doc.pdf->getRoot().replaceKey("/OpenAction", destination);
        return 1;
    });
}
