/*
 * Lays out contents rows on pages as text placements and link rectangles, in points from the
 * bottom-left corner. The number of rows per page follows from the page height minus the margins
 * and the heading space. Only the first sheet holds the heading, yet later sheets start their rows
 * at the same height.
 */
#include "contentslayout.h"

#include "pagenumbering.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double margin = 72;
constexpr double headingSize = 18;
constexpr double headingSpace = 54; // from the top margin to the first row's top
constexpr double rowSize = 12;
constexpr double rowStep = 18;
constexpr double labelGap = 12; // between a title and its label

// `text` cut to `width` points, ending in "..." when it was cut.
QString fitted(const QString& text, double width, const ContentsTextWidth& textWidth)
{
    // The text is shortened one character at a time until it fits with "..."; when nothing fits,
    // only "..." is left.
    if (textWidth(text, rowSize, false) <= width)
        return text;
    const QString ellipsis = QStringLiteral("...");
    QString cut = text;
    while (!cut.isEmpty() && textWidth(cut + ellipsis, rowSize, false) > width)
        cut.chop(1);
    return cut + ellipsis;
}

} // namespace

int contentsRowsPerPage(double pageHeight)
{
    // A 792-point page gives floor((792 - 144 - 54) / 18) = 33 rows. The result is never less than
    // 1.
    return std::max(1, int(std::floor((pageHeight - 2 * margin - headingSpace) / rowStep)));
}

QString contentsLabel(const MergeOptions& options, int outputPage, int contentsPages)
{
    // Rows that lead into the contents pages themselves get no label.
    if (outputPage <= contentsPages)
        return {};
    const PageNumbering numbering(options);
    if (!numbering.on())
        return QString::number(outputPage);
    // The numbering counts only the pages after the contents. For example, output page 5 with 2
    // contents pages is labelled as page 3.
    return numbering.textOfPage(outputPage - contentsPages).trimmed();
}

QList<ContentsSheet> layOutContents(const QList<ContentsRow>& rows, const QString& heading, double width, double height,
                                    const ContentsTextWidth& textWidth)
{
    QList<ContentsSheet> sheets;
    const int perPage = contentsRowsPerPage(height);
    const double right = width - margin;
    // An empty list of rows gives no sheets at all, not even one with the heading.
    for (qsizetype first = 0; first < rows.size(); first += perPage) {
        ContentsSheet sheet;
        if (first == 0)
            sheet.texts.append({heading, margin, height - margin - headingSize, headingSize, true});
        for (qsizetype index = first; index < rows.size() && index < first + perPage; ++index) {
            const ContentsRow& row = rows.at(index);
            // On a 792-point page the first row's top is 792 - 72 - 54 = 666 and its baseline is
            // 654; the next row's top is 648.
            const double top = height - margin - headingSpace - double(index - first) * rowStep;
            const double baseline = top - rowSize;
            const double labelWidth = row.label.isEmpty() ? 0 : textWidth(row.label, rowSize, false);
            // The title gets the width between the margins, minus the label and the gap when there
            // is a label.
            const double room = right - margin - (labelWidth > 0 ? labelWidth + labelGap : 0);
            sheet.texts.append({fitted(row.title, room, textWidth), margin, baseline, rowSize, false});
            if (!row.label.isEmpty())
                sheet.texts.append({row.label, right - labelWidth, baseline, rowSize, false});
            if (row.target > 0)
                sheet.links.append({margin, top + (rowStep - rowSize) / 2, right - margin, rowStep, index});
        }
        sheets.append(sheet);
    }
    return sheets;
}
