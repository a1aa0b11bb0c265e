/*
 * Decides which bookmarks the merged output gets and adds them. Bookmarks named after the output
 * and the files need createBookmarks and no entry that mixes or repeats its pages. Each entry's
 * bookmark points at the first output page it contributed, taken from firstOutputPage. The inputs'
 * own bookmarks, handled by InputOutlines, go under that bookmark or under the root.
 * droppedBookmarksText explains when the options asked for bookmarks that this rule kept out.
 */
#include "bookmarkoutline.h"
#include "inputoutlines.h"

#include "pdf/pdfcomponent.h"
#include "sweeprules.h"

#include <QCoreApplication>

QString entryBookmarkTitle(const MergeFileItem& item, const MergeOptions& options)
{
    const bool pdf = isPdfEntry(item);
    // PDF entries and other files are each governed by their own pair of options.
    if (!(pdf ? options.namePdfWithoutBookmarks : options.nameImageFiles))
        return {};
    if (!(pdf ? options.stripPdfExtension : options.stripImageExtension))
        return item.FileName;
    const qsizetype dot = item.FileName.lastIndexOf(u'.');
    // A name that is nothing but its extension (".pdf") or has none keeps its whole name rather than
    // becoming an empty, unclickable bookmark.
    return dot > 0 ? item.FileName.left(dot) : item.FileName;
}

bool bookmarksAllowedFor(const MergeFileList& items)
{
    for (const MergeFileItem& item : items) {
        const MergeMethodType type = item.Method.Type;
        // A single entry that mixes or repeats its pages rules out these bookmarks for all
        // entries.
        if (type == MergeMethodType::Mix || type == MergeMethodType::ReverseMix || type == MergeMethodType::Repeat)
            return false;
    }
    return true;
}

QString bookmarksNotAllowedText()
{
    return QCoreApplication::translate("OutputPasses", "Bookmarks were not added: they are never added when a file's "
                                                       "pages are mixed or repeated.");
}

namespace {

bool fileBookmarksOn(const PassContext& context)
{
    return context.options.createBookmarks && bookmarksAllowedFor(context.items);
}

int firstPageOf(const PassContext& context, qsizetype entry)
{
    // An entry past the end of firstOutputPage counts as having put no pages into the output.
    return entry < context.firstOutputPage.size() ? context.firstOutputPage.at(entry) : 0;
}

// The title of the entry's own bookmark, or "" when it gets none: only entries that put pages into the output
// can be pointed at, at the first page each actually contributed, which stays right with page ranges, padding
// pages and entries that failed.
QString bookmarkTitle(const PassContext& context, qsizetype entry)
{
    if (!fileBookmarksOn(context) || firstPageOf(context, entry) <= 0)
        return {};
    return entryBookmarkTitle(context.items.at(entry), context.options);
}

} // namespace

bool bookmarksAsked(const PassContext& context)
{
    if (fileBookmarksOn(context)) {
        // A root alone is enough, even when no entry gets a title.
        if (context.options.fileNameAsRoot)
            return true;
        for (qsizetype i = 0; i < context.items.size(); ++i) {
            if (!bookmarkTitle(context, i).isEmpty())
                return true;
        }
    }
    // The inputs' own bookmarks count even when bookmarks named after the files are off.
    return InputOutlines(context).any();
}

QString droppedBookmarksText(const PassContext& context)
{
    // Returns "" unless bookmarks were asked for and the mix-or-repeat rule is what blocked them.
    if (!context.options.createBookmarks || bookmarksAllowedFor(context.items))
        return {};
    bool asked = context.options.fileNameAsRoot;
    for (qsizetype i = 0; i < context.items.size() && !asked; ++i)
        asked = firstPageOf(context, i) > 0 && !entryBookmarkTitle(context.items.at(i), context.options).isEmpty();
    if (!asked)
        return {};
    // When the inputs' own bookmarks still go in, the message says that they were kept.
    if (InputOutlines(context).any())
        return QCoreApplication::translate("OutputPasses",
                                           "Bookmarks named after the output and the files were not added: they "
                                           "are never added when a file's pages are mixed or repeated. The files' "
                                           "own bookmarks were kept.");
    return bookmarksNotAllowedText();
}

PageSpot pageTop(PdfComponent& pdf, int page)
{
    // SelectPage returning anything other than 1 means there is no such page, and the returned
    // PageSpot has page 0.
    if (pdf.SelectPage(page) != 1)
        return {};
    // Coordinates run up from the bottom, so the page height is the page's top edge.
    return {page, pdf.PageHeight()};
}

QString addBookmarks(const PassContext& context, const std::function<PageSpot(int page)>& spot)
{
    PdfComponent& pdf = context.pdf;
    const auto engineError = [&pdf] {
        return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
    };
    int root = 0;
    if (fileBookmarksOn(context) && context.options.fileNameAsRoot) {
        // The root points at page 1. If that page cannot be selected there is no root, and entries
        // go at the top level.
        const PageSpot first = pageTop(pdf, 1);
        if (first.page > 0) {
            root = pdf.NewOutline(0, context.outputFileName, first.page, first.top);
            // NewOutline returns 0 on failure, and the engine's last error code is then reported.
            if (root == 0)
                return engineError();
        }
    }
    const InputOutlines own(context);
    for (qsizetype i = 0; i < context.items.size(); ++i) {
        // A parent of 0 means the top level.
        int parent = root;
        const QString title = bookmarkTitle(context, i);
        if (!title.isEmpty()) {
            const PageSpot target = spot(firstPageOf(context, i));
            // When spot gives no page, the entry gets no bookmark and its own bookmarks go under
            // the root.
            if (target.page > 0) {
                parent = pdf.NewOutline(root, title, target.page, target.top);
                if (parent == 0)
                    return engineError();
            }
        }
        // The first problem stops the loop. Bookmarks already added stay in the document.
        const QString problem = own.add(int(i), parent, spot);
        if (!problem.isEmpty())
            return problem;
    }
    // Only the root is collapsed, and only when one was made.
    if (context.options.collapseTopLevel && root != 0)
        pdf.CloseOutline(root);
    return {};
}
