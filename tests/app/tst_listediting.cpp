// Editing the list as in other desktop tools: rows dragged to a new place, files dropped from the file manager,
// every edit undone and redone, the keyboard's ways to the commands, and an empty list that says what to do.

#include "windowharness.h"

#include "app/filelistmodel.h"
#include "app/mergemethoddialog.h"
#include "app/passworddialog.h"
#include "controls/filetableview.h"
#include "controls/optionstatusbar.h"
#include "filelist/fileprobe.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace apptest;

namespace {

// Builds an entry in memory with no file behind it. A locked entry gets page count -1, Accessible
// 0, the locked icon and merge method NotAvailable; any other entry gets 3 pages, Accessible 1 and
// the ready icon. The size is 1024 either way.
MergeFileItem entry(const QString& name, bool locked = false)
{
    MergeFileItem item;
    item.FileName = name;
    item.FilePath = QStringLiteral("/data/") + name;
    item.FileSize = 1024;
    item.FilePageCount = locked ? -1 : 3;
    item.Accessible = locked ? 0 : 1;
    item.StateIcon = locked ? MergeFileItem::IconPdfLocked : MergeFileItem::IconPdfReady;
    if (locked)
        item.Method.Type = MergeMethodType::NotAvailable;
    return item;
}

// Names the entries f0.pdf up to f{count-1}.pdf, so an expected order can be written as former row
// numbers and turned back into names by reordered().
QList<MergeFileItem> entries(int count)
{
    QList<MergeFileItem> items;
    for (int i = 0; i < count; ++i)
        items.append(entry(QStringLiteral("f%1.pdf").arg(i)));
    return items;
}

// Reads the names from the data list itself. Tests compare this with rowNames() to prove that the
// model shows exactly what the list holds.
QStringList listNames(const MergeFileList& list)
{
    QStringList names;
    for (const MergeFileItem& item : list)
        names.append(item.FileName);
    return names;
}

// Reads the text of the Name column through the model, one per row, so this is what the view would
// display.
QStringList rowNames(MainView* view)
{
    QStringList names;
    FileListModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names.append(model->index(row, int(ListColumn::Name)).data().toString());
    return names;
}

// Turns former row numbers into the names entries() gave them; for example {1, 2, 0} gives f1.pdf,
// f2.pdf, f0.pdf.
QStringList reordered(const QList<int>& order)
{
    QStringList names;
    for (int former : order)
        names.append(QStringLiteral("f%1.pdf").arg(former));
    return names;
}

// A point in the viewport over row `row`: its upper or lower half; row -1 is the empty space below the rows.
QPoint pointAt(FileTableView* list, int row, bool lowerHalf)
{
    // The point is 20 pixels in from the left and 4 pixels above the viewport's bottom edge. It
    // lies under the last row only while the rows do not fill the viewport.
    if (row < 0)
        return QPoint(20, list->viewport()->height() - 4);
    // Column 1 is used, and the point sits 2 pixels inside the top or bottom edge, well away from
    // the row's middle, so it is clear which half it is in.
    const QRect rect = list->visualRect(list->model()->index(row, 1));
    return QPoint(rect.center().x(), lowerHalf ? rect.bottom() - 2 : rect.top() + 2);
}

// Drags data over the list and drops it at a point, as the window system delivers a drag: enter, move, drop.
// Returns whether the drop was taken, and with which action.
Qt::DropAction dragAndDrop(FileTableView* list, QMimeData* data, const QPoint& at, Qt::DropActions offered)
{
    QWidget* viewport = list->viewport();
    // Move is proposed whenever it is offered, otherwise Copy. For example, Copy|Move proposes
    // Move, and dropsFromElsewhere still expects the list to answer Copy for files.
    const Qt::DropAction proposed = (offered & Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction;
    QDragEnterEvent enter(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(proposed);
    QApplication::sendEvent(viewport, &enter);
    // The drag stops at the first event that is not accepted and reports IgnoreAction, so a list
    // that refuses on enter never sees the drop.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(at, offered, data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(proposed);
    QApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    // QDropEvent takes its position as a QPointF, unlike the enter and move events here.
    QDropEvent drop(QPointF(at), offered, data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(proposed);
    QApplication::sendEvent(viewport, &drop);
    // The result is the action the receiver left set on the drop event, which can differ from the
    // proposed one.
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Writes a two-page PDF with user password "pw", which the unlock edit later types in. On a failed
// write it returns an empty string, so callers can verify that the result is not empty.
QString lockedPdf(const QString& path)
{
    testsupport::PdfSpec spec;
    testsupport::PageSpec page;
    page.text = QStringLiteral("Secret");
    spec.pages = {page, page};
    spec.userPassword = QStringLiteral("pw");
    spec.ownerPassword = QStringLiteral("owner");
    return testsupport::writePdf(path, spec) ? path : QString();
}

// Shortcuts reach the active window only: after a dialog the window is made active again, as the window manager
// does when the dialog closes.
void activate(WindowHarness& h)
{
    h.frame->activateWindow();
    // A window that fails to become active only produces a warning, so the test goes on and fails
    // at the shortcut check that depends on it.
    if (!QTest::qWaitForWindowActive(h.frame.get()))
        qWarning("main window not active");
}

} // namespace

class TestListEditing : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives the dragged rows, the target row and half, the expected order in former row
    // numbers, and the selection afterwards. For example, row 0 dropped on the upper half of row 3
    // lands in front of f3: the order becomes 1,2,0,3,4 and the moved row, now at index 2, stays
    // selected.
    void dragReordersRows_data()
    {
        QTest::addColumn<QList<int>>("dragged");
        QTest::addColumn<int>("overRow"); // -1: below the rows
        QTest::addColumn<bool>("lowerHalf");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("selectedAfter");

        QTest::newRow("one row down, in front of another")
            << QList<int>{0} << 3 << false << QList<int>{1, 2, 0, 3, 4} << QList<int>{2};
        QTest::newRow("lower half of a row: behind it")
            << QList<int>{4} << 1 << true << QList<int>{0, 1, 4, 2, 3} << QList<int>{2};
        // Rows 1 and 3 dropped in the space below the rows are appended together in their old
        // relative order, giving 0,2,4,1,3 with rows 3 and 4 selected.
        QTest::newRow("rows with a gap, below the rows: to the end, together")
            << QList<int>{1, 3} << -1 << false << QList<int>{0, 2, 4, 1, 3} << QList<int>{3, 4};
        QTest::newRow("the last two to the top")
            << QList<int>{3, 4} << 0 << false << QList<int>{3, 4, 0, 1, 2} << QList<int>{0, 1};
        // Rows 1 and 2 dropped in front of row 2, one of the dragged rows, leave the order
        // unchanged and keep both rows selected.
        QTest::newRow("onto themselves: nothing moves")
            << QList<int>{1, 2} << 2 << false << QList<int>{0, 1, 2, 3, 4} << QList<int>{1, 2};
    }
    void dragReordersRows()
    {
        QFETCH(QList<int>, dragged);
        QFETCH(int, overRow);
        QFETCH(bool, lowerHalf);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, selectedAfter);

        WindowHarness h;
        h.openWith(entries(5));
        FileTableView* list = h.view()->listView();
        // The dragged rows are selected first, as a person's drag starts from a selection, and the
        // selection after the drop is checked against selectedAfter.
        h.view()->selectRows(dragged);
        // The mime data is held in a unique_ptr, so it is freed when the test ends.
        std::unique_ptr<QMimeData> data(list->rowsData(dragged));
        QCOMPARE(dragAndDrop(list, data.get(), pointAt(list, overRow, lowerHalf), Qt::MoveAction), Qt::MoveAction);

        // Both the data list and the model rows are compared, so the view cannot show an order the
        // list does not hold.
        QCOMPARE(listNames(h.list), reordered(order));
        QCOMPARE(rowNames(h.view()), reordered(order));
        QCOMPARE(h.view()->selectedRows(), selectedAfter);
        // The selected-file pane shows the name of the first selected row after the move.
        QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PaneSelected), h.list.at(selectedAfter.first()).FileName);
        // A drag within the list asks no question.
        QCOMPARE(h.script().asked().size(), 0);
    }

