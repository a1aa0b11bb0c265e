/*
 * Two text helpers for a merge: the progress status line and the output path, with a ".pdf"
 * extension added where it is missing.
 */
#include "mergejob.h"

#include <QCoreApplication>

QString mergingPageStatus(int pageCounter, int totalPages)
{
    return QCoreApplication::translate("MergeWorker", "Merging file page: ") + QString::number(pageCounter) +
           QStringLiteral(" / ") + QString::number(totalPages);
}

QString ensurePdfExtension(const QString& outputPath)
{
    const qsizetype dot = outputPath.lastIndexOf(QLatin1Char('.'));
    // With no dot the whole path is compared: "a.PDF" is kept, while "a.pdf.txt" becomes
    // "a.pdf.txt.pdf".
    const QStringView extension = dot < 0 ? QStringView(outputPath) : QStringView(outputPath).mid(dot + 1);
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        return outputPath;
    return outputPath + QStringLiteral(".pdf");
}
