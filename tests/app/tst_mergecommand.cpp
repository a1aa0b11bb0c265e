/*
 * Tests of the merge command, run end to end through a WindowHarness. Files are probed into
 * MergeFileItems the way adding them does, the harness opens the window with them, and scripted
 * prompts answer each question in the order it is asked. Afterwards the tests check the questions
 * asked, the row notes and images, the selection, stray files and the pages written. ProgressHook
 * catches each progress dialog as it is shown, and afterReports holds its worker after a set
 * number of reports and then runs a step on the interface thread, so pause, stop and close act at
 * a known point. WatchingPrompts records state when the cancel question comes, and
 * ThreadlessProgress makes the worker thread fail to start.
 */
#include "app/filelistmodel.h"
#include "app/mergeprogressdialog.h"
#include "app/passworddialog.h"
#include "controls/filetableview.h"
#include "controls/iconbutton.h"
#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "merge/mergeworker.h"
#include "pdf/pdfcomponent.h"
#include "support/formfixtures.h"
#include "support/imagefixtures.h"
#include "support/pagefixtures.h"
#include "support/pdffixtures.h"
#include "windowharness.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QtTest>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <atomic>

using namespace apptest;

namespace {

// Prompt texts compared exactly by the tests below, so a change of wording in the application must
// be made here too.
const QString kLocked = QStringLiteral("This file is locked. Do you want to enter its password now?");
const QString kCancelQuestion = QStringLiteral("Do you want to cancel the process?");
const QString kCancelled = QStringLiteral("Merge stopped. No output was written.");
const QString kOpenFolder = QStringLiteral("Do you want to open the folder of the output?");
// Built from kOpenFolder, so a finished merge's message always ends with the question about
// opening the output folder.
const QString kFinished = QStringLiteral("The merge finished.\n\n") + kOpenFolder;
const QString kStopping = QStringLiteral("Stopping process, please wait...");

// A page spec with only its text set; every other field keeps its default.
testsupport::PageSpec page(const QString& text)
{
    testsupport::PageSpec spec;
    spec.text = text;
    return spec;
}

// Probes each file as adding it does and gives it a method.
QList<MergeFileItem> probed(const QStringList& paths, const QList<MergeMethod>& methods = {})
{
    QList<MergeFileItem> items;
    // One PdfComponent is created per call and shared by every probe in it.
    auto pdf = PdfComponent::create();
    for (qsizetype i = 0; i < paths.size(); ++i) {
        MergeFileItem item;
        // value(i) gives a default MergeMethod when the list is shorter than paths, so the default
        // empty list leaves every entry with the default method.
        item.Method = methods.value(i);
        probeFile(QString(), paths.at(i), item, *pdf);
        // Each item is probed and then reset before it is appended, so the list holds items in the
        // same order as paths.
        item.resetMixCursor();
        items.append(item);
    }
    return items;
}

// count PDFs of `pages` pages each, page j of file i reading "F<i> <j>".
QStringList numberedPdfs(const QString& folder, int count, int pages)
{
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        // Names run f1.pdf, f2.pdf, ...; for example count 2 and pages 3 give f1.pdf with pages
        // "F1 1" to "F1 3" and f2.pdf with "F2 1" to "F2 3".
        const QString path = QDir(folder).filePath(QStringLiteral("f%1.pdf").arg(i));
        // A write failure only warns, and the path is still returned, so the test fails later at
        // whatever reads the file.
        if (!testsupport::writeNumberedPdf(path, pages, QStringLiteral("F%1").arg(i)))
            qWarning("cannot write %s", qPrintable(path));
        paths.append(path);
    }
    return paths;
}

// One FileNote per entry in list order; an empty string stands for an entry with no note yet.
QStringList notes(const MergeFileList& list)
{
    QStringList result;
    for (const MergeFileItem& item : list)
        result.append(item.FileNote);
    return result;
}

// The worker's report and the interface's showing of it travel separately: on a busy machine the hook that
// holds the worker can run before the interface has shown the report that triggered it.
bool waitForNotes(const MergeFileList& list, int count)
{
    // Counts entries whose note is no longer empty, for example 5 entries with 3 empty notes count
    // as 2. It returns false after 10 seconds, which callers turn into a failure with QVERIFY.
    return QTest::qWaitFor([&] { return int(list.size()) - int(notes(list).count(QString())) >= count; }, 10000);
}

// The row image each row shows, as the StateIcon value whose picture it is (-1 when none matches).
QList<int> rowImages(MainView* view)
{
    QList<int> images;
    FileListModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The icon the model shows in column 0, compared by cache key, so the check relies on
        // stateIcon returning the same QIcon object each time for a given value.
        const QIcon shown = model->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        int found = -1;
        // Every value from 0 up to IconImageMerged is tried; when several match, the last one
        // wins.
        for (int icon = 0; icon <= MergeFileItem::IconImageMerged; ++icon) {
            if (FileListModel::stateIcon(icon).cacheKey() == shown.cacheKey())
                found = icon;
        }
        images.append(found);
    }
    return images;
}

// Prompt texts in the order they were asked; the save dialog is recorded with the text "Save As".
QStringList texts(const QList<ScriptedPrompts::Asked>& asked)
{
    QStringList result;
    for (const ScriptedPrompts::Asked& a : asked)
        result.append(a.text);
    return result;
}

// Files left in a folder other than the given ones (a leftover work file, say).
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    QStringList stray;
    // Hidden and system entries are included so that a leftover work file cannot escape the check;
    // directories are not listed.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // Names are compared without their folder, so expected holds bare file names.
        if (!expected.contains(entry.fileName()))
            stray.append(entry.fileName());
    }
    return stray;
}

