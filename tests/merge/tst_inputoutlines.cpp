// The inputs' own bookmarks in the output: nested, remapped to where their pages landed, cut when damaged.

#include "entryfixture.h"
#include "merge/mergecontrol.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "pdf/pdfcomponent.h"
#include "support/outlinefixtures.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;
using Kind = OutlineSpec::Kind;

namespace {

// a.pdf (4 pages) and b.pdf (2 pages), each with an outline that uses every kind of target.
bool writeInputs(const QTemporaryDir& folder)
{
    // Each spec gives title, depth, page in its own file and kind of target. The trailing flags on
    // A1 and A2 are what the expected outlines show as red bold and closed.
    const QList<OutlineSpec> a{
        {QStringLiteral("A1"), 0, 1, Kind::Dest, false, true},
        {QStringLiteral("A1.1"), 1, 2, Kind::NamedTree},
        {QStringLiteral("A1.2"), 1, 3, Kind::GoTo},
        {QStringLiteral("A2"), 0, 4, Kind::NamedDests, true},
        {QStringLiteral("A2 web"), 1, 1, Kind::Uri},
    };
    // b's only bookmark targets its page 2.
    const QList<OutlineSpec> b{{QStringLiteral("B1"), 0, 2, Kind::Dest}};
    // Page texts are the prefix plus page number: a1 to a4, then b1 and b2.
    return writeOutlinedPdf(folder.filePath(QStringLiteral("a.pdf")), 4, a, QStringLiteral("a")) &&
           writeOutlinedPdf(folder.filePath(QStringLiteral("b.pdf")), 2, b, QStringLiteral("b"));
}

// One row's merge: the methods for a and b as text, whether each file gets a bookmark of its own,
// and a page count per sheet that turns on the several-per-sheet layout when above 1.
struct Choice
{
    QString methodA;
    QString methodB;
    bool fileBookmarks = false; // a bookmark per file, named after it
    int pagesPerSheet = 1;
};

} // namespace

Q_DECLARE_METATYPE(Choice)

class TestInputOutlines : public QObject
{
    Q_OBJECT

private slots:
    // Kept pages are renumbered in output order. With Range:2-3, a's pages 2 and 3 become output 1
    // and 2, so A1.1 moves to page 1 and A1.2 to page 2. b's page 1 alone gives B1 nothing to
    // point at, so B1 goes.
    void bookmarksFollowTheirPages_data()
    {
        QTest::addColumn<Choice>("choice");
        // In the interleaved row, a's pages 2, 3 and 4 land on output pages 3, 5 and 6, and b's
        // page 2 lands on 4.
        QTest::addColumn<QStringList>("outline");
        // Page texts with blanks removed, showing which input pages were kept and in what order.
        QTest::addColumn<QStringList>("texts");
        // Each file bookmark opens at the top of its first page, 842; A1.2's GoTo target carries
        // no height, and the web child stays a URI.
        QTest::newRow("nested under each file's bookmark")
            << Choice{"Whole", "Whole", true}
            << QStringList{"a -> page 1 at 842",           "  A1 -> page 1 at 700 red bold",
                           "    A1.1 -> page 2 at 700",    "    A1.2 -> page 3",
                           "  A2 -> page 4 at 700 closed", "    A2 web -> uri https://example.org/A2 web",
                           "b -> page 5 at 842",           "  B1 -> page 6 at 700"}
            << QStringList{"a1", "a2", "a3", "a4", "b1", "b2"};
        // b keeps only its page 2, which becomes output page 5, so B1 still finds its page.
        QTest::newRow("one after the other without file bookmarks")
            << Choice{"Whole", "Range:2", false}
            << QStringList{"A1 -> page 1 at 700 red bold",
                           "  A1.1 -> page 2 at 700",
                           "  A1.2 -> page 3",
                           "A2 -> page 4 at 700 closed",
                           "  A2 web -> uri https://example.org/A2 web",
                           "B1 -> page 5 at 700"}
            << QStringList{"a1", "a2", "a3", "a4", "b2"};
        // Page 1 is left out: A1 stays for its children and opens where the first of them does; page 4 too, but
        // A2 keeps its web address child.
        QTest::newRow("a range drops some targets")
            << Choice{"Range:2-3", "Range:1", true}
            << QStringList{"a -> page 1 at 842",        "  A1 -> page 1 at 700 red bold",
                           "    A1.1 -> page 1 at 700", "    A1.2 -> page 2",
                           "  A2 -> none closed",       "    A2 web -> uri https://example.org/A2 web",
                           "b -> page 3 at 842"}
            << QStringList{"a2", "a3", "b1"};
        // Mixed entries get no bookmark named after their file, but their own bookmarks follow each page.
        QTest::newRow("an interleaved pair") << Choice{"Mix every:1", "Mix every:1", true}
                                             << QStringList{"A1 -> page 1 at 700 red bold",
                                                            "  A1.1 -> page 3 at 700",
                                                            "  A1.2 -> page 5",
                                                            "A2 -> page 6 at 700 closed",
                                                            "  A2 web -> uri https://example.org/A2 web",
                                                            "B1 -> page 4 at 700"}
                                             << QStringList{"a1", "b1", "a2", "b2", "a3", "a4"};
        // Two pages to a sheet, stacked: a bookmark opens at the top of the cell its page was drawn into.
        QTest::newRow("two pages to a sheet")
            << Choice{"Whole", "Whole", true, 2}
            << QStringList{"a -> page 1 at 1684",          "  A1 -> page 1 at 1684 red bold",
                           "    A1.1 -> page 1 at 842",    "    A1.2 -> page 2 at 1684",
                           "  A2 -> page 2 at 842 closed", "    A2 web -> uri https://example.org/A2 web",
                           "b -> page 3 at 1684",          "  B1 -> page 3 at 842"}
            << QStringList{"a1a2", "a3a4", "b1b2"};
    }

