// The worker's reporting, its results, pause, hold and stop, and what it leaves on disk.

#include "entryfixture.h"
#include "filelist/fileprobe.h"
#include "merge/mergecontrol.h"
#include "merge/mergeworker.h"
#include "merge/outputplan.h"
#include "pdf/pdfcomponent.h"
#include "platform/productinfo.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Writes a solid-colour PNG of the given pixel size to path and returns an entry that describes it
// as one accessible page marked with the image icon; the save's result is not checked, so a failed
// write shows up only later in the merge.
MergeFileItem imageEntry(const QString& path, int width, int height)
{
    // Every pixel gets the same colour so that a render can be checked at any point;
    // imagePageSizeFollowsResolution reads the page centre and compares it with darkMagenta.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkMagenta);
    picture.save(path, "PNG");
    MergeFileItem item;
    item.FilePath = path;
    item.FileName = QFileInfo(path).fileName();
    item.FilePageCount = 1;
    item.Accessible = true;
    item.StateIcon = MergeFileItem::IconImage;
    return item;
}

// Page texts without blanks: the extraction may or may not keep the blank between a label and its number.
QStringList compactTexts(const QString& path)
{
    // For example, a page whose text comes out as "a 1" and one that comes out as "a1" both end up
    // as "a1", so the lists can be compared with m_allPages.
    QStringList texts = testsupport::allPageTexts(path);
    for (QString& text : texts)
        text.remove(QLatin1Char(' '));
    return texts;
}

QStringList folderContents(const QString& folder)
{
    // Hidden and system files are listed as well, so a stray temporary or dot file left by the
    // worker changes the result; sorting by name lets two listings of the same folder compare
    // equal.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Opens the file with qpdf and reads one key of the trailer's /Info dictionary as UTF-8; an absent
// dictionary or key gives an empty string, while a file that qpdf cannot open throws out of
// processFile.
QString infoEntry(const QString& path, const char* key)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    return info.isDictionary() && info.hasKey(key) ? QString::fromStdString(info.getKey(key).getUTF8Value())
                                                   : QString();
}

// Turns every signal of one worker into a line of text in arrival order, so a test can compare the
// whole sequence; entry reports go to results instead of events.
struct Recorder
{
    QStringList events;
    QStringList results; // "index:text:icon"
    // Counts finished emissions; the tests expect exactly one per run, whatever the outcome.
    int finishedCount = 0;

    // With the default direct connection each lambda runs inside run() on the emitting thread, so
    // the lists are complete as soon as run() returns; the worker serves as the context object,
    // which ends the connections when the worker is destroyed.
    void attach(MergeWorker& worker, Qt::ConnectionType type = Qt::DirectConnection)
    {
        QObject::connect(
            &worker, &MergeWorker::captionChanged, &worker,
            [this](const QString& text) { events << QStringLiteral("caption ") + text; }, type);
        QObject::connect(
            &worker, &MergeWorker::statusChanged, &worker,
            [this](const QString& text) { events << QStringLiteral("status ") + text; }, type);
        QObject::connect(
            &worker, &MergeWorker::progressRangeChanged, &worker,
            [this](int low, int high) { events << QStringLiteral("range %1..%2").arg(low).arg(high); }, type);
        QObject::connect(
            &worker, &MergeWorker::progressChanged, &worker,
            [this](int value) { events << QStringLiteral("position %1").arg(value); }, type);
        // The three values are joined with colons, e.g. entry 0 merged with icon 1 gives "0:Merged
        // OK:1".
        QObject::connect(
            &worker, &MergeWorker::entryReported, &worker,
            [this](int index, const QString& text, int icon) {
                results << QStringLiteral("%1:%2:%3").arg(index).arg(text).arg(icon);
            },
            type);
        QObject::connect(
            &worker, &MergeWorker::finished, &worker, [this](const MergeResult&) { ++finishedCount; }, type);
    }
};

} // namespace

// Each private slot is one Qt Test case; a slot with a _data partner runs once for every row that
// partner adds.
class TestMergeWorker : public QObject
{
    Q_OBJECT

private:
    // A fresh folder with three numbered inputs: a (3 pages), b (2), c (1).
    MergeJob threeFileJob(QTemporaryDir& folder)
    {
        // With default options the planned total is 3 + 2 + 1 = 6 pages, and every page carries
        // its file's letter and number, e.g. "b2".
        MergeJob job;
        for (const auto& [name, pages] : {std::pair{"a", 3}, std::pair{"b", 2}, std::pair{"c", 1}}) {
            const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
            testsupport::writeNumberedPdf(file, pages, QString::fromLatin1(name));
            job.items.append(pdfEntry(file, pages));
        }
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        OutputPlan map;
        // Only the page total is kept; the plan filled into map is thrown away.
        job.totalPages = planOutputPages(job.items, job.options, map);
        return job;
    }

