// Every list is both planned and merged, and the plan, the merged pages read back and the worker's counter must
// all agree.

#include "filelist/pagerange.h"
#include "merge/mergecontrol.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "merge/sweeprules.h"
#include "support/pdffixtures.h"

#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

// The value travels through the data table as an int column, so each row casts it with int(...)
// and Fixture::options takes an int and compares it back against these enumerators.
enum Padding { NoPadding, BlankPadding, PdfPadding, PdfPaddingWrongPassword };

// One list entry: "label kind pages method", e.g. "X pdf 4 Mix every:2". Kinds: pdf, png (an image), locked (a
// PDF no password opens), missing (a PDF path with no file), unreadable (a PDF found unreadable when added).
struct EntrySpec
{
    QString label;
    QString kind;
    int pages = 0;
    // Everything after the third word, rejoined with single spaces, so multi-word methods such as
    // "Reverse mix every:2-Reverse page" survive whole; an entry of only three words leaves it
    // empty.
    QString method;
};

// Missing words come back empty through QStringList::value and a missing or non-numeric page count
// becomes 0; e.g. "X pdf 4 Mix every:2" gives label X, kind pdf, pages 4, method "Mix every:2".
EntrySpec parseEntry(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    EntrySpec spec{parts.value(0), parts.value(1), parts.value(2).toInt(), parts.mid(3).join(QLatin1Char(' '))};
    return spec;
}

struct PageSize
{
    double width = 0;
    double height = 0;
};

// Reads each page's media box in document order and takes width urx − llx and height ury − lly, so
// a box whose lower-left corner is not at the origin still yields its real size in points.
QList<PageSize> pageSizes(const QString& path)
{
    QList<PageSize> sizes;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
        sizes.append({box.urx - box.llx, box.ury - box.lly});
    }
    return sizes;
}

