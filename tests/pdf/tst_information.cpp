/*
 * Tests PdfComponent's document-information, viewing and bookmark calls as Qt test slots. Each
 * test writes an input PDF with the testsupport writers into a temporary directory owned by the
 * test object. It then drives a PdfComponent through load, edit and save, reopens the saved file
 * with qpdf and inspects the catalog, info dictionary or outline objects directly. Most calls
 * return 1 (or a positive id) on success and 0 on failure, and the failure tests then check that
 * LastErrorCode reports BadArgument. The local helpers turn qpdf destination arrays and outline
 * /Count entries into values a QCOMPARE can check.
 */
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// The page number (1-based) a destination array points at, 0 when none.
int destinationPage(QPDF& pdf, QPDFObjectHandle destination)
{
    // A non-array or empty destination yields 0, so a test comparing against an expected page
    // fails instead of reading a missing first item.
    if (!destination.isArray() || destination.getArrayNItems() == 0) {
        return 0;
    }
    // The page is found by comparing the object/generation pair of each page dictionary with the
    // destination's first item. The index is then made 1-based, so a match at i = 1 returns page
    // 2.
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].getObjectHandle().getObjGen() == destination.getArrayItem(0).getObjGen()) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

// The destination after its page: "/XYZ null 700 null" and so on.
QString destinationView(QPDFObjectHandle destination)
{
    QStringList parts;
    // Starts at 1 to skip the page reference. Numbers use 'g' with 6 digits, so 841.89 prints as
    // "841.89" and 700.0 as "700". Names and null go through unparse, giving strings like "/XYZ
    // null 700 null".
    for (int i = 1; i < destination.getArrayNItems(); ++i) {
        QPDFObjectHandle item = destination.getArrayItem(i);
        parts << (item.isNumber() ? QString::number(item.getNumericValue(), 'g', 6)
                                  : QString::fromStdString(item.unparse()));
    }
    return parts.join(QLatin1Char(' '));
}

// Returns the /Count entry, or 0 when it is absent or not an integer. Under the PDF outline rules
// a negative count marks a closed item.
long long countOf(QPDFObjectHandle node)
{
    return node.getKey("/Count").isInteger() ? node.getKey("/Count").getIntValue() : 0;
}

} // namespace