    // The compacted page texts that a threeFileJob output must show, in item order.
    const QStringList m_allPages{"a1", "a2", "a3", "b1", "b2", "c1"};

private slots:
    // Runs one merge of a single three-page file on this thread and checks the whole signal
    // sequence, the save's percent reports, the document's metadata and text, and that no file
    // beyond the output is left behind.
    void oneWholeFileReportsEachStep()
    {
        QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("in.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 3, QStringLiteral("in")));
        MergeJob job;
        job.items.append(pdfEntry(input, 3));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        job.totalPages = 3;
        MergeControl control;
        MergeWorker worker(job, control);
        Recorder recorder;
        recorder.attach(worker);
        worker.run();

        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QCOMPARE(worker.result().pagesAdded, 3);
        QCOMPARE(recorder.finishedCount, 1);
        QCOMPARE(recorder.results, QStringList{"0:Merged OK:1"});
        // The save reports how far it has written, in percent, up to the whole.
        const qsizetype saveStart = recorder.events.indexOf(QStringLiteral("range 0..100"));
        // The output is written once, after the options were applied: the save is the last step.
        const qsizetype saveEnd = recorder.events.size();
        // indexOf gives -1 when no percent range was announced, and 0 would mean the save came
        // first; both fail here, as does a range with no position report after it.
        QVERIFY(saveStart > 0 && saveEnd > saveStart + 1);
        // Starting below zero lets a first report of 0 pass the non-decreasing check.
        int previous = -1;
        for (qsizetype i = saveStart + 1; i < saveEnd; ++i) {
            QVERIFY(recorder.events.at(i).startsWith(QStringLiteral("position ")));
            // mid(9) skips "position ", which is nine characters long, so "position 42" gives 42.
            const int percent = recorder.events.at(i).mid(9).toInt();
            QVERIFY(percent >= previous && percent <= 100);
            previous = percent;
        }
        // The last report must be the whole file, 100 percent.
        QCOMPARE(previous, 100);
        // Cutting out the save's variable-length block leaves the fixed steps, which are compared
        // exactly below.
        recorder.events.remove(saveStart, saveEnd - saveStart);
        // The merge range is 0..3 for the three pages, with a single status line at 3 / 3; after
        // the saving status comes a second range, 0..6, which is walked one step at a time.
        const QStringList expectedEvents{
            "caption Merging files...",
            "range 0..3",
            "position 0",
            "status Merging file page: 3 / 3",
            "position 3",
            "status Saving file...",
            "range 0..6",
            "position 0",
            "position 1",
            "position 2",
            "position 3",
            "position 4",
            "position 5",
            "position 6",
        };
        QCOMPARE(recorder.events, expectedEvents);
        QCOMPARE(compactTexts(job.outputPath), (QStringList{"in1", "in2", "in3"}));
        // Both the creator and the producer entry must hold the product's creator text.
        QCOMPARE(infoEntry(job.outputPath, "/Creator"), ProductInfo::creatorText());
        QCOMPARE(infoEntry(job.outputPath, "/Producer"), ProductInfo::creatorText());
        QVERIFY(testsupport::qpdfCheckClean(job.outputPath));
        // Only the input and the output may remain; any temporary file from the save would appear
        // in this list.
        QCOMPARE(folderContents(folder.path()), (QStringList{"in.pdf", "out.pdf"}));
    }

    // Each row names the kinds of entries in list order, the image resolution, the expected
    // reports, the outcome and the pages written; e.g. good3, image, good1 gives 3 + 1 + 1 = 5
    // pages.
    void entryResults_data()
    {
        QTest::addColumn<QStringList>("kinds"); // good3, good1, corrupt, locked, missing, image
        QTest::addColumn<int>("imageDpi");
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("pages");

        // A merged image is reported with icon 7, the PDFs with icon 1.
        QTest::newRow("every entry merged")
            << QStringList{"good3", "image", "good1"} << 300
            << QStringList{"0:Merged OK:1", "1:Merged OK:7", "2:Merged OK:1"} << int(MergeOutcome::Written) << 5;
        // A failed entry is reported with icon 2 and its error text, and only the good file's
        // single page is written.
        QTest::newRow("a damaged file fails, the rest is written")
            << QStringList{"corrupt", "good1"} << 300
            << QStringList{"0:Merged failed! Error code :101 (unable to find trailer dictionary while recovering "
                           "damaged file):2",
                           "1:Merged OK:1"}
            << int(MergeOutcome::WrittenWithProblems) << 1;
        // The failing entry is last here, so a failure after a success must still be reported.
        QTest::newRow("a locked file fails, the rest is written")
            << QStringList{"good1", "locked"} << 300
            << QStringList{"0:Merged OK:1",
                           "1:Merged failed! Error code :102 (the file is locked: no password given opens it):2"}
            << int(MergeOutcome::WrittenWithProblems) << 1;
        // The good three-page file is still written after the failed first entry, hence 3 pages.
        QTest::newRow("a file gone since it was added fails")
            << QStringList{"missing", "good3"} << 300
            << QStringList{"0:Merged failed! Error code :101 (the file does not exist):2", "1:Merged OK:1"}
            << int(MergeOutcome::WrittenWithProblems) << 3;
        // A resolution of 0 must fail the image entry rather than give it a page.
        QTest::newRow("image at resolution 0 is a failure, not a success")
            << QStringList{"image", "good1"} << 0
            << QStringList{"0:Merged failed! Error code :103 (the image resolution 0 is below 1 dot per inch):2",
                           "1:Merged OK:1"}
            << int(MergeOutcome::WrittenWithProblems) << 1;
        // Neither entry adds a page, so nothing is written; -5 fails the same way 0 does.
        QTest::newRow("nothing added: no output, not a success")
            << QStringList{"corrupt", "image"} << -5
            << QStringList{"0:Merged failed! Error code :101 (unable to find trailer dictionary while recovering "
                           "damaged file):2",
                           "1:Merged failed! Error code :103 (the image resolution -5 is below 1 dot per inch):2"}
            << int(MergeOutcome::NothingAdded) << 0;
        // An empty list is also NothingAdded, with no reports and no pages.
        QTest::newRow("empty list") << QStringList{} << 300 << QStringList{} << int(MergeOutcome::NothingAdded) << 0;
    }

    // Builds the entries of a row in order, runs the merge on this thread, then checks the
    // reports, the outcome, the page count, the message and what is left in the folder.
    void entryResults()
    {
        QFETCH(QStringList, kinds);
        QFETCH(int, imageDpi);
        QFETCH(QStringList, results);
        QFETCH(int, outcome);
        QFETCH(int, pages);

        QTemporaryDir folder;
        MergeJob job;
        job.options.imageDpi = imageDpi;
        for (int i = 0; i < kinds.size(); ++i) {
            const QString kind = kinds[i];
            // The index in the name keeps two entries of the same kind apart, e.g. "0-good1.pdf"
            // and "1-good1.pdf".
            const QString file = folder.filePath(QStringLiteral("%1-%2.pdf").arg(i).arg(kind));
            if (kind == QLatin1String("good3") || kind == QLatin1String("good1")) {
                const int count = kind == QLatin1String("good3") ? 3 : 1;
                testsupport::writeNumberedPdf(file, count);
                job.items.append(pdfEntry(file, count));
            } else if (kind == QLatin1String("corrupt")) {
                // Writes a PDF header followed by text that is no PDF; the entry still claims 2
                // pages, so the failure comes from reading the file and not from its count.
                QFile damaged(file);
                QVERIFY(damaged.open(QIODevice::WriteOnly));
                damaged.write("%PDF-1.4\nthis is no PDF at all\n");
                damaged.close();
                job.items.append(pdfEntry(file, 2));
            } else if (kind == QLatin1String("locked")) {
                // The file itself is an ordinary two-page PDF; only the entry marks it as
                // inaccessible with a password and an unknown page count, and the expected report
                // is code 102.
                testsupport::writeNumberedPdf(file, 2);
                MergeFileItem item = pdfEntry(file, -1);
                item.Accessible = false;
                item.FilePassword = QStringLiteral("Locked");
                job.items.append(item);
            } else if (kind == QLatin1String("missing")) {
                // The path is never written, so the entry points at no file.
                job.items.append(pdfEntry(folder.filePath(QStringLiteral("gone.pdf")), 2));
            } else {
                // Any other kind is taken as an image, a 30 by 20 PNG named after its index.
                job.items.append(imageEntry(folder.filePath(QStringLiteral("%1.png").arg(i)), 30, 20));
            }
        }
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        // Taken after the inputs exist, so the only change a run may make is adding out.pdf.
        const QStringList before = folderContents(folder.path());

        MergeControl control;
        MergeWorker worker(job, control);
        Recorder recorder;
        recorder.attach(worker);
        worker.run();

        QCOMPARE(recorder.finishedCount, 1);
        QCOMPARE(recorder.results, results);
        QCOMPARE(int(worker.result().outcome), outcome);
        QCOMPARE(worker.result().pagesAdded, pages);
        // With nothing added the folder must be unchanged and the result must still explain why.
        if (outcome == int(MergeOutcome::NothingAdded)) {
            QVERIFY(!worker.result().message.isEmpty());
            QCOMPARE(folderContents(folder.path()), before);
        } else {
            // The output must hold exactly the pages that the result counts.
            QCOMPARE(testsupport::pageCount(job.outputPath), pages);
            QCOMPARE(folderContents(folder.path()), before + QStringList{"out.pdf"});
        }
        // A partly failed merge must also carry a message.
        if (outcome == int(MergeOutcome::WrittenWithProblems))
            QVERIFY(!worker.result().message.isEmpty());
    }

    // The rows fit a page size of pixels × 300 / dpi points, cut to a whole number and at least 1:
    // at 72 dpi, 80 × 300 / 72 = 333.3 gives 333, and at 100000 dpi, 60 × 300 / 100000 = 0.18
    // gives 1.
    void imagePageSizeFollowsResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("300: a point per pixel") << 300 << 60.0 << 80.0;
        QTest::newRow("150: twice as large") << 150 << 120.0 << 160.0;
        QTest::newRow("72: truncated") << 72 << 250.0 << 333.0;
        QTest::newRow("very high: at least one point") << 100000 << 1.0 << 1.0;
    }

