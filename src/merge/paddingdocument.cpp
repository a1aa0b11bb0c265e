/*
 * Loads the padding PDF named in the options and returns its document handle. When the file gives
 * no page, it returns 0 and sets problem to the reason. A return of 0 with an empty problem means
 * no padding file is needed.
 */
#include "paddingdocument.h"

#include "optionproblems.h"

#include "options/mergeoptions.h"
#include "pdf/pdfcomponent.h"

#include <QCoreApplication>

int loadPaddingDocument(const MergeOptions& options, PdfComponent& pdf, QString& problem)
{
    problem.clear();
    if (!options.padOddDocuments || options.paddingType == PaddingKind::BlankPage)
        return 0;
    if (options.paddingFile.isEmpty()) {
        problem = paddingFileProblem(options.paddingFile,
                                     QCoreApplication::translate("OutputPasses", "no padding file is chosen"));
        return 0;
    }
    // The password applies only to this load. The error text is read before the password is
    // cleared, so later loads through the same component never receive it.
    pdf.SetAdvancePassword(options.paddingFilePassword);
    const int loaded = pdf.LoadFromFile(options.paddingFile);
    const QString reason = pdf.LastErrorText();
    pdf.SetAdvancePassword(QString());
    if (loaded != 1) {
        problem = paddingFileProblem(options.paddingFile, reason);
        return 0;
    }
    const int document = pdf.SelectedDocument();
    if (pdf.PageCount() < 1) {
        pdf.RemoveDocument(document);
        problem = paddingFileProblem(options.paddingFile,
                                     QCoreApplication::translate("OutputPasses", "the document has no page"));
        return 0;
    }
    return document;
}
