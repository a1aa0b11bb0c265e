/*
 * Exercises PdfComponent's text path end to end. Most tests open or create a document, add a
 * standard or installed font, select it, set size or colour, draw text and save. The saved file is
 * then checked with the fixture helpers, which extract text boxes, list embedded fonts, render
 * pages to images and run a qpdf structure check. The component's calls answer 1, or a positive
 * handle, on success and 0 on failure, with LastErrorCode holding a code for the last call. Output
 * files go into one temporary directory owned by the test object, and data rows of one test reuse
 * the same file names, each row overwriting the previous row's output.
 */
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "support/textfixtures.h"

#include <qpdf/PDFVersion.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QColor>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <optional>
#include <thread>

using namespace testsupport;

namespace {

// Standard-font index handed to AddStandardFont; the width test's data gives index 4 the row name
// Helvetica.
constexpr int helvetica = 4;

// Visible size of a page as a reader sees it (rotation applied).
QSizeF visibleSize(const PageSpec& spec)
{
    // A crop box, when set, replaces the full page size, and a quarter turn swaps the sides.
    // Example: the "cropped and rotated 270" row has a 400 by 300 crop box, and 270 % 180 is 90,
    // so the reader sees a page 300 wide and 400 high.
    QSizeF size = spec.cropBox ? spec.cropBox->size() : QSizeF(spec.width, spec.height);
    return spec.rotate % 180 == 0 ? size : size.transposed();
}

} // namespace

