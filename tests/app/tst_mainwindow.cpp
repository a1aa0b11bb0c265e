/*
 * Drives the main window and the parts around it: start placement, which commands are enabled for
 * a list and selection, moves, removals, the questions before Remove All and quitting, option
 * panes and option files, row texts and icons, drops, desktop requests, menus, toolbar,
 * accessibility and pictures. Most tests build a Harness, which owns a temporary folder, the file
 * list, scripted prompts and a recorder of desktop requests. Its window is created only by open(),
 * after any option files a test writes into the folder. The list is filled after the window opens,
 * and the view is refilled to show it.
 */
#include "app/aboutdialog.h"
#include "app/application.h"
#include "app/desktopactions.h"
#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "app/mainwindow.h"
#include "app/userprompts.h"
#include "controls/filetableview.h"
#include "controls/iconbutton.h"
#include "controls/linklabel.h"
#include "controls/maintoolbar.h"
#include "controls/optionstatusbar.h"
#include "controls/pagepicture.h"
#include "controls/svgicon.h"
#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "platform/productinfo.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using StringMap = QMap<QString, QString>;
// This declaration lets MergeFileItem be a QTest data column, as rowTexts_data uses it.
Q_DECLARE_METATYPE(MergeFileItem)

namespace {

// An entry as probing leaves it, without touching any file.
MergeFileItem entry(const QString& name, int pages = 3, int accessible = 1, const QString& password = QString())
{
    MergeFileItem item;
    item.FileName = name;
    item.FilePath = QStringLiteral("/data/") + name;
    item.FileSize = 2048;
    item.FilePageCount = pages;
    item.Accessible = accessible;
    item.FilePassword = password;
    item.StateIcon = accessible ? MergeFileItem::IconPdfReady : MergeFileItem::IconPdfLocked;
    if (!accessible)
        item.Method.Type = MergeMethodType::NotAvailable;
    return item;
}

// An unreadable entry has 0 pages, the unreadable icon and merge method NotAvailable, while
// Accessible stays 1.
MergeFileItem unreadableEntry(const QString& name)
{
    MergeFileItem item = entry(name, 0);
    item.StateIcon = MergeFileItem::IconPdfUnreadable;
    item.Method.Type = MergeMethodType::NotAvailable;
    return item;
}

QStringList names(int count)
{
    QStringList result;
    for (int i = 0; i < count; ++i)
        result.append(QStringLiteral("f%1.pdf").arg(i));
    return result;
}

QStringList listNames(const MergeFileList& list)
{
    QStringList result;
    for (const MergeFileItem& item : list)
        result.append(item.FileName);
    return result;
}

// A main window over its own list, answering its questions from a script and recording what it asks of the
// desktop; its files live in a temporary folder.
struct Harness
{
    // The temporary folder holds every path the window is given, and QTemporaryDir removes it when
    // the Harness is destroyed.
    QTemporaryDir dir;
    MergeFileList list;
    ScriptedPrompts prompts;
    RecordingDesktopActions desktop;
    // The window is created only by open(), so a test can write option files into the folder
    // before it exists.
    std::unique_ptr<MainWindow> frame;

    // The settings folder ends in '/', so tests append "options.ini" directly. The help file path
    // is never written; it is only compared in desktopCommands.
    AppPaths paths() const
    {
        AppPaths p;
        p.startupOptions = dir.filePath(QStringLiteral("startup/options.ini"));
        p.settingsFolder = dir.filePath(QStringLiteral("user/"));
        p.helpFile = dir.filePath(QStringLiteral("program/help.pdf"));
        return p;
    }

    // The constructor makes only the startup and user folders; the program folder holding the help
    // file is not created.
    Harness()
    {
        QDir(dir.path()).mkpath(QStringLiteral("startup"));
        QDir(dir.path()).mkpath(QStringLiteral("user"));
    }

    MainWindow& open()
    {
        frame = std::make_unique<MainWindow>(list, prompts, desktop, paths());
        // The window is sized 900 by 540, the size placement picks for a large screen, so the
        // layouts the tests check do not depend on the screen.
        frame->resize(900, 540);
        frame->show();
        // A window that is not exposed only produces a warning; the checks that follow then fail
        // with a clearer cause.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("main window not exposed");
        return *frame;
    }

    // The items are appended after the window opens, and refill() then makes the view show them.
    MainWindow& openWith(const QList<MergeFileItem>& items)
    {
        open();
        for (const MergeFileItem& item : items)
            list.append(item);
        frame->view()->refill();
        return *frame;
    }

    MainWindow& openWithNames(int count)
    {
        QList<MergeFileItem> items;
        for (const QString& name : names(count))
            items.append(entry(name));
        return openWith(items);
    }

    MainView* view() const { return frame->view(); }
    // An unknown action name aborts the test with qFatal instead of dereferencing a null action.
    bool enabled(const char* action) const
    {
        QAction* a = frame->commandAction(QString::fromLatin1(action));
        if (!a)
            qFatal("no action %s", action);
        return a->isEnabled();
    }
    // Unlike enabled(), this assumes the action exists.
    void trigger(const char* action) const { frame->commandAction(QString::fromLatin1(action))->trigger(); }
    QString pane(int index) const { return frame->statusPanes()->paneText(index); }
};

// The commands that each switch governs, on the toolbar, in the menus and in the list's context menu.
const QMap<QString, QStringList>& actionsByFlag()
{
    static const QMap<QString, QStringList> map = {
        {QStringLiteral("itemSelected"),
         {QStringLiteral("toolRemove"), QStringLiteral("menuRemove"), QStringLiteral("menuOpenFile"),
          QStringLiteral("menuOpenFileLocation"), QStringLiteral("contextRemove"), QStringLiteral("contextOpenFile"),
          QStringLiteral("contextOpenFileLocation")}},
        {QStringLiteral("listNotEmpty"),
         {QStringLiteral("toolRemoveAll"), QStringLiteral("menuRemoveAll"), QStringLiteral("menuExportList"),
          QStringLiteral("contextRemoveAll"), QStringLiteral("contextSelectAll")}},
        {QStringLiteral("canMoveUp"),
         {QStringLiteral("toolMoveUp"), QStringLiteral("menuMoveFirst"), QStringLiteral("menuMoveUp"),
          QStringLiteral("contextMoveFirst"), QStringLiteral("contextUp")}},
        {QStringLiteral("canMoveDown"),
         {QStringLiteral("toolMoveDown"), QStringLiteral("menuMoveDown"), QStringLiteral("menuMoveLast"),
          QStringLiteral("contextDown"), QStringLiteral("contextMoveLast")}},
        {QStringLiteral("password"),
         {QStringLiteral("toolPassword"), QStringLiteral("menuPassword"), QStringLiteral("contextPassword")}},
        {QStringLiteral("mergeMethod"),
         {QStringLiteral("toolMergeMethod"), QStringLiteral("menuMergeMethod"), QStringLiteral("contextMergeMethod")}},
        {QStringLiteral("always"),
         {QStringLiteral("toolAddFiles"), QStringLiteral("menuAddFiles"), QStringLiteral("contextAdd"),
          QStringLiteral("toolAddFolder"), QStringLiteral("menuAddFolder"), QStringLiteral("menuImportList"),
          QStringLiteral("toolOptions"), QStringLiteral("menuOptions"), QStringLiteral("toolHelp"),
          QStringLiteral("menuHelpGuide"), QStringLiteral("menuMerge"), QStringLiteral("menuWebSite"),
          QStringLiteral("menuSupportPage"), QStringLiteral("menuSupportEmail"), QStringLiteral("menuAbout"),
          QStringLiteral("menuExit")}},
    };
    return map;
}

// A window whose options sheet is confirmed at once, with a title typed in and start at login turned on.
class ConfirmingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    // This stays -1 until the window asks for the options sheet.
    int shownAtPage = -1;
    MergeOptions shown;

