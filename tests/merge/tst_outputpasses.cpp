// The output options end to end: what each pass does when asked nothing, and a whole merge with every option on.

#include "merge/mergecontrol.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "passfixture.h"
#include "platform/productinfo.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"
#include "support/textfixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

using Pass = PassResult (*)(const PassContext&);
// Registers the pass function-pointer type with Qt's meta-types, so a data column can carry a pass
// and QFETCH can take it back out.
Q_DECLARE_METATYPE(Pass)

namespace {

// The page count is taken as given rather than read from the file, so threeInputs passes the
// counts it wrote; the entry is also marked accessible.
MergeFileItem inputEntry(const QString& path, int pages)
{
    MergeFileItem item;
    item.FilePath = path;
    item.FileName = QFileInfo(path).fileName();
    item.FilePageCount = pages;
    item.Accessible = true;
    return item;
}

// a.pdf (3 pages), c.png, b.pdf (2 pages) in `folder`, to be merged into out.pdf there.
MergeJob threeInputs(const QTemporaryDir& folder)
{
    MergeJob job;
    writeNumberedPdf(folder.filePath(QStringLiteral("a.pdf")), 3, QStringLiteral("a"));
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(folder.filePath(QStringLiteral("c.png")), "PNG");
    writeNumberedPdf(folder.filePath(QStringLiteral("b.pdf")), 2, QStringLiteral("b"));
    // Items are listed a, c, b, not alphabetically. everyOptionOn's page order, its title built
    // from the first and last names, and its bookmarks all follow this order.
    job.items.append(inputEntry(folder.filePath(QStringLiteral("a.pdf")), 3));
    job.items.append(inputEntry(folder.filePath(QStringLiteral("c.png")), 1));
    job.items.append(inputEntry(folder.filePath(QStringLiteral("b.pdf")), 2));
    job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
    return job;
}

MergeResult runMerge(MergeJob& job)
{
    OutputPlan map;
    // The page total is planned before the worker is built; the OutputPlan filled alongside it is
    // not read again.
    job.totalPages = planOutputPages(job.items, job.options, map);
    MergeControl control;
    MergeWorker worker(job, control);
    // run() is called on this thread, so the result is complete once it returns.
    worker.run();
    return worker.result();
}

} // namespace

// Each private slot is a QtTest test, and a _data slot supplies the rows its namesake runs once
// each.
class TestOutputPasses : public QObject
{
    Q_OBJECT

private slots:
    // Options that ask nothing leave the file unopened: the merge then writes its output once.
    void defaultOptionsDoNotOpenTheFile_data()
    {
        QTest::addColumn<Pass>("pass");
        QTest::newRow("bookmarks") << &bookmarkPass;
        QTest::newRow("document information") << &informationPass;
        QTest::newRow("page layout") << &pageLayoutPass;
        QTest::newRow("viewer preferences") << &viewerPreferencesPass;
        QTest::newRow("page numbers") << &pageNumberPass;
        QTest::newRow("security") << &securityPass;
    }

