/*
 * Test helpers that read PDFs through poppler (word boxes) and qpdf (composite fonts), build
 * one-page PDFs with qpdf, scan rendered images for ink, and make renamed font copies known to
 * fontconfig. Callers number pages from 1, and each reader converts that to the 0-based index the
 * library wants. Readers return an empty list or nothing when a file or page cannot be read, and
 * writers catch every exception and return false. The PDF writers hand the finished qpdf document
 * to writeQpdf for saving.
 */
#include "support/textfixtures.h"

#include "support/pdffixtures.h"

#include <fontconfig/fontconfig.h>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFile>

#include <memory>

namespace testsupport {

QList<TextBox> textBoxes(const QString& path, int page)
{
    QList<TextBox> boxes;
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path.toLocal8Bit().toStdString()));
    // A file that does not load, or a page outside 1..pages(), gives an empty list.
    if (!doc || page < 1 || page > doc->pages()) {
        return boxes;
    }
    // poppler indexes pages from 0, so page 1 is index 0.
    std::unique_ptr<poppler::page> p(doc->create_page(page - 1));
    if (!p) {
        return boxes;
    }
    for (const poppler::text_box& box : p->text_list()) {
        poppler::byte_array utf8 = box.text().to_utf8();
        const poppler::rectf r = box.bbox();
        // The text goes through UTF-8 bytes with an explicit length, and the box is copied as x,
        // y, width, height.
        boxes.append({QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
                      QRectF(r.x(), r.y(), r.width(), r.height())});
    }
    return boxes;
}

std::optional<QRectF> textBox(const QString& path, int page, const QString& text)
{
    // The match is exact and case-sensitive, and the first box in poppler's order wins when a word
    // repeats.
    for (const TextBox& box : textBoxes(path, page)) {
        if (box.text == text) {
            return box.box;
        }
    }
    return std::nullopt;
}

QRect inkBounds(const QImage& image, const std::function<bool(QRgb)>& ink)
{
    // This starts as a null QRect and grows by one-pixel unions, so it stays null when no pixel
    // matches; every pixel is tested once.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (ink(image.pixel(x, y))) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool isDark(QRgb pixel)
{
    // All three channels must be below 128, and alpha is ignored; for example (100, 100, 200) is
    // not dark.
    return qRed(pixel) < 128 && qGreen(pixel) < 128 && qBlue(pixel) < 128;
}

QList<EmbeddedFont> embeddedFonts(const QString& path, int page)
{
    QList<EmbeddedFont> fonts;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(path.toLocal8Bit().constData());
        auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        if (page < 1 || page > static_cast<int>(pages.size())) {
            return fonts;
        }
        QPDFObjectHandle resources = pages[static_cast<size_t>(page - 1)].getAttribute("/Resources", false);
        QPDFObjectHandle fontDict = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle();
        if (!fontDict.isDictionary()) {
            return fonts;
        }
        for (auto [name, font] : fontDict.ditems()) {
            // Only composite fonts are reported, and simple fonts are skipped.
            if (!font.isDictionary() || font.getKey("/Subtype").getName() != "/Type0") {
                continue;
            }
            EmbeddedFont info;
            info.baseFont = QString::fromStdString(font.getKey("/BaseFont").getName());
            info.hasToUnicode = font.getKey("/ToUnicode").isStream();
            QPDFObjectHandle descendant = font.getKey("/DescendantFonts").getArrayItem(0);
            info.descendantType = QString::fromStdString(descendant.getKey("/Subtype").getName());
            QPDFObjectHandle descriptor = descendant.getKey("/FontDescriptor");
            // When both keys hold streams, the /FontFile3 size overwrites the /FontFile2 one; with
            // neither, fontFileSize stays 0.
            for (const char* key : {"/FontFile2", "/FontFile3"}) {
                QPDFObjectHandle file = descriptor.getKey(key);
                if (file.isStream()) {
                    // qpdf_dl_all removes every filter, so this is the decoded length and not the
                    // stored one.
                    info.fontFileSize = static_cast<qint64>(file.getStreamData(qpdf_dl_all)->getSize());
                }
            }
            fonts.append(info);
        }
    } catch (...) {
        // Any qpdf error drops fonts already collected, so a failed read looks like a page without
        // composite fonts.
        fonts.clear();
    }
    return fonts;
}

