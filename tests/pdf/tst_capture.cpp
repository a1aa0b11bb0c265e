/*
 * Tests how PdfComponent takes pages out of a document as captures and draws them onto other
 * pages. CapturePage removes a page from the selected document, so the page count drops and later
 * page numbers shift, and it returns a handle. DrawCapturedPage then places that handle, scaled,
 * on whichever page and document are selected at the time. capturePages does the same for a range.
 * The fixtures write PDFs byte by byte to cover page-tree inheritance, rotation, crop boxes,
 * annotations, embedded images, damaged streams and nested trees. Each test saves its result, runs
 * a qpdf check on it, and compares rendered pixels, text positions or page order against the
 * source.
 */
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"
#include "support/textfixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <optional>

using namespace testsupport;

namespace {

// Share of pixels that differ visibly between two renderings of the same size.
double differingShare(const QImage& a, const QImage& b)
{
    // Images of different sizes, or a null image, count as entirely different. A wrong crop or a
    // failed render therefore fails any threshold.
    if (a.size() != b.size() || a.isNull()) {
        return 1.0;
    }
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel differs only when some channel moves by more than 64 of 255. Small
            // anti-aliasing shifts between two renderers are not counted.
            if (qAbs(qRed(p) - qRed(q)) > 64 || qAbs(qGreen(p) - qGreen(q)) > 64 || qAbs(qBlue(p) - qBlue(q)) > 64) {
                ++differing;
            }
        }
    }
    // For example, 150 differing pixels in a 100 by 100 image give 0.015, which fails the 0.01
    // limit used below.
    return double(differing) / (double(a.width()) * a.height());
}

// PDFs written byte by byte, for structures a PDF library would tidy away.
QByteArray stream(const QByteArray& data)
{
    // The length counts only the data, not the newline before endstream. For example,
    // stream("abc") writes "/Length 3".
    return "<< /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

using testsupport::rawPdf;

// The page inherits its resources, media box and rotation from the page tree, and its content is
// split over two streams.
QByteArray inheritingPdf()
{
    // A 400 by 300 media box turned by 90 degrees is seen as 300 wide and 400 tall. The test
    // relies on this when it expects a width of 300 and fills a 300 by 400 sheet. The text object
    // opens with BT in the first stream and closes with ET in the second, so the two streams only
    // make sense when read as one sequence.
    return rawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 400 300] /Rotate 90"
        " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Type /Page /Parent 2 0 R /Contents [4 0 R 5 0 R] >>",
        stream("0 0 1 rg 0 0 200 150 re f BT /F1 30 Tf"),
        stream("40 200 Td (Inherit) Tj ET"),
    });
}

// A rotated page with two annotations that have appearances: a red square a reader shows, and a
// green one flagged hidden. Its own content leaves a scaled coordinate system behind.
QByteArray annotatedPdf()
{
    // /F 4 sets only the print flag, while /F 6 also sets the hidden flag, so a reader shows just
    // the red square. The page content ends with a 4x cm and no Q. The annotations must therefore
    // be drawn outside that scaled state, or they would come out four times too large.
    return rawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] /Rotate 270 /Resources << >> /Contents 4 0 R"
        " /Annots [5 0 R 7 0 R] >>",
        stream("0.5 g 0 0 40 40 re f 4 0 0 4 0 0 cm"),
        "<< /Type /Annot /Subtype /Square /Rect [100 50 200 100] /F 4 /AP << /N 6 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 50] /Length 22 >>\nstream\n1 0 0 rg 0 0 100 50 re "
        "f\nendstream",
        "<< /Type /Annot /Subtype /Square /Rect [250 200 350 250] /F 6 /AP << /N 8 0 R >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 50] /Length 22 >>\nstream\n0 1 0 rg 0 0 100 50 re "
        "f\nendstream",
    });
}

