#include "outputpasses.h"
#include "passdocument.h"
#include "placeholders.h"

#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

PassResult informationPass(const PassContext& context)
{
    const MergeOptions& options = context.options;
    // The merged document starts without these entries, so empty texts leave nothing to change.
    if (options.title.isEmpty() && options.author.isEmpty() && options.subject.isEmpty() && options.keywords.isEmpty())
        return {};

    const QString what = QCoreApplication::translate("OutputPasses", "The document properties were not set");
    PassDocument document(context);
    if (!document.open(MarkScope::PageListOnly))
        return PassDocument::failed(what, document.openProblem());

    // One moment for all four, so a title and a subject holding %Time% agree.
    const QDateTime now = QDateTime::currentDateTime();
    const std::pair<int, QString> entries[] = {
        {PdfInformation::Title, options.title},
        {PdfInformation::Author, options.author},
        {PdfInformation::Subject, options.subject},
        {PdfInformation::Keywords, options.keywords},
    };
    for (const auto& [key, text] : entries) {
        if (context.pdf.SetInformation(key, expandPlaceholders(text, context.items, now)) != 1)
            return PassDocument::failed(
                what, QCoreApplication::translate("OutputPasses", "error %1").arg(context.pdf.LastErrorCode()));
    }
    document.keep();
    return {PassStatus::Changed, {}};
}
