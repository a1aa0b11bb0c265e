/*
 * Builds the contents pages of a merged PDF: one line per entry that gave pages, titled with its
 * bookmark title or file name and pointing at its first page. contentsLines turns each entry's
 * first output page into lines. The planned functions predict the page count and rows from an
 * OutputPlan for the preview. addContents draws the real pages through PdfComponent at the end of
 * the document, links each row to its target, then moves the pages to the front.
 * addBookmarksAndContents runs bookmarks first and contents last, because moving the contents to
 * the front renumbers every other page.
 */
#include "contentspage.h"

#include "contentslayout.h"
#include "pagelayoutgeometry.h"

#include "pdf/pdfcomponent.h"
#include "standardfontindex.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// True when every character fits in one byte (code below 0x100), which decides whether the
// standard fonts can draw the text; empty text gives true.
bool isLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// The first planned page (1-based) of each entry, 0 for an entry that has none.
QList<int> firstPlannedPages(const MergeFileList& items, const OutputPlan& plan)
{
    QList<int> firstPages(items.size(), 0);
    // Only the first page of each entry is kept, so entries that give pages several times still
    // get one line. Example: plan entries [0, 0, 1, 0] give {1, 3}. Entries outside
    // 0..items.size()-1 are skipped.
    for (qsizetype page = 0; page < plan.size(); ++page) {
        const int entry = plan.at(page).entry;
        if (entry >= 0 && entry < firstPages.size() && firstPages.at(entry) == 0)
            firstPages[entry] = int(page) + 1;
    }
    return firstPages;
}

} // namespace

QList<ContentsLine> contentsLines(const MergeFileList& items, const MergeOptions& options,
                                  const QList<int>& firstOutputPage)
{
    QList<ContentsLine> lines;
    // Stops at the shorter of the two lists, and entries whose first page is 0 give no line, so
    // there can be fewer lines than entries.
    for (qsizetype i = 0; i < items.size() && i < firstOutputPage.size(); ++i) {
        if (firstOutputPage.at(i) <= 0)
            continue;
        QString title = entryBookmarkTitle(items.at(i), options);
        // An entry whose bookmark title comes out empty is listed by its file name instead.
        if (title.isEmpty())
            title = items.at(i).FileName;
        lines.append({title, firstOutputPage.at(i)});
    }
    return lines;
}

int contentsPageCount(qsizetype lines, double pageHeight)
{
    const int perPage = contentsRowsPerPage(pageHeight);
    // Rounds up. Example: 45 lines at 40 rows per page give (45 + 39) / 40 = 2 pages, and 0 lines
    // give 0.
    return int((lines + perPage - 1) / perPage);
}

int plannedContentsPages(const MergeFileList& items, const MergeOptions& options, const OutputPlan& plan)
{
    if (!options.addContentsPage)
        return 0;
    return contentsPageCount(contentsLines(items, options, firstPlannedPages(items, plan)).size(),
                             PdfComponent::DefaultPageHeight);
}

QList<ContentsRow> plannedContentsRows(const MergeFileList& items, const MergeOptions& options, const OutputPlan& plan)
{
    if (!options.addContentsPage)
        return {};
    const QList<ContentsLine> lines = contentsLines(items, options, firstPlannedPages(items, plan));
    const int contentsPages = contentsPageCount(lines.size(), PdfComponent::DefaultPageHeight);
    const int perSheet = pagesPerOutputSheet(options);
    QList<ContentsRow> rows;
    for (const ContentsLine& line : lines) {
        // The planned page becomes its sheet, rounded up, shifted by the contents pages in front.
        // Example: 1 contents page, 2 pages per sheet, line.page 5 gives 1 + (5 + 1) / 2 = 4.
        const int target = contentsPages + (line.page + perSheet - 1) / perSheet;
        rows.append({line.title, contentsLabel(options, target, contentsPages), target});
    }
    return rows;
}

bool contentsAsked(const PassContext& context)
{
    return context.options.addContentsPage &&
           !contentsLines(context.items, context.options, context.firstOutputPage).isEmpty();
}

QString contentsHeading()
{
    return QCoreApplication::translate("OutputPasses", "Contents");
}

