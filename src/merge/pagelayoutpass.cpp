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
// by one in document order, so that in the end only the sheets are left.
QString arrangeOnSheets(PdfComponent& pdf, const MergeOptions& options)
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
            const QSizeF page = visibleSize(pdf, 1);
            // With page 1 taken off, this sheet moves one place to the front.
            if (!drawFirstPage(pdf, FitInCell(page, cell), remaining - 1 + sheet + 1))
                return engineError(pdf);
            --remaining;
        }
    }
    return {};
}

// Every page redrawn at a percentage of its size, at one of nine places, on a blank page of its own size: the
// page is taken off the front and its new page added at the back, one after the other.
QString scalePages(PdfComponent& pdf, const MergeOptions& options)
{
    const int total = pdf.PageCount();
    const double factor = options.scalePercent / 100.0;
    const Margins margins = MarginsInPoints(options);
    for (int i = 0; i < total; ++i) {
        const QSizeF size = visibleSize(pdf, 1);
        if (size.isEmpty() || pdf.NewPage() == 0 || pdf.SetPageDimensions(size.width(), size.height()) != 1)
            return engineError(pdf);
        if (!drawFirstPage(pdf, PlaceScaledPage(options.scalePosition, size, factor, margins), total))
            return engineError(pdf);
    }
    return {};
}

bool hasMargins(const MergeOptions& options)
{
    return options.leftMargin != 0 || options.topMargin != 0 || options.rightMargin != 0 || options.bottomMargin != 0;
}

} // namespace

PassResult PageLayoutPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    const bool scaling = options.layoutType == 2;
    if (options.layoutType == 0 || (!scaling && options.pagesPerSheet <= 1))
        return {};
    // Full size without margins puts every page exactly where it is.
    if (scaling && options.scalePercent == 100 && !hasMargins(options))
        return {};

    const QString what = scaling
                             ? QCoreApplication::translate("OutputPasses", "The pages were not scaled")
                             : QCoreApplication::translate("OutputPasses", "The pages were not put several to a sheet");
    if (scaling && options.scalePercent <= 0)
        return PassDocument::failed(what,
                                    QCoreApplication::translate("OutputPasses", "a scale of %1% leaves nothing to see")
                                        .arg(options.scalePercent));
    if (scaling) {
        const Margins m = MarginsInPoints(options);
        if (!(m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0))
            return PassDocument::failed(what, QCoreApplication::translate("OutputPasses", "a margin is negative"));
    }

    PassDocument document(context);
    if (!document.load())
        return PassDocument::failed(what, document.loadProblem());
    const QString problem = scaling ? scalePages(context.pdf, options) : arrangeOnSheets(context.pdf, options);
    if (!problem.isEmpty())
        return PassDocument::failed(what, problem);
    if (!document.save())
        return PassDocument::failed(what, document.saveProblem());
    return {PassStatus::Saved, {}};
}