    void dropsFromElsewhere()
    {
        QTemporaryDir files;
        const QString pdf = files.filePath(QStringLiteral("new.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(pdf, 2));
        WindowHarness h;
        h.openWith(entries(3));
        FileTableView* list = h.view()->listView();

        // Rows dragged from another list are not this list's rows: they are not taken.
        FileTableView other;
        // The other view shows the very same list through its own model, yet its rows are still
        // refused. The refusal therefore rests on where the rows come from, not on what they hold.
        FileListModel otherModel(h.list);
        other.setModel(&otherModel);
        std::unique_ptr<QMimeData> foreign(other.rowsData({0}));
        // With Move offered and the drop on the lower half of row 2, the list refuses the drop and
        // stays f0, f1, f2.
        QCOMPARE(dragAndDrop(list, foreign.get(), pointAt(list, 2, true), Qt::MoveAction), Qt::IgnoreAction);
        QCOMPARE(listNames(h.list), reordered({0, 1, 2}));

        // Files from the file manager are copied in, appended wherever they are dropped.
        QMimeData fromFileManager;
        fromFileManager.setUrls({QUrl::fromLocalFile(pdf)});
        // The file is dropped on the upper half of row 0 and Move is proposed, yet the list
        // answers Copy and appends the file last.
        QCOMPARE(dragAndDrop(list, &fromFileManager, pointAt(list, 0, false), Qt::CopyAction | Qt::MoveAction),
                 Qt::CopyAction);
        QCOMPARE(listNames(h.list), (QStringList{"f0.pdf", "f1.pdf", "f2.pdf", "new.pdf"}));
        QCOMPARE(rowNames(h.view()), listNames(h.list));
    }

    // Each row names one edit and the text the Undo command must show afterwards, with its '&'
    // removed.
    void everyEditIsUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("undoText");
        QTest::newRow("add") << "add" << "Undo Add Files";
        QTest::newRow("remove") << "remove" << "Undo Remove";
        QTest::newRow("remove all") << "remove all" << "Undo Remove All";
        QTest::newRow("move up") << "move up" << "Undo Move";
        QTest::newRow("move last") << "move last" << "Undo Move";
        QTest::newRow("drag") << "drag" << "Undo Move";
        QTest::newRow("method") << "method" << "Undo Merge Method";
        QTest::newRow("unlock") << "unlock" << "Undo Unlock";
    }
    void everyEditIsUndoneAndRedone()
    {
        QFETCH(QString, edit);
        QFETCH(QString, undoText);

        WindowHarness h;
        const QString added = h.dir.filePath(QStringLiteral("added.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(added, 2));
        // The locked entry comes from probing a real password-protected file. The PDF component
        // lives only inside the braces, so it is destroyed before the window opens.
        MergeFileItem locked;
        {
            auto pdf = PdfComponent::create();
            QVERIFY(pdf);
            const QString path = lockedPdf(h.dir.filePath(QStringLiteral("locked.pdf")));
            QVERIFY(!path.isEmpty());
            probeFile(QString(), path, locked, *pdf);
        }
        QCOMPARE(locked.Accessible, false);
        QList<MergeFileItem> start = entries(3);
        // The starting rows are f0, f1, f2 and the probed locked file at row 3.
        start.append(locked);
        h.openWith(start);
        // Row 1 is the target for remove, move and method; the unlock branch selects row 3
        // instead.
        h.view()->selectRows({1});
        QAction* undo = h.frame->commandAction(QStringLiteral("menuUndo"));
        QAction* redo = h.frame->commandAction(QStringLiteral("menuRedo"));
        QVERIFY(undo && redo);
        // Opening the list creates no undo step, so Undo starts disabled.
        QVERIFY(!undo->isEnabled());
        // A copy of the list taken now is the state every undo must bring back.
        const MergeFileList before = h.list;

        std::shared_ptr<ModalAction> dialog;
        // Each branch makes one edit. Add and Remove All queue their scripted answers before the
        // command runs, because the command asks while it runs.
        if (edit == QLatin1String("add")) {
            h.script().answerFiles({added});
            h.frame->commandAction(QStringLiteral("menuAddFiles"))->trigger();
        } else if (edit == QLatin1String("remove")) {
            h.frame->commandAction(QStringLiteral("menuRemove"))->trigger();
        } else if (edit == QLatin1String("remove all")) {
            h.script().answerButton(QMessageBox::Yes);
            h.frame->commandAction(QStringLiteral("menuRemoveAll"))->trigger();
        } else if (edit == QLatin1String("move up")) {
            h.frame->commandAction(QStringLiteral("menuMoveUp"))->trigger();
        } else if (edit == QLatin1String("move last")) {
            h.frame->commandAction(QStringLiteral("menuMoveLast"))->trigger();
        } else if (edit == QLatin1String("drag")) {
            FileTableView* list = h.view()->listView();
            // Rows 0 and 1 are dropped on the lower half of row 2, so they move behind it.
            std::unique_ptr<QMimeData> data(list->rowsData({0, 1}));
            QCOMPARE(dragAndDrop(list, data.get(), pointAt(list, 2, true), Qt::MoveAction), Qt::MoveAction);
        } else if (edit == QLatin1String("method")) {
            dialog = whenModal<MergeMethodDialog>([](MergeMethodDialog* d) {
                QRadioButton* repeat = d->methodButton(4);
                // The click lands 6 pixels from the radio button's left edge, on its indicator,
                // and OK then confirms the choice.
                QTest::mouseClick(repeat, Qt::LeftButton, Qt::NoModifier, QPoint(6, repeat->height() / 2));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
            h.frame->commandAction(QStringLiteral("menuMergeMethod"))->trigger();
            // The called flag is checked so the test knows the dialog was actually used.
            QVERIFY(dialog->called);
        } else if (edit == QLatin1String("unlock")) {
            h.view()->selectRows({3});
            dialog = whenModal<PasswordDialog>([](PasswordDialog* d) {
                d->passwordEdit()->setText(QStringLiteral("pw"));
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            });
            h.frame->commandAction(QStringLiteral("menuPassword"))->trigger();
            QVERIFY(dialog->called);
        }
        QVERIFY(h.script().unexpected().isEmpty());
        const MergeFileList after = h.list;
        // Every edit must change the list; otherwise undoing it would prove nothing.
        QVERIFY(after != before);
        QVERIFY(undo->isEnabled());
        // The '&' is removed because the action text carries a mnemonic marker, such as "&Undo".
        QCOMPARE(undo->text().remove(QLatin1Char('&')), undoText);

        // By the keys, as a person would: the rows always show the list.
        activate(h);
        h.view()->listView()->setFocus();
        // Ctrl+Z undoes the edit and Ctrl+Shift+Z redoes it. Each step is checked on both the list
        // and the rows.
        QTest::keyClick(h.frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(h.list == before);
        QCOMPARE(rowNames(h.view()), listNames(before));
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        QTest::keyClick(h.frame.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(h.list == after);
        QCOMPARE(rowNames(h.view()), listNames(after));
        QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PaneItemCount),
                 QStringLiteral("Total %1 Items").arg(after.size()));
        // A second undo checks that the selection is restored along with the list.
        QTest::keyClick(h.frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(h.list == before);
        // The selection comes back with the list, and the commands follow it.
        QCOMPARE(h.view()->selectedRows(), edit == QLatin1String("unlock") ? QList<int>{3} : QList<int>{1});
        // Password is enabled only when the selected row is locked, which is true only after
        // undoing the unlock of row 3. In every other case row 1 is selected, and it is a plain
        // entry.
        QCOMPARE(h.frame->commandAction(QStringLiteral("menuPassword"))->isEnabled(), edit == QLatin1String("unlock"));
    }

    // Answering No to Remove All and cancelling the file dialog both leave the list unchanged, so
    // no undo step may be recorded.
    void aCommandThatChangesNothingLeavesNoStep()
    {
        WindowHarness h;
        h.openWith(entries(3));
        h.view()->selectRows({1});
        h.script().answerButton(QMessageBox::No); // keep the list after all
        h.frame->commandAction(QStringLiteral("menuRemoveAll"))->trigger();
        h.script().answerFiles({}); // file dialog cancelled
        h.frame->commandAction(QStringLiteral("menuAddFiles"))->trigger();
        QVERIFY(!h.frame->commandAction(QStringLiteral("menuUndo"))->isEnabled());
    }

    void keyboardShortcuts()
    {
        WindowHarness h;
        h.openWith({});
        activate(h);

        // Merge on an empty list says why nothing happens.
        QTest::keyClick(h.frame.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(h.script().asked().size(), 1);
        QCOMPARE(h.script().asked().first().text, QStringLiteral("The list is empty: add the files to merge first."));

        QList<MergeFileItem> items = entries(2);
        items.append(entry(QStringLiteral("locked.pdf"), true));
        // The entries are appended to the data list directly, and refill() makes the view show
        // them. std::as_const keeps the loop from detaching the list.
        for (const MergeFileItem& item : std::as_const(items))
            h.list.append(item);
        h.view()->refill();
        h.view()->selectRows({1});
        h.view()->listView()->setFocus();

        // Ctrl+Shift+M must open the merge method dialog, which the callback rejects at once.
        auto method = whenModal<MergeMethodDialog>([](MergeMethodDialog* d) { d->reject(); });
        QTest::keyClick(h.frame.get(), Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(method->called);

        // The window is activated again after each dialog, because the dialog took activation.
        activate(h);
        // Row 2 is the locked entry, so Ctrl+Shift+P has a password to ask for.
        h.view()->selectRows({2});
        auto password = whenModal<PasswordDialog>([](PasswordDialog* d) { d->reject(); });
        QTest::keyClick(h.frame.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(password->called);

        activate(h);
        // Shift+F10 opens the list's menu under the current row.
        h.view()->listView()->setFocus();
        // The key goes to the list itself, which has row 2 current after selectRows({2}).
        QTest::keyClick(h.view()->listView(), Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = h.frame->contextMenu();
        QTRY_VERIFY(menu->isVisible());
        const QRect row = h.view()->listView()->visualRect(h.view()->model()->index(2, 0));
        const QPoint rowBottom = h.view()->listView()->viewport()->mapToGlobal(row.bottomLeft());
        // The menu's top edge must lie within 2 pixels of the current row's bottom edge, in global
        // coordinates.
        QVERIFY(qAbs(menu->geometry().top() - rowBottom.y()) <= 2);
        // The menu is closed so it does not stay open after the test.
        menu->close();
    }

    void everyMenuHasItsMnemonics_data()
    {
        QTest::addColumn<QString>("language");
        // An empty language code stands for English.
        QTest::newRow("English") << "";
        QTest::newRow("German") << "de";
    }
    void everyMenuHasItsMnemonics()
    {
        QFETCH(QString, language);
        Language speaking(language);
        WindowHarness h;
        h.openWith({});
        QList<QMenu*> menus{h.frame->contextMenu()};
        QSet<QChar> titleKeys;
        for (QAction* top : h.frame->menuBar()->actions()) {
            const QString title = top->text();
            // The check amp + 1 < size makes a title ending in '&' fail instead of reading past
            // its end.
            const qsizetype amp = title.indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0 && amp + 1 < title.size(), qPrintable(title));
            // Keys are compared in lower case, so 'F' and 'f' count as the same mnemonic.
            QVERIFY2(!titleKeys.contains(title.at(amp + 1).toLower()), qPrintable(title));
            titleKeys.insert(title.at(amp + 1).toLower());
            // The menu is collected here, so the second pass checks each menu bar menu and the
            // context menu.
            menus.append(top->menu());
        }
        for (QMenu* menu : std::as_const(menus)) {
            QSet<QChar> keys;
            for (QAction* action : menu->actions()) {
                // Separators carry no text and so have no mnemonic.
                if (action->isSeparator())
                    continue;
                const QString text = action->text();
                const qsizetype amp = text.indexOf(QLatin1Char('&'));
                QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
                const QChar key = text.at(amp + 1).toLower();
                // The failure message names the menu as well, because a clash only matters within
                // one menu.
                QVERIFY2(!keys.contains(key), qPrintable(menu->objectName() + QLatin1Char(':') + text));
                keys.insert(key);
            }
        }
    }

    void emptyListSaysWhatToDo()
    {
        WindowHarness h;
        h.openWith({});
        FileTableView* list = h.view()->listView();
        const QString hint = QStringLiteral("Add files with the buttons above, or drop them here");
        QCOMPARE(list->placeholderText(), hint);
        // The hint is also the list's accessible description, so screen readers announce it.
        QCOMPARE(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description), hint);
        // Drawn in the middle of the empty list, and gone once there are rows.
        const auto inkInMiddle = [list] {
            const QImage image = list->viewport()->grab().toImage();
            const QRect middle(0, image.height() / 2 - 15, image.width(), 30);
            const QColor base = list->palette().color(QPalette::Base);
            int ink = 0;
            for (int y = middle.top(); y <= middle.bottom(); ++y)
                for (int x = middle.left(); x <= middle.right(); ++x)
                    ink += qAbs(image.pixelColor(x, y).lightness() - base.lightness()) > 60;
            return ink;
        };
        // More than 50 such pixels show that the hint is drawn.
        QVERIFY(inkInMiddle() > 50);
        h.list.append(entry(QStringLiteral("a.pdf")));
        h.view()->refill();
        // With one row present, no pixel in the band may differ, so the hint is gone.
        QCOMPARE(inkInMiddle(), 0);
        QVERIFY(QAccessible::queryAccessibleInterface(list)->text(QAccessible::Description).isEmpty());
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestListEditing)
#include "tst_listediting.moc"