class TestInformation : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes into this directory and reuses fixed file names, so data rows overwrite
    // the previous row's files.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Keys 1 to 6 are the numbers SetInformation takes, each paired with the info dictionary name
    // it should write.
    void setInformation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("name");
        QTest::newRow("author") << 1 << QStringLiteral("/Author");
        QTest::newRow("title") << 2 << QStringLiteral("/Title");
        QTest::newRow("subject") << 3 << QStringLiteral("/Subject");
        QTest::newRow("keywords") << 4 << QStringLiteral("/Keywords");
        QTest::newRow("creator") << 5 << QStringLiteral("/Creator");
        QTest::newRow("producer") << 6 << QStringLiteral("/Producer");
    }

    // Each key sets its own entry, keeps Unicode, leaves the other entries alone, and an empty
    // value removes the entry.
    void setInformation()
    {
        QFETCH(int, key);
        QFETCH(QString, name);
        const QString input = m_dir.filePath(QStringLiteral("info-in.pdf"));
        // The fixture also carries /CreationDate, which no key addresses, so the check for
        // untouched entries covers an entry outside the settable set.
        testsupport::FixtureSpec spec;
        spec.info = {{"/Author", "Old author"},
                     {"/Title", "Old title"},
                     {"/Subject", "Old subject"},
                     {"/Keywords", "Old keywords"},
                     {"/Creator", "Old creator"},
                     {"/Producer", "Old producer"},
                     {"/CreationDate", "D:20200101000000Z"}};
        QVERIFY(testsupport::writeFixture(input, spec));
        // Mixes Latin-1, a BMP dash, CJK, an emoji outside the BMP and parentheses, which a PDF
        // literal string must escape.
        const QString value = QStringLiteral("Z\u00fcrich \u2013 \u65e5\u672c \U0001F600 (x)");

        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.SetInformation(key, value), 1);
        QCOMPARE(pdf.LastErrorCode(), 0);
        const QString set = m_dir.filePath(QStringLiteral("info-set.pdf"));
        // The same component is saved twice, once after setting and once after clearing, so the
        // second file shows an empty QString removing the entry rather than storing an empty
        // string.
        QCOMPARE(pdf.SaveToFile(set), 1);
        QCOMPARE(pdf.SetInformation(key, QString()), 1);
        const QString removed = m_dir.filePath(QStringLiteral("info-removed.pdf"));
        QCOMPARE(pdf.SaveToFile(removed), 1);

        auto withValue = testsupport::openQpdf(set);
        auto without = testsupport::openQpdf(removed);
        QVERIFY(withValue && without);
        QCOMPARE(testsupport::infoEntry(*withValue, name.toStdString()), value);
        QVERIFY(testsupport::infoEntry(*without, name.toStdString()).isNull());
        // Every other entry, /CreationDate included, must keep its old value in both the set and
        // the removed file.
        for (const auto& [other, old] : spec.info) {
            if (other != name.toStdString()) {
                QCOMPARE(testsupport::infoEntry(*withValue, other), QString::fromStdString(old));
                QCOMPARE(testsupport::infoEntry(*without, other), QString::fromStdString(old));
            }
        }
        QVERIFY(testsupport::qpdfCheckClean(set));
    }

    void informationOnNewAndEncryptedDocuments()
    {
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        // A new document has no /Keywords, and removing a missing entry still counts as success.
        QCOMPARE(pdf.SetInformation(4, QString()), 1); // nothing to remove yet
        QCOMPARE(pdf.SetInformation(2, QStringLiteral("Fresh \u00e9t\u00e9")), 1);
        const QString fresh = m_dir.filePath(QStringLiteral("info-new.pdf"));
        QCOMPARE(pdf.SaveToFile(fresh), 1);
        auto qpdf = testsupport::openQpdf(fresh);
        QVERIFY(qpdf);
        QCOMPARE(testsupport::infoEntry(*qpdf, "/Title"), QStringLiteral("Fresh \u00e9t\u00e9"));
        QVERIFY(testsupport::infoEntry(*qpdf, "/Keywords").isNull());

        // Strings of an encrypted document are encrypted with it and still read back.
        const QString encrypted = m_dir.filePath(QStringLiteral("info-encrypted-in.pdf"));
        testsupport::FixtureSpec spec;
        spec.cipher = testsupport::Cipher::Aes256;
        spec.userPassword = "user";
        spec.ownerPassword = "owner";
        QVERIFY(testsupport::writeFixture(encrypted, spec));
        // The password must be given before LoadFromFile for the encrypted fixture to open.
        pdf.SetAdvancePassword(QStringLiteral("user"));
        QCOMPARE(pdf.LoadFromFile(encrypted), 1);
        QCOMPARE(pdf.SetInformation(1, QStringLiteral("\u00c5sa")), 1);
        const QString out = m_dir.filePath(QStringLiteral("info-encrypted-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        // Opening with an empty password fails, which shows the saved output is still encrypted.
        QVERIFY(!testsupport::openQpdf(out, ""));
        auto reread = testsupport::openQpdf(out, "user");
        QVERIFY(reread);
        QCOMPARE(testsupport::infoEntry(*reread, "/Author"), QStringLiteral("\u00c5sa"));
    }

    void informationFailures()
    {
        PdfComponent pdf;
        // Without a loaded or new document the call fails with BadArgument. Keys 0, 7 and -1 fall
        // outside 1 to 6.
        QCOMPARE(pdf.SetInformation(2, QStringLiteral("x")), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QVERIFY(pdf.NewDocument() > 0);
        for (int key : {0, 7, -1}) {
            QCOMPARE(pdf.SetInformation(key, QStringLiteral("x")), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
    }

    void pageModeAndViewerPreferences()
    {
        const QString input = m_dir.filePath(QStringLiteral("view-in.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 3));
        // Indexed by the mode number passed to SetPageMode, and also used to look up the expected
        // /NonFullScreenPageMode.
        const char* modes[] = {"/UseNone", "/UseOutlines", "/UseThumbs", "/FullScreen"};
        for (int mode = 0; mode < 4; ++mode) {
            // A fresh component per mode keeps settings from the previous iteration out of the
            // saved file.
            PdfComponent pdf;
            QCOMPARE(pdf.LoadFromFile(input), 1);
            QCOMPARE(pdf.SetPageMode(mode), 1);
            // Option 7 sets /NonFullScreenPageMode. Full screen (3) is not accepted there, so that
            // iteration passes 1 and expects /UseOutlines.
            QCOMPARE(pdf.SetViewerPreferences(7, mode == 3 ? 1 : mode), 1);
            for (int option : {1, 2, 3, 5, 9}) {
                // (option + mode) % 2 alternates the flags, so across the four modes each flag is
                // written both true and false. For mode 0, option 1 gives true and option 2 gives
                // false.
                QCOMPARE(pdf.SetViewerPreferences(option, (option + mode) % 2), 1);
            }
            const QString out = m_dir.filePath(QStringLiteral("view-%1.pdf").arg(mode));
            QCOMPARE(pdf.SaveToFile(out), 1);

            auto qpdf = testsupport::openQpdf(out);
            QVERIFY(qpdf);
            QPDFObjectHandle catalog = qpdf->getRoot();
            QCOMPARE(catalog.getKey("/PageMode").getName(), std::string(modes[mode]));
            QPDFObjectHandle prefs = catalog.getKey("/ViewerPreferences");
            QVERIFY(prefs.isDictionary());
            QCOMPARE(prefs.getKey("/NonFullScreenPageMode").getName(), std::string(modes[mode == 3 ? 1 : mode]));
            const std::pair<int, const char*> flags[] = {{1, "/HideToolbar"},
                                                         {2, "/HideMenubar"},
                                                         {3, "/HideWindowUI"},
                                                         {5, "/CenterWindow"},
                                                         {9, "/FitWindow"}};
            for (const auto& [option, key] : flags) {
                // The key is passed as the failure message so a missing flag is named in the
                // output.
                QVERIFY2(prefs.getKey(key).isBool(), key);
                QCOMPARE(prefs.getKey(key).getBoolValue(), (option + mode) % 2 == 1);
            }
            QVERIFY(testsupport::qpdfCheckClean(out));
        }
    }

    void viewFailures()
    {
        PdfComponent pdf;
        // With no document both view calls fail with BadArgument.
        QCOMPARE(pdf.SetPageMode(1), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QCOMPARE(pdf.SetViewerPreferences(1, 1), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QVERIFY(pdf.NewDocument() > 0);
        for (int mode : {-1, 4}) {
            QCOMPARE(pdf.SetPageMode(mode), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
        // Option numbers 1, 2, 3, 5, 7 and 9 are accepted elsewhere, and these gaps are rejected.
        for (int option : {0, 4, 6, 8, 10}) {
            QCOMPARE(pdf.SetViewerPreferences(option, 1), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
        // Full screen is no mode to return to.
        QCOMPARE(pdf.SetViewerPreferences(7, 3), 0);
        QCOMPARE(pdf.SetViewerPreferences(7, -1), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        // A successful call resets LastErrorCode to 0 after the earlier failure.
        QCOMPARE(pdf.SetViewerPreferences(7, 2), 1);
        QCOMPARE(pdf.LastErrorCode(), 0);
    }

    // Mode 1 turns the zoom percentage into an /XYZ scale (150 becomes 1.5, 25 becomes 0.25). Mode
    // 2 keeps the current zoom and writes null even with 300. Mode 3 writes /FitH at the page top.
    // Mode 4 writes /Fit and ignores the zoom.
    void openAction_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("view");
        QTest::newRow("zoom 150") << 2 << 150 << 1 << QStringLiteral("/XYZ null null 1.5");
        QTest::newRow("zoom 25 last page") << 3 << 25 << 1 << QStringLiteral("/XYZ null null 0.25");
        QTest::newRow("keep zoom") << 1 << 300 << 2 << QStringLiteral("/XYZ null null null");
        // Page 1 is uncropped, so the top is its full height, 841.89. Page 3's crop box spans y
        // 100 to 700, giving 700. Rotated page 2 gets null.
        QTest::newRow("fit width") << 1 << 0 << 3 << QStringLiteral("/FitH 841.89");
        QTest::newRow("fit width, cropped") << 3 << 0 << 3 << QStringLiteral("/FitH 700");
        QTest::newRow("fit width, rotated") << 2 << 0 << 3 << QStringLiteral("/FitH null");
        QTest::newRow("fit page") << 2 << 100 << 4 << QStringLiteral("/Fit");
    }

    void openAction()
    {
        QFETCH(int, page);
        QFETCH(int, zoom);
        QFETCH(int, mode);
        QFETCH(QString, view);
        const QString input = m_dir.filePath(QStringLiteral("open-in.pdf"));
        testsupport::PdfSpec spec;
        // Three pages: page 2 is turned 90 degrees and page 3 has a crop box at x 50, y 100, 400
        // wide and 600 high.
        spec.pages = {testsupport::PageSpec{}, testsupport::PageSpec{}, testsupport::PageSpec{}};
        spec.pages[1].rotate = 90;
        spec.pages[2].cropBox = QRectF(50, 100, 400, 600);
        QVERIFY(testsupport::writePdf(input, spec));

        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(pdf.SetOpenActionDestinationFull(page, zoom, mode, 0, 0, 0, 0), 1);
        const QString out = m_dir.filePath(QStringLiteral("open-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        auto qpdf = testsupport::openQpdf(out);
        QVERIFY(qpdf);
        QPDFObjectHandle action = qpdf->getRoot().getKey("/OpenAction");
        QCOMPARE(destinationPage(*qpdf, action), page);
        QCOMPARE(destinationView(action), view);
        QVERIFY(testsupport::qpdfCheckClean(out));
    }

    void openActionFailures()
    {
        PdfComponent pdf;
        QCOMPARE(pdf.SetOpenActionDestinationFull(1, 100, 1, 0, 0, 0, 0), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QVERIFY(pdf.NewDocument() > 0);
        // The new document's first page plus this one make two pages, so page 3 is out of range
        // below.
        QCOMPARE(pdf.NewPage(), 2);
        // Each pair is {page, mode}: pages 0, 3 and -1 are out of range, and modes 0 and 5 lie
        // outside 1 to 4.
        const int cases[][2] = {{0, 1}, {3, 1}, {-1, 1}, {1, 0}, {1, 5}};
        for (const auto& c : cases) {
            QCOMPARE(pdf.SetOpenActionDestinationFull(c[0], 100, c[1], 0, 0, 0, 0), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
        QCOMPARE(pdf.SetOpenActionDestinationFull(2, 100, 1, 0, 0, 0, 0), 1);
    }

    // The tree a merge builds: a root item, one item per input, some nested, the root closed.
    void outlineTree()
    {
        PdfComponent pdf;
        QVERIFY(pdf.NewDocument() > 0);
        // With the document's first page this gives five pages, so outline targets up to page 5
        // are valid.
        for (int i = 0; i < 4; ++i) {
            pdf.NewPage();
        }
        const double top = pdf.PageHeight();
        // Parent 0 puts an item at the top level. The last argument is the vertical position on
        // the target page.
        const int root = pdf.NewOutline(0, QStringLiteral("merged.pdf"), 1, top);
        QVERIFY(root > 0);
        const int first = pdf.NewOutline(root, QStringLiteral("First \u00e9"), 1, top);
        const int second = pdf.NewOutline(root, QStringLiteral("\u65e5\u672c"), 3, top);
        const int nested = pdf.NewOutline(second, QStringLiteral("Inside"), 4, top);
        const int closedLeaf = pdf.NewOutline(root, QStringLiteral("Last"), 5, top);
        QVERIFY(first > 0 && second > 0 && nested > 0 && closedLeaf > 0);
        // The ids must be distinct, not merely positive.
        QCOMPARE(QSet<int>({root, first, second, nested, closedLeaf}).size(), 5);
        const int after = pdf.NewOutline(0, QStringLiteral("After"), 2, 100);
        QVERIFY(after > 0);
        QCOMPARE(pdf.CloseOutline(root), 1);
        QCOMPARE(pdf.CloseOutline(root), 1); // closing twice changes nothing
        // An item closed while empty stays closed once it gets children.
        QCOMPARE(pdf.CloseOutline(closedLeaf), 1);
        QVERIFY(pdf.NewOutline(closedLeaf, QStringLiteral("Hidden"), 5, top) > 0);

        const QString out = m_dir.filePath(QStringLiteral("outline-tree.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QVERIFY(testsupport::qpdfCheckClean(out));
        auto qpdf = testsupport::openQpdf(out);
        QVERIFY(qpdf);
        QCOMPARE(testsupport::outlineLines(*qpdf),
                 QStringList({QStringLiteral("merged.pdf -> page 1 [closed]"),
                              QStringLiteral("  First \u00e9 -> page 1"), QStringLiteral("  \u65e5\u672c -> page 3"),
                              QStringLiteral("    Inside -> page 4"), QStringLiteral("  Last -> page 5 [closed]"),
                              QStringLiteral("    Hidden -> page 5"), QStringLiteral("After -> page 2")}));
        // Counts: the closed root hides its four visible descendants (Hidden stays hidden).
        QPDFObjectHandle outlines = qpdf->getRoot().getKey("/Outlines");
        // Only the two top-level items are visible because the root is closed.
        QCOMPARE(countOf(outlines), 2LL);
        QPDFObjectHandle rootItem = outlines.getKey("/First");
        // The closed root's count is negated: First, the CJK item, Inside and Last make 4, and
        // Hidden under the closed Last is not counted.
        QCOMPARE(countOf(rootItem), -4LL);
        QCOMPARE(countOf(rootItem.getKey("/First").getKey("/Next")), 1LL);
        // Last is closed with one child, so its count is -1.
        QCOMPARE(countOf(rootItem.getKey("/Last")), -1LL);
        // The top-level siblings must be doubly linked, and /Outlines /Last must name the item
        // added last.
        QCOMPARE(rootItem.getKey("/Next").getKey("/Prev").getObjGen(), rootItem.getObjGen());
        QCOMPARE(outlines.getKey("/Last").getObjGen(), rootItem.getKey("/Next").getObjGen());
    }

    void outlineDestinations_data()
    {
        QTest::addColumn<int>("rotate");
        // A null rectangle tells outlineDestinations to leave the page without a crop box.
        QTest::addColumn<QRectF>("crop"); // null: none
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("view");
        const QRectF none;
        const QRectF crop(50, 100, 400, 600); // user space: x 50..450, y 100..700
        QTest::newRow("top of page") << 0 << none << 841.89 << QStringLiteral("/XYZ null 841.89 null");
        QTest::newRow("middle") << 0 << none << 400.0 << QStringLiteral("/XYZ null 400 null");
        // On an upright page the position is measured up from the bottom of the visible box: 100 +
        // 600 = 700 and 100 + 10 = 110.
        QTest::newRow("cropped top") << 0 << crop << 600.0 << QStringLiteral("/XYZ null 700 null");
        QTest::newRow("cropped low") << 0 << crop << 10.0 << QStringLiteral("/XYZ null 110 null");
        // Upside down, the position is taken from the top instead: 841.89 - 841.89 = 0, and with
        // the crop box 700 - 100 = 600.
        QTest::newRow("upside down") << 180 << none << 841.89 << QStringLiteral("/XYZ null 0 null");
        QTest::newRow("upside down cropped") << 180 << crop << 100.0 << QStringLiteral("/XYZ null 600 null");
        // Turned pages: the window's vertical runs along user-space x.
        QTest::newRow("quarter turn") << 90 << none << 595.28 << QStringLiteral("/XYZ 0 0 null");
        // At 90 degrees x counts back from the right edge (450 - 100 = 350) with y at the box
        // bottom. At 270 degrees x counts from the left edge (50 + 400 = 450) with y at the box
        // top, 700.
        QTest::newRow("quarter turn low") << 90 << crop << 100.0 << QStringLiteral("/XYZ 350 100 null");
        QTest::newRow("three quarter turn") << 270 << crop << 400.0 << QStringLiteral("/XYZ 450 700 null");
    }

    void outlineDestinations()
    {
        QFETCH(int, rotate);
        QFETCH(QRectF, crop);
        QFETCH(double, position);
        QFETCH(QString, view);
        const QString input = m_dir.filePath(QStringLiteral("dest-in.pdf"));
        testsupport::PdfSpec spec;
        spec.pages = {testsupport::PageSpec{}, testsupport::PageSpec{}};
        // Only page 2 gets the rotation and crop box, and the new bookmark targets it.
        spec.pages[1].rotate = rotate;
        if (!crop.isNull()) {
            spec.pages[1].cropBox = crop;
        }
        QVERIFY(testsupport::writePdf(input, spec));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QVERIFY(pdf.NewOutline(0, QStringLiteral("Target"), 2, position) > 0);
        const QString out = m_dir.filePath(QStringLiteral("dest-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        auto qpdf = testsupport::openQpdf(out);
        QVERIFY(qpdf);
        // The file had no outlines before, so the new item is the first top-level entry.
        QPDFObjectHandle dest = qpdf->getRoot().getKey("/Outlines").getKey("/First").getKey("/Dest");
        QCOMPARE(destinationPage(*qpdf, dest), 2);
        QCOMPARE(destinationView(dest), view);
    }

    // Bookmarks the file had stay, ahead of the new ones, and their counts come out right.
    void existingOutlinesStay()
    {
        const QString input = m_dir.filePath(QStringLiteral("existing.pdf"));
        // The raw objects form a two-page file whose outline root holds Chapter (closed, with
        // Section) and Appendix. The stored /Count is 3.
        const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>";
        QVERIFY(testsupport::writeRawPdf(
            input,
            {"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
             page, page, "<< /Type /Outlines /First 6 0 R /Last 7 0 R /Count 3 >>",
             "<< /Title (Chapter) /Parent 5 0 R /Next 7 0 R /First 8 0 R /Last 8 0 R /Count -1 /Dest [3 0 R /Fit] >>",
             "<< /Title (Appendix) /Parent 5 0 R /Prev 6 0 R /Dest [4 0 R /Fit] >>",
             "<< /Title (Section) /Parent 6 0 R /Dest [4 0 R /Fit] >>"}));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        const int added = pdf.NewOutline(0, QStringLiteral("Added"), 2, 300);
        QVERIFY(added > 0);
        // A child of the new item, pointing back to page 1, checks that nesting works beside
        // bookmarks loaded from the file.
        QVERIFY(pdf.NewOutline(added, QStringLiteral("Child"), 1, 300) > 0);
        const QString out = m_dir.filePath(QStringLiteral("existing-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QVERIFY(testsupport::qpdfCheckClean(out));
        auto qpdf = testsupport::openQpdf(out);
        QVERIFY(qpdf);
        QCOMPARE(testsupport::outlineLines(*qpdf),
                 QStringList({QStringLiteral("Chapter -> page 1 [closed]"), QStringLiteral("  Section -> page 2"),
                              QStringLiteral("Appendix -> page 2"), QStringLiteral("Added -> page 2"),
                              QStringLiteral("  Child -> page 1")}));
        // Chapter (closed), Appendix, Added and its child show: 4.
        QCOMPARE(countOf(qpdf->getRoot().getKey("/Outlines")), 4LL);
    }

    // A damaged tree (a loop, a stray entry) is repaired when items are added to it.
    void damagedOutlinesAreRepaired()
    {
        const QString input = m_dir.filePath(QStringLiteral("looped.pdf"));
        const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>";
        // Two's /Next points back to One and its /First points to itself, forming loops. /Last
        // names One although One has a /Next, and /Count is 99.
        QVERIFY(testsupport::writeRawPdf(
            input, {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                    page, "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 99 >>",
                    "<< /Title (One) /Parent 4 0 R /Next 6 0 R /Dest [3 0 R /Fit] >>",
                    "<< /Title (Two) /Parent 4 0 R /Prev 5 0 R /Next 5 0 R /First 6 0 R /Dest [3 0 R /Fit] >>"}));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QVERIFY(pdf.NewOutline(0, QStringLiteral("Three"), 1, 300) > 0);
        const QString out = m_dir.filePath(QStringLiteral("looped-out.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QVERIFY(testsupport::qpdfCheckClean(out));
        auto qpdf = testsupport::openQpdf(out);
        QVERIFY(qpdf);
        // After repair the three items are flat siblings, with no copy of Two beneath itself.
        QCOMPARE(testsupport::outlineLines(*qpdf),
                 QStringList({QStringLiteral("One -> page 1"), QStringLiteral("Two -> page 1"),
                              QStringLiteral("Three -> page 1")}));
        QCOMPARE(countOf(qpdf->getRoot().getKey("/Outlines")), 3LL);
    }

    void outlineFailures()
    {
        PdfComponent pdf;
        // Adding an outline before any document exists fails.
        QCOMPARE(pdf.NewOutline(0, QStringLiteral("x"), 1, 0), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        const int first = pdf.NewDocument();
        const int item = pdf.NewOutline(0, QStringLiteral("x"), 1, 10);
        QVERIFY(item > 0);
        // The new document has one page, so pages 0, 2 and -1 are rejected.
        for (int page : {0, 2, -1}) {
            QCOMPARE(pdf.NewOutline(0, QStringLiteral("x"), page, 10), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
        // An id that no item has is rejected as a parent.
        QCOMPARE(pdf.NewOutline(item + 1000, QStringLiteral("x"), 1, 10), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        // 0 means the top level for NewOutline, but it names no item that could be closed.
        QCOMPARE(pdf.CloseOutline(0), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);

        // An item belongs to its document: it cannot parent an item of another one.
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.NewOutline(item, QStringLiteral("x"), 1, 10), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        // The item still works through CloseOutline while another document exists, and stops
        // working once its own document is removed.
        QCOMPARE(pdf.CloseOutline(item), 1);
        QCOMPARE(pdf.RemoveDocument(first), 1);
        QCOMPARE(pdf.CloseOutline(item), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    }

private:
    QTemporaryDir m_dir;
};

// Runs the tests without a GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestInformation)
#include "tst_information.moc"
