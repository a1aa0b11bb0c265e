#include "pagenumbering.h"

#include "romannumerals.h"

#include <algorithm>

PageNumbering::PageNumbering(const MergeOptions& options) : m_options(options)
{
    // Numbering starts at page 1 at the earliest; the first numbered page always shows the offset.
    m_first = std::max(options.pageBegin, 1);
    m_on = options.addPageNumbers && m_first <= options.pageEnd;
}

int PageNumbering::lastPage(int pageCount) const
{
    return m_on ? std::min(m_options.pageEnd, pageCount) : 0;
}

std::optional<qint64> PageNumbering::numberOf(int page) const
{
    if (!m_on || page < m_first || page > m_options.pageEnd)
        return std::nullopt;
    return qint64(m_options.pageOffset) + (page - m_first);
}

QString PageNumbering::textOf(qint64 number) const
{
    switch (m_options.numberType) {
    case 1:
        return m_options.numberPrefix + ::toRoman(number);
    case 2:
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
