#include "outputpasses.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

namespace {

bool isPdfEntry(const CMergeFileItem& item)
{
    const qsizetype dot = item.FilePath.lastIndexOf(u'.');
    return dot >= 0 && item.FilePath.mid(dot + 1).compare(QStringLiteral("pdf"), Qt::CaseInsensitive) == 0;
}

// The entry's bookmark title, or "" when its kind gets no bookmark.
QString entryTitle(const CMergeFileItem& item, const MergeOptions& options)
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
    int page;
};

} // namespace

PassResult BookmarkPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    if (!options.createBookmarks)
        return {};

    // Only entries that put pages into the output can be pointed at: the first page each actually
    // contributed, which stays right with page ranges, padding pages and entries that failed.
    QList<Entry> entries;
    for (qsizetype i = 0; i < context.items.size(); ++i) {
        const QString title = entryTitle(context.items.at(i), options);
        const int page = i < context.firstOutputPage.size() ? context.firstOutputPage.at(i) : 0;
        if (!title.isEmpty() && page > 0)
            entries.append({title, page});
    }
    if (entries.isEmpty() && !options.fileNameAsRoot)
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "Bookmarks were not added");
    PdfComponent& pdf = context.pdf;
    PassDocument document(context);
    if (!document.load())
        return PassDocument::failed(what, document.loadProblem());
    const int pages = pdf.PageCount();

    // Opening a page shows it from its top edge.
    const auto topOf = [&pdf](int page) { return pdf.SelectPage(page) == 1 ? pdf.PageHeight() : 0.0; };

    int root = 0;
    if (options.fileNameAsRoot && pages > 0) {
        root = pdf.NewOutline(0, context.outputFileName, 1, topOf(1));
        if (root == 0)
            return PassDocument::failed(
                what, QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode()));
    }
    for (const Entry& entry : entries) {
        if (entry.page > pages)
            continue;
        if (pdf.NewOutline(root, entry.title, entry.page, topOf(entry.page)) == 0)
            return PassDocument::failed(
                what, QCoreApplication::translate("OutputPasses", "error %1").arg(pdf.LastErrorCode()));
    }
    if (options.collapseTopLevel && root != 0)
        pdf.CloseOutline(root);

    if (!document.save())
        return PassDocument::failed(what, document.saveProblem());
    return {PassStatus::Saved, {}};
}
