#include "bookmarkoutline.h"

#include "pdf/pdfcomponent.h"
#include "sweeprules.h"

#include <QCoreApplication>

namespace {

// The entry's bookmark title, or "" when its kind gets no bookmark.
QString entryTitle(const MergeFileItem& item, const MergeOptions& options)
{
    const bool pdf = isPdfEntry(item);
    if (!(pdf ? options.namePdfWithoutBookmarks : options.nameImageFiles))
        return {};
    if (!(pdf ? options.stripPdfExtension : options.stripImageExtension))
        return item.FileName;
    const qsizetype dot = item.FileName.lastIndexOf(u'.');
    // A name that is nothing but its extension (".pdf") or has none keeps its whole name rather than
    // becoming an empty, unclickable bookmark.
    return dot > 0 ? item.FileName.left(dot) : item.FileName;
}

struct Entry
{
    QString title;
    int page; // in the merged file as the sweeps wrote it
};

// Only entries that put pages into the output can be pointed at: the first page each actually contributed,
// which stays right with page ranges, padding pages and entries that failed.
QList<Entry> entries(const PassContext& context)
{
    QList<Entry> found;
    for (qsizetype i = 0; i < context.items.size(); ++i) {
        const QString title = entryTitle(context.items.at(i), context.options);
        const int page = i < context.firstOutputPage.size() ? context.firstOutputPage.at(i) : 0;
        if (!title.isEmpty() && page > 0)
            found.append({title, page});
    }
    return found;
}

} // namespace

bool bookmarksAllowedFor(const MergeFileList& items)
{
    for (const MergeFileItem& item : items) {
        const MergeMethodType type = item.Method.Type;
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

bool bookmarksAsked(const PassContext& context)
{
    return context.options.createBookmarks && (context.options.fileNameAsRoot || !entries(context).isEmpty());
}

PageSpot pageTop(PdfComponent& pdf, int page)
{
    if (pdf.SelectPage(page) != 1)
        return {};
    return {page, pdf.PageHeight()};
}

QString addBookmarks(const PassContext& context, const std::function<PageSpot(int page)>& spot)
{
    PdfComponent& pdf = context.pdf;
    const auto engineError = [&pdf] {
        return QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode());
    };
    int root = 0;
    if (context.options.fileNameAsRoot) {
        const PageSpot first = pageTop(pdf, 1);
        if (first.page > 0) {
            root = pdf.NewOutline(0, context.outputFileName, first.page, first.top);
            if (root == 0)
                return engineError();
        }
    }
    for (const Entry& entry : entries(context)) {
        const PageSpot target = spot(entry.page);
        if (target.page <= 0)
            continue;
        if (pdf.NewOutline(root, entry.title, target.page, target.top) == 0)
            return engineError();
    }
    if (context.options.collapseTopLevel && root != 0)
        pdf.CloseOutline(root);
    return {};
}
