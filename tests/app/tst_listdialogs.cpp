/*
 * Drives the main window's list dialogs end to end: recent lists, password entry for locked PDFs,
 * list export and import, the add-folder dialog and the folder search that follows it. Most tests
 * build a Harness: a shown MainWindow over its own list, with RecordingPrompts answering file
 * dialogs and message boxes from a script. Real modal dialogs are answered by ModalDriver, which
 * polls for the active modal widget and runs one handler per dialog in order. SearchDialogWatcher
 * hooks every search dialog as it appears. Checks read back the list, the model's cell texts,
 * where each file dialog opened, and the messages shown.
 */
#include "app/addfolderdialog.h"
#include "app/desktopactions.h"
#include "app/filelistmodel.h"
#include "app/foldersearchdialog.h"
#include "app/mainview.h"
#include "app/mainwindow.h"
#include "app/passworddialog.h"
#include "app/userprompts.h"
#include "controls/optionstatusbar.h"
#include "controls/readonlylineedit.h"
#include "filelist/fileprobe.h"
#include "filelist/foldersearch.h"
#include "filelist/listfile.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Serves the modal dialogs a command opens, one handler per dialog, in order. Whatever opens beyond the
// handlers is recorded and rejected, so that a dialog that should not have appeared fails the test instead of
// hanging it.
class ModalDriver : public QObject
{
public:
    using Handler = std::function<void(QDialog*)>;

    // Polling every 5 ms is what lets a test trigger a command that blocks in a dialog's own event
    // loop. That nested loop keeps running the timer, so serve finds each dialog once it is the
    // active modal widget.
    explicit ModalDriver(QList<Handler> handlers) : m_handlers(std::move(handlers))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::serve);
        m_timer.start(5);
    }

    int served() const { return m_served; }
    const QStringList& unexpected() const { return m_unexpected; }

private:
    void serve()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The servedByDriver property makes sure each dialog object is handed out at most once. A
        // dialog that is not yet visible is left for a later tick.
        if (!dialog || dialog->property("servedByDriver").toBool() || !dialog->isVisible())
            return;
        dialog->setProperty("servedByDriver", true);
        if (m_handlers.isEmpty()) {
            m_unexpected.append(dialog->objectName());
            dialog->reject();
            return;
        }
        // served counts only dialogs given to a handler, not the extras that were rejected.
        ++m_served;
        const Handler handler = m_handlers.takeFirst();
        handler(dialog);
    }

    QTimer m_timer;
    QList<Handler> m_handlers;
    QStringList m_unexpected;
    int m_served = 0;
};

// Scripted answers that also keep what each file or folder dialog was opened with.
class RecordingPrompts : public ScriptedPrompts
{
public:
    // One record per file or folder dialog, in the order they opened. filter is empty for folder
    // choices, and confirmOverwrite can be true only for save dialogs.
    struct Opened
    {
        QString place; // the folder or proposed path it starts at
        QString filter;
        bool confirmOverwrite = false;
    };
    QList<Opened> opened;

    // Each override records its arguments and then lets ScriptedPrompts supply the scripted
    // answer.
    QStringList chooseFilesToOpen(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) override
    {
        opened.append({folder, filter, false});
        return ScriptedPrompts::chooseFilesToOpen(parent, title, folder, filter);
    }
    QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) override
    {
        opened.append({folder, filter, false});
        return ScriptedPrompts::chooseFileToOpen(parent, title, folder, filter);
    }
    QString chooseFileToSave(QWidget* parent, const QString& title, const QString& path, const QString& filter,
                             bool confirmOverwrite) override
    {
        opened.append({path, filter, confirmOverwrite});
        return ScriptedPrompts::chooseFileToSave(parent, title, path, filter, confirmOverwrite);
    }
    QString chooseFolder(QWidget* parent, const QString& title, const QString& folder) override
    {
        opened.append({folder, QString(), false});
        return ScriptedPrompts::chooseFolder(parent, title, folder);
    }

    // The messages and questions, without the file and folder dialogs.
    QStringList messages() const
    {
        QStringList result;
        for (const Asked& a : asked()) {
            if (a.kind == Kind::Message)
                result.append(a.text);
        }
        return result;
    }
    // This returns every asked text, file and folder choices included, in the order asked. So in
    // exportReplaces the save dialog is entry 0 and the overwrite question is entry 1.
    QStringList texts() const
    {
        QStringList result;
        for (const Asked& a : asked())
            result.append(a.text);
        return result;
    }
};

// A main window over its own list, answering its questions from a script; its files live in a temporary folder.
struct Harness
{
    // dir is declared first and frame last. Members are destroyed in reverse order, so the window
    // goes first, while the list, prompts and folder it uses still exist.
    QTemporaryDir dir;
    MergeFileList list;
    RecordingPrompts prompts;
    RecordingDesktopActions desktop;
    std::unique_ptr<MainWindow> frame;