// A page showing an image stored in the file: red on the left, blue on the right.
QByteArray imagePdf()
{
    // The cm maps the image to 200 by 100 points with its lower-left corner at (100,150). The
    // capture test below turns this position into pixel coordinates.
    return rawPdf({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Resources << /XObject << /Im1 5 0 R >> >>"
        " /Contents 4 0 R >>",
        stream("q 200 0 0 100 100 150 cm /Im1 Do Q"),
        "<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8"
        " /Length 6 >>\nstream\n" +
            QByteArray("\xff\0\0\0\0\xff", 6) + "\nendstream",
    });
}

// Four pages in two branches of the page tree; the media box, the font and (for the second branch) a quarter turn
// are inherited from the nodes above the pages.
QByteArray nestedTreePdf()
{
    // Objects 1 to 4 are the catalog, the root node and two branches. Only the second branch
    // (object 4) adds /Rotate 90. Pages follow as objects 5 to 8 and their content streams as
    // objects 9 to 12.
    QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 4 /MediaBox [0 0 400 300]"
        " /Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R 8 0 R] /Count 2 /Rotate 90 >>",
    };
    for (int page = 1; page <= 4; ++page) {
        const QByteArray parent = page <= 2 ? "3" : "4";
        // Page n is object 4 + n and its content is object 8 + n. Pages 1 and 2 hang under branch
        // 3, pages 3 and 4 under the rotated branch 4.
        objects << "<< /Type /Page /Parent " + parent + " 0 R /Contents " + QByteArray::number(8 + page) + " 0 R >>";
    }
    for (int page = 1; page <= 4; ++page)
        objects << stream("BT /F1 20 Tf 40 40 Td (Page " + QByteArray::number(page) + ") Tj ET");
    return rawPdf(objects);
}

// Counts the XObject names in the resources of a 1-based page, read through the page helper's
// attribute lookup. The test uses it to show that two draws of one capture share one form. The
// page index is not checked against the number of pages.
int xobjectCount(const QString& path, int page)
{
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData());
    auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle xobjects =
        pages[static_cast<size_t>(page - 1)].getAttribute("/Resources", false).getKey("/XObject");
    return xobjects.isDictionary() ? static_cast<int>(xobjects.getKeys().size()) : 0;
}

} // namespace

