/*
 * Decides which pages each merge entry gives and in what order, and passes each decision to a
 * SweepHandler. runSweeps walks the list in repeated sweeps. It opens each entry once and stops
 * entries that cannot give pages. It sends a waiting entry back to entry 0, then asks takeTurn for
 * the pages of this visit. Each entry's MixCursor and Finished fields carry its progress from one
 * sweep to the next. The remaining helpers build page lists, translated failure texts and the
 * compact range text of a page list.
 */
#include "sweeprules.h"

#include "filelist/pagerange.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// Walks down when from is above to, so pageSpan(5, 3) gives 5, 4, 3; the list is never empty.
QList<int> pageSpan(int from, int to)
{
    QList<int> pages;
    if (from <= to) {
        pages.reserve(to - from + 1);
        for (int p = from; p <= to; ++p)
            pages.append(p);
    } else {
        pages.reserve(from - to + 1);
        for (int p = from; p >= to; --p)
            pages.append(p);
    }
    return pages;
}

// The pages one visit of a PDF entry takes, moving its cursor and setting Finished as the method says. Every page
// lies within 1..N, so what the planner lists is exactly what the engine is asked to copy.
QList<int> takeTurn(MergeFileItem& item)
{
    // A negative page count is read as 0, so Whole and Repeat give no page and a Mix entry
    // finishes at its first turn.
    const int pageCount = std::max(item.FilePageCount, 0);
    const MergeMethod& method = item.Method;
    switch (method.Type) {
    case MergeMethodType::Whole:
        item.Finished = true;
        return pageCount > 0 ? pageSpan(1, pageCount) : QList<int>();
    case MergeMethodType::Range:
        item.Finished = true;
        return normalizePageList(parsePageRange(method.RangeText, pageCount), pageCount);
    case MergeMethodType::Mix: {
        // A turn below one page (only a hand-edited list file can hold it) would never finish the entry.
        const int every = std::max(method.MixEvery, 1);
        const int start = std::max(item.MixCursor, 1);
        // Widened to 64 bits so a huge MixEvery cannot overflow; with every 2 and 5 pages the
        // turns give 1-2, 3-4, then 5 alone, which finishes the entry.
        const int end = int(std::min<qint64>(qint64(start) + every - 1, pageCount));
        item.MixCursor = end + 1;
        if (end >= pageCount)
            item.Finished = true;
        return start <= end ? pageSpan(start, end) : QList<int>();
    }
    case MergeMethodType::ReverseMix: {
        const int every = std::max(method.ReverseMixEvery, 1);
        const int upper = std::min(item.MixCursor, pageCount);
        // With MixCursor 5, every 2 and 5 pages the turns give 5,4 then 3,2 then 1, the last
        // finishing the entry; ReversePages turns each slice to rising order (4,5 ...).
        const int lower = int(std::max<qint64>(qint64(upper) - every + 1, 1));
        item.MixCursor = lower - 1;
        if (lower <= 1)
            item.Finished = true;
        // Only a cursor already below 1 gets here: with cursor 0, upper is 0 and lower 1, so the
        // entry finishes with no page.
        if (upper < lower)
            return {};
        return method.ReversePages ? pageSpan(lower, upper) : pageSpan(upper, lower);
    }
    // Never sets Finished, so the entry gives all its pages in every sweep until the sweeps end.
    case MergeMethodType::Repeat:
        return pageCount > 0 ? pageSpan(1, pageCount) : QList<int>();
    case MergeMethodType::NotAvailable:
    default:
        item.Finished = true;
        return {};
    }
}

QString lockedReason()
{
    return QCoreApplication::translate("MergeWorker", "the file is locked: no password given opens it");
}

QString missingReason()
{
    return QCoreApplication::translate("MergeWorker", "the file does not exist");
}

QString noPageReason()
{
    return QCoreApplication::translate("MergeWorker", "the document has no page");
}

QString noMethodReason()
{
    return QCoreApplication::translate("MergeWorker", "no merge method is chosen for it");
}

QString imageDpiReason(int dpi)
{
    return QCoreApplication::translate("MergeWorker", "the image resolution %1 is below 1 dot per inch").arg(dpi);
}

QString emptyRangeReason(const MergeFileItem& item)
{
    return QCoreApplication::translate("MergeWorker", "the range \"%1\" names no page of this %n-page document",
                                       nullptr, item.FilePageCount)
        .arg(item.Method.RangeText);
}

// Steps back over unfinished Repeat entries to the nearest other entry, and waits only while that
// one is unfinished; a finished entry on the way, or reaching entry 0, means no wait.
bool waitsForPredecessor(const MergeFileList& list, qsizetype index)
{
    for (qsizetype i = index - 1; i >= 0; --i) {
        const MergeFileItem& before = list.at(i);
        if (before.Finished)
            return false;
        if (before.Method.Type != MergeMethodType::Repeat)
            return true;
    }
    return false;
}

// True also for an empty list, and when only Repeat entries remain, since those never finish by
// taking turns.
bool sweepsAreOver(const MergeFileList& list)
{
    return std::all_of(list.begin(), list.end(), [](const MergeFileItem& item) {
        return item.Finished || item.Method.Type == MergeMethodType::Repeat;
    });
}

} // namespace

bool isPdfEntry(const MergeFileItem& item)
{
    // Only the text after the last dot counts, so "a.PDF" is a PDF and "a.pdf.png" is an image.
    const qsizetype dot = item.FilePath.lastIndexOf(QLatin1Char('.'));
    const QStringView extension = dot < 0 ? QStringView(item.FilePath) : QStringView(item.FilePath).mid(dot + 1);
    return extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
}

