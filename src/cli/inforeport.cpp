#include "inforeport.h"

#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "mergearguments.h"
#include "pdf/pdfcomponent.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

bool isPdfPath(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

} // namespace

InfoFileReport reportFile(const InfoArgument& file, PdfComponent& pdf)
{
    InfoFileReport report;
    report.nameBytes = file.nameBytes.isEmpty() ? QFile::encodeName(file.path) : file.nameBytes;
    MergeFileItem& item = report.item;
    if (!nameDecoded(file.path, report.nameBytes)) {
        // The decoded name has replacement characters where the bytes were: opening it would read another file.
        report.errorCode = PdfErrorCode::CannotRead;
        report.reason = QCoreApplication::translate(
            "cli", "the name is not valid in the file system's encoding (UTF-8 on most systems)");
        describeUnreachableFile(file.path, report.reason, item);
    } else if (probeFile(file.password, file.path, item, pdf, &report.reason, &report.errorCode) == 1) {
        report.readable = true;
        // The probe takes any file that is not a PDF for an image without opening it (the merge finds out), so
        // here such a file counts as readable only when it is there to be read.
        const QFileInfo info(file.path);
        if (!isPdfPath(file.path) && !(info.isFile() && info.isReadable())) {
            report.readable = false;
            pdf.CheckImageFile(file.path); // refuses it without opening it, and says why
            report.errorCode = pdf.LastErrorCode() ? pdf.LastErrorCode() : PdfErrorCode::CannotRead;
            report.reason = pdf.LastErrorText();
        }
    }
    report.locked = !item.Accessible;
    report.columns = rowTexts(item);
    return report;
}
