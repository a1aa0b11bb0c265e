/*
 * Writes the output PDF's opening view and window preferences: the page to open, zoom, panel, full
 * screen, and the hide, fit and center switches. openView and panelMode first turn the options
 * into engine values. If the result matches what a reader does anyway, the document is not opened
 * at all. Otherwise each setting is written in turn, and the first failure skips the rest. The
 * document is kept only when every call succeeded.
 */
#include "outputpasses.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct OpenView
{
    // The percentage for Percent mode, 0 for the other modes.
    int zoom;
    int mode; // PdfOpenZoom
};

// The magnification choices in list order: "Default", "Fit Page", "Fit Width", then fixed zooms.
OpenView openView(int magnification)
{
    static constexpr OpenView views[] = {
        {0, PdfOpenZoom::ReaderZoom}, {0, PdfOpenZoom::FitPage},   {0, PdfOpenZoom::FitWidth},
        {25, PdfOpenZoom::Percent},   {50, PdfOpenZoom::Percent},  {100, PdfOpenZoom::Percent},
        {150, PdfOpenZoom::Percent},  {175, PdfOpenZoom::Percent}, {300, PdfOpenZoom::Percent},
        {400, PdfOpenZoom::Percent},  {800, PdfOpenZoom::Percent}, {1600, PdfOpenZoom::Percent},
    };
    // Any index outside the twelve entries, negative or 12 and above, falls back to the reader's
    // own zoom.
    if (magnification < 0 || magnification >= static_cast<int>(std::size(views)))
        return views[0];
    return views[magnification];
}

// Page only, bookmarks panel or thumbnails panel; anything else is read as page only, since full screen has
// its own switch and is not a mode to come back to.
int panelMode(ViewerPanel show)
{
    switch (show) {
    case ViewerPanel::Bookmarks:
        return PdfPageMode::Bookmarks;
    case ViewerPanel::Thumbnails:
        return PdfPageMode::Thumbnails;
    default:
        return PdfPageMode::PageOnly;
    }
}

} // namespace

PassResult viewerPreferencesPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    const OpenView view = openView(options.magnification);
    // Holds a PdfPageMode value, compared below with PageOnly and passed on as the page mode.
    const int show = panelMode(options.viewerShow);
    // A reader opens page 1 at its own zoom with no panel anyway: nothing to write then.
    const bool readerDefaults = show == PdfPageMode::PageOnly && view.mode == PdfOpenZoom::ReaderZoom &&
                                options.openToPage <= 1 && !options.hideMenuBar && !options.hideToolBars &&
                                !options.hideWindowControls && !options.fitWindow && !options.centerWindow &&
                                !options.fullScreen;
    if (readerDefaults)
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "The viewer options were not set");
    PdfComponent& pdf = context.pdf;
    PassDocument document(context);
    if (!document.open(MarkScope::PageListOnly))
        return PassDocument::failed(what, document.openProblem());
    const int pages = pdf.PageCount();

    bool ok = true;
    // With no pages there is no destination to open at, but the remaining preferences are still
    // written.
    if (pages > 0) {
        // A page below 1 opens page 1, one past the end opens the last page: with 10 pages, 25
        // gives page 10.
        const int page = std::clamp(options.openToPage, 1, pages);
        ok = pdf.SetOpenActionDestinationFull(page, view.zoom, view.mode, 0, 0, 0, 0) == 1;
    }
    ok = ok && pdf.SetViewerPreferences(PdfViewerPreference::CenterWindow, options.centerWindow ? 1 : 0) == 1;
    ok = ok && pdf.SetViewerPreferences(PdfViewerPreference::FitWindow, options.fitWindow ? 1 : 0) == 1;
    // In full screen the chosen panel is stored as the mode to return to on leaving full screen,
    // while the page mode itself is full screen.
    if (options.fullScreen) {
        ok = ok && pdf.SetPageMode(PdfPageMode::FullScreen) == 1;
        ok = ok && pdf.SetViewerPreferences(PdfViewerPreference::NonFullScreenPageMode, show) == 1;
    } else {
        ok = ok && pdf.SetPageMode(show) == 1;
    }
    ok = ok && pdf.SetViewerPreferences(PdfViewerPreference::HideMenuBar, options.hideMenuBar ? 1 : 0) == 1;
    ok = ok && pdf.SetViewerPreferences(PdfViewerPreference::HideToolBars, options.hideToolBars ? 1 : 0) == 1;
    ok = ok &&
         pdf.SetViewerPreferences(PdfViewerPreference::HideWindowControls, options.hideWindowControls ? 1 : 0) == 1;
    if (!ok)
        return PassDocument::failed(what,
                                    QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode()));

    // Reached only when every setting was written.
    document.keep();
    return {PassStatus::Changed, {}};
}
