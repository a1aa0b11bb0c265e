// Page-range texts come from list files and the range field: any text must expand without a crash, without an
// unbounded list, and clean up to an ascending set of pages of the document.
#include "filelist/pagerange.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Small documents keep the runs fast; spans past the end are cut to the document whatever its size.
    const int pageCount = data[0];
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    int start = -1;
    int length = -1;
    if (!validatePageRange(text, &start, &length)) {
        if (start < 0 || length < 1 || start + length > text.size())
            std::abort();
    }

    const QList<int> raw = parsePageRange(text, pageCount);
    if (!std::is_sorted(raw.begin(), raw.end()))
        std::abort();
    // One page per number, and a span never reaches past the document.
    if (raw.size() > (text.size() + 1) * qsizetype(pageCount + 3))
        std::abort();

    const QList<int> pages = normalizePageList(raw, pageCount);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i] < 1 || pages[i] > pageCount || (i > 0 && pages[i - 1] >= pages[i]))
            std::abort();
        if (!std::binary_search(raw.begin(), raw.end(), pages[i]))
            std::abort();
    }
    if (normalizePageList(pages, pageCount) != pages)
        std::abort();
    if (text.isEmpty() && pageCount > 0 && pages != QList<int>{1})
        std::abort();
    return 0;
}
