/*
 * Tests how PdfComponent loads pictures from files, reports their size and errors, and draws them
 * into PDF documents. Each test writes its pictures or hand-built byte strings into a temporary
 * folder and loads them with AddImageFromFile, which selects the new image. It then makes a
 * document with NewDocument, draws with DrawImage and saves with SaveToFile. Saved files are
 * checked with qpdf and rendered at 72 dpi, where a pixel is a point, so that quadrant colours can
 * be sampled at PDF coordinates flipped into image rows. Other tests check error codes, peak
 * memory on headers that lie, handle rules, and that one image becomes one XObject per document.
 */
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <sys/resource.h>

#include <functional>
#include <memory>

using namespace testsupport;

namespace {

// A stored picture may be turned by its orientation tag, but the loaded image must still report 64
// × 48.
constexpr int kWidth = 64; // upright size of every generated picture
constexpr int kHeight = 48;
// The A4 page height in points; pixelAt subtracts y from it to get an image row.
constexpr double kA4Height = 841.89;

// Where the tests draw pictures on an A4 page, in points with y up: four times the pixel size, so
// that each quadrant covers many rendered pixels.
struct Box
{
    double left = 100;
    // `top` is the upper edge because y grows upwards, so the default box spans y from 700 - 192 =
    // 508 up to 700 and x from 100 to 356.
    double top = 700;
    double width = 4 * kWidth;
    double height = 4 * kHeight;
};

// Compares red, green and blue separately, each within `tolerance`, and ignores alpha.
bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor& c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

enum class Colours { Rgb, Grey };

// The colour the page should show in quadrant (column, row) of a picture drawn from
// quadrantPicture(); `clearTopRight` pictures have a transparent top-right quadrant.
QColor expectedQuadrant(int column, int row, Colours colours, bool clearTopRight)
{
    // The transparent quadrant shows the white page beneath it.
    if (clearTopRight && column == 1 && row == 0) {
        return Qt::white;
    }
    QColor c = quadrantColor(column, row);
    // Reduces the colour with the same qGray formula greyQuadrants uses, so grey pictures are
    // expected at exactly their stored level.
    if (colours == Colours::Grey) {
        const int g = qGray(c.rgb());
        c = QColor(g, g, g);
    }
    return c;
}

// Pixel of a page rendered at 72 dpi at the point (x, y) in PDF coordinates.
QColor pixelAt(const QImage& page, double x, double y, double pageHeight = kA4Height)
{
    // The coordinates are truncated, not rounded. The centre of the default box's top-left
    // quadrant, (164, 652), becomes column 164 and row int(841.89 - 652) = 189.
    return page.pixelColor(int(x), int(pageHeight - y));
}

QImage withClearTopRight(const QImage& picture)
{
    // The conversion adds an alpha channel. Image rows count from the top, so rows 0 to 23 and
    // columns 32 to 63 of a 64 × 48 picture form the top-right quadrant, which is made fully
    // transparent.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height() / 2; ++y) {
        for (int x = out.width() / 2; x < out.width(); ++x) {
            out.setPixelColor(x, y, QColor(0, 0, 0, 0));
        }
    }
    return out;
}

QImage indexedQuadrants()
{
    // Index 4 is spare so that a transparent index can be given that no pixel uses.
    QImage image(kWidth, kHeight, QImage::Format_Indexed8);
    // The table order makes index = column + 2 × row pick quadrantColor(column, row).
    image.setColorTable({quadrantColor(0, 0).rgb(), quadrantColor(1, 0).rgb(), quadrantColor(0, 1).rgb(),
                         quadrantColor(1, 1).rgb(), qRgb(0, 0, 0)});
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The pixel (40, 30) lies right of 32 and below 24, so it gets 1 + 2 = 3, the
            // bottom-right colour.
            image.setPixel(x, y, uint((x < kWidth / 2 ? 0 : 1) + (y < kHeight / 2 ? 0 : 2)));
        }
    }
    return image;
}

// quadrantPicture() in grey levels computed with qGray, as expectedQuadrant() does.
QImage greyQuadrants()
{
    const QImage colour = quadrantPicture(kWidth, kHeight);
    // Writing bytes through scanLine works because Format_Grayscale8 holds one byte per pixel.
    QImage grey(kWidth, kHeight, QImage::Format_Grayscale8);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            grey.scanLine(y)[x] = uchar(qGray(colour.pixel(x, y)));
        }
    }
    return grey;
}

bool saveWithQt(const QString& path, const QImage& image, const char* format)
{
    // The format name picks Qt's image writer plugin; the result is false when writing fails.
    QImageWriter writer(path, format);
    return writer.write(image);
}

// Returns handles that belong to the caller's QPDF, which must stay alive while they are used.
QList<QPDFObjectHandle> imageXObjects(const QString& path, QPDF& pdf)
{
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
    QList<QPDFObjectHandle> images;
    // Every object in the file is scanned, not only what the pages use, so soft masks and unused
    // images are counted too.
    for (QPDFObjectHandle& object : pdf.getAllObjects()) {
        if (object.isStream() && object.getDict().getKey("/Subtype").isNameAndEquals("/Image")) {
            images.append(object);
        }
    }
    return images;
}

// Image XObjects a page draws (soft masks are not in the resources, so they do not count).
int imagesOnPages(const QString& path)
{
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(QFile::encodeName(path).constData());
    // Images are deduplicated by object number and generation, so one XObject used on several
    // pages counts once.
    std::set<QPDFObjGen> seen;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (auto& [name, image] : page.getImages()) {
            seen.insert(image.getObjGen());
        }
    }
    return int(seen.size());
}

} // namespace