    Harness()
    {
        // Both settings paths point into the temporary folder. A second MainWindow given the same
        // paths sees what this one saved, which recentListsAndLastFolders relies on.
        AppPaths paths;
        paths.startupOptions = dir.filePath(QStringLiteral("options.ini"));
        paths.settingsFolder = dir.path() + QLatin1Char('/');
        frame = std::make_unique<MainWindow>(list, prompts, desktop, paths);
        frame->resize(900, 540);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("main window not exposed");
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    void add(const QStringList& paths)
    {
        // The paths are added as if chosen in a dialog, then the view is refilled so the model
        // shows the new rows. A failing QCOMPARE here returns from add only; the failure is still
        // recorded for the test.
        QCOMPARE(addPathsToList(list, paths, AddPathsMode::Chosen), AddPathsResult::Added);
        frame->view()->refill();
    }
    MainView* view() const { return frame->view(); }
    QString cell(int row, ListColumn column) const
    {
        // Reads a cell's display text through the model, as the list view shows it.
        FileListModel* model = view()->model();
        return model->data(model->index(row, int(column))).toString();
    }
    void trigger(const char* action) const
    {
        // Fails unless the action exists and is enabled, so a greyed-out command cannot pass
        // silently. trigger runs the command at once, including any modal dialog it opens.
        QAction* a = frame->commandAction(QString::fromLatin1(action));
        QVERIFY2(a, action);
        QVERIFY2(a->isEnabled(), action);
        a->trigger();
    }
};

// Writes one page per number, each with its own text, locked with a user password; the owner
// password is derived from it.
bool writeLockedPdf(const QString& path, int pages, const QString& password)
{
    testsupport::PdfSpec spec;
    for (int i = 1; i <= pages; ++i) {
        testsupport::PageSpec page;
        page.text = QStringLiteral("Page %1").arg(i);
        spec.pages.append(page);
    }
    spec.userPassword = password;
    spec.ownerPassword = QStringLiteral("owner-") + password;
    return testsupport::writePdf(path, spec);
}

// Answers one password dialog: "<cancel>" clicks Cancel, "<escape>" presses Escape, any other text is typed
// and confirmed with Enter. Each opening must start empty, masked and with the focus in the field.
ModalDriver::Handler answerPassword(const QString& answer, QStringList* faults)
{
    // faults is captured as a pointer, so the list it points to must outlive every use of the
    // handler.
    return [answer, faults](QDialog* dialog) {
        auto* password = qobject_cast<PasswordDialog*>(dialog);
        if (!password) {
            faults->append(QStringLiteral("not the password dialog: ") + dialog->objectName());
            dialog->reject();
            return;
        }
        QLineEdit* edit = password->passwordEdit();
        if (!edit->text().isEmpty())
            faults->append(QStringLiteral("opened with text"));
        if (edit->echoMode() != QLineEdit::Password)
            faults->append(QStringLiteral("not masked"));
        // focusWidget() here is the dialog's own focused child, not the application's.
        if (password->focusWidget() != edit)
            faults->append(QStringLiteral("focus not in the field"));
        if (answer == QLatin1String("<cancel>")) {
            QTest::mouseClick(password->cancelButton(), Qt::LeftButton);
        } else if (answer == QLatin1String("<escape>")) {
            QTest::keyClick(edit, Qt::Key_Escape);
        } else {
            QTest::keyClicks(edit, answer);
            QTest::keyClick(edit, Qt::Key_Return);
        }
    };
}

// Calls back for every search dialog as it is shown, before its search starts.
class SearchDialogWatcher : public QObject
{
public:
    // Installed on the application, the filter sees the Show event of every widget. The watched
    // property runs the callback once per dialog, and returning false lets every event reach its
    // target.
    explicit SearchDialogWatcher(std::function<void(FolderSearchDialog*)> onShown) : m_onShown(std::move(onShown))
    {
        qApp->installEventFilter(this);
    }
    // Removed in the destructor, so the filter never outlives the watcher.
    ~SearchDialogWatcher() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* dialog = qobject_cast<FolderSearchDialog*>(watched);
            if (dialog && !dialog->property("watched").toBool()) {
                dialog->setProperty("watched", true);
                m_onShown(dialog);
            }
        }
        return false;
    }

private:
    std::function<void(FolderSearchDialog*)> m_onShown;
};

// Answers the folder dialog: picks folder with Browse..., sets the subfolder box, confirms the question.
ModalDriver::Handler chooseFolder(RecordingPrompts& prompts, const QString& folder, bool subfolders,
                                  QStringList* faults)
{
    // prompts is captured by reference and must outlive the handler. Each answer is queued before
    // the click that consumes it: the folder before Browse..., and Yes before OK, whose question
    // confirms the search.
    return [&prompts, folder, subfolders, faults](QDialog* dialog) {
        auto* chooser = qobject_cast<AddFolderDialog*>(dialog);
        if (!chooser) {
            faults->append(QStringLiteral("not the folder dialog: ") + dialog->objectName());
            dialog->reject();
            return;
        }
        // The dialog must open at defaultSearchFolder() with subfolders ticked; anything else is
        // recorded as a fault.
        if (chooser->folder() != defaultSearchFolder() || !chooser->subfoldersBox()->isChecked())
            faults->append(QStringLiteral("folder dialog opened with ") + chooser->folder());
        prompts.answerFolder(folder);
        QTest::mouseClick(chooser->browseButton(), Qt::LeftButton);
        chooser->subfoldersBox()->setChecked(subfolders);
        prompts.answerButton(QMessageBox::Yes);
        QTest::mouseClick(chooser->okButton(), Qt::LeftButton);
    };
}

// Writes an 8 x 8 green image, its format chosen from the extension, so "d.jpeg" comes out as a
// JPEG.
void writePicture(const QString& path)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    if (!picture.save(path))
        qWarning("cannot write %s", qPrintable(path));
}

} // namespace