// Sees the progress dialog the moment it is shown, before it starts its worker.
class ProgressHook : public QObject
{
public:
    // Called once for each new dialog, on the interface thread, during the show event and before
    // the dialog's own show handling goes on.
    std::function<void(MergeProgressDialog*)> onShown;
    // A QPointer, so it reads null once the dialog is destroyed; it also stops onShown from
    // running a second time when the same dialog is shown again.
    QPointer<MergeProgressDialog> dialog;

    // Installed on the application, so this filter sees the show event of every object in the
    // process while the hook lives.
    ProgressHook() { qApp->installEventFilter(this); }
    ~ProgressHook() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* d = qobject_cast<MergeProgressDialog*>(watched); d && d != dialog) {
                dialog = d;
                if (onShown)
                    onShown(d);
            }
        }
        // Returning false lets every event, the show included, go on to its target unchanged.
        return false;
    }
};

// Calls step on the interface thread once the worker has reported `count` entries, with the worker held at its
// next safe point (release it with control().release()), so that what the step sees cannot run ahead.
void afterReports(MergeProgressDialog* dialog, int count, std::function<void()> step)
{
    // Shared by the nested lambdas, which outlive this function. It is atomic because the report
    // handler below runs on the worker's thread.
    auto reports = std::make_shared<std::atomic<int>>(0);
    QObject::connect(
        dialog, &MergeProgressDialog::workerCreated, dialog,
        [dialog, count, step, reports](MergeWorker* worker) {
            // Connected with DirectConnection, so the handler runs on the worker's thread in the
            // middle of its report, before the worker can go on to the next entry.
            QObject::connect(
                worker, &MergeWorker::entryReported, worker,
                [dialog, count, step, reports](int, const QString&, int) {
                    // Only the report that reaches count acts. With count 2, the first report does
                    // nothing, the second holds the worker and queues the step, and any later
                    // report passes count and never triggers again.
                    if (++*reports == count) {
                        // hold() is called before the step is queued, so by the time the step runs
                        // on the dialog's thread the worker has not gone past its next safe point.
                        dialog->control().hold();
                        QMetaObject::invokeMethod(dialog, step, Qt::QueuedConnection);
                    }
                },
                Qt::DirectConnection);
        },
        Qt::DirectConnection);
}

// Answers from the script, and when the stop question comes, notes what the worker does meanwhile.
class WatchingPrompts : public ScriptedPrompts
{
public:
    // Runs before the scripted answer is returned, so it sees the dialog and the list while the
    // stop question is open.
    std::function<void()> onStopQuestion;

    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // Matches the cancel question's exact text only; every other prompt is answered without
        // the callback.
        if (text == kCancelQuestion && onStopQuestion)
            onStopQuestion();
        return ScriptedPrompts::message(parent, icon, text, buttons, defaultButton);
    }
};

// A progress dialog whose worker thread cannot be created.
class ThreadlessProgress : public MergeProgressDialog
{
public:
    using MergeProgressDialog::MergeProgressDialog;

protected:
    // Returning false stands in for a thread that cannot be created, which workerThatCannotStart
    // relies on to reach the failure path.
    bool startWorkerThread(QThread&) override { return false; }
};

} // namespace

class TestMergeCommand : public QObject
{
    Q_OBJECT
private slots:
    // Merges two three-page PDFs around a picture, with the last PDF limited to the range "3,1",
    // and checks the dialog's first look, the messages, the output pages and how the rows end up.
    void mergeFromTheWindow()
    {
        WindowHarness h;
        const QStringList pdfs = numberedPdfs(h.dir.path(), 2, 3);
        const QString picture = h.dir.filePath(QStringLiteral("photo.png"));
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        // Only the third entry gets this range; the first two keep the default method.
        MergeMethod range;
        range.Type = MergeMethodType::Range;
        range.RangeText = QStringLiteral("3,1");
        h.openWith(probed({pdfs.at(0), picture, pdfs.at(1)}, {MergeMethod(), MergeMethod(), range}));

        // A name typed without its extension gets ".pdf".
        h.script().answerSaveFile(h.dir.filePath(QStringLiteral("joined")));
        // Yes to the finished question, which is why the output is the only path in
        // desktop.revealed below.
        h.script().answerButton(QMessageBox::Yes);
        ProgressHook hook;
        QString title, status, pause, stop;
        bool pauseIsDefault = false;
        QStringList unnamed;
        // Everything captured here is read as the dialog is first shown, before its worker starts,
        // so the texts are the starting ones.
        hook.onShown = [&](MergeProgressDialog* d) {
            title = d->windowTitle();
            status = d->statusText()->text();
            pause = d->pauseButton()->text();
            stop = d->stopButton()->text();
            pauseIsDefault = d->pauseButton()->isDefault();
            // Each of the four widgets must have an accessible name; any widget without one is
            // collected by its objectName so the comparison below names it.
            for (QWidget* w : {static_cast<QWidget*>(d->statusText()), static_cast<QWidget*>(d->progressBar()),
                               static_cast<QWidget*>(d->pauseButton()), static_cast<QWidget*>(d->stopButton())}) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
                if (!accessible || accessible->text(QAccessible::Name).isEmpty())
                    unnamed << w->objectName();
            }
            // Both buttons must accept Tab focus, so the dialog can be used from the keyboard
            // alone.
            if (!(d->pauseButton()->focusPolicy() & Qt::TabFocus) || !(d->stopButton()->focusPolicy() & Qt::TabFocus))
                unnamed << QStringLiteral("buttons not reachable with Tab");
        };
        // The checks below run only after click returns, so the whole merge, with its modal
        // dialogs, finishes inside this call.
        h.view()->mergeButton()->click();

