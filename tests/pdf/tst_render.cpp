/*
 * Checks the component's read-only preview calls: DAOpenFileReadOnly gives a file handle,
 * DAFindPage a page reference, DARenderPageToFile writes a JPEG or PNG of that page, and
 * DACloseFile releases the handle. LastErrorCode says why a call returned 0. Inputs come from the
 * shared fixtures or from writeMarkedPdf, whose page carries two coloured squares so pixel colours
 * show where rotation and cropping put them. Further tests cover passwords, bad handles and
 * arguments, unwritable targets, oversized pages, content refused before rendering, and
 * diagnostics kept off stderr. Tests that need the shared corpus are skipped when it is absent.
 */
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

using namespace testsupport;

namespace {

// A page for checking where things land: a 200 x 100 point media box with a red square in its
// top-left corner and a blue one in its bottom-right corner (50 points each, in user space).
struct MarkedPage
{
    // At 72 dpi one point is one pixel, so the sizes in rotationAndCrop are the page size in
    // points.
    double width = 200;
    double height = 100;
    // It is written as /Rotate only when non-zero.
    int rotate = 0;
    std::optional<QRectF> cropBox; // x, y, width, height in user space
    // It is appended to the squares' own content stream, so it runs after they are drawn.
    QByteArray extraContent;
    QByteArray extraStreamFilter; // when set, a second content stream of this already-encoded data
    // The bytes go in as given; only the filter is declared, and it is not applied to them.
    QByteArray extraStreamData;
    QList<QByteArray> annotations; // annotation dictionaries; "AP" in them stands for the appearance
};

// Builds the one-page PDF with qpdf and writes it through writeQpdf. It returns false if qpdf
// throws, for example on an annotation string it cannot parse.
bool writeMarkedPdf(const QString& path, const MarkedPage& spec)
{
    try {
        QPDF pdf;
        pdf.emptyPDF();
        // With y pointing up, the red square covers x 0..50, y 50..100 and the blue square x
        // 150..200, y 0..50.
        std::string content = "1 0 0 rg 0 50 50 50 re f 0 0 1 rg 150 0 50 50 re f\n" + spec.extraContent.toStdString();
        QPDFObjectHandle page = pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 " + std::to_string(spec.width) + " " +
                                    std::to_string(spec.height) + "] /Resources << >> >>"));
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        if (!spec.extraStreamFilter.isEmpty()) {
            QPDFObjectHandle extra = QPDFObjectHandle::newStream(&pdf);
            // A value starting with '[' is parsed as a filter array, such as "[/FlateDecode
            // /JBIG2Decode]"; anything else becomes one name.
            QPDFObjectHandle filter = spec.extraStreamFilter.startsWith('[')
                                          ? QPDFObjectHandle::parse(spec.extraStreamFilter.toStdString())
                                          : QPDFObjectHandle::newName(spec.extraStreamFilter.toStdString());
            extra.replaceStreamData(spec.extraStreamData.toStdString(), filter, QPDFObjectHandle::newNull());
            // The page's contents become an array of two streams, drawn in order.
            QPDFObjectHandle contents = QPDFObjectHandle::newArray();
            contents.appendItem(page.getKey("/Contents"));
            contents.appendItem(extra);
            page.replaceKey("/Contents", contents);
        }
        if (spec.rotate) {
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(spec.rotate));
        }
        if (spec.cropBox) {
            const QRectF& c = *spec.cropBox;
            // The rectangle is turned into corners: QRectF(50, 0, 150, 100) becomes [50 0 200
            // 100].
            page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(
                                            c.x(), c.y(), c.x() + c.width(), c.y() + c.height())));
        }
        if (!spec.annotations.isEmpty()) {
            QPDFObjectHandle annots = QPDFObjectHandle::newArray();
            for (const QByteArray& text : spec.annotations) {
                // Each annotation is made an indirect object before it is put into /Annots.
                QPDFObjectHandle annot = pdf.makeIndirectObject(QPDFObjectHandle::parse(text.toStdString()));
                // The appearance: a 40 x 40 square filled with the annotation's /C colour.
                QPDFObjectHandle color = annot.getKey("/C");
                // A three-number /C such as [0 0.8 0] becomes "0 0.8 0 rg ..."; anything else
                // falls back to a black fill.
                std::string fill = color.isArray() && color.getArrayNItems() == 3
                                       ? color.getArrayItem(0).unparse() + " " + color.getArrayItem(1).unparse() + " " +
                                             color.getArrayItem(2).unparse() + " rg 0 0 40 40 re f"
                                       : "0 g 0 0 40 40 re f";
                QPDFObjectHandle appearance = QPDFObjectHandle::newStream(&pdf, fill);
                appearance.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
                appearance.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
                // The box matches the 40 x 40 square, so a 40 x 40 /Rect shows it without scaling.
                appearance.getDict().replaceKey("/BBox", QPDFObjectHandle::parse("[0 0 40 40]"));
                QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
                ap.replaceKey("/N", appearance);
                annot.replaceKey("/AP", ap);
                annots.appendItem(annot);
            }
            page.replaceKey("/Annots", annots);
        }
        // false appends the page at the end of the page list.
        QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
        testsupport::writeQpdf(pdf, path);
        return true;
    } catch (...) {
        return false;
    }
}

