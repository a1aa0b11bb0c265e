// The contents pages in front of the output: their text, where their links lead, the page numbers after them,
// and the plan's count of them.

#include "merge/contentspage.h"
#include "merge/mergecontrol.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "support/pagefixtures.h"
#include "support/pdffixtures.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// Drops every whitespace character so spacing in extracted text cannot change a comparison:
// "Contents a 2" becomes "Contentsa2".
QString compact(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

// Builds real merge jobs from numbered PDFs, plans them, and checks the contents pages three ways:
// the planned count, the preview rows, and the text and links of the written file.
class TestContentsPage : public QObject
{
    Q_OBJECT

private slots:
    void contentsListEveryEntry_data()
    {
        QTest::addColumn<QStringList>("entries"); // "name pages method"
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<QString>("numbering"); // "first page, number shown on it, style", or "" for none
        QTest::addColumn<QStringList>("texts"); // of every page, blanks removed
        // For each output page, the pages its links lead to, counted from 1.
        QTest::addColumn<QList<QList<int>>>("links");

        // The contents take page 1, so a starts at 2, b at 5 after a's three pages, and c at 7.
        QTest::newRow("three files") << QStringList{"a 3 Whole", "b 2 Whole", "c 1 Whole"} << 1 << QString()
                                     << QStringList{"Contentsa2b5c7", "a1", "a2", "a3", "b1", "b2", "c1"}
                                     << QList<QList<int>>{{2, 5, 7}, {}, {}, {}, {}, {}, {}};
        // The numbers printed count the merged pages from the first after the contents, and the contents list
        // those numbers.
        QTest::newRow("page numbers after the contents")
            << QStringList{"a 2 Whole", "b 1 Whole"} << 1 << QStringLiteral("1 1 0")
            << QStringList{"Contentsa1b3", "a11", "a22", "b13"} << QList<QList<int>>{{2, 4}, {}, {}, {}};
        // Style 1 prints Roman numerals: the first merged page shows X and b's only page shows
        // XII.
        QTest::newRow("Roman page numbers from ten")
            << QStringList{"a 2 Whole", "b 1 Whole"} << 1 << QStringLiteral("1 10 1")
            << QStringList{"ContentsaXbXII", "a1X", "a2XI", "b1XII"} << QList<QList<int>>{{2, 4}, {}, {}, {}};
        // A page that shows no number is listed without one.
        QTest::newRow("numbering from the second page")
            << QStringList{"a 2 Whole", "b 1 Whole"} << 1 << QStringLiteral("2 1 2")
            << QStringList{"Contentsabii", "a1", "a2i", "b1ii"} << QList<QList<int>>{{2, 4}, {}, {}, {}};
        // Numbers count sheets, not pages: b starts on sheet 2, which holds a3 and b1, while the
        // links go to output pages 2 and 3 behind the one contents page.
        QTest::newRow("numbered sheets") << QStringList{"a 3 Whole", "b 2 Whole"} << 2 << QStringLiteral("1 1 0")
                                         << QStringList{"Contentsa1b2", "a1a21", "a3b12", "b23"}
                                         << QList<QList<int>>{{2, 3}, {}, {}, {}};
        // Interleaving puts a1 on page 2 and b1 on page 3, where each entry first shows.
        QTest::newRow("an interleaved pair") << QStringList{"a 3 Mix every:1", "b 2 Mix every:1"} << 1 << QString()
                                             << QStringList{"Contentsa2b3", "a1", "b1", "a2", "b2", "a3"}
                                             << QList<QList<int>>{{2, 3}, {}, {}, {}, {}, {}};
        // Contents pages are never put several to a sheet: they come in front of the sheets.
        QTest::newRow("two pages to a sheet")
            << QStringList{"a 3 Whole", "b 2 Whole"} << 2 << QString()
            << QStringList{"Contentsa2b3", "a1a2", "a3b1", "b2"} << QList<QList<int>>{{2, 3}, {}, {}, {}};

        QStringList many;
        QString first = QStringLiteral("Contents");
        QString second;
        QList<int> firstLinks;
        QList<int> secondLinks;
        // Two placeholders for the contents pages, filled in after the loop.
        QStringList texts{QString(), QString()};
        // Forty one-page files: the first 35 rows fill one contents page and the other 5 spill
        // onto a second, so file i lands on output page i + 2.
        for (int i = 1; i <= 40; ++i) {
            const QString name = QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0'));
            many << name + QStringLiteral(" 1 Whole");
            texts << name + QStringLiteral("1");
            (i <= 35 ? first : second) += name + QString::number(i + 2);
            (i <= 35 ? firstLinks : secondLinks) << i + 2;
        }
        texts[0] = first;
        texts[1] = second;
        QList<QList<int>> links{firstLinks, secondLinks};
        // Merged pages carry no links, so each gets an empty list.
        while (links.size() < texts.size())
            links.append(QList<int>{});
        QTest::newRow("forty files take two pages") << many << 1 << QString() << texts << links;
    }

    void contentsListEveryEntry()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, perSheet);
        QFETCH(QString, numbering);
        QFETCH(QStringList, texts);
        QFETCH(QList<QList<int>>, links);
        QTemporaryDir folder;
        MergeJob job;
        for (const QString& entry : entries) {
            // Splits "a 3 Mix every:1" into name, page count and method, rejoining the method's
            // own spaces.
            const QStringList parts = entry.split(u' ');
            const QString path = folder.filePath(parts[0] + QStringLiteral(".pdf"));
            // Each page's text is the name followed by its page number, the a1, a2 of the expected
            // texts.
            QVERIFY(writeNumberedPdf(path, parts[1].toInt(), parts[0]));
            MergeFileItem item;
            item.FilePath = path;
            item.FileName = QFileInfo(path).fileName();
            item.FilePageCount = parts[1].toInt();
            item.Accessible = true;
            item.StateIcon = MergeFileItem::IconPdfReady;
            QVERIFY(parseMergeMethod(parts.mid(2).join(u' '), item.Method));
            item.resetMixCursor();
            job.items.append(item);
        }
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        job.options.addContentsPage = true;
        // Named without bookmarks and stripped, so rows read a, b, c rather than a.pdf.
        job.options.namePdfWithoutBookmarks = true;
        job.options.stripPdfExtension = true;
        if (perSheet > 1) {
            job.options.layoutType = LayoutMode::SeveralPerSheet;
            job.options.pagesPerSheet = perSheet;
            job.options.layoutOrder = LayoutOrder::Horizontal; // side by side
            job.options.enlargeSheet = true;
        }
        if (!numbering.isEmpty()) {
            const QStringList parts = numbering.split(u' ');
            job.options.addPageNumbers = true;
            job.options.pageBegin = parts[0].toInt();
            job.options.pageOffset = parts[1].toInt();
            // The style digit from the row is cast straight to NumberStyle.
            job.options.numberType = static_cast<NumberStyle>(parts[2].toInt());
            job.options.isStandardFont = true;
            job.options.numberFont = QStringLiteral("Helvetica");
            job.options.fontColor = 0;
        }
        OutputPlan plan;
        // totalPages counts merged pages without the contents pages, as the arithmetic below
        // relies on.
        job.totalPages = planOutputPages(job.items, job.options, plan);
        // Ceiling division: five pages at two per sheet give three sheets, so a four-item texts
        // list leaves one contents page.
        const int sheets = (job.totalPages + perSheet - 1) / perSheet;
        const int contentsPages = texts.size() - sheets;
        QCOMPARE(plannedContentsPages(job.items, job.options, plan), contentsPages);
        // What the preview shows before the merge: the same rows with the same numbers.
        QString planned = contentsHeading();
        for (const ContentsRow& row : plannedContentsRows(job.items, job.options, plan))
            planned += row.title + row.label;
        QCOMPARE(compact(planned), texts.mid(0, contentsPages).join(QString()));

        MergeControl control;
        MergeWorker worker(job, control);
        // run returns only once the merge is done, so the result and the file can be checked
        // straight away.
        worker.run();
        QVERIFY2(worker.result().outcome == MergeOutcome::Written, qPrintable(worker.result().message));

        QStringList shown = allPageTexts(job.outputPath);
        for (QString& text : shown)
            text = compact(text);
        QCOMPARE(shown, texts);
        // linkTargets gives one list per page, matching the links column.
        QCOMPARE(linkTargets(job.outputPath), links);
        QString check;
        QVERIFY2(qpdfCheckClean(job.outputPath, &check), qPrintable(check));
    }
};

QTEST_GUILESS_MAIN(TestContentsPage)
#include "tst_contentspage.moc"
