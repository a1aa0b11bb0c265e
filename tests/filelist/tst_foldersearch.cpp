/*
 * Tests the folder search that fills a merge list from a directory tree. The filter holds an
 * optional name pattern before ';' and then comma-separated file patterns. The search walks one
 * folder at a time, runs each pattern in filter order, and reports the folder and every match to
 * an observer before probing and appending the match. A shared atomic flag stops the search and
 * takes out every entry it added. FolderSearchThread runs the same search on another thread and
 * sends its reports over a blocking queued connection, so each report is seen with the list
 * exactly as the search left it.
 */
#include "filelist/foldersearch.h"
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Same scoped switch as in the probe tests: the engine factory fails until the object goes out of
// scope.
struct EngineCreationFails
{
    EngineCreationFails() { PdfComponent::setCreationFailsForTesting(true); }
    ~EngineCreationFails() { PdfComponent::setCreationFailsForTesting(false); }
};

// One report as the one showing the search saw it: the text, and how long the list was at that moment.
using Report = QPair<QString, qsizetype>;

// Holds a reference to the list, so every report records the list's size at the moment of the
// report. m_onReport receives the running report count, which lets a test act at the k-th report,
// for example by setting the stop flag.
class RecordingObserver : public FolderSearchObserver
{
public:
    explicit RecordingObserver(const MergeFileList& list) : m_list(list) {}

    void searchProgress(const QString& text) override
    {
        m_reports << Report(text, m_list.size());
        if (m_onReport)
            m_onReport(m_reports.size());
    }
    // Records each folder in which the search could not get an engine.
    void searchEngineUnavailable(const QString& folder) override { m_unavailable << folder; }

    const MergeFileList& m_list;
    QList<Report> m_reports;
    QStringList m_unavailable;
    std::function<void(qsizetype)> m_onReport;
};

// Lives on the test's thread and takes the search thread's reports through blocking connections.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // With a blocking queued connection the search thread waits until onProgress has returned on
    // this object's thread. That keeps the list still while its size is read and lets requestStop
    // arrive before the next step. Reports are delivered only while this thread runs its event
    // loop.
    Receiver(FolderSearchThread& thread, const MergeFileList& list) : m_thread(thread), m_list(list)
    {
        connect(&thread, &FolderSearchThread::progress, this, &Receiver::onProgress, Qt::BlockingQueuedConnection);
    }

    QList<Report> m_reports;
    qsizetype m_stopAt = -1;
    qsizetype m_sizeAtStop = -1;
    std::function<void(qsizetype)> m_onReport;

public slots:
    void onProgress(const QString& text)
    {
        // The slot must run on the thread that owns the receiver, not on the search thread.
        QVERIFY(QThread::currentThread() == thread());
        m_reports << Report(text, m_list.size());
        // At the m_stopAt-th report the list size is noted and a stop is requested while the
        // search is still blocked on this report; -1 never matches.
        if (m_reports.size() == m_stopAt) {
            m_sizeAtStop = m_list.size();
            m_thread.requestStop();
        }
        if (m_onReport)
            m_onReport(m_reports.size());
    }

private:
    FolderSearchThread& m_thread;
    const MergeFileList& m_list;
};

} // namespace

class TestFolderSearch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The trailing separator makes mid(m_root.size()) yield paths relative to the root.
    QString m_root; // ends with a separator

    // One entry that is already there shows that the search only appends and leaves earlier
    // entries alone.
    MergeFileList startingList() const
    {
        MergeFileList list;
        MergeFileItem first;
        first.FileName = QStringLiteral("already there");
        first.FileNote = QStringLiteral("kept");
        list.append(first);
        return list;
    }

    // Starts at index 1 by default to skip the entry from startingList.
    QStringList relativePaths(const MergeFileList& list, qsizetype from = 1) const
    {
        QStringList paths;
        for (qsizetype i = from; i < list.size(); ++i)
            paths << list.at(i).FilePath.mid(m_root.size());
        return paths;
    }