// Each test builds its own PdfComponent; only the temporary folder and the file counter are
// shared.
class TestImages : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Prefixes every file name with a new number, so data rows and tests that reuse a name never
    // overwrite each other's files.
    int m_serial = 0;

    // The first call with "jpeg" gives "1-jpeg" in the folder; the method is not const because it
    // advances the counter.
    QString path(const QString& name) { return m_dir.filePath(QString::number(++m_serial) + QLatin1Char('-') + name); }

    // Draws image `image` of `pdf` on a new A4 document at `box`, saves it and renders it at 72 dpi.
    QImage drawAndRender(PdfComponent& pdf, int image, const Box& box = {})
    {
        // Any failure returns a null image, which the first check of verifyQuadrants reports.
        if (pdf.NewDocument() <= 0 || pdf.SelectImage(image) != 1 ||
            pdf.DrawImage(box.left, box.top, box.width, box.height) != 1) {
            return {};
        }
        const QString out = path(QStringLiteral("drawn.pdf"));
        if (pdf.SaveToFile(out) != 1) {
            return {};
        }
        QString check;
        // qpdf's report is printed, since a null image alone would not show why the document was
        // refused.
        if (!qpdfCheckClean(out, &check)) {
            qWarning() << check;
            return {};
        }
        return renderPage(out, 1, 72);
    }

    // A failed QVERIFY here returns from this helper only; the calling test is already marked
    // failed and goes on to its next statement.
    void verifyQuadrants(const QImage& page, const Box& box, Colours colours, bool clearTopRight, int tolerance)
    {
        QVERIFY(!page.isNull());
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                // Samples the centre of each quadrant, 25% or 75% across the box. Row 0 moves down
                // from `top` and so is the picture's upper half, which catches pictures drawn
                // mirrored or upside down.
                const double x = box.left + box.width * (column ? 0.75 : 0.25);
                const double y = box.top - box.height * (row ? 0.75 : 0.25);
                const QColor seen = pixelAt(page, x, y);
                const QColor wanted = expectedQuadrant(column, row, colours, clearTopRight);
                QVERIFY2(near(seen, wanted, tolerance), qPrintable(QStringLiteral("quadrant %1,%2: %3, expected %4")
                                                                       .arg(column)
                                                                       .arg(row)
                                                                       .arg(describe(seen), describe(wanted))));
            }
        }
        // Nothing spills outside the box.
        QVERIFY(near(pixelAt(page, box.left - 6, box.top - box.height / 2), Qt::white, 2));
        // With the left probe above, these probes sit 6 points beyond the middle of the top, right
        // and bottom edges and must stay white within 2.
        QVERIFY(near(pixelAt(page, box.left + box.width / 2, box.top + 6), Qt::white, 2));
        QVERIFY(near(pixelAt(page, box.left + box.width + 6, box.top - box.height / 2), Qt::white, 2));
        QVERIFY(near(pixelAt(page, box.left + box.width / 2, box.top - box.height - 6), Qt::white, 2));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Every format and layout: the upright size, and the picture on the rendered page in the right
    // place, the right way up, with its transparency.
    void formats_data()
    {
        // `orientation` 0 writes no orientation tag; `compress` is passed to CompressImages;
        // `colours` holds a Colours value; `tolerance` is the allowed difference per channel.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("compress");
        QTest::addColumn<int>("colours");
        QTest::addColumn<bool>("clearTopRight");
        QTest::addColumn<int>("tolerance");

        const int rgb = int(Colours::Rgb), grey = int(Colours::Grey);
        // Lossy JPEG gets a tolerance of 40 and the CMYK round trip 120, while lossless formats
        // must match within 2.
        QTest::newRow("jpeg rgb") << "jpeg" << 0 << false << rgb << false << 40;
        QTest::newRow("jpeg grey") << "jpeg-grey" << 0 << true << grey << false << 40;
        // Rendered through DeviceCMYK the colours shift; inverted data would give the complements.
        QTest::newRow("jpeg adobe cmyk") << "jpeg-cmyk" << 0 << false << rgb << false << 120;
        // Orientations 1 to 8 cover every tag value. JPEG compresses on even ones and TIFF on odd
        // ones, so both settings meet each orientation.
        for (int o = 1; o <= 8; ++o) {
            QTest::addRow("jpeg exif orientation %d", o) << "jpeg" << o << (o % 2 == 0) << rgb << false << 40;
            QTest::addRow("tiff orientation %d", o) << "tiff" << o << (o % 2 == 1) << rgb << false << 2;
        }
        QTest::newRow("png rgb") << "png" << 0 << false << rgb << false << 2;
        QTest::newRow("png rgba") << "png-rgba" << 0 << true << rgb << true << 2;
        QTest::newRow("png rgba uncompressed") << "png-rgba" << 0 << false << rgb << true << 2;
        QTest::newRow("png 16-bit") << "png-16" << 0 << false << rgb << true << 2;
        QTest::newRow("png palette") << "png-palette" << 0 << true << rgb << false << 2;
        QTest::newRow("png grey") << "png-grey" << 0 << false << grey << false << 2;
        QTest::newRow("gif") << "gif" << 0 << false << rgb << false << 2;
        QTest::newRow("gif interlaced") << "gif-interlaced" << 0 << true << rgb << false << 2;
        QTest::newRow("gif transparent") << "gif-transparent" << 0 << false << rgb << true << 2;
        QTest::newRow("bmp 24-bit") << "bmp" << 0 << true << rgb << false << 2;
        QTest::newRow("bmp 8-bit") << "bmp-indexed" << 0 << false << rgb << false << 2;
        QTest::newRow("tiff rgba") << "tiff-rgba" << 0 << false << rgb << true << 2;
        QTest::newRow("tiff 16-bit") << "tiff-16" << 0 << true << rgb << false << 2;
        QTest::newRow("tiff palette") << "tiff-palette" << 0 << false << rgb << false << 2;
        QTest::newRow("tiff grey") << "tiff-grey" << 0 << true << grey << false << 2;
    }

    void formats()
    {
        QFETCH(QString, kind);
        QFETCH(int, orientation);
        QFETCH(bool, compress);
        QFETCH(int, colours);
        QFETCH(bool, clearTopRight);
        QFETCH(int, tolerance);

        const QImage upright = quadrantPicture(kWidth, kHeight);
        // storedForOrientation gives the pixels as they must be stored so that the tag turns them
        // upright again. Orientation 0 is treated as 1.
        const QImage stored = storedForOrientation(upright, qMax(orientation, 1));
        const QString file = path(kind);
        bool written = false;
        // Only the plain "jpeg" and "tiff" kinds use the turned pixels and pass the orientation;
        // every other kind writes the upright picture or one of the generated palette or grey
        // pictures.
        if (kind == QLatin1String("jpeg")) {
            written = writeJpeg(file, stored, JpegLayout::Rgb, orientation);
        } else if (kind == QLatin1String("jpeg-grey")) {
            written = writeJpeg(file, stored, JpegLayout::Grey);
        } else if (kind == QLatin1String("jpeg-cmyk")) {
            written = writeJpeg(file, stored, JpegLayout::AdobeCmyk);
        } else if (kind == QLatin1String("tiff")) {
            written = writeTiff(file, stored, TiffLayout::Rgb8, orientation);
        } else if (kind == QLatin1String("tiff-rgba")) {
            written = writeTiff(file, withClearTopRight(upright), TiffLayout::Rgba8);
        } else if (kind == QLatin1String("tiff-16")) {
            written = writeTiff(file, upright, TiffLayout::Rgb16);
        } else if (kind == QLatin1String("tiff-palette")) {
            written = writeTiff(file, indexedQuadrants(), TiffLayout::Palette);
        } else if (kind == QLatin1String("tiff-grey")) {
            written = writeTiff(file, greyQuadrants(), TiffLayout::Grey8);
        } else if (kind == QLatin1String("png")) {
            written = saveWithQt(file, upright, "png");
        } else if (kind == QLatin1String("png-rgba")) {
            written = saveWithQt(file, withClearTopRight(upright), "png");
        } else if (kind == QLatin1String("png-16")) {
            written = saveWithQt(file, withClearTopRight(upright).convertToFormat(QImage::Format_RGBA64), "png");
            // Byte 24 of a PNG is the bit depth in its header.
            QCOMPARE(int(readBytes(file).at(24)), 16);
        } else if (kind == QLatin1String("png-palette")) {
            written = saveWithQt(file, indexedQuadrants(), "png");
        } else if (kind == QLatin1String("png-grey")) {
            written = saveWithQt(file, greyQuadrants(), "png");
        } else if (kind == QLatin1String("gif")) {
            written = writeGif(file, indexedQuadrants());
        } else if (kind == QLatin1String("gif-interlaced")) {
            written = writeGif(file, indexedQuadrants(), -1, true);
        } else if (kind == QLatin1String("gif-transparent")) {
            // Index 1 is the top-right colour of indexedQuadrants, so making it transparent gives
            // the clear quadrant this row expects.
            written = writeGif(file, indexedQuadrants(), 1);
        } else if (kind == QLatin1String("bmp")) {
            written = saveWithQt(file, upright, "bmp");
        } else if (kind == QLatin1String("bmp-indexed")) {
            written = saveWithQt(file, indexedQuadrants(), "bmp");
        }
        // An unknown kind leaves `written` false and fails here with the kind's name.
        QVERIFY2(written, qPrintable(kind));

        PdfComponent pdf;
        QCOMPARE(pdf.CompressImages(compress ? 1 : 0), 1);
        // The second argument is the page of the file to load, counted from 0; a positive result
        // is the image's handle.
        const int image = pdf.AddImageFromFile(file, 0);
        QVERIFY2(image > 0, qPrintable(QStringLiteral("code %1").arg(pdf.LastErrorCode())));
        QCOMPARE(pdf.LastErrorCode(), 0);
        // Whatever the stored layout or tag, the reported size is the upright 64 × 48.
        QCOMPARE(pdf.ImageWidth(), kWidth);
        QCOMPARE(pdf.ImageHeight(), kHeight);

        const Box box;
        verifyQuadrants(drawAndRender(pdf, image, box), box, Colours(colours), clearTopRight, tolerance);
    }

    // JPEG data goes into the PDF untouched, compression on or off; Adobe CMYK gets its inverting
    // decode array.
    void jpegEmbeddedUnchanged_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("orientation");
        QTest::newRow("rgb") << int(JpegLayout::Rgb) << 0;
        QTest::newRow("rgb turned") << int(JpegLayout::Rgb) << 6;
        QTest::newRow("grey") << int(JpegLayout::Grey) << 0;
        QTest::newRow("adobe cmyk") << int(JpegLayout::AdobeCmyk) << 0;
    }

    void jpegEmbeddedUnchanged()
    {
        QFETCH(int, layout);
        QFETCH(int, orientation);
        const QString file = path(QStringLiteral("photo.jpg"));
        // An 80 × 40 picture; with orientation 6 the tests expect it to be reported as 40 × 80.
        QVERIFY(writeJpeg(file, quadrantPicture(80, 40), JpegLayout(layout), orientation));
        PdfComponent pdf;
        QCOMPARE(pdf.CompressImages(1), 1);
        QVERIFY(pdf.AddImageFromFile(file, 0) > 0);
        // The width and height swap for orientation 6, yet the embedded bytes below must equal the
        // file, so the turn cannot be applied by re-encoding the samples.
        QCOMPARE(pdf.ImageWidth(), orientation == 6 ? 40 : 80);
        QCOMPARE(pdf.ImageHeight(), orientation == 6 ? 80 : 40);
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.DrawImage(10, 800, 80, 40), 1);
        const QString out = path(QStringLiteral("photo.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QVERIFY(qpdfCheckClean(out));

        QPDF doc;
        const QList<QPDFObjectHandle> images = imageXObjects(out, doc);
        QCOMPARE(images.size(), 1);
        QPDFObjectHandle stream = images.first();
        QVERIFY(stream.getDict().getKey("/Filter").isNameAndEquals("/DCTDecode"));
        // getRawStreamData returns the stream's bytes without decoding its filters, so they can be
        // compared with the JPEG file itself.
        std::shared_ptr<Buffer> raw = stream.getRawStreamData();
        const QByteArray embedded(reinterpret_cast<const char*>(raw->getBuffer()), qsizetype(raw->getSize()));
        QVERIFY(embedded == readBytes(file));
        const bool cmyk = JpegLayout(layout) == JpegLayout::AdobeCmyk;
        QCOMPARE(stream.getDict().getKey("/ColorSpace").getName(),
                 std::string(cmyk                              ? "/DeviceCMYK"
                             : layout == int(JpegLayout::Grey) ? "/DeviceGray"
                                                               : "/DeviceRGB"));
        // CMYK needs four inverting pairs, one per channel. Other layouts must have no /Decode
        // key, which unparses as "null".
        QCOMPARE(stream.getDict().getKey("/Decode").unparse(), std::string(cmyk ? "[ 1 0 1 0 1 0 1 0 ]" : "null"));
    }

    // Sizes are checked in the header before anything is allocated for the samples.
    void oversized_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Writes each value in `width` bytes, most significant first when `big`; be32(13) gives 00
        // 00 00 0D and le16(30000) gives 30 75.
        auto bytesOf = [](std::initializer_list<quint32> values, int width, bool big) {
            QByteArray out;
            for (quint32 v : values) {
                for (int i = 0; i < width; ++i) {
                    out += char(v >> (8 * (big ? width - 1 - i : i)));
                }
            }
            return out;
        };
        auto be32 = [&](quint32 v) { return bytesOf({v}, 4, true); };
        auto le16 = [&](quint32 v) { return bytesOf({v}, 2, false); };
        auto le32 = [&](quint32 v) { return bytesOf({v}, 4, false); };

        // Each of these files is little more than a header, so the rejection must come from the
        // sizes it declares.
        QTest::newRow("png 70000x70000") << QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(70000) +
                                                be32(70000) + QByteArray("\x08\x02\0\0\0", 5) + be32(0);
        QTest::newRow("png 2^28+1 pixels") << QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" +
                                                  be32((1u << 27) + 1) + be32(2) + QByteArray("\x08\x00\0\0\0", 5) +
                                                  be32(0);
        QTest::newRow("jpeg 60000x60000")
            << QByteArray("\xff\xd8\xff\xc0\x00\x11\x08", 7) + QByteArray("\xea\x60\xea\x60\x03", 5) +
                   QByteArray("\x01\x22\x00\x02\x11\x01\x03\x11\x01", 9) + QByteArray("\xff\xd9", 2);
        QTest::newRow("gif 30000x30000") << QByteArray("GIF89a") + le16(30000) + le16(30000) +
                                                QByteArray("\x80\x00\x00", 3) + QByteArray(6, '\0') + "," + le16(0) +
                                                le16(0) + le16(1) + le16(1) + QByteArray("\0\x02\x02\x44\x01\0;", 8);
        // Names of the rows give the sizes these headers declare; no pixel data follows any of
        // them.
        QByteArray bmp = "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(30000) + le32(30000) + le16(1) +
                         le16(24) + le32(0) + le32(0) + le32(2835) + le32(2835) + le32(0) + le32(0);
        QTest::newRow("bmp 30000x30000") << bmp;
        // Little-endian TIFF: width, height, 8 bits, RGB, one strip of nothing.
        QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(6);
        tiff += le16(256) + le16(4) + le32(1) + le32(30000);
        tiff += le16(257) + le16(4) + le32(1) + le32(30000);
        tiff += le16(258) + le16(3) + le32(1) + le32(8);
        tiff += le16(262) + le16(3) + le32(1) + le32(1);
        tiff += le16(273) + le16(4) + le32(1) + le32(8);
        tiff += le16(279) + le16(4) + le32(1) + le32(1);
        tiff += le32(0);
        QTest::newRow("tiff 30000x30000") << tiff;
    }

    void oversized()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("huge"));
        QVERIFY(writeBytes(file, bytes));
        PdfComponent pdf;
        // Every oversized header fails with return value 0 and error code 5.
        QCOMPARE(pdf.AddImageFromFile(file, 0), 0);
        QCOMPARE(pdf.LastErrorCode(), 5);
    }

    // Headers that promise a large picture over a few bytes of data are refused as damaged before
    // memory for the picture is taken (the process's peak stays far below the picture's size).
    void claimsMoreThanItHolds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        auto bytesOf = [](quint32 v, int width, bool big) {
            QByteArray out;
            for (int i = 0; i < width; ++i) {
                out += char(v >> (8 * (big ? width - 1 - i : i)));
            }
            return out;
        };
        auto be32 = [&](quint32 v) { return bytesOf(v, 4, true); };
        auto le16 = [&](quint32 v) { return bytesOf(v, 2, false); };
        auto le32 = [&](quint32 v) { return bytesOf(v, 4, false); };
        // PNG chunks with correct CRCs, so that libpng gets past the header.
        auto chunk = [&](const QByteArray& type, const QByteArray& data) {
            // Computes the reflected CRC-32 one bit at a time over the chunk type and data.
            quint32 crc = 0xffffffffu;
            for (char c : type + data) {
                crc ^= quint8(c);
                for (int k = 0; k < 8; ++k) {
                    // (0u - (crc & 1u)) is all ones when the low bit is set and zero otherwise, so
                    // the polynomial is XORed in only for odd values, without a branch.
                    crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
                }
            }
            // A chunk is its data length, its type, its data and the inverted CRC.
            return be32(quint32(data.size())) + type + data + be32(~crc);
        };
        // 16000 x 16000 is within the pixel limit but would take over a gigabyte as RGB and alpha.
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n", 8) +
                                    chunk("IHDR", be32(16000) + be32(16000) + QByteArray("\x08\x06\0\0\0", 5)) +
                                    chunk("IDAT", QByteArray("\x78\x9c\x63\x00\x00", 5)) + chunk("IEND", {});
        // Both the screen and the frame declare 16000 × 16000 while only a few bytes of data
        // follow.
        QTest::newRow("gif") << QByteArray("GIF89a") + le16(16000) + le16(16000) + QByteArray("\x80\x00\x00", 3) +
                                    QByteArray(6, '\0') + "," + le16(0) + le16(0) + le16(16000) + le16(16000) +
                                    QByteArray("\0\x02\x02\x44\x01\0;", 8);
        QByteArray tiff = QByteArray("II*\0", 4) + le32(8) + le16(6);
        tiff += le16(256) + le16(4) + le32(1) + le32(16000);
        tiff += le16(257) + le16(4) + le32(1) + le32(16000);
        tiff += le16(258) + le16(3) + le32(1) + le32(8);
        tiff += le16(262) + le16(3) + le32(1) + le32(1);
        tiff += le16(273) + le16(4) + le32(1) + le32(8);
        // The strip is declared as 256000000 bytes, 16000 × 16000, but the file ends right after
        // the directory.
        tiff += le16(279) + le16(4) + le32(1) + le32(256000000);
        tiff += le32(0);
        QTest::newRow("tiff") << tiff;
    }

    void claimsMoreThanItHolds()
    {
        QFETCH(QByteArray, bytes);
        const QString file = path(QStringLiteral("claims"));
        QVERIFY(writeBytes(file, bytes));
        PdfComponent pdf;
        QCOMPARE(pdf.AddImageFromFile(file, 0), 0);
        // These headers fail as damaged, code 2, not as oversized, code 5.
        QCOMPARE(pdf.LastErrorCode(), 2);
        // ru_maxrss is the peak resident size of the whole process in kilobytes on Linux, so 600 ×
        // 1024 is 600 MiB, below the 1,024,000,000 bytes an RGBA 16000 × 16000 picture needs.
        // Earlier tests in the same run also count toward this peak.
        rusage usage{};
        QCOMPARE(getrusage(RUSAGE_SELF, &usage), 0);
        QVERIFY2(usage.ru_maxrss < 600 * 1024, qPrintable(QString::number(usage.ru_maxrss)));
    }

    // Damaged and foreign files fail with code 2 (missing ones with 1), whatever their names say.
    // The pages a picture gives, and loading one of them: a multi-page TIFF has a page per image
    // (its reduced-size previews are none), every other picture one. Chains that loop, leave the
    // file or hold an absurd page cost nothing more than their directories.
    void picturePages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("load");  // the page to load, from 0
        QTest::addColumn<int>("width"); // of that page; 0 when it cannot be loaded
        QTest::addColumn<int>("error");

        // The scan's pages are 10, 20 and 30 pixels wide, so page 2 reports width 30. A page past
        // the end fails with code 3 and an oversized page with code 5.
        QTest::newRow("three-page tiff, its last page") << "scan" << 3 << 2 << 30 << 0;
        QTest::newRow("three-page tiff, no fourth page") << "scan" << 3 << 3 << 0 << 3;
        QTest::newRow("preview beside the first page") << "previewed" << 3 << 1 << 20 << 0;
        // A directory whose next pointer points to itself is counted once, and its 1 × 1 page
        // still loads.
        QTest::newRow("chain looping back to its start") << "loop" << 1 << 0 << 1 << 0;
        QTest::newRow("next directory beyond the file") << "beyond" << 1 << 1 << 0 << 3;
        QTest::newRow("second page absurdly large") << "huge-second" << 2 << 1 << 0 << 5;
        // An animated GIF with two frames still counts one page, so asking for page 1 fails with
        // code 3.
        QTest::newRow("animated gif") << "gif" << 1 << 1 << 0 << 3;
        QTest::newRow("jpeg") << "jpeg" << 1 << 0 << kWidth << 0;
    }

    void picturePages()
    {
        QFETCH(QString, kind);
        QFETCH(int, pages);
        QFETCH(int, load);
        QFETCH(int, width);
        QFETCH(int, error);

        // Writes `v` little-endian in `bytes` bytes.
        auto le = [](quint32 v, int bytes) {
            QByteArray out;
            for (int i = 0; i < bytes; ++i) {
                out += char(v >> (8 * i));
            }
            return out;
        };
        // One grey image of width x height at `at`, its samples (one strip of zeros) right after it.
        auto directory = [&](quint32 at, quint32 w, quint32 h, quint32 next) {
            // The samples follow a 2-byte entry count, eight 12-byte entries and a 4-byte next
            // pointer; a directory at 8 puts them at 8 + 2 + 96 + 4 = 110.
            const quint32 data = at + 2 + 8 * 12 + 4;
            // The count of 8 matches the eight rows of `entries`.
            QByteArray ifd = le(8, 2);
            const quint32 entries[8][3] = {{256, 4, w}, {257, 4, h},    {258, 3, 8}, {259, 3, 1},
                                           {262, 3, 1}, {273, 4, data}, {277, 3, 1}, {279, 4, w * h}};
            for (const auto& entry : entries) {
                ifd += le(entry[0], 2) + le(entry[1], 2) + le(1, 4) + le(entry[2], 4);
            }
            // Up to 4095 bytes of samples are written in full. Larger pages, such as 30000 ×
            // 30000, get a single byte, so the file stays small while declaring far more.
            return ifd + le(next, 4) + QByteArray(w * h < 4096 ? int(w * h) : 1, '\0');
        };
        const QString file = path(kind);
        QList<QImage> scan;
        // Three grey pages 10, 20 and 30 pixels wide, all 10 high.
        for (int w : {10, 20, 30}) {
            scan.append(QImage(w, 10, QImage::Format_RGB32));
            scan.last().fill(Qt::gray);
        }
        if (kind == QLatin1String("scan") || kind == QLatin1String("previewed")) {
            // The previewed file adds previews that must not count as pages: it still reports 3
            // pages, and page 1 is 20 wide.
            QVERIFY(writeTiffPages(file, scan, kind == QLatin1String("previewed")));
        } else if (kind == QLatin1String("loop")) {
            // The only directory sits at offset 8, and its next pointer of 8 points back at
            // itself.
            QVERIFY(writeBytes(file, QByteArray("II*\0", 4) + le(8, 4) + directory(8, 1, 1, 8)));
        } else if (kind == QLatin1String("beyond")) {
            // The next pointer points far past the end of the file.
            QVERIFY(writeBytes(file, QByteArray("II*\0", 4) + le(8, 4) + directory(8, 1, 1, 0xFFFFFF00u)));
        } else if (kind == QLatin1String("huge-second")) {
            const QByteArray first = directory(8, 1, 1, 0);
            // The first directory is 2 + 96 + 4 + 1 = 103 bytes long, so the second starts at 111.
            const QByteArray second = directory(8 + quint32(first.size()), 30000, 30000, 0);
            QByteArray bytes = QByteArray("II*\0", 4) + le(8, 4) + first + second;
            // Offset 106, the 8-byte header plus 2 + 96, is the first directory's next pointer,
            // which is set to 111.
            bytes.replace(8 + 2 + 8 * 12, 4, le(8 + quint32(first.size()), 4)); // the first points at the second
            QVERIFY(writeBytes(file, bytes));
        } else if (kind == QLatin1String("gif")) {
            const QImage frame = quadrantPicture(kWidth, kHeight).convertToFormat(QImage::Format_Indexed8);
            QVERIFY(writeAnimatedGif(file, {frame, frame}));
        } else {
            QVERIFY(writeJpeg(file, quadrantPicture(kWidth, kHeight)));
        }

        PdfComponent pdf;
        // The page count is checked on its own, before any page is loaded.
        QCOMPARE(pdf.ImagePageCount(file), pages);
        const int image = pdf.AddImageFromFile(file, load);
        QCOMPARE(pdf.LastErrorCode(), error);
        // A row with width 0 expects the load to fail and return 0; any other row expects a
        // handle.
        QCOMPARE(image != 0, width != 0);
        if (image != 0) {
            QCOMPARE(pdf.ImageWidth(), width);
        }
    }

    void damaged_data()
    {
        QTest::addColumn<QString>("kind");
        // Also used for the folder, missing, text and pdf rows, which set it to 1.0 so that the
        // file is used uncut.
        QTest::addColumn<double>("keep"); // share of the valid file that is kept
        QTest::addColumn<int>("code");
        for (const char* kind : {"jpeg", "png", "gif", "bmp", "tiff"}) {
            QTest::addRow("%s truncated", kind) << QString::fromLatin1(kind) << 0.6 << 2;
            QTest::addRow("%s header only", kind) << QString::fromLatin1(kind) << 0.02 << 2;
        }
        // The empty file is never cut, although its share is 0.
        QTest::newRow("empty") << "empty" << 0.0 << 2;
        QTest::newRow("text named png") << "text" << 1.0 << 2;
        QTest::newRow("pdf") << "pdf" << 1.0 << 2;
        QTest::newRow("missing") << "missing" << 1.0 << 1;
        QTest::newRow("folder") << "folder" << 1.0 << 1;
    }

    void damaged()
    {
        QFETCH(QString, kind);
        QFETCH(double, keep);
        QFETCH(int, code);
        // A noisy picture, so that the compressed data is large and cutting it loses scan lines.
        QImage noisy(120, 90, QImage::Format_RGB32);
        for (int y = 0; y < noisy.height(); ++y) {
            for (int x = 0; x < noisy.width(); ++x) {
                // Mixed arithmetic on x and y makes neighbouring pixels differ, so the compressed
                // file stays large.
                noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 5 % 256));
            }
        }
        // Every kind is saved under a ".png" name, so only the contents decide how the file is
        // read.
        const QString valid = path(kind + QStringLiteral(".png"));
        if (kind == QLatin1String("jpeg")) {
            QVERIFY(writeJpeg(valid, noisy));
        } else if (kind == QLatin1String("png") || kind == QLatin1String("bmp")) {
            QVERIFY(saveWithQt(valid, noisy, kind.toLatin1().constData()));
        } else if (kind == QLatin1String("gif")) {
            QVERIFY(writeGif(valid, noisy.convertToFormat(QImage::Format_Indexed8)));
        } else if (kind == QLatin1String("tiff")) {
            QVERIFY(writeTiff(valid, noisy));
        } else if (kind == QLatin1String("text")) {
            QVERIFY(writeBytes(valid, "just some words, not a picture\n"));
        } else if (kind == QLatin1String("pdf")) {
            QVERIFY(writeNumberedPdf(valid, 1));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(writeBytes(valid, {}));
        } else if (kind == QLatin1String("folder")) {
            // A folder stands at the file's path; like a missing file, it fails with code 1.
            QVERIFY(QDir(m_dir.path()).mkdir(QFileInfo(valid).fileName()));
        }
        QString file = valid;
        if (keep < 1.0 && kind != QLatin1String("empty")) {
            PdfComponent whole;
            // The uncut file must load first, so that the failure below comes from the cut alone.
            QVERIFY2(whole.AddImageFromFile(valid, 0) > 0, "the uncut file loads");
            const QByteArray bytes = readBytes(valid);
            file = path(QStringLiteral("cut"));
            // At least 10 bytes are kept: a 5000-byte file keeps 3000 at 0.6 and 100 at 0.02,
            // while a 300-byte one would keep 10 instead of 6.
            QVERIFY(writeBytes(file, bytes.left(qMax<qsizetype>(10, qsizetype(bytes.size() * keep)))));
        }
        PdfComponent pdf;
        QCOMPARE(pdf.AddImageFromFile(file, 0), 0);
        QCOMPARE(pdf.LastErrorCode(), code);
    }

    void handlesAndSelection()
    {
        const QString wide = path(QStringLiteral("wide.png"));
        const QString tall = path(QStringLiteral("tall.gif"));
        QVERIFY(saveWithQt(wide, quadrantPicture(30, 10), "png"));
        QVERIFY(writeGif(tall, quadrantPicture(7, 21).convertToFormat(QImage::Format_Indexed8)));

        PdfComponent pdf;
        // With no image loaded, size queries and drawing return 0 and set code 3.
        QCOMPARE(pdf.ImageWidth(), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.DrawImage(0, 100, 10, 10), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);

        const int first = pdf.AddImageFromFile(wide, 0);
        const int document = pdf.NewDocument();
        const int second = pdf.AddImageFromFile(tall, 0);
        QVERIFY(first > 0 && second > 0 && document > 0);
        // Images and documents take handles from one numbering, so no two of the three are equal.
        QVERIFY(first != second && first != document && second != document);
        // Adding selects the new image.
        QCOMPARE(pdf.ImageWidth(), 7);
        QCOMPARE(pdf.ImageHeight(), 21);
        QCOMPARE(pdf.SelectImage(first), 1);
        QCOMPARE(pdf.ImageWidth(), 30);
        QCOMPARE(pdf.ImageHeight(), 10);
        // A document handle is not an image, so selecting it fails with code 3.
        QCOMPARE(pdf.SelectImage(document), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        // Zero is refused with no error code and leaves the current selection as it was.
        QCOMPARE(pdf.SelectImage(0), 0);
        QCOMPARE(pdf.ImageWidth(), 30); // the selection stays
        QCOMPARE(pdf.LastErrorCode(), 0);

        // A zero width, a negative height and an infinite coordinate are each refused.
        QCOMPARE(pdf.DrawImage(0, 100, 0, 10), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.DrawImage(0, 100, 10, -1), 0);
        QCOMPARE(pdf.DrawImage(qInf(), 100, 10, 10), 0);
        // The draw goes onto the document NewDocument made, with the image selected above.
        QCOMPARE(pdf.DrawImage(0, 100, 10, 10), 1);
        QCOMPARE(pdf.LastErrorCode(), 0);
        // A failed load leaves the selection alone.
        QCOMPARE(pdf.AddImageFromFile(path(QStringLiteral("nothing.png")), 0), 0);
        // The failed load above left the 30 × 10 image selected.
        QCOMPARE(pdf.ImageWidth(), 30);
    }

    // One image, drawn twice on a page and once into another document: each document holds the
    // picture once, and every drawing shows.
    void oneXObjectPerDocument()
    {
        // The picture has an alpha channel, so the drawings also exercise the transparent
        // quadrant.
        const QString file = path(QStringLiteral("alpha.png"));
        QVERIFY(saveWithQt(file, withClearTopRight(quadrantPicture(kWidth, kHeight)), "png"));
        PdfComponent pdf;
        QCOMPARE(pdf.CompressImages(1), 1);
        const int image = pdf.AddImageFromFile(file, 0);
        QVERIFY(image > 0);

        const int first = pdf.NewDocument();
        const Box upper;
        Box lower;
        lower.top = 400;
        QCOMPARE(pdf.DrawImage(upper.left, upper.top, upper.width, upper.height), 1);
        QCOMPARE(pdf.DrawImage(lower.left, lower.top, lower.width, lower.height), 1);
        // NewPage returns the new page's number, here 2.
        QCOMPARE(pdf.NewPage(), 2);
        QCOMPARE(pdf.DrawImage(upper.left, upper.top, upper.width, upper.height), 1);
        const QString firstOut = path(QStringLiteral("first.pdf"));
        QCOMPARE(pdf.SaveToFile(firstOut), 1);

        // The test relies on later documents getting larger handles.
        QVERIFY(pdf.NewDocument() > first);
        QCOMPARE(pdf.DrawImage(lower.left, lower.top, lower.width, lower.height), 1);
        const QString secondOut = path(QStringLiteral("second.pdf"));
        QCOMPARE(pdf.SaveToFile(secondOut), 1);

        for (const QString& out : {firstOut, secondOut}) {
            QVERIFY(qpdfCheckClean(out));
            // Three drawings in the first file and one in the second each come down to a single
            // image XObject in that file.
            QCOMPARE(imagesOnPages(out), 1);
        }
        {
            // Both drawings on the first page use one resource name.
            QPDF saved;
            saved.setSuppressWarnings(true);
            saved.processFile(QFile::encodeName(firstOut).constData());
            // The page's image map has one entry even though the image is drawn on it twice.
            QCOMPARE(QPDFPageDocumentHelper(saved).getAllPages().front().getImages().size(), size_t(1));
        }
        const QImage firstPage = renderPage(firstOut, 1, 72);
        verifyQuadrants(firstPage, upper, Colours::Rgb, true, 2);
        verifyQuadrants(firstPage, lower, Colours::Rgb, true, 2);
        verifyQuadrants(renderPage(firstOut, 2, 72), upper, Colours::Rgb, true, 2);
        verifyQuadrants(renderPage(secondOut, 1, 72), lower, Colours::Rgb, true, 2);
    }

    // On a page turned by /Rotate, the picture is placed and upright as the reader sees the page.
    void rotatedPage()
    {
        const QString source = path(QStringLiteral("turned.pdf"));
        PdfSpec spec;
        PageSpec page;
        // A page turned by 90 degrees.
        page.rotate = 90;
        spec.pages = {page};
        QVERIFY(writePdf(source, spec));
        const QString file = path(QStringLiteral("picture.bmp"));
        QVERIFY(saveWithQt(file, quadrantPicture(kWidth, kHeight), "bmp"));

        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(source), 1);
        // PageWidth reports the width as the page is seen after the turn: the long A4 side.
        QVERIFY(qAbs(pdf.PageWidth() - 841.89) < 0.01);
        QVERIFY(pdf.AddImageFromFile(file, 0) > 0);
        Box box;
        // The seen page is only 595.28 high, so the box spans y from 308 to 500.
        box.top = 500;
        QCOMPARE(pdf.DrawImage(box.left, box.top, box.width, box.height), 1);
        const QString out = path(QStringLiteral("turned-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        const QImage rendered = renderPage(out, 1, 72);
        // The rendering is 842 pixels wide, 841.89 rounded up, which confirms the page is shown
        // turned.
        QCOMPARE(rendered.width(), 842);
        QVERIFY(!rendered.isNull());
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                // The turned view's height, 595.28, flips y here instead of the A4 height.
                const QColor seen = pixelAt(rendered, box.left + box.width * (column ? 0.75 : 0.25),
                                            box.top - box.height * (row ? 0.75 : 0.25), 595.28);
                // Unturned quadrant colours are expected, so the picture must look upright as the
                // reader sees the page.
                QVERIFY2(near(seen, quadrantColor(column, row), 2), qPrintable(describe(seen)));
            }
        }
    }

    // The shared corpus of awkward pictures: each loads, or fails with a code; what loads can be
    // drawn and saved into a clean document.
    void corpus()
    {
        const QString root = sharedCorpusDir();
        if (root.isEmpty() || !QDir(root + QStringLiteral("/images")).exists()) {
            QSKIP("the shared corpus is not here");
        }
        // Files are taken sorted by name, so failures appear in a stable order.
        const QFileInfoList files = QDir(root + QStringLiteral("/images")).entryInfoList(QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        PdfComponent pdf;
        QCOMPARE(pdf.CompressImages(1), 1);
        QVERIFY(pdf.NewDocument() > 0);
        int drawn = 0;
        for (const QFileInfo& info : files) {
            const int image = pdf.AddImageFromFile(info.filePath(), 0);
            const QString name = info.fileName();
            // This one file must fail as damaged; every other file must load.
            if (name == QLatin1String("jpeg-truncated.jpg")) {
                QCOMPARE(image, 0);
                QCOMPARE(pdf.LastErrorCode(), 2);
                continue;
            }
            QVERIFY2(image > 0, qPrintable(name + QStringLiteral(": code %1").arg(pdf.LastErrorCode())));
            QVERIFY2(pdf.ImageWidth() > 0 && pdf.ImageHeight() > 0, qPrintable(name));
            // Three named files have their own sizes; every other corpus picture is expected at
            // 800 × 600.
            if (name == QLatin1String("jpeg-exif-orient6.jpg")) {
                QCOMPARE(pdf.ImageWidth(), 600);
                QCOMPARE(pdf.ImageHeight(), 800);
            } else if (name == QLatin1String("png-12000x8.png")) {
                QCOMPARE(pdf.ImageWidth(), 12000);
                QCOMPARE(pdf.ImageHeight(), 8);
            } else if (name == QLatin1String("png-1x1.png")) {
                QCOMPARE(pdf.ImageWidth(), 1);
                QCOMPARE(pdf.ImageHeight(), 1);
            } else {
                QCOMPARE(pdf.ImageWidth(), 800);
                QCOMPARE(pdf.ImageHeight(), 600);
            }
            // Page 1 is the one NewDocument creates and stays blank, so the n-th picture lands on
            // page n + 1.
            QCOMPARE(pdf.NewPage(), drawn + 2);
            QCOMPARE(pdf.DrawImage(50, 800, 400, 300), 1);
            ++drawn;
        }
        const QString out = path(QStringLiteral("corpus.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(out, &check), qPrintable(check));
        QCOMPARE(pageCount(out), drawn + 1);
        for (int page = 2; page <= drawn + 1; ++page) {
            // Rendering at 10 dpi only checks that each page can be rendered at all, cheaply.
            QVERIFY(!renderPage(out, page, 10).isNull());
        }
    }
};

// QTEST_MAIN provides main(). The moc include below is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestImages)
#include "tst_images.moc"