    // Merges a single 60 by 80 pixel image at the row's resolution and checks the page's media box
    // and that the picture fills the page.
    void imagePageSizeFollowsResolution()
    {
        QFETCH(int, dpi);
        QFETCH(double, width);
        QFETCH(double, height);
        QTemporaryDir folder;
        MergeJob job;
        job.options.imageDpi = dpi;
        job.items.append(imageEntry(folder.filePath(QStringLiteral("p.png")), 60, 80));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        // One image entry gives one planned page.
        job.totalPages = 1;
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);

        QPDF pdf;
        pdf.processFile(QFile::encodeName(job.outputPath).constData());
        // The output must hold exactly one page, the image's.
        auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        QCOMPARE(pages.size(), size_t(1));
        const QPDFObjectHandle::Rectangle box = pages[0].getMediaBox().getArrayAsRectangle();
        // Exact comparisons are possible because the expected sizes are whole numbers.
        QCOMPARE(box.urx - box.llx, width);
        QCOMPARE(box.ury - box.lly, height);
        // The picture covers the page: its centre shows the image's colour, not white.
        const QImage shown = testsupport::renderPage(job.outputPath, 1, 72);
        // A null image means the page could not be rendered at all.
        QVERIFY(!shown.isNull());
        // The centre pixel is compared within 2 per channel to allow for rendering rounding; on
        // failure the colour's name is printed.
        const QColor centre(shown.pixel(shown.width() / 2, shown.height() / 2));
        const QColor picture(Qt::darkMagenta);
        QVERIFY2(qAbs(centre.red() - picture.red()) <= 2 && qAbs(centre.green() - picture.green()) <= 2 &&
                     qAbs(centre.blue() - picture.blue()) <= 2,
                 qPrintable(centre.name()));
    }

    // Requests a stop from the first entry's report and checks that no later entry is reported,
    // that the result says nothing was written, and that an earlier output file keeps its bytes.
    void stopDuringSweepsLeavesNothingBehind()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        // An earlier output must survive a stopped merge untouched.
        QVERIFY(testsupport::writeNumberedPdf(job.outputPath, 1, QStringLiteral("old")));
        // The old bytes are read before the run so that the file can be compared after it.
        const QByteArray oldOutput = [&] {
            QFile file(job.outputPath);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        // This listing already contains out.pdf, so the check afterwards shows that no file was
        // added or removed.
        const QStringList before = folderContents(folder.path());

        MergeControl control;
        MergeWorker worker(job, control);
        Recorder recorder;
        recorder.attach(worker);
        // Connected after the recorder, so Qt calls it after the recorder has stored report 0;
        // run() is called on the worker's own thread, so this call is direct and the stop is set
        // before the worker goes on.
        connect(&worker, &MergeWorker::entryReported, &worker, [&](int index) {
            if (index == 0)
                control.requestStop();
        });
        worker.run();

        QCOMPARE(worker.result().outcome, MergeOutcome::Stopped);
        QCOMPARE(worker.result().message, QStringLiteral("Merge stopped. No output was written."));
        QCOMPARE(recorder.results, QStringList{"0:Merged OK:1"}); // merged before the stop, and nothing after
        QCOMPARE(recorder.finishedCount, 1);
        QCOMPARE(folderContents(folder.path()), before);
        QFile file(job.outputPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), oldOutput);
    }

    // Requests a stop at the first percent report of the save and counts the reports that arrive
    // once a stop is already set: the first report sets it and counts 0, the next counts 1, and a
    // third would make the count 2.
    void stopWhileSavingLeavesNothingBehind()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        const QStringList before = folderContents(folder.path());
        MergeControl control;
        MergeWorker worker(job, control);
        // Set while the latest range ends at 100, the save's percent range in
        // oneWholeFileReportsEachStep.
        bool saving = false;
        int reportsAfterStop = 0;
        // Any other range clears the flag again, so reports from the other steps are ignored.
        connect(&worker, &MergeWorker::progressRangeChanged, &worker,
                [&](int, int maximum) { saving = maximum == 100; });
        connect(&worker, &MergeWorker::progressChanged, &worker, [&](int) {
            if (!saving)
                return;
            if (control.stopRequested())
                ++reportsAfterStop;
            control.requestStop();
        });
        // Both lambdas run directly inside run(), on this thread.
        worker.run();

        QCOMPARE(worker.result().outcome, MergeOutcome::Stopped);
        // The save began, and ended at its first report rather than running to its end.
        QCOMPARE(reportsAfterStop, 1);
        // A stopped save must leave neither the output nor a temporary file behind.
        QCOMPARE(folderContents(folder.path()), before);
    }

    // Positions inside the 0..6 range: its start, its middle and its end.
    void stopBetweenPassesLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("position");
        QTest::newRow("before the first pass") << 0;
        QTest::newRow("between passes") << 3;
        QTest::newRow("after the last pass, before the output is written") << 6;
    }

    // Requests the stop at the row's position while the latest range ends at 6; any such range
    // takes part, and the outcome must be Stopped with the folder unchanged.
    void stopBetweenPassesLeavesNothingBehind()
    {
        QFETCH(int, position);
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        const QStringList before = folderContents(folder.path());

        MergeControl control;
        MergeWorker worker(job, control);
        bool inPasses = false;
        // Under threeFileJob 6 is the planned page total, the 3 + 2 + 1 pages.
        connect(&worker, &MergeWorker::progressRangeChanged, &worker, [&](int, int high) { inPasses = high == 6; });
        connect(&worker, &MergeWorker::progressChanged, &worker, [&](int value) {
            if (inPasses && value == position)
                control.requestStop();
        });
        worker.run();

        QCOMPARE(worker.result().outcome, MergeOutcome::Stopped);
        QCOMPARE(folderContents(folder.path()), before);
    }

    // Pauses the worker from inside its first entry report, waits on this thread until the worker
    // is waiting, then resumes it, and expects the merge to finish with every page.
    void pauseHoldsTheWorkerUntilResume()
    {
        QTemporaryDir folder;
        const MergeJob job = threeFileJob(folder);
        MergeControl control;
        MergeWorker worker(job, control);
        // Atomic because the worker thread increments it while this thread reads it.
        std::atomic<int> reported{0};
        connect(
            &worker, &MergeWorker::entryReported, &worker,
            [&] {
                if (++reported == 1)
                    control.pause();
            },
            Qt::DirectConnection);
        std::thread thread([&] { worker.run(); });

        // Waits at most 60 seconds; the results are only stored here and checked after the join,
        // because a failed QVERIFY returns at once, and destroying a thread that was never joined
        // ends the program.
        const bool waits = control.waitUntilWorkerWaits(60s);
        // Sampled before resume(), so these values show the state while paused.
        const int reportedWhilePaused = reported;
        const bool paused = control.isPaused();
        control.resume();
        thread.join();

        // The checks come only after the thread has ended.
        QVERIFY(waits);
        QVERIFY(paused);
        QCOMPARE(reportedWhilePaused, 1);
        QCOMPARE(reported.load(), 3);
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QCOMPARE(compactTexts(job.outputPath), m_allPages);
    }

    // The same stop is tried against a plain pause and against a hold.
    void stopWhilePausedOrHeldEndsPromptly_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::newRow("paused") << false;
        QTest::newRow("held by a stop question") << true;
    }

    // Parks the worker after its first report, by a pause or a hold, then requests a stop without
    // resuming; run() must return with no further report and nothing written.
    void stopWhilePausedOrHeldEndsPromptly()
    {
        QFETCH(bool, hold);
        QTemporaryDir folder;
        const MergeJob job = threeFileJob(folder);
        const QStringList before = folderContents(folder.path());
        MergeControl control;
        MergeWorker worker(job, control);
        std::atomic<int> reported{0};
        connect(
            &worker, &MergeWorker::entryReported, &worker,
            [&] {
                // Counts every report; the first one also parks the worker, by hold or by pause as
                // the row chooses.
                if (++reported == 1)
                    hold ? control.hold() : control.pause();
            },
            Qt::DirectConnection);
        std::thread thread([&] { worker.run(); });
        const bool waits = control.waitUntilWorkerWaits(60s);
        // No resume or release is given: the stop alone must free the waiting worker.
        control.requestStop();
        // Joined before any check, for the same reason as in pauseHoldsTheWorkerUntilResume.
        thread.join();

        QVERIFY(waits);
        QCOMPARE(reported.load(), 1);
        QCOMPARE(worker.result().outcome, MergeOutcome::Stopped);
        QCOMPARE(folderContents(folder.path()), before);
    }

    void holdOutlastsResume()
    {
        // A stop question holds the worker even if the pause is lifted meanwhile; the release lets it go on.
        MergeControl control;
        // Both a pause and a hold are set before the checkpoint is reached.
        control.pause();
        control.hold();
        std::atomic<bool> passed{false};
        // checkpoint() blocks while the worker is parked; its result is true when the worker may
        // go on, and false after a stop, as the end of this test shows.
        std::thread thread([&] { passed = control.checkpoint(); });
        QVERIFY(control.waitUntilWorkerWaits(60s));
        // Lifting the pause alone must not free a held worker.
        control.resume();
        // Still waiting, because the hold remains.
        QVERIFY(control.workerWaits());
        // The release removes the hold, and with no pause left the checkpoint returns true.
        control.release();
        thread.join();
        QVERIFY(passed.load());
        // Once the checkpoint has returned, the control must no longer report a waiting worker.
        QVERIFY(!control.workerWaits());
        // Unmatched releases do not make later holds ineffective.
        control.release();
        // This hold comes after a release that had no hold to match, yet it must still park the
        // next checkpoint.
        control.hold();
        // passed is still true from the first thread, so false afterwards can only come from this
        // checkpoint.
        std::thread second([&] { passed = control.checkpoint(); });
        QVERIFY(control.waitUntilWorkerWaits(60s));
        // Stopping a held checkpoint makes it return false.
        control.requestStop();
        second.join();
        QVERIFY(!passed.load());
    }

    // A file saved again after it was added gives the pages it has now, whichever way it is taken: none of them
    // is lost because the list still counted the old ones.
    void fileReplacedAfterItWasProbed_data()
    {
        // The entry is made for a three-page file, pages O1 to O3, which is then replaced by a
        // five-page file, N1 to N5.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("pages");
        // Taken whole, all five new pages come out in order.
        QTest::newRow("whole") << "Whole" << QStringList{"N1", "N2", "N3", "N4", "N5"};
        // With this method the single file's pages come out in reverse, all five of them.
        QTest::newRow("reverse mix") << "Reverse mix every:2" << QStringList{"N5", "N4", "N3", "N2", "N1"};
    }

    // The entry still records 3 pages, but the output must show every page the file has at the
    // time of the merge.
    void fileReplacedAfterItWasProbed()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, pages);
        QTemporaryDir folder;
        const QString input = folder.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 3, QStringLiteral("O")));
        MergeJob job;
        // The third argument sets the entry's merge method.
        job.items.append(pdfEntry(input, 3, method));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        const QString replacement = folder.filePath(QStringLiteral("new.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(replacement, 5, QStringLiteral("N")));
        // QFile::rename does not overwrite an existing file, so the old one is removed first.
        QVERIFY(QFile::remove(input) && QFile::rename(replacement, input));

        MergeControl control;
        MergeWorker worker(job, control);
        Recorder recorder;
        recorder.attach(worker);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QCOMPARE(compactTexts(job.outputPath), pages);
    }

    // The output path is one of the inputs; the result must hold all six pages, and no temporary
    // file may be left next to it.
    void outputMayBeAnInput()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        // Uses b.pdf, the second item, which is also read during the merge.
        job.outputPath = job.items.at(1).FilePath; // b.pdf, read while it is being replaced
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        QCOMPARE(compactTexts(job.outputPath), m_allPages);
        // out.pdf is not in the list: the merge wrote only to b.pdf.
        QCOMPARE(folderContents(folder.path()), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
    }

    // Gives an existing output file a chosen set of permissions and expects the merge to replace
    // its content while keeping them.
    void replacedOutputKeepsItsPermissions()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        QVERIFY(testsupport::writeNumberedPdf(job.outputPath, 1, QStringLiteral("old")));
        // Owner read and write plus group read, a set no default is likely to match.
        const QFile::Permissions chosen = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(job.outputPath, chosen));
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        // The user flags are masked out because Qt gives them for the current user, who owns the
        // file here; the remaining flags must equal the chosen set.
        QCOMPARE(QFile::permissions(job.outputPath) & ~(QFile::ReadUser | QFile::WriteUser), chosen);
        QCOMPARE(compactTexts(job.outputPath), m_allPages);
    }

    // Makes the output path a link to another file and expects the merge to leave the link in
    // place and write the pages into the file it points to.
    void outputThroughALinkReplacesTheLinkedFile()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        const QString target = folder.filePath(QStringLiteral("real.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(target, 1, QStringLiteral("old")));
        // QFile::link makes out.pdf point at real.pdf.
        QVERIFY(QFile::link(target, job.outputPath));
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        // The link must still be a link after the merge, not a plain file put in its place.
        QVERIFY(QFileInfo(job.outputPath).isSymLink());
        QCOMPARE(compactTexts(target), m_allPages);
        QCOMPARE(folderContents(folder.path()), (QStringList{"a.pdf", "b.pdf", "c.pdf", "out.pdf", "real.pdf"}));
    }

    // Names that are long, go beyond ASCII, or hold blanks and no extension must all be written as
    // given.
    void unusualOutputNamesAreWritten_data()
    {
        QTest::addColumn<QString>("name");
        // 251 letters plus ".pdf" makes 255 characters, all ASCII.
        QTest::newRow("the longest name") << QString(251, QLatin1Char('n')) + QStringLiteral(".pdf"); // 255 bytes
        QTest::newRow("letters beyond ASCII") << QStringLiteral("Résumé – 履歴書 ü.pdf");
        // The expected listing holds this name as it is, so the worker adds no extension of its
        // own.
        QTest::newRow("blanks and no extension's dot") << QStringLiteral("merged output");
    }

    void unusualOutputNamesAreWritten()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        // The worker is given the name unchanged; ensurePdfExtension is tested separately at the
        // end.
        job.outputPath = folder.filePath(name);
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        // On failure the worker's message is printed.
        QVERIFY2(worker.result().outcome == MergeOutcome::Written, qPrintable(worker.result().message));
        QCOMPARE(compactTexts(job.outputPath), m_allPages);
        QStringList expected{"a.pdf", "b.pdf", "c.pdf", name};
        QStringList found = folderContents(folder.path());
        // Both lists are sorted the same way, so the order QDir gives the non-ASCII name does not
        // matter.
        expected.sort();
        found.sort();
        QCOMPARE(found, expected);
    }

    // Writes into a folder that does not exist: the merge must fail, name the folder in its
    // message, still emit finished once, and create no file.
    void unwritableOutputFolderFails()
    {
        QTemporaryDir folder;
        MergeJob job = threeFileJob(folder);
        // "no such folder" is never created in the temporary folder.
        job.outputPath = folder.filePath(QStringLiteral("no such folder/out.pdf"));
        MergeControl control;
        MergeWorker worker(job, control);
        Recorder recorder;
        recorder.attach(worker);
        worker.run();
        QCOMPARE(worker.result().outcome, MergeOutcome::Failed);
        // The message must contain the folder's name.
        QVERIFY(worker.result().message.contains(QStringLiteral("no such folder")));
        QCOMPARE(recorder.finishedCount, 1);
        QVERIFY(!QFile::exists(job.outputPath));
    }

    // The receiver lives on this thread while run() emits from another, so the reports are queued
    // and delivered only when this thread runs its event loop.
    void workerOnItsOwnThreadReportsThroughQueuedSignals()
    {
        // As the desktop program uses it: the worker runs on a thread of its own, the receiver on this one.
        QTemporaryDir folder;
        // The job is built before the thread starts and is not changed afterwards.
        const MergeJob job = threeFileJob(folder);
        MergeControl control;
        MergeWorker worker(job, control);
        QObject receiver;
        Recorder recorder;
        MergeResult received;
        // With the receiver as context and no connection type given, Qt queues the call because
        // the emitter's thread differs from the receiver's.
        connect(&worker, &MergeWorker::entryReported, &receiver, [&](int index, const QString& text, int icon) {
            recorder.results << QStringLiteral("%1:%2:%3").arg(index).arg(text).arg(icon);
        });
        // Stores the result as delivered through the queue.
        connect(&worker, &MergeWorker::finished, &receiver, [&](const MergeResult& result) { received = result; });
        std::thread thread([&] { worker.run(); });
        // Runs this thread's event loop until the queued finished report arrives, for at most
        // 60000 ms.
        QTRY_COMPARE_WITH_TIMEOUT(int(received.outcome), int(MergeOutcome::Written), 60000);
        // Joined after the result arrived.
        thread.join();
        QCOMPARE(recorder.results, (QStringList{"0:Merged OK:1", "1:Merged OK:1", "2:Merged OK:1"}));
        QCOMPARE(received.pagesAdded, 6);
    }

    // Probes two files with one engine that keeps its parses, replaces the second file afterwards,
    // then merges with that same engine; the output must show the new file's pages and not the
    // probed ones.
    void probedParsesServeTheMergeUnlessAFileChanged()
    {
        // As the command line runs a merge: the engine that probed the entries, keeping its parses, merges them.
        QTemporaryDir folder;
        MergeJob job;
        // The engine is shared between the probing here and the job below.
        auto engine = std::shared_ptr<PdfComponent>(PdfComponent::create());
        // Makes the engine keep its parses from probing for use when loading.
        engine->keepParsesForLoading(true);
        for (const char* name : {"a", "b"}) {
            const QString file = folder.filePath(QString::fromLatin1(name) + QStringLiteral(".pdf"));
            QVERIFY(testsupport::writeNumberedPdf(file, 2, QString::fromLatin1(name)));
            MergeFileItem item;
            // The probe must report 1 for each of the two readable files.
            QCOMPARE(probeFile(QString(), file, item, *engine), 1);
            // Done for each probed item before it is added to the job.
            item.resetMixCursor();
            job.items.append(item);
        }
        // b is replaced after it was probed: the merge must take the new file, as it would have without the
        // probe's parse.
        const QString replacement = folder.filePath(QStringLiteral("new.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(replacement, 3, QStringLiteral("n")));
        QVERIFY(QFile::remove(job.items[1].FilePath));
        // b.pdf now holds three pages, n1 to n3, while its item still records the two pages probed
        // earlier.
        QVERIFY(QFile::rename(replacement, job.items[1].FilePath));

        job.engine = engine;
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        OutputPlan map;
        // Planned from the items as probed, so this total counts the old two pages of b.
        job.totalPages = planOutputPages(job.items, job.options, map);
        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();

        // The merge must be written; the check below shows it used the replaced b.
        QCOMPARE(worker.result().outcome, MergeOutcome::Written);
        // The changed file is probed again and merged whole: none of the old file's pages.
        QCOMPARE(compactTexts(job.outputPath), (QStringList{"a1", "a2", "n1", "n2", "n3"}));
    }

    void passesWorkOnTheSavedFile_data()
    {
        QTest::addColumn<QString>("secondMethod");
        QTest::addColumn<QStringList>("bookmarks"); // "title@page"
        QTest::addColumn<QStringList>("texts");
        // Bookmarks point at the first page each file really gave: a gives only its page 2, then a blank page
        // because it has 3 pages.
        QTest::newRow("whole files get bookmarks")
            << "Whole" << QStringList{"a@1", "b@3"} << QStringList{"a2", "", "b1", "b2"};
        // b is mixed here, so no bookmarks are made, while the pages are the same as taken whole.
        QTest::newRow("no bookmarks when a file mixes")
            << "Mix every:1" << QStringList{} << QStringList{"a2", "", "b1", "b2"};
    }

    // Merges with padding, bookmarks, a title and an open password, then checks that the output
    // written is the result of all these steps: the blank page, the bookmark targets, the title
    // and the password.
    void passesWorkOnTheSavedFile()
    {
        QFETCH(QString, secondMethod);
        QFETCH(QStringList, bookmarks);
        QFETCH(QStringList, texts);
        QTemporaryDir folder;
        MergeJob job;
        testsupport::writeNumberedPdf(folder.filePath(QStringLiteral("a.pdf")), 3, QStringLiteral("a"));
        testsupport::writeNumberedPdf(folder.filePath(QStringLiteral("b.pdf")), 2, QStringLiteral("b"));
        job.items.append(pdfEntry(folder.filePath(QStringLiteral("a.pdf")), 3, QStringLiteral("Range:2")));
        job.items.append(pdfEntry(folder.filePath(QStringLiteral("b.pdf")), 2, secondMethod));
        job.outputPath = folder.filePath(QStringLiteral("out.pdf"));
        // Pads a file that gives an odd number of pages with a blank page; a gives one page, which
        // is why "" follows "a2".
        job.options.padOddDocuments = true;
        job.options.createBookmarks = true;
        job.options.namePdfWithoutBookmarks = true;
        // The expected bookmark titles are "a" and "b", with no ".pdf".
        job.options.stripPdfExtension = true;
        job.options.title = QStringLiteral("Merged title");
        // The last pass protects the file with an open password: the output must be that file as it is.
        job.options.addSecurity = true;
        // With an open password the output can only be read with that password.
        job.options.requireOpenPassword = true;
        job.options.openPassword = QStringLiteral("open sesame");
        OutputPlan map;
        // The plan is made with the same options the worker uses.
        job.totalPages = planOutputPages(job.items, job.options, map);

        MergeControl control;
        MergeWorker worker(job, control);
        worker.run();
        QVERIFY2(worker.result().outcome == MergeOutcome::Written, qPrintable(worker.result().message));
        // Only the inputs and the protected output may remain.
        QCOMPARE(folderContents(folder.path()), (QStringList{"a.pdf", "b.pdf", "out.pdf"}));

        QCOMPARE(testsupport::pageCount(job.outputPath), -1); // no way in without the password
        // Read with the password; the blanks are removed as in compactTexts.
        QStringList shown = testsupport::allPageTexts(job.outputPath, job.options.openPassword);
        for (QString& text : shown)
            text.remove(QLatin1Char(' '));
        QCOMPARE(shown, texts);

        QPDF pdf;
        // qpdf opens the file with the same password to read its title and outlines.
        pdf.processFile(QFile::encodeName(job.outputPath).constData(), "open sesame");
        QCOMPARE(QString::fromStdString(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value()),
                 job.options.title);
        QPDFOutlineDocumentHelper outlines(pdf);
        QStringList found;
        const auto pages = QPDFPageDocumentHelper(pdf).getAllPages();
        // Each top-level bookmark is turned into "title@page", where the page is the 1-based
        // position of its target page, found by comparing object ids; 0 means no page matched.
        for (QPDFOutlineObjectHelper& outline : outlines.getTopLevelOutlines()) {
            QPDFObjectHandle target = outline.getDestPage();
            int number = 0;
            for (size_t i = 0; i < pages.size(); ++i) {
                if (pages[i].getObjectHandle().getObjGen() == target.getObjGen())
                    number = int(i) + 1;
            }
            // E.g. a bookmark "b" pointing at the third page gives "b@3".
            found << QString::fromStdString(outline.getTitle()) + QLatin1Char('@') + QString::number(number);
        }
        QCOMPARE(found, bookmarks);
    }

    // The rows show an extension of "pdf" in any case being kept, and ".pdf" added to any other
    // name; only the file name counts, not a dot in a folder's name.
    void outputPathGetsPdfExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("upper-case extension kept") << "/out/a.PDF" << "/out/a.PDF";
        QTest::newRow("no extension") << "/out/a" << "/out/a.pdf";
        // Another extension is kept, with ".pdf" added after it.
        QTest::newRow("other extension") << "/out/a.txt" << "/out/a.txt.pdf";
        QTest::newRow("dot in a folder name") << "/out.d/a" << "/out.d/a.pdf";
    }

    // Calls ensurePdfExtension on the path alone, without a merge.
    void outputPathGetsPdfExtension()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // Only the path text is compared.
        QCOMPARE(ensurePdfExtension(path), expected);
    }
};

// Builds a QCoreApplication, whose event loop this thread runs in QTRY_COMPARE_WITH_TIMEOUT to
// deliver the queued reports.
QTEST_GUILESS_MAIN(TestMergeWorker)
#include "tst_mergeworker.moc"
