#include "contentspage.h"

#include "pdf/pdfcomponent.h"
#include "standardfontindex.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace {

constexpr double margin = 72;
constexpr double headingSize = 18;
constexpr double headingSpace = 54; // from the top margin to the first line's top
constexpr double lineSize = 12;
constexpr double lineStep = 18;
constexpr double numberColumn = 60; // room kept right of a title for its page number

int linesPerPage(double pageHeight)
{
    return std::max(1, int(std::floor((pageHeight - 2 * margin - headingSpace) / lineStep)));
}

bool isLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// `text` cut to `width` points in the selected font, ending in "..." when it was cut.
QString fitted(PdfComponent& pdf, const QString& text, double width)
{
    if (pdf.GetTextWidth(text) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && pdf.GetTextWidth(cut + ellipsis) > width)
        cut.chop(1);
    return cut + ellipsis;
}

} // namespace

QList<ContentsLine> contentsLines(const MergeFileList& items, const MergeOptions& options,
                                  const QList<int>& firstOutputPage)
{
    QList<ContentsLine> lines;
    for (qsizetype i = 0; i < items.size() && i < firstOutputPage.size(); ++i) {
        if (firstOutputPage.at(i) <= 0)
            continue;
        QString title = entryBookmarkTitle(items.at(i), options);
        if (title.isEmpty())
            title = items.at(i).FileName;
        lines.append({title, firstOutputPage.at(i)});
    }
    return lines;
}

int contentsPageCount(qsizetype lines, double pageHeight)
{
    const int perPage = linesPerPage(pageHeight);
    return int((lines + perPage - 1) / perPage);
}

int plannedContentsPages(const MergeFileList& items, const MergeOptions& options, const OutputPlan& plan)
{
    if (!options.addContentsPage)
        return 0;
    QList<int> firstPages(items.size(), 0);
    for (qsizetype page = 0; page < plan.size(); ++page) {
        const int entry = plan.at(page).entry;
        if (entry >= 0 && entry < firstPages.size() && firstPages.at(entry) == 0)
            firstPages[entry] = int(page) + 1;
    }
    return contentsPageCount(contentsLines(items, options, firstPages).size(), PdfComponent::DefaultPageHeight);
}

bool contentsAsked(const PassContext& context)
{
    return context.options.addContentsPage &&
           !contentsLines(context.items, context.options, context.firstOutputPage).isEmpty();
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
    const int perPage = linesPerPage(height);
    const int before = pdf.PageCount();
    // Found before any drawing, as finding a page may select it.
    QList<PageSpot> targets;
    for (const ContentsLine& line : lines)
        targets.append(spot(line.page));
    // A failure leaves the document as it was.
    const auto failed = [&] {
        const QString problem = engineError();
        if (pdf.PageCount() > before)
            pdf.DeletePages(before + 1, pdf.PageCount() - before);
        return problem;
    };

    QString allText;
    for (const ContentsLine& line : lines)
        allText += line.title;
    const int bold = pdf.AddStandardFont(::standardFontIndex(QStringLiteral("HelveticaBold")));
    int regular = 0;
    // Titles in other scripts need a font that has their characters; the standard fonts have Latin only.
    if (!isLatin1(allText))
        regular = pdf.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 0, allText + QStringLiteral("0123456789."));
    if (regular == 0)
        regular = pdf.AddStandardFont(::standardFontIndex(QStringLiteral("Helvetica")));
    if (bold == 0 || regular == 0)
        return engineError();
    pdf.CompressFonts(1);

    // The pages go at the end first, where the pages they point to still have their numbers, then to the front.
    for (int sheet = 0; sheet < pageCount; ++sheet) {
        const int page = pdf.NewPage();
        if (page == 0 || pdf.SelectPage(page) != 1 || pdf.SetPageDimensions(width, height) != 1)
            return failed();
        if (sheet == 0) {
            if (pdf.SelectFont(bold) != 1 || pdf.SetTextSize(headingSize) != 1 || pdf.SetTextColor(0, 0, 0) != 1 ||
                pdf.DrawText(margin, height - margin - headingSize,
                             pdf.GetSubsetString(QCoreApplication::translate("OutputPasses", "Contents"))) != 1)
                return failed();
        }
        if (pdf.SelectFont(regular) != 1 || pdf.SetTextSize(lineSize) != 1 || pdf.SetTextColor(0, 0, 0) != 1)
            return failed();
        for (int row = 0; row < perPage; ++row) {
            const qsizetype index = qsizetype(sheet) * perPage + row;
            if (index >= lines.size())
                break;
            const PageSpot& target = targets.at(index);
            if (target.page <= 0 || target.page > before)
                continue;
            const double top = height - margin - headingSpace - row * lineStep;
            const double baseline = top - lineSize;
            const QString number = QString::number(target.page + pageCount);
            const QString title = fitted(pdf, lines.at(index).title, width - 2 * margin - numberColumn);
            const QString numberText = pdf.GetSubsetString(number);
            if (pdf.DrawText(margin, baseline, pdf.GetSubsetString(title)) != 1 ||
                pdf.DrawText(width - margin - pdf.GetTextWidth(numberText), baseline, numberText) != 1 ||
                pdf.AddPageLink(margin, top + (lineStep - lineSize) / 2, width - 2 * margin, lineStep, target.page,
                                target.top) != 1)
                return failed();
        }
    }
    for (int sheet = 0; sheet < pageCount; ++sheet) {
        if (pdf.MovePage(before + 1 + sheet, 1 + sheet) != 1)
            return engineError();
    }
    context.contentsPages = pageCount;
    return {};
}

QString bookmarksAndContentsWhat(bool bookmarks, bool contents)
{
    if (bookmarks && contents)
        return QCoreApplication::translate("OutputPasses", "Bookmarks and the contents page were not added");
    if (contents)
        return QCoreApplication::translate("OutputPasses", "The contents page was not added");
    return QCoreApplication::translate("OutputPasses", "Bookmarks were not added");
}

QString addBookmarksAndContents(const PassContext& context, const std::function<PageSpot(int page)>& spot)
{
    if (bookmarksAsked(context)) {
        const QString problem = addBookmarks(context, spot);
        if (!problem.isEmpty())
            return problem;
    }
    // Last, so that the bookmarks above were made while the pages still had the numbers they were planned with.
    if (contentsAsked(context))
        return addContents(context, spot);
    return {};
}