        QCOMPARE(title, QStringLiteral("Merging..."));
        QCOMPARE(status, QStringLiteral("Please wait..."));
        QCOMPARE(pause, QStringLiteral("Pause"));
        QCOMPARE(stop, QStringLiteral("&Stop"));
        QVERIFY(pauseIsDefault);
        QCOMPARE(unnamed, QStringList());
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()), QStringList({QStringLiteral("Save As"), kFinished}));
        QCOMPARE(h.script().asked().last().icon, QMessageBox::Question);

        const QString output = h.dir.filePath(QStringLiteral("joined.pdf"));
        QCOMPARE(h.desktop.revealed, QStringList{output});
        // The picture adds a page with no text, read back as an empty string. The range "3,1" is
        // expected to give F2's pages 1 and 3 in that order.
        QCOMPARE(testsupport::allPageTexts(output),
                 QStringList({QStringLiteral("F1 1"), QStringLiteral("F1 2"), QStringLiteral("F1 3"), QString(),
                              QStringLiteral("F2 1"), QStringLiteral("F2 3")}));
        QCOMPARE(notes(h.list), QStringList(3, QStringLiteral("Merged OK")));
        QCOMPARE(h.view()->model()->index(2, int(ListColumn::Information)).data().toString(),
                 QStringLiteral("Merged OK"));
        // The images the rows show after the merge, which the two lines below show differ from the
        // entries' StateIcon values.
        QCOMPARE(rowImages(h.view()), QList<int>({1, 7, 1}));
        // The rows show the results; the entries keep what they are.
        QCOMPARE(h.list.at(1).StateIcon, int(MergeFileItem::IconImage));
        QCOMPARE(h.list.at(0).StateIcon, int(MergeFileItem::IconPdfReady));
        // After the merge the selection ends on the last row alone.
        QCOMPARE(h.view()->selectedRows(), QList<int>{2});
        // Only the inputs and the output may remain: no work file is left behind.
        QCOMPARE(strayFiles(h.dir.path(), {QStringLiteral("f1.pdf"), QStringLiteral("f2.pdf"),
                                           QStringLiteral("photo.png"), QStringLiteral("joined.pdf")}),
                 QStringList());
    }

    void nothingToMerge_data()
    {
        QTest::addColumn<bool>("withEntry");
        // An empty list is refused with a message that needs Ok; with an entry, the save dialog is
        // answered with an empty path, which cancels the command.
        QTest::newRow("empty list") << false;
        QTest::newRow("save dialog cancelled") << true;
    }
    void nothingToMerge()
    {
        QFETCH(bool, withEntry);
        WindowHarness h;
        h.openWith(withEntry ? probed(numberedPdfs(h.dir.path(), 1, 1)) : QList<MergeFileItem>());
        if (withEntry)
            h.script().answerSaveFile(QString());
        else
            h.script().answerButton(QMessageBox::Ok);
        ModalWatch watch;
        h.frame->merge();
        // The watch must have seen nothing: the command ends before any progress dialog appears.
        QVERIFY(!*watch.seen);
        QCOMPARE(texts(h.script().asked()),
                 QStringList{withEntry ? QStringLiteral("Save As")
                                       : QStringLiteral("The list is empty: add the files to merge first.")});
        // Nothing was merged, so the single entry keeps an empty note, and the empty list has no
        // notes at all.
        QCOMPARE(notes(h.list), QStringList(withEntry ? 1 : 0, QString()));
    }

    void lockedEntryStopsTheMerge_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("no") << QMessageBox::No;
        QTest::newRow("yes, password cancelled") << QMessageBox::Yes;
    }
    // The list is f1.pdf and then two locked files. Rows 0 and 2 are selected first, yet the merge
    // stops at row 1, the first locked entry, and selects it alone.
    void lockedEntryStopsTheMerge()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        WindowHarness h;
        QStringList paths = numberedPdfs(h.dir.path(), 1, 2);
        for (const QString& name : {QStringLiteral("locked1.pdf"), QStringLiteral("locked2.pdf")}) {
            testsupport::PdfSpec spec;
            spec.pages = {page(QStringLiteral("Secret"))};
            spec.userPassword = QStringLiteral("pw");
            spec.ownerPassword = QStringLiteral("owner");
            QVERIFY(testsupport::writePdf(h.dir.filePath(name), spec));
            paths.append(h.dir.filePath(name));
        }
        h.openWith(probed(paths));
        // A file with a user password is probed as not Accessible, which is what makes the merge
        // stop at it.
        QCOMPARE(h.list.at(1).Accessible, false);
        h.view()->selectRows({0, 2});
        h.frame->setFocus();

        h.script().answerButton(answer);
        // The password dialog is rejected if it appears; it should appear only when the question
        // is answered Yes.
        auto password = whenModal<PasswordDialog>([](PasswordDialog* d) { d->reject(); });
        h.frame->merge();
        // The first locked entry is the only selected row and the list has the focus; nothing was merged.
        QCOMPARE(h.view()->selectedRows(), QList<int>{1});
        // The password dialog, when it came, had the focus for itself.
        if (answer == QMessageBox::No)
            QVERIFY(h.view()->listView()->hasFocus());
        // Asked once only, even though two entries are locked: the first one ends the command.
        QCOMPARE(texts(h.script().asked()), QStringList{kLocked});
        QCOMPARE(h.script().asked().first().icon, QMessageBox::Question);
        QCOMPARE(h.script().asked().first().buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(password->called, answer == QMessageBox::Yes);
        QCOMPARE(notes(h.list), QStringList(3, QString()));
    }

    void replacingTheExtendedNameIsConfirmed_data()
    {
        QTest::addColumn<bool>("promptOption");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("declined") << true << QMessageBox::No << false;
        QTest::newRow("confirmed") << true << QMessageBox::Yes << true;
        QTest::newRow("option off") << false << QMessageBox::NoButton << true;
    }
    // The name is typed without its extension and becomes out.pdf, which already exists. Declined
    // gives Save As, the replace question and a cancelled Save As, and the file keeps "Old 1".
    // Confirmed, or the option turned off, overwrites it with f1's two pages.
    void replacingTheExtendedNameIsConfirmed()
    {
        QFETCH(bool, promptOption);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, replaced);
        WindowHarness h;
        h.openWith(probed(numberedPdfs(h.dir.path(), 1, 2)));
        h.frame->options().promptIfOutputExists = promptOption;
        // Turned off so no finished question is asked and the expected list ends with the save
        // steps.
        h.frame->options().promptAfterMerge = false;
        const QString existing = h.dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(existing, 1, QStringLiteral("Old")));

        h.script().answerSaveFile(h.dir.filePath(QStringLiteral("out")));
        QStringList expected = {QStringLiteral("Save As")};
        if (promptOption) {
            h.script().answerButton(answer);
            expected << QStringLiteral("out.pdf already exists.\nDo you want to replace it?");
        }
        if (!replaced) {
            // Declining asks for another name; cancelling that ends the command.
            h.script().answerSaveFile(QString());
            expected << QStringLiteral("Save As");
        }
        h.frame->merge();
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()), expected);
        QCOMPARE(testsupport::allPageTexts(existing),
                 replaced ? QStringList({QStringLiteral("F1 1"), QStringLiteral("F1 2")})
                          : QStringList{QStringLiteral("Old 1")});
    }

    // Six two-page files give 12 pages in all. The worker is held after two reports, paused at
    // that point, and then checked for staying at rest until it is resumed.
    void pauseAndResume()
    {
        WindowHarness h;
        const QStringList pdfs = numberedPdfs(h.dir.path(), 6, 2);
        h.openWith(probed(pdfs));
        h.script().answerSaveFile(h.dir.filePath(QStringLiteral("out.pdf")));
        // No to the folder question, so desktop.revealed stays empty.
        h.script().answerButton(QMessageBox::No);

        ProgressHook hook;
        int notesAtPause = -1;
        int notesAfterWaiting = -1;
        bool restingWhilePaused = false;
        QString statusAtPause, pauseText, resumeText;
        int progressAtPause = -1;
        int progressMaximum = -1;
        bool stopEnabledWhilePaused = true;
        bool stopEnabledAfterResume = false;
        bool shownAfterEscape = false;
        bool shownAfterClose = false;
        hook.onShown = [&](MergeProgressDialog* d) {
            afterReports(d, 2, [&, d] {
                // The interface must show the two reports before the step reads the notes, since
                // the reports and the hold travel separately.
                QVERIFY(waitForNotes(h.list, 2));
                d->control().waitUntilWorkerWaits(std::chrono::seconds(10));
                // Pause is clicked while the worker is held, and it is released only afterwards,
                // so the pause is in place before the worker can take its next step.
                QTest::mouseClick(d->pauseButton(), Qt::LeftButton);
                pauseText = d->pauseButton()->text();
                stopEnabledWhilePaused = d->stopButton()->isEnabled();
                d->control().release();
                // Delivers the updates already queued, so the status and progress read below match
                // the point where the worker stopped.
                QCoreApplication::processEvents();
                // Still 2: no further entry was merged once the pause took effect.
                notesAtPause = int(h.list.size()) - int(notes(h.list).count(QString()));
                statusAtPause = d->statusText()->text();
                progressAtPause = d->progressBar()->value();
                progressMaximum = d->progressBar()->maximum();

                // Nothing ends the dialog while the worker runs.
                QTest::keyClick(d, Qt::Key_Escape);
                shownAfterEscape = d->isVisible();
                d->close();
                shownAfterClose = d->isVisible();

                QCoreApplication::processEvents();
                // After more events are processed, the worker must be waiting because it is
                // paused, not merely slow, and the note count must still be 2.
                restingWhilePaused = d->control().workerWaits();
                notesAfterWaiting = int(h.list.size()) - int(notes(h.list).count(QString()));
                // The second click resumes: its text goes back to "Pause", Stop stays enabled, and
                // the merge runs to the end.
                QTest::mouseClick(d->pauseButton(), Qt::LeftButton);
                resumeText = d->pauseButton()->text();
                stopEnabledAfterResume = d->stopButton()->isEnabled();
            });
        };
        h.frame->merge();

        QCOMPARE(notesAtPause, 2);
        QCOMPARE(notesAfterWaiting, 2);
        QVERIFY(restingWhilePaused);
        // Two files of two pages each give 4 pages done out of 12, matching the progress bar's
        // value and maximum below.
        QCOMPARE(statusAtPause, QStringLiteral("Merging file page: 4 / 12"));
        QCOMPARE(progressAtPause, 4);
        QCOMPARE(progressMaximum, 12);
        QCOMPARE(pauseText, QStringLiteral("Resume"));
        QVERIFY(stopEnabledWhilePaused);
        QCOMPARE(resumeText, QStringLiteral("Pause"));
        QVERIFY(stopEnabledAfterResume);
        QVERIFY(shownAfterEscape);
        QVERIFY(shownAfterClose);

        // The pause changed nothing in the result.
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()), QStringList({QStringLiteral("Save As"), kFinished}));
        QVERIFY(h.desktop.revealed.isEmpty());
        QCOMPARE(notes(h.list), QStringList(6, QStringLiteral("Merged OK")));
        QStringList expected;
        for (int i = 1; i <= 6; ++i)
            expected << QStringLiteral("F%1 1").arg(i) << QStringLiteral("F%1 2").arg(i);
        QCOMPARE(testsupport::allPageTexts(h.dir.filePath(QStringLiteral("out.pdf"))), expected);
    }

    // Five one-page files, paused after two reports and then stopped. The answers are Yes to the
    // cancel question and Ok to the cancelled message.
    void stopWhilePaused()
    {
        WindowHarness h;
        h.openWith(probed(numberedPdfs(h.dir.path(), 5, 1)));
        const QString output = h.dir.filePath(QStringLiteral("out.pdf"));
        h.script().answerSaveFile(output);
        h.script().answerButton(QMessageBox::Yes);
        h.script().answerButton(QMessageBox::Ok);

        ProgressHook hook;
        bool stopEnabled = false;
        hook.onShown = [&](MergeProgressDialog* d) {
            afterReports(d, 2, [&, d] {
                QVERIFY(waitForNotes(h.list, 2));
                QTest::mouseClick(d->pauseButton(), Qt::LeftButton);
                d->control().release();
                // Once released, the worker must still read as paused, so the Stop click below
                // acts on a paused merge.
                QVERIFY(d->control().isPaused());
                stopEnabled = d->stopButton()->isEnabled();
                QTest::mouseClick(d->stopButton(), Qt::LeftButton);
            });
        };
        h.frame->merge();

        QVERIFY(stopEnabled);
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()), QStringList({QStringLiteral("Save As"), kCancelQuestion, kCancelled}));
        // A stop while paused writes no output and leaves no work file among the five inputs.
        QVERIFY(!QFileInfo::exists(output));
        QStringList kept;
        for (int i = 1; i <= 5; ++i)
            kept << QStringLiteral("f%1.pdf").arg(i);
        QCOMPARE(strayFiles(h.dir.path(), kept), QStringList());
    }

    void stopAsksWithTheWorkerHeld_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("yes") << QMessageBox::Yes;
        QTest::newRow("no") << QMessageBox::No;
    }
    // The stop question is asked while the worker is held. Answering Yes stops the merge, and No
    // lets it finish with all five files.
    void stopAsksWithTheWorkerHeld()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        auto watching = std::make_unique<WatchingPrompts>();
        WatchingPrompts& prompts = *watching;
        // The harness takes ownership of the prompts, and the reference kept above is used to
        // queue answers and read what was asked.
        WindowHarness h(std::move(watching));
        h.openWith(probed(numberedPdfs(h.dir.path(), 5, 1)));
        const QString output = h.dir.filePath(QStringLiteral("out.pdf"));
        prompts.answerSaveFile(output);
        prompts.answerButton(answer);
        // The third answer is for the cancelled message after Yes, or for the folder question
        // after a finished merge.
        if (answer == QMessageBox::Yes)
            prompts.answerButton(QMessageBox::Ok);
        else
            prompts.answerButton(QMessageBox::No);

        ProgressHook hook;
        bool heldDuringQuestion = false;
        int notesDuringQuestion = -1;
        QString titleAfter, statusAfter;
        bool pauseEnabledAfter = true;
        bool stopEnabledAfter = true;
        hook.onShown = [&](MergeProgressDialog* d) {
            prompts.onStopQuestion = [&, d] {
                // Processes pending events first, so the reports already sent are shown before the
                // worker's state and the note count are read.
                QCoreApplication::processEvents();
                heldDuringQuestion = d->control().workerWaits();
                notesDuringQuestion = int(h.list.size()) - int(notes(h.list).count(QString()));
            };
            afterReports(d, 2, [&, d] {
                QVERIFY(waitForNotes(h.list, 2));
                // Opens the stop question inside this click; the values below are read after it
                // has been answered.
                QTest::mouseClick(d->stopButton(), Qt::LeftButton);
                titleAfter = d->windowTitle();
                statusAfter = d->statusText()->text();
                pauseEnabledAfter = d->pauseButton()->isEnabled();
                stopEnabledAfter = d->stopButton()->isEnabled();
                // Released only after the dialog's state has been read, so a worker that goes on
                // after No cannot change what was recorded.
                d->control().release();
            });
        };
        h.frame->merge();

        QVERIFY(heldDuringQuestion);
        QCOMPARE(notesDuringQuestion, 2);
        QVERIFY(prompts.unexpected().isEmpty());
        if (answer == QMessageBox::Yes) {
            QCOMPARE(titleAfter, kStopping);
            QCOMPARE(statusAfter, kStopping);
            QVERIFY(!pauseEnabledAfter);
            QVERIFY(!stopEnabledAfter);
            QCOMPARE(texts(prompts.asked()), QStringList({QStringLiteral("Save As"), kCancelQuestion, kCancelled}));
            QCOMPARE(prompts.asked().last().icon, QMessageBox::Information);
            // Nothing was written: the rows reported while merging say so.
            const QString notMerged = QStringLiteral("Not merged: the merge was stopped");
            // The two entries reported before the stop carry the stop note, and the three never
            // reached keep empty notes; every row still shows IconPdfReady.
            QCOMPARE(notes(h.list), QStringList({notMerged, notMerged, QString(), QString(), QString()}));
            QCOMPARE(rowImages(h.view()), QList<int>(5, MergeFileItem::IconPdfReady));
            QVERIFY(!QFileInfo::exists(output));
        } else {
            QVERIFY(pauseEnabledAfter);
            QVERIFY(stopEnabledAfter);
            QCOMPARE(texts(prompts.asked()), QStringList({QStringLiteral("Save As"), kCancelQuestion, kFinished}));
            QCOMPARE(notes(h.list), QStringList(5, QStringLiteral("Merged OK")));
            QCOMPARE(testsupport::pageCount(output), 5);
        }
        // In both cases the stop question, the second prompt, uses the Question icon.
        QCOMPARE(prompts.asked().at(1).icon, QMessageBox::Question);
        QStringList kept = {QStringLiteral("out.pdf")};
        for (int i = 1; i <= 5; ++i)
            kept << QStringLiteral("f%1.pdf").arg(i);
        QCOMPARE(strayFiles(h.dir.path(), kept), QStringList());
    }

    void stopAfterTheOutputIsInPlace()
    {
        // A Stop confirmed when the output has already been written cannot undo it: the person is told the merge
        // finished, not that it was cancelled.
        auto watching = std::make_unique<WatchingPrompts>();
        // The harness owns the prompts; this reference reaches them after the move.
        WatchingPrompts& prompts = *watching;
        WindowHarness h(std::move(watching));
        h.openWith(probed(numberedPdfs(h.dir.path(), 2, 1)));
        const QString output = h.dir.filePath(QStringLiteral("out.pdf"));
        prompts.answerSaveFile(output);
        prompts.answerButton(QMessageBox::Yes);
        prompts.answerButton(QMessageBox::No);

        // Starts at zero, so acquire blocks until the stop question has been raised once.
        QSemaphore answered;
        ProgressHook hook;
        hook.onShown = [&](MergeProgressDialog* d) {
            // Called as the stop question opens, which frees the worker thread waiting in acquire
            // below.
            prompts.onStopQuestion = [&answered] { answered.release(); };
            QObject::connect(
                d, &MergeProgressDialog::workerCreated, d,
                [d, &answered](MergeWorker* worker) {
                    // The finished handler runs on the worker's thread. It queues a Stop click to
                    // the dialog and then blocks until the question is asked, so the stop is
                    // confirmed after the output is already written.
                    QObject::connect(
                        worker, &MergeWorker::finished, worker,
                        [d, &answered](const MergeResult&) {
                            QMetaObject::invokeMethod(
                                d, [d] { QTest::mouseClick(d->stopButton(), Qt::LeftButton); }, Qt::QueuedConnection);
                            answered.acquire();
                        },
                        Qt::DirectConnection);
                },
                Qt::DirectConnection);
        };
        h.frame->merge();
        QVERIFY(prompts.unexpected().isEmpty());
        // Yes to stop still ends in the finished message, and No to the folder question; the
        // output keeps both pages.
        QCOMPARE(texts(prompts.asked()), QStringList({QStringLiteral("Save As"), kCancelQuestion, kFinished}));
        QCOMPARE(testsupport::pageCount(output), 2);
    }

    void noOutputIsSaidClearly_data()
    {
        QTest::addColumn<bool>("inputGone");
        QTest::addColumn<QString>("outputName");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("note");
        // The file went away after it was added: nothing can be taken.
        QTest::newRow("nothing to take") << true << "out.pdf" << QMessageBox::Warning << "no output was written"
                                         << "Merged failed! Error code :101 (the file does not exist)";
        // The output folder does not exist, so writing fails with a critical message and the row
        // gets no note.
        QTest::newRow("folder cannot be written")
            << false << "missing-folder/out.pdf" << QMessageBox::Critical << "Cannot write in the folder" << "";
    }
    void noOutputIsSaidClearly()
    {
        QFETCH(bool, inputGone);
        QFETCH(QString, outputName);
        QFETCH(QString, reason);
        WindowHarness h;
        const QStringList pdfs = numberedPdfs(h.dir.path(), 1, 2);
        h.openWith(probed(pdfs));
        if (inputGone)
            QVERIFY(QFile::remove(pdfs.first()));
        const QString output = h.dir.filePath(outputName);
        h.script().answerSaveFile(output);
        h.script().answerButton(QMessageBox::Ok);
        h.frame->merge();
        // Said once, with its reason, and no word of a finished merge.
        QVERIFY(h.script().unexpected().isEmpty());
        // Exactly two prompts: the save dialog and the one message answered with the queued Ok.
        QCOMPARE(h.script().asked().size(), 2);
        const ScriptedPrompts::Asked said = h.script().asked().last();
        QTEST(said.icon, "icon");
        QVERIFY2(said.text.contains(reason), qPrintable(said.text));
        QVERIFY(h.desktop.revealed.isEmpty());
        QTEST(h.list.at(0).FileNote, "note");
        // The row image is checked only when the input is gone.
        if (inputGone)
            QCOMPARE(rowImages(h.view()), QList<int>{2});
        QVERIFY(!QFileInfo::exists(output));
    }

    // Protection that cannot be applied writes nothing: an output that opens without the password asked for
    // would be worse than none.
    void protectionThatCannotBeAppliedWritesNothing()
    {
        WindowHarness h;
        h.openWith(probed(numberedPdfs(h.dir.path(), 1, 1)));
        // Security with an open password is required, but no password is set, so protection cannot
        // be applied.
        MergeOptions& options = h.frame->options();
        options.addSecurity = true;
        options.requireOpenPassword = true; // but no password given
        const QString output = h.dir.filePath(QStringLiteral("out.pdf"));
        h.script().answerSaveFile(output);
        h.script().answerButton(QMessageBox::Ok);
        h.script().answerButton(QMessageBox::Ok);
        h.frame->merge();
        QVERIFY(h.script().unexpected().isEmpty());
        // Only the save dialog and the critical failure are asked, and no output file is created.
        QCOMPARE(h.script().asked().size(), 2);
        const ScriptedPrompts::Asked failure = h.script().asked().at(1);
        QCOMPARE(failure.icon, QMessageBox::Critical);
        QVERIFY2(failure.text.contains(QStringLiteral("The output was not protected")), qPrintable(failure.text));
        QVERIFY2(failure.text.contains(QStringLiteral("open password")), qPrintable(failure.text));
        QVERIFY(!QFileInfo::exists(output));
    }

    // Of four two-page files, the second and fourth are deleted after being added and the third
    // gets a range past its last page. Only f1 is merged, and the three failures are named,
    // selected and readable.
    void failedEntriesAreNamedAndShown()
    {
        WindowHarness h;
        const QStringList pdfs = numberedPdfs(h.dir.path(), 4, 2);
        h.openWith(probed(pdfs));
        // Gone since they were added: unreadable when the merge comes to them.
        QVERIFY(QFile::remove(pdfs.at(1)));
        QVERIFY(QFile::remove(pdfs.at(3)));
        // A range that names no page of its file adds nothing either.
        MergeMethod beyond;
        beyond.Type = MergeMethodType::Range;
        beyond.RangeText = QStringLiteral("9");
        h.list[2].Method = beyond;
        // Refreshes the row after its method is changed directly in the list, so the row shows the
        // new method.
        h.view()->refreshRow(2);
        // The Path column is widened far past the view, so the checks below show that Information
        // still sits in view beside Name.
        h.view()->listView()->horizontalHeader()->resizeSection(int(ListColumn::Path), 2000);

        const QString output = h.dir.filePath(QStringLiteral("out.pdf"));
        h.script().answerSaveFile(output);
        // Yes to the question listing the failures, which selects rows 1 to 3; No to the folder
        // question that follows.
        h.script().answerButton(QMessageBox::Yes); // show them
        h.script().answerButton(QMessageBox::No);  // the folder
        h.frame->merge();

        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()),
                 QStringList({QStringLiteral("Save As"),
                              QStringLiteral("The output was written, but 3 of 4 files could not be merged.\nNot "
                                             "merged: f2.pdf, f3.pdf, f4.pdf\n\nDo you want to see them in the list?"),
                              kOpenFolder}));
        QCOMPARE(h.script().asked().at(1).icon, QMessageBox::Warning);
        // Two pages, both from f1, since the other three entries added nothing.
        QCOMPARE(testsupport::pageCount(output), 2);
        QCOMPARE(h.view()->selectedRows(), QList<int>({1, 2, 3}));
        QCOMPARE(
            h.list.at(2).FileNote,
            QStringLiteral("Merged failed! Error code :104 (the range \"9\" names no page of this 2-page document)"));
        QCOMPARE(rowImages(h.view()).at(2), int(MergeFileItem::IconMergeFailed));
        // The results can be read without scrolling, beside the names.
        QTableView* table = h.view()->listView();
        QHeaderView* header = table->horizontalHeader();
        const int information = int(ListColumn::Information);
        QCOMPARE(header->sectionViewportPosition(int(ListColumn::Name)), 0);
        QVERIFY(header->sectionViewportPosition(information) >= 0);
        // The Information column must end inside the viewport, so the result can be read without
        // scrolling.
        QVERIFY2(header->sectionViewportPosition(information) + header->sectionSize(information) <=
                     table->viewport()->width(),
                 qPrintable(QString::number(header->sectionViewportPosition(information))));
    }

    void bookmarksLeftOutByRuleAreNamed()
    {
        WindowHarness h;
        MergeMethod mix;
        mix.Type = MergeMethodType::Mix;
        // The second file is mixed, and with bookmarks requested that rule leaves them out, which
        // the finished message must explain.
        h.openWith(probed(numberedPdfs(h.dir.path(), 2, 2), {MergeMethod(), mix}));
        MergeOptions& options = h.frame->options();
        options.createBookmarks = true;
        options.fileNameAsRoot = true;
        h.script().answerSaveFile(h.dir.filePath(QStringLiteral("out.pdf")));
        // No to the folder question that closes the finished message.
        h.script().answerButton(QMessageBox::No);
        h.frame->merge();
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()),
                 QStringList({QStringLiteral("Save As"),
                              QStringLiteral("The merge finished.\nBookmarks were not added: they are never added when "
                                             "a file's pages are mixed or repeated.\n\n") +
                                  kOpenFolder}));
    }

    // Runs the progress dialog alone, without the window, with a thread that fails to start. The
    // error is shown, and afterwards the dialog can be closed.
    void workerThatCannotStart()
    {
        ScriptedPrompts prompts;
        prompts.answerButton(QMessageBox::Ok);
        MergeJob job;
        // Given without an extension; the last check shows the job's path gained ".pdf" even
        // though no work started.
        job.outputPath = QDir::temp().filePath(QStringLiteral("never-written"));
        ThreadlessProgress dialog(job, nullptr, prompts);
        bool shownAfterClose = false;
        auto act = whenModal<MergeProgressDialog>([&](MergeProgressDialog* d) {
            // Waits until the error has been asked, then tries close and Escape. Unlike a dialog
            // whose worker runs, this one must hide on close.
            QTRY_COMPARE(prompts.asked().size(), 1);
            d->close();
            shownAfterClose = d->isVisible();
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // exec returns Rejected once the dialog is closed, and the result is recorded as Failed.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(act->called);
        QVERIFY(!dialog.workerStarted());
        QCOMPARE(dialog.result().outcome, MergeOutcome::Failed);
        QCOMPARE(prompts.asked().first().text, QStringLiteral("Error NO. 1001\n\nFailed to start work!"));
        QCOMPARE(prompts.asked().first().icon, QMessageBox::Critical);
        QVERIFY(!shownAfterClose);
        QCOMPARE(dialog.job().outputPath, QDir::temp().filePath(QStringLiteral("never-written.pdf")));
    }

    // A three-page scan mixed with a two-page form: every page of the scan, the form's fields under their own
    // names, and the Pages column counting the scan's pages.
    void scanAndFormFromTheWindow()
    {
        WindowHarness h;
        const QString scan = h.dir.filePath(QStringLiteral("scan.tiff"));
        QList<QImage> pages;
        for (int width : {30, 60, 90}) {
            pages.append(QImage(width, 40, QImage::Format_RGB32));
            pages.last().fill(Qt::darkCyan);
        }
        QVERIFY(testsupport::writeTiffPages(scan, pages));
        const QString form = h.dir.filePath(QStringLiteral("form.pdf"));
        // Two form pages with fields named from "form", read back below as form.p1 and form.p2.
        QVERIFY(testsupport::writeFieldsPdf(form, 2, testsupport::pagedFields(2, QStringLiteral("form")), false));
        MergeMethod mix;
        mix.Type = MergeMethodType::Mix;
        mix.MixEvery = 1;
        h.openWith(probed({scan, form}, {mix, mix}));
        // The Pages column counts the TIFF's three frames, not just one.
        QCOMPARE(h.view()->model()->index(0, int(ListColumn::Pages)).data().toString(), QStringLiteral("3"));
        // No finished question, so Save As is the only prompt answered.
        h.frame->options().promptAfterMerge = false;

        const QString output = h.dir.filePath(QStringLiteral("joined.pdf"));
        h.script().answerSaveFile(output);
        h.frame->merge();
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(notes(h.list), QStringList(2, QStringLiteral("Merged OK")));

        QList<int> widths;
        QPDF pdf;
        pdf.processFile(QFile::encodeName(output).constData());
        for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
            // The media box width is its upper-right x minus its lower-left x.
            widths.append(int(box.urx - box.llx));
        }
        QCOMPARE(widths, (QList<int>{30, 595, 60, 595, 90}));
        QCOMPARE(testsupport::formFields(output),
                 (QStringList{"form.p1.name=Name 1", "form.p1.tick=", "form.p2.name=Name 2", "form.p2.tick="}));
        // The output must also pass testsupport's qpdf check.
        QVERIFY(testsupport::qpdfCheckClean(output));
    }

    // The same list and options are merged once from the window and once by the command-line
    // program, and the two outputs must have the same page texts.
    void sameOutputAsTheCommandLine()
    {
        WindowHarness h;
        const QStringList pdfs = numberedPdfs(h.dir.path(), 3, 3);
        MergeMethod mix;
        mix.Type = MergeMethodType::Mix;
        mix.MixEvery = 1;
        MergeMethod range;
        range.Type = MergeMethodType::Range;
        range.RangeText = QStringLiteral("2-3,1");
        h.openWith(probed(pdfs, {mix, mix, range}));
        MergeOptions& options = h.frame->options();
        options.padOddDocuments = true;
        options.addPageNumbers = true;
        options.fontColor = 0;
        options.title = QStringLiteral("Joined");
        options.promptAfterMerge = false;
        const QString optionsFile = h.dir.filePath(QStringLiteral("options.ini"));
        // The options are saved to a file so the command line reads exactly the values set above.
        QVERIFY(options.save(optionsFile));

        const QString fromWindow = h.dir.filePath(QStringLiteral("window.pdf"));
        h.script().answerSaveFile(fromWindow);
        h.frame->merge();
        QVERIFY(h.script().unexpected().isEmpty());
        QCOMPARE(texts(h.script().asked()), QStringList{QStringLiteral("Save As")});

        const QString fromCli = h.dir.filePath(QStringLiteral("cli.pdf"));
        QProcess cli;
        // Each --method applies to the files that follow it: mix to f1 and f2, and the range to
        // f3.
        cli.start(QStringLiteral(VELLUMO_CLI_PATH),
                  {QStringLiteral("merge"), QStringLiteral("-o"), fromCli, QStringLiteral("--options"), optionsFile,
                   QStringLiteral("--method"), formatMergeMethod(mix), pdfs.at(0), pdfs.at(1),
                   QStringLiteral("--method"), formatMergeMethod(range), pdfs.at(2)});
        // Up to two minutes for the program to finish; on a non-zero exit its standard error is
        // shown as the failure text.
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

        const QStringList windowPages = testsupport::allPageTexts(fromWindow);
        // The inputs give nine pages after the range, so more than nine shows that the options
        // added pages before the outputs are compared.
        QVERIFY(windowPages.size() > 9);
        QCOMPARE(windowPages, testsupport::allPageTexts(fromCli));
    }
};

// QTEST_MAIN supplies main() and the application object the hooks are installed on; the moc file
// included after it is needed because TestMergeCommand declares Q_OBJECT in this source file.
QTEST_MAIN(TestMergeCommand)
#include "tst_mergecommand.moc"
