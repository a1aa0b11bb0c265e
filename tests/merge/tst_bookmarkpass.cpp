/*
 * Checks the pass that writes bookmarks for the merged entries. Each test writes a small PDF into
 * a temporary folder, runs the pass on it through PassRun, and reads the saved file back with
 * qpdf. BookmarkChoice rows switch the naming options through apply. Layout rows drive the page
 * layout that runAll runs together with the bookmarks, so the targets must follow the pages onto
 * sheets. outlineTargets flattens the written outline into indented lines with a target page and
 * opening height, which the rows compare against.
 */
#include "merge/bookmarkoutline.h"
#include "passfixture.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// The naming options one row asks for, in the order the rows list them: PDF entries, stripping
// their extension, image entries, stripping theirs, a root bookmark, and collapsing it.
struct BookmarkChoice
{
    bool pdfEntries = true;
    bool stripPdf = false;
    bool imageEntries = false;
    bool stripImage = false;
    bool root = false;
    bool collapse = false;
};

// Always turns bookmarks on, so a row can only ask for nothing through its kinds;
// nothingAskedLeavesTheFileAlone sets createBookmarks again afterwards to test the switch itself.
void apply(MergeOptions& options, const BookmarkChoice& choice)
{
    options.createBookmarks = true;
    options.namePdfWithoutBookmarks = choice.pdfEntries;
    options.stripPdfExtension = choice.stripPdf;
    options.nameImageFiles = choice.imageEntries;
    options.stripImageExtension = choice.stripImage;
    options.fileNameAsRoot = choice.root;
    options.collapseTopLevel = choice.collapse;
}

// Every bookmark depth first as "title -> page N at top", the height it opens at rounded to a point.
QStringList outlineTargets(QPDF& pdf)
{
    QStringList lines;
    // Pages in document order, so index i is output page i + 1.
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    // Follows /First and then /Next at each level, and descends into an item's children right
    // after writing the item itself, so lines come out depth first.
    std::function<void(QPDFObjectHandle, int)> walk = [&](QPDFObjectHandle node, int depth) {
        for (QPDFObjectHandle item = node.getKey("/First"); item.isDictionary(); item = item.getKey("/Next")) {
            QPDFObjectHandle dest = item.getKey("/Dest");
            // Page stays 0 and top stays -1 unless the item has an explicit /XYZ destination array
            // holding at least a page and a top; targets reached any other way are not read here.
            int page = 0;
            double top = -1;
            if (dest.isArray() && dest.getArrayNItems() >= 4 && dest.getArrayItem(1).isNameAndEquals("/XYZ")) {
                for (size_t i = 0; i < pages.size(); ++i) {
                    // Matches the destination's page reference against each page by object and
                    // generation number.
                    if (pages[i].getObjectHandle().getObjGen() == dest.getArrayItem(0).getObjGen())
                        page = static_cast<int>(i + 1);
                }
                // The fourth item of an /XYZ array is the top; qRound turns 841.89 into 842, as
                // the A4 page in rootIsTheOutputNameAndTargetsOpenAtTheTop expects.
                top = dest.getArrayItem(3).getNumericValue();
            }
            // Two spaces of indent per level, matching the rows' expected strings.
            lines.append(
                QStringLiteral("%1%2 -> page %3 at %4")
                    .arg(QString(depth * 2, u' '), QString::fromStdString(item.getKey("/Title").getUTF8Value()))
                    .arg(page)
                    .arg(qRound(top)));
            walk(item, depth + 1);
        }
    };
    // Starts from the catalogue's /Outlines dictionary, whose children are the top-level bookmarks
    // at depth 0.
    walk(pdf.getRoot().getKey("/Outlines"), 0);
    return lines;
}

// Layout options for one row: type is cast to LayoutMode and order to LayoutOrder, margin goes to
// all four margins, and percent and position drive the scaled rows. The defaults make the
// no-layout row.
struct Layout
{
    int type = 0;
    int perSheet = 1;
    int order = 1;
    bool enlarge = true;
    double margin = 0;
    int percent = 100;
    int position = 5;
};

} // namespace

// Registers the row structs with Qt's metatype system, which QTest::addColumn and QFETCH need in
// order to store them.
Q_DECLARE_METATYPE(BookmarkChoice)
Q_DECLARE_METATYPE(Layout)

class TestBookmarkPass : public QObject
{
    Q_OBJECT

private slots:
    // m_dir is made once with the test object, so all tests share one folder; this stops a test
    // early when the folder could not be made.
    void init() { QVERIFY(m_dir.isValid()); }

    // files become one-page entries, firstPages is what a merge would report as each entry's first
    // output page, and expected holds the lines outlineLines reads back.
    void outlineFollowsTheEntries_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<int>>("firstPages");
        QTest::addColumn<BookmarkChoice>("choice");
        QTest::addColumn<QStringList>("expected");