class TestText : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row; the directory is created once with the
    // test object, so this only confirms it could be made.
    void init() { QVERIFY(m_dir.isValid()); }

    void textLandsUprightAtTheBottom_data()
    {
        // Each row crosses a /Rotate value with an optional crop box, so drawing coordinates must
        // be taken in the page as the reader sees it, not in the unrotated media box.
        QTest::addColumn<int>("rotate");
        QTest::addColumn<std::optional<QRectF>>("cropBox");
        QTest::newRow("plain") << 0 << std::optional<QRectF>();
        QTest::newRow("rotated 90") << 90 << std::optional<QRectF>();
        QTest::newRow("rotated 180") << 180 << std::optional<QRectF>();
        QTest::newRow("rotated 270") << 270 << std::optional<QRectF>();
        QTest::newRow("cropped") << 0 << std::optional<QRectF>(QRectF(100, 150, 300, 400));
        QTest::newRow("cropped and rotated 90") << 90 << std::optional<QRectF>(QRectF(100, 150, 300, 400));
        QTest::newRow("cropped and rotated 270") << 270 << std::optional<QRectF>(QRectF(50, 200, 400, 300));
    }

    void textLandsUprightAtTheBottom()
    {
        QFETCH(int, rotate);
        QFETCH(std::optional<QRectF>, cropBox);
        PageSpec spec;
        spec.rotate = rotate;
        spec.cropBox = cropBox;
        const QString input = m_dir.filePath(QStringLiteral("in.pdf"));
        const QString output = m_dir.filePath(QStringLiteral("out.pdf"));
        PdfSpec document;
        document.pages = {spec};
        QVERIFY(writePdf(input, document));
        // The expected size comes from the spec, not from the component, so PageWidth and
        // PageHeight are checked against the rotated and cropped view.
        const QSizeF size = visibleSize(spec);

        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.PageWidth(), size.width());
        QCOMPARE(pdf.PageHeight(), size.height());
        const int font = pdf.AddStandardFont(helvetica);
        QVERIFY(font > 0);
        QCOMPARE(pdf.SelectFont(font), 1);
        QCOMPARE(pdf.SetTextSize(20), 1);
        // x and y count from the visible page's lower-left corner, while extraction boxes and
        // rendered images count down from the top, so the baseline is expected at size.height() -
        // y, here 25 points above the bottom edge.
        const double x = 40, y = 25;
        QCOMPARE(pdf.DrawText(x, y, QStringLiteral("Bottom")), 1);
        // Taken from the component's own metrics so both the extracted box and the rendered ink
        // can be compared with it.
        const double width = pdf.GetTextWidth(QStringLiteral("Bottom"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        const std::optional<QRectF> box = textBox(output, 1, QStringLiteral("Bottom"));
        QVERIFY(box);
        // Upright: a wide box starting at x, its baseline y points above the bottom edge.
        QVERIFY2(box->width() > 2 * box->height(), "the text is not horizontal");
        QVERIFY(qAbs(box->left() - x) < 1);
        QVERIFY(qAbs(box->width() - width) < 1);
        // The box bottom may lie up to 8 points below the baseline, leaving room for the descent
        // an extraction box includes, but no more than 1 point above it.
        QVERIFY(box->bottom() > size.height() - y - 1 && box->bottom() < size.height() - y + 8);

        // The ink agrees: readers draw the word there, right side up, not just extract it there.
        const QImage image = renderPage(output, 1, 72);
        // At 72 dpi one pixel is one point, so the image must have exactly the visible page size,
        // which also shows the renderer applied the rotation and crop.
        QCOMPARE(image.size(), size.toSize());
        // Only the lower half is searched, so ink coordinates are relative to that half and need
        // image.height() / 2 added back to compare with page coordinates.
        const QRect ink = inkBounds(image.copy(0, image.height() / 2, image.width(), image.height() / 2), isDark);
        QVERIFY(!ink.isNull());
        QVERIFY(qAbs(ink.left() - x) <= 3);
        QVERIFY(qAbs(ink.bottom() + image.height() / 2 - (size.height() - y)) <= 2); // no descenders in "Bottom"
        QVERIFY(qAbs(ink.width() - width) <= 4);
        // The capital B stands on the baseline: its left column is inked over the full cap height.
        const int capTop = ink.top() + image.height() / 2;
        // Pixels one column in from the ink's left edge, one row inside its top and its bottom,
        // must both be dark, as they are for the stem of an upright B.
        QVERIFY(isDark(image.pixel(ink.left() + 1, capTop + 1)));
        QVERIFY(isDark(image.pixel(ink.left() + 1, ink.bottom() + image.height() / 2 - 1)));
    }

    void colourIsClampedToTheByteScale_data()
    {
        QTest::addColumn<QList<double>>("rgb");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red") << QList<double>{255, 0, 0} << QColor(255, 0, 0);
        QTest::newRow("blue") << QList<double>{0, 0, 255} << QColor(0, 0, 255);
        // Components are clamped one by one: 400 becomes 255 and -20 becomes 0, so the expected
        // colour is pure red.
        QTest::newRow("over and under the range") << QList<double>{400, -20, 0} << QColor(255, 0, 0);
        QTest::newRow("mid grey") << QList<double>{128, 128, 128} << QColor(128, 128, 128);
    }

    void colourIsClampedToTheByteScale()
    {
        QFETCH(QList<double>, rgb);
        QFETCH(QColor, expected);
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(5)), 1);
        // At 120 points the strokes of "HIM" cover many fully coloured pixels; antialiased edge
        // pixels blend with the background and fall outside the tolerance of 2 per channel.
        QCOMPARE(pdf.SetTextSize(120), 1);
        QCOMPARE(pdf.SetTextColor(rgb[0], rgb[1], rgb[2]), 1);
        QCOMPARE(pdf.DrawText(50, 400, QStringLiteral("HIM")), 1);
        const QString output = m_dir.filePath(QStringLiteral("colour.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        // Rendering at 36 dpi halves the page in each direction, keeping the per-pixel scan small.
        const QImage image = renderPage(output, 1, 36);
        int matching = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - expected.red()) <= 2 && qAbs(c.green() - expected.green()) <= 2 &&
                    qAbs(c.blue() - expected.blue()) <= 2) {
                    ++matching;
                }
            }
        }
        // The pixel count is printed on failure so a near miss can be told from no coloured text
        // at all.
        QVERIFY2(matching > 200, qPrintable(QString::number(matching)));
    }

    void widthAgreesWithReaders_data()
    {
        QTest::addColumn<int>("standardIndex"); // -1: installed family
        QTest::addColumn<QString>("family");
        // Standard rows leave the family empty; installed rows pass -1 so the test calls
        // AddSubsettedFont with the family instead.
        QTest::newRow("Helvetica") << 4 << QString();
        QTest::newRow("HelveticaBoldOblique") << 6 << QString();
        QTest::newRow("TimesRoman") << 8 << QString();
        QTest::newRow("Courier") << 0 << QString();
        QTest::newRow("Symbol") << 12 << QString();
        QTest::newRow("ZapfDingbats") << 13 << QString();
        QTest::newRow("DejaVu Sans") << -1 << QStringLiteral("DejaVu Sans");
        QTest::newRow("Liberation Serif") << -1 << QStringLiteral("Liberation Serif");
        QTest::newRow("Nimbus Roman (CFF)") << -1 << QStringLiteral("Nimbus Roman");
    }

    void widthAgreesWithReaders()
    {
        QFETCH(int, standardIndex);
        QFETCH(QString, family);
        // Standard fonts have an empty family and are never skipped; an installed family is
        // skipped when installedFontFile finds no file for it.
        if (!family.isEmpty() && installedFontFile(family).isEmpty()) {
            QSKIP("font not installed");
        }
        const QString text = QStringLiteral("Wavy0123,fjord;Kl\u00e9"); // one word, varied widths
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        // Only digits are announced for the subset, while the text also has letters and
        // punctuation, so drawing must reach beyond the announced characters.
        const int font = standardIndex >= 0 ? pdf.AddStandardFont(standardIndex)
                                            : pdf.AddSubsettedFont(family, 2, QStringLiteral("0123456789"));
        QVERIFY(font > 0);
        QCOMPARE(pdf.SelectFont(font), 1);
        QCOMPARE(pdf.SetTextSize(26), 1);
        const double width = pdf.GetTextWidth(text);
        // A lower bound that catches a width of zero or one measured for only part of the 18
        // characters.
        QVERIFY(width > 100);
        QCOMPARE(pdf.DrawText(30, 500, text), 1);
        const QString output = m_dir.filePath(QStringLiteral("width.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        // The only word on the page (Symbol and ZapfDingbats extract as other characters).
        const QList<TextBox> boxes = textBoxes(output, 1);
        QCOMPARE(boxes.size(), 1);
        const std::optional<QRectF> box = boxes.first().box;
        // Indexes 12 and 13 are Symbol and ZapfDingbats in the data rows; their extracted text
        // differs, so for them only the width and position are compared.
        if (standardIndex < 12) {
            QCOMPARE(boxes.first().text, text);
        }
        // Half a point over the whole string is tight enough that a wrong width table or a dropped
        // kern-free advance shows up.
        QVERIFY2(qAbs(box->width() - width) < 0.5, qPrintable(QStringLiteral("%1 vs %2").arg(box->width()).arg(width)));
        QVERIFY(qAbs(box->left() - 30) < 0.5);
    }

    void familiesMustBeInstalled_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << QStringLiteral("DejaVu Sans") << true;
        // Matching ignores case and blanks around the name.
        QTest::newRow("other case and blanks") << QStringLiteral(" dejavu SANS ") << true;
        QTest::newRow("unknown") << QStringLiteral("Vellumo Nonexistent Grotesk") << false;
        // An empty name fails with the same code as an unknown family, not with the code the
        // misuse test expects for bad arguments.
        QTest::newRow("empty") << QString() << false;
        // fontconfig would offer a look-alike for a generic name; that is not the font asked for.
        QTest::newRow("generic alias") << QStringLiteral("sans-serif") << false;
    }

    void familiesMustBeInstalled()
    {
        QFETCH(QString, family);
        QFETCH(bool, found);
        PdfComponent pdf;
        // No document is open: adding a font needs none, as the found rows show.
        const int font = pdf.AddSubsettedFont(family, 2, QStringLiteral("0123456789"));
        QCOMPARE(font > 0, found);
        // A successful add leaves LastErrorCode at 0, and each not-found row reports 6.
        QCOMPARE(pdf.LastErrorCode(), found ? 0 : 6);
    }

    void embeddingFollowsTheFontLicence_data()
    {
        // fsType is the OpenType OS/2 embedding field; 0x0204 combines bitmap-only embedding
        // (0x0200) with preview and print (0x0004), and the combination must still be refused.
        QTest::addColumn<int>("fsType");
        QTest::addColumn<QString>("outcome"); // refused, subset or whole
        QTest::newRow("installable") << 0x0000 << QStringLiteral("subset");
        QTest::newRow("restricted licence") << 0x0002 << QStringLiteral("refused");
        QTest::newRow("preview and print") << 0x0004 << QStringLiteral("subset");
        QTest::newRow("editable") << 0x0008 << QStringLiteral("subset");
        QTest::newRow("no subsetting") << 0x0100 << QStringLiteral("whole");
        QTest::newRow("bitmap embedding only") << 0x0204 << QStringLiteral("refused");
    }

    void embeddingFollowsTheFontLicence()
    {
        QFETCH(int, fsType);
        QFETCH(QString, outcome);
        const QString source = installedFontFile(QStringLiteral("DejaVu Sans"));
        if (source.isEmpty()) {
            QSKIP("DejaVu Sans not installed");
        }
        // Each row gets a family of its own, so fontconfig cannot answer with an earlier row's file.
        const QString family = QStringLiteral("Vellumo%1").arg(fsType, 4, 16, QLatin1Char('0'));
        QVERIFY(!installFontVariant(m_dir.path(), source, QStringLiteral("DejaVu Sans"), family, quint16(fsType))
                     .isEmpty());
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        const int font = pdf.AddSubsettedFont(family, 2, QStringLiteral("0123456789"));
        // A refused font yields no handle and code 6, and the test stops there without drawing.
        if (outcome == QLatin1String("refused")) {
            QCOMPARE(font, 0);
            QCOMPARE(pdf.LastErrorCode(), 6);
            return;
        }
        QVERIFY(font > 0);
        QCOMPARE(pdf.SelectFont(font), 1);
        // No text size is set, so the component's default is used; the two digits drawn are inside
        // the announced set.
        QCOMPARE(pdf.DrawText(50, 50, QStringLiteral("42")), 1);
        const QString output = m_dir.filePath(QStringLiteral("licence.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QCOMPARE(pageText(output, 1), QStringLiteral("42"));
        const QList<EmbeddedFont> fonts = embeddedFonts(output, 1);
        QCOMPARE(fonts.size(), 1);
        const qint64 original = QFileInfo(source).size();
        // Both bounds use the source file's size: a whole embedding keeps more than half of it,
        // while a subset of a few digits must fall below a tenth.
        if (outcome == QLatin1String("whole")) {
            QVERIFY2(fonts.first().fontFileSize > original / 2,
                     qPrintable(QString::number(fonts.first().fontFileSize)));
        } else {
            QVERIFY2(fonts.first().fontFileSize < original / 10,
                     qPrintable(QString::number(fonts.first().fontFileSize)));
        }
    }

    void installedFontIsEmbeddedAsSearchableSubset_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("postScriptName");
        QTest::addColumn<QString>("descendantType");
        QTest::addColumn<QString>("missing"); // what a character the font lacks is extracted as
        QTest::newRow("TrueType outlines") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVuSans")
                                           << QStringLiteral("/CIDFontType2") << QStringLiteral("\ufffd");
        // This font's missing-glyph box is empty: its question mark stands in.
        QTest::newRow("CFF outlines") << QStringLiteral("Nimbus Sans") << QStringLiteral("NimbusSans-Regular")
                                      << QStringLiteral("/CIDFontType0") << QStringLiteral("?");
    }

    void installedFontIsEmbeddedAsSearchableSubset()
    {
        QFETCH(QString, family);
        QFETCH(QString, postScriptName);
        QFETCH(QString, descendantType);
        QFETCH(QString, missing);
        const QString fontFile = installedFontFile(family);
        if (fontFile.isEmpty()) {
            QSKIP("font not installed");
        }
        const QString input = m_dir.filePath(QStringLiteral("three.pdf"));
        QVERIFY(writeNumberedPdf(input, 3));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The font is added after the three-page document is loaded and is then used on every
        // page.
        const int font = pdf.AddSubsettedFont(family, 2, QStringLiteral("0123456789"));
        QVERIFY(font > 0);
        QCOMPARE(pdf.CompressFonts(1), 1);
        QCOMPARE(pdf.SelectFont(font), 1);
        QCOMPARE(pdf.SetTextSize(14), 1);
        // Page 1 stays inside the characters announced; the later pages need more, and one
        // character (a CJK ideograph) that DejaVu Sans lacks.
        const QStringList texts = {QStringLiteral("12"), QStringLiteral("Seite 2/3"),
                                   QStringLiteral("\u00a7 3 \u4e2d")};
        for (int page = 1; page <= 3; ++page) {
            QCOMPARE(pdf.SelectPage(page), 1);
            // GetSubsetString must return these strings unchanged, including the ideograph the
            // font lacks, so nothing is dropped before drawing.
            QCOMPARE(pdf.GetSubsetString(texts[page - 1]), texts[page - 1]);
            QCOMPARE(pdf.DrawText(100, 40, pdf.GetSubsetString(texts[page - 1])), 1);
        }
        const QString output = m_dir.filePath(QStringLiteral("embedded.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        if (descendantType == QLatin1String("/CIDFontType0")) {
            // An OpenType font program needs PDF 1.6.
            QPDF reread;
            reread.processFile(output.toLocal8Bit().constData());
            // Passes for 1.6 or any later version; the file's version string is the failure
            // message.
            QVERIFY2(!(reread.getVersionAsPDFVersion() < PDFVersion(1, 6, 0)), reread.getPDFVersion().c_str());
        }
        for (int page = 1; page <= 3; ++page) {
            const QList<EmbeddedFont> fonts = embeddedFonts(output, page);
            // Each page must reference exactly one embedded font, coming from the single font
            // added above.
            QCOMPARE(fonts.size(), 1);
            const EmbeddedFont& embedded = fonts.first();
            // The base font must be a six-capital subset tag and a plus sign before the PostScript
            // name, for example /ABCDEF+DejaVuSans.
            QVERIFY2(QRegularExpression(QStringLiteral("^/[A-Z]{6}\\+") + postScriptName + QLatin1Char('$'))
                         .match(embedded.baseFont)
                         .hasMatch(),
                     qPrintable(embedded.baseFont));
            QCOMPARE(embedded.descendantType, descendantType);
            QVERIFY(embedded.hasToUnicode);
            // Real outlines are required (over 1000 bytes), yet under a quarter of the installed
            // file, so the program is subset rather than embedded whole.
            QVERIFY(embedded.fontFileSize > 1000);
            QVERIFY2(embedded.fontFileSize < QFileInfo(fontFile).size() / 4,
                     qPrintable(QString::number(embedded.fontFileSize)));
        }
        const QStringList pages = allPageTexts(output);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages[0].contains(QStringLiteral("12")));
        QVERIFY(pages[1].contains(QStringLiteral("Seite 2/3")));
        // The missing character is still there, not dropped.
        QStringList words;
        for (const TextBox& box : textBoxes(output, 3)) {
            words.append(box.text);
        }
        // Page 3's words, joined with spaces, must end with the section sign, the 3 and the
        // placeholder this row expects for the ideograph: U+FFFD for the TrueType font, a question
        // mark for the CFF one.
        QVERIFY2(words.join(QLatin1Char(' ')).endsWith(QStringLiteral("\u00a7 3 ") + missing),
                 qPrintable(words.join(QLatin1Char('|'))));

        // Every glyph drawn is in the subset: each word renders with ink, none is blank.
        const QImage image = renderPage(output, 2, 72);
        // Text drawn 40 points above the bottom lies inside the bottom 60-pixel strip at 72 dpi; a
        // blank glyph at either end of "Seite 2/3" would narrow the ink by more than 4 pixels.
        const QRect ink = inkBounds(image.copy(0, image.height() - 60, image.width(), 60), isDark);
        QVERIFY(!ink.isNull());
        QVERIFY(qAbs(ink.width() - pdf.GetTextWidth(texts[1])) < 4);
        // The missing character shows as the font's box where it stands.
        const QImage third = renderPage(output, 3, 72);
        // The ideograph's slot runs from the width of "§ 3 " to the width of the whole string,
        // shifted by the x of 100; one pixel is trimmed from each side so ink from neighbouring
        // glyphs does not count.
        const int boxLeft = 100 + int(pdf.GetTextWidth(QStringLiteral("\u00a7 3 ")));
        const int boxRight = 100 + int(pdf.GetTextWidth(texts[2]));
        QVERIFY(boxRight - boxLeft > 5);
        QVERIFY(!inkBounds(third.copy(boxLeft + 1, third.height() - 60, boxRight - boxLeft - 2, 60), isDark).isNull());
    }

    void oneFontDrawsIntoSeveralDocuments()
    {
        PdfComponent pdf;
        const int first = pdf.NewDocument();
        // Both fonts are added while the first document is current, before the second exists; the
        // loop then uses the same handles in both documents.
        const int font = pdf.AddSubsettedFont(QStringLiteral("Liberation Sans"), 2, QStringLiteral("AB"));
        const int standard = pdf.AddStandardFont(8);
        if (font == 0) {
            QSKIP("Liberation Sans not installed");
        }
        const int second = pdf.NewDocument();
        const QString paths[] = {m_dir.filePath(QStringLiteral("a.pdf")), m_dir.filePath(QStringLiteral("b.pdf"))};
        int index = 0;
        // Each document's words carry its index as suffix, so text drawn into the wrong document
        // would show as a wrong suffix after extraction.
        for (int document : {first, second}) {
            QCOMPARE(pdf.SelectDocument(document), 1);
            QCOMPARE(pdf.SelectFont(font), 1);
            QCOMPARE(pdf.DrawText(50, 700, QStringLiteral("Embedded%1").arg(index)), 1);
            QCOMPARE(pdf.SelectFont(standard), 1);
            QCOMPARE(pdf.DrawText(50, 600, QStringLiteral("Standard%1").arg(index)), 1);
            // Drawn without selecting again, so the standard font must stay selected after a draw.
            QCOMPARE(pdf.DrawText(50, 500, QStringLiteral("Again%1").arg(index)), 1);
            ++index;
        }
        for (int i = 0; i < 2; ++i) {
            // Saving happens only after both documents are drawn, so switching back to the first
            // must keep its pending text and fonts.
            QCOMPARE(pdf.SelectDocument(i == 0 ? first : second), 1);
            QCOMPARE(pdf.SaveToFile(paths[i]), 1);
            QString check;
            QVERIFY2(qpdfCheckClean(paths[i], &check), qPrintable(check));
            const QString text = pageText(paths[i], 1);
            for (const QString& word :
                 {QStringLiteral("Embedded"), QStringLiteral("Standard"), QStringLiteral("Again")}) {
                QVERIFY2(text.contains(word + QString::number(i)), qPrintable(text));
            }
        }
    }

    void standardFontsShowWhatTheirEncodingHas_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extracted");
        // ö, ß, the euro sign and the em dash are all in WinAnsiEncoding, so Helvetica extracts
        // them unchanged.
        QTest::newRow("WinAnsi accents and euro")
            << 4 << QStringLiteral("Gr\u00f6\u00dfe\u20ac5\u2014x") << QStringLiteral("Gr\u00f6\u00dfe\u20ac5\u2014x");
        // ł and the ideograph are outside the encoding of font 8; each becomes a visible question
        // mark instead of vanishing.
        QTest::newRow("outside WinAnsi becomes visible")
            << 8 << QStringLiteral("a\u0142b\u4e2dc") << QStringLiteral("a?b?c");
        QTest::newRow("Symbol reads Greek")
            << 12 << QStringLiteral("\u03b1\u03b2\u0393") << QStringLiteral("\u03b1\u03b2\u0393");
        QTest::newRow("Symbol digits") << 12 << QStringLiteral("2024") << QStringLiteral("2024");
    }

    void standardFontsShowWhatTheirEncodingHas()
    {
        QFETCH(int, font);
        QFETCH(QString, text);
        QFETCH(QString, extracted);
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(font)), 1);
        QCOMPARE(pdf.DrawText(72, 72, text), 1);
        const QString output = m_dir.filePath(QStringLiteral("encoding.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QCOMPARE(pageText(output, 1), extracted);
    }

    void textIsIsolatedFromThePageGraphicsState()
    {
        // This page's content leaves a scaled coordinate system, a white fill and invisible text
        // rendering behind it, without restoring them.
        const QString input = m_dir.filePath(QStringLiteral("unbalanced.pdf"));
        // The stream opens two q with no Q, scales by 3 with the origin moved to (100, 100), fills
        // white, sets rendering mode 7 and a thick coloured stroke.
        QVERIFY(writeContentPdf(input, "q q 3 0 0 3 100 100 cm 1 1 1 rg 7 Tr 0.2 0 0 RG 5 w\n"));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(helvetica)), 1);
        QCOMPARE(pdf.SetTextSize(40), 1);
        QCOMPARE(pdf.DrawText(60, 80, QStringLiteral("HHH")), 1);
        const QString output = m_dir.filePath(QStringLiteral("isolated.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        const QImage image = renderPage(output, 1, 72);
        const QRect ink = inkBounds(image, isDark);
        QVERIFY(!ink.isNull());
        // Had the text inherited that state, x = 60 would land at 100 + 3 × 60 = 280 and the
        // 40-point text would be about 120 high and unpainted; the checks want dark ink at x 60,
        // with its bottom 80 pixels above the image's lower edge, under 35 pixels tall.
        QVERIFY(qAbs(ink.left() - 60) <= 4);
        QVERIFY(qAbs(ink.bottom() - (image.height() - 80)) <= 2);
        QVERIFY(ink.height() < 35);
    }

    void drawingContinuesAfterCombineLayers()
    {
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(helvetica)), 1);
        QCOMPARE(pdf.SetTextSize(30), 1);
        QCOMPARE(pdf.DrawText(100, 100, QStringLiteral("First")), 1);
        QCOMPARE(pdf.DrawText(100, 200, QStringLiteral("Second")), 1);
        // Combining sits between draws, so the third DrawText must work on the page as it stands
        // after combining.
        QCOMPARE(pdf.CombineLayers(), 1);
        QCOMPARE(pdf.DrawText(100, 300, QStringLiteral("Third")), 1);
        const QString output = m_dir.filePath(QStringLiteral("layers.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
        // Height the new document's page is taken to have; extraction counts y down from the top,
        // so a baseline drawn at y is expected near height - y.
        const double height = 841.89;
        for (const auto& [word, y] :
             {std::pair{QStringLiteral("First"), 100.0}, std::pair{QStringLiteral("Second"), 200.0},
              std::pair{QStringLiteral("Third"), 300.0}}) {
            const std::optional<QRectF> box = textBox(output, 1, word);
            QVERIFY2(box, qPrintable(word));
            QVERIFY(qAbs(box->left() - 100) < 1);
            QVERIFY(box->bottom() > height - y - 1 && box->bottom() < height - y + 10);
        }
    }

    void combineLayersLeavesOneContentStream()
    {
        const QString input = m_dir.filePath(QStringLiteral("layered.pdf"));
        QVERIFY(writeNumberedPdf(input, 2));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The text goes onto page 2 of the two-page input, which already has content.
        QCOMPARE(pdf.SelectPage(2), 1);
        QCOMPARE(pdf.SelectFont(pdf.AddStandardFont(helvetica)), 1);
        QCOMPARE(pdf.DrawText(20, 20, QStringLiteral("Added")), 1);
        QCOMPARE(pdf.CombineLayers(), 1);
        const QString output = m_dir.filePath(QStringLiteral("combined.pdf"));
        QCOMPARE(pdf.SaveToFile(output), 1);

        QPDF reread;
        reread.processFile(output.toLocal8Bit().constData());
        auto pages = QPDFPageDocumentHelper(reread).getAllPages();
        // pages[1] is page 2; after combining, its /Contents must be a single stream, and both the
        // original "Page 2" and the added word must survive.
        QVERIFY(pages[1].getObjectHandle().getKey("/Contents").isStream());
        const QString text = pageText(output, 2);
        QVERIFY(text.contains(QStringLiteral("Page 2")) && text.contains(QStringLiteral("Added")));
    }

    void instancesDrawOnTwoThreadsAtOnce()
    {
        if (installedFontFile(QStringLiteral("DejaVu Sans")).isEmpty()) {
            QSKIP("DejaVu Sans not installed");
        }
        std::atomic<int> failures{0};
        // Each round builds its own component and writes its own file; only the failure counter is
        // shared, and it is atomic so both threads can count it.
        auto work = [&](int worker) {
            for (int round = 0; round < 10; ++round) {
                PdfComponent pdf;
                const QString path = m_dir.filePath(QStringLiteral("thread%1-%2.pdf").arg(worker).arg(round));
                const int font = pdf.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 2, QStringLiteral("0123456789"));
                // The chain stops at the first failing call, and a round counts at most one
                // failure.
                if (pdf.NewDocument() == 0 || font == 0 || pdf.SelectFont(font) != 1 ||
                    pdf.DrawText(50, 50, QStringLiteral("T%1R%2").arg(worker).arg(round)) != 1 ||
                    pdf.SaveToFile(path) != 1) {
                    ++failures;
                }
            }
        };
        std::thread first(work, 1);
        std::thread second(work, 2);
        first.join();
        second.join();
        QCOMPARE(failures.load(), 0);
        for (int worker = 1; worker <= 2; ++worker) {
            for (int round = 0; round < 10; ++round) {
                // Each file must hold exactly its own label, e.g. thread2-7.pdf reads T2R7, so
                // text crossing between the threads' documents would show.
                QCOMPARE(pageText(m_dir.filePath(QStringLiteral("thread%1-%2.pdf").arg(worker).arg(round)), 1),
                         QStringLiteral("T%1R%2").arg(worker).arg(round));
            }
        }
    }

    void misuseFailsWithBadArgument()
    {
        PdfComponent pdf;
        // 14 and -1 fail with code 3 while 13 succeeds, so 13 is the highest accepted standard
        // index.
        QCOMPARE(pdf.AddStandardFont(14), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.AddStandardFont(-1), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        const int font = pdf.AddStandardFont(13);
        QVERIFY(font > 0);
        QCOMPARE(pdf.DrawText(10, 10, QStringLiteral("x")), 0); // no document, no font selected
        QCOMPARE(pdf.LastErrorCode(), 3);
        // Measuring without a selected font yields 0.0 and also sets code 3.
        QCOMPARE(pdf.GetTextWidth(QStringLiteral("x")), 0.0); // no font selected
        QCOMPARE(pdf.LastErrorCode(), 3);
        QCOMPARE(pdf.SelectFont(font), 1);
        QCOMPARE(pdf.DrawText(10, 10, QStringLiteral("x")), 0); // still no document
        QCOMPARE(pdf.LastErrorCode(), 3);
        // Combining with no document fails the same way.
        QCOMPARE(pdf.CombineLayers(), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        // A handle that was never returned is rejected.
        QCOMPARE(pdf.SelectFont(font + 100), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        // Zero and NaN sizes both fail; the code is checked only after the second.
        QCOMPARE(pdf.SetTextSize(0), 0);
        QCOMPARE(pdf.SetTextSize(qQNaN()), 0);
        QCOMPARE(pdf.LastErrorCode(), 3);
        QVERIFY(pdf.NewDocument() > 0);
        // An infinite coordinate fails even with a document and a font ready.
        QCOMPARE(pdf.DrawText(qInf(), 10, QStringLiteral("x")), 0);
        QCOMPARE(pdf.DrawText(10, 10, QStringLiteral("x")), 1);
        // The successful draw resets LastErrorCode to 0.
        QCOMPARE(pdf.LastErrorCode(), 0);
    }

private:
    // Created with the test object and removed with it, so all tests and rows share one directory.
    QTemporaryDir m_dir;
};

// Qt Test entry point without a GUI application; the .moc include supplies the meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestText)
#include "tst_text.moc"