    void defaultOptionsDoNotOpenTheFile()
    {
        QFETCH(Pass, pass);
        QTemporaryDir folder;
        PassRun run;
        // The file is not a PDF, so any pass that opened it would fail; Unchanged therefore shows
        // that the pass never opened it.
        run.filePath = folder.filePath(QStringLiteral("not-a.pdf"));
        QFile file(run.filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a PDF: opening it would fail");
        file.close();
        run.items.append(entry(QStringLiteral("a.pdf"), 2));
        run.firstOutputPage = {1};
        QCOMPARE(run.run(pass).status, PassStatus::Unchanged);
    }

    // The long passes ask whether to go on every few hundred pages and, told to stop, end there (the merge then
    // writes nothing).
    void longPassesStopInside_data()
    {
        QTest::addColumn<Pass>("pass");
        QTest::newRow("four pages to a sheet") << &pageLayoutPass;
        QTest::newRow("page numbers") << &pageNumberPass;
    }

    void longPassesStopInside()
    {
        QFETCH(Pass, pass);
        // Three stretches between checks, so a full run must reach at least three checks.
        const int pages = 3 * pagesBetweenStopChecks;
        QTemporaryDir folder;
        PassRun run;
        run.filePath = folder.filePath(QStringLiteral("long.pdf"));
        QVERIFY(writeNumberedPdf(run.filePath, pages));
        // Layout and page numbers are both on, so either pass in the rows has work; Helvetica as a
        // standard font needs no installed font file.
        run.options.layoutType = LayoutMode::SeveralPerSheet;
        run.options.pagesPerSheet = 4;
        run.options.addPageNumbers = true;
        run.options.isStandardFont = true;
        run.options.numberFont = QStringLiteral("Helvetica");

        int asked = 0;
        PassContext context = run.context();
        // The first call returns true (asked becomes 1) and the second returns false. The pass
        // must stop at its second check, and asked staying at 2 shows it asked no more afterwards.
        context.proceed = [&asked] { return ++asked < 2; };
        QCOMPARE(pass(context).status, PassStatus::Stopped);
        QCOMPARE(asked, 2);

        // Left to run, the pass asks at least once per stretch of pages it works through.
        PassRun fresh;
        fresh.filePath = run.filePath;
        fresh.options = run.options;
        PassContext untilDone = fresh.context();
        asked = 0;
        // This proceed always answers yes, so the pass runs to the end.
        untilDone.proceed = [&asked] { return ++asked > 0; };
        QCOMPARE(pass(untilDone).status, PassStatus::Changed);
        QVERIFY2(asked >= pages / pagesBetweenStopChecks, qPrintable(QString::number(asked)));
    }

    void everyOptionOn()
    {
        QTemporaryDir folder;
        MergeJob job = threeInputs(folder);
        MergeOptions& o = job.options;
        o.padOddDocuments = true; // a gets a blank page: a1 a2 a3 blank c b1 b2
        o.createBookmarks = true;
        o.namePdfWithoutBookmarks = true;
        o.stripPdfExtension = true;
        o.nameImageFiles = true;
        o.fileNameAsRoot = true;
        o.collapseTopLevel = true;
        // Expanded from the first and last items' file names, it is checked below as "a.pdf to
        // b.pdf".
        o.title = QStringLiteral("%FirstFile_FileName% to %LastFile_FileName%");
        o.author = QStringLiteral("T\u00e9ster");
        // Only the expanded date's length, ten characters, is checked below.
        o.subject = QStringLiteral("%Date%");
        o.keywords = QStringLiteral("merged");
        o.layoutType =
            LayoutMode::SeveralPerSheet; // seven pages two to a sheet: four sheets of two A4 pages side by side
        o.pagesPerSheet = 2;
        o.layoutOrder = LayoutOrder::Horizontal;
        o.enlargeSheet = true;
        o.viewerShow = ViewerPanel::Bookmarks;
        o.magnification = 5;
        o.openToPage = 3;
        o.hideMenuBar = o.hideToolBars = o.hideWindowControls = o.fitWindow = o.centerWindow = o.fullScreen = true;
        o.addPageNumbers = true;
        o.numberType = NumberStyle::UpperRoman;
        o.numberPrefix = QStringLiteral("p-");
        // DejaVu Sans is used if an installed file for it is found, otherwise the standard
        // Helvetica, with isStandardFont set to match.
        o.numberFont = installedFontFile(QStringLiteral("DejaVu Sans")).isEmpty() ? QStringLiteral("Helvetica")
                                                                                  : QStringLiteral("DejaVu Sans");
        o.isStandardFont = o.numberFont == QStringLiteral("Helvetica");
        o.fontColor = 0x0000FF;
        o.addSecurity = true;
        o.requireOpenPassword = true;
        // A non-ASCII password, which must still open the file when handed to qpdf as UTF-8
        // through toStdString().
        o.openPassword = QStringLiteral("\u00f6ffnen");
        o.restrictPermissions = true;
        o.permissionsPassword = QStringLiteral("owner!");
        o.printAllowed = PrintPermission::HighResolution;

        const MergeResult result = runMerge(job);
        QVERIFY2(result.outcome == MergeOutcome::Written,
                 qPrintable(result.message + QLatin1Char(' ') + result.problems.join(u'|')));
        QCOMPARE(result.pagesAdded, 7);

        const QString output = job.outputPath;
        const QString open = o.openPassword;
        QString check;
        QVERIFY2(qpdfCheckClean(output, open, &check), qPrintable(check));
        // Without the open password the page count comes back -1, and a wrong password does not
        // open the file.
        QCOMPARE(pageCount(output), -1);
        QVERIFY(!openQpdf(output, "wrong"));

        // The owner password gives owner rights and the open password does not. Of the permissions
        // checked, only high-resolution printing is allowed.
        auto asOwner = openQpdf(output, "owner!");
        QVERIFY(asOwner);
        QVERIFY(asOwner->ownerPasswordMatched());
        auto pdf = openQpdf(output, open.toStdString());
        QVERIFY(pdf);
        QVERIFY(!pdf->ownerPasswordMatched());
        QVERIFY(pdf->allowPrintHighRes());
        QVERIFY(!pdf->allowExtractAll());
        QVERIFY(!pdf->allowModifyOther());

        QCOMPARE(infoEntry(*pdf, "/Title"), QStringLiteral("a.pdf to b.pdf"));
        QCOMPARE(infoEntry(*pdf, "/Author"), QStringLiteral("T\u00e9ster"));
        QCOMPARE(infoEntry(*pdf, "/Subject").size(), 10);
        QCOMPARE(infoEntry(*pdf, "/Creator"), ProductInfo::creatorText());

        // Sheets of two, bookmarks on the sheets holding each file's first page, closed under the root.
        QCOMPARE(QPDFPageDocumentHelper(*pdf).getAllPages().size(), size_t(4));
        // Output pages run a1 a2 | a3 blank | c b1 | b2, so a starts on sheet 1 and both c (page
        // 5) and b (page 6) start on sheet 3. The root is named after the output and closed, and
        // the PDFs lose their extension while the image keeps it.
        QCOMPARE(outlineLines(*pdf),
                 (QStringList{"out.pdf -> page 1 [closed]", "  a -> page 1", "  c.png -> page 3", "  b -> page 3"}));
        // At 72 dpi a pixel is a point, so the sheet is two A4 widths across and one A4 height
        // down.
        QCOMPARE(renderPage(output, 1, 72, open).size(), QSize(1191, 842));

        QPDFObjectHandle root = pdf->getRoot();
        QVERIFY(root.getKey("/PageMode").isNameAndEquals("/FullScreen"));
        QVERIFY(root.getKey("/ViewerPreferences").getKey("/NonFullScreenPageMode").isNameAndEquals("/UseOutlines"));
        for (const char* key : {"/HideMenubar", "/HideToolbar", "/HideWindowUI", "/FitWindow", "/CenterWindow"})
            QVERIFY2(root.getKey("/ViewerPreferences").getKey(key).isBool() &&
                         root.getKey("/ViewerPreferences").getKey(key).getBoolValue(),
                     key);
        // The open action is a destination array whose first item is the third sheet's page
        // object.
        QPDFObjectHandle opening = root.getKey("/OpenAction");
        QVERIFY(opening.isArray());
        QCOMPARE(opening.getArrayItem(0).getObjGen(),
                 QPDFPageDocumentHelper(*pdf).getAllPages().at(2).getObjectHandle().getObjGen());
        QCOMPARE(opening.getArrayItem(4).getNumericValue(), 1.0);

        // Both halves of each sheet and the sheet's number at its foot (extraction may drop the blanks).
        const QList<QStringList> pieces = {{"a1", "a2", "p-I"}, {"a3", "p-II"}, {"b1", "p-III"}, {"b2", "p-IV"}};
        for (int sheet = 1; sheet <= 4; ++sheet) {
            // Extraction may space or break the pieces differently, so both spaces and line breaks
            // are stripped.
            const QString text = pageText(output, sheet, open).remove(u' ').remove(u'\n');
            for (const QString& piece : pieces.at(sheet - 1))
                QVERIFY2(text.contains(piece), qPrintable(QStringLiteral("sheet %1: %2").arg(sheet).arg(text)));
            // Exactly one prefixed number per sheet, not one per source page.
            QCOMPARE(text.count(QStringLiteral("p-")), 1);
        }
        // Nothing is left beside the output.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"a.pdf", "b.pdf", "c.png", "out.pdf"}));
    }

    // An option that cannot be applied is reported by name; the passes before and after it still did their work.
    void anOptionThatCannotBeAppliedIsReported()
    {
        QTemporaryDir folder;
        MergeJob job = threeInputs(folder);
        job.options.title = QStringLiteral("Kept");
        job.options.addPageNumbers = true;
        // A family name not expected to be installed, so the page numbers pass cannot apply it.
        job.options.numberFont = QStringLiteral("No Such Family 42");
        job.options.addSecurity = true;
        job.options.requireOpenPassword = true;
        job.options.openPassword = QStringLiteral("pw");

        const MergeResult result = runMerge(job);
        QCOMPARE(result.outcome, MergeOutcome::WrittenWithProblems);
        QCOMPARE(result.problems.size(), 1);
        QVERIFY2(result.problems.first().contains(QStringLiteral("Page numbers")), qPrintable(result.problems.first()));
        QVERIFY2(result.problems.first().contains(QStringLiteral("No Such Family 42")),
                 qPrintable(result.problems.first()));
        // The title and the open password both took effect, so the information and security passes
        // still did their work.
        auto pdf = openQpdf(job.outputPath, "pw");
        QVERIFY(pdf);
        QCOMPARE(infoEntry(*pdf, "/Title"), QStringLiteral("Kept"));
        QCOMPARE(pageCount(job.outputPath), -1);
        // Page 1 holds only a1: no page number was added to it.
        QCOMPARE(pageText(job.outputPath, 1, QStringLiteral("pw")).remove(u' '), QStringLiteral("a1"));
    }
};

QTEST_GUILESS_MAIN(TestOutputPasses)
#include "tst_outputpasses.moc"
