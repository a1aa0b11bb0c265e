/*
 * Settles which merged pages are numbered and what text each shows, from the options' range,
 * offset, style and prefix, and holds the shared rules for the text size, the place of the text
 * and the colour packing. A PageNumbering keeps a reference to the options, so they must outlive
 * it.
 */
#include "pagenumbering.h"

#include "romannumerals.h"

#include <algorithm>

PageNumbering::PageNumbering(const MergeOptions& options) : m_options(options)
{
    // Numbering starts at page 1 at the earliest; the first numbered page always shows the offset.
    m_first = std::max(options.pageBegin, 1);
    // An empty range turns numbering off: pageBegin 5 with pageEnd 3 gives first 5 > 3.
    m_on = options.addPageNumbers && m_first <= options.pageEnd;
}

int PageNumbering::lastPage(int pageCount) const
{
    // Returning 0 when off keeps lastPage below firstPage, which is at least 1, so page loops do
    // nothing.
    return m_on ? std::min(m_options.pageEnd, pageCount) : 0;
}

std::optional<qint64> PageNumbering::numberOf(int page) const
{
    if (!m_on || page < m_first || page > m_options.pageEnd)
        return std::nullopt;
    // With offset 10 and first page 3, page 3 shows 10 and page 5 shows 12; qint64 keeps the sum
    // from overflowing int.
    return qint64(m_options.pageOffset) + (page - m_first);
}

QString PageNumbering::textOf(qint64 number) const
{
    switch (m_options.numberType) {
    case NumberStyle::UpperRoman:
        return m_options.numberPrefix + ::toRoman(number);
    case NumberStyle::LowerRoman:
        // A number below 1 has no Roman form, so only the prefix is printed.
        return m_options.numberPrefix + ::toRoman(number).toLower();
    default:
        return m_options.numberPrefix + QString::number(number);
    }
}

QString PageNumbering::textOfPage(int page) const
{
    const std::optional<qint64> number = numberOf(page);
    return number ? textOf(*number) : QString();
}

qint64 pageNumberTextSize(const MergeOptions& options)
{
    // Integer division truncates: 10 gives 13 (13.33).
    return qint64(options.fontSize) * 96 / 72;
}

double pageNumberLeft(NumberPosition position, double pageWidth, double textWidth)
{
    const double inset = pageWidth / 13;
    switch (position) {
    case NumberPosition::Left:
        return inset;
    case NumberPosition::Right:
        return pageWidth - inset - textWidth;
    default:
        return (pageWidth - textWidth) / 2;
    }
}

double pageNumberBaseline(double pageHeight)
{
    return pageHeight * 0.03;
}

RgbColour unpackColour(int value)
{
    // Each channel takes 8 bits, so packColour undoes this for channels 0 to 255.
    return {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF};
}

int packColour(const RgbColour& colour)
{
    return colour.red | (colour.green << 8) | (colour.blue << 16);
}
