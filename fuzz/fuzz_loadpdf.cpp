// Any bytes given to AnalyseFile and LoadFromFile must open as a PDF or fail with a code, never
// crash or hang; what opens must save, and probing and loading must agree on the page count.
#include "pdf/pdfcomponent.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString tempPath(const char* suffix)
{
    return QDir::temp().filePath(
        QStringLiteral("fuzz_loadpdf-%1%2").arg(QString::number(::getpid()), QLatin1String(suffix)));
}

bool isFailureCode(int code)
{
    return code == PdfErrorCode::CannotRead || code == PdfErrorCode::NotPdf || code == PdfErrorCode::NeedPassword;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString input = tempPath(".pdf");
    static const QString output = tempPath("-out.pdf");
    QFile file(input);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::abort(); // the harness itself is broken, not the engine
    }
    file.close();

    PdfComponent pdf;
    const int analysis = pdf.AnalyseFile(input, QString());
    QString analysedPages;
    if (analysis == 0) {
        if (!isFailureCode(pdf.LastErrorCode())) {
            std::abort();
        }
    } else {
        for (int item = 1; item <= 9; ++item) {
            pdf.GetAnalysisInfo(analysis, item);
        }
        analysedPages = pdf.GetAnalysisInfo(analysis, 9);
        if (pdf.DeleteAnalysis(analysis) != 1) {
            std::abort();
        }
    }

    const int loaded = pdf.LoadFromFile(input);
    if (loaded != 1) {
        if (!isFailureCode(pdf.LastErrorCode()) || analysis != 0) {
            std::abort();
        }
        return 0;
    }
    const int pages = pdf.PageCount();
    if (analysis == 0 || QString::number(pages) != analysedPages) {
        std::abort();
    }
    if (pages > 0 && pages < 100) {
        pdf.SetInformation(2, QStringLiteral("fuzz"));
        pdf.NewOutline(0, QStringLiteral("fuzz"), 1, pdf.PageHeight());
    }
    // Saving may refuse data it cannot read, but only with a code.
    if (pdf.SaveToFile(output) != 1 && pdf.LastErrorCode() == 0) {
        std::abort();
    }
    QFile::remove(output);
    return 0;
}