// The check is per channel; a tolerance of 0 demands an exact match.
bool near(const QColor& a, const QColor& b, int tolerance = 30)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Everything written to the process's stderr while `body` runs.
template <typename Body> QByteArray capturedStderr(const QString& file, Body body)
{
    // Flushing first keeps earlier buffered output out of the capture file.
    std::fflush(stderr);
    // The duplicate keeps the real stderr so it can be put back afterwards.
    const int saved = dup(2);
    const int target = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 now points at the file, so output from libraries writing there directly is
    // caught too. The extra descriptor is no longer needed.
    dup2(target, 2);
    ::close(target);
    body();
    // This flush makes whatever body buffered land in the file before stderr is restored.
    std::fflush(stderr);
    dup2(saved, 2);
    ::close(saved);
    return readBytes(file);
}

// A message handler is a plain function with no context, so the messages it sees are collected in
// a global.
QList<QtMsgType> g_messageTypes;
void collectMessage(QtMsgType type, const QMessageLogContext&, const QString&)
{
    g_messageTypes.append(type);
}

} // namespace

class TestRender : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The counter gives each call a fresh prefix, so data rows reusing a name like "sized.pdf" get
    // distinct files, such as "1-sized.pdf".
    int m_serial = 0;

    QString path(const QString& name) { return m_dir.filePath(QString::number(++m_serial) + QLatin1Char('-') + name); }

    // Opens, finds the page, renders it and closes: the calls the preview makes.
    int renderFirstPage(const QString& pdfPath, const QString& out, int options, int dpi, int* code = nullptr)
    {
        PdfComponent pdf;
        // Each step runs only when the previous one returned non-zero.
        const int file = pdf.DAOpenFileReadOnly(pdfPath, QString());
        const int page = file ? pdf.DAFindPage(file, 1) : 0;
        const int result = page ? pdf.DARenderPageToFile(file, page, options, dpi, out) : 0;
        // The code is read before DACloseFile, so it reflects the open, find or render step.
        if (code) {
            *code = pdf.LastErrorCode();
        }
        if (file) {
            pdf.DACloseFile(file);
        }
        return result;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // The file type follows the option, the size the page's visible area at the resolution.
    void typeAndSize_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QRectF>("cropBox");
        QTest::addColumn<int>("options");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QSize>("expected");

        // At 55 dpi, 595.28 * 55 / 72 = 454.7 rounds to 455 and 841.89 * 55 / 72 = 643.1 rounds to
        // 643. Option 0 gives JPEG and option 1 PNG.
        QTest::newRow("A4 jpeg 55 dpi") << 595.28 << 841.89 << 0 << QRectF() << 0 << 55 << QSize(455, 643);
        QTest::newRow("A4 png 55 dpi") << 595.28 << 841.89 << 0 << QRectF() << 1 << 55 << QSize(455, 643);
        // A page turned by 90 swaps the sides: 842 x 595 at 72 dpi.
        QTest::newRow("A4 turned jpeg 72 dpi") << 595.28 << 841.89 << 90 << QRectF() << 0 << 72 << QSize(842, 595);
        QTest::newRow("letter png 300 dpi") << 612.0 << 792.0 << 0 << QRectF() << 1 << 300 << QSize(2550, 3300);
        QTest::newRow("crop box 144 dpi")
            << 595.28 << 841.89 << 0 << QRectF(100, 200, 100, 50) << 1 << 144 << QSize(200, 100);
        QTest::newRow("crop box turned 270")
            << 595.28 << 841.89 << 270 << QRectF(100, 200, 100, 50) << 0 << 72 << QSize(50, 100);
    }

    void typeAndSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, rotate);
        QFETCH(QRectF, cropBox);
        QFETCH(int, options);
        QFETCH(int, dpi);
        QFETCH(QSize, expected);

        PdfSpec spec;
        PageSpec page;
        page.text = QStringLiteral("Sized");
        page.width = width;
        page.height = height;
        page.rotate = rotate;
        // A default QRectF is null, which here means the page has no crop box.
        if (!cropBox.isNull()) {
            page.cropBox = cropBox;
        }
        spec.pages = {page};
        const QString source = path(QStringLiteral("sized.pdf"));
        QVERIFY(writePdf(source, spec));
        const QString out = path(options == 0 ? QStringLiteral("page.jpg") : QStringLiteral("page.png"));
        int code = -1;
        QCOMPARE(renderFirstPage(source, out, options, dpi, &code), 1);
        QCOMPARE(code, 0);

        QImageReader reader(out);
        QCOMPARE(reader.format(), QByteArray(options == 0 ? "jpeg" : "png"));
        const QImage image = reader.read();
        QVERIFY(!image.isNull());
        // A difference of one pixel allows for rounding.
        QVERIFY2(qAbs(image.width() - expected.width()) <= 1 && qAbs(image.height() - expected.height()) <= 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        // The temporary file was renamed to the target: nothing named after it is left beside it.
        const QStringList leftovers =
            QDir(m_dir.path())
                .entryList({QFileInfo(out).fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(leftovers.isEmpty(), qPrintable(leftovers.join(u',')));
    }

    // Rotation and crop box as a reader shows them, checked by where the two squares land.
    void rotationAndCrop_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<QRectF>("cropBox");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("red");   // pixel expected red, or (-1, -1) when the square is cut off
        QTest::addColumn<QPoint>("blue");  // pixel expected blue
        QTest::addColumn<QPoint>("white"); // pixel expected white

        // Upright, the red square lands on pixels 0..50 at the top left and the blue square on
        // 150..200 at the bottom right.
        QTest::newRow("upright") << 0 << QRectF() << QSize(200, 100) << QPoint(25, 25) << QPoint(175, 75)
                                 << QPoint(100, 50);
        // A page turned 90 degrees clockwise moves the top-left corner to the top right, so red
        // lands at (75, 25) on a 100 x 200 image.
        QTest::newRow("turned 90") << 90 << QRectF() << QSize(100, 200) << QPoint(75, 25) << QPoint(25, 175)
                                   << QPoint(25, 25);
        QTest::newRow("turned 180") << 180 << QRectF() << QSize(200, 100) << QPoint(175, 75) << QPoint(25, 25)
                                    << QPoint(25, 75);
        QTest::newRow("turned 270") << 270 << QRectF() << QSize(100, 200) << QPoint(25, 175) << QPoint(75, 25)
                                    << QPoint(75, 175);
        // The crop box starts at x 50, so the red square at x 0..50 is cut off and blue moves left
        // by 50, to x 125.
        QTest::newRow("cropped") << 0 << QRectF(50, 0, 150, 100) << QSize(150, 100) << QPoint(-1, -1) << QPoint(125, 75)
                                 << QPoint(10, 25);
        QTest::newRow("cropped and turned 90")
            << 90 << QRectF(0, 0, 100, 100) << QSize(100, 100) << QPoint(75, 25) << QPoint(-1, -1) << QPoint(25, 75);
    }

    void rotationAndCrop()
    {
        QFETCH(int, rotate);
        QFETCH(QRectF, cropBox);
        QFETCH(QSize, size);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        QFETCH(QPoint, white);

        MarkedPage spec;
        spec.rotate = rotate;
        if (!cropBox.isNull()) {
            spec.cropBox = cropBox;
        }
        const QString source = path(QStringLiteral("marked.pdf"));
        QVERIFY(writeMarkedPdf(source, spec));
        const QString out = path(QStringLiteral("marked.png"));
        QCOMPARE(renderFirstPage(source, out, 1, 72), 1);
        const QImage image(out);
        QCOMPARE(image.size(), size);
        if (red.x() >= 0) {
            QVERIFY(near(image.pixelColor(red), Qt::red));
        }
        if (blue.x() >= 0) {
            QVERIFY(near(image.pixelColor(blue), Qt::blue));
        }
        // White is checked with no tolerance, so any faint tint fails the test.
        QVERIFY(near(image.pixelColor(white), Qt::white, 0));
    }

    // Annotations are drawn from their appearance streams, except hidden ones.
    void annotations()
    {
        MarkedPage spec;
        // /F 4 sets only the print flag. /F 6 also sets the hidden flag (2), so the second square
        // must not be drawn.
        spec.annotations = {"<< /Type /Annot /Subtype /Square /Rect [60 30 100 70] /C [0 0.8 0] /F 4 >>",
                            "<< /Type /Annot /Subtype /Square /Rect [100 30 140 70] /C [1 0 1] /F 6 >>"};
        const QString source = path(QStringLiteral("annotated.pdf"));
        QVERIFY(writeMarkedPdf(source, spec));
        const QString out = path(QStringLiteral("annotated.png"));
        QCOMPARE(renderFirstPage(source, out, 1, 72), 1);
        const QImage image(out);
        QCOMPARE(image.size(), QSize(200, 100));
        // A /C value of 0.8 gives a green channel of 204, about 0.8 * 255.
        QVERIFY(near(image.pixelColor(80, 50), QColor(0, 204, 0)));
        // The hidden square's area stays pure white.
        QVERIFY(near(image.pixelColor(120, 50), Qt::white, 0));
    }

    void passwords_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("code");
        QTest::newRow("user") << QStringLiteral("reader") << 0;
        // The owner password contains a non-ASCII letter, so its encoding has to match for the
        // file to open.
        QTest::newRow("owner") << QStringLiteral("Ownér") << 0;
        // A wrong password and no password both give 404.
        QTest::newRow("wrong") << QStringLiteral("guess") << 404;
        QTest::newRow("none") << QString() << 404;
    }

    void passwords()
    {
        QFETCH(QString, password);
        QFETCH(int, code);
        PdfSpec spec;
        spec.userPassword = QStringLiteral("reader");
        spec.ownerPassword = QStringLiteral("Ownér");
        PageSpec page;
        page.text = QStringLiteral("Secret");
        spec.pages = {page, page};
        const QString source = path(QStringLiteral("locked.pdf"));
        QVERIFY(writePdf(source, spec));

        PdfComponent pdf;
        const int file = pdf.DAOpenFileReadOnly(source, password);
        QCOMPARE(pdf.LastErrorCode(), code);
        QCOMPARE(file > 0, code == 0);
        if (file) {
            QCOMPARE(pdf.DAFindPage(file, 2), 2);
            const QString out = path(QStringLiteral("locked.png"));
            // Page 2 is rendered at 36 dpi as PNG.
            QCOMPARE(pdf.DARenderPageToFile(file, 2, 1, 36, out), 1);
            QVERIFY(!QImage(out).isNull());
            QCOMPARE(pdf.DACloseFile(file), 1);
        }
    }

    // AES-256 passwords are prepared with SASLprep: the form typed with a soft hyphen and a
    // feminine ordinal opens the file too.
    void preparedPassword()
    {
        const QString file = sharedCorpusDir() + QStringLiteral("/pdfjs/saslprep-r6.pdf");
        if (!QFile::exists(file)) {
            QSKIP("the shared corpus is not here");
        }
        // Each password gets a fresh component, so one open cannot help the next.
        for (const QString& password : {QStringLiteral("SaSLprep"), QStringLiteral("S\u00aaSL\u00adprep")}) {
            PdfComponent pdf;
            const int handle = pdf.DAOpenFileReadOnly(file, password);
            QVERIFY2(handle > 0, qPrintable(QStringLiteral("code %1").arg(pdf.LastErrorCode())));
            const QString out = path(QStringLiteral("prepared.png"));
            QCOMPARE(pdf.DARenderPageToFile(handle, pdf.DAFindPage(handle, 1), 1, 20, out), 1);
        }
        PdfComponent pdf;
        // Case is kept by SASLprep, so this spelling differs and is refused with 404.
        QCOMPARE(pdf.DAOpenFileReadOnly(file, QStringLiteral("SASLprep")), 0);
        QCOMPARE(pdf.LastErrorCode(), 404);
    }

    void openErrors_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("code");
        QTest::newRow("missing") << QByteArray() << 1;
        // Repeating the line makes a file long enough not to fail merely for being short.
        QTest::newRow("garbage") << QByteArray("this is not a PDF at all, just words\n").repeated(50) << 2;
        QTest::newRow("picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << 2;
    }

    void openErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        const QString file = path(QStringLiteral("input.pdf"));
        // For the "missing" row nothing is written, so the path does not exist.
        if (!content.isEmpty()) {
            QVERIFY(writeBytes(file, content));
        }
        PdfComponent pdf;
        QCOMPARE(pdf.DAOpenFileReadOnly(file, QString()), 0);
        QCOMPARE(pdf.LastErrorCode(), code);
        // A folder instead of a file gives the same code as a missing file.
        QCOMPARE(pdf.DAOpenFileReadOnly(m_dir.path(), QString()), 0);
        QCOMPARE(pdf.LastErrorCode(), 1);
    }

    void handlesAndArguments()
    {
        const QString source = path(QStringLiteral("three.pdf"));
        QVERIFY(writeNumberedPdf(source, 3));
        const QString out = path(QStringLiteral("out.png"));
        PdfComponent pdf;
        const int first = pdf.DAOpenFileReadOnly(source, QString());
        const int second = pdf.DAOpenFileReadOnly(source, QString());
        // Opening the same file twice gives two separate handles.
        QVERIFY(first > 0 && second > 0 && first != second);

        // Page 0, page 4 of a 3-page file, and a negative page are all refused with code 3.
        for (int page : {0, 4, -1}) {
            QCOMPARE(pdf.DAFindPage(first, page), 0);
            QCOMPARE(pdf.LastErrorCode(), 3);
        }
        // Both handles are positive, so first + second + 1 exceeds both and was never issued.
        QCOMPARE(pdf.DAFindPage(first + second + 1, 1), 0);
        const int ref = pdf.DAFindPage(first, 3);
        QVERIFY(ref > 0);
        QCOMPARE(pdf.LastErrorCode(), 0);

        struct Call
        {
            int file, ref, options, dpi;
        };
        for (const Call& call : {Call{first, 4, 1, 72}, Call{first, 0, 1, 72}, Call{first, ref, 2, 72},
                                 Call{first, ref, -1, 72}, Call{first, ref, 1, 0}, Call{0, ref, 1, 72}}) {
            QCOMPARE(pdf.DARenderPageToFile(call.file, call.ref, call.options, call.dpi, out), 0);
            QCOMPARE(pdf.LastErrorCode(), 3);
        }
        // None of the refused calls leaves a file behind.
        QVERIFY(!QFile::exists(out));

        QCOMPARE(pdf.DARenderPageToFile(first, ref, 1, 20, out), 1);
        QCOMPARE(pdf.DACloseFile(first), 1);
        // A handle closed once is unknown afterwards, so closing it again fails with code 3.
        QCOMPARE(pdf.DACloseFile(first), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.DAFindPage(first, 1), 0);
        QCOMPARE(pdf.DARenderPageToFile(first, ref, 1, 20, out), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        // The other handle is not affected.
        QCOMPARE(pdf.DARenderPageToFile(second, pdf.DAFindPage(second, 2), 0, 20, out), 1);
        QCOMPARE(pdf.DACloseFile(second), 1);
    }

    // A target that cannot be written fails with code 4; a failed render leaves an existing target
    // as it was.
    void writeFailures()
    {
        const QString source = path(QStringLiteral("one.pdf"));
        QVERIFY(writeNumberedPdf(source, 1));
        PdfComponent pdf;
        const int file = pdf.DAOpenFileReadOnly(source, QString());
        QVERIFY(file > 0);
        // A path whose folders do not exist cannot be written.
        QCOMPARE(pdf.DARenderPageToFile(file, 1, 0, 30, m_dir.filePath(QStringLiteral("no/such/folder/x.jpg"))), 0);
        QCOMPARE(pdf.LastErrorCode(), 4);
        // A folder cannot be the target file either.
        QCOMPARE(pdf.DARenderPageToFile(file, 1, 0, 30, m_dir.path()), 0);
        QCOMPARE(pdf.LastErrorCode(), 4);

        const QString existing = path(QStringLiteral("existing.jpg"));
        QVERIFY(writeBytes(existing, "old preview"));
        // The file has one page, so reference 2 fails and the existing file must keep its old
        // bytes.
        QCOMPARE(pdf.DARenderPageToFile(file, 2, 0, 30, existing), 0);
        QCOMPARE(readBytes(existing), QByteArray("old preview"));
        QCOMPARE(pdf.DARenderPageToFile(file, 1, 0, 30, existing), 1);
        // A successful render replaces the old file.
        QVERIFY(readBytes(existing).startsWith("\xff\xd8\xff"));
    }

    // Pages far too large for the resolution are rendered smaller, keeping their proportions,
    // instead of allocating gigabytes.
    void hugePages_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("dpi");
        // 14400 points is 200 inches, so 600 dpi would give 120000 pixels on each side.
        QTest::newRow("200 inches square at 600 dpi") << 14400.0 << 14400.0 << 600;
        // At 2400 dpi the strip would be 480000 x 2400 pixels. The side limit alone brings it to
        // about 30000 x 150, keeping the ratio of 200.
        QTest::newRow("a strip at 2400 dpi") << 14400.0 << 72.0 << 2400;
        QTest::newRow("A4 at a silly resolution") << 595.28 << 841.89 << 1000000;
    }

    void hugePages()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, dpi);
        PdfSpec spec;
        PageSpec page;
        page.width = width;
        page.height = height;
        spec.pages = {page};
        const QString source = path(QStringLiteral("huge.pdf"));
        QVERIFY(writePdf(source, spec));
        const QString out = path(QStringLiteral("huge.png"));
        QCOMPARE(renderFirstPage(source, out, 1, dpi), 1);
        QImageReader reader(out);
        const QSize size = reader.size();
        QVERIFY(size.isValid());
        // The area may not exceed 2^25 pixels (33,554,432) plus a small margin.
        QVERIFY(qint64(size.width()) * size.height() <= (qint64(1) << 25) + 65536);
        QVERIFY(size.width() <= 30001 && size.height() <= 30001);
        const double ratio = double(size.width()) / size.height();
        // Reducing the size must keep the width-to-height ratio within 2 percent.
        QVERIFY2(qAbs(ratio - width / height) / (width / height) < 0.02, qPrintable(QString::number(ratio)));
    }

    // The shared corpus of awkward PDFs: each file opens and renders its first page, or fails with
    // a code; a file qpdf counts pages in (with the password it is listed with) must render.
    void corpus()
    {
        const QString root = sharedCorpusDir();
        QFile manifest(root + QStringLiteral("/MANIFEST.tsv"));
        // The test is skipped when no corpus directory is set or the manifest cannot be opened.
        if (root.isEmpty() || !manifest.open(QIODevice::ReadOnly)) {
            QSKIP("the shared corpus is not here");
        }
        const QList<QByteArray> lines = manifest.readAll().split('\n');
        int rendered = 0;
        // Index 0 is skipped as the header row.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> fields = lines[i].split('\t');
            // Short rows, rows not naming a .pdf, and the empty piece after the final newline are
            // all skipped.
            if (fields.size() < 8 || !fields[0].endsWith(".pdf")) {
                continue;
            }
            const QString name = QString::fromUtf8(fields[0]);
            // "(empty)" in the manifest stands for the empty user password.
            const QByteArray listed = fields[6].isEmpty() ? fields[7] : fields[6];
            const QString password = listed == "(empty)" ? QString() : QString::fromUtf8(listed);
            bool counted = false;
            // counted stays false when column 4 is not a number.
            const int qpdfPages = fields[4].toInt(&counted);
            PdfComponent pdf;
            const int file = pdf.DAOpenFileReadOnly(root + QLatin1Char('/') + name, password);
            if (file == 0) {
                // An open may fail only with code 1, 2 or 404, and only for files where qpdf
                // counted no pages.
                QVERIFY2(QList<int>({1, 2, 404}).contains(pdf.LastErrorCode()), qPrintable(name));
                QVERIFY2(!(counted && qpdfPages > 0),
                         qPrintable(name + QStringLiteral(": code %1").arg(pdf.LastErrorCode())));
                continue;
            }
            const QString out = path(QStringLiteral("corpus.png"));
            // Rendering runs at 10 dpi; a failure is accepted only with code 2 or 3.
            const int result = pdf.DARenderPageToFile(file, pdf.DAFindPage(file, 1), 1, 10, out);
            QVERIFY2(result == 1 || QList<int>({2, 3}).contains(pdf.LastErrorCode()), qPrintable(name));
            if (result == 1) {
                QVERIFY2(!QImage(out).isNull(), qPrintable(name));
                ++rendered;
            }
            QCOMPARE(pdf.DACloseFile(file), 1);
        }
        // More than 50 successful renders are required, so a corpus where almost everything fails
        // does not pass.
        QVERIFY(rendered > 50);
    }

    // Content that would keep poppler busy for minutes is refused before it starts; ordinary
    // compressed content is not.
    void contentBombs_data()
    {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("result");
        // qCompress gives a zlib stream behind a 4-byte length.
        const QByteArray operators = QByteArray("0 0 m 1 1 l S\n");
        // mid(4) drops the length prefix so FlateDecode sees the bare zlib data. 14 bytes repeated
        // 80000 times is 1,120,000 bytes decoded, which renders.
        QTest::newRow("flate, 1 MB") << QByteArray("/FlateDecode") << qCompress(operators.repeated(80000)).mid(4) << 1;
        // 14 bytes repeated 6000000 times is 84,000,000 bytes decoded, which must be refused.
        QTest::newRow("flate, 80 MB") << QByteArray("/FlateDecode") << qCompress(operators.repeated(6000000)).mid(4)
                                      << 0;
        // An image filter on a content stream is refused whatever the size of its data.
        QTest::newRow("image filter") << QByteArray("/DCTDecode") << QByteArray("\xff\xd8\xff\xd9") << 0;
        QTest::newRow("image filter in a chain")
            << QByteArray("[/FlateDecode /JBIG2Decode]") << qCompress(QByteArray(100, '\0')).mid(4) << 0;
    }

    void contentBombs()
    {
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        MarkedPage spec;
        spec.extraStreamFilter = filter;
        spec.extraStreamData = data;
        const QString source = path(QStringLiteral("bomb.pdf"));
        QVERIFY(writeMarkedPdf(source, spec));
        const QString out = path(QStringLiteral("bomb.png"));
        int code = -1;
        QCOMPARE(renderFirstPage(source, out, 1, 30, &code), result);
        // The expected code is 0 when the page renders and 2 when it is refused.
        QCOMPARE(code, result ? 0 : 2);
        // A refused page leaves no output file.
        QCOMPARE(QFile::exists(out), result == 1);
    }

    // poppler's complaints about a damaged page never reach the terminal; they are available
    // to whoever turns on the logging category.
    void quietOnDamage()
    {
        MarkedPage spec;
        // An unknown font, an unknown operator, unbalanced q, a stray ] and a missing XObject all
        // give the renderer something to complain about.
        spec.extraContent = "BT /NoSuchFont 12 Tf (text) Tj ET 5 zz q q ] /Unknown Do";
        const QString source = path(QStringLiteral("damaged.pdf"));
        QVERIFY(writeMarkedPdf(source, spec));
        const QString out = path(QStringLiteral("damaged.png"));

        int result = 0;
        const QByteArray printed =
            capturedStderr(path(QStringLiteral("stderr.txt")), [&] { result = renderFirstPage(source, out, 1, 30); });
        // The page still renders despite the damage.
        QCOMPARE(result, 1);
        QVERIFY2(printed.isEmpty(), printed.constData());

        g_messageTypes.clear();
        // Debug output for the category is switched on, so its messages reach the installed
        // handler.
        QLoggingCategory::setFilterRules(QStringLiteral("vellumo.pdf.poppler.debug=true"));
        // The previous handler is kept so it can be restored right after the render.
        QtMessageHandler previous = qInstallMessageHandler(collectMessage);
        QCOMPARE(renderFirstPage(source, out, 1, 30), 1);
        qInstallMessageHandler(previous);
        // Clearing the rules returns logging to its defaults for later tests.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!g_messageTypes.isEmpty());
    }
};

QTEST_MAIN(TestRender)
#include "tst_render.moc"
