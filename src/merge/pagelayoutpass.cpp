#include "bookmarkoutline.h"
#include "contentspage.h"
#include "optionproblems.h"
#include "outputpasses.h"
#include "pagelayoutgeometry.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString engineError(PdfComponent& pdf)
{
    return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
}

// What a step of the layout gives when it was told to stop; never shown.
const QString stopRequested = QStringLiteral("stop");

// Whether to go on at the `done`-th page of a long loop.
bool goOn(const PassContext& context, int done)
{
    return done % pagesBetweenStopChecks != pagesBetweenStopChecks - 1 || context.proceed();
}

// Visible size of page `page`, or an empty size when it cannot be selected.
QSizeF visibleSize(PdfComponent& pdf, int page)
{
    if (pdf.SelectPage(page) != 1)
        return {};
    return {pdf.PageWidth(), pdf.PageHeight()};
}

// Takes every page off the document, a slice at a time from the end (what is taken off the end leaves nothing to
// renumber), and returns the captures in document order with each page's visible size. The pages are then drawn
// onto new pages added to the emptied document.
QString captureAllPages(const PassContext& context, QList<int>& captures, QList<QSizeF>& sizes)
{
    PdfComponent& pdf = context.pdf;
    const int total = pdf.PageCount();
    captures.resize(total);
    sizes.resize(total);
    for (int page = 1; page <= total; ++page)
        sizes[page - 1] = visibleSize(pdf, page);
    QList<int> slice;
    for (int last = total; last >= 1; last -= pagesBetweenStopChecks) {
        if (last < total && !context.proceed())
            return stopRequested;
        const int first = std::max(1, last - pagesBetweenStopChecks + 1);
        if (pdf.capturePages(first, last, slice) != 1)
            return engineError(pdf);
        std::copy(slice.cbegin(), slice.cend(), captures.begin() + (first - 1));
    }
    return {};
}

// Adds a page of `size` at the end and selects it.
bool addPage(PdfComponent& pdf, const QSizeF& size)
{
    const int page = pdf.NewPage();
    return page != 0 && pdf.SelectPage(page) == 1 && pdf.SetPageDimensions(size.width(), size.height()) == 1;
}

// Draws a capture on the selected page. A capture's size is that of the page it came from, so a zero-sized one
// is left undrawn.
bool drawCapture(PdfComponent& pdf, int capture, const Placement& placement)
{
    if (placement.width <= 0 || placement.height <= 0)
        return true;
    return pdf.DrawCapturedPage(capture, placement.left, placement.top, placement.width, placement.height) == 1;
}

// Several pages per sheet, in document order. `spots` gets where each page went.
QString arrangeOnSheets(const PassContext& context, QList<PageSpot>& spots)
{
    PdfComponent& pdf = context.pdf;
    const MergeOptions& options = context.options;
    const int total = pdf.PageCount();
    if (total < 1)
        return {};
    const std::optional<SheetLayout> layout = planSheet(options, visibleSize(pdf, 1));
    if (!layout)
        return QCoreApplication::translate("OutputPasses", "the margins and gutters leave no room for the pages");
    QList<int> captures;
    QList<QSizeF> sizes;
    if (const QString problem = captureAllPages(context, captures, sizes); !problem.isEmpty())
        return problem;
    // Sheets are counted by the cells of the grid, so that every page gets a cell and the order is kept.
    const int perSheet = static_cast<int>(layout->cells.size());
    for (int first = 0, sheet = 1; first < total; first += perSheet, ++sheet) {
        if (!addPage(pdf, layout->sheet))
            return engineError(pdf);
        for (int i = first; i < std::min(first + perSheet, total); ++i) {
            if (!goOn(context, i))
                return stopRequested;
            const Placement& cell = layout->cells[i - first];
            if (!drawCapture(pdf, captures[i], fitInCell(sizes[i], cell)))
                return engineError(pdf);
            spots.append({sheet, cell.top, true});
        }
    }
    return {};
}

