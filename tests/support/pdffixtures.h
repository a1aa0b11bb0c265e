#pragma once

// Small PDF and image fixtures built in code, and readers that check results by content.

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPDF;
class QPDFWriter;

namespace testsupport {

struct PageSpec
{
    QString text;          // drawn near the top-left corner in Helvetica 24
    double width = 595.28; // media box
    double height = 841.89;
    int rotate = 0;                // /Rotate
    std::optional<QRectF> cropBox; // in user space (x, y, width, height)
};

struct PdfSpec
{
    QList<PageSpec> pages;
    QString title;
    QString userPassword; // encrypts with AES-256 when either password is set
    QString ownerPassword;
};

// Writes a PDF whose page i shows pages[i].text; returns false on failure.
bool writePdf(const QString& path, const PdfSpec& spec);
// Convenience: `count` A4 pages whose text is "<label> <n>" (n from 1).
bool writeNumberedPdf(const QString& path, int count, const QString& label = QStringLiteral("Page"));

// Writes `pdf` to `path`; `configure` may set the writer up first. Throws what QPDFWriter throws.
// QPDFWriter holds on to the file name until it has written, so the name lives here for that long.
void writeQpdf(QPDF& pdf, const QString& path, const std::function<void(QPDFWriter&)>& configure = {});

// Page count as qpdf reads it (-1 when it cannot be opened with the password).
int pageCount(const QString& path, const QString& password = QString());
// Text of page `page` (1-based) as poppler extracts it, trimmed; empty when unavailable.
QString pageText(const QString& path, int page, const QString& password = QString());
// Text of every page, in order.
QStringList allPageTexts(const QString& path, const QString& password = QString());
// The page rendered by poppler at `dpi`, as a reader shows it; null on failure.
QImage renderPage(const QString& path, int page, double dpi, const QString& password = QString());
// `qpdf --check` passes with no warnings.
bool qpdfCheckClean(const QString& path, QString* output = nullptr);

} // namespace testsupport