    // Stands in for the modal sheet: it records the page and options it was given, types a title,
    // turns on autoRun and reports the sheet as confirmed, without showing anything.
    bool execOptionsSheet(MergeOptions& options) override
    {
        shownAtPage = options.startPage;
        shown = options;
        options.title = QStringLiteral("Annual report");
        options.autoRun = true;
        return true;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a screen and the expected window rect and size. For example, on 1024x768 the
    // 900x540 window sits at ((1024-900)/2, (768-540)/2) = (62, 114). On 1025x769, 62.5 and 114.5
    // round up to 63 and 115, and the second screen's x adds its own origin of 1920.
    void placement_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<bool>("small");
        QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(62, 114, 900, 540) << false;
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(510, 270, 900, 540) << false;
        // Too narrow alone is enough for the small window, though the height would fit.
        QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(50, 30, 700, 500) << true;
        QTest::newRow("800 wide, tall") << QRect(0, 0, 800, 1200) << QRect(50, 330, 700, 500) << true;
        QTest::newRow("too low") << QRect(0, 0, 1280, 500) << QRect(190, 0, 700, 500) << true;
        QTest::newRow("odd sizes round half up") << QRect(0, 0, 1025, 769) << QRect(63, 115, 900, 540) << false;
        QTest::newRow("second screen") << QRect(1920, 0, 1024, 768) << QRect(1982, 114, 900, 540) << false;
        // A screen narrower than the small window: the window starts at the screen's edge, not beyond it.
        QTest::newRow("640x480") << QRect(0, 0, 640, 480) << QRect(0, 0, 700, 500) << true;
    }
    // placeMainWindow is called without any window, so placement is checked as plain arithmetic.
    void placement()
    {
        QFETCH(QRect, screen);
        QFETCH(QRect, expected);
        QFETCH(bool, small);
        const StartupPlacement placement = placeMainWindow(screen);
        QCOMPARE(placement.geometry, expected);
        QCOMPARE(placement.small, small);
    }

    // The Application gets paths without a help file, and its list starts with a left-over entry
    // that initInstance must clear.
    void startsWithTitleIconAndEmptyList()
    {
        QTemporaryDir dir;
        ScriptedPrompts prompts;
        RecordingDesktopActions desktop;
        AppPaths paths;
        paths.startupOptions = dir.filePath(QStringLiteral("options.ini"));
        paths.settingsFolder = dir.path() + QLatin1Char('/');
        Application app(prompts, desktop, paths);
        app.list().append(entry(QStringLiteral("left-over.pdf")));
        QVERIFY(app.initInstance());
        MainWindow* frame = app.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Vellumo"));
        QVERIFY(!frame->windowIcon().isNull());
        QVERIFY(app.list().isEmpty());
        QCOMPARE(frame->view()->model()->rowCount(), 0);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Placement is computed from the primary screen's geometry, and the window takes the size
        // of that placement.
        QCOMPARE(app.placement().geometry, placeMainWindow(screen).geometry);
        QCOMPARE(frame->size(), app.placement().geometry.size());
        // Whatever the screen, the window cannot be made smaller than 700 by 500.
        QVERIFY(frame->minimumSize().width() >= 700 && frame->minimumSize().height() >= 500);
        QVERIFY(prompts.asked().isEmpty());
    }

    void commandStates_data()
    {
        QTest::addColumn<QList<MergeFileItem>>("items");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QStringList>("on"); // switches expected on besides "always"
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("selectedName");

        // Builds a list of n plain entries named f0.pdf onward.
        const auto plain = [](int n) {
            QList<MergeFileItem> items;
            for (const QString& name : names(n))
                items.append(entry(name));
            return items;
        };
        QTest::newRow("empty") << QList<MergeFileItem>() << QList<int>() << QStringList() << "Total 0 Items" << "";
        QTest::newRow("one row, none selected")
            << plain(1) << QList<int>() << QStringList{"listNotEmpty"} << "Total 1 Items" << "";
        QTest::newRow("one row selected")
            << plain(1) << QList<int>{0} << QStringList{"listNotEmpty", "itemSelected", "mergeMethod"}
            << "Total 1 Items" << "f0.pdf";
        QTest::newRow("first of five") << plain(5) << QList<int>{0}
                                       << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveDown"}
                                       << "Total 5 Items" << "f0.pdf";
        QTest::newRow("last of five") << plain(5) << QList<int>{4}
                                      << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveUp"}
                                      << "Total 5 Items" << "f4.pdf";
        QTest::newRow("middle of five") << plain(5) << QList<int>{2}
                                        << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveUp",
                                                       "canMoveDown"}
                                        << "Total 5 Items" << "f2.pdf";
        // Only the first selected row decides: row 4 could move up, row 0 cannot.
        QTest::newRow("rows 0 and 4") << plain(5) << QList<int>{0, 4}
                                      << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveDown"}
                                      << "Total 5 Items" << "f0.pdf";