        const QStringList ab = {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")};
        // a starts on output page 1 and b on page 4, as if a had taken three pages.
        const QList<int> abPages = {1, 4};
        // The root is named after outputFileName, which PassRun leaves at out.pdf; stripping
        // removes .pdf from the entries but not from the root.
        QTest::newRow("root, extensions removed")
            << ab << abPages << BookmarkChoice{true, true, false, false, true, false}
            << QStringList{"out.pdf -> page 1", "  a -> page 1", "  b -> page 4"};
        QTest::newRow("root, extensions kept")
            << ab << abPages << BookmarkChoice{true, false, false, false, true, false}
            << QStringList{"out.pdf -> page 1", "  a.pdf -> page 1", "  b.pdf -> page 4"};
        // Collapsing closes only the root, shown by the [closed] mark; its children stay as they
        // were.
        QTest::newRow("root collapsed") << ab << abPages << BookmarkChoice{true, true, false, false, true, true}
                                        << QStringList{"out.pdf -> page 1 [closed]", "  a -> page 1", "  b -> page 4"};
        QTest::newRow("no root") << ab << abPages << BookmarkChoice{true, false, false, false, false, false}
                                 << QStringList{"a.pdf -> page 1", "b.pdf -> page 4"};
        QTest::newRow("no root, collapse has nothing to close")
            << ab << abPages << BookmarkChoice{true, false, false, false, false, true}
            << QStringList{"a.pdf -> page 1", "b.pdf -> page 4"};

        const QStringList ac = {QStringLiteral("a.pdf"), QStringLiteral("c.jpg")};
        // With pdfEntries off, a.pdf gets no bookmark, so only the image is named, and it still
        // starts on page 4.
        QTest::newRow("images only, extension removed")
            << ac << abPages << BookmarkChoice{false, false, true, true, false, false} << QStringList{"c -> page 4"};
        // stripPdf is on here but does not touch an image name; only stripImage would.
        QTest::newRow("images only, extension kept")
            << ac << abPages << BookmarkChoice{false, true, true, false, false, false}
            << QStringList{"c.jpg -> page 4"};
        // With no kind named, the root still gets a bookmark of its own, at page 1.
        QTest::newRow("root alone") << ac << abPages << BookmarkChoice{false, false, false, false, true, false}
                                    << QStringList{"out.pdf -> page 1"};

        // The pages each entry really starts at: a range of 2 pages plus a padding page before b, an entry that
        // failed and gave nothing.
        const QStringList three = {QStringLiteral("a.pdf"), QStringLiteral("broken.pdf"), QStringLiteral("b.pdf")};
        // A first page of 0 gives broken.pdf no bookmark, and the entries around it still point at
        // their own first pages.
        QTest::newRow("ranges, padding and a failed entry")
            << three << QList<int>{1, 0, 4} << BookmarkChoice{true, true, false, false, true, false}
            << QStringList{"out.pdf -> page 1", "  a -> page 1", "  b -> page 4"};
        // Only the last suffix is removed, whatever its case: v1.2.final.PDF becomes v1.2.final
        // and scan.2024.TIFF becomes scan.2024.
        QTest::newRow("names with several dots and capitals")
            << QStringList{QStringLiteral("v1.2.final.PDF"), QStringLiteral("scan.2024.TIFF")} << abPages
            << BookmarkChoice{true, true, true, true, false, false}
            << QStringList{"v1.2.final -> page 1", "scan.2024 -> page 4"};
        QTest::newRow("a name without a dot keeps its name")
            << QStringList{QStringLiteral("README"), QStringLiteral("b.pdf")} << abPages
            << BookmarkChoice{true, true, true, true, false, false} << QStringList{"README -> page 1", "b -> page 4"};
    }