// All tests share the single m_dir of this object. Each test writes its files under its own names,
// so no test depends on another's files.
class TestCapture : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test, so a temporary directory that could not be made fails every test at
    // its start rather than partway through.
    void init() { QVERIFY(m_dir.isValid()); }

    // Captures each page of a four-page file into the cells of a 2 by 2 grid on one extra sheet,
    // then checks the result by text position and by ink.
    void fourPagesTwoByTwoOnOneSheet()
    {
        const QString input = m_dir.filePath(QStringLiteral("four.pdf"));
        QVERIFY(writeNumberedPdf(input, 4));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        const double width = pdf.PageWidth(), height = pdf.PageHeight();
        // The sheet is appended as page 5. Each capture below always takes the current page 1,
        // which pulls the sheet's number down by one every time.
        QCOMPARE(pdf.NewPage(), 5);
        int sheet = 5;
        const double cw = width / 2, ch = height / 2;
        for (int cell = 0; cell < 4; ++cell) {
            // Cells fill row by row. DrawCapturedPage takes the top edge in PDF coordinates, so
            // cell 3 (column 1, row 1) goes at x = cw, top = height - ch.
            const int column = cell % 2, row = cell / 2;
            const int capture = pdf.CapturePage(1);
            QVERIFY(capture > 0);
            --sheet;
            // After the first capture, pages 2 to 4 and the sheet remain, which makes 4. After the
            // fourth capture only the sheet is left.
            QCOMPARE(pdf.PageCount(), 4 - cell);
            QCOMPARE(pdf.SelectPage(sheet), 1);
            QCOMPARE(pdf.DrawCapturedPage(capture, column * cw, height - row * ch, cw, ch), 1);
        }
        QCOMPARE(pdf.PageCount(), 1);
        const QString output = m_dir.filePath(QStringLiteral("nup.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        QCOMPARE(pageCount(output), 1);
        // Each number sits near the top-left corner of its own cell, at half size.
        QList<QRectF> numbers;
        for (const TextBox& box : textBoxes(output, 1)) {
            if (box.text.size() == 1 && box.text[0].isDigit()) {
                numbers.append(box.box);
            }
        }
        QCOMPARE(numbers.size(), 4);
        for (int n = 1; n <= 4; ++n) {
            const std::optional<QRectF> box = textBox(output, 1, QString::number(n));
            QVERIFY(box);
            // Text boxes are measured from the top of the page, so row n sits n * ch down rather
            // than up.
            const QRectF cellRect(((n - 1) % 2) * cw, ((n - 1) / 2) * ch, cw, ch);
            QVERIFY2(cellRect.contains(box->center()), qPrintable(QString::number(n)));
            QVERIFY(box->top() - cellRect.top() < 25);
            QVERIFY(box->height() > 8 && box->height() < 16);
        }
        const QString text = pageText(output, 1).simplified();
        QVERIFY2(text.indexOf(QStringLiteral("Page 1")) < text.indexOf(QStringLiteral("Page 2")) &&
                     text.indexOf(QStringLiteral("Page 2")) < text.indexOf(QStringLiteral("Page 3")) &&
                     text.indexOf(QStringLiteral("Page 3")) < text.indexOf(QStringLiteral("Page 4")) &&
                     text.contains(QStringLiteral("Page 1")),
                 qPrintable(text));

        // The ink agrees: each cell shows its page's text in its own top-left corner.
        const QImage image = renderPage(output, 1, 72);
        for (int cell = 0; cell < 4; ++cell) {
            // At 72 dpi a point is one pixel, so the cell rectangles in points can be cut straight
            // out of the image.
            const QRect area(int((cell % 2) * cw), int((cell / 2) * ch), int(cw), int(ch));
            const QRect ink = inkBounds(image.copy(area), isDark);
            QVERIFY(!ink.isNull());
            QVERIFY(ink.left() < 20 && ink.top() < 25 && ink.bottom() < 40);
        }
    }

    // Eight rows: each quarter turn, with and without a crop box. QRectF takes x, y, width and
    // height, so the crop box spans 60..460 by 80..680 on a 600 by 840 page.
    void pagesAreCapturedAsReadersSeeThem_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<std::optional<QRectF>>("cropBox");
        for (int rotate : {0, 90, 180, 270}) {
            QTest::addRow("rotated %d", rotate) << rotate << std::optional<QRectF>();
            QTest::addRow("rotated %d and cropped", rotate)
                << rotate << std::optional<QRectF>(QRectF(60, 80, 400, 600));
        }
    }

    void pagesAreCapturedAsReadersSeeThem()
    {
        QFETCH(int, rotate);
        QFETCH(std::optional<QRectF>, cropBox);
        const QString input = m_dir.filePath(QStringLiteral("marked.pdf"));
        QVERIFY(writeMarkedPagePdf(input, 600, 840, rotate, cropBox));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // Text drawn upright at the visible top-left gives the page an unmistakable orientation.
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(4)), 1);
        QCOMPARE(pdf.SetTextSize(30), 1);
        // PageHeight here is the height as the reader sees it, so y = PageHeight() - 60 puts the
        // marker near the visible top whatever the rotation.
        QCOMPARE(pdf.DrawText(30, pdf.PageHeight() - 60, QStringLiteral("Marker")), 1);
        const QString before = m_dir.filePath(QStringLiteral("before.pdf"));
        QCOMPARE(pdf.SaveToFile(before), 1);

        // Drawn at half size in the middle of a sheet of the same size, so that anything the
        // capture showed beyond the visible area would land on the sheet too.
        const double width = pdf.PageWidth(), height = pdf.PageHeight();
        QCOMPARE(pdf.NewPage(), 2);
        const int capture = pdf.CapturePage(1);
        QVERIFY(capture > 0);
        QCOMPARE(pdf.PageCount(), 1);
        QCOMPARE(pdf.PageWidth(), width);
        // The top edge height * 3/4, counted in PDF coordinates from the bottom, lies height/4
        // from the top. That is why placed starts at height/4 in pixels.
        QCOMPARE(pdf.DrawCapturedPage(capture, width / 4, height * 3 / 4, width / 2, height / 2), 1);
        const QString after = m_dir.filePath(QStringLiteral("after.pdf"));
        QCOMPARE(pdf.SaveToFile(after), 1);

        QString check;
        QVERIFY2(qpdfCheckClean(after, &check), qPrintable(check));
        // The source rendered at 36 dpi has the same pixel size as its half-size copy rendered at
        // 72 dpi. A 600-point width, for instance, gives 300 pixels in both.
        const QImage expected = renderPage(before, 1, 36);
        QImage actual = renderPage(after, 1, 72);
        const QRect placed(int(width / 4), int(height / 4), int(width / 2), int(height / 2));
        const double share = differingShare(expected, actual.copy(placed));
        QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
        // Whitening the placed area leaves only what the capture drew outside it. Any dark pixel
        // there would be content beyond the crop box or the media box.
        for (int y = placed.top(); y <= placed.bottom(); ++y) {
            for (int x = placed.left(); x <= placed.right(); ++x) {
                actual.setPixel(x, y, qRgb(255, 255, 255));
            }
        }
        QVERIFY2(inkBounds(actual, isDark).isNull(), "the capture shows more than the visible page");

        const std::optional<QRectF> seen = textBox(before, 1, QStringLiteral("Marker"));
        const std::optional<QRectF> drawn = textBox(after, 1, QStringLiteral("Marker"));
        QVERIFY(seen && drawn);
        // The drawn text should sit at the placement offset plus half of its original offset,
        // within one unit.
        QVERIFY(qAbs(placed.left() + seen->left() / 2 - drawn->left()) < 1);
        QVERIFY(qAbs(placed.top() + seen->top() / 2 - drawn->top()) < 1);
        QVERIFY(qAbs(seen->width() / 2 - drawn->width()) < 1);
    }

    void inheritedAttributesAndSplitContentComeAlong()
    {
        const QString input = m_dir.filePath(QStringLiteral("inheriting.pdf"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(inheritingPdf());
        }
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The inherited 400 by 300 media box with its inherited quarter turn gives a visible width
        // of 300.
        QCOMPARE(pdf.PageWidth(), 300.0);
        QCOMPARE(pdf.NewPage(), 2);
        const int capture = pdf.CapturePage(1);
        QVERIFY(capture > 0);
        // The top at y = 400 with a size of 300 by 400 fills a sheet of the page's visible size.
        // The output can then be compared pixel for pixel with the input.
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 400, 300, 400), 1);
        const QString output = m_dir.filePath(QStringLiteral("inherited-out.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        const double share = differingShare(renderPage(input, 1, 36), renderPage(output, 1, 36));
        QVERIFY2(share < 0.003, qPrintable(QString::number(share)));
        // Text split over the two content streams comes back as a single word only if the streams
        // are joined in order.
        QCOMPARE(pageText(output, 1), QStringLiteral("Inherit"));
    }

    void visibleAnnotationsArePaintedIntoTheCapture()
    {
        const QString input = m_dir.filePath(QStringLiteral("annotated.pdf"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(annotatedPdf());
        }
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.NewPage(), 2);
        const int capture = pdf.CapturePage(1);
        QVERIFY(capture > 0);
        // The 270-degree turn also makes the page 300 by 400 as seen, so the capture fills the
        // sheet at the same scale.
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 400, 300, 400), 1);
        const QString output = m_dir.filePath(QStringLiteral("annotated-out.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));

        const QImage expected = renderPage(input, 1, 36);
        const QImage actual = renderPage(output, 1, 36);
        const double share = differingShare(expected, actual);
        QVERIFY2(share < 0.003, qPrintable(QString::number(share)));
        // The channel bounds pick out only the pure red and pure green of the two appearance
        // streams, and no grey from the page's own square.
        const QRect red = inkBounds(actual, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
        const QRect green = inkBounds(actual, [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; });
        QVERIFY(red.width() > 20 && red.height() > 45); // 50 x 100 points, upright on the rotated page
        // No green at all shows that the annotation flagged hidden was left out of the capture.
        QVERIFY(green.isNull());
    }

    void oneCaptureDrawnTwiceAndIntoAnotherDocument()
    {
        const QString input = m_dir.filePath(QStringLiteral("two.pdf"));
        QVERIFY(writeNumberedPdf(input, 2, QStringLiteral("Sheet")));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // Capturing page 1 leaves only "Sheet 2" in this document. The next two draws therefore
        // land on that remaining page, side by side in its top half.
        const int first = pdf.SelectedDocument();
        const double width = pdf.PageWidth(), height = pdf.PageHeight();
        const int capture = pdf.CapturePage(1);
        QVERIFY(capture > 0);
        QCOMPARE(pdf.PageCount(), 1);
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, height / 2, width / 2, height / 2), 1);
        QCOMPARE(pdf.DrawCapturedPage(capture, width / 2, height / 2, width / 2, height / 2), 1);
        // NewDocument selects the new document, so the following draw goes onto its page. This
        // shows that a capture can cross to another document.
        const int second = pdf.NewDocument();
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, height, width, height), 1);

        const QString same = m_dir.filePath(QStringLiteral("same.pdf"));
        const QString other = m_dir.filePath(QStringLiteral("other.pdf"));
        QCOMPARE(pdf.SaveToFile(other), 1);
        QCOMPARE(pdf.SelectDocument(first), 1);
        QCOMPARE(pdf.SaveToFile(same), 1);
        // The second document is removed only after it has been saved. The capture's source
        // document stays alive for both saves.
        QCOMPARE(pdf.RemoveDocument(second), 1);

        for (const QString& path : {same, other}) {
            QString check;
            QVERIFY2(qpdfCheckClean(path, &check), qPrintable(check));
        }
        QCOMPARE(pageCount(same), 1);
        const QString text = pageText(same, 1);
        QCOMPARE(text.count(QStringLiteral("Sheet 1")), 2);
        QVERIFY(text.contains(QStringLiteral("Sheet 2")));
        // Both draws of the one capture refer to the same form, so the page resources hold exactly
        // one XObject.
        QCOMPARE(xobjectCount(same, 1), 1);
        QCOMPARE(pageText(other, 1), QStringLiteral("Sheet 1"));
        const std::optional<QRectF> box = textBox(other, 1, QStringLiteral("Sheet"));
        // Drawn at full size in the other document, the captured text keeps its place near the
        // top-left corner.
        QVERIFY(box && box->left() < 30 && box->top() < 25);
    }

    void captureOutlivesItsDocumentInTheCopy()
    {
        const QString input = m_dir.filePath(QStringLiteral("image.pdf"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(imagePdf());
        }
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        const int source = pdf.SelectedDocument();
        const int capture = pdf.CapturePage(1);
        QVERIFY(capture > 0);
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.DrawCapturedPage(capture, 100, 700, 400, 400), 1);
        // The image data is read from the source file only when the copy is saved.
        QCOMPARE(pdf.RemoveDocument(source), 1);
        const QString output = m_dir.filePath(QStringLiteral("image-copy.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        const QImage image = renderPage(output, 1, 72);
        const QRect red = inkBounds(image, [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
        const QRect blue = inkBounds(image, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; });
        QVERIFY(!red.isNull() && !blue.isNull());
        QVERIFY(red.right() < blue.left());
        // The image's left edge maps to 100 + (100 - 0) = 200. Its top edge at y = 250 on the
        // 400-point source maps to 700 - 150 = 550 in PDF coordinates. On an 842-point-high page
        // at 72 dpi that is 842 - 550 = 292 pixels from the top, which is 842 - 700 + 150.
        QVERIFY(qAbs(red.left() - 200) <= 2 && qAbs(red.top() - (842 - 700 + 150)) <= 2);
    }

    void damagedAndEmptyPagesAreStillTakenOut()
    {
        // Page 1's content is two streams, the second a broken Flate stream; page 2 has an empty
        // media box. Readers show what decodes of page 1, and nothing of page 2.
        const QString input = m_dir.filePath(QStringLiteral("damaged.pdf"));
        {
            QFile file(input);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(rawPdf({
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents [4 0 R 5 0 R] >>",
                stream("0 0 1 rg 50 50 200 200 re f"),
                "<< /Filter /FlateDecode /Length 12 >>\nstream\nx\x9c\x03garbage!!\nendstream",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 0 0] /Contents 7 0 R >>",
                stream("0 0 0 rg 0 0 10 10 re f"),
            }));
        }
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The sheet is appended as page 3. Each capture of page 1 then takes the damaged page
        // first and the empty one second, leaving only the sheet.
        QCOMPARE(pdf.NewPage(), 3);
        const int damaged = pdf.CapturePage(1);
        QVERIFY(damaged > 0);
        const int empty = pdf.CapturePage(1);
        QVERIFY(empty > 0);
        QCOMPARE(pdf.PageCount(), 1);
        QCOMPARE(pdf.DrawCapturedPage(damaged, 0, 300, 300, 300), 1);
        QCOMPARE(pdf.DrawCapturedPage(empty, 0, 300, 300, 300), 1);
        const QString output = m_dir.filePath(QStringLiteral("damaged-out.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        const QImage image = renderPage(output, 1, 72);
        const QRect blue = inkBounds(image, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; });
        // The blue square drawn from (50,50) to (250,250) must come through at full size despite
        // the broken second stream.
        QVERIFY(qAbs(blue.left() - 50) <= 1 && qAbs(blue.width() - 200) <= 2);
        // No dark ink at all means neither the empty page's black square nor anything from the
        // undecodable stream was painted.
        QVERIFY(inkBounds(image, isDark).isNull());
    }

    // After a page is removed, the selection must stay on a page that still exists, so DrawText
    // has a target without a new SelectPage.
    void selectionFollowsTheRemovedPage()
    {
        const QString input = m_dir.filePath(QStringLiteral("three.pdf"));
        QVERIFY(writeNumberedPdf(input, 3));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.SelectPage(3), 1);
        // With three pages and page 3 both selected and removed, the selection has to move to a
        // remaining page. The text Mark then lands there.
        QVERIFY(pdf.CapturePage(3) > 0); // the selected page itself
        QCOMPARE(pdf.PageCount(), 2);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(4)), 1);
        QCOMPARE(pdf.DrawText(20, 20, QStringLiteral("Mark")), 1);
        QCOMPARE(pdf.SelectPage(2), 1);
        // Removing page 1 renumbers the selected page 2 to page 1. The text Again must follow it
        // there, so all three strings end up on one page.
        QVERIFY(pdf.CapturePage(1) > 0); // a page before the selected one
        QCOMPARE(pdf.DrawText(20, 40, QStringLiteral("Again")), 1);
        const QString output = m_dir.filePath(QStringLiteral("selection.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        const QString text = pageText(output, 1);
        QVERIFY2(text.contains(QStringLiteral("Page 2")) && text.contains(QStringLiteral("Mark")) &&
                     text.contains(QStringLiteral("Again")),
                 qPrintable(text));
    }

    void aSliceOfPagesLeavesInOneStep()
    {
        const QString input = m_dir.filePath(QStringLiteral("nested.pdf"));
        QVERIFY(writeBytes(input, nestedTreePdf()));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // Records the document's state so that RevertToMark at the end can undo the captures and
        // the new sheets together.
        QCOMPARE(pdf.MarkDocument(), 1);

        // Misuse changes nothing.
        QList<int> captures{99};
        // The three ranges start below 1, run backwards, and end past the last page. The list
        // starts with a dummy 99 to show that a failed call clears it.
        for (const auto& [first, last] : {std::pair{0, 1}, std::pair{3, 2}, std::pair{4, 5}}) {
            QCOMPARE(pdf.capturePages(first, last, captures), 0);
            QCOMPARE(pdf.LastErrorCode(), 3);
            QVERIFY(captures.isEmpty());
            QCOMPARE(pdf.PageCount(), 4);
        }

        // The middle two leave; the pages left keep what they inherited, the captures come in page order.
        QCOMPARE(pdf.capturePages(2, 3, captures), 1);
        QCOMPARE(captures.size(), 2);
        QCOMPARE(pdf.PageCount(), 2);
        QCOMPARE(pdf.SelectPage(2), 1);
        // Page 4 still gets the 90-degree turn from its branch, so its 400 by 300 box reads as 300
        // wide.
        QCOMPARE(pdf.PageWidth(), 300.0); // page 4, still turned a quarter
        for (int capture : std::as_const(captures)) {
            // Each sheet is appended at the end. The final order is the two pages left, then the
            // captures in page order: 1, 4, 2, 3.
            QVERIFY(pdf.NewPage() > 0);
            QCOMPARE(pdf.DrawCapturedPage(capture, 0, 300, 400, 300), 1);
        }
        const QString output = m_dir.filePath(QStringLiteral("nested-out.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        QStringList texts;
        for (int page = 1; page <= 4; ++page)
            texts << pageText(output, page).trimmed();
        QCOMPARE(texts, (QStringList{"Page 1", "Page 4", "Page 2", "Page 3"}));

        // Back to the mark: the four pages in their order.
        QCOMPARE(pdf.RevertToMark(), 1);
        QCOMPARE(pdf.PageCount(), 4);
        const QString reverted = m_dir.filePath(QStringLiteral("nested-reverted.pdf"));
        QCOMPARE(pdf.SaveToFile(reverted), 1);
        texts.clear();
        for (int page = 1; page <= 4; ++page)
            texts << pageText(reverted, page).trimmed();
        QCOMPARE(texts, (QStringList{"Page 1", "Page 2", "Page 3", "Page 4"}));
    }

    void misuseFailsWithBadArgument()
    {
        PdfComponent pdf;
        // With no document loaded there is nothing to capture.
        QCOMPARE(pdf.CapturePage(1), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QVERIFY(pdf.NewDocument() > 0);
        // A new document starts with one page, so NewPage returns 2.
        QCOMPARE(pdf.NewPage(), 2);
        // Page 0 and page 3 both fall outside a two-page document. PageCount confirms that neither
        // failure removed anything.
        QCOMPARE(pdf.CapturePage(0), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.CapturePage(3), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.PageCount(), 2);
        const int capture = pdf.CapturePage(2);
        QVERIFY(capture > 0);
        // A handle never returned by CapturePage is rejected.
        QCOMPARE(pdf.DrawCapturedPage(capture + 1, 0, 100, 100, 100), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        // Zero width, negative height and a NaN position are each refused. The code is checked
        // after the last of them.
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 100, 0, 100), 0);
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 100, 100, -5), 0);
        QCOMPARE(pdf.DrawCapturedPage(capture, qQNaN(), 100, 100, 100), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 100, 100, 100), 1);
        // A successful call resets the error code to 0.
        QCOMPARE(pdf.LastErrorCode(), 0);
        // Once its document is gone, a capture can no longer be drawn anywhere.
        const int gone = pdf.SelectedDocument();
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.RemoveDocument(gone), 1);
        QCOMPARE(pdf.DrawCapturedPage(capture, 0, 100, 100, 100), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
    }

private:
    QTemporaryDir m_dir;
};

// No GUI application is needed, because QImage and the rendering helpers work under a core
// application.
QTEST_GUILESS_MAIN(TestCapture)
#include "tst_capture.moc"