// Every path it hands out lies inside its own temporary directory, so the lists and options it
// builds refer to files that exist only while the Fixture lives; each test and each random round
// makes a fresh one so files never carry over.
class Fixture
{
public:
    Fixture() { QVERIFY(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Builds the list: each PDF's page n shows "<label> <n>"; images are 60 x 80 pixels.
    MergeFileList list(const QStringList& entries)
    {
        MergeFileList list;
        for (const QString& text : entries) {
            const EntrySpec spec = parseEntry(text);
            MergeFileItem item;
            // Only "png" makes an image entry; every other kind, "missing" included, gets a .pdf
            // name and path.
            const bool image = spec.kind == QLatin1String("png");
            item.FileName = spec.label + (image ? QStringLiteral(".png") : QStringLiteral(".pdf"));
            item.FilePath = path(item.FileName);
            // Taken from the spec, not from the written file, so a "missing" entry still claims
            // pages.
            item.FilePageCount = spec.pages;
            // Only "locked" clears Accessible; its file is still written as an ordinary numbered
            // PDF below, so this flag alone keeps its pages out.
            item.Accessible = spec.kind == QLatin1String("locked") ? 0 : 1;
            item.StateIcon = image ? MergeFileItem::IconImage : MergeFileItem::IconPdfReady;
            // The file of an "unreadable" entry is written normally too; only this state icon
            // marks it.
            if (spec.kind == QLatin1String("unreadable"))
                item.StateIcon = MergeFileItem::IconPdfUnreadable;
            // A three-word entry keeps the default method of MergeFileItem.
            if (!spec.method.isEmpty())
                parseMergeMethod(spec.method, item.Method);
            // Runs after the method is parsed; randomListsEndAndAgree later overwrites the cursor
            // on some items to test stale values.
            item.resetMixCursor();
            if (image) {
                // 60 x 80 pixels is the size the page-size check in planAndOutputAgree expects
                // back for image pages.
                QImage picture(60, 80, QImage::Format_RGB32);
                picture.fill(Qt::darkCyan);
                picture.save(item.FilePath, "PNG");
            } else if (spec.kind != QLatin1String("missing")) {
                // Page n carries "<label> <n>", which after blanks are removed reads e.g. "X2",
                // the same form as a token in the expected string.
                testsupport::writeNumberedPdf(item.FilePath, spec.pages, spec.label);
            }
            list.append(item);
        }
        return list;
    }

    MergeOptions options(int padding, int imageDpi)
    {
        MergeOptions options;
        options.imageDpi = imageDpi;
        // paddingType is set even when padding is off; with NoPadding it ends up PdfFile but
        // padOddDocuments is false.
        options.padOddDocuments = padding != NoPadding;
        options.paddingType = padding == BlankPadding ? PaddingKind::BlankPage : PaddingKind::PdfFile;
        if (padding == PdfPadding || padding == PdfPaddingWrongPassword) {
            // A protected two-page file: the plan must open it with its password, as the merge does.
            testsupport::PdfSpec spec;
            testsupport::PageSpec first;
            first.text = QStringLiteral("Pad 1");
            testsupport::PageSpec second;
            second.text = QStringLiteral("Pad 2");
            spec.pages = {first, second};
            spec.userPassword = QStringLiteral("secret");
            options.paddingFile = path(QStringLiteral("padding.pdf"));
            testsupport::writePdf(options.paddingFile, spec);
            // The wrong-password case still writes the protected file, so both planner and merge
            // must fail to open it and add no padding, giving "A1 A2 A3".
            options.paddingFilePassword =
                padding == PdfPadding ? QStringLiteral("secret") : QStringLiteral("not the password");
        }
        return options;
    }

private:
    QTemporaryDir m_dir;
};

// "X2" is page 2 of entry X, "_" a blank padding page, "Pad1" page 1 of the padding file.
PlannedPage plannedPage(const QString& token, const QStringList& labels)
{
    // Blank padding has no source page, so its page number is 0.
    if (token == QLatin1String("_"))
        return {PlannedPage::BlankPaddingPage, 0};
    // Letters then digits, e.g. "Pad1" splits into "Pad" and "1".
    static const QRegularExpression pattern(QStringLiteral("^([A-Za-z]+)(\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(token);
    // "Pad" is tested before the label lookup, so an entry labelled Pad could not be named in an
    // expected string.
    if (match.captured(1) == QLatin1String("Pad"))
        return {PlannedPage::PaddingPdfPage, match.captured(2).toInt()};
    // Other labels become their index in the list; with labels X, Y, Z the token "Y2" gives entry
    // 1, page 2.
    return {int(labels.indexOf(match.captured(1))), match.captured(2).toInt()};
}

} // namespace

class TestSweeps : public QObject
{
    Q_OBJECT

private slots:
    void planAndOutputAgree_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("padding");
        QTest::addColumn<int>("imageDpi");
        QTest::addColumn<QString>("expected");

        const int dpi = 300;
        // Trace: X takes two pages per turn, Y one, so X1 X2, Y1, X3 X4, Y2; X is then spent, Y3
        // follows, and Z comes only after both mixing entries end.
        QTest::newRow("mixing entries, then a whole file waiting for them")
            << QStringList{"X pdf 4 Mix every:2", "Y pdf 3 Mix every:1", "Z pdf 2 Whole"} << int(NoPadding) << dpi
            << "X1 X2 Y1 X3 X4 Y2 Y3 Z1 Z2";
        QTest::newRow("a repeated entry between mixing entries")
            << QStringList{"X pdf 2 Mix every:1", "R pdf 1 Repeat", "Y pdf 2 Mix every:1"} << int(NoPadding) << dpi
            << "X1 R1 Y1 X2 R1 Y2";
        QTest::newRow("whole file after a repeated entry waits for the mixing entry before it")
            << QStringList{"X pdf 2 Mix every:1", "R pdf 1 Repeat", "W pdf 1 Whole"} << int(NoPadding) << dpi
            << "X1 R1 X2 R1 W1";
        QTest::newRow("whole file right after a lone repeated entry does not wait")
            << QStringList{"R pdf 1 Repeat", "W pdf 2 Whole"} << int(NoPadding) << dpi << "R1 W1 W2";
        QTest::newRow("range and image after repeated entries")
            << QStringList{"X pdf 2 Mix every:1", "R pdf 1 Repeat", "S pdf 2 Repeat", "A pdf 5 Range:4,2",
                           "I png 1 Whole"}
            << int(NoPadding) << dpi << "X1 R1 S1 S2 X2 R1 S1 S2 A2 A4 I1";
        QTest::newRow("reverse mix, descending turns")
            << QStringList{"A pdf 5 Reverse mix every:2"} << int(NoPadding) << dpi << "A5 A4 A3 A2 A1";
        // With "Reverse page" turns still run from the end but each turn reads upwards: five pages
        // in turns of two give {4,5}, {2,3}, {1}.
        QTest::newRow("reverse mix, ascending inside each turn")
            << QStringList{"A pdf 5 Reverse mix every:2-Reverse page"} << int(NoPadding) << dpi << "A4 A5 A2 A3 A1";
        QTest::newRow("reverse mix ending exactly on page 1")
            << QStringList{"A pdf 4 Reverse mix every:2", "B pdf 1 Whole"} << int(NoPadding) << dpi << "A4 A3 A2 A1 B1";
        QTest::newRow("reverse mix interleaved with mix")
            << QStringList{"A pdf 3 Reverse mix every:1", "B pdf 3 Mix every:1"} << int(NoPadding) << dpi
            << "A3 B1 A2 B2 A1 B3";
        // A's first turn takes A1–A3, then B1; A's next turn has only A4 left, then B2.
        QTest::newRow("mix turn larger than what is left") << QStringList{"A pdf 4 Mix every:3", "B pdf 2 Mix every:1"}
                                                           << int(NoPadding) << dpi << "A1 A2 A3 B1 A4 B2";
        // Both every:0 and an empty every: behave as turns of one page.
        QTest::newRow("turn sizes below one count as one")
            << QStringList{"A pdf 3 Mix every:0", "B pdf 3 Reverse mix every:-Reverse page"} << int(NoPadding) << dpi
            << "A1 B3 A2 B2 A3 B1";
        QTest::newRow("range from the end and the start")
            << QStringList{"A pdf 10 Range:-1,1"} << int(NoPadding) << dpi << "A1 A10";
        // "10-8,1,1,9" names 10, 9, 8, 1, 1, 9, and the plan keeps 1, 8, 9, 10.
        QTest::newRow("range out of order with repeats gives ascending distinct pages")
            << QStringList{"A pdf 10 Range:10-8,1,1,9"} << int(NoPadding) << dpi << "A1 A8 A9 A10";
        QTest::newRow("empty range is page 1") << QStringList{"A pdf 3 Range:"} << int(NoPadding) << dpi << "A1";
        QTest::newRow("range naming no page gives nothing and does not hold up the next")
            << QStringList{"A pdf 3 Range:0,25", "B pdf 1 Whole"} << int(NoPadding) << dpi << "B1";
        QTest::newRow("only repeated entries: one sweep")
            << QStringList{"A pdf 2 Repeat", "B pdf 1 Repeat"} << int(NoPadding) << dpi << "A1 A2 B1";
        QTest::newRow("whole file first never waits")
            << QStringList{"A pdf 2 Whole", "B pdf 2 Mix every:1"} << int(NoPadding) << dpi << "A1 A2 B1 B2";
        QTest::newRow("image after a mixing entry waits")
            << QStringList{"X pdf 2 Mix every:1", "I png 1 Whole", "Y pdf 2 Mix every:1"} << int(NoPadding) << dpi
            << "X1 X2 I1 Y1 Y2";
        QTest::newRow("repeated image between mixing entries: one page per sweep")
            << QStringList{"X pdf 2 Mix every:1", "I png 1 Repeat", "Y pdf 2 Mix every:1"} << int(NoPadding) << dpi
            << "X1 I1 Y1 X2 I1 Y2";
        QTest::newRow("repeated image, mixing file, whole file")
            << QStringList{"I png 1 Repeat", "X pdf 2 Mix every:1", "W pdf 1 Whole"} << int(NoPadding) << dpi
            << "I1 X1 I1 X2 W1";
        QTest::newRow("image with a mixing method gives one page")
            << QStringList{"I png 1 Mix every:2", "A pdf 1 Whole"} << int(NoPadding) << dpi << "I1 A1";
        QTest::newRow("locked, missing and unreadable entries give nothing and hold nothing up")
            << QStringList{"L locked 2 Whole", "A pdf 2 Mix every:1", "M missing 3 Whole", "U unreadable 2 Whole",
                           "B pdf 1 Whole"}
            << int(NoPadding) << dpi << "A1 B1 A2";
        QTest::newRow("nothing to take: no output")
            << QStringList{"L locked 2 Whole", "A pdf 3 Range:0"} << int(NoPadding) << dpi << "";
        QTest::newRow("a file that is not available gives nothing")
            << QStringList{"A pdf 2 N/A", "B pdf 1 Whole"} << int(NoPadding) << dpi << "B1";
        QTest::newRow("image resolution below 1: the image gives no page")
            << QStringList{"A pdf 1 Whole", "I png 1 Whole", "B pdf 1 Whole"} << int(NoPadding) << 0 << "A1 B1";

        // A has three pages and C one, so each is followed by a blank page; B's two pages need
        // none.
        QTest::newRow("blank padding after an odd file only")
            << QStringList{"A pdf 3 Whole", "B pdf 2 Whole", "C pdf 1 Whole"} << int(BlankPadding) << dpi
            << "A1 A2 A3 _ B1 B2 C1 _";
        QTest::newRow("blank padding after every turn of an odd mixing file")
            << QStringList{"A pdf 3 Mix every:1"} << int(BlankPadding) << dpi << "A1 _ A2 _ A3 _";
        // The range takes two pages, but padding looks at the file's five pages, which is odd, so
        // one blank follows.
        QTest::newRow("blank padding follows the file's page count, not the range's")
            << QStringList{"A pdf 5 Range:1-2"} << int(BlankPadding) << dpi << "A1 A2 _";
        QTest::newRow("no padding after a range naming no page")
            << QStringList{"A pdf 5 Range:9", "B pdf 2 Whole"} << int(BlankPadding) << dpi << "B1 B2";
        QTest::newRow("padding after every copy of a repeated odd file, never after images")
            << QStringList{"X pdf 2 Mix every:1", "R pdf 1 Repeat", "I png 1 Whole"} << int(BlankPadding) << dpi
            << "X1 R1 _ X2 R1 _ I1";
        // Both pages of the padding file follow each odd file: after A's three and after B's one.
        QTest::newRow("every page of a protected padding file")
            << QStringList{"A pdf 3 Whole", "B pdf 1 Whole"} << int(PdfPadding) << dpi
            << "A1 A2 A3 Pad1 Pad2 B1 Pad1 Pad2";
        QTest::newRow("padding file with a wrong password adds nothing")
            << QStringList{"A pdf 3 Whole"} << int(PdfPaddingWrongPassword) << dpi << "A1 A2 A3";
    }

    // Plans the list, checks the plan against the tokens, runs the worker on the same list and
    // options, then compares pages added, read-back texts, status messages and page sizes with
    // that one plan.
    void planAndOutputAgree()
    {
        QFETCH(QStringList, entries);
        QFETCH(int, padding);
        QFETCH(int, imageDpi);
        QFETCH(QString, expected);

        Fixture fixture;
        const MergeFileList list = fixture.list(entries);
        const MergeOptions options = fixture.options(padding, imageDpi);
        // Labels in list order, so plannedPage maps a label to the entry index the planner uses.
        QStringList labels;
        for (const QString& entry : entries)
            labels << parseEntry(entry).label;
        // SkipEmptyParts makes an empty expected string zero tokens, which selects the no-output
        // branch below.
        const QStringList tokens = expected.split(QLatin1Char(' '), Qt::SkipEmptyParts);

        OutputPlan expectedPlan;
        QStringList expectedTexts;
        for (const QString& token : tokens) {
            const PlannedPage page = plannedPage(token, labels);
            expectedPlan.append(page);
            // Image and blank pages are expected to read back no text, so they get empty strings
            // while every other page keeps its token.
            const bool image = page.entry >= 0 && parseEntry(entries[page.entry]).kind == QLatin1String("png");
            const bool blank = page.entry == PlannedPage::BlankPaddingPage;
            expectedTexts << (image || blank ? QString() : token);
        }

        // Comparing against expectedPlan afterwards shows planOutputPages clears this bogus entry
        // rather than appending after it.
        OutputPlan plan{{99, 99}}; // stale content must go
        const int planned = planOutputPages(list, options, plan);
        QCOMPARE(planned, plan.size());
        QCOMPARE(plan, expectedPlan);

        MergeJob job;
        job.items = list;
        job.options = options;
        job.outputPath = fixture.path(QStringLiteral("out.pdf"));
        // The worker gets the planned total so the "Merging file page" counter can be checked
        // against it below.
        job.totalPages = planned;
        MergeControl control;
        MergeWorker worker(job, control);
        QStringList statuses;
        // run() is called directly in this thread, so every status is appended to the captured
        // list before run returns.
        connect(&worker, &MergeWorker::statusChanged, this, [&](const QString& status) { statuses << status; });
        worker.run();

        QCOMPARE(worker.result().pagesAdded, planned);
        // An empty plan must report NothingAdded and leave no output file behind.
        if (tokens.isEmpty()) {
            QCOMPARE(worker.result().outcome, MergeOutcome::NothingAdded);
            QVERIFY(!QFile::exists(job.outputPath));
            return;
        }
        // WrittenWithProblems counts as success, since rows with locked, missing or unreadable
        // entries still write a file.
        QVERIFY2(worker.result().outcome == MergeOutcome::Written ||
                     worker.result().outcome == MergeOutcome::WrittenWithProblems,
                 qPrintable(worker.result().message));
        // Compared without blanks: the extraction may or may not keep the one between a label and its number.
        QStringList texts = testsupport::allPageTexts(job.outputPath);
        for (QString& text : texts)
            text.remove(QLatin1Char(' '));
        QCOMPARE(texts, expectedTexts);
        // The counter ends exactly on the planned total and never passes it.
        const QString last = mergingPageStatus(planned, planned);
        QVERIFY(statuses.contains(last));
        // In "Merging file page: N ..." the fourth blank-separated word, section 3, is the page
        // counter.
        for (const QString& status : statuses) {
            if (status.startsWith(QLatin1String("Merging file page: ")))
                QVERIFY2(status.section(QLatin1Char(' '), 3, 3).toInt() <= planned, qPrintable(status));
        }

        // Page sizes: images at 300 dots per inch are one point per pixel, blank padding is the default size.
        const QList<PageSize> sizes = pageSizes(job.outputPath);
        // One output page per expected token, in the same order as expectedPlan.
        QCOMPARE(sizes.size(), tokens.size());
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            const PlannedPage page = expectedPlan[i];
            if (page.entry == PlannedPage::BlankPaddingPage) {
                // 595 x 842 points is the A4 size; PDF pages taken from entries have no size
                // checked.
                QCOMPARE(qRound(sizes[i].width), 595);
                QCOMPARE(qRound(sizes[i].height), 842);
            } else if (page.entry >= 0 && parseEntry(entries[page.entry]).kind == QLatin1String("png")) {
                QCOMPARE(sizes[i].width, 60.0);
                QCOMPARE(sizes[i].height, 80.0);
            }
        }
    }

    void rangeTextNamesExactlyThePages_data()
    {
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QString>("text");
        QTest::newRow("rising run") << QList<int>{5, 6, 7} << "5-7";
        QTest::newRow("falling run") << QList<int>{8, 7} << "8-7";
        QTest::newRow("single") << QList<int>{3} << "3";
        // 3, 4, 5 form a rising run and 9, 8 a falling one; 10 follows 8, which is not adjacent,
        // so it stands alone.
        QTest::newRow("mixed") << QList<int>{1, 3, 4, 5, 9, 8, 10} << "1,3-5,9-8,10";
        // A repeated page is written as its own item instead of being merged into the run.
        QTest::newRow("repeats stay") << QList<int>{2, 2, 3} << "2,2-3";
    }

    void rangeTextNamesExactlyThePages()
    {
        QFETCH(QList<int>, pages);
        QFETCH(QString, text);
        QCOMPARE(rangeTextOf(pages), text);
        // Both sides go through normalizePageList with 20 as the page count, so the written text
        // must parse back to the same normalized pages.
        QCOMPARE(normalizePageList(parsePageRange(text, 20), 20),
                 normalizePageList(QList<int>(pages.begin(), pages.end()), 20));
    }

    void randomListsEndAndAgree()
    {
        // Lists drawn at random (fixed seed) from every method, odd turn sizes and cursors included: each must
        // end in the planner and in the worker, the two must give the same pages, and every entry that does not
        // repeat must give each of its pages exactly once.
        QRandomGenerator random(20261212);
        const QStringList methods{"Whole",
                                  "Range:3-1,2",
                                  "Range:-1",
                                  "Range:9",
                                  "Mix every:1",
                                  "Mix every:2",
                                  "Mix every:0",
                                  "Reverse mix every:1",
                                  "Reverse mix every:2-Reverse page",
                                  "Reverse mix every:0",
                                  "Repeat",
                                  "N/A"};
        for (int round = 0; round < 40; ++round) {
            Fixture fixture;
            QStringList entries;
            // One to five entries, labelled A, B, C and so on in order.
            const int count = 1 + int(random.bounded(5));
            for (int i = 0; i < count; ++i) {
                const QString label(QChar(u'A' + i));
                // A roll of 0 (one in ten) makes an image, 1 a locked PDF, and anything else a PDF
                // of one to five pages with a method drawn from the list above.
                const int roll = int(random.bounded(10));
                if (roll == 0)
                    entries << label + (random.bounded(2) ? QStringLiteral(" png 1 Repeat")
                                                          : QStringLiteral(" png 1 Whole"));
                else if (roll == 1)
                    entries << label + QStringLiteral(" locked 2 Whole");
                else
                    entries << QStringLiteral("%1 pdf %2 %3")
                                   .arg(label)
                                   .arg(1 + random.bounded(5))
                                   .arg(methods[int(random.bounded(int(methods.size())))]);
            }
            MergeFileList list = fixture.list(entries);
            // A cursor left beyond the document (the file shrank since the method was chosen) must not matter.
            for (MergeFileItem& item : list) {
                // About one item in four gets a cursor from -1 to 7, which can lie beyond a
                // document of at most five pages.
                if (random.bounded(4) == 0)
                    item.MixCursor = int(random.bounded(9)) - 1;
            }
            const MergeOptions options = fixture.options(random.bounded(2) ? BlankPadding : NoPadding, 300);
            const QString context = entries.join(QStringLiteral(" | "));

            OutputPlan plan;
            planOutputPages(list, options, plan);
            QStringList planned;
            QMap<int, QList<int>> pagesOf;
            // Builds the expected texts the same way as expectedTexts in planAndOutputAgree:
            // padding entries (negative) and images read back empty.
            for (const PlannedPage& page : plan) {
                if (page.entry < 0) {
                    planned << QString();
                    continue;
                }
                pagesOf[page.entry].append(page.page);
                const EntrySpec spec = parseEntry(entries[page.entry]);
                planned << (spec.kind == QLatin1String("png") ? QString() : spec.label + QString::number(page.page));
            }
            for (auto it = pagesOf.cbegin(); it != pagesOf.cend(); ++it) {
                const MergeFileItem& item = list.at(it.key());
                // Repeat entries and non-PDF entries are skipped, since they may give the same
                // page more than once.
                if (item.Method.Type == MergeMethodType::Repeat || !isPdfEntry(item))
                    continue;
                QList<int> sorted = it.value();
                std::sort(sorted.begin(), sorted.end());
                // After sorting, any adjacent equal pair is a page taken twice.
                QVERIFY2(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), qPrintable(context));
                // Only Whole, Mix and ReverseMix must stay within the file's page count; ranges
                // are checked for duplicates only.
                if (item.Method.Type == MergeMethodType::Whole || item.Method.Type == MergeMethodType::Mix ||
                    item.Method.Type == MergeMethodType::ReverseMix)
                    QVERIFY2(sorted.size() <= item.FilePageCount, qPrintable(context));
            }

            MergeJob job;
            job.items = list;
            job.options = options;
            job.outputPath = fixture.path(QStringLiteral("out.pdf"));
            job.totalPages = int(plan.size());
            MergeControl control;
            MergeWorker worker(job, control);
            worker.run();
            QVERIFY2(worker.result().pagesAdded == plan.size(), qPrintable(context));
            if (plan.isEmpty()) {
                QVERIFY2(worker.result().outcome == MergeOutcome::NothingAdded, qPrintable(context));
                // Nothing is written for an empty plan, so there are no texts to compare.
                continue;
            }
            QStringList texts = testsupport::allPageTexts(job.outputPath);
            for (QString& text : texts)
                text.remove(QLatin1Char(' '));
            // On mismatch the message shows the list, the planned texts and the read-back texts
            // side by side.
            QVERIFY2(texts == planned, qPrintable(context + QStringLiteral("\nplan:   ") + planned.join(u',') +
                                                  QStringLiteral("\noutput: ") + texts.join(u',')));
        }
    }

    // Only the last extension counts, in any letter case; a dot in a directory name is not an
    // extension.
    void pdfEntryIsToldByItsExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("pdf");
        QTest::newRow("lower") << "/a/b.pdf" << true;
        QTest::newRow("upper") << "/a/b.PDF" << true;
        QTest::newRow("image") << "/a/b.jpg" << false;
        QTest::newRow("pdf inside the name") << "/a/b.pdf.png" << false;
        QTest::newRow("no extension") << "/a.d/b" << false;
    }

    void pdfEntryIsToldByItsExtension()
    {
        QFETCH(QString, path);
        QFETCH(bool, pdf);
        MergeFileItem item;
        item.FilePath = path;
        QCOMPARE(isPdfEntry(item), pdf);
    }
};

QTEST_GUILESS_MAIN(TestSweeps)
#include "tst_sweeps.moc"
