/*
 * Builds the translated texts for options a merge cannot apply: a pages-per-sheet count without a
 * layout, and a padding file that gives no page. pagesPerSheetProblem puts a heading before the
 * bare reason from invalidPagesPerSheetReason, so the merge and planning report the same words.
 */
#include "optionproblems.h"

#include "options/mergeoptions.h"

#include <QCoreApplication>
#include <QDir>

QString invalidPagesPerSheetReason(const MergeOptions& options)
{
    if (options.layoutType != LayoutMode::SeveralPerSheet)
        return {};
    switch (options.pagesPerSheet) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 9:
    case 16:
        return {};
    // Any other count, such as 5 or 8, ends up here and gets a reason naming that count.
    default:
        return QCoreApplication::translate("OutputPasses", "%1 pages per sheet has no layout (use 2, 3, 4, 6, 9 or 16)")
            .arg(options.pagesPerSheet);
    }
}

QString pagesPerSheetProblem(const MergeOptions& options)
{
    const QString reason = invalidPagesPerSheetReason(options);
    if (reason.isEmpty())
        return {};
    return QCoreApplication::translate("OutputPasses", "The pages were not put several to a sheet") +
           QStringLiteral(": ") + reason;
}

QString paddingFileProblem(const QString& path, const QString& reason)
{
    // The path is shown with native separators, so on Windows the person sees backslashes.
    return QCoreApplication::translate("OutputPasses",
                                       "No padding pages were added: the padding file %1 cannot be used: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}
