/*
 * Runs the page-number pass over small generated PDFs and checks what it writes, along with the
 * two helpers it relies on: Roman numeral conversion and standard font lookup. Each slot builds a
 * PassRun, usually through numberedRun, sets the page-number options and runs pageNumberPass. It
 * then reads the result back as words from the lower half of each page, the decoded content
 * stream, the font resources or a 72-dpi rendering. All slots reuse one file name in the shared
 * temporary directory. Slots where the pass must do nothing or fail compare file digests taken
 * before and after the run, which shows the file was not touched.
 */
#include "merge/romannumerals.h"
#include "merge/standardfontindex.h"
#include "passfixture.h"
#include "support/pdffixtures.h"
#include "support/textfixtures.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// Visible size of a fixture page as a reader sees it.
QSizeF visibleSize(const PageSpec& spec)
{
    // The crop box replaces the media size before rotation is applied. For example, the "Both"
    // page crops to 400 by 300 and turns 270 degrees, so a reader sees it 300 wide by 400 tall.
    const QSizeF size = spec.cropBox ? spec.cropBox->size() : QSizeF(spec.width, spec.height);
    return spec.rotate % 180 == 0 ? size : size.transposed();
}

// Words in the lower half of a page: the fixtures write their own text at the top.
QList<TextBox> lowerWords(const QString& path, int page, double height)
{
    QList<TextBox> words;
    for (const TextBox& box : textBoxes(path, page)) {
        // Text box coordinates grow downward, so a top below half the height puts the word in the
        // lower half; on an 841.89-tall page the cut is at about 420.9.
        if (box.box.top() > height / 2)
            words.append(box);
    }
    return words;
}

// The content streams of a page, decoded and joined.
QByteArray pageContent(const QString& path, int page)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    Pl_Buffer buffer("content");
    // page is 1-based here; pipeContents writes every content stream of the page into the buffer,
    // decoded and in order.
    pages.at(static_cast<size_t>(page - 1)).pipeContents(&buffer);
    // The Buffer handed back by Pl_Buffer belongs to the caller; the unique_ptr frees it after the
    // bytes are copied into the QByteArray.
    std::unique_ptr<Buffer> data(buffer.getBuffer());
    return QByteArray(reinterpret_cast<const char*>(data->getBuffer()), static_cast<qsizetype>(data->getSize()));
}

// The /BaseFont of every font in the page's resources.
QStringList baseFonts(const QString& path, int page)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QStringList names;
    QPDFObjectHandle fonts = pages.at(static_cast<size_t>(page - 1)).getAttribute("/Resources", false).getKey("/Font");
    // A page with no /Font dictionary gives an empty list rather than an error.
    if (fonts.isDictionary()) {
        // unparse keeps the leading slash of the PDF name, which is why callers look for
        // "/Courier" and not "Courier".
        for (auto [key, font] : fonts.ditems())
            names.append(QString::fromStdString(font.getKey("/BaseFont").unparse()));
    }
    return names;
}

bool isRed(QRgb pixel)
{
    // Matches the number colour set in placedOnEveryPage, where 0x0000FF renders red; black
    // fixture text and the white background both fall outside these thresholds.
    return qRed(pixel) > 160 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// One data row of numbersTheRange; type is cast to NumberStyle, and the rows use 0 for Arabic, 1
// for upper-case and 2 for lower-case Roman.
struct Numbering
{
    int begin = 1;
    int end = 99999;
    int offset = 1;
    int type = 0;
    QString prefix;
};

} // namespace

// Lets Numbering be stored in a QTest data column.
Q_DECLARE_METATYPE(Numbering)

