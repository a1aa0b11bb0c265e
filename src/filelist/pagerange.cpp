/*
 * Checks and expands page-range texts. validatePageRange only looks for a few forbidden character
 * sequences. parsePageRange scans the text character by character, appending single pages and
 * spans, and returns them sorted. It does not remove repeats or out-of-range pages, so its result
 * is meant to go through normalizePageList.
 */
#include "pagerange.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads the run of digits at pos, advancing pos past it. Held at a bound far beyond any page count so that a
// long run of digits cannot overflow.
std::int64_t readNumber(const QString& text, qsizetype& pos)
{
    // With value at most 2^40, value * 10 + 9 fits easily in 64 bits, so clamping after each digit
    // keeps the result from overflowing.
    constexpr std::int64_t kCeiling = std::int64_t(1) << 40;
    std::int64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        value = std::min(value * 10 + (text[pos].unicode() - u'0'), kCeiling);
    return value;
}

int toPage(std::int64_t value)
{
    // Page numbers are clamped into int, since from-end arithmetic can make them large or
    // negative.
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

bool validatePageRange(const QString& text, int* errorStart, int* errorLength)
{
    auto fail = [&](qsizetype start, qsizetype length) {
        if (errorStart)
            *errorStart = int(start);
        if (errorLength)
            *errorLength = int(length);
        return false;
    };
    // An empty text is valid; parsePageRange turns it into page 1.
    if (text.isEmpty())
        return true;
    if (text.startsWith(u','))
        return fail(0, 1);
    if (text.startsWith(QLatin1String("--")))
        return fail(0, 2);
    // The checks run in this order and the first hit decides the error. For example, "1,,2" fails
    // at position 1 with length 2.
    if (const qsizetype at = text.indexOf(QLatin1String(",--")); at >= 0)
        return fail(at, 3);
    if (const qsizetype at = text.indexOf(QLatin1String("---")); at >= 0)
        return fail(at, 3);
    if (const qsizetype at = text.indexOf(QLatin1String("-,")); at >= 0)
        return fail(at, 2);
    if (const qsizetype at = text.indexOf(QLatin1String(",,")); at >= 0)
        return fail(at, 2);
    if (text.endsWith(u',') || text.endsWith(u'-'))
        return fail(text.size() - 1, 1);
    return true;
}

QList<int> parsePageRange(const QString& text, int pageCount)
{
    QList<int> pages;
    if (text.isEmpty()) {
        pages.append(1);
        return pages;
    }
    const std::int64_t n = pageCount;
    // Pages of a span that lie outside 0..N+1 would only be dropped later; leaving them out keeps a span such as
    // "1-999999999" from building a list of a billion pages.
    const std::int64_t spanLow = 0;
    // The upper bound is never below 0. For example, with 10 pages, "1-999999999" appends only
    // 2..11, and normalizePageList then drops 11.
    const std::int64_t spanHigh = std::max<std::int64_t>(n + 1, 0);
    auto appendSpan = [&](std::int64_t first, std::int64_t last) {
        first = std::max(first, spanLow);
        last = std::min(last, spanHigh);
        for (std::int64_t page = first; page <= last; ++page)
            pages.append(int(page));
    };

    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (isDigit(c)) {
            pages.append(toPage(readNumber(text, pos)));
            continue;
        }
        // Spaces, letters and any other character are skipped without effect.
        if (c != u'-') {
            ++pos;
            continue;
        }
        // A "-" right after a digit closes a span; otherwise it starts a page counted from the
        // end.
        const bool afterDigit = pos > 0 && isDigit(text[pos - 1]);
        ++pos;
        if (afterDigit) {
            bool fromEnd = false;
            if (pos < text.size() && text[pos] == u'-') {
                fromEnd = true;
                ++pos;
            }
            // A dash with no digits after it, as in "5-", adds nothing, and page 5 stays on its
            // own.
            if (pos >= text.size() || !isDigit(text[pos]))
                continue;
            std::int64_t last = readNumber(text, pos);
            // Counting from the end with 10 pages, "3--2" makes last 9, so 4..9 follow page 3.
            if (fromEnd)
                last = n - last + 1;
            // A digit right before the "-" means a page was just appended.
            const std::int64_t previous = pages.isEmpty() ? 0 : pages.last();
            // A descending span such as "8-3" appends 3..7, so that pages 3..8 are all present.
            if (last >= previous)
                appendSpan(previous + 1, last);
            else
                appendSpan(last, previous - 1);
        } else if (pos < text.size() && isDigit(text[pos])) {
            // With 10 pages, "-2" gives page 9. Nothing clips this page, so normalizePageList must
            // filter it.
            pages.append(toPage(n - readNumber(text, pos) + 1));
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

QList<int> normalizePageList(QList<int> pages, int pageCount)
{
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    // Removes zero, negative pages and pages past pageCount; duplicates were dropped just before.
    pages.removeIf([pageCount](int page) { return page <= 0 || page > pageCount; });
    return pages;
}