private slots:
    // The tree has nested subfolders, Sub2 with a capital letter so it sorts among the lower-case
    // names, and a directory named folder.pdf. It also holds PDFs, JPEGs, PNG-encoded files under
    // several extensions, and text files.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.path() + QStringLiteral("/root/");
        const QImage picture = testsupport::quadrantPicture(8, 6);
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("sub/deeper")));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("Sub2")));
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("folder.pdf")));
        for (const char* name : {"a.pdf", "report1.pdf", "sub/x.pdf", "sub/report3.pdf"})
            QVERIFY(testsupport::writeNumberedPdf(m_root + QLatin1String(name), 2));
        for (const char* name : {"b.jpg", "c.jpeg"})
            QVERIFY(testsupport::writeJpeg(m_root + QLatin1String(name), picture));
        for (const char* name : {"B2.PNG", "report2.png", "sub/deeper/y.png", "Sub2/z.gif", "c.tif"})
            QVERIFY(picture.save(m_root + QLatin1String(name), "PNG")); // the content does not matter here
        // reportx.txt matches the name pattern report* but has an unsupported extension.
        for (const char* name : {"notes.txt", "reportx.txt"})
            QVERIFY(testsupport::writeBytes(m_root + QLatin1String(name), "text"));
    }

    // Matching covers the whole name and ignores case, accented capitals included. '?' takes
    // exactly one character, '*' takes any run including an empty one, brackets are plain
    // characters, and an empty pattern matches nothing.
    void patterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("extension") << "a.pdf" << "*.pdf" << true;
        QTest::newRow("without regard to case") << "A.PDF" << "*.pdf" << true;
        QTest::newRow("accented capitals") << "\u00c9T\u00c9.pdf" << "\u00e9t\u00e9.PDF" << true;
        QTest::newRow("whole name only") << "a.pdfx" << "*.pdf" << false;
        QTest::newRow("one character") << "a.pdf" << "?.pdf" << true;
        QTest::newRow("two characters for one") << "ab.pdf" << "?.pdf" << false;
        QTest::newRow("no character for one") << ".pdf" << "?.pdf" << false;
        // The emoji is two UTF-16 units but counts as the single character '?' asks for.
        QTest::newRow("character outside the basic plane") << "\U0001F4C4.png" << "?.png" << true;
        QTest::newRow("name pattern put in") << "report 2024.pdf" << "report*.pdf" << true;
        QTest::newRow("prefix required") << "my report.pdf" << "report*.pdf" << false;
        QTest::newRow("brackets are plain") << "a[1].pdf" << "a[1].pdf" << true;
        QTest::newRow("brackets are no class") << "a1.pdf" << "a[1].pdf" << false;
        // The second '*' has to stretch over "Yb", passing the last 'b', before 'c' can match.
        QTest::newRow("backtracking") << "aXbYbc" << "a*b*c" << true;
        QTest::newRow("runs out") << "ab" << "a*b*c" << false;
        QTest::newRow("star takes nothing") << "abc" << "abc*" << true;
        QTest::newRow("empty name, star") << "" << "*" << true;
        QTest::newRow("empty pattern") << "a" << "" << false;
    }

    void patterns()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(matchesFilePattern(name, pattern), matches);
    }

    void dialogTexts()
    {
        // Choice 0 returns the entry's text unchanged. Choice 1 gives the image patterns, and
        // choice 2 gives those plus *.pdf whatever text was passed. -1, a filter typed by hand,
        // passes the text through as written.
        QCOMPARE(folderFilterEntries(), (QStringList{"*.pdf", "(All Image Files)", "(All Supported Files)"}));
        QCOMPARE(folderFilterForChoice(0, QStringLiteral("*.pdf")), QStringLiteral("*.pdf"));
        // The image list names .jpeg, .jpe and .tif, yet the order rows show files with those
        // extensions are not added.
        QCOMPARE(folderFilterForChoice(1, QStringLiteral("(All Image Files)")),
                 QStringLiteral("*.bmp,*.jpg,*.gif,*.png,*.tiff,*.jpeg,*.jpe,*.tif"));
        QCOMPARE(folderFilterForChoice(2, QStringLiteral("edited")),
                 QStringLiteral("*.bmp,*.jpg,*.gif,*.png,*.tiff,*.jpeg,*.jpe,*.tif,*.pdf"));
        QCOMPARE(folderFilterForChoice(-1, QStringLiteral("report*;*.pdf")), QStringLiteral("report*;*.pdf"));
        QCOMPARE(folderSearchQuestion(QStringLiteral("(All Supported Files)"), QStringLiteral("/home/me/")),
                 QStringLiteral("Are you sure you want to search \"(All Supported Files)\" in \"/home/me/\" now?"));
    }

    // Results come pattern by pattern in filter order, sorted within a pattern regardless of case;
    // in the "*" row b.jpg comes before B2.PNG because '.' sorts before '2'. Each folder's files
    // come before its subfolders, which are walked depth first. folder.pdf is a directory yet
    // appears as an entry.
    void order_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("found");

        const QStringList supported{"b.jpg", "B2.PNG", "report2.png", "a.pdf", "folder.pdf", "report1.pdf"};
        QTest::newRow("all supported files: pattern by pattern")
            << QString(kFolderFilterSupported) << false << supported;
        QTest::newRow("all supported files, subfolders after their parent, depth first")
            << QString(kFolderFilterSupported) << true
            << supported + QStringList{"sub/report3.pdf", "sub/x.pdf", "sub/deeper/y.png", "Sub2/z.gif"};
        QTest::newRow("all image files drop .jpeg and .tif")
            << QString(kFolderFilterImages) << false << QStringList{"b.jpg", "B2.PNG", "report2.png"};
        // A file must match both the name pattern and one of the file patterns, so reportx.txt is
        // left out.
        QTest::newRow("name pattern before the patterns")
            << "report*;*.pdf,*.png" << false << QStringList{"report1.pdf", "report2.png"};
        QTest::newRow("name pattern in subfolders")
            << "report*;*.pdf,*.png" << true << QStringList{"report1.pdf", "report2.png", "sub/report3.pdf"};
        QTest::newRow("capital pattern") << "*.PNG" << false << QStringList{"B2.PNG", "report2.png"};
        QTest::newRow("question mark") << "?.pdf" << true << QStringList{"a.pdf", "sub/x.pdf"};
        QTest::newRow("everything, unsupported dropped")
            << "*" << false << QStringList{"a.pdf", "b.jpg", "B2.PNG", "folder.pdf", "report1.pdf", "report2.png"};
        // Blanks around patterns are trimmed. In the top folder the PDFs come before the JPEG
        // because *.pdf is listed first.
        QTest::newRow("blanks after commas")
            << "*.pdf, *.gif ,*.jpg" << true
            << QStringList{"a.pdf", "folder.pdf", "report1.pdf", "b.jpg", "sub/report3.pdf", "sub/x.pdf", "Sub2/z.gif"};
        QTest::newRow("blanks around the name pattern") << " report* ; *.png" << false << QStringList{"report2.png"};
        // Empty patterns between commas are skipped.
        QTest::newRow("empty patterns") << ",,*.jpg," << false << QStringList{"b.jpg"};
        QTest::newRow("empty filter") << "" << true << QStringList();
        // A name pattern with no file patterns after it finds nothing.
        QTest::newRow("name pattern alone") << "report*;" << true << QStringList();
        QTest::newRow("nothing matches") << "*.xyz" << true << QStringList();
    }

    void order()
    {
        QFETCH(QString, filter);
        QFETCH(bool, subfolders);
        QFETCH(QStringList, found);
        // The root is searched with and without its trailing separator; the relative paths match
        // only if the search puts exactly one separator between folder and name.
        for (const QString& folder : {m_root, m_root.chopped(1)}) {
            MergeFileList list = startingList();
            const std::atomic<bool> stop{false};
            // Passing no observer is allowed.
            QCOMPARE(::searchFolder({folder, filter, subfolders}, list, nullptr, stop), FolderSearchResult::Finished);
            QCOMPARE(list.at(0), startingList().at(0));
            QCOMPARE(relativePaths(list), found);
            for (qsizetype i = 1; i < list.size(); ++i) {
                QVERIFY(list.at(i).StateIcon >= 0);
                QCOMPARE(list.at(i).FileName, QFileInfo(list.at(i).FilePath).fileName());
            }
        }
    }

    // Before each file pattern the folder is reported, then each match. reportx.txt is reported
    // but not added: the size stays 1 at the next report.
    void progressNamesFolderBeforeEachPatternThenEachMatch()
    {
        MergeFileList list;
        RecordingObserver observer(list);
        const std::atomic<bool> stop{false};
        ::searchFolder({m_root, QStringLiteral("report*;*.pdf,*.txt,*.png"), false}, list, &observer, stop);
        // The size of the list at each report shows that a file is reported before it is probed and added.
        const QList<Report> expected{
            {m_root, 0}, {m_root + QStringLiteral("report1.pdf"), 0},
            {m_root, 1}, {m_root + QStringLiteral("reportx.txt"), 1},
            {m_root, 1}, {m_root + QStringLiteral("report2.png"), 1},
        };
        QCOMPARE(observer.m_reports, expected);
        // The list starts empty here; only report1.pdf and report2.png were added.
        QCOMPARE(list.size(), 2);
    }

    // A full search runs once to count its reports, and the data gets one row per report number.
    void stopRestoresTheList_data()
    {
        QTest::addColumn<int>("stopAt");
        // Every report of a full search is a point at which a stop can arrive.
        MergeFileList list;
        RecordingObserver observer(list);
        const std::atomic<bool> stop{false};
        ::searchFolder({m_root, QString(kFolderFilterSupported), true}, list, &observer, stop);
        QVERIFY(observer.m_reports.size() > 20);
        for (qsizetype k = 1; k <= observer.m_reports.size(); ++k)
            QTest::addRow("stop at report %lld", static_cast<long long>(k)) << int(k);
    }

    // Stopping from inside the k-th report must return Stopped after exactly k reports, with the
    // list back to its starting state.
    void stopRestoresTheList()
    {
        QFETCH(int, stopAt);
        MergeFileList list = startingList();
        const MergeFileList before = list;
        RecordingObserver observer(list);
        std::atomic<bool> stop{false};
        qsizetype sizeAtStop = -1;
        observer.m_onReport = [&](qsizetype count) {
            if (count == stopAt) {
                sizeAtStop = list.size();
                stop.store(true);
            }
        };
        QCOMPARE(::searchFolder({m_root, QString(kFolderFilterSupported), true}, list, &observer, stop),
                 FolderSearchResult::Stopped);
        // Nothing more was examined once the stop was seen, and what had been added is gone again.
        QCOMPARE(observer.m_reports.size(), qsizetype(stopAt));
        QVERIFY(list == before);
        // Past 20 reports some entries had been added before the stop, so the restore really
        // removed something.
        if (stopAt > 20)
            QVERIFY(sizeAtStop > before.size());
    }

    // failedIn lists the folders where the engine could not be made; reported lists every folder
    // and file the progress named. The root is "" and subfolders end with '/'.
    void engineUnavailable_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("failedIn");
        QTest::addColumn<QStringList>("reported");
        // A folder whose engine cannot be made ends its search there: no more patterns, no subfolders.
        QTest::newRow("in the top folder") << "*.pdf,*.jpg" << QStringList{""} << QStringList{""};
        // The engine is needed only where something matches, so the other folders are still
        // reported. Sub2/z.gif itself is never reported, because the failure comes before its
        // report.
        QTest::newRow("only where something matches")
            << "*.gif" << QStringList{"Sub2/"} << QStringList{"", "folder.pdf/", "sub/", "sub/deeper/", "Sub2/"};
        // A failure in sub/deeper ends the search of that folder only; Sub2 is still searched and
        // fails in turn.
        QTest::newRow("in each folder with matches") << "y.png,z.gif" << QStringList{"sub/deeper/", "Sub2/"}
                                                     << QStringList{"", "folder.pdf/", "sub/", "sub/deeper/", "Sub2/"};
    }

    void engineUnavailable()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, failedIn);
        QFETCH(QStringList, reported);
        MergeFileList list = startingList();
        RecordingObserver observer(list);
        const std::atomic<bool> stop{false};
        {
            EngineCreationFails fails;
            // Even with failures the search returns Finished and adds nothing.
            QCOMPARE(::searchFolder({m_root, filter, true}, list, &observer, stop), FolderSearchResult::Finished);
        }
        QVERIFY(list == startingList());
        QStringList failed;
        for (const QString& folder : observer.m_unavailable)
            failed << folder.mid(m_root.size());
        QCOMPARE(failed, failedIn);
        QStringList texts;
        for (const Report& report : observer.m_reports)
            texts << report.first.mid(m_root.size());
        // Each folder is reported once per pattern, so duplicates are removed before the folders
        // are compared.
        texts.removeDuplicates();
        QCOMPARE(texts, reported);
    }

    void linkBackIntoTheSearchIsNotFollowed()
    {
        const QString root = m_dir.path() + QStringLiteral("/looping/");
        QVERIFY(QDir().mkpath(root + QStringLiteral("inner")));
        QVERIFY(testsupport::writeNumberedPdf(root + QStringLiteral("a.pdf"), 1));
        // inner/loop links back to the root and inner/self to inner; following either would find
        // a.pdf again under another path.
        QVERIFY(QFile::link(root, root + QStringLiteral("inner/loop")));
        QVERIFY(QFile::link(root + QStringLiteral("inner"), root + QStringLiteral("inner/self")));
        MergeFileList list;
        const std::atomic<bool> stop{false};
        QCOMPARE(::searchFolder({root, QStringLiteral("*.pdf"), true}, list, nullptr, stop),
                 FolderSearchResult::Finished);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0).FilePath, root + QStringLiteral("a.pdf"));
    }

    void threadReportsSynchronously()
    {
        // The same reports, each seen with the list as the search left it, as when the search runs here.
        MergeFileList direct = startingList();
        RecordingObserver observer(direct);
        const std::atomic<bool> stop{false};
        ::searchFolder({m_root, QString(kFolderFilterSupported), true}, direct, &observer, stop);

        MergeFileList list = startingList();
        {
            // The thread fills the same list object from its own thread while the test thread
            // reads it in the receiver.
            FolderSearchThread thread({m_root, QString(kFolderFilterSupported), true}, list);
            Receiver receiver(thread, list);
            QSignalSpy finished(&thread, &QThread::finished);
            thread.start();
            // QSignalSpy::wait runs this thread's event loop, which delivers the blocking reports;
            // 20 seconds is the limit.
            QVERIFY(finished.wait(20000));
            QVERIFY(!thread.wasStopped());
            QCOMPARE(receiver.m_reports, observer.m_reports);
        }
        // Done with the search, the entries stay.
        QVERIFY(list.size() > 1);
        // After the thread object is gone the entries it added remain and match the direct search.
        QVERIFY(list == direct);
    }

    void destroyedMidSearch()
    {
        MergeFileList list = startingList();
        auto thread = std::make_unique<FolderSearchThread>(
            FolderSearchRequest{m_root, QString(kFolderFilterSupported), true}, list);
        Receiver receiver(*thread, list);
        qsizetype sizeThen = 0;
        // Goes away while the search waits on its next report to this thread.
        receiver.m_onReport = [&](qsizetype count) {
            if (count != 25)
                return;
            sizeThen = list.size();
            // The reset is queued, so it runs from the event loop after this slot returns, while
            // the search is working toward its next report.
            QMetaObject::invokeMethod(this, [&] { thread.reset(); }, Qt::QueuedConnection);
        };
        thread->start();
        QTRY_VERIFY(!thread);
        // Entries had been added before the thread was destroyed, so the equality check at the end
        // shows they were taken out.
        QVERIFY(sizeThen > 1);
        // At most one report gets past the 25th before the search ends.
        QVERIFY(receiver.m_reports.size() <= 26);
        QVERIFY(list == startingList());
    }

    void threadStopRestoresTheList_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::newRow("first report") << 1;
        QTest::newRow("midway") << 30;
        // Far more than a full search produces, so the search finishes before any stop.
        QTest::newRow("after the end") << 100000;
    }

    void threadStopRestoresTheList()
    {
        QFETCH(int, stopAt);
        MergeFileList list = startingList();
        const MergeFileList before = list;
        FolderSearchThread thread({m_root, QString(kFolderFilterSupported), true}, list);
        Receiver receiver(thread, list);
        receiver.m_stopAt = stopAt;
        QSignalSpy finished(&thread, &QThread::finished);
        thread.start();
        QVERIFY(finished.wait(20000));
        // When the search ran to its end, a stop requested afterwards must still remove its
        // entries and turn wasStopped true.
        if (receiver.m_stopAt > receiver.m_reports.size()) {
            // Found everything; a stop that comes now still takes the search's entries out.
            QVERIFY(list.size() > before.size());
            QVERIFY(!thread.wasStopped());
            thread.requestStop();
        } else {
            // Otherwise the search stopped right at the requested report.
            QCOMPARE(receiver.m_reports.size(), qsizetype(stopAt));
        }
        QVERIFY(thread.wasStopped());
        QVERIFY(list == before);
    }

    void stopAndWaitWhileTheSearchWaitsForUs()
    {
        // The search blocks on a report to this thread while this thread asks it to stop: no deadlock.
        MergeFileList list = startingList();
        FolderSearchThread thread({m_root, QString(kFolderFilterSupported), true}, list);
        Receiver receiver(thread, list);
        thread.start();
        // QTRY_VERIFY runs the event loop, so the first blocking report may already be waiting
        // when stopAndWait is called.
        QTRY_VERIFY(thread.isRunning());
        thread.stopAndWait();
        QVERIFY(thread.isFinished());
        QVERIFY(list == startingList());
    }
};

// The slots run under a QCoreApplication, whose event loop the thread tests use to receive
// reports.
QTEST_GUILESS_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
