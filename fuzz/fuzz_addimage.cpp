// Any bytes given to AddImageFromFile must load as a picture or fail with a code, never crash,
// hang or print; what loads must draw into a document.
#include "pdf/pdfcomponent.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& inputPath()
{
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_addimage-%1.img").arg(QString::number(::getpid())));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QFile file(inputPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::abort(); // the harness itself is broken, not the engine
    }
    file.close();

    PdfComponent pdf;
    // The last byte chooses compression, so both ways of storing samples are exercised.
    pdf.CompressImages(size > 0 && (data[size - 1] & 1));
    const int image = pdf.AddImageFromFile(inputPath(), 0);
    if (image == 0) {
        const int code = pdf.LastErrorCode();
        if (code != 1 && code != 2 && code != 5) {
            std::abort();
        }
        return 0;
    }
    if (pdf.ImageWidth() <= 0 || pdf.ImageHeight() <= 0 || pdf.NewDocument() <= 0 ||
        pdf.DrawImage(10, 800, 200, 150) != 1) {
        std::abort();
    }
    return 0;
}