QString rangeTextOf(const QList<int>& pages)
{
    QString text;
    qsizetype i = 0;
    while (i < pages.size()) {
        qsizetype j = i;
        // A run goes on only while the step stays +1 or -1 throughout: pages 1,2,3,7,6,5,9 give
        // "1-3,7-5,9", and an empty list gives "".
        const int step = (i + 1 < pages.size() && (pages[i + 1] - pages[i] == 1 || pages[i + 1] - pages[i] == -1))
                             ? pages[i + 1] - pages[i]
                             : 0;
        if (step != 0) {
            while (j + 1 < pages.size() && pages[j + 1] - pages[j] == step)
                ++j;
        }
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(pages[i]);
        if (j > i)
            text += QLatin1Char('-') + QString::number(pages[j]);
        i = j + 1;
    }
    return text;
}

bool runSweeps(MergeFileList& working, const SweepSettings& settings, SweepHandler& handler)
{
    const qsizetype count = working.size();
    // Records first visits, so open() and the missing and unreadable checks run at most once per
    // entry even though sweeps restart.
    std::vector<bool> opened(size_t(count), false);
    while (true) {
        for (qsizetype index = 0; index < count; ++index) {
            // Asked before every visit, including visits to finished entries, so a stop takes
            // effect at once.
            if (!handler.proceed())
                return false;
            MergeFileItem& item = working[index];
            if (item.Finished)
                continue;
            const int i = int(index);
            const bool isPdf = isPdfEntry(item);
            if (!item.Accessible) {
                item.Finished = true;
                handler.failed(i, MergeFailure::Locked, lockedReason());
                continue;
            }
            if (!opened[size_t(index)]) {
                opened[size_t(index)] = true;
                // A PDF found unreadable when it was added, or a file gone since, is known not to give pages
                // without trying it; the planner decides the same way, so the two agree.
                const bool knownUnreadable = item.StateIcon == MergeFileItem::IconPdfUnreadable;
                const bool missing = !QFileInfo::exists(item.FilePath);
                // The missing and known-unreadable tests come first, so open() is never asked to
                // load such a file; only a missing file gets a reason from the rules.
                if (knownUnreadable || missing || !handler.open(i, item)) {
                    item.Finished = true;
                    handler.failed(i, MergeFailure::CannotLoad, missing ? missingReason() : QString());
                    continue;
                }
                // Only a PDF is refused for having no page; an image with a page count of 0 goes
                // on and gives its page 1.
                if (isPdf && item.FilePageCount <= 0) {
                    item.Finished = true;
                    handler.failed(i, MergeFailure::NoPages, noPageReason());
                    continue;
                }
            }
            const MergeMethodType type = item.Method.Type;
            // Any non-PDF with more than one page counts as paged, and then takes turns by its
            // method like a PDF.
            const bool paged = isPdf || (item.FilePageCount > 1 && !settings.firstTiffImageOnly);
            // Mixing and repeating entries, images among them, take their turn in every sweep.
            const bool waits = type == MergeMethodType::Whole || type == MergeMethodType::Range ||
                               (!paged && type != MergeMethodType::Repeat);
            if (waits && waitsForPredecessor(working, index)) {
                // ++index makes this 0, so mixing entries before the waiting one take another turn
                // before it is visited again.
                index = -1; // the sweep starts again from the first entry
                continue;
            }
            // Applies to every non-PDF entry, paged or not, before any of its pages is added.
            if (!isPdf && settings.imageDpi < 1) {
                item.Finished = true;
                handler.failed(i, MergeFailure::NoImageSize, imageDpiReason(settings.imageDpi));
                continue;
            }
            if (!paged) {
                // A single-page image ignores its method and always gives page 1; a Repeat one
                // gives it again in every sweep.
                if (!handler.addImagePages(i, item, {1})) {
                    item.Finished = true;
                    handler.failed(i, MergeFailure::CannotLoad, QString());
                    continue;
                }
                if (type != MergeMethodType::Repeat)
                    item.Finished = true;
                handler.merged(i, true);
                continue;
            }
            const QList<int> pages = takeTurn(item);
            // takeTurn has already finished a Range or NotAvailable entry, so it is only reported;
            // an empty Mix or ReverseMix turn is no failure and goes on to merged().
            if (pages.isEmpty() && (type == MergeMethodType::Range || type == MergeMethodType::NotAvailable)) {
                handler.failed(i, MergeFailure::NoPages,
                               type == MergeMethodType::Range ? emptyRangeReason(item) : noMethodReason());
                continue;
            }
            // Padding follows every turn of an odd-page file, so a 5-page PDF mixed two at a time
            // is padded three times.
            if (!pages.isEmpty()) {
                const bool added = isPdf ? handler.addPdfPages(i, item, pages) : handler.addImagePages(i, item, pages);
                if (!added) {
                    item.Finished = true;
                    handler.failed(i, MergeFailure::CannotLoad, QString());
                    continue;
                }
                // The test is on the file's page count, not on the pages this visit took.
                if (settings.padOddDocuments && item.FilePageCount % 2 != 0)
                    handler.addPadding(i);
            }
            // isImage is true for every non-PDF entry, including a multi-page image taking turns.
            handler.merged(i, !isPdf);
        }
        // Tested only after a full pass, so each unfinished entry is visited once more; a list of
        // only Repeat entries ends after one sweep.
        if (sweepsAreOver(working))
            return true;
    }
}
