// The reasons the engine gives in LastErrorText(): one general text per error code, and the
// library's own words when it threw.

#include "pdf/engine_p.h"

#include <qpdf/QPDFExc.hh>

#include <QCoreApplication>
#include <QFileInfo>

namespace pdfengine {

// Texts are translated under the "PdfComponent" context. Code None gives an empty text, and any
// code not listed gives a generic one, so code 42 reads "error 42". describeUnreadableFile falls
// back on the CannotRead text here.
QString describeErrorCode(int code)
{
    switch (code) {
    case PdfErrorCode::None:
        return {};
    case PdfErrorCode::CannotRead:
        return QCoreApplication::translate("PdfComponent", "the file does not exist or cannot be read");
    case PdfErrorCode::NotPdf:
        return QCoreApplication::translate("PdfComponent", "not a PDF or a supported image, or damaged beyond repair");
    case PdfErrorCode::BadArgument:
        return QCoreApplication::translate("PdfComponent",
                                           "no document or page selected, or an argument is out of range");
    case PdfErrorCode::CannotWrite:
        return QCoreApplication::translate("PdfComponent", "the file cannot be written");
    case PdfErrorCode::ImageTooLarge:
        return QCoreApplication::translate("PdfComponent", "the image is larger than can be merged");
    case PdfErrorCode::FontUnavailable:
        return QCoreApplication::translate("PdfComponent",
                                           "no installed font has that name, or it may not be embedded");
    case PdfErrorCode::OutOfMemory:
        return QCoreApplication::translate("PdfComponent", "memory ran out");
    case PdfErrorCode::Certificate:
        return QCoreApplication::translate(
            "PdfComponent", "the file is protected with a certificate (public-key security), which no password opens");
    case PdfErrorCode::NeedPassword:
        return QCoreApplication::translate("PdfComponent", "the file is protected and the password does not open it");
    default:
        return QCoreApplication::translate("PdfComponent", "error %1").arg(code);
    }
}

// An exception that is not a QPDFExc gives its what() text unchanged. A QPDFExc gives only its
// message detail, with the object and offset it knows added in parentheses: object "X" at offset
// 300 gives "detail (X, offset 300)". With neither known, no parentheses are added.
QString describeLibraryError(const std::exception& error)
{
    const auto* pdfError = dynamic_cast<const QPDFExc*>(&error);
    if (!pdfError) {
        return QString::fromStdString(error.what());
    }
    QString text = QString::fromStdString(pdfError->getMessageDetail());
    QStringList where;
    if (!pdfError->getObject().empty()) {
        where << QString::fromStdString(pdfError->getObject());
    }
    // An offset of 0 counts as unknown, so a failure at the very start of the file shows no
    // offset.
    if (pdfError->getFilePosition() > 0) {
        where << QCoreApplication::translate("PdfComponent", "offset %1").arg(pdfError->getFilePosition());
    }
    if (!where.isEmpty()) {
        text += QStringLiteral(" (") + where.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return text;
}

QString describeChangedSource()
{
    return QCoreApplication::translate("PdfComponent", "the file changed or disappeared after it was loaded");
}

// The checks run in a fixed order and the first match wins. An empty path counts as missing. A
// path that passes every check, a readable regular file, gets the general CannotRead text.
QString describeUnreadableFile(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        return QCoreApplication::translate("PdfComponent", "the file does not exist");
    }
    if (info.isDir()) {
        return QCoreApplication::translate("PdfComponent", "it is a folder, not a file");
    }
    if (!info.isFile()) {
        return QCoreApplication::translate("PdfComponent", "it is not a regular file (a pipe, socket or device)");
    }
    if (!info.isReadable()) {
        return QCoreApplication::translate("PdfComponent", "no permission to read the file");
    }
    return describeErrorCode(PdfErrorCode::CannotRead);
}

} // namespace pdfengine
