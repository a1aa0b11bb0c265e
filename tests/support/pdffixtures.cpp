/*
 * Builds simple PDFs with qpdf from a page-by-page spec, and reads them back through qpdf (page
 * count), poppler (text and rendering) and the qpdf command-line tool (structure check). writePdf
 * does the building: writeNumberedPdf only fills a PdfSpec for it, and every write passes through
 * writeQpdf so that a configure step can set the writer up first. The readers report failure as
 * -1, an empty string or list, or a null image, and never throw.
 */
#include "support/pdffixtures.h"

#include <QFile>
#include <QProcess>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace testsupport {

namespace {

// The text goes through Latin-1 bytes, with a backslash added before '(', ')' and '\' so the
// literal string stays balanced; for example, "a(b)" becomes "a\(b\)".
std::string escapePdfString(const QString& text)
{
    std::string out;
    for (char c : text.toLatin1().toStdString()) {
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// Fixed notation with three decimals, so 595.28 prints as "595.280" and no value is ever written
// with an exponent, which PDF number syntax lacks.
std::string num(double v)
{
    return QString::number(v, 'f', 3).toStdString();
}

} // namespace

void writeQpdf(QPDF& pdf, const QString& path, const std::function<void(QPDFWriter&)>& configure)
{
    const QByteArray fileName = QFile::encodeName(path);
    QPDFWriter writer(pdf, fileName.constData());
    if (configure) {
        configure(writer);
    }
    writer.write();
}

bool writePdf(const QString& path, const PdfSpec& spec)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        // One indirect font object is shared by every page as /F1.
        QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
        QPDFPageDocumentHelper pages(pdf);
        for (const PageSpec& p : spec.pages) {
            // The text starts 40 below the top and 20 in from the left of the media box, or of the
            // crop box when one is set, so it stays inside the visible area. For example, a crop
            // box (100, 100, 200, 300) gives top 360 and left 120.
            double top = p.height - 40;
            double left = 20;
            if (p.cropBox) {
                top = p.cropBox->y() + p.cropBox->height() - 40;
                left = p.cropBox->x() + 20;
            }
            std::string content =
                "BT /F1 24 Tf " + num(left) + " " + num(top) + " Td (" + escapePdfString(p.text) + ") Tj ET\n";
            QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
                "<< /Type /Page /MediaBox [0 0 " + num(p.width) + " " + num(p.height) + "] >>"));
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
            fonts.replaceKey("/F1", font);
            resources.replaceKey("/Font", fonts);
            page.replaceKey("/Resources", resources);
            if (p.rotate != 0) {
                page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(p.rotate));
            }
            if (p.cropBox) {
                const QRectF& c = *p.cropBox;
                // The QRectF (x, y, width, height) becomes PDF corners (llx, lly, urx, ury).
                page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                                c.x(), c.y(), c.x() + c.width(), c.y() + c.height())));
            }
            // false appends the page at the end, so pages keep the order of spec.pages.
            pages.addPage(QPDFPageObjectHelper(page), false);
        }
        if (!spec.title.isEmpty()) {
            QPDFObjectHandle info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            info.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(spec.title.toStdString()));
            pdf.getTrailer().replaceKey("/Info", info);
        }
        writeQpdf(pdf, path, [&spec](QPDFWriter& writer) {
            writer.setStaticID(false);
            if (!spec.userPassword.isEmpty() || !spec.ownerPassword.isEmpty()) {
                // R6 means AES-256. When only one password is set, the other is passed as an empty
                // string. All permissions are granted, with full printing.
                writer.setR6EncryptionParameters(spec.userPassword.toStdString().c_str(),
                                                 spec.ownerPassword.toStdString().c_str(), true, true, true, true, true,
                                                 true, qpdf_r3p_full, true);
            }
        });
        return true;
    } catch (...) {
        return false;
    }
}

bool writeNumberedPdf(const QString& path, int count, const QString& label)
{
    PdfSpec spec;
    for (int i = 1; i <= count; ++i) {
        PageSpec page;
        page.text = label + QLatin1Char(' ') + QString::number(i);
        spec.pages.append(page);
    }
    return writePdf(path, spec);
}

int pageCount(const QString& path, const QString& password)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // Any exception, including one for a wrong password, yields -1.
        pdf.processFile(path.toLocal8Bit().constData(), password.toStdString().c_str());
        return static_cast<int>(QPDFPageDocumentHelper(pdf).getAllPages().size());
    } catch (...) {
        return -1;
    }
}

namespace {
std::unique_ptr<poppler::document> openPoppler(const QString& path, const QString& password)
{
    // The same password is passed as both owner and user password. load_from_file returns null on
    // failure, which callers check.
    std::string pw = password.toStdString();
    return std::unique_ptr<poppler::document>(
        poppler::document::load_from_file(path.toLocal8Bit().toStdString(), pw, pw));
}
} // namespace

QString pageText(const QString& path, int page, const QString& password)
{
    auto doc = openPoppler(path, password);
    if (!doc || page < 1 || page > doc->pages()) {
        return {};
    }
    // Pages are 1-based for callers and 0-based in poppler; the bounds were checked above.
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) {
        return {};
    }
    poppler::byte_array utf8 = p->text().to_utf8();
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed();
}

QStringList allPageTexts(const QString& path, const QString& password)
{
    QStringList texts;
    auto doc = openPoppler(path, password);
    if (!doc) {
        return texts;
    }
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> p(doc->create_page(i));
        // A page that cannot be created contributes an empty string, so the list length still
        // equals the page count.
        poppler::byte_array utf8 = p ? p->text().to_utf8() : poppler::byte_array();
        texts.append(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).trimmed());
    }
    return texts;
}

QImage renderPage(const QString& path, int page, double dpi, const QString& password)
{
    auto doc = openPoppler(path, password);
    if (!doc || page < 1 || page > doc->pages()) {
        return {};
    }
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) {
        return {};
    }
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    poppler::image image = renderer.render_page(p.get(), dpi, dpi);
    if (!image.is_valid()) {
        return {};
    }
    // The QImage only wraps poppler's buffer, which is freed when `image` goes out of scope;
    // copy() gives the caller pixels it owns.
    QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                image.bytes_per_row(), QImage::Format_ARGB32);
    return view.copy();
}

bool qpdfCheckClean(const QString& path, QString* output)
{
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    // Waits up to two minutes. The combined output is stdout followed by stderr, and any
    // "warning", in any case, fails the check.
    qpdf.waitForFinished(120000);
    QString text = QString::fromUtf8(qpdf.readAllStandardOutput() + qpdf.readAllStandardError());
    if (output) {
        *output = text;
    }
    return qpdf.exitStatus() == QProcess::NormalExit && qpdf.exitCode() == 0 &&
           !text.contains(QStringLiteral("WARNING"), Qt::CaseInsensitive);
}

} // namespace testsupport