QString addContents(const PassContext& context, const std::function<PageSpot(int page)>& spot)
{
    PdfComponent& pdf = context.pdf;
    const auto engineError = [&pdf] {
        return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
    };
    const QList<ContentsLine> lines = contentsLines(context.items, context.options, context.firstOutputPage);
    const double width = PdfComponent::DefaultPageWidth;
    const double height = PdfComponent::DefaultPageHeight;
    const int pageCount = contentsPageCount(lines.size(), height);
    // The page count before any contents page is added; it bounds which targets exist and is where
    // a failure cuts back to.
    const int before = pdf.PageCount();
    // Found before any drawing, as finding a page may select it. Each row shows the number the page-number pass
    // will print on its page, so the contents and the pages agree.
    QList<PageSpot> targets;
    QList<ContentsRow> rows;
    for (const ContentsLine& line : lines) {
        const PageSpot target = spot(line.page);
        // A target outside the existing pages gets an empty label and page 0.
        const bool found = target.page > 0 && target.page <= before;
        targets.append(target);
        // The label is computed for the page's number after the contents pages have been moved in
        // front, hence target.page + pageCount.
        rows.append({line.title, found ? contentsLabel(context.options, target.page + pageCount, pageCount) : QString(),
                     found ? target.page : 0});
    }
    // A failure leaves the document as it was.
    const auto failed = [&] {
        const QString problem = engineError();
        // Deletes only the pages appended after `before`, so pages that were already there are
        // untouched.
        if (pdf.PageCount() > before)
            pdf.DeletePages(before + 1, pdf.PageCount() - before);
        return problem;
    };

    // Every title and label goes into the subset, so the embedded font holds each glyph the rows
    // will draw.
    QString allText;
    for (const ContentsRow& row : rows)
        allText += row.title + row.label;
    const int bold = pdf.AddStandardFont(::standardFontIndex(QStringLiteral("HelveticaBold")));
    int regular = 0;
    // Titles in other scripts need a font that has their characters; the standard fonts have Latin only.
    if (!isLatin1(allText))
        regular = pdf.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 0, allText + QStringLiteral("0123456789."));
    if (regular == 0)
        regular = pdf.AddStandardFont(::standardFontIndex(QStringLiteral("Helvetica")));
    // Returns before any page is made, so there is nothing to roll back.
    if (bold == 0 || regular == 0)
        return engineError();
    pdf.CompressFonts(PdfCompression::On);
    const auto useFont = [&](double size, bool heading) {
        return pdf.SelectFont(heading ? bold : regular) == 1 && pdf.SetTextSize(size) == 1;
    };
    // Measures with the same font and size the drawing uses; if selecting the font fails, the
    // width is 0.
    const ContentsTextWidth textWidth = [&](const QString& text, double size, bool heading) {
        return useFont(size, heading) ? pdf.GetTextWidth(pdf.GetSubsetString(text)) : 0.0;
    };
    // Splits the rows over sheets of the default page size, placing texts and link rectangles.
    const QList<ContentsSheet> sheets = layOutContents(rows, contentsHeading(), width, height, textWidth);

    // The pages go at the end first, where the pages they point to still have their numbers, then to the front.
    for (const ContentsSheet& sheet : sheets) {
        const int page = pdf.NewPage();
        if (page == 0 || pdf.SelectPage(page) != 1 || pdf.SetPageDimensions(width, height) != 1 ||
            pdf.SetTextColor(0, 0, 0) != 1)
            return failed();
        for (const ContentsText& text : sheet.texts) {
            if (!useFont(text.size, text.heading) ||
                pdf.DrawText(text.x, text.baseline, pdf.GetSubsetString(text.text)) != 1)
                return failed();
        }
        for (const ContentsLink& link : sheet.links) {
            // link.row indexes targets, which were filled in the same order as rows.
            const PageSpot& target = targets.at(link.row);
            if (pdf.AddPageLink(link.left, link.top, link.width, link.height, target.page, target.top) != 1)
                return failed();
        }
    }
    // Moves the appended pages to the front in order. Example: before = 10 and 2 pages move page
    // 11 to 1, then page 12 to 2.
    for (int sheet = 0; sheet < pageCount; ++sheet) {
        if (pdf.MovePage(before + 1 + sheet, 1 + sheet) != 1)
            return engineError();
    }
    // Set only once every page is drawn and moved.
    context.contentsPages = pageCount;
    return {};
}

QString bookmarksAndContentsWhat(bool bookmarks, bool contents)
{
    if (bookmarks && contents)
        return QCoreApplication::translate("OutputPasses", "Bookmarks and the contents page were not added");
    if (contents)
        return QCoreApplication::translate("OutputPasses", "The contents page was not added");
    // Also the text when neither flag is set.
    return QCoreApplication::translate("OutputPasses", "Bookmarks were not added");
}

QString addBookmarksAndContents(const PassContext& context, const std::function<PageSpot(int page)>& spot)
{
    if (bookmarksAsked(context)) {
        const QString problem = addBookmarks(context, spot);
        // A bookmark failure ends here, and the contents pages are not attempted.
        if (!problem.isEmpty())
            return problem;
    }
    // Last, so that the bookmarks above were made while the pages still had the numbers they were planned with.
    if (contentsAsked(context))
        return addContents(context, spot);
    return {};
}