class TestPageNumberPass : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every slot and data row; without a valid temporary directory every file
    // path below would be unusable.
    void init() { QVERIFY(m_dir.isValid()); }

    void toRoman_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("roman");
        // Subtractive pairs such as IV, XL and CM appear up to 3999. From 4000 up the thousands
        // are repeated Ms, so 10010 becomes ten Ms followed by X. Zero and negative numbers give
        // an empty string.
        const std::pair<qint64, const char*> rows[] = {
            {1, "I"},
            {3, "III"},
            {4, "IV"},
            {5, "V"},
            {8, "VIII"},
            {9, "IX"},
            {14, "XIV"},
            {40, "XL"},
            {49, "XLIX"},
            {90, "XC"},
            {400, "CD"},
            {900, "CM"},
            {1994, "MCMXCIV"},
            {2026, "MMXXVI"},
            {3999, "MMMCMXCIX"},
            {4000, "MMMM"},
            {10010, "MMMMMMMMMMX"},
            {0, ""},
            {-7, ""},
        };
        // The number itself names the row, so a failure reports which value went wrong.
        for (const auto& [number, roman] : rows)
            QTest::addRow("%lld", static_cast<long long>(number)) << number << QString::fromLatin1(roman);
    }

    void toRoman()
    {
        QFETCH(qint64, number);
        QFETCH(QString, roman);
        QCOMPARE(::toRoman(number), roman);
    }

    void standardFontIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // Names match whole and in any letter case, spelled without hyphens; a hyphenated
        // PostScript name, an installed family, an empty string or a leading blank all give -1.
        QTest::newRow("Courier") << "Courier" << 0;
        QTest::newRow("lower case") << "helvetica" << 4;
        QTest::newRow("upper case") << "TIMESROMAN" << 8;
        QTest::newRow("HelveticaBoldOblique") << "HelveticaBoldOblique" << 6;
        QTest::newRow("TimesBoldItalic") << "TimesBoldItalic" << 11;
        QTest::newRow("last") << "ZapfDingbats" << 13;
        QTest::newRow("PostScript spelling") << "Times-Roman" << -1;
        QTest::newRow("installed family") << "Arial" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("surrounding blank") << " Courier" << -1;
    }

    void standardFontIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(::standardFontIndex(name), index);
        // A hit must also point back at the same name in standardFontNames, so the lookup and the
        // list order stay in step.
        if (index >= 0)
            QCOMPARE(standardFontNames().at(index).toLower(), name.toLower());
    }

    void numbersTheRange_data()
    {
        QTest::addColumn<Numbering>("numbering");
        QTest::addColumn<QStringList>("expected"); // per page of five, "" for none
        QTest::newRow("defaults") << Numbering{} << QStringList{"1", "2", "3", "4", "5"};
        // A page's number is the offset plus its distance from begin: with begin 3 and offset 10,
        // page 3 shows 10 and page 4 shows 11, and pages outside the range show nothing.
        QTest::newRow("pages 3 and 4 from 10") << Numbering{3, 4, 10, 0, {}} << QStringList{"", "", "10", "11", ""};
        QTest::newRow("upper-case Roman")
            << Numbering{1, 2, 1994, 1, {}} << QStringList{"MCMXCIV", "MCMXCV", "", "", ""};
        QTest::newRow("lower-case Roman") << Numbering{5, 5, 1994, 2, {}} << QStringList{"", "", "", "", "mcmxciv"};
        QTest::newRow("four thousand") << Numbering{1, 1, 4000, 1, {}} << QStringList{"MMMM", "", "", "", ""};
        // Numbering starts at begin, so page 4 gets p.1 and page 5 gets p.2; an end past the last
        // page just stops at page 5.
        QTest::newRow("prefix") << Numbering{4, 99999, 1, 0, QStringLiteral("p.")}
                                << QStringList{"", "", "", "p.1", "p.2"};
        // A begin of 0 is treated as page 1, and page 1 still receives the offset, 7.
        QTest::newRow("page 0 starts at page 1") << Numbering{0, 2, 7, 0, {}} << QStringList{"7", "8", "", "", ""};
        // A type with no matching style falls back to Arabic numbers.
        QTest::newRow("unknown type is Arabic") << Numbering{1, 1, 12, 7, {}} << QStringList{"12", "", "", "", ""};
    }

    void numbersTheRange()
    {
        QFETCH(Numbering, numbering);
        QFETCH(QStringList, expected);
        // 841.89 below is taken as the height of these pages when the lower half is split off.
        PassRun run = numberedRun(5);
        run.options.pageBegin = numbering.begin;
        run.options.pageEnd = numbering.end;
        run.options.pageOffset = numbering.offset;
        run.options.numberType = static_cast<NumberStyle>(numbering.type);
        run.options.numberPrefix = numbering.prefix;

        const PassResult result = run.run(&pageNumberPass);
        QCOMPARE(result.status, PassStatus::Changed);
        for (int page = 1; page <= 5; ++page) {
            QStringList words;
            for (const TextBox& box : lowerWords(run.filePath, page, 841.89))
                words.append(box.text);
            // Each page's lower words are joined with single spaces, so an unnumbered page
            // compares as "".
            QCOMPARE(words.join(u' '), expected.at(page - 1));
            // The page's own text is still there.
            QVERIFY(pageText(run.filePath, page).startsWith(QStringLiteral("Page %1").arg(page)));
        }
        QString check;
        // qpdf's own check of the rewritten file must report nothing.
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
    }

    void nothingToNumberLeavesTheFile_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        QTest::addColumn<bool>("garbage"); // the file is not even a PDF: the pass must not open it
        // When numbering is off or the range is empty, the pass must decide from the options
        // alone; if it opened the file, the garbage content would fail to parse.
        QTest::newRow("numbers off") << false << 1 << 99999 << true;
        QTest::newRow("begin after end") << true << 5 << 4 << true;
        // A range that starts after the last page can only be detected after counting pages, so
        // this row needs a real PDF.
        QTest::newRow("begin after the last page") << true << 6 << 99999 << false;
    }

    void nothingToNumberLeavesTheFile()
    {
        QFETCH(bool, add);
        QFETCH(int, begin);
        QFETCH(int, end);
        QFETCH(bool, garbage);
        PassRun run = numberedRun(5);
        if (garbage) {
            QFile file(run.filePath);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("garbage");
        }
        run.options.addPageNumbers = add;
        run.options.pageBegin = begin;
        run.options.pageEnd = end;
        // Comparing digests proves that no byte changed, not only that the status claims so.
        const QByteArray digest = fileDigest(run.filePath);
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Unchanged);
        QCOMPARE(fileDigest(run.filePath), digest);
    }

    void sizeIsInPixelsOfAnInch_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("sizeOperator");
        // The option is scaled by 96/72 and the fraction dropped: 20 gives 26.67 and must appear
        // as 26, 9 gives exactly 12, and 1 gives 1.33, written as 1.
        QTest::newRow("20") << 20 << QByteArray(" 26 Tf");
        QTest::newRow("9") << 9 << QByteArray(" 12 Tf");
        QTest::newRow("1") << 1 << QByteArray(" 1 Tf");
    }

    void sizeIsInPixelsOfAnInch()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, sizeOperator);
        PassRun run = numberedRun(1);
        run.options.fontSize = size;
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Changed);
        // On failure the whole content stream is printed, so the Tf the pass actually wrote is
        // visible.
        QVERIFY2(pageContent(run.filePath, 1).contains(sizeOperator), pageContent(run.filePath, 1).constData());
    }

    // Every page measured for itself: upright, at the bottom, left, centred or right, on pages of other sizes,
    // turned and cropped, both as text a reader extracts and as the ink it draws.
    void placedOnEveryPage_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("Left bottom") << 0;
        QTest::newRow("Middle bottom") << 1;
        QTest::newRow("Right bottom") << 2;
        QTest::newRow("unknown is the middle") << 9;
    }

    void placedOnEveryPage()
    {
        QFETCH(int, position);
        // Seven pages of different sizes, rotations of 90, 180 and 270 degrees, and crop boxes,
        // all numbered in a single run.
        const QList<PageSpec> pages = {
            pageSpec(QStringLiteral("A4"), 595.28, 841.89),
            pageSpec(QStringLiteral("Landscape"), 842, 595),
            pageSpec(QStringLiteral("Small"), 297.64, 419.53),
            pageSpec(QStringLiteral("Turned"), 595.28, 841.89, 90),
            pageSpec(QStringLiteral("Upside"), 595.28, 841.89, 180),
            pageSpec(QStringLiteral("Cropped"), 595.28, 841.89, 0, QRectF(100, 150, 300, 400)),
            pageSpec(QStringLiteral("Both"), 595.28, 841.89, 270, QRectF(50, 200, 400, 300)),
        };
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        // The file is built from these specs directly rather than through numberedRun, so every
        // option is set here.
        QVERIFY(writePdf(run.filePath, PdfSpec{pages, {}, {}, {}}));
        run.options.addPageNumbers = true;
        run.options.isStandardFont = true;
        run.options.numberFont = QStringLiteral("Helvetica");
        run.options.numberPrefix = QStringLiteral("Folio-");
        run.options.numberPosition = static_cast<NumberPosition>(position);
        run.options.fontSize = 15; // 20 points
        // Only the low byte is set, which renders as red; isRed looks for that colour.
        run.options.fontColor = 0x0000FF;
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Changed);

        for (int page = 1; page <= pages.size(); ++page) {
            const QSizeF size = visibleSize(pages.at(page - 1));
            const QString label = QStringLiteral("page %1").arg(page);
            QList<TextBox> words = lowerWords(run.filePath, page, size.height());
            // A page turned upside down shows its own text at the bottom too.
            words.removeIf([&](const TextBox& box) { return box.text == pages.at(page - 1).text; });
            // Exactly one word must remain, because "Folio-" has no blank and stays joined to the
            // number.
            QVERIFY2(words.size() == 1, qPrintable(label));
            const QRectF box = words.first().box;
            QCOMPARE(words.first().text, QStringLiteral("Folio-%1").arg(page));
            // The margin is a thirteenth of the visible width; on an A4 page 595.28 wide that is
            // about 45.8 points from either edge.
            const double inset = size.width() / 13;
            // Position 0 uses the left margin and position 2 the right margin; any other value, 9
            // included, centres the number.
            const double expectedLeft = position == 0   ? inset
                                        : position == 2 ? size.width() - inset - box.width()
                                                        : (size.width() - box.width()) / 2;
            QVERIFY2(qAbs(box.left() - expectedLeft) < 1, qPrintable(label));
            // The baseline sits at 97% of the visible height, about 816.6 on A4; the text box
            // bottom may lie from 1 above it to 8 below it.
            const double baseline = size.height() * 0.97;
            QVERIFY2(box.bottom() > baseline - 1 && box.bottom() < baseline + 8, qPrintable(label));

            // At 72 dpi one pixel is one point, so the image must match the visible size and ink
            // positions can be compared with text positions directly.
            const QImage image = renderPage(run.filePath, page, 72);
            QCOMPARE(image.size(), size.toSize());
            const QRect ink = inkBounds(image, isRed);
            QVERIFY2(!ink.isNull(), qPrintable(label));
            QVERIFY2(ink.width() > 3 * ink.height(), qPrintable(label)); // upright, along the bottom edge
            // The ink checks allow 3 pixels horizontally and 2 at the baseline, against 1 point
            // for the extracted text box.
            QVERIFY2(qAbs(ink.left() - expectedLeft) <= 3, qPrintable(label));
            QVERIFY2(qAbs(ink.bottom() - baseline) <= 2, qPrintable(label));
        }
    }

    void colourBytesAreRedGreenBlue_data()
    {
        QTest::addColumn<int>("colour");
        QTest::addColumn<QColor>("expected");
        // fontColor is read with red in the low byte and blue in the third byte, so 0x204080 gives
        // red 0x80, green 0x40 and blue 0x20.
        QTest::newRow("red in the low byte") << 0x0000FF << QColor(255, 0, 0);
        QTest::newRow("green in the middle") << 0x00FF00 << QColor(0, 255, 0);
        QTest::newRow("blue in the third") << 0xFF0000 << QColor(0, 0, 255);
        QTest::newRow("mixed") << 0x204080 << QColor(0x80, 0x40, 0x20);
    }

    void colourBytesAreRedGreenBlue()
    {
        QFETCH(int, colour);
        QFETCH(QColor, expected);
        PassRun run = numberedRun(1);
        run.options.fontColor = colour;
        // Size 150 in the option's units is 200 points, so the solid strokes far outnumber the
        // blended pixels at their edges.
        run.options.fontSize = 150;
        run.options.isStandardFont = true;
        run.options.numberFont = QStringLiteral("HelveticaBold");
        run.options.numberType = NumberStyle::UpperRoman;
        run.options.pageOffset = 4000; // "MMMM": broad strokes of one colour
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Changed);
        const QImage image = renderPage(run.filePath, 1, 72);
        // The most common colour of the bottom band that is not white.
        QMap<QRgb, int> counts;
        // Only the bottom quarter of the page, where the number sits, is scanned; masking drops
        // the alpha byte so that only colour is counted.
        for (int y = image.height() * 3 / 4; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                if (pixel != 0xFFFFFF)
                    ++counts[pixel];
            }
        }
        QVERIFY(!counts.isEmpty());
        // The search starts at the first key and takes a later colour only on a strictly greater
        // count, so a tie goes to the lowest QRgb value.
        QRgb common = counts.firstKey();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(common))
                common = it.key();
        }
        QCOMPARE(QColor(common), expected);
    }

    void installedFontIsSubsetAndExtractable()
    {
        const QString fontFile = installedFontFile(QStringLiteral("DejaVu Sans"));
        // The size comparison below needs the real font file, so without DejaVu Sans the slot is
        // skipped rather than failed.
        if (fontFile.isEmpty())
            QSKIP("DejaVu Sans is not installed");
        PassRun run = numberedRun(3);
        run.options.isStandardFont = false;
        run.options.numberFont = QStringLiteral("DejaVu Sans");
        run.options.numberPrefix = QStringLiteral("\u0421\u0442\u0440.");
        run.options.numberType = NumberStyle::LowerRoman;
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Changed);
        for (int page = 1; page <= 3; ++page) {
            const QList<TextBox> words = lowerWords(run.filePath, page, 841.89);
            QCOMPARE(words.size(), 1);
            // The prefix comes directly before the lower-case Roman number, so page 3 ends in
            // "iii".
            QCOMPARE(words.first().text, QStringLiteral("\u0421\u0442\u0440.") + ::toRoman(page).toLower());
            const QList<EmbeddedFont> fonts = embeddedFonts(run.filePath, page);
            QCOMPARE(fonts.size(), 1);
            QVERIFY(fonts.first().hasToUnicode);
            QVERIFY2(fonts.first().baseFont.contains(QStringLiteral("DejaVu")), qPrintable(fonts.first().baseFont));
            // Subsetting is judged by size: the embedded font program must be under a tenth of the
            // installed file.
            QVERIFY2(fonts.first().fontFileSize < QFileInfo(fontFile).size() / 10, "the whole font went in");
        }
        QString check;
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
    }

    void unusableChoicesFailAndLeaveTheFile_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("named"); // what the problem must name
        // Each rejected choice must produce a problem that mentions "Page numbers" as well as the
        // cause: the missing family, the non-standard name or the size.
        QTest::newRow("font not installed") << "No Such Family 7" << false << 20 << "No Such Family 7";
        QTest::newRow("not a standard font") << "Arial" << true << 20 << "Arial";
        // Size 0 fails even when the standard font is valid.
        QTest::newRow("size 0") << "Courier" << true << 0 << "size";
    }

    void unusableChoicesFailAndLeaveTheFile()
    {
        QFETCH(QString, font);
        QFETCH(bool, standard);
        QFETCH(int, size);
        QFETCH(QString, named);
        PassRun run = numberedRun(2);
        run.options.numberFont = font;
        run.options.isStandardFont = standard;
        run.options.fontSize = size;
        const QByteArray digest = fileDigest(run.filePath);
        const PassResult result = run.run(&pageNumberPass);
        QCOMPARE(result.status, PassStatus::Failed);
        QVERIFY2(result.problem.contains(QStringLiteral("Page numbers")), qPrintable(result.problem));
        QVERIFY2(result.problem.contains(named), qPrintable(result.problem));
        // After a failure the file is left byte for byte as it was.
        QCOMPARE(fileDigest(run.filePath), digest);
    }

    void noFontChosenIsTheFirstOfTheList()
    {
        PassRun run = numberedRun(1);
        // An empty name with isStandardFont off falls back to Courier, which standardFontIndex
        // places at index 0.
        run.options.numberFont.clear();
        run.options.isStandardFont = false;
        QCOMPARE(run.run(&pageNumberPass).status, PassStatus::Changed);
        QCOMPARE(lowerWords(run.filePath, 1, 841.89).value(0).text, QStringLiteral("1"));
        QVERIFY(baseFonts(run.filePath, 1).contains(QStringLiteral("/Courier")));
    }

private:
    PassRun numberedRun(int pages)
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        // Every slot and data row writes to the same name in m_dir, so the previous output is
        // deleted first; a failed write only logs a warning.
        QFile::remove(run.filePath);
        if (!writeNumberedPdf(run.filePath, pages))
            qWarning("fixture not written");
        run.options.addPageNumbers = true;
        run.options.isStandardFont = true;
        run.options.numberFont = QStringLiteral("Helvetica");
        run.options.fontColor = 0; // black: the default white would not show on white pages
        return run;
    }

    // Created once for the test object and kept until it is destroyed, so one slot's files stay
    // until the next slot replaces them.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestPageNumberPass)
#include "tst_pagenumberpass.moc"