        QList<MergeFileItem> locked = plain(3);
        // Row 1 becomes a locked entry with page count -1, Accessible 0 and password text
        // "Locked".
        locked[1] = entry(QStringLiteral("secret.pdf"), -1, 0, QStringLiteral("Locked"));
        QTest::newRow("locked row") << locked << QList<int>{1}
                                    << QStringList{"listNotEmpty", "itemSelected", "password",
                                                   "mergeMethod",  "canMoveUp",    "canMoveDown"}
                                    << "Total 3 Items" << "secret.pdf";
        // The locked row is second in the selection, so row 0 decides and Password stays off.
        QTest::newRow("locked row second in selection")
            << locked << QList<int>{0, 1} << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveDown"}
            << "Total 3 Items"
            << "f0.pdf";
        // On an unreadable last row, Merge Method and Password are off and only Move Up is on.
        QList<MergeFileItem> broken = plain(2);
        broken[1] = unreadableEntry(QStringLiteral("broken.pdf"));
        QTest::newRow("unreadable row") << broken << QList<int>{1}
                                        << QStringList{"listNotEmpty", "itemSelected", "canMoveUp"} << "Total 2 Items"
                                        << "broken.pdf";
        // An entry opened with a password is accessible, so Password is off for it.
        QList<MergeFileItem> unlocked = plain(2);
        unlocked[0] = entry(QStringLiteral("opened.pdf"), 4, 1, QStringLiteral("pw"));
        QTest::newRow("opened with a password")
            << unlocked << QList<int>{0} << QStringList{"listNotEmpty", "itemSelected", "mergeMethod", "canMoveDown"}
            << "Total 2 Items" << "opened.pdf";
    }
    void commandStates()
    {
        QFETCH(QList<MergeFileItem>, items);
        QFETCH(QList<int>, selected);
        QFETCH(QStringList, on);
        QFETCH(QString, count);
        QFETCH(QString, selectedName);

        Harness h;
        h.openWith(items);
        h.view()->selectRows(selected);

        for (auto it = actionsByFlag().cbegin(); it != actionsByFlag().cend(); ++it) {
            // An action must be enabled exactly when its switch is "always" or listed in "on", and
            // disabled otherwise.
            const bool expected = it.key() == QLatin1String("always") || on.contains(it.key());
            for (const QString& name : it.value()) {
                QAction* action = h.frame->commandAction(name);
                QVERIFY2(action, qPrintable(name));
                QVERIFY2(action->isEnabled() == expected,
                         qPrintable(QStringLiteral("%1 should be %2").arg(name, expected ? "on" : "off")));
            }
        }
        QCOMPARE(h.pane(MainWindow::PaneItemCount), count);
        QCOMPARE(h.pane(MainWindow::PaneSelected), selectedName);
        // commandFlags is checked too: ItemSelected follows the selection, while AddFiles and
        // Options are true with any list.
        QCOMPARE(h.frame->commandFlags()[CommandFlag::ItemSelected], on.contains(QStringLiteral("itemSelected")));
        QCOMPARE(h.frame->commandFlags()[CommandFlag::AddFiles], true);
        QCOMPARE(h.frame->commandFlags()[CommandFlag::Options], true);
    }

    void statesFollowTheMouseSelection()
    {
        Harness h;
        h.openWithNames(4);
        QTableView* list = h.view()->listView();
        const QRect row3 = list->visualRect(h.view()->model()->index(3, 1));
        // A click on the middle of row 3, column 1, selects that row just as a person's click
        // would.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row3.center());
        QCOMPARE(h.view()->selectedRows(), QList<int>{3});
        QCOMPARE(h.pane(MainWindow::PaneSelected), QStringLiteral("f3.pdf"));
        QVERIFY(h.enabled("toolMoveUp"));
        QVERIFY(!h.enabled("toolMoveDown"));
        // Keyboard: up one row.
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(h.view()->selectedRows(), QList<int>{2});
        QVERIFY(h.enabled("toolMoveDown"));
        QCOMPARE(h.pane(MainWindow::PaneSelected), QStringLiteral("f2.pdf"));
    }

    // Each row gives the row count, the selection, the command, the new order in former row
    // numbers and the selection afterwards. For example, Move Up on rows 2 and 4 of six swaps each
    // with the row above, giving 0,2,1,4,3,5 with rows 1 and 3 selected.
    void moves_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QList<int>>("order"); // former row numbers, new order
        QTest::addColumn<QList<int>>("selectedAfter");

        // Row 0 cannot move up, and row 3 stays where it is as well: the selection moves as a
        // whole or not at all.
        QTest::newRow("up: rows 0 and 3 stay")
            << 5 << QList<int>{0, 3} << "menuMoveUp" << QList<int>{0, 1, 2, 3, 4} << QList<int>{0, 3};
        QTest::newRow("up: block with a gap")
            << 6 << QList<int>{2, 4} << "toolMoveUp" << QList<int>{0, 2, 1, 4, 3, 5} << QList<int>{1, 3};
        QTest::newRow("up: adjacent rows")
            << 4 << QList<int>{2, 3} << "contextUp" << QList<int>{0, 2, 3, 1} << QList<int>{1, 2};
        QTest::newRow("down: rows 1 and 2 of three stay")
            << 3 << QList<int>{1, 2} << "menuMoveDown" << QList<int>{0, 1, 2} << QList<int>{1, 2};
        QTest::newRow("down: block with a gap")
            << 5 << QList<int>{0, 2} << "toolMoveDown" << QList<int>{1, 0, 3, 2, 4} << QList<int>{1, 3};
        // Move First shifts the whole selection up by the first selected row's distance to the
        // top, keeping the gap. With rows 2 and 5, each moves up 2, to rows 0 and 3.
        QTest::newRow("first: rows 2 and 5 become 0 and 3")
            << 7 << QList<int>{2, 5} << "menuMoveFirst" << QList<int>{2, 0, 1, 5, 3, 4, 6} << QList<int>{0, 3};
        // Move Last shifts by the last selected row's distance to the end. With rows 1 and 3 of
        // six, each moves down 2, to rows 3 and 5.
        QTest::newRow("last: rows 1 and 3 of six")
            << 6 << QList<int>{1, 3} << "contextMoveLast" << QList<int>{0, 2, 4, 1, 5, 3} << QList<int>{3, 5};
        QTest::newRow("first: already first")
            << 3 << QList<int>{0} << "menuMoveFirst" << QList<int>{0, 1, 2} << QList<int>{0};
    }
    void moves()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, selected);
        QFETCH(QString, command);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, selectedAfter);

        Harness h;
        h.openWithNames(rows);
        h.view()->selectRows(selected);
        QAction* action = h.frame->commandAction(command);
        QVERIFY(action);
        action->trigger();

        QStringList expected;
        for (int former : order)
            expected.append(QStringLiteral("f%1.pdf").arg(former));
        QCOMPARE(listNames(h.list), expected);
        QCOMPARE(h.view()->selectedRows(), selectedAfter);
        // Every row still shows its own entry.
        FileListModel* model = h.view()->model();
        // The model is read row by row, so each row shows its own entry after the move and not a
        // stale one.
        for (int row = 0; row < rows; ++row)
            QCOMPARE(model->data(model->index(row, int(ListColumn::Name))).toString(), expected.at(row));
        QCOMPARE(h.pane(MainWindow::PaneSelected), expected.at(selectedAfter.first()));
    }

    // Each row gives the removed rows, the names left and the first selected row afterwards.
    // Removing rows 2 and 5 of seven leaves f0, f1, f3, f4, f6, and f6, the row after the last
    // removed one, is now row 4 and gets selected.
    void removal_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("removed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("selectedAfter");

        QTest::newRow("rows 2 and 5 of seven select the former row 6")
            << 7 << QList<int>{2, 5} << QStringList{"f0.pdf", "f1.pdf", "f3.pdf", "f4.pdf", "f6.pdf"} << 4;
        QTest::newRow("the last rows select the new last row")
            << 7 << QList<int>{5, 6} << QStringList{"f0.pdf", "f1.pdf", "f2.pdf", "f3.pdf", "f4.pdf"} << 4;
        QTest::newRow("the first row selects the next") << 3 << QList<int>{0} << QStringList{"f1.pdf", "f2.pdf"} << 0;
        // Removing every row leaves -1 as the first selected row.
        QTest::newRow("every row leaves nothing selected") << 3 << QList<int>{0, 1, 2} << QStringList() << -1;
    }
    void removal()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, removed);
        QFETCH(QStringList, left);
        QFETCH(int, selectedAfter);

        Harness h;
        h.openWithNames(rows);
        h.view()->selectRows(removed);
        h.trigger("toolRemove");

        QCOMPARE(listNames(h.list), left);
        QCOMPARE(h.view()->model()->rowCount(), left.size());
        QCOMPARE(h.view()->firstSelectedRow(), selectedAfter);
        QCOMPARE(h.pane(MainWindow::PaneItemCount), QStringLiteral("Total %1 Items").arg(left.size()));
        // With nothing selected, the page label reads "/0". With a row selected it reads "/3",
        // because every entry here has 3 pages.
        if (selectedAfter < 0) {
            QCOMPARE(h.pane(MainWindow::PaneSelected), QString());
            QVERIFY(!h.enabled("menuRemove"));
            QVERIFY(!h.enabled("menuRemoveAll"));
            QCOMPARE(h.view()->pageLabel()->text(), QStringLiteral("/0"));
        } else {
            QCOMPARE(h.view()->listView()->currentIndex().row(), selectedAfter);
            QCOMPARE(h.pane(MainWindow::PaneSelected), left.at(selectedAfter));
            QCOMPARE(h.view()->pageLabel()->text(), QStringLiteral("/3"));
        }
        // Removing selected rows never asks first.
        QVERIFY(h.prompts.asked().isEmpty());
    }

    void removeAllAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("No keeps the list") << int(QMessageBox::No) << 4;
        QTest::newRow("Yes empties it") << int(QMessageBox::Yes) << 0;
    }
    void removeAllAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, rowsAfter);
        Harness h;
        h.openWithNames(4);
        h.view()->selectRows({1});
        // The answer is queued before the command, because the command asks while it runs.
        h.prompts.answerButton(QMessageBox::StandardButton(answer));
        h.trigger("menuRemoveAll");

        QCOMPARE(h.prompts.asked().size(), 1);
        const ScriptedPrompts::Asked& asked = h.prompts.asked().first();
        QCOMPARE(asked.text, QStringLiteral("Are you sure you want to remove all items?"));
        QCOMPARE(asked.icon, QMessageBox::Question);
        QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(h.list.size(), rowsAfter);
        QCOMPARE(h.view()->model()->rowCount(), rowsAfter);
        QCOMPARE(h.pane(MainWindow::PaneItemCount), QStringLiteral("Total %1 Items").arg(rowsAfter));
        QCOMPARE(h.enabled("toolRemoveAll"), rowsAfter > 0);
    }

    void quitAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("No keeps running and writes nothing") << int(QMessageBox::No) << false;
        QTest::newRow("Yes saves the options and closes") << int(QMessageBox::Yes) << true;
        // NoButton stands for a question box closed without a choice, which must not count as Yes.
        QTest::newRow("closing the question box is not Yes") << int(QMessageBox::NoButton) << false;
    }
    void quitAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        Harness h;
        h.open();
        // The DPI of 150 is changed only in memory, so a start-up file holding 150 proves the
        // window wrote it on quitting.
        h.frame->options().imageDpi = 150;
        h.prompts.answerButton(QMessageBox::StandardButton(answer));
        h.trigger("menuExit");

        QCOMPARE(h.prompts.asked().size(), 1);
        QCOMPARE(h.prompts.asked().first().text, QStringLiteral("Are you sure you want to quit the program?"));
        QCOMPARE(h.prompts.asked().first().icon, QMessageBox::Question);
        QCOMPARE(h.frame->isVisible(), !closed);
        const QString saved = h.paths().startupOptions;
        // The start-up file exists only after a confirmed quit; No or a closed box writes nothing.
        QCOMPARE(QFileInfo::exists(saved), closed);
        if (closed) {
            MergeOptions reread;
            QVERIFY(reread.load(saved));
            QCOMPARE(reread.imageDpi, 150);
        }
    }

    void windowCloseAsksToo()
    {
        Harness h;
        h.open();
        h.prompts.answerButton(QMessageBox::No);
        // close() returns false and the window stays visible when the answer is No. Each of the
        // two calls asks once.
        QVERIFY(!h.frame->close());
        QVERIFY(h.frame->isVisible());
        h.prompts.answerButton(QMessageBox::Yes);
        QVERIFY(h.frame->close());
        QCOMPARE(h.prompts.asked().size(), 2);
        QVERIFY(h.prompts.unexpected().isEmpty());
    }

    // Each row gives the options stored in the start-up file, the panes expected greyed, and the
    // texts of the DPI and layout panes.
    void optionPanes_data()
    {
        QTest::addColumn<StringMap>("keys"); // the options the start-up file holds
        QTest::addColumn<QList<int>>("greyed");
        QTest::addColumn<QString>("dpiText");
        QTest::addColumn<QString>("layoutText");

        QTest::newRow("defaults") << QMap<QString, QString>()
                                  << QList<int>{MainWindow::PaneProperties, MainWindow::PaneSecurity,
                                                MainWindow::PaneBookmark,   MainWindow::PanePageNumber,
                                                MainWindow::PaneAddPage,    MainWindow::PanePageLayout}
                                  << "[Image DPI: 300]" << " [Page layout:100%]    ";
        QTest::newRow("everything on, pages per sheet")
            << QMap<QString, QString>{{"title", "T"},   {"security", "1"}, {"bookmarks", "1"}, {"numbers", "1"},
                                      {"padding", "1"}, {"dpi", "150"},    {"layout", "1"},    {"perSheet", "4"}}
            << QList<int>() << "[Image DPI: 150]" << "[Page layout: 4]";
        QTest::newRow("keywords alone, scaling")
            << QMap<QString, QString>{{"keywords", "k"}, {"layout", "2"}, {"scale", "80"}}
            << QList<int>{MainWindow::PaneSecurity, MainWindow::PaneBookmark, MainWindow::PanePageNumber,
                          MainWindow::PaneAddPage}
            << "[Image DPI: 300]" << "[Page Scale: 80%]";
    }
    void optionPanes()
    {
        QFETCH(StringMap, keys);
        QFETCH(QList<int>, greyed);
        QFETCH(QString, dpiText);
        QFETCH(QString, layoutText);

        // The options the window starts with come from its start-up file.
        Harness h;
        // The options are saved to the start-up file before open(), so the window reads them when
        // it is created.
        MergeOptions o;
        o.title = keys.value("title");
        o.keywords = keys.value("keywords");
        o.addSecurity = keys.value("security") == "1";
        o.createBookmarks = keys.value("bookmarks") == "1";
        o.addPageNumbers = keys.value("numbers") == "1";
        o.padOddDocuments = keys.value("padding") == "1";
        // A missing key falls back to DPI 300, layout 0, 1 page per sheet and 100 percent scale.
        o.imageDpi = keys.value("dpi", "300").toInt();
        o.layoutType = static_cast<LayoutMode>(keys.value("layout", "0").toInt());
        o.pagesPerSheet = keys.value("perSheet", "1").toInt();
        o.scalePercent = keys.value("scale", "100").toInt();
        QVERIFY(o.save(h.paths().startupOptions));
        h.open();

        // Every pane must be greyed exactly when it is listed in greyed.
        for (int pane = 0; pane < MainWindow::PaneCount; ++pane)
            QVERIFY2(h.frame->statusPanes()->isPaneGreyed(pane) == greyed.contains(pane),
                     qPrintable(QStringLiteral("pane %1").arg(pane)));
        QCOMPARE(h.pane(MainWindow::PaneImageDpi), dpiText);
        QCOMPARE(h.pane(MainWindow::PanePageLayout), layoutText);
        QCOMPARE(h.pane(MainWindow::PaneView), QStringLiteral("[View]"));
        QCOMPARE(h.pane(MainWindow::PaneProperties), QStringLiteral(" [Properties] "));
    }

    // Each row gives the pane to double-click and the page the sheet must open on; -1 means no
    // sheet opens.
    void paneDoubleClickOpensOptionsOnItsPage_data()
    {
        QTest::addColumn<int>("pane");
        QTest::addColumn<int>("startPage");
        QTest::newRow("properties") << int(MainWindow::PaneProperties) << 1;
        QTest::newRow("image") << int(MainWindow::PaneImageDpi) << 7;
        QTest::newRow("page layout") << int(MainWindow::PanePageLayout) << 8;
        QTest::newRow("item count does nothing") << int(MainWindow::PaneItemCount) << -1;
        QTest::newRow("selected file does nothing") << int(MainWindow::PaneSelected) << -1;
    }
    void paneDoubleClickOpensOptionsOnItsPage()
    {
        QFETCH(int, pane);
        QFETCH(int, startPage);
        Harness h;
        h.open();
        // The per-user file is read before the sheet opens, and stays read when the sheet is cancelled.
        MergeOptions perUser;
        perUser.imageDpi = 96;
        perUser.startPage = 3;
        // The per-user options get DPI 96 and start page 3, so the test can tell them apart from
        // the defaults and from the pane's page.
        QVERIFY(perUser.save(h.paths().settingsFolder + QStringLiteral("options.ini")));

        StatusPane* widget = h.frame->statusPanes()->pane(pane);
        QVERIFY(widget);
        // The sheet opens modally: cancel it as soon as it is up.
        if (startPage >= 0) {
            // The zero-delay timer fires inside the sheet's modal event loop and rejects whatever
            // modal widget is active. It is queued only when a sheet is expected.
            QTimer::singleShot(0, [] {
                if (QWidget* sheet = QApplication::activeModalWidget())
                    QMetaObject::invokeMethod(sheet, "reject");
            });
        }
        QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        // Without a sheet, the options stay at start page 0 and DPI 300, so the per-user file was
        // never read. With a sheet, the start page comes from the pane and not from the file's 3,
        // while the file's DPI of 96 stays even though the sheet was cancelled.
        if (startPage < 0) {
            QCOMPARE(h.frame->options().startPage, 0);
            QCOMPARE(h.frame->options().imageDpi, 300);
        } else {
            QCOMPARE(h.frame->options().startPage, startPage);
            QCOMPARE(h.frame->options().imageDpi, 96);
        }
        // A cancelled sheet, or a pane that opens none, asks nothing of start-at-login.
        QVERIFY(h.desktop.startWithLogin.isEmpty());
    }

    void confirmedOptionsAreKeptAndShown()
    {
        Harness h;
        MergeOptions perUser;
        perUser.imageDpi = 200;
        QVERIFY(perUser.save(h.paths().settingsFolder + QStringLiteral("options.ini")));
        // The window is built directly, so ConfirmingWindow's sheet override replaces the modal
        // sheet.
        ConfirmingWindow frame(h.list, h.prompts, h.desktop, h.paths());
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The Properties pane starts greyed because no title is set.
        QVERIFY(frame.statusPanes()->isPaneGreyed(MainWindow::PaneProperties));

        StatusPane* image = frame.statusPanes()->pane(MainWindow::PaneImageDpi);
        QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, image->rect().center());

        // The sheet opened on the image page, over the options just read from the per-user file.
        QCOMPARE(frame.shownAtPage, 7);
        QCOMPARE(frame.shown.imageDpi, 200);
        QVERIFY(!frame.statusPanes()->isPaneGreyed(MainWindow::PaneProperties));
        QCOMPARE(frame.statusPanes()->paneText(MainWindow::PaneImageDpi), QStringLiteral("[Image DPI: 200]"));
        // The autoRun value of true set on the sheet reaches start-with-login exactly once.
        QCOMPARE(h.desktop.startWithLogin, QList<bool>{true});
        MergeOptions saved;
        QVERIFY(saved.load(h.paths().settingsFolder + QStringLiteral("options.ini")));
        QCOMPARE(saved.title, QStringLiteral("Annual report"));
        // The per-user file saved on confirming includes the page the sheet was opened on.
        QCOMPARE(saved.startPage, 7);
        // The start-up file is written only when the program quits.
        QVERIFY(!QFileInfo::exists(h.paths().startupOptions));
    }

    // The settings folder may not exist yet on a first run: it is made when the options are first saved, and a
    // save that cannot be done is said, with where and why.
    void optionsSavedIntoAMissingFolder_data()
    {
        QTest::addColumn<bool>("blocked");
        QTest::newRow("folder created") << false;
        QTest::newRow("folder cannot be created") << true;
    }
    void optionsSavedIntoAMissingFolder()
    {
        QFETCH(bool, blocked);
        Harness h;
        AppPaths paths = h.paths();
        paths.settingsFolder = h.dir.filePath(QStringLiteral("config/Vellumo/"));
        if (blocked) {
            // A plain file named config makes the folder config/Vellumo/ impossible to create.
            QFile block(h.dir.filePath(QStringLiteral("config")));
            QVERIFY(block.open(QIODevice::WriteOnly));
        }
        ConfirmingWindow frame(h.list, h.prompts, h.desktop, paths);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        // The Ok answer is queued only for the warning expected in the blocked case.
        if (blocked)
            h.prompts.answerButton(QMessageBox::Ok);
        StatusPane* image = frame.statusPanes()->pane(MainWindow::PaneImageDpi);
        QTest::mouseDClick(image, Qt::LeftButton, Qt::NoModifier, image->rect().center());

        QVERIFY(h.prompts.unexpected().isEmpty());
        const QString file = paths.settingsFolder + QStringLiteral("options.ini");
        MergeOptions saved;
        // The per-user file can be loaded only when its folder could be made.
        QCOMPARE(saved.load(file), !blocked);
        if (blocked) {
            QCOMPARE(h.prompts.asked().size(), 1);
            QCOMPARE(h.prompts.asked().first().icon, QMessageBox::Warning);
            QCOMPARE(h.prompts.asked().first().text,
                     QStringLiteral("Your options could not be saved to %1: the folder %2 cannot be created.\nThey are "
                                    "lost when the program ends.")
                         .arg(file, h.dir.filePath(QStringLiteral("config/Vellumo"))));
        } else {
            QVERIFY(h.prompts.asked().isEmpty());
            QCOMPARE(saved.title, QStringLiteral("Annual report"));
        }
        // What was confirmed holds for this session either way.
        QCOMPARE(frame.options().title, QStringLiteral("Annual report"));
    }

    void optionsOfAnEarlierVersionAreTakenOver()
    {
        Harness h;
        AppPaths paths = h.paths();
        paths.startupOptions = h.dir.filePath(QStringLiteral("config/Vellumo/options.ini"));
        // The legacy options file lies outside the start-up path, in a folder made only for this
        // test.
        paths.legacyOptions = h.dir.filePath(QStringLiteral("Documents/Korvane Software/Durudi/options.ini"));
        MergeOptions earlier;
        earlier.fontColor = 16777215;
        earlier.imageDpi = 150;
        QVERIFY(QDir().mkpath(QFileInfo(paths.legacyOptions).absolutePath()));
        QVERIFY(earlier.save(paths.legacyOptions));

        // The window is only constructed, never shown, so the takeover of the legacy options
        // happens during construction.
        MainWindow frame(h.list, h.prompts, h.desktop, paths);
        QCOMPARE(frame.options().imageDpi, 150);
        QCOMPARE(frame.options().fontColor, 16777215);
        // The legacy file is removed and its values are written to the start-up file, without any
        // question being asked.
        QVERIFY(!QFileInfo::exists(paths.legacyOptions));
        MergeOptions moved;
        QVERIFY(moved.load(paths.startupOptions));
        QCOMPARE(moved.imageDpi, 150);
        QVERIFY(h.prompts.asked().isEmpty());
    }

    // Each row gives an entry, the texts of its seven columns and the icon the entry must end up
    // with. A size of 2048 shows as "2.00 KB".
    void rowTexts_data()
    {
        QTest::addColumn<MergeFileItem>("item");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("icon");

        QTest::newRow("ready") << entry(QStringLiteral("a.pdf"), 12)
                               << QStringList{"a.pdf", "12", "Whole", "", "2.00 KB", "/data/a.pdf", ""}
                               << int(MergeFileItem::IconPdfReady);
        QTest::newRow("locked") << entry(QStringLiteral("l.pdf"), -1, 0, QStringLiteral("Locked"))
                                << QStringList{"l.pdf", "Unknown", "N/A", "Locked", "2.00 KB", "/data/l.pdf", ""}
                                << int(MergeFileItem::IconPdfLocked);
        QTest::newRow("unreadable") << unreadableEntry(QStringLiteral("u.pdf"))
                                    << QStringList{"u.pdf", "0", "N/A", "", "2.00 KB", "/data/u.pdf", ""}
                                    << int(MergeFileItem::IconPdfUnreadable);
        // An accessible entry with a password shows "Unlocked" and gets the unlocked icon.
        QTest::newRow("opened with a password")
            << entry(QStringLiteral("p.pdf"), 2, 1, QStringLiteral("pw"))
            << QStringList{"p.pdf", "2", "Whole", "Unlocked", "2.00 KB", "/data/p.pdf", ""}
            << int(MergeFileItem::IconPdfUnlocked);
        MergeFileItem fresh = entry(QStringLiteral("n.pdf"));
        // An icon value of -1 means no icon was chosen yet; showing the row picks the ready icon
        // and stores it in the entry.
        fresh.StateIcon = -1;
        fresh.FileNote = QStringLiteral("Merged OK");
        QTest::newRow("icon never set") << fresh
                                        << QStringList{"n.pdf", "3", "Whole", "", "2.00 KB", "/data/n.pdf", "Merged OK"}
                                        << int(MergeFileItem::IconPdfReady);
    }
    void rowTexts()
    {
        QFETCH(MergeFileItem, item);
        QFETCH(QStringList, texts);
        QFETCH(int, icon);
        Harness h;
        h.openWith({item});
        FileListModel* model = h.view()->model();
        QCOMPARE(model->columnCount(), texts.size());
        for (int column = 0; column < texts.size(); ++column)
            QCOMPARE(model->data(model->index(0, column)).toString(), texts.at(column));
        // The row image shown is stored back in the entry.
        QCOMPARE(h.list.at(0).StateIcon, icon);
        QVERIFY(!model->data(model->index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
        const auto alignment = [&](int column) {
            return Qt::Alignment(model->data(model->index(0, column), Qt::TextAlignmentRole).toInt());
        };
        // Pages and Size are right-aligned, while Name is left-aligned.
        QVERIFY(alignment(int(ListColumn::Pages)) & Qt::AlignRight);
        QVERIFY(alignment(int(ListColumn::Size)) & Qt::AlignRight);
        QVERIFY(alignment(int(ListColumn::Name)) & Qt::AlignLeft);
    }

    void probedFilesShowTheirState()
    {
        // Real files through the prober: a readable PDF, a password-protected one and one that is no PDF at all.
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.pdf"));
        const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
        const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(good, 2));
        testsupport::PdfSpec secret;
        testsupport::PageSpec page;
        page.text = QStringLiteral("x");
        secret.pages = {page};
        secret.userPassword = QStringLiteral("open");
        secret.ownerPassword = QStringLiteral("owner");
        QVERIFY(testsupport::writePdf(locked, secret));
        QFile junk(broken);
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The file starts like a PDF but holds no document, so the prober must mark it unreadable.
        junk.write("%PDF-1.4\nthis is not a document\n");
        junk.close();

        Harness h;
        h.open();
        // All three paths are added in Chosen mode, in the given order, and the view is refilled
        // afterwards to show them.
        QCOMPARE(addPathsToList(h.list, {good, locked, broken}, AddPathsMode::Chosen), AddPathsResult::Added);
        h.view()->refill();
        FileListModel* model = h.view()->model();
        const auto text = [&](int row, ListColumn column) {
            return model->data(model->index(row, int(column))).toString();
        };
        QCOMPARE(text(0, ListColumn::Pages), QStringLiteral("2"));
        QCOMPARE(text(1, ListColumn::Password), QStringLiteral("Locked"));
        QCOMPARE(text(1, ListColumn::Pages), QStringLiteral("Unknown"));
        QCOMPARE(text(1, ListColumn::MergeMethod), QStringLiteral("N/A"));
        QCOMPARE(h.list.at(1).StateIcon, int(MergeFileItem::IconPdfLocked));
        QCOMPARE(text(2, ListColumn::MergeMethod), QStringLiteral("N/A"));
        QCOMPARE(h.list.at(2).StateIcon, int(MergeFileItem::IconPdfUnreadable));

        // The locked row enables both Password and Merge Method; the unreadable row enables
        // neither.
        h.view()->selectRows({1});
        QVERIFY(h.enabled("toolPassword"));
        QVERIFY(h.enabled("toolMergeMethod"));
        h.view()->selectRows({2});
        QVERIFY(!h.enabled("toolPassword"));
        QVERIFY(!h.enabled("toolMergeMethod"));
    }

    void addFilesTakesTheChosenFiles()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.pdf"));
        const QString b = dir.filePath(QStringLiteral("b.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(a, 1));
        QVERIFY(testsupport::writeNumberedPdf(b, 4));
        Harness h;
        h.open();
        h.prompts.answerFiles({b, a});
        h.trigger("toolAddFiles");
        // Files are added in the order the dialog returned them, b before a.
        QCOMPARE(listNames(h.list), (QStringList{"b.pdf", "a.pdf"}));
        QCOMPARE(h.pane(MainWindow::PaneItemCount), QStringLiteral("Total 2 Items"));
        // Cancelling the dialog adds nothing.
        h.prompts.answerFiles({});
        h.trigger("menuAddFiles");
        QCOMPARE(h.list.size(), 2);
        QVERIFY(h.prompts.unexpected().isEmpty());
    }

    void droppedFilesAreAddedInOrder()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
        const QString png = dir.filePath(QStringLiteral("b.png"));
        const QString text = dir.filePath(QStringLiteral("notes.txt"));
        QVERIFY(testsupport::writeNumberedPdf(pdf, 2));
        QImage picture(8, 6, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(png));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();

        Harness h;
        h.openWithNames(1);
        QWidget* viewport = h.view()->listView()->viewport();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(text), QUrl::fromLocalFile(pdf)});
        // Only enter and drop are sent, both offering Copy alone.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QVERIFY(drop.isAccepted());
        // Appended at the end in drop order; the text file is not a kind the program reads.
        QCOMPARE(listNames(h.list), (QStringList{"f0.pdf", "b.png", "a.pdf"}));
        QCOMPARE(h.pane(MainWindow::PaneItemCount), QStringLiteral("Total 3 Items"));

        // Addresses that are no local files are not taken.
        QMimeData web;
        // A web address is refused on enter, and the drop sent anyway adds nothing.
        web.setUrls({QUrl(QStringLiteral("https://vellumo.org/a.pdf"))});
        QDragEnterEvent webEnter(QPoint(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &webEnter);
        QVERIFY(!webEnter.isAccepted());
        QDropEvent webDrop(QPointF(10, 10), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &webDrop);
        QCOMPARE(h.list.size(), 3);
    }

    void desktopCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("revealed");
        // With rows 2 and 3 selected, Open File and Open File Location act on f2, the first
        // selected row.
        QTest::newRow("open file") << "menuOpenFile" << "/data/f2.pdf" << "";
        QTest::newRow("open file location") << "contextOpenFileLocation" << "" << "/data/f2.pdf";
        // "@help" is replaced in the test body by the harness's help file path.
        QTest::newRow("help") << "toolHelp" << "@help" << "";
        QTest::newRow("web site") << "menuWebSite" << ProductInfo::webSite() << "";
        QTest::newRow("support page") << "menuSupportPage" << ProductInfo::supportPage() << "";
        QTest::newRow("support e-mail") << "menuSupportEmail" << "mailto:" + ProductInfo::supportEmail() << "";
    }
    void desktopCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, opened);
        QFETCH(QString, revealed);
        Harness h;
        h.openWithNames(4);
        h.view()->selectRows({2, 3});
        if (opened == QLatin1String("@help"))
            opened = h.paths().helpFile;
        h.frame->commandAction(command)->trigger();
        QCOMPARE(h.desktop.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(h.desktop.revealed, revealed.isEmpty() ? QStringList() : QStringList{revealed});
    }

    void doubleClickOpensOnlyRows()
    {
        Harness h;
        h.openWithNames(2);
        QTableView* list = h.view()->listView();
        const QRect row1 = list->visualRect(h.view()->model()->index(1, 2));
        // The single click selects row 1 before the double-click, which opens its file once.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row1.center());
        QCOMPARE(h.desktop.opened, QStringList{QStringLiteral("/data/f1.pdf")});
        // Empty space below the rows.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(row1.center().x(), list->viewport()->height() - 3));
        QCOMPARE(h.desktop.opened.size(), 1);
    }

    void selectAllSelectsEveryRow()
    {
        Harness h;
        h.openWithNames(5);
        h.trigger("contextSelectAll");
        QCOMPARE(h.view()->selectedRows(), (QList<int>{0, 1, 2, 3, 4}));
        // After Select All, the panes follow the first row: f0.pdf, page 1 of 3.
        QCOMPARE(h.pane(MainWindow::PaneSelected), QStringLiteral("f0.pdf"));
        QCOMPARE(h.view()->pageEdit()->text(), QStringLiteral("1"));
        QCOMPARE(h.view()->pageLabel()->text(), QStringLiteral("/3"));
    }

    void toolbarOrderAndTooltips()
    {
        Harness h;
        h.open();
        QStringList tips;
        int separators = 0;
        for (QAction* action : h.frame->toolBar()->actions()) {
            if (action->isSeparator()) {
                ++separators;
                continue;
            }
            tips.append(action->toolTip());
            auto* button = qobject_cast<QToolButton*>(h.frame->toolBar()->widgetForAction(action));
            QVERIFY(button);
            // Every toolbar button is 40 by 40 pixels, and the ten buttons are split by six
            // separators.
            QCOMPARE(button->size(), QSize(40, 40));
        }
        QCOMPARE(tips, (QStringList{"Add Files", "Add Files from Folder", "Remove", "Remove All", "Move Up",
                                    "Move Down", "Enter Password", "Merge Method", "Options", "Help"}));
        QCOMPARE(separators, 6);
    }

    void menus()
    {
        Harness h;
        h.open();
        QStringList titles;
        QStringList texts;
        for (QAction* top : h.frame->menuBar()->actions()) {
            titles.append(top->text());
            QStringList items;
            for (QAction* item : top->menu()->actions())
                items.append(item->isSeparator() ? QStringLiteral("|") : item->text());
            texts.append(items.join(QLatin1Char(',')));
        }
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Action", "&Tools", "&Help"}));
        QCOMPARE(texts.at(0), QStringLiteral("&Add Files,Add Files from &Folder,&Remove,Re&move All,|,&Open File,"
                                             "Open File Lo&cation,|,&Import List,&Export List,Recent &Lists,|,E&xit"));
        QCOMPARE(texts.at(1), QStringLiteral("&Undo,&Redo"));
        QCOMPARE(texts.at(2), QStringLiteral("Move &First,Move &Up,Move &Down,Move Las&t,|,&Password,|,"
                                             "Merge &Method...,|,Me&rge"));
        QCOMPARE(texts.at(3), QStringLiteral("&Options..."));
        QCOMPARE(texts.at(4), QStringLiteral("&Help,|,&Web Site,Support &Page,Support &E-mail,|,&About"));
    }

    void everyControlHasAnAccessibleName()
    {
        Harness h;
        h.openWithNames(2);
        QStringList nameless;
        const QList<QWidget*> widgets = h.frame->findChildren<QWidget*>();
        for (QWidget* widget : widgets) {
            // A control is any widget that takes focus, or a status pane. Menus, windows and
            // scroll area viewports are skipped, and every nameless control is collected for one
            // failure message.
            const bool control = widget->focusPolicy() != Qt::NoFocus || qobject_cast<StatusPane*>(widget);
            if (!control || qobject_cast<QMenu*>(widget) || widget->isWindow())
                continue;
            if (widget->parentWidget() && qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) &&
                widget == static_cast<QAbstractScrollArea*>(widget->parentWidget())->viewport())
                continue;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible);
            if (accessible->text(QAccessible::Name).trimmed().isEmpty())
                nameless.append(QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char(':') +
                                widget->objectName());
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
    }

    void keyboardReachesTheCommands()
    {
        Harness h;
        h.openWithNames(3);
        h.view()->selectRows({2});
        h.view()->listView()->setFocus();
        // Alt+Up moves f2 up to row 1, where it stays selected, so Delete then removes f2 and
        // leaves f0, f1.
        QTest::keyClick(h.frame.get(), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(listNames(h.list), (QStringList{"f0.pdf", "f2.pdf", "f1.pdf"}));
        QTest::keyClick(h.frame.get(), Qt::Key_Delete);
        QCOMPARE(listNames(h.list), (QStringList{"f0.pdf", "f1.pdf"}));
    }

    void layoutOnResize_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::newRow("tall") << QSize(900, 600);
        QTest::newRow("low") << QSize(700, 400);
    }
    void layoutOnResize()
    {
        QFETCH(QSize, client);
        MergeFileList items;
        // The view is built alone, over its own empty list, with no main window around it.
        MainView view(items);
        view.resize(client);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The list takes what the side panel leaves; the panel keeps its width, the Merge button at its foot.
        const QRect list = view.listView()->geometry();
        const QRect panel = view.sidePanel()->geometry();
        QCOMPARE(list.topLeft(), QPoint(0, 0));
        QCOMPARE(list.height(), client.height());
        QCOMPARE(panel.right(), client.width() - 1);
        QVERIFY(list.right() < panel.left());
        QVERIFY(panel.width() >= 224);
        const QRect merge(view.mergeButton()->mapTo(&view, QPoint(0, 0)), view.mergeButton()->size());
        QVERIFY(qAbs(merge.bottom() - panel.bottom()) <= 6);
        QVERIFY(merge.height() >= 50);
        // The page is as large as its room allows at a page's proportions, centred.
        const QRect picture(view.picture()->mapTo(&view, QPoint(0, 0)), view.picture()->size());
        // The page picture's height divided by its width must be within 0.02 of 1.4257.
        QVERIFY(qAbs(double(picture.height()) / picture.width() - 1.4257) < 0.02);
        QVERIFY(qAbs(picture.center().x() - panel.center().x()) <= 2);
    }

    void toolbarPicturesHaveADisabledLook()
    {
        Harness h;
        h.open();
        for (QAction* action : h.frame->toolBar()->actions()) {
            if (action->isSeparator())
                continue;
            // A 28 by 28 pixmap at device pixel ratio 2 has 56 by 56 pixels.
            const QImage normal = action->icon().pixmap(QSize(28, 28), 2.0, QIcon::Normal).toImage();
            const QImage disabled = action->icon().pixmap(QSize(28, 28), 2.0, QIcon::Disabled).toImage();
            QCOMPARE(normal.size(), QSize(56, 56)); // sharp at twice the pixels
            int drawn = 0;
            int colouredWhenDisabled = 0;
            int normalAlpha = 0;
            int disabledAlpha = 0;
            for (int y = 0; y < normal.height(); ++y) {
                for (int x = 0; x < normal.width(); ++x) {
                    const QColor n = normal.pixelColor(x, y);
                    const QColor d = disabled.pixelColor(x, y);
                    drawn += n.alpha() > 0;
                    normalAlpha += n.alpha();
                    disabledAlpha += d.alpha();
                    // A disabled pixel counts as coloured when it is visible and its saturation is
                    // above 40.
                    colouredWhenDisabled += d.alpha() > 0 && d.hsvSaturation() > 40;
                }
            }
            QVERIFY2(drawn > 100, qPrintable(action->objectName()));
            QVERIFY2(colouredWhenDisabled == 0, qPrintable(action->objectName()));
            // The disabled picture must have no coloured pixel, and less than 60 percent of the
            // normal picture's total alpha.
            QVERIFY2(disabledAlpha < normalAlpha * 6 / 10, qPrintable(action->objectName()));
        }
    }

    void rowPicturesDifferByState()
    {
        QList<QImage> images;
        // The picture for each state from 0 to IconImageMerged must differ from every earlier one.
        for (int state = 0; state <= MergeFileItem::IconImageMerged; ++state) {
            const QImage image = FileListModel::stateIcon(state).pixmap(QSize(16, 16)).toImage();
            QVERIFY(!image.isNull());
            QVERIFY2(!images.contains(image), qPrintable(QStringLiteral("state %1").arg(state)));
            images.append(image);
        }
    }

    void aboutLinksOpenTheAddresses()
    {
        RecordingDesktopActions desktop;
        AboutDialog about(desktop);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QCOMPARE(about.webLink()->text(), ProductInfo::webSite());
        QCOMPARE(about.mailLink()->text(), ProductInfo::supportEmail());
        QCOMPARE(about.webLink()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(about.mailLink()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(about.webLink()->linkColor(), QColor(0, 0, 255));
        QTest::mouseClick(about.webLink(), Qt::LeftButton);
        about.mailLink()->setFocus();
        // The web link is opened by a mouse click and the mail link by Space, and both requests
        // are recorded in that order.
        QTest::keyClick(about.mailLink(), Qt::Key_Space);
        QCOMPARE(desktop.opened,
                 (QStringList{ProductInfo::webSite(), QStringLiteral("mailto:") + ProductInfo::supportEmail()}));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