bool writeMarkedPagePdf(const QString& path, double width, double height, int rotate, std::optional<QRectF> cropBox)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        // std::to_string writes six decimals, e.g. 595.28 becomes "595.280000", which is still a
        // valid PDF number.
        const std::string w = std::to_string(width), h = std::to_string(height);
        const std::string right = std::to_string(width - 20), top = std::to_string(height - 20);
        // With width 200 and height 300, black squares start at (0,0), (180,0), (0,280) and
        // (180,280), and the grey block is "30 30 100 100 re f".
        const std::string content = "0 g\n0 0 20 20 re f\n" + right + " 0 20 20 re f\n0 " + top + " 20 20 re f\n" +
                                    right + " " + top + " 20 20 re f\n0.5 g\n30 30 " + std::to_string(width / 2) + " " +
                                    std::to_string(height / 3) + " re f\n";
        QPDFObjectHandle page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + w + " " + h + "] >>"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        if (rotate != 0) {
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(rotate));
        }
        if (cropBox) {
            // QRectF::bottom() is y + height, so this sets the PDF rectangle [x y x+width
            // y+height] with y measured upward.
            page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                            cropBox->x(), cropBox->y(), cropBox->right(), cropBox->bottom())));
        }
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
        writeQpdf(pdf, path);
        return true;
    } catch (...) {
        return false;
    }
}

bool writeContentPdf(const QString& path, const QByteArray& content)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFObjectHandle page =
            pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 595.28 841.89] >>"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.toStdString()));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
        writeQpdf(pdf, path);
        return true;
    } catch (...) {
        return false;
    }
}

QString installFontVariant(const QString& folder, const QString& source, const QString& family, const QString& renamed,
                           quint16 fsType)
{
    // Names are overwritten byte for byte, so equal lengths keep every table offset and length in
    // the file unchanged.
    if (family.size() != renamed.size()) {
        return {};
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray font = in.readAll();
    // Both readers use big-endian order, as TrueType files store it.
    auto u16 = [&](qsizetype at) { return (quint8(font[at]) << 8) | quint8(font[at + 1]); };
    auto u32 = [&](qsizetype at) { return (quint32(u16(at)) << 16) | quint32(u16(at + 2)); };
    bool patched = false;
    // The table count sits at offset 4, and 16-byte table records start at 12: tag, checksum,
    // offset (at +8), length.
    const int tables = u16(4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * i;
        if (font.mid(record, 4) == "OS/2") {
            // fsType is 8 bytes into the OS/2 table, so for record 0 the table offset is read from
            // bytes 20..23.
            const qsizetype at = u32(record + 8) + 8;
            font[at] = char(fsType >> 8);
            font[at + 1] = char(fsType & 0xFF);
            patched = true;
        }
    }
    if (!patched) {
        return {};
    }
    // Names are stored both as UTF-16BE and as single bytes; lengths stay, so offsets stay valid.
    QByteArray wide, renamedWide;
    // This builds UTF-16BE forms of the names, e.g. "AB" becomes 00 41 00 42.
    for (qsizetype i = 0; i < family.size(); ++i) {
        wide += '\0';
        wide += family[i].toLatin1();
        renamedWide += '\0';
        renamedWide += renamed[i].toLatin1();
    }
    // Every occurrence anywhere in the file is replaced, the wide form first, then single bytes.
    font.replace(wide, renamedWide);
    font.replace(family.toLatin1(), renamed.toLatin1());
    const QString path = folder + QLatin1Char('/') + renamed + QStringLiteral(".ttf");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(font) != font.size()) {
        return {};
    }
    out.close();
    const QByteArray file = path.toLocal8Bit();
    // A null config means the current one; the copy becomes visible only to this process.
    if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.constData()))) {
        return {};
    }
    return path;
}

QString installedFontFile(const QString& family)
{
    QString result;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    // FcFontMatch returns the closest font even for an unknown family, so the family check below
    // rejects fallbacks.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &status);
    FcChar8* value = nullptr;
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &value) == FcResultMatch &&
        QString::fromUtf8(reinterpret_cast<const char*>(value)).compare(family, Qt::CaseInsensitive) == 0 &&
        FcPatternGetString(match, FC_FILE, 0, &value) == FcResultMatch) {
        result = QString::fromUtf8(reinterpret_cast<const char*>(value));
    }
    // value points into match, so result is copied before match is destroyed.
    if (match) {
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return result;
}

} // namespace testsupport
