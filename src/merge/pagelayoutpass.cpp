#include "bookmarkoutline.h"
#include "outputpasses.h"
#include "pagelayoutgeometry.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

namespace {

QString engineError(PdfComponent& pdf)
{
    return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
}

// Visible size of page `page`, or an empty size when it cannot be selected.
QSizeF visibleSize(PdfComponent& pdf, int page)
{
    if (pdf.SelectPage(page) != 1)
        return {};
    return {pdf.PageWidth(), pdf.PageHeight()};
}

// Takes the document's first page off and draws it at `placement` on page `target`. A capture's size is that of
// the page it came from, so a zero-sized one is left undrawn.
bool drawFirstPage(PdfComponent& pdf, const Placement& placement, int target)
{
    const int capture = pdf.CapturePage(1);
    if (capture == 0 || pdf.SelectPage(target) != 1)
        return false;
    if (placement.width <= 0 || placement.height <= 0)
        return true;
    return pdf.DrawCapturedPage(capture, placement.left, placement.top, placement.width, placement.height) == 1;
}

// Several pages per sheet. The sheets are added behind the source pages, which are then taken off the front one
// by one in document order, so that in the end only the sheets are left. `spots` gets where each page went.
QString arrangeOnSheets(PdfComponent& pdf, const MergeOptions& options, QList<PageSpot>& spots)
{
    const int total = pdf.PageCount();
    if (total < 1)
        return {};
    const std::optional<SheetLayout> layout = PlanSheet(options, visibleSize(pdf, 1));
    if (!layout)
        return QCoreApplication::translate("OutputPasses", "the margins and gutters leave no room for the pages");
    // Sheets are counted by the cells of the grid, so that every page gets a cell and the order is kept.
    const int perSheet = static_cast<int>(layout->cells.size());
    const int sheets = (total + perSheet - 1) / perSheet;
    for (int i = 0; i < sheets; ++i) {
        if (pdf.NewPage() == 0 || pdf.SetPageDimensions(layout->sheet.width(), layout->sheet.height()) != 1)
            return engineError(pdf);
    }
    int remaining = total;
    for (int sheet = 0; sheet < sheets; ++sheet) {
        for (const Placement& cell : layout->cells) {
            if (remaining == 0)
                break;
            const Placement placement = FitInCell(visibleSize(pdf, 1), cell);
            // With page 1 taken off, this sheet moves one place to the front.
            if (!drawFirstPage(pdf, placement, remaining - 1 + sheet + 1))
                return engineError(pdf);
            --remaining;
            spots.append({sheet + 1, cell.top});
        }
    }
    return {};
}

// Every page redrawn at a percentage of its size, at one of nine places, on a blank page of its own size: the
// page is taken off the front and its new page added at the back, one after the other.
QString scalePages(PdfComponent& pdf, const MergeOptions& options, QList<PageSpot>& spots)
{
    const int total = pdf.PageCount();
    const double factor = options.scalePercent / 100.0;
    const Margins margins = MarginsInPoints(options);
    for (int i = 0; i < total; ++i) {
        const QSizeF size = visibleSize(pdf, 1);
        if (size.isEmpty() || pdf.NewPage() == 0 || pdf.SetPageDimensions(size.width(), size.height()) != 1)
            return engineError(pdf);
        const Placement placement = PlaceScaledPage(options.scalePosition, size, factor, margins);
        if (!drawFirstPage(pdf, placement, total))
            return engineError(pdf);
        spots.append({i + 1, std::min(placement.top, size.height())});
    }
    return {};
}

// Why the options cannot be laid out at all, or "".
QString unusableChoice(const MergeOptions& options)
{
    if (options.layoutType != 2)
        return {};
    if (options.scalePercent <= 0)
        return QCoreApplication::translate("OutputPasses", "a scale of %1% leaves nothing to see")
            .arg(options.scalePercent);
    const Margins m = MarginsInPoints(options);
    if (!(m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0))
        return QCoreApplication::translate("OutputPasses", "a margin is negative");
    return {};
}

} // namespace

PassResult PageLayoutPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    if (!PageLayoutRebuildsPages(options))
        return {};

    const bool scaling = options.layoutType == 2;
    const QString what = scaling
                             ? QCoreApplication::translate("OutputPasses", "The pages were not scaled")
                             : QCoreApplication::translate("OutputPasses", "The pages were not put several to a sheet");
    const QString bookmarksWhat = QCoreApplication::translate("OutputPasses", "Bookmarks were not added");
    // The bookmark pass leaves its work to this one, which knows where the pages go.
    const bool bookmarks = BookmarksAllowed(context.items) && BookmarksAsked(context);

    QString problem = unusableChoice(options);
    if (problem.isEmpty()) {
        PassDocument document(context);
        if (!document.load())
            return PassDocument::failed(what, document.loadProblem());
        QList<PageSpot> spots;
        problem = scaling ? scalePages(context.pdf, options, spots) : arrangeOnSheets(context.pdf, options, spots);
        if (problem.isEmpty()) {
            if (bookmarks) {
                const QString bookmarkProblem =
                    AddBookmarks(context, [&spots](int page) { return spots.value(page - 1); });
                if (!bookmarkProblem.isEmpty())
                    return PassDocument::failed(bookmarksWhat, bookmarkProblem);
            }
            if (!document.save())
                return PassDocument::failed(what, document.saveProblem());
            return {PassStatus::Saved, {}};
        }
    }

    // The pages stay as they are; the bookmarks asked for still go onto them.
    if (bookmarks) {
        PassDocument document(context);
        if (document.load() &&
            AddBookmarks(context, [&context](int page) { return PageTop(context.pdf, page); }).isEmpty())
            document.save();
    }
    return PassDocument::failed(what, problem);
}