// Every page redrawn at a percentage of its size, at one of nine places, on a blank page of its own size.
QString scalePages(const PassContext& context, QList<PageSpot>& spots)
{
    PdfComponent& pdf = context.pdf;
    const MergeOptions& options = context.options;
    const double factor = options.scalePercent / 100.0;
    const Margins margins = marginsInPoints(options);
    QList<int> captures;
    QList<QSizeF> sizes;
    if (const QString problem = captureAllPages(context, captures, sizes); !problem.isEmpty())
        return problem;
    for (int i = 0; i < captures.size(); ++i) {
        if (!goOn(context, i))
            return stopRequested;
        const QSizeF size = sizes[i];
        if (size.isEmpty() || !addPage(pdf, size))
            return engineError(pdf);
        const Placement placement = placeScaledPage(options.scalePosition, size, factor, margins);
        if (!drawCapture(pdf, captures[i], placement))
            return engineError(pdf);
        spots.append({i + 1, std::min(placement.top, size.height()), true});
    }
    return {};
}

// Why the options cannot be laid out at all, or "".
QString unusableChoice(const MergeOptions& options)
{
    if (options.layoutType != LayoutMode::Scaling)
        return invalidPagesPerSheetReason(options);
    if (options.scalePercent <= 0)
        return QCoreApplication::translate("OutputPasses", "a scale of %1% leaves nothing to see")
            .arg(options.scalePercent);
    const Margins m = marginsInPoints(options);
    if (!(m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0))
        return QCoreApplication::translate("OutputPasses", "a margin is negative");
    return {};
}

} // namespace

PassResult pageLayoutPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    if (!pageLayoutRebuildsPages(options)) {
        // A count below two lays nothing out; one that has no layout was still asked for.
        const QString problem = pagesPerSheetProblem(options);
        return problem.isEmpty() ? PassResult{} : PassResult{PassStatus::Failed, problem};
    }

    const bool scaling = options.layoutType == LayoutMode::Scaling;
    const QString what = scaling
                             ? QCoreApplication::translate("OutputPasses", "The pages were not scaled")
                             : QCoreApplication::translate("OutputPasses", "The pages were not put several to a sheet");
    // The bookmark pass leaves its work to this one, which knows where the pages go.
    const bool bookmarks = bookmarksAsked(context);
    const bool contents = contentsAsked(context);
    const QString bookmarksWhat = bookmarksAndContentsWhat(bookmarks, contents);
    const int contentsBefore = context.contentsPages;

    PassDocument document(context);
    QString problem = unusableChoice(options);
    if (problem.isEmpty()) {
        if (!document.open())
            return PassDocument::failed(what, document.openProblem());
        QList<PageSpot> spots;
        problem = scaling ? scalePages(context, spots) : arrangeOnSheets(context, spots);
        if (problem == stopRequested)
            return document.stopped();
        if (problem.isEmpty()) {
            document.keep();
            if (bookmarks || contents) {
                // Marked again, so that bookmarks that fail go without taking the sheets with them.
                if (!document.open())
                    return PassDocument::failed(bookmarksWhat, document.openProblem());
                const QString bookmarkProblem =
                    addBookmarksAndContents(context, [&spots](int page) { return spots.value(page - 1); });
                if (!bookmarkProblem.isEmpty()) {
                    context.contentsPages = contentsBefore;
                    return PassDocument::failed(bookmarksWhat, bookmarkProblem);
                }
                document.keep();
            }
            return {PassStatus::Changed, {}};
        }
        // Whatever was rebuilt before the failure goes: the pages stay as they were.
        document.revert();
    }

    // The pages stay as they are; the bookmarks and contents asked for still go onto them.
    if ((bookmarks || contents) && document.open()) {
        if (addBookmarksAndContents(context, [&context](int page) { return pageTop(context.pdf, page); }).isEmpty())
            document.keep();
        else
            context.contentsPages = contentsBefore;
    }
    return PassDocument::failed(what, problem);
}