    void bookmarksFollowTheirPages()
    {
        QFETCH(Choice, choice);
        QFETCH(QStringList, outline);
        QFETCH(QStringList, texts);
        QTemporaryDir folder;
        QVERIFY(writeInputs(folder));
        MergeJob job;
        // pdfEntry builds each entry as adding the file would, with the row's method.
        job.items.append(pdfEntry(folder.filePath(QStringLiteral("a.pdf")), 4, choice.methodA));
        job.items.append(pdfEntry(folder.filePath(QStringLiteral("b.pdf")), 2, choice.methodB));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        job.options.createBookmarks = choice.fileBookmarks;
        // File bookmarks are then named a and b.
        job.options.namePdfWithoutBookmarks = true;
        job.options.stripPdfExtension = true;
        if (choice.pagesPerSheet > 1) {
            job.options.layoutType = LayoutMode::SeveralPerSheet;
            job.options.pagesPerSheet = choice.pagesPerSheet;
        }
        OutputPlan map;
        // The worker is given the planned page count.
        job.totalPages = planOutputPages(job.items, job.options, map);
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QVERIFY2(worker.result().outcome == MergeOutcome::Written, qPrintable(worker.result().message));
        // Bookmarks named after the files, asked for but left out by the mixing rule, are reported as such.
        const bool mixed = choice.methodA.startsWith(QLatin1String("Mix"));
        QCOMPARE(worker.result().skipped.size(), mixed ? 1 : 0);
        if (mixed)
            QVERIFY(worker.result().skipped.first().contains(QLatin1String("own bookmarks were kept")));

        QStringList shown = allPageTexts(job.outputPath);
        for (QString& text : shown)
            text.remove(QRegularExpression(QStringLiteral("\\s")));
        QCOMPARE(shown, texts);
        // Reads the written file with qpdf directly, apart from the engine that wrote it.
        QPDF pdf;
        pdf.processFile(QFile::encodeName(job.outputPath).constData());
        QCOMPARE(outlineSummary(pdf), outline);
        QString check;
        QVERIFY2(qpdfCheckClean(job.outputPath, &check), qPrintable(check));
    }