// Each slot builds its own window or dialog; the only global state, the engine failure switch, is
// reset by cleanup.
class TestListDialogs : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test row, so a row that makes PDF engine creation fail cannot leave it
    // failing for the next.
    void cleanup() { PdfComponent::setCreationFailsForTesting(false); }

    // File > Recent Lists holds the list files last imported or exported, newest first, across sessions; the file
    // dialogs open where the same kind of file was last chosen.
    void recentListsAndLastFolders()
    {
        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("a.pdf")), 1));
        QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("lists")));
        QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("pictures")));
        const QString first = h.path(QStringLiteral("lists/first.lis"));
        const QString second = h.path(QStringLiteral("lists/second.lis"));
        const auto menuTexts = [&h] {
            QStringList texts;
            for (QAction* action : h.frame->recentListsMenu()->actions())
                texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
            return texts;
        };
        QCOMPARE(menuTexts(), QStringList{"No recent lists"});

        h.prompts.answerFiles({h.path(QStringLiteral("a.pdf"))});
        h.trigger("menuAddFiles");
        // The second export is named without an extension; its menu entry "second.lis" shows the
        // extension was added.
        h.prompts.answerSaveFile(first);
        h.trigger("menuExportList");
        h.prompts.answerSaveFile(h.path(QStringLiteral("lists/second")));
        h.trigger("menuExportList");
        // Entries carry numbered accelerators, newest first, followed by a separator and the clear
        // command.
        QCOMPARE(menuTexts(), (QStringList{"&1 second.lis", "&2 first.lis", "|", "&Clear Recent Lists"}));
        // Add Files opens where the files came from, Export List where the last list went.
        h.prompts.answerFiles({});
        h.trigger("menuAddFiles");
        // opened now holds four dialogs. The first Add Files had no remembered folder. The first
        // export proposed a bare file name, and the second proposed the lists folder of the first.
        // The last Add Files opened in the test folder, where a.pdf came from.
        QCOMPARE(h.prompts.opened.at(0).place, QString());
        QCOMPARE(h.prompts.opened.at(1).place, QStringLiteral("New File List.lis"));
        QCOMPARE(h.prompts.opened.at(2).place, h.path(QStringLiteral("lists/New File List.lis")));
        QCOMPARE(h.prompts.opened.at(3).place, h.dir.path());

        // Chosen from the menu, a list is imported and becomes the newest.
        QAction* older = h.frame->recentListsMenu()->actions().at(1);
        older->trigger();
        QCOMPARE(h.list.size(), 2);
        QCOMPARE(menuTexts().mid(0, 2), (QStringList{"&1 first.lis", "&2 second.lis"}));

        // One that has gone is said and forgotten.
        QVERIFY(QFile::remove(second));
        // The queued Ok answers the message about the missing file. Entry 1 is now second.lis,
        // after the import reordered the menu.
        h.prompts.answerButton(QMessageBox::Ok);
        h.frame->recentListsMenu()->actions().at(1)->trigger();
        QCOMPARE(h.prompts.messages().last(),
                 QStringLiteral("The list file \"%1\" no longer exists.").arg(QDir::toNativeSeparators(second)));
        QCOMPARE(h.list.size(), 2);
        QCOMPARE(menuTexts(), (QStringList{"&1 first.lis", "|", "&Clear Recent Lists"}));
        QVERIFY(h.prompts.unexpected().isEmpty());

        // The next session remembers them, and the folders.
        AppPaths paths;
        paths.startupOptions = h.path(QStringLiteral("options.ini"));
        paths.settingsFolder = h.dir.path() + QLatin1Char('/');
        MergeFileList otherList;
        RecordingPrompts otherPrompts;
        MainWindow next(otherList, otherPrompts, h.desktop, paths);
        QCOMPARE(next.recentPlaces().lists(), QStringList{first});
        // The import is cancelled at once; only the folder its dialog opened at is checked, which
        // is where the last list file went.
        otherPrompts.answerFile(QString());
        next.commandAction(QStringLiteral("menuImportList"))->trigger();
        QCOMPARE(otherPrompts.opened.value(0).place, h.path(QStringLiteral("lists")));
    }

    // The dialog names the document, says when the last password was wrong, and shows what is typed on request.
    void passwordDialogTexts()
    {
        Harness h;
        QVERIFY(writeLockedPdf(h.path(QStringLiteral("locked.pdf")), 1, QStringLiteral("secret")));
        h.add({h.path(QStringLiteral("locked.pdf"))});
        h.view()->selectAndFocusRow(0);

        // What each opening of the dialog looked like, captured before the answer is typed.
        struct Seen
        {
            QString prompt;
            bool wrongShown = false;
            QLineEdit::EchoMode echo = QLineEdit::Password;
            QLineEdit::EchoMode echoWhenShown = QLineEdit::Password;
        };
        QList<Seen> seen;
        const auto look = [&seen](QDialog* dialog, const QString& answer) {
            auto* d = qobject_cast<PasswordDialog*>(dialog);
            QVERIFY(d);
            Seen s;
            s.prompt = d->promptLabel()->text();
            s.wrongShown = d->wrongPasswordLabel()->isVisible();
            s.echo = d->passwordEdit()->echoMode();
            // Clicking the show box before typing checks that it switches the field to normal
            // echo.
            d->showPasswordBox()->click();
            s.echoWhenShown = d->passwordEdit()->echoMode();
            seen.append(s);
            QTest::keyClicks(d->passwordEdit(), answer);
            QTest::keyClick(d->passwordEdit(), Qt::Key_Return);
        };
        // The first answer is wrong, so the dialog must open a second time with the wrong-password
        // label shown; the second answer unlocks the file.
        ModalDriver driver({[&](QDialog* d) { look(d, QStringLiteral("wrong")); },
                            [&](QDialog* d) { look(d, QStringLiteral("secret")); }});
        h.trigger("toolPassword");

        QCOMPARE(driver.served(), 2);
        QCOMPARE(seen.size(), 2);
        for (const Seen& s : seen) {
            // The prompt keeps its & accelerator marker, so the label text includes it.
            QCOMPARE(s.prompt, QStringLiteral("&Password of locked.pdf:"));
            QCOMPARE(s.echo, QLineEdit::Password);
            QCOMPARE(s.echoWhenShown, QLineEdit::Normal);
        }
        QVERIFY(!seen.at(0).wrongShown);
        QVERIFY(seen.at(1).wrongShown);
        QCOMPARE(h.list.at(0).Accessible, true);
    }

    void passwordDialog_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<bool>("unlocked");

        // Each answer feeds one opening of the dialog, and served() must equal the number of
        // answers, so every wrong password must reopen the dialog exactly once.
        QTest::newRow("right at once") << QStringList{"secret"} << true;
        // Wrong passwords, the empty one among them, are simply asked again.
        QTest::newRow("wrong, empty, right") << QStringList{"wrong", "", "secret"} << true;
        QTest::newRow("cancel") << QStringList{"<cancel>"} << false;
        // "Secret" differs from the password only in case and is refused like any other wrong
        // answer.
        QTest::newRow("wrong, then escape") << QStringList{"Secret", "<escape>"} << false;
    }
    void passwordDialog()
    {
        QFETCH(QStringList, answers);
        QFETCH(bool, unlocked);

        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("open.pdf")), 2));
        QVERIFY(writeLockedPdf(h.path(QStringLiteral("locked.pdf")), 3, QStringLiteral("secret")));
        h.add({h.path(QStringLiteral("open.pdf")), h.path(QStringLiteral("locked.pdf"))});
        // Before unlocking, the entry is not accessible and its Password column reads Locked.
        QCOMPARE(h.list.at(1).Accessible, false);
        QCOMPARE(h.cell(1, ListColumn::Password), QStringLiteral("Locked"));
        h.view()->selectAndFocusRow(1);

        QStringList faults;
        QList<ModalDriver::Handler> handlers;
        for (const QString& answer : answers)
            handlers.append(answerPassword(answer, &faults));
        ModalDriver driver(handlers);
        h.trigger("toolPassword");

        QCOMPARE(driver.served(), answers.size());
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(u',')));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
        // No message box appears at all; the dialog alone reports wrong passwords.
        QVERIFY(h.prompts.asked().isEmpty());
        const MergeFileItem& item = h.list.at(1);
        if (unlocked) {
            QCOMPARE(item.Accessible, true);
            // Once unlocked, the stored password is the one typed.
            QCOMPARE(item.FilePassword, QStringLiteral("secret"));
            QCOMPARE(item.FilePageCount, 3);
            QCOMPARE(item.StateIcon, int(MergeFileItem::IconPdfUnlocked));
            QCOMPARE(h.cell(1, ListColumn::Password), QStringLiteral("Unlocked"));
            QCOMPARE(h.cell(1, ListColumn::Pages), QStringLiteral("3"));
            QCOMPARE(h.cell(1, ListColumn::MergeMethod), QStringLiteral("Whole"));
            // The page field follows the unlocked entry, and the command is no longer offered for it.
            QCOMPARE(h.view()->pageLabel()->text(), QStringLiteral("/3"));
            // Once the entry is readable, toolMergeMethod turns on and toolPassword turns off.
            QVERIFY(!h.frame->commandAction(QStringLiteral("toolPassword"))->isEnabled());
            QVERIFY(h.frame->commandAction(QStringLiteral("toolMergeMethod"))->isEnabled());
        } else {
            QCOMPARE(item.Accessible, false);
            // While locked, FilePassword holds the text "Locked" rather than a password.
            QCOMPARE(item.FilePassword, QStringLiteral("Locked"));
            QCOMPARE(h.cell(1, ListColumn::Password), QStringLiteral("Locked"));
            // A locked entry has no merge method, shown as N/A.
            QCOMPARE(h.cell(1, ListColumn::MergeMethod), QStringLiteral("N/A"));
        }
        // The other entry is untouched.
        QCOMPARE(h.list.at(0).FilePageCount, 2);
        QCOMPARE(h.list.size(), 2);
    }

    void passwordAsksNothing_data()
    {
        QTest::addColumn<QString>("selected"); // the file of the selected row, or empty for none
        QTest::addColumn<bool>("engineFails");
        QTest::addColumn<QStringList>("messages");

        // enterPassword must open no dialog in any row. With a readable PDF, an image or no
        // selection, nothing is shown at all; with engine creation failing, only the locked PDF
        // brings the error.
        QTest::newRow("readable PDF") << "open.pdf" << false << QStringList();
        QTest::newRow("image") << "picture.png" << false << QStringList();
        QTest::newRow("nothing selected") << "" << false << QStringList();
        QTest::newRow("engine unavailable")
            << "locked.pdf" << true << QStringList{"Failed to add PDF documents! Error code:100"};
        // Without an engine nothing is probed either, so an entry that needs none does not report it.
        QTest::newRow("engine unavailable, readable PDF") << "open.pdf" << true << QStringList();
    }
    void passwordAsksNothing()
    {
        QFETCH(QString, selected);
        QFETCH(bool, engineFails);
        QFETCH(QStringList, messages);

        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("open.pdf")), 2));
        QVERIFY(writeLockedPdf(h.path(QStringLiteral("locked.pdf")), 3, QStringLiteral("secret")));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(h.path(QStringLiteral("picture.png"))));
        const QStringList files{QStringLiteral("open.pdf"), QStringLiteral("locked.pdf"),
                                QStringLiteral("picture.png")};
        QStringList paths;
        for (const QString& file : files)
            paths.append(h.path(file));
        h.add(paths);
        if (!selected.isEmpty())
            h.view()->selectAndFocusRow(int(files.indexOf(selected)));
        // The list is copied so it can be compared whole afterwards; none of these cases may
        // change it.
        const MergeFileList before = h.list;

        PdfComponent::setCreationFailsForTesting(engineFails);
        // An empty driver rejects and records any modal dialog, so a password dialog here fails
        // the test instead of hanging it.
        ModalDriver driver({});
        // The command itself, as the other commands' locked-file questions run it.
        h.frame->enterPassword();

        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(u',')));
        QStringList shown;
        for (const ScriptedPrompts::Asked& asked : h.prompts.asked()) {
            shown.append(asked.text);
            // Every message shown here must be a critical one.
            QCOMPARE(asked.icon, QMessageBox::Critical);
        }
        QCOMPARE(shown, messages);
        QCOMPARE(h.list, before);
    }

    void exportThenImport()
    {
        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("open.pdf")), 2));
        QVERIFY(writeLockedPdf(h.path(QStringLiteral("locked.pdf")), 3, QStringLiteral("secret")));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(h.path(QStringLiteral("picture.png"))));
        h.add({h.path(QStringLiteral("open.pdf")), h.path(QStringLiteral("locked.pdf")),
               h.path(QStringLiteral("picture.png"))});
        // exported keeps the three entries as they were, for comparison with each imported copy.
        const MergeFileList exported = h.list;

        // A name typed without an extension gets the list files' own.
        h.prompts.answerSaveFile(h.path(QStringLiteral("saved")));
        h.trigger("menuExportList");
        QVERIFY(QFileInfo::exists(h.path(QStringLiteral("saved.lis"))));
        QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("saved"))));
        // The export dialog proposes "New File List.lis" with the list filter and asks for itself
        // before overwriting.
        QCOMPARE(h.prompts.opened.size(), 1);
        QCOMPARE(h.prompts.opened.at(0).place, QStringLiteral("New File List.lis"));
        QCOMPARE(h.prompts.opened.at(0).filter, QStringLiteral("PDF lists (*.lis)"));
        QVERIFY(h.prompts.opened.at(0).confirmOverwrite);

        // Importing while the list is still there doubles it; the name without its extension finds the file too.
        h.prompts.answerFile(h.path(QStringLiteral("saved.lis")));
        h.trigger("menuImportList");
        h.prompts.answerFile(h.path(QStringLiteral("saved")));
        h.trigger("menuImportList");
        QCOMPARE(h.prompts.opened.at(1).filter, QStringLiteral("PDF lists (*.lis)"));
        // The import dialog opens where the list was just exported.
        QCOMPARE(h.prompts.opened.at(1).place, h.dir.path());
        QVERIFY2(h.prompts.messages().isEmpty(), qPrintable(h.prompts.messages().join(u'|')));
        // No pending answers means both queued file answers were used, so both imports really
        // asked.
        QCOMPARE(h.prompts.pendingAnswers(), 0);

        // Three originals plus two imports of three make nine. row % 3 finds each row's original,
        // since imports are appended in the same order.
        QCOMPARE(h.list.size(), 9);
        QCOMPARE(h.view()->model()->rowCount(), 9);
        for (int row = 0; row < 9; ++row) {
            const MergeFileItem& original = exported.at(row % 3);
            const MergeFileItem& item = h.list.at(row);
            QCOMPARE(item.FilePath, original.FilePath);
            QCOMPARE(item.Accessible, original.Accessible);
            QCOMPARE(item.FilePageCount, original.FilePageCount);
            QCOMPARE(item.FilePassword, original.FilePassword);
            QCOMPARE(h.cell(row, ListColumn::Password), rowText(original, ListColumn::Password));
            QCOMPARE(h.cell(row, ListColumn::MergeMethod), rowText(original, ListColumn::MergeMethod));
        }
        QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PaneItemCount), QStringLiteral("Total 9 Items"));

        // An entry that came in locked opens with its password like any other; its method was never stored, so
        // it stays without one.
        h.view()->selectAndFocusRow(4);
        QStringList faults;
        ModalDriver driver({answerPassword(QStringLiteral("secret"), &faults)});
        h.trigger("menuPassword");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
        QCOMPARE(h.cell(4, ListColumn::Password), QStringLiteral("Unlocked"));
        QCOMPARE(h.cell(4, ListColumn::Pages), QStringLiteral("3"));
        QCOMPARE(h.cell(4, ListColumn::MergeMethod), QStringLiteral("N/A"));
        // Row 1, the original entry for the same file, stays locked: the password is kept per
        // entry.
        QCOMPARE(h.cell(1, ListColumn::Password), QStringLiteral("Locked"));
    }

    void exportReplaces_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("answer"); // to the question of our own, NoButton when none is expected
        QTest::addColumn<bool>("replaced");

        // The file dialog itself confirmed the very name it returned.
        QTest::newRow("chosen with its extension") << "old.lis" << int(QMessageBox::NoButton) << true;
        // The extension added afterwards names a file the dialog never asked about.
        QTest::newRow("extension added, replace") << "old" << int(QMessageBox::Yes) << true;
        QTest::newRow("extension added, keep") << "old" << int(QMessageBox::No) << false;
    }
    void exportReplaces()
    {
        QFETCH(QString, chosen);
        QFETCH(int, answer);
        QFETCH(bool, replaced);

        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("open.pdf")), 2));
        h.add({h.path(QStringLiteral("open.pdf"))});
        // The old file holds a second group that export never writes, which tells writing over the
        // file apart from recreating it.
        const QByteArray old = "[Main]\nFileCount=0\n[Other]\nKept=yes\n";
        {
            QFile file(h.path(QStringLiteral("old.lis")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        h.prompts.answerSaveFile(h.path(chosen));
        // A button answer is queued only when the program's own question is expected.
        if (answer != QMessageBox::NoButton)
            h.prompts.answerButton(QMessageBox::StandardButton(answer));
        h.trigger("menuExportList");

        QCOMPARE(h.prompts.pendingAnswers(), 0);
        QVERIFY(h.prompts.unexpected().isEmpty());
        if (answer != QMessageBox::NoButton) {
            // texts() entry 0 is the save dialog, so the question is entry 1.
            QCOMPARE(h.prompts.texts().value(1), QStringLiteral("old.lis already exists.\nDo you want to replace it?"));
            QCOMPARE(h.prompts.asked().at(1).icon, QMessageBox::Question);
        }
        QFile file(h.path(QStringLiteral("old.lis")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray now = file.readAll();
        // The file is unchanged exactly when it was not replaced.
        QCOMPARE(now == old, !replaced);
        if (replaced) {
            QVERIFY(now.contains("FileCount=1"));
            // Written over, not emptied first: what the list does not write stays.
            QVERIFY(now.contains("Kept=yes"));
        }
        // No file without the extension is ever created.
        QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("old"))));
    }

    void listFileFailures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosen"); // empty: the dialog is cancelled
        QTest::addColumn<bool>("engineFails");
        QTest::addColumn<QString>("message");

        QTest::newRow("export cancelled") << "menuExportList" << "" << false << "";
        QTest::newRow("import cancelled") << "menuImportList" << "" << false << "";
        // %1 stands for the test folder and is filled in with native separators by the test.
        QTest::newRow("export into a missing folder") << "menuExportList" << "missing/list.lis" << false
                                                      << "The list file \"%1/missing/list.lis\" cannot be written.";
        QTest::newRow("import of a missing file")
            << "menuImportList" << "nothing.lis" << false << "The list file \"%1/nothing.lis\" cannot be read.";
        // folder.lis is a folder the test creates, so reading it as a list file fails.
        QTest::newRow("import of a folder")
            << "menuImportList" << "folder.lis" << false << "The list file \"%1/folder.lis\" cannot be read.";
        // good.lis is a valid saved list; only the failing engine stops its import.
        QTest::newRow("import without the engine")
            << "menuImportList" << "good.lis" << true << "Failed to add PDF documents! Error code:100";
    }
    void listFileFailures()
    {
        QFETCH(QString, command);
        QFETCH(QString, chosen);
        QFETCH(bool, engineFails);
        QFETCH(QString, message);

        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("open.pdf")), 2));
        h.add({h.path(QStringLiteral("open.pdf"))});
        QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("folder.lis")));
        QVERIFY(saveList(h.path(QStringLiteral("good.lis")), h.list));
        const MergeFileList before = h.list;

        if (command == QLatin1String("menuExportList"))
            h.prompts.answerSaveFile(chosen.isEmpty() ? QString() : h.path(chosen));
        else
            h.prompts.answerFile(chosen.isEmpty() ? QString() : h.path(chosen));
        PdfComponent::setCreationFailsForTesting(engineFails);
        h.trigger(qPrintable(command));

        // Only messages containing %1 get the folder filled in; the engine message has none.
        if (message.contains(QLatin1String("%1")))
            message = message.arg(QDir::toNativeSeparators(h.dir.path()));
        const QStringList expected = message.isEmpty() ? QStringList() : QStringList{message};
        QCOMPARE(h.prompts.messages(), expected);
        if (!expected.isEmpty())
            QCOMPARE(h.prompts.asked().last().icon, QMessageBox::Critical);
        // Every failure leaves the list as it was and the view at one row.
        QCOMPARE(h.list, before);
        QCOMPARE(h.view()->model()->rowCount(), 1);
    }

    void addFolderDialog_data()
    {
        QTest::addColumn<QString>("folder");     // what Browse... picks, relative to the test folder; empty: none
        QTest::addColumn<int>("pick");           // list entry picked in the filter box, -1 for none
        QTest::addColumn<QString>("typed");      // text typed into the filter box afterwards
        QTest::addColumn<bool>("subfolders");    // the check box when OK is clicked
        QTest::addColumn<QList<int>>("answers"); // to the question, in order; OK is clicked once per answer
        QTest::addColumn<QString>("question");   // with %1 for the chosen folder
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("filter");

        // In the filter box, index 0 is the PDF entry, searched as "*.pdf", index 1 is the images
        // entry, and index 2 is the all-supported entry the box opens on.
        const QString supported = QString(kFolderFilterSupported);
        const QString images = QString(kFolderFilterImages);
        QTest::newRow("as it opens") << "docs" << -1 << "" << true << QList<int>{QMessageBox::Yes}
                                     << "Are you sure you want to search \"(All Supported Files)\" in \"%1\" now?"
                                     << true << supported;
        QTest::newRow("images, no subfolders")
            << "docs" << 1 << "" << false << QList<int>{QMessageBox::Yes}
            << "Are you sure you want to search \"(All Image Files)\" in \"%1\" now?" << true << images;
        QTest::newRow("PDF entry is its own filter")
            << "docs" << 0 << "" << true << QList<int>{QMessageBox::Yes}
            << "Are you sure you want to search \"*.pdf\" in \"%1\" now?" << true << "*.pdf";
        // A typed filter is searched exactly as typed, separators and all.
        QTest::newRow("typed filter") << "docs" << -1 << "report*;*.pdf,*.png" << true << QList<int>{QMessageBox::Yes}
                                      << "Are you sure you want to search \"report*;*.pdf,*.png\" in \"%1\" now?"
                                      << true << "report*;*.pdf,*.png";
        // Text typed over a picked entry is searched as typed, as the question says.
        QTest::newRow("typed over a picked entry")
            << "docs" << 1 << "*.gif" << true << QList<int>{QMessageBox::Yes}
            << "Are you sure you want to search \"*.gif\" in \"%1\" now?" << true << "*.gif";
        // Each No keeps the dialog open so OK can be clicked again. With only No it stays open and
        // is not accepted.
        QTest::newRow("No stays, then Yes")
            << "docs" << -1 << "" << true << QList<int>{QMessageBox::No, QMessageBox::Yes}
            << "Are you sure you want to search \"(All Supported Files)\" in \"%1\" now?" << true << supported;
        QTest::newRow("No stays") << "docs" << -1 << "" << true << QList<int>{QMessageBox::No}
                                  << "Are you sure you want to search \"(All Supported Files)\" in \"%1\" now?" << false
                                  << "";
    }
    void addFolderDialog()
    {
        QFETCH(QString, folder);
        QFETCH(int, pick);
        QFETCH(QString, typed);
        QFETCH(bool, subfolders);
        QFETCH(QList<int>, answers);
        QFETCH(QString, question);
        QFETCH(bool, accepted);
        QFETCH(QString, filter);

        QTemporaryDir dir;
        // The folder name is relative, so mkpath creates it inside the temporary folder.
        QVERIFY(QDir(dir.path()).mkpath(folder));
        RecordingPrompts prompts;
        AddFolderDialog dialog(prompts);
        // open() shows the dialog window-modal and returns at once, so the test drives it
        // directly, without ModalDriver.
        dialog.setFolder(dir.path() + QLatin1Char('/'));
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.filterBox()->currentText(), QStringLiteral("(All Supported Files)"));
        QCOMPARE(dialog.filterBox()->count(), 3);
        QVERIFY(dialog.subfoldersBox()->isChecked());

        const QString chosen = dir.filePath(folder);
        prompts.answerFolder(chosen);
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        // The browser starts where the dialog stood, without the trailing separator; the pick gets one.
        QCOMPARE(prompts.opened.at(0).place, QDir::toNativeSeparators(dir.path()));
        QCOMPARE(dialog.folderEdit()->text(), QDir::toNativeSeparators(chosen + QLatin1Char('/')));

        if (pick >= 0) {
            // Picking from the list with the keyboard, as a person would.
            dialog.filterBox()->setFocus();
            // Key_Up lowers the index one step at a time from the all-supported entry until it
            // reaches pick.
            while (dialog.filterBox()->currentIndex() > pick)
                QTest::keyClick(dialog.filterBox(), Qt::Key_Up);
            QCOMPARE(dialog.filterBox()->currentIndex(), pick);
        }
        if (!typed.isEmpty()) {
            // The text is selected first, so typing replaces whatever the box shows.
            dialog.filterBox()->lineEdit()->selectAll();
            QTest::keyClicks(dialog.filterBox()->lineEdit(), typed);
        }
        if (!subfolders) {
            dialog.subfoldersBox()->setFocus();
            // Space toggles the box, which starts checked.
            QTest::keyClick(dialog.subfoldersBox(), Qt::Key_Space);
        }

        // Each answer is queued just before its OK click, so every click's question gets exactly
        // one answer.
        for (int answer : answers) {
            prompts.answerButton(QMessageBox::StandardButton(answer));
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        }
        QCOMPARE(prompts.pendingAnswers(), 0);
        QVERIFY(prompts.unexpected().isEmpty());
        const QString expectedQuestion = question.arg(QDir::toNativeSeparators(chosen + QLatin1Char('/')));
        // asked() entry 0 is the Browse... folder choice; every later entry must be the same
        // Yes/No question.
        for (qsizetype i = 1; i < prompts.asked().size(); ++i) {
            QCOMPARE(prompts.asked().at(i).text, expectedQuestion);
            QCOMPARE(prompts.asked().at(i).icon, QMessageBox::Question);
            QCOMPARE(prompts.asked().at(i).buttons, QMessageBox::Yes | QMessageBox::No);
        }
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        // An accepted dialog closes; one that heard only No stays shown.
        QCOMPARE(dialog.isVisible(), !accepted);
        if (accepted) {
            QCOMPARE(dialog.folder(), chosen + QLatin1Char('/'));
            QCOMPARE(dialog.filter(), filter);
            QCOMPARE(dialog.includeSubfolders(), subfolders);
        }
    }

    void keyboardAndNames_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("folder") << "folder";
        QTest::newRow("password") << "password";
        QTest::newRow("search") << "search";
    }
    void keyboardAndNames()
    {
        // Every control is reached with Tab and has a name a screen reader can say.
        QFETCH(QString, dialog);
        RecordingPrompts prompts;
        MergeFileList list;
        QTemporaryDir dir;
        std::unique_ptr<QDialog> shown;
        QList<QWidget*> controls;
        int checked = 0;
        // Tabs from the current focus for at most twice the number of controls plus two steps.
        // That sees a whole focus cycle, yet a focus trap cannot loop forever. A widget with a
        // focus proxy is recorded as its proxy. Every listed control must then have been reached
        // and must have a non-empty accessible name.
        const auto check = [&] {
            ++checked;
            shown->activateWindow();
            QList<QWidget*> reached;
            for (int i = 0; i < 2 * controls.size() + 2; ++i) {
                QWidget* now = QApplication::focusWidget();
                if (!now)
                    break;
                reached.append(now->focusProxy() ? now->focusProxy() : now);
                QTest::keyClick(now, Qt::Key_Tab);
            }
            for (QWidget* control : controls) {
                QVERIFY2(reached.contains(control), qPrintable(control->objectName()));
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible);
                QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
            }
        };
        if (dialog == QLatin1String("folder")) {
            // The dialog is owned by shown from here on.
            auto* d = new AddFolderDialog(prompts);
            controls = {d->folderEdit(), d->browseButton(), d->subfoldersBox(),
                        d->filterBox(),  d->okButton(),     d->cancelButton()};
            shown.reset(d);
        } else if (dialog == QLatin1String("password")) {
            auto* d = new PasswordDialog;
            controls = {d->passwordEdit(), d->okButton(), d->cancelButton()};
            shown.reset(d);
        } else {
            FolderSearchRequest request;
            request.Folder = dir.path() + QLatin1Char('/');
            request.Filter = QStringLiteral("*.pdf");
            auto* d = new FolderSearchDialog(request, list, prompts);
            // On the search dialog only Cancel is checked.
            controls = {d->cancelButton()};
            shown.reset(d);
            // Looked at while the search waits for its first text to be shown.
            connect(d, &FolderSearchDialog::progressShown, d, [&] {
                if (checked == 0)
                    check();
            });
        }
        shown->show();
        // For the search dialog, exposure is not required.
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()) || dialog == QLatin1String("search"));
        if (dialog != QLatin1String("search"))
            check();
        // QTRY_COMPARE runs the event loop until the check has happened once; for the search
        // dialog that happens later, from its signal.
        QTRY_COMPARE(checked, 1);
        QVERIFY(prompts.asked().isEmpty());
    }

    void addFolderDialogGuards()
    {
        RecordingPrompts prompts;
        AddFolderDialog dialog(prompts);
        // The folder is set with a trailing slash; it is shown with native separators and handed
        // to the browser without the slash.
        dialog.setFolder(QStringLiteral("/somewhere/"));
        dialog.open();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The folder can only be chosen with Browse...: typing, deleting, pasting and the context menu do nothing.
        ReadOnlyLineEdit* edit = dialog.folderEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), QDir::toNativeSeparators(QStringLiteral("/somewhere/")));
        QCOMPARE(edit->contextMenuPolicy(), Qt::PreventContextMenu);
        // Cancelling the browser keeps the folder.
        prompts.answerFolder(QString());
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        QCOMPARE(dialog.folder(), QStringLiteral("/somewhere/"));
        QCOMPARE(prompts.opened.at(0).place, QDir::toNativeSeparators(QStringLiteral("/somewhere")));

        // Without a folder OK only asks for one.
        dialog.setFolder(QString());
        // OK with no folder raises a warning, answered here with Ok, and the dialog stays open.
        prompts.answerButton(QMessageBox::Ok);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(prompts.asked().last().text, QStringLiteral("Please select a folder."));
        QCOMPARE(prompts.asked().last().icon, QMessageBox::Warning);
        QVERIFY(dialog.isVisible());
    }

    void searchFromWindow_data()
    {
        QTest::addColumn<bool>("subfolders");
        QTest::addColumn<QStringList>("added");

        // Patterns in filter order (pictures before PDFs), names in order within a pattern, subfolders after
        // their parent's files, depth first. A folder named like a PDF is taken as one, and searched as well.
        QTest::newRow("with subfolders") << true << QStringList{"b.png", "a.pdf", "x.pdf", "c.pdf", "y.png"};
        // Without subfolders only tree's own matches are added: b.png, a.pdf and the folder x.pdf,
        // while y.png inside it is left out.
        QTest::newRow("folder alone") << false << QStringList{"b.png", "a.pdf", "x.pdf"};
    }
    void searchFromWindow()
    {
        QFETCH(bool, subfolders);
        QFETCH(QStringList, added);

        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("first.pdf")), 1));
        h.add({h.path(QStringLiteral("first.pdf"))});
        QDir root(h.dir.path());
        QVERIFY(root.mkpath(QStringLiteral("tree/sub")));
        // x.pdf here is a folder, with y.png inside it.
        QVERIFY(root.mkpath(QStringLiteral("tree/x.pdf")));
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("tree/a.pdf")), 2));
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("tree/sub/c.pdf")), 3));
        writePicture(h.path(QStringLiteral("tree/b.png")));
        writePicture(h.path(QStringLiteral("tree/x.pdf/y.png")));
        // Found by the pattern, but not a kind the list takes.
        writePicture(h.path(QStringLiteral("tree/d.jpeg")));
        QFile text(h.path(QStringLiteral("tree/notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();

        QStringList faults;
        QStringList waitTexts;
        QStringList searchingTexts;
        int searchDialogs = 0;
        // Hooks each search dialog as it is shown and collects its wait and searching labels every
        // time it reports progress.
        SearchDialogWatcher watcher([&](FolderSearchDialog* dialog) {
            ++searchDialogs;
            QObject::connect(dialog, &FolderSearchDialog::progressShown, dialog, [&, dialog](const QString&) {
                waitTexts.append(dialog->waitLabel()->text());
                searchingTexts.append(dialog->searchingLabel()->text());
            });
        });
        // The first handler answers the folder dialog. The second leaves the search dialog alone,
        // to run and close by itself.
        ModalDriver driver(
            {chooseFolder(h.prompts, h.path(QStringLiteral("tree")), subfolders, &faults), [](QDialog*) {}});
        h.trigger("toolAddFolder");

        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
        QCOMPARE(searchDialogs, 1);
        QVERIFY(driver.unexpected().isEmpty());
        // Exactly one message is shown through the prompts; its text is not checked here.
        QVERIFY2(h.prompts.messages().size() == 1, qPrintable(h.prompts.messages().join(u'|')));
        QStringList names;
        for (const MergeFileItem& item : h.list)
            names.append(item.FileName);
        QCOMPARE(names, QStringList{"first.pdf"} + added);
        QCOMPARE(h.view()->model()->rowCount(), added.size() + 1);
        // Row 2 is a.pdf, whose two pages must have been counted.
        QCOMPARE(h.cell(2, ListColumn::Pages), QStringLiteral("2"));

        // Each text shown while the search waited: the folder first, then every match it looks at.
        QVERIFY(!searchingTexts.isEmpty());
        const QString tree = QDir::toNativeSeparators(h.path(QStringLiteral("tree")) + QLatin1Char('/'));
        QCOMPARE(searchingTexts.first(), QStringLiteral("Searching ") + tree);
        QVERIFY(
            searchingTexts.contains(QStringLiteral("Searching ") + QDir::toNativeSeparators(h.path("tree/d.jpeg"))));
        // c.pdf is looked at only when subfolders are searched.
        QCOMPARE(
            searchingTexts.contains(QStringLiteral("Searching ") + QDir::toNativeSeparators(h.path("tree/sub/c.pdf"))),
            subfolders);
        // The wait text shows one to three dots.
        for (const QString& wait : waitTexts)
            QVERIFY2(QRegularExpression(QStringLiteral("^Please wait\\.{1,3}$")).match(wait).hasMatch(),
                     qPrintable(wait));
    }

    void searchCancelled()
    {
        Harness h;
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("first.pdf")), 1));
        h.add({h.path(QStringLiteral("first.pdf"))});
        QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("many")));
        // Eight pictures keep the search going when it is cancelled at the third.
        for (int i = 0; i < 8; ++i)
            writePicture(h.path(QStringLiteral("many/p%1.png").arg(i)));
        const MergeFileList before = h.list;

        QStringList faults;
        // This stays -1 until the handler runs, so a handler that never fires fails the size
        // check.
        qsizetype sizeAtCancel = -1;
        bool stayedOpen = false;
        SearchDialogWatcher watcher([&](FolderSearchDialog* dialog) {
            QObject::connect(dialog, &FolderSearchDialog::progressShown, dialog, [&, dialog](const QString& text) {
                // Shown before p2 is probed: p0 and p1 are in the list by now.
                if (!text.endsWith(QLatin1String("p2.png")))
                    return;
                sizeAtCancel = h.list.size();
                // Cancelling waits for the search, which waits for this text to be shown: click once it has been.
                QTimer::singleShot(0, dialog, [&, dialog] {
                    // stayedOpen records whether the dialog is still shown after Escape, the two
                    // Enter keys and close(); the test expects it to be. The mouse click on Cancel
                    // comes last.
                    QTest::keyClick(dialog, Qt::Key_Escape);
                    QTest::keyClick(dialog->cancelButton(), Qt::Key_Return);
                    QTest::keyClick(dialog, Qt::Key_Enter);
                    dialog->close();
                    stayedOpen = dialog->isVisible();
                    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
                });
            });
        });
        ModalDriver driver({chooseFolder(h.prompts, h.path(QStringLiteral("many")), true, &faults), [](QDialog*) {}});
        h.trigger("toolAddFolder");

        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
        QVERIFY(driver.unexpected().isEmpty());
        // Two pictures had been added before the cancel, yet the list ends as it began: a
        // cancelled search leaves nothing behind.
        QCOMPARE(sizeAtCancel, before.size() + 2);
        QVERIFY(stayedOpen);
        QCOMPARE(h.list, before);
        QCOMPARE(h.view()->model()->rowCount(), 1);
        QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PaneItemCount), QStringLiteral("Total 1 Items"));
    }

    void searchLosesTheEngine()
    {
        // The engine may go away after the command checked it: each folder whose engine cannot be made says so
        // over the search dialog, and the search ends without anything from it.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        QVERIFY(testsupport::writeNumberedPdf(dir.filePath(QStringLiteral("a.pdf")), 1));
        QVERIFY(testsupport::writeNumberedPdf(dir.filePath(QStringLiteral("sub/b.pdf")), 1));
        MergeFileList list;
        RecordingPrompts prompts;
        // The queued Ok answers the engine error the search reports.
        prompts.answerButton(QMessageBox::Ok);
        FolderSearchRequest request;
        request.Folder = dir.path() + QLatin1Char('/');
        request.Filter = QStringLiteral("*.pdf");
        request.IncludeSubfolders = true;
        PdfComponent::setCreationFailsForTesting(true);
        FolderSearchDialog dialog(request, list, prompts);
        // open() returns at once; QTRY_VERIFY runs the event loop until the search has ended and
        // closed the dialog.
        dialog.open();
        QTRY_VERIFY(!dialog.isVisible());
        // The dialog ends accepted even though nothing was added.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(prompts.messages(), QStringList{"Failed to add PDF documents! Error code:100"});
        QCOMPARE(prompts.asked().first().icon, QMessageBox::Critical);
        QVERIFY(list.isEmpty());
    }

    void searchWithoutEngine()
    {
        Harness h;
        QVERIFY(QDir(h.dir.path()).mkpath(QStringLiteral("tree")));
        QVERIFY(testsupport::writeNumberedPdf(h.path(QStringLiteral("tree/a.pdf")), 1));
        QStringList faults;
        // Only the folder dialog is scripted, so any search dialog would land in unexpected().
        ModalDriver driver({chooseFolder(h.prompts, h.path(QStringLiteral("tree")), true, &faults)});
        // Engine creation fails before the command runs, so the command stops with the error right
        // after the folder dialog.
        PdfComponent::setCreationFailsForTesting(true);
        h.trigger("menuAddFolder");

        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u',')));
        // No search dialog follows the message.
        QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(u',')));
        QCOMPARE(h.prompts.messages().last(), QStringLiteral("Failed to add PDF documents! Error code:100"));
        QCOMPARE(h.prompts.asked().last().icon, QMessageBox::Critical);
        QVERIFY(h.list.isEmpty());
    }

    void waitText_data()
    {
        // The dot count rises by one every 20 calls and wraps every 60. For example, n = 145 gives
        // 145 % 60 = 25 and 25 / 20 = 1, so two dots.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "Please wait.";
        QTest::newRow("19") << 19 << "Please wait.";
        QTest::newRow("20") << 20 << "Please wait..";
        QTest::newRow("40") << 40 << "Please wait...";
        QTest::newRow("59") << 59 << "Please wait...";
        QTest::newRow("60 starts over") << 60 << "Please wait.";
        QTest::newRow("145") << 145 << "Please wait..";
    }
    void waitText()
    {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(FolderSearchDialog::waitText(n), text);
    }
};

QTEST_MAIN(TestListDialogs)
#include "tst_listdialogs.moc"
