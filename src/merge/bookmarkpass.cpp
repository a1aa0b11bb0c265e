#include "bookmarkoutline.h"
#include "outputpasses.h"
#include "pagelayoutgeometry.h"
#include "passdocument.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

PassResult bookmarkPass(const PassContext& context)
{
    if (!bookmarksAsked(context))
        return {};
    // Pages that the layout rebuilds would leave these bookmarks pointing nowhere: that pass adds them to the
    // pages it makes instead.
    if (pageLayoutRebuildsPages(context.options))
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "Bookmarks were not added");
    PassDocument document(context);
    if (!document.open())
        return PassDocument::failed(what, document.openProblem());
    const QString problem = addBookmarks(context, [&context](int page) { return pageTop(context.pdf, page); });
    if (!problem.isEmpty())
        return PassDocument::failed(what, problem);
    document.keep();
    return {PassStatus::Changed, {}};
}