    void keepingThemCanBeTurnedOff()
    {
        QTemporaryDir folder;
        QVERIFY(writeInputs(folder));
        MergeJob job;
        job.items.append(pdfEntry(folder.filePath(QStringLiteral("a.pdf")), 4, QStringLiteral("Whole")));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        // With the inputs' own bookmarks off, the output carries no outline at all.
        job.options.keepFileBookmarks = false;
        // No plan here: one Whole entry of 4 pages gives 4 output pages, set by hand.
        job.totalPages = 4;
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QPDF pdf;
        pdf.processFile(QFile::encodeName(job.outputPath).constData());
        QCOMPARE(outlineSummary(pdf), QStringList());
    }

    // Outlines from any producer: a loop or an absurd depth is cut, never followed for ever.
    void damagedOutlinesAreCut_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("deepest");
        // The root's last item points its /Next back at the first, so following siblings would
        // never end; the three items are still read once each.
        QTest::newRow("last item leads back to the first") << "loop" << 3 << 1;
        // The first item's child gets the first item as its own /First, closing a cycle through
        // two levels.
        QTest::newRow("a child's child is its grandparent") << "cycle" << 3 << 1;
        // A chain 5000 levels deep is cut at 64 items, at depths 0 to 63.
        QTest::newRow("5000 levels deep") << "deep" << 64 << 63;
    }

    void damagedOutlinesAreCut()
    {
        QFETCH(QString, damage);
        QFETCH(int, items);
        QFETCH(int, deepest);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("damaged.pdf"));
        // Three items, two at the top and one child, the deepest at depth 1.
        QList<OutlineSpec> spec{
            {QStringLiteral("one"), 0, 1}, {QStringLiteral("two"), 1, 2}, {QStringLiteral("three"), 0, 2}};
        if (damage == QLatin1String("deep")) {
            spec.clear();
            for (int depth = 0; depth < 5000; ++depth)
                spec.append({QStringLiteral("level %1").arg(depth), depth, 1 + depth % 2});
        }
        QVERIFY(writeOutlinedPdf(path, 2, spec));
        if (damage != QLatin1String("deep")) {
            QPDF pdf;
            pdf.processFile(QFile::encodeName(path).constData());
            QPDFObjectHandle root = pdf.getRoot().getKey("/Outlines");
            QPDFObjectHandle first = root.getKey("/First");
            if (damage == QLatin1String("loop"))
                root.getKey("/Last").replaceKey("/Next", first);
            else
                first.getKey("/First").replaceKey("/First", first);
            // Written to a side file and moved over the original, instead of writing over the file
            // qpdf is still reading from.
            writeQpdf(pdf, path + QStringLiteral(".bad"));
            QVERIFY(QFile::remove(path) && QFile::rename(path + QStringLiteral(".bad"), path));
        }

        auto engine = PdfComponent::create();
        // LoadFromFile gives 1 on success, the same test PassRun makes.
        QCOMPARE(engine->LoadFromFile(path), 1);
        const PdfOutline outline = engine->GetOutlines(engine->SelectedDocument());
        // Cutting damage raises no error code.
        QCOMPARE(engine->LastErrorCode(), 0);
        QCOMPARE(int(outline.size()), items);
        int maxDepth = 0;
        for (const PdfOutlineItem& item : outline)
            maxDepth = std::max(maxDepth, item.depth);
        QCOMPARE(maxDepth, deepest);

        // And a merge of it writes a sound file with what could be read.
        MergeJob job;
        // Merging the damaged file must still write, keeping as many bookmarks as the engine read.
        job.items.append(pdfEntry(path, 2, QStringLiteral("Whole")));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        job.totalPages = 2;
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QPDF merged;
        merged.processFile(QFile::encodeName(job.outputPath).constData());
        QCOMPARE(int(outlineSummary(merged).size()), items);
        QString check;
        QVERIFY2(qpdfCheckClean(job.outputPath, &check), qPrintable(check));
    }
};

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestInputOutlines)
#include "tst_inputoutlines.moc"
