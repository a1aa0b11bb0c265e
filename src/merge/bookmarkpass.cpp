#include "bookmarkoutline.h"
#include "contentspage.h"
#include "outputpasses.h"
#include "pagelayoutgeometry.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

PassResult bookmarkPass(const PassContext& context)
{
    const bool bookmarks = bookmarksAsked(context);
    const bool contents = contentsAsked(context);
    if (!bookmarks && !contents)
        return {};
    // Pages that the layout rebuilds would leave these bookmarks and links pointing nowhere: that pass adds them
    // to the pages it makes instead.
    if (pageLayoutRebuildsPages(context.options))
        return {};

    const QString what = bookmarksAndContentsWhat(bookmarks, contents);
    PassDocument document(context);
    if (!document.open(MarkScope::PageListOnly))
        return PassDocument::failed(what, document.openProblem());
    const int contentsBefore = context.contentsPages;
    const QString problem =
        addBookmarksAndContents(context, [&context](int page) { return pageTop(context.pdf, page); });
    if (!problem.isEmpty()) {
        context.contentsPages = contentsBefore;
        return PassDocument::failed(what, problem);
    }
    document.keep();
    return {PassStatus::Changed, {}};
}