    void outlineFollowsTheEntries()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, firstPages);
        QFETCH(BookmarkChoice, choice);
        QFETCH(QStringList, expected);

        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("intermediate-123.pdf"));
        // Five numbered pages, so that page 4 exists; each entry counts one page, since only
        // firstOutputPage decides the targets.
        QVERIFY(writeNumberedPdf(run.filePath, 5));
        for (const QString& file : files)
            run.items.append(entry(file, 1));
        run.firstOutputPage = firstPages;
        apply(run.options, choice);

        // run saves the document back over filePath only on Changed, so the reads below see the
        // pass's work.
        const PassResult result = run.run(&bookmarkPass);
        QCOMPARE(result.status, PassStatus::Changed);
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(outlineLines(*pdf), expected);
        // Adding bookmarks must leave the page count alone.
        QCOMPARE(pageCount(run.filePath), 5);
        QString check;
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
    }

    // The root is named after the output, whatever the file being worked on is called, and every bookmark opens
    // its page from the top, whatever that page's height.
    void rootIsTheOutputNameAndTargetsOpenAtTheTop()
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("vellumo-tmp-1.pdf"));
        // A name with a non-ASCII letter and an upper-case extension, which stays whole because
        // the choice below keeps extensions.
        run.outputFileName = QStringLiteral("Quarterly Report \u00e9.PDF");
        PdfSpec spec;
        // Heights of 841.89, 595 and 400; QRectF takes x, y, width and height, so C's crop box
        // spans y 50 to 300 and its target's top differs from its media box.
        spec.pages = {pageSpec(QStringLiteral("A"), 595.28, 841.89), pageSpec(QStringLiteral("B"), 842, 595),
                      pageSpec(QStringLiteral("C"), 300, 400, 0, QRectF(0, 50, 300, 250))};
        QVERIFY(writePdf(run.filePath, spec));
        run.items.append(entry(QStringLiteral("a.pdf"), 1));
        run.items.append(entry(QStringLiteral("b.pdf"), 1));
        run.items.append(entry(QStringLiteral("c.pdf"), 1));
        // One page per entry, each starting on its own page.
        run.firstOutputPage = {1, 2, 3};
        apply(run.options, BookmarkChoice{true, false, false, false, true, false});
        QCOMPARE(run.run(&bookmarkPass).status, PassStatus::Changed);

        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        // c's visible area ends at y 300 of its user space.
        QCOMPARE(outlineTargets(*pdf),
                 (QStringList{"Quarterly Report \u00e9.PDF -> page 1 at 842", "  a.pdf -> page 1 at 842",
                              "  b.pdf -> page 2 at 595", "  c.pdf -> page 3 at 300"}));
    }

    // Laying pages out afresh would leave bookmarks pointing at pages that are gone: they follow the pages onto
    // the sheets, to the top of the cell, or of the scaled page, where each entry starts.
    void bookmarksFollowThePagesLaidOut_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("secondMethod");
        QTest::addColumn<QStringList>("expected");
        // problems is the count of problem messages runAll reports.
        QTest::addColumn<int>("problems");
        // Five 595 by 842 pages, a on 1 to 3 and b on 4 to 5. Stacking two gives sheets 1684 high,
        // so b's page 4 is the lower cell of sheet 2, whose top is at 842.
        QTest::newRow("two stacked per sheet")
            << Layout{1, 2, 1} << "Whole"
            << QStringList{"out.pdf -> page 1 at 1684", "  a -> page 1 at 1684", "  b -> page 2 at 842"} << 0;
        // 1828 is 2 × 842 plus 144, so a margin of 1 adds 72 points at each edge. a's cell top
        // falls at 1828 − 72 = 1756, and b's page 4 sits in the lower row of sheet 1 at 842 + 72 =
        // 914.
        QTest::newRow("four per sheet, with margins")
            << Layout{1, 4, 0, true, 1} << "Whole"
            << QStringList{"out.pdf -> page 1 at 1828", "  a -> page 1 at 1756", "  b -> page 1 at 914"} << 0;
        // At 50 percent an 842 page shrinks to 421, and position 5 centres it, so its top is (842
        // + 421) / 2 = 631.5, rounded to 632; the root still opens at the page top.
        QTest::newRow("scaled to half, centred")
            << Layout{2, 1, 1, true, 0, 50, 5} << "Whole"
            << QStringList{"out.pdf -> page 1 at 842", "  a -> page 1 at 632", "  b -> page 4 at 632"} << 0;
        // Position 1 keeps the enlarged page against the top, so every target stays at 842.
        QTest::newRow("scaled up, from the top of the page")
            << Layout{2, 1, 1, true, 0, 150, 1} << "Whole"
            << QStringList{"out.pdf -> page 1 at 842", "  a -> page 1 at 842", "  b -> page 4 at 842"} << 0;
        QTest::newRow("no layout") << Layout{} << "Whole"
                                   << QStringList{"out.pdf -> page 1 at 842", "  a -> page 1 at 842",
                                                  "  b -> page 4 at 842"}
                                   << 0;
        // Enlarging off with a margin of 5 on two per sheet is expected to fail with one problem,
        // and the bookmarks then keep the targets of the pages as they were.
        QTest::newRow("layout that fails keeps the bookmarks")
            << Layout{1, 2, 0, false, 5} << "Whole"
            << QStringList{"out.pdf -> page 1 at 842", "  a -> page 1 at 842", "  b -> page 4 at 842"} << 1;
        // b is mixed, so no bookmark is written at all, not even the root.
        QTest::newRow("mixed entries get none, laid out or not")
            << Layout{1, 2, 1} << "Mix every:1" << QStringList{} << 0;
    }

    void bookmarksFollowThePagesLaidOut()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, secondMethod);
        QFETCH(QStringList, expected);
        QFETCH(int, problems);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(
            writePdf(run.filePath, PdfSpec{QList<PageSpec>(5, pageSpec(QStringLiteral("P"), 595, 842)), {}, {}, {}}));
        run.items.append(entry(QStringLiteral("a.pdf"), 3));
        run.items.append(entry(QStringLiteral("b.pdf"), 2));
        // Only b's method varies by row; a keeps the method MergeFileItem starts with.
        QVERIFY(parseMergeMethod(secondMethod, run.items[1].Method));
        // a takes pages 1 to 3 and b takes 4 to 5 of the five written.
        run.firstOutputPage = {1, 4};
        apply(run.options, BookmarkChoice{true, true, false, false, true, false});
        run.options.layoutType = static_cast<LayoutMode>(layout.type);
        run.options.pagesPerSheet = layout.perSheet;
        run.options.layoutOrder = static_cast<LayoutOrder>(layout.order);
        run.options.enlargeSheet = layout.enlarge;
        run.options.leftMargin = run.options.rightMargin = layout.margin;
        run.options.topMargin = run.options.bottomMargin = layout.margin;
        run.options.scalePercent = layout.percent;
        run.options.scalePosition = layout.position;

        // runAll runs every pass, layout and bookmarks together, and saves unconditionally, so the
        // sheets and their outline are what gets read back.
        const PassRunResult result = run.runAll();
        QCOMPARE(result.problems.size(), problems);
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(outlineTargets(*pdf), expected);
        QString check;
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
    }

    // Bookmarks that cannot be added to the sheets leave the sheets as they were laid out, and say so.
    void bookmarksThatFailLeaveThePagesLaidOut()
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("laid-out.pdf"));
        QVERIFY(
            writePdf(run.filePath, PdfSpec{QList<PageSpec>(4, pageSpec(QStringLiteral("P"), 595, 842)), {}, {}, {}}));
        run.items.append(entry(QStringLiteral("a.pdf"), 4));
        run.firstOutputPage = {1};
        // Output page N comes from page N of entry 0, the mapping that kept bookmarks follow
        // through the layout.
        for (int page = 1; page <= 4; ++page)
            run.pageSources.append({0, page});
        // An action that is not valid PDF: the engine refuses the bookmark.
        PdfOutlineItem broken;
        broken.title = QStringLiteral("broken");
        broken.action = QStringLiteral("(not an action)");
        // One outline per entry: entry 0 carries only the broken item.
        run.entryOutlines = {{broken}};
        run.options.keepFileBookmarks = true;
        run.options.layoutType = LayoutMode::SeveralPerSheet;
        run.options.pagesPerSheet = 2;

        const PassRunResult result = run.runAll();
        QCOMPARE(result.problems.size(), 1);
        QVERIFY2(result.problems.first().startsWith(QStringLiteral("Bookmarks were not added")),
                 qPrintable(result.problems.first()));
        // The layout still turns four pages into two sheets although the bookmarks failed, and no
        // outline is left behind.
        QCOMPARE(pageCount(run.filePath), 2);
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(outlineTargets(*pdf), QStringList());
    }

    void nothingAskedLeavesTheFileAlone_data()
    {
        QTest::addColumn<BookmarkChoice>("choice");
        QTest::addColumn<bool>("create");
        // Every name and the root are asked for, but bookmarks are switched off.
        QTest::newRow("bookmarks off") << BookmarkChoice{true, true, true, true, true, true} << false;
        // Bookmarks stay on but the PDF, image and root kinds are off, so the strip and collapse
        // flags alone ask for nothing.
        QTest::newRow("on, but no kind and no root") << BookmarkChoice{false, true, false, true, false, true} << true;
    }

    void nothingAskedLeavesTheFileAlone()
    {
        QFETCH(BookmarkChoice, choice);
        QFETCH(bool, create);
        PassRun run;
        // Not a PDF: loading it would fail, so Unchanged shows it was not even opened.
        run.filePath = m_dir.filePath(QStringLiteral("garbage.pdf"));
        QFile file(run.filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();
        run.items.append(entry(QStringLiteral("a.pdf"), 1));
        run.firstOutputPage = {1};
        apply(run.options, choice);
        // Set after apply, which always turns it on.
        run.options.createBookmarks = create;
        // run saves only on Changed, so the garbage file is not rewritten.
        QCOMPARE(run.run(&bookmarkPass).status, PassStatus::Unchanged);
    }

private:
    // Shared by all tests; each test names its own file, and data rows reuse a name, writing it
    // afresh each row.
    QTemporaryDir m_dir;
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestBookmarkPass)
#include "tst_bookmarkpass.moc"
