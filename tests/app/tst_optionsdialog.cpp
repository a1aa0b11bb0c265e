/*
 * Qt Test suite that drives the options sheet (OptionsDialog) in two ways: standalone over a
 * hand-built MergeOptions, and through a MainWindow built by Harness, which keeps its option files
 * in a temporary folder. Helpers find controls by object name and abort the run when one is
 * missing, so the named controls are fixed parts of the sheet. typeInto sends real key presses, so
 * each box's own limits apply. The scripted prompt, password and colour classes answer the sheet's
 * questions in advance and record what was asked. Data-driven tests pair each _data function's
 * rows with the slot of the same name through QFETCH. The tests cover tab order, how the start
 * page is remembered, input limits, enabling rules, validation warnings and storing on OK, on
 * leaving a page or on cancel.
 */
#include "app/desktopactions.h"
#include "app/layoutsketch.h"
#include "app/mainwindow.h"
#include "app/options/bookmarkoptionspage.h"
#include "app/options/generaloptionspage.h"
#include "app/options/imageoptionspage.h"
#include "app/options/layoutoptionspage.h"
#include "app/options/paddingoptionspage.h"
#include "app/options/pagenumberoptionspage.h"
#include "app/options/pagenumbersample.h"
#include "app/options/propertiesoptionspage.h"
#include "app/options/securityoptionspage.h"
#include "app/options/startupoptionspage.h"
#include "app/options/vieweroptionspage.h"
#include "app/optionsdialog.h"
#include "app/userprompts.h"
#include "controls/optionstatusbar.h"
#include "merge/standardfontindex.h"
#include "support/securityfixtures.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using SheetEdit = std::function<void(OptionsDialog&)>;
using OptionsEdit = std::function<void(MergeOptions&)>;
// Registering both std::function types lets them serve as QTest data columns, which roundTrip_data
// uses to carry per-row sheet edits and expected option changes.
Q_DECLARE_METATYPE(SheetEdit)
Q_DECLARE_METATYPE(OptionsEdit)

namespace {

// findChild searches all descendants by object name. Because qFatal aborts the whole test
// executable rather than returning null, callers dereference the result without checking. A
// renamed control, or one of a different type (findChild<T*> then yields null), stops every later
// test too.
template <typename T> T* control(const OptionsDialog& sheet, const char* name)
{
    T* found = sheet.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Each of these typed shorthands inherits control's abort when the name is missing or the widget
// is not of that type.
QLineEdit* box(const OptionsDialog& sheet, const char* name)
{
    return control<QLineEdit>(sheet, name);
}

QCheckBox* check(const OptionsDialog& sheet, const char* name)
{
    return control<QCheckBox>(sheet, name);
}

QRadioButton* radio(const OptionsDialog& sheet, const char* name)
{
    return control<QRadioButton>(sheet, name);
}

QComboBox* list(const OptionsDialog& sheet, const char* name)
{
    return control<QComboBox>(sheet, name);
}

// Types into a box as a person does: the whole text selected, then the keys.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Focus plus select-all makes the typed text replace the whole content, so validators, input
    // masks and length limits see the text the way a user's keystrokes would produce it.
    edit->setFocus();
    edit->selectAll();
    // The text is ASCII only if every character is below 128; a single other character sends the
    // whole string through insert instead of key presses.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // An empty text becomes one Delete press on the full selection, so clearing a box still goes
    // through key handling; the "offset emptied" row relies on this to see the box fall back to
    // "1".
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text); // keys beyond ASCII cannot be typed here
}

// findText matches the visible entry text exactly, so a reworded list entry stops the run at the
// qFatal below instead of silently choosing nothing.
void setList(QComboBox* combo, const QString& entry)
{
    const int index = combo->findText(entry);
    if (index < 0)
        qFatal("no entry %s", qPrintable(entry));
    combo->setCurrentIndex(index);
}

// Hands out the queued answers in order and counts every call. An empty optional stands for the
// user cancelling, and once the queue runs dry every further call also cancels. For example,
// answers {"wrong", "also wrong", nullopt} give three asks, and the third ends the loop.
class ScriptedPasswords : public PasswordPrompt
{
public:
    QList<std::optional<QString>> answers;
    int asked = 0;
    std::optional<QString> askPassword(const MergeFileItem&) override
    {
        ++asked;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

// Records the colour the sheet offered as the starting point and returns the fixed answer; an
// empty answer acts as a cancel, so the sheet must keep its old colour.
class ScriptedColors : public ColorChooser
{
public:
    std::optional<QColor> answer;
    QColor initial;
    std::optional<QColor> chooseColor(QWidget*, const QColor& start) override
    {
        initial = start;
        return answer;
    }
};

// A main window over its own list, with its files in a temporary folder and its questions answered in advance.
struct Harness
{
    // The temporary folder disappears with the harness, so every test starts with no startup or
    // per-user options file.
    QTemporaryDir dir;
    MergeFileList files;
    ScriptedPrompts prompts;
    RecordingDesktopActions desktop;
    // Declared last, so it is destroyed before the list, prompts and desktop actions it was
    // constructed over.
    std::unique_ptr<MainWindow> frame;

    Harness()
    {
        // Both folders are created up front because the startup options path and the settings
        // folder below point inside them.
        QDir(dir.path()).mkpath(QStringLiteral("startup"));
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        AppPaths paths;
        paths.startupOptions = dir.filePath(QStringLiteral("startup/options.ini"));
        // perUserOptions appends options.ini to this folder, giving the file the tests expect an
        // accepted sheet to write.
        paths.settingsFolder = dir.filePath(QStringLiteral("user/"));
        paths.helpFile = dir.filePath(QStringLiteral("help.pdf"));
        frame = std::make_unique<MainWindow>(files, prompts, desktop, paths);
        frame->show();
    }

    // roundTrip loads this file to check what OK saved, and cancelKeepsTheOptions checks that it
    // was never created.
    QString perUserOptions() const { return dir.filePath(QStringLiteral("user/options.ini")); }

    // Runs the Options command; `work` acts on the sheet once it is up, and decides how it closes. Returns the
    // page the sheet opened at.
    int runOptions(const std::function<void(OptionsDialog&)>& work, void (MainWindow::*command)() = nullptr)
    {
        // Stays -1 when no sheet is found, so a caller comparing the result with a page index
        // fails instead of passing by chance.
        int openedAt = -1;
        // The callback is queued before the command runs because the command is expected to run
        // the sheet modally and return only after it closes. The zero timer therefore fires inside
        // the sheet's own event loop, and the locals captured by reference are still alive.
        QTimer::singleShot(0, [&] {
            // The sheet is reached through the active modal widget, since the command gives no
            // pointer to it. The cast yields null if some other modal window is on top.
            auto* sheet = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget());
            if (!sheet) {
                qWarning("no options sheet came up");
                return;
            }
            // Read before work runs, so the result is the page the sheet opened at, not the page
            // work leaves it on.
            openedAt = sheet->activePageIndex();
            work(*sheet);
            // Closes a sheet that work left open; otherwise the modal loop would never end and the
            // test would hang.
            if (sheet->isVisible())
                sheet->reject();
        });
        // A member-function pointer lets a caller open the sheet through another MainWindow
        // command; without one, the plain Options command runs.
        if (command)
            (frame.get()->*command)();
        else
            frame->showOptions();
        return openedAt;
    }
};

} // namespace

// Each private slot is one test that QtTest runs in declaration order; a slot ending in _data
// supplies rows to the slot of the same name without the suffix.
class TestOptionsDialog : public QObject
{
    Q_OBJECT
private slots:
    void pagesInTabOrder();
    void startPageRemembered();
    void startPageOutOfRangeOpensGeneral();
    void paneDoubleClickOpensItsPage_data();
    void paneDoubleClickOpensItsPage();
    void countBoxesNeverHoldZero_data();
    void countBoxesNeverHoldZero();
    void positionButtons_data();
    void positionButtons();
    void pagePageWithoutFileWarnsAndStays();
    void pagePageWithoutPaddingMayBeLeft();
    void browseAsksForPasswordUntilItOpens();
    void pageScaleAndPageLayoutExcludeEachOther();
    void layoutEnabling_data();
    void layoutEnabling();
    void layoutLengthsAndReset();
    void storedValuesOutsideTheLists();
    void securityEnabling();
    void passwordsTypedTwice_data();
    void passwordsTypedTwice();
    void bookmarkRuleIsSaid();
    void numberSampleOnAWhitePage();
    void bookmarkEnabling();
    void macroMenuInsertsAtCaret();
    void fontList();
    void numberPreviewAndColour();
    void everyControlHasAName();
    void roundTrip_data();
    void roundTrip();
    void cancelKeepsTheOptions();
    void confirmedOptionsSurviveQuitAndRestart();
};

void TestOptionsDialog::pagesInTabOrder()
{
    ScriptedPrompts prompts;
    // A standalone sheet over default options is enough here; building it creates all tabs without
    // showing it.
    OptionsDialog sheet(MergeOptions(), prompts);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Options"));
    // Other tests compare tab indices with OptionsDialog page values, so this order and those
    // values must stay in step.
    const QStringList titles = {"General", "Properties", "Security", "Bookmark",    "Page Number",
                                "Viewer",  "Page",       "Image",    "Page Layout", "Start Up"};
    QCOMPARE(sheet.tabs()->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(sheet.tabs()->tabText(i), titles[i]);
    auto* buttons = sheet.findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    // Only OK and Cancel may appear; an extra Apply or Help button would fail the comparison.
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TestOptionsDialog::startPageRemembered()
{
    Harness h;
    // Choosing Viewer and then accepting should make the frame remember Viewer as the page to open
    // next time.
    const int first = h.runOptions([](OptionsDialog& sheet) {
        QVERIFY(sheet.setActivePage(OptionsDialog::Viewer));
        sheet.accept();
    });
    // A fresh frame's default options open the sheet at page 0, General.
    QCOMPARE(first, 0);
    QCOMPARE(h.frame->options().startPage, int(OptionsDialog::Viewer));
    int tab = -1;
    // This work leaves the sheet open, so runOptions rejects it; the remembered page must still
    // come from the earlier accept, not from this cancel.
    const int second = h.runOptions([&](OptionsDialog& sheet) { tab = sheet.tabs()->currentIndex(); });
    QCOMPARE(second, int(OptionsDialog::Viewer));
    QCOMPARE(tab, int(OptionsDialog::Viewer));
}

void TestOptionsDialog::startPageOutOfRangeOpensGeneral()
{
    ScriptedPrompts prompts;
    // -1 is below the range, 10 is one past the last of the ten tabs and 1000 is far out; each
    // must open General, both in the sheet's own index and in the visible tab.
    for (int start : {-1, 10, 1000}) {
        MergeOptions options;
        options.startPage = start;
        OptionsDialog sheet(options, prompts);
        QCOMPARE(sheet.activePageIndex(), 0);
        QCOMPARE(sheet.tabs()->currentIndex(), 0);
    }
}

// Each row pairs a status-bar pane with the page its double-click should open.
void TestOptionsDialog::paneDoubleClickOpensItsPage_data()
{
    QTest::addColumn<int>("pane");
    QTest::addColumn<int>("page");
    QTest::newRow("properties") << int(MainWindow::PaneProperties) << int(OptionsDialog::Properties);
    QTest::newRow("security") << int(MainWindow::PaneSecurity) << int(OptionsDialog::Security);
    QTest::newRow("bookmark") << int(MainWindow::PaneBookmark) << int(OptionsDialog::Bookmark);
    QTest::newRow("page number") << int(MainWindow::PanePageNumber) << int(OptionsDialog::PageNumber);
    QTest::newRow("viewer") << int(MainWindow::PaneView) << int(OptionsDialog::Viewer);
    QTest::newRow("add page") << int(MainWindow::PaneAddPage) << int(OptionsDialog::Page);
    QTest::newRow("image") << int(MainWindow::PaneImageDpi) << int(OptionsDialog::Image);
    QTest::newRow("page layout") << int(MainWindow::PanePageLayout) << int(OptionsDialog::PageLayOut);
}

void TestOptionsDialog::paneDoubleClickOpensItsPage()
{
    QFETCH(int, pane);
    QFETCH(int, page);
    Harness h;
    int openedAt = -1;
    // Same queued inspection as in runOptions, written out here because a signal, not a command,
    // opens the sheet. If no sheet comes up, openedAt stays -1 and the final comparison fails.
    QTimer::singleShot(0, [&] {
        if (auto* sheet = qobject_cast<OptionsDialog*>(QApplication::activeModalWidget())) {
            openedAt = sheet->activePageIndex();
            // Checks the widget actually shown, not only the stored index, so both must point at
            // the same page.
            QCOMPARE(sheet->tabs()->currentWidget(), sheet->page(page));
            sheet->reject();
        }
    });
    // Emitting the pane signal stands in for a double-click; the frame is expected to open the
    // sheet modally from it, so the queued callback runs inside that loop.
    emit h.frame->statusPanes()->paneDoubleClicked(pane);
    QCOMPARE(openedAt, page);
}

void TestOptionsDialog::countBoxesNeverHoldZero_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Short name for the page most rows use.
    const int number = OptionsDialog::PageNumber;
    // typed is what keys enter and shown is what the box must hold afterwards. Zero or empty in a
    // count becomes "1"; "-3x" keeps only its digit 3; limits cut extra digits (offset six,
    // open-to-page five, DPI four, scale three); pageBegin alone accepts 0.
    QTest::newRow("offset 0") << number << "pageOffset" << "0" << "1";
    QTest::newRow("offset emptied") << number << "pageOffset" << "" << "1";
    QTest::newRow("offset 7") << number << "pageOffset" << "7" << "7";
    QTest::newRow("offset only digits") << number << "pageOffset" << "-3x" << "3";
    QTest::newRow("offset 7 digits") << number << "pageOffset" << "1234567" << "123456";
    QTest::newRow("begin 0 allowed") << number << "pageBegin" << "0" << "0";
    QTest::newRow("open to page 0") << int(OptionsDialog::Viewer) << "openToPage" << "0" << "1";
    QTest::newRow("open to page 6 digits") << int(OptionsDialog::Viewer) << "openToPage" << "123456" << "12345";
    QTest::newRow("dpi 0") << int(OptionsDialog::Image) << "imageDpi" << "0" << "1";
    QTest::newRow("dpi 5 digits") << int(OptionsDialog::Image) << "imageDpi" << "12000" << "1200";
    QTest::newRow("scale 0") << int(OptionsDialog::PageLayOut) << "scalePercent" << "0" << "1";
    QTest::newRow("scale 4 digits") << int(OptionsDialog::PageLayOut) << "scalePercent" << "1500" << "150";
}

void TestOptionsDialog::countBoxesNeverHoldZero()
{
    QFETCH(int, page);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    ScriptedPrompts prompts;
    MergeOptions options;
    // Opening at the row's page makes that page's box the one on screen while typing.
    options.startPage = page;
    // Scaling mode keeps scalePercent enabled; layoutEnabling shows that it is disabled otherwise,
    // and a disabled box would ignore the keys.
    options.layoutType = LayoutMode::Scaling;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    QLineEdit* edit = box(sheet, name.toLatin1().constData());
    typeInto(edit, typed);
    QCOMPARE(edit->text(), shown);
}

void TestOptionsDialog::positionButtons_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("position");
    // Expected stored position per grid cell: the top two rows count 1 to 6 left to right, but the
    // bottom row gives 8, 7, 9, so row 3 column 1 stores 8, as the page-scale round trip also
    // expects.
    const int expected[3][3] = {{1, 2, 3}, {4, 5, 6}, {8, 7, 9}};
    // Rows and columns are 1-based, matching positionButton's arguments.
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            QTest::addRow("row %d column %d", r, c) << r << c << expected[r - 1][c - 1];
    }
}

void TestOptionsDialog::positionButtons()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, position);
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::PageLayOut;
    // Scaling mode is set so the position buttons are enabled and clickable.
    options.layoutType = LayoutMode::Scaling;
    // The starting position always differs from the expected one (2 when 1 is expected, otherwise
    // 1), so the test passes only if the click really changes the stored value.
    options.scalePosition = position == 1 ? 2 : 1;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // The cast relies on the Page Layout tab being a LayoutOptionsPage.
    auto* page = static_cast<LayoutOptionsPage*>(sheet.page(OptionsDialog::PageLayOut));
    QToolButton* button = page->positionButton(row, column);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(button->isChecked());
    // accept stores the page into options(); the result check confirms the sheet really closed as
    // accepted.
    sheet.accept();
    QCOMPARE(sheet.options().scalePosition, position);
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
}

void TestOptionsDialog::pagePageWithoutFileWarnsAndStays()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Page;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // Padding with an existing file is chosen while the file box is still empty, the state that
    // should block leaving the page.
    check(sheet, "padOddDocuments")->setChecked(true);
    radio(sheet, "paddingExisting")->click();
    QVERIFY(radio(sheet, "paddingExisting")->isChecked());

    // Leaving by a tab: the warning, then the file dialog (cancelled), and the page stays.
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerFile(QString());
    // setActivePage returns false when the current page refuses to be left, and both the sheet's
    // index and the visible tab stay put.
    QVERIFY(!sheet.setActivePage(OptionsDialog::Image));
    QCOMPARE(sheet.activePageIndex(), int(OptionsDialog::Page));
    QCOMPARE(sheet.tabs()->currentIndex(), int(OptionsDialog::Page));
    // Exactly two questions in this order: the warning first, then the file dialog.
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(prompts.asked()[0].kind, ScriptedPrompts::Kind::Message);
    QCOMPARE(prompts.asked()[0].icon, QMessageBox::Warning);
    QCOMPARE(prompts.asked()[0].text, QStringLiteral("Please select a PDF file."));
    QCOMPARE(prompts.asked()[1].kind, ScriptedPrompts::Kind::FileToOpen);
    QVERIFY(prompts.unexpected().isEmpty());

    // OK does the same and keeps the sheet open.
    prompts.clear();
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerFile(QString());
    // OK runs the same check and prompts; the sheet stays open and nothing from the page is
    // stored, so padOddDocuments keeps its default false.
    sheet.accept();
    QVERIFY(sheet.isVisible());
    QCOMPARE(prompts.asked().size(), 2);
    QCOMPARE(sheet.options().padOddDocuments, false);

    // A file chosen in that dialog is taken, and the page can then be left.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("blank.pdf"));
    testsupport::FixtureSpec spec;
    // A plain, unencrypted PDF fixture serves as the file picked in the dialog.
    QVERIFY(testsupport::writeFixture(path, spec));
    prompts.clear();
    prompts.answerButton(QMessageBox::Ok);
    prompts.answerFile(path);
    // This first attempt still returns false even though a file is chosen: the warning and dialog
    // run, the path goes into the box, and only a second attempt can leave.
    QVERIFY(!sheet.setActivePage(OptionsDialog::Image));
    QCOMPARE(box(sheet, "paddingFile")->text(), path);
    // The second attempt succeeds and stores the path together with the PDF-file padding kind.
    QVERIFY(sheet.setActivePage(OptionsDialog::Image));
    QCOMPARE(sheet.options().paddingFile, path);
    QCOMPARE(sheet.options().paddingType, PaddingKind::PdfFile);
}

void TestOptionsDialog::pagePageWithoutPaddingMayBeLeft()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Page;
    options.paddingType = PaddingKind::PdfFile;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // With padding off, the existing-file radio and the path box are disabled, so the empty file
    // box is never checked.
    QVERIFY(!check(sheet, "padOddDocuments")->isChecked());
    QVERIFY(!radio(sheet, "paddingExisting")->isEnabled());
    QVERIFY(!box(sheet, "paddingFile")->isEnabled());
    // Leaving asks nothing, and the stored PDF-file padding kind passes through unchanged even
    // though no file is set.
    QVERIFY(sheet.setActivePage(OptionsDialog::General));
    QVERIFY(prompts.asked().isEmpty());
    QCOMPARE(sheet.options().paddingType, PaddingKind::PdfFile);
}

void TestOptionsDialog::browseAsksForPasswordUntilItOpens()
{
    QTemporaryDir dir;
    const QString locked = dir.filePath(QStringLiteral("locked.pdf"));
    testsupport::FixtureSpec spec;
    // AES-128 with a user password, so opening the file needs a password.
    spec.cipher = testsupport::Cipher::Aes128;
    spec.userPassword = "open sesame";
    spec.ownerPassword = "owner";
    QVERIFY(testsupport::writeFixture(locked, spec));

    ScriptedPrompts prompts;
    ScriptedPasswords passwords;
    MergeOptions options;
    options.startPage = OptionsDialog::Page;
    options.padOddDocuments = true;
    options.paddingType = PaddingKind::PdfFile;
    // An earlier file and password give a baseline that a cancelled browse must leave untouched.
    options.paddingFile = QStringLiteral("/earlier/pad.pdf");
    options.paddingFilePassword = QStringLiteral("earlier");
    OptionsDialog sheet(options, prompts);
    // Routes the sheet's password questions to the scripted answers instead of a real dialog.
    sheet.setPasswordPrompt(&passwords);
    sheet.show();
    auto* page = static_cast<PaddingOptionsPage*>(sheet.page(OptionsDialog::Page));

    // Wrong passwords are asked again; a cancel leaves the box as it was.
    prompts.answerFile(locked);
    // Two wrong passwords are followed by a cancel, so the password is asked three times and the
    // box keeps the earlier path.
    passwords.answers = {QStringLiteral("wrong"), QStringLiteral("also wrong"), std::nullopt};
    page->browse();
    QCOMPARE(passwords.asked, 3);
    QCOMPARE(box(sheet, "paddingFile")->text(), QStringLiteral("/earlier/pad.pdf"));

    // The password that opens it is kept with the file.
    prompts.answerFile(locked);
    // Counter and queue are reset so the second browse is counted on its own.
    passwords.asked = 0;
    // One wrong answer and then the right one give two asks, and the file is taken.
    passwords.answers = {QStringLiteral("wrong"), QStringLiteral("open sesame")};
    page->browse();
    QCOMPARE(passwords.asked, 2);
    QCOMPARE(box(sheet, "paddingFile")->text(), locked);
    sheet.accept();
    QCOMPARE(sheet.options().paddingFile, locked);
    // The password that opened the file is stored with it, replacing the earlier one.
    QCOMPARE(sheet.options().paddingFilePassword, QStringLiteral("open sesame"));
    QVERIFY(prompts.unexpected().isEmpty());
}

void TestOptionsDialog::pageScaleAndPageLayoutExcludeEachOther()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::PageLayOut;
    // SeveralPerSheet starts with the page-layout switch on.
    options.layoutType = LayoutMode::SeveralPerSheet;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    QCheckBox* layout = check(sheet, "pageLayout");
    QCheckBox* scale = check(sheet, "pageScale");
    QVERIFY(layout->isChecked());
    // Turning one switch on turns the other off.
    scale->click();
    QVERIFY(scale->isChecked());
    QVERIFY(!layout->isChecked());
    layout->click();
    QVERIFY(layout->isChecked());
    QVERIFY(!scale->isChecked());
    // Clicking the checked switch again leaves both off, which accept stores as LayoutMode::None.
    layout->click();
    QVERIFY(!layout->isChecked());
    QVERIFY(!scale->isChecked());
    sheet.accept();
    QCOMPARE(sheet.options().layoutType, LayoutMode::None);
}

void TestOptionsDialog::layoutEnabling_data()
{
    // The ints are cast to LayoutMode in the test; the row names give them as neither, page layout
    // and scale.
    QTest::addColumn<int>("layoutType");
    QTest::addColumn<int>("pagesPerSheet");
    QTest::addColumn<QStringList>("enabled");
    const QStringList all = {"pagesPerSheet", "pageSize",  "gutterX",      "gutterY",      "orderHorizontal",
                             "leftMargin",    "topMargin", "resetMargins", "scalePercent", "scalePosition5"};
    Q_UNUSED(all);
    QTest::newRow("neither") << 0 << 4 << QStringList{};
    // With one page per sheet only the count and page size matter, so gutters, order and margins
    // stay disabled; from two per sheet upwards they are enabled.
    QTest::newRow("layout, 1 per sheet") << 1 << 1 << QStringList{"pagesPerSheet", "pageSize"};
    QTest::newRow("layout, 2 per sheet") << 1 << 2 << QStringList{"pagesPerSheet", "pageSize",        "gutterX",
                                                                  "gutterY",       "orderHorizontal", "orderVertical",
                                                                  "topMargin",     "bottomMargin",    "leftMargin",
                                                                  "rightMargin",   "resetMargins"};
    // Scaling enables the percentage, the position buttons and the margins, but not the
    // several-per-sheet controls.
    QTest::newRow("scale") << 2 << 4 << QStringList{"scalePercent", "scalePosition5", "scalePosition8", "topMargin",
                                                    "bottomMargin", "leftMargin",     "rightMargin",    "resetMargins"};
}

void TestOptionsDialog::layoutEnabling()
{
    QFETCH(int, layoutType);
    QFETCH(int, pagesPerSheet);
    QFETCH(QStringList, enabled);
    // Every name here is checked both ways: a widget must be enabled exactly when the row lists
    // it, so leaving a name out of a row asserts that it is disabled.
    const QStringList all = {"pagesPerSheet", "pageSize",     "gutterX",        "gutterY",       "orderHorizontal",
                             "orderVertical", "topMargin",    "bottomMargin",   "leftMargin",    "rightMargin",
                             "resetMargins",  "scalePercent", "scalePosition5", "scalePosition8"};
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::PageLayOut;
    options.layoutType = static_cast<LayoutMode>(layoutType);
    options.pagesPerSheet = pagesPerSheet;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    for (const QString& name : all) {
        // Looked up as a plain QWidget, since the names cover boxes, lists, radios and buttons.
        auto* widget = sheet.findChild<QWidget*>(name);
        QVERIFY2(widget, qPrintable(name));
        QVERIFY2(widget->isEnabled() == enabled.contains(name), qPrintable(name));
    }
    // The two mode switches stay enabled in every row, so a mode can always be changed.
    QVERIFY(check(sheet, "pageLayout")->isEnabled());
    QVERIFY(check(sheet, "pageScale")->isEnabled());
}

void TestOptionsDialog::layoutLengthsAndReset()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::PageLayOut;
    options.layoutType = LayoutMode::SeveralPerSheet;
    options.pagesPerSheet = 4;
    options.gutterX = 0.25;
    options.gutterY = 12.5;
    options.topMargin = 1;
    options.bottomMargin = 0.126;
    options.leftMargin = 2;
    options.rightMargin = 3.75;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // Lengths are shown with two decimals, right-aligned to six characters: 0.25 becomes "  0.25",
    // 12.5 becomes " 12.50", and 0.126 rounds to "  0.13".
    QCOMPARE(box(sheet, "gutterX")->text(), QStringLiteral("  0.25"));
    QCOMPARE(box(sheet, "gutterY")->text(), QStringLiteral(" 12.50"));
    QCOMPARE(box(sheet, "bottomMargin")->text(), QStringLiteral("  0.13"));
    QCOMPARE(box(sheet, "rightMargin")->text(), QStringLiteral("  3.75"));
    auto* preview = sheet.findChild<LayoutSketch*>();
    QVERIFY(preview);
    const QRectF before = preview->frameRect();
    // The sketch's frame starts at margin times widget width over ten: a left margin of 2 puts it
    // at 0.2 of the width.
    QCOMPARE(before.left(), 2 * preview->width() / 10.0);

    // Reset writes a plain unpadded "0" into the four margins and leaves the gutters alone.
    QTest::mouseClick(control<QPushButton>(sheet, "resetMargins"), Qt::LeftButton);
    for (const char* name : {"topMargin", "bottomMargin", "leftMargin", "rightMargin"})
        QCOMPARE(box(sheet, name)->text(), QStringLiteral("0"));
    QCOMPARE(box(sheet, "gutterX")->text(), QStringLiteral("  0.25"));
    // The preview follows at once.
    QCOMPARE(preview->frameRect(), QRectF(preview->rect()));
    typeInto(box(sheet, "leftMargin"), QStringLiteral("1.5"));
    // A 1.5 margin moves the frame edge to 0.15 of the width, immediately after typing.
    QCOMPARE(preview->frameRect().left(), 1.5 * preview->width() / 10.0);
    typeInto(box(sheet, "gutterY"), QStringLiteral("abc"));
    QCOMPARE(box(sheet, "gutterY")->text(), QStringLiteral(" 12.50")); // letters are refused
    // Stored values are read back from the padded text, so " 12.50" stores 12.5 and the reset top
    // margin stores 0.
    sheet.accept();
    QCOMPARE(sheet.options().leftMargin, 1.5);
    QCOMPARE(sheet.options().topMargin, 0.0);
    QCOMPARE(sheet.options().gutterX, 0.25);
    QCOMPARE(sheet.options().gutterY, 12.5);
}

void TestOptionsDialog::storedValuesOutsideTheLists()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    // Every stored value here lies outside what its list or buttons offer: print 7, changes -1,
    // five pages per sheet, position 3, style 9, panel 4 and scale position 12.
    options.printAllowed = static_cast<PrintPermission>(7);
    options.changesAllowed = static_cast<ChangePermission>(-1);
    options.pagesPerSheet = 5;
    options.numberPosition = static_cast<NumberPosition>(3);
    options.numberType = static_cast<NumberStyle>(9);
    options.viewerShow = static_cast<ViewerPanel>(4);
    options.scalePosition = 12;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // Every page must still let itself be left despite the stray values.
    for (int page = 0; page < OptionsDialog::PageCount; ++page)
        QVERIFY(sheet.setActivePage(page));
    // Lists fall back to their first entry and the number style falls back to Arabic.
    QCOMPARE(list(sheet, "printAllowed")->currentIndex(), 0);
    QCOMPARE(list(sheet, "changesAllowed")->currentIndex(), 0);
    QCOMPARE(list(sheet, "pagesPerSheet")->currentText(), QStringLiteral("1"));
    QCOMPARE(list(sheet, "numberPosition")->currentIndex(), 0);
    QVERIFY(radio(sheet, "numberArabic")->isChecked());
    sheet.accept();
    // Accepting writes the fallbacks back, so print permission becomes None and pages per sheet
    // becomes 1.
    QCOMPARE(sheet.options().printAllowed, PrintPermission::None);
    QCOMPARE(sheet.options().pagesPerSheet, 1);
    // A position no button stands for is kept until a button is chosen.
    QCOMPARE(sheet.options().scalePosition, 12);
}

void TestOptionsDialog::securityEnabling()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Security;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    const QStringList openGroup = {"openPassword"};
    const QStringList restrictGroup = {"permissionsPassword", "printAllowed", "changesAllowed", "enableCopying"};
    auto enabledOf = [&](const QStringList& names) {
        QList<bool> result;
        for (const QString& name : names)
            result.append(sheet.findChild<QWidget*>(name)->isEnabled());
        return result;
    };
    // With addSecurity off, both sub-switches are disabled.
    QVERIFY(!check(sheet, "requireOpenPassword")->isEnabled());
    QVERIFY(!check(sheet, "restrictPermissions")->isEnabled());
    // Checking them from code works even while disabled, but their groups stay disabled: all five
    // controls are off until addSecurity is on.
    check(sheet, "requireOpenPassword")->setChecked(true);
    check(sheet, "restrictPermissions")->setChecked(true);
    QCOMPARE(enabledOf(openGroup + restrictGroup), QList<bool>(5, false));
    check(sheet, "addSecurity")->setChecked(true);
    QCOMPARE(enabledOf(openGroup + restrictGroup), QList<bool>(5, true));
    // Each sub-switch gates only its own group; unchecking the open-password switch leaves the
    // permission controls on.
    check(sheet, "requireOpenPassword")->setChecked(false);
    QCOMPARE(enabledOf(openGroup), QList<bool>{false});
    QCOMPARE(enabledOf(restrictGroup), QList<bool>(4, true));
    check(sheet, "restrictPermissions")->setChecked(false);
    QCOMPARE(enabledOf(restrictGroup), QList<bool>(4, false));
    QCOMPARE(box(sheet, "openPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(box(sheet, "permissionsPassword")->echoMode(), QLineEdit::Password);
    // Passwords are kept as typed even when their box is off.
    box(sheet, "openPassword")->setText(QStringLiteral("kept"));
    sheet.accept();
    // The password text is stored while requireOpenPassword is stored as false.
    QCOMPARE(sheet.options().openPassword, QStringLiteral("kept"));
    QCOMPARE(sheet.options().requireOpenPassword, false);
}

void TestOptionsDialog::passwordsTypedTwice_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("warning");
    QTest::newRow("open") << "openPassword" << "The two open passwords are not the same. Please type it again.";
    QTest::newRow("permissions") << "permissionsPassword"
                                 << "The two permissions passwords are not the same. Please type it again.";
}

void TestOptionsDialog::passwordsTypedTwice()
{
    QFETCH(QString, field);
    QFETCH(QString, warning);
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Security;
    // All three switches are on, so both password pairs are enabled and both are checked on OK.
    options.addSecurity = options.requireOpenPassword = options.restrictPermissions = true;
    options.openPassword = QStringLiteral("stored");
    options.permissionsPassword = QStringLiteral("owner");
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // A stored password opens confirmed.
    QCOMPARE(box(sheet, "openPasswordAgain")->text(), QStringLiteral("stored"));
    QCOMPARE(box(sheet, "permissionsPasswordAgain")->text(), QStringLiteral("owner"));

    // Each confirm box is named after its field with "Again" appended.
    const QByteArray name = field.toLatin1();
    QLineEdit* again = box(sheet, (name + "Again").constData());
    box(sheet, name.constData())->setText(QStringLiteral("new one"));
    // A one-letter mismatch must be caught.
    again->setText(QStringLiteral("new onw"));
    prompts.answerButton(QMessageBox::Ok);
    // The refused accept leaves the sheet visible and its result at the default Rejected, after
    // one warning.
    sheet.accept();
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QCOMPARE(prompts.asked().size(), 1);
    QCOMPARE(prompts.asked().first().text, warning);
    QCOMPARE(prompts.asked().first().icon, QMessageBox::Warning);
    // The confirm box is emptied so the password must be typed again.
    QVERIFY(again->text().isEmpty());

    // With a matching retype, accept succeeds and stores the new password in the field's option.
    typeInto(again, QStringLiteral("new one"));
    sheet.accept();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QCOMPARE(field == QLatin1String("openPassword") ? sheet.options().openPassword
                                                    : sheet.options().permissionsPassword,
             QStringLiteral("new one"));
    QVERIFY(prompts.unexpected().isEmpty());
}

void TestOptionsDialog::bookmarkRuleIsSaid()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Bookmark;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    auto* note = control<QLabel>(sheet, "bookmarkRuleNote");
    // The note must be visible, not only present, on the Bookmark page.
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(),
             QStringLiteral("Bookmarks are not added when a file in the list has its pages mixed or repeated."));
}

// The sample shows the number as it will stand on a white page: in the default black, it can be seen.
void TestOptionsDialog::numberSampleOnAWhitePage()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::PageNumber;
    options.addPageNumbers = true;
    // A large size makes the digit cover enough pixels to count.
    options.fontSize = 40;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    auto* sample = sheet.findChild<PageNumberSample*>();
    QVERIFY(sample);
    // With numbers on and no offset set, the sample shows "1".
    QCOMPARE(sample->shownText(), QStringLiteral("1"));
    const QImage shot = sample->grab().toImage();
    // A pixel near the top centre must be white, the page background.
    QCOMPARE(shot.pixelColor(shot.width() / 2, 4), QColor(Qt::white));
    int dark = 0;
    // Scans the lower third inside a two-pixel border and counts pixels with grey below 80; more
    // than ten such pixels show the black digit is visible.
    for (int y = shot.height() * 2 / 3; y < shot.height() - 2; ++y) {
        for (int x = 2; x < shot.width() - 2; ++x)
            dark += qGray(shot.pixel(x, y)) < 80 ? 1 : 0;
    }
    QVERIFY2(dark > 10, qPrintable(QString::number(dark)));
}

void TestOptionsDialog::bookmarkEnabling()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Bookmark;
    OptionsDialog sheet(options, prompts);
    sheet.show();
    // All six depend on createBookmarks and are disabled while it is off.
    const QStringList others = {"pdfIgnore",        "pdfUseFileName", "imageIgnore",
                                "imageUseFileName", "fileNameAsRoot", "collapseTopLevel"};
    for (const QString& name : others)
        QVERIFY2(!sheet.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    check(sheet, "createBookmarks")->setChecked(true);
    for (const QString& name : others)
        QVERIFY2(sheet.findChild<QWidget*>(name)->isEnabled(), qPrintable(name));
    // Each remove-extension box follows only its own use-file-name radio: the PDF and image pairs
    // never enable each other.
    QVERIFY(!check(sheet, "pdfRemoveExtension")->isEnabled());
    QVERIFY(!check(sheet, "imageRemoveExtension")->isEnabled());
    radio(sheet, "pdfUseFileName")->setChecked(true);
    QVERIFY(check(sheet, "pdfRemoveExtension")->isEnabled());
    QVERIFY(!check(sheet, "imageRemoveExtension")->isEnabled());
    radio(sheet, "imageUseFileName")->setChecked(true);
    QVERIFY(check(sheet, "imageRemoveExtension")->isEnabled());
    radio(sheet, "pdfIgnore")->setChecked(true);
    QVERIFY(!check(sheet, "pdfRemoveExtension")->isEnabled());
}

void TestOptionsDialog::macroMenuInsertsAtCaret()
{
    ScriptedPrompts prompts;
    MergeOptions options;
    options.startPage = OptionsDialog::Properties;
    options.subject = QStringLiteral("Report of the year");
    OptionsDialog sheet(options, prompts);
    sheet.show();
    auto* page = static_cast<PropertiesOptionsPage*>(sheet.page(OptionsDialog::Properties));
    // The menu at index 1 is the one the subjectMacro button opens, as the insertion into the
    // subject box below shows.
    QMenu* menu = page->macroMenu(1);
    QVERIFY(menu);
    QStringList entries;
    // Separators are recorded as "-", so the list is five first-file macros, a break, five
    // last-file macros, a break, then date and time: fourteen entries, with %Date% at index 12.
    for (QAction* action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries,
             (QStringList{"%FirstFile_Title%", "%FirstFile_Subject%", "%FirstFile_Author%", "%FirstFile_Keywords%",
                          "%FirstFile_FileName%", "-", "%LastFile_Title%", "%LastFile_Subject%", "%LastFile_Author%",
                          "%LastFile_Keywords%", "%LastFile_FileName%", "-", "%Date%", "%Time%"}));

    QLineEdit* subject = box(sheet, "subject");
    subject->setCursorPosition(6);
    // Selects characters 10 to 17, "the year", and leaves the caret at 18, the end; the earlier
    // cursor position is overwritten.
    subject->setSelection(10, 8); // "the year" selected, caret after it
    QTest::mouseClick(control<QPushButton>(sheet, "subjectMacro"), Qt::LeftButton);
    // The menu pops up through queued events, so its visibility is polled rather than checked
    // once.
    QTRY_VERIFY(menu->isVisible());
    menu->actions().last()->trigger();
    menu->close();
    // The macro goes in at the caret without replacing the selection, and the selection is
    // cleared.
    QCOMPARE(subject->text(), QStringLiteral("Report of the year%Time%"));
    QVERIFY(!subject->hasSelectedText());

    subject->setCursorPosition(6);
    // With the caret after "Report", index 12 inserts %Date% there.
    page->macroMenu(1)->actions().at(12)->trigger();
    QCOMPARE(subject->text(), QStringLiteral("Report%Date% of the year%Time%"));
    // Only the subject box changes; the title stays empty.
    QCOMPARE(box(sheet, "title")->text(), QString());
    sheet.accept();
    QCOMPARE(sheet.options().subject, QStringLiteral("Report%Date% of the year%Time%"));
}

void TestOptionsDialog::fontList()
{
    const QStringList choices = PageNumberOptionsPage::fontChoices();
    const QStringList standard = standardFontNames();
    // The first fourteen choices are the standard font names in their own order.
    QCOMPARE(choices.mid(0, 14), standard);
    QStringList rest = choices.mid(14);
    QStringList sorted = rest;
    sorted.sort();
    sorted.removeDuplicates();
    // The rest must already be sorted with no repeats, since the sorted, de-duplicated copy must
    // equal it.
    QCOMPARE(rest, sorted);

    struct Case
    {
        QString stored;
        QString selected;
        bool standard;
    };
    // An exact standard name is kept; a case variant is not matched and falls back to the first
    // standard name, as does an empty name; a non-standard name, if any exist, is kept and marked
    // non-standard.
    QList<Case> cases = {{QStringLiteral("HelveticaBold"), QStringLiteral("HelveticaBold"), true},
                         {QStringLiteral("helveticabold"), standard.first(), true},
                         {QString(), standard.first(), true}};
    if (!rest.isEmpty())
        cases.append({rest.last(), rest.last(), false});
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        MergeOptions options;
        options.startPage = OptionsDialog::PageNumber;
        options.numberFont = c.stored;
        OptionsDialog sheet(options, prompts);
        QComboBox* font = list(sheet, "numberFont");
        QCOMPARE(font->count(), choices.size());
        QCOMPARE(font->currentText(), c.selected);
        // The first entry carries an icon.
        QVERIFY(!font->itemIcon(0).isNull());
        sheet.accept();
        // The stored name is at most 31 characters.
        QCOMPARE(sheet.options().numberFont, c.selected.left(31));
        QCOMPARE(sheet.options().isStandardFont, c.standard);
    }
}

void TestOptionsDialog::numberPreviewAndColour()
{
    ScriptedPrompts prompts;
    ScriptedColors colors;
    MergeOptions options;
    options.startPage = OptionsDialog::PageNumber;
    options.pageOffset = 4;
    options.numberPrefix = QStringLiteral("p-");
    // The chooser starts at QColor(0x30, 0x20, 0x10), so the stored value keeps red in its lowest
    // byte and blue in its third.
    options.fontColor = 0x102030;
    OptionsDialog sheet(options, prompts);
    sheet.setColorChooser(&colors);
    sheet.show();
    auto* preview = sheet.findChild<PageNumberSample*>();
    QVERIFY(preview);
    // The preview is empty while page numbers are off.
    QCOMPARE(preview->shownText(), QString());
    check(sheet, "addPageNumbers")->setChecked(true);
    // Prefix plus the offset 4 gives "p-4"; upper Roman gives "p-IV"; lower Roman with offset 14
    // gives "p-xiv".
    QCOMPARE(preview->shownText(), QStringLiteral("p-4"));
    radio(sheet, "numberUpperRoman")->setChecked(true);
    QCOMPARE(preview->shownText(), QStringLiteral("p-IV"));
    radio(sheet, "numberLowerRoman")->setChecked(true);
    typeInto(box(sheet, "pageOffset"), QStringLiteral("14"));
    QCOMPARE(preview->shownText(), QStringLiteral("p-xiv"));
    QCOMPARE(control<QLabel>(sheet, "fontSample")->text(), QStringLiteral("EXAMPLE"));

    // The chooser starts at the current colour; a cancel keeps it.
    QPushButton* color = control<QPushButton>(sheet, "fontColor");
    // The chooser's answer is still empty, so this click is a cancel that keeps the colour.
    QTest::mouseClick(color, Qt::LeftButton);
    QCOMPARE(colors.initial, QColor(0x30, 0x20, 0x10));
    colors.answer = QColor(255, 0, 1);
    QTest::mouseClick(color, Qt::LeftButton);
    // The chosen colour shows on the sample label at once.
    QCOMPARE(control<QLabel>(sheet, "fontSample")->palette().color(QPalette::WindowText), QColor(255, 0, 1));

    // Size: an empty text or "0" becomes "1".
    QComboBox* size = list(sheet, "fontSize");
    // Typing "0" into the editable size list turns it into "1".
    size->lineEdit()->selectAll();
    QTest::keyClicks(size->lineEdit(), QStringLiteral("0"));
    QCOMPARE(size->currentText(), QStringLiteral("1"));
    sheet.accept();
    // Red 255 sits in the lowest byte and blue 1 in the third, giving 255 | 65536.
    QCOMPARE(sheet.options().fontColor, 255 | (1 << 16));
    QCOMPARE(sheet.options().fontSize, 1);
    QCOMPARE(sheet.options().numberType, NumberStyle::LowerRoman);
    QCOMPARE(sheet.options().pageOffset, 14);
}

void TestOptionsDialog::everyControlHasAName()
{
    ScriptedPrompts prompts;
    OptionsDialog sheet(MergeOptions(), prompts);
    sheet.show();
    QStringList nameless;
    const QList<QWidget*> widgets = sheet.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        // Widgets that take no focus or are hidden are not checked.
        if (widget->focusPolicy() == Qt::NoFocus || widget->isHidden())
            continue;
        // Only buttons, line edits and lists are checked; labels and containers are skipped.
        if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QLineEdit*>(widget) &&
            !qobject_cast<QComboBox*>(widget))
            continue;
        if (widget->parentWidget() && qobject_cast<QComboBox*>(widget->parentWidget()))
            continue; // an editable list's own box
        // Each checked control needs a non-blank accessible name. Failures are listed by object
        // name, or by class name when the widget has none.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            nameless.append(widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                           : widget->objectName());
    }
    // The message lists every nameless control at once.
    QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QStringLiteral(", "))));
}

void TestOptionsDialog::roundTrip_data()
{
    // Each row gives the page to open, edits to make there, and the changes those edits should
    // cause relative to default MergeOptions.
    QTest::addColumn<int>("page");
    QTest::addColumn<SheetEdit>("edit");
    QTest::addColumn<OptionsEdit>("expect");

    QTest::newRow("general") << int(OptionsDialog::General) << SheetEdit([](OptionsDialog& s) {
        check(s, "promptIfOutputExists")->setChecked(false);
        check(s, "promptAfterMerge")->setChecked(false);
    }) << OptionsEdit([](MergeOptions& o) {
        o.promptIfOutputExists = false;
        o.promptAfterMerge = false;
    });
    QTest::newRow("properties") << int(OptionsDialog::Properties) << SheetEdit([](OptionsDialog& s) {
        typeInto(box(s, "title"), QStringLiteral("Annual report"));
        // The accented subject goes through typeInto's insert path rather than key presses.
        typeInto(box(s, "subject"), QStringLiteral("Ré sumé"));
        typeInto(box(s, "author"), QStringLiteral("%FirstFile_Author%"));
        typeInto(box(s, "keywords"), QStringLiteral("a, b"));
    }) << OptionsEdit([](MergeOptions& o) {
        o.title = QStringLiteral("Annual report");
        o.subject = QStringLiteral("Ré sumé");
        o.author = QStringLiteral("%FirstFile_Author%");
        o.keywords = QStringLiteral("a, b");
    });
    QTest::newRow("security") << int(OptionsDialog::Security) << SheetEdit([](OptionsDialog& s) {
        check(s, "addSecurity")->setChecked(true);
        check(s, "requireOpenPassword")->setChecked(true);
        typeInto(box(s, "openPassword"), QStringLiteral("open up"));
        typeInto(box(s, "openPasswordAgain"), QStringLiteral("open up"));
        check(s, "restrictPermissions")->setChecked(true);
        typeInto(box(s, "permissionsPassword"), QStringLiteral("owner"));
        typeInto(box(s, "permissionsPasswordAgain"), QStringLiteral("owner"));
        // The visible entry text selects the list item; the expectation names the enum value that
        // entry must store.
        setList(list(s, "printAllowed"), QStringLiteral("High Resolution"));
        setList(list(s, "changesAllowed"),
                QStringLiteral("Commenting, filling in form fields and signing existing signature fields"));
        check(s, "enableCopying")->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) {
        o.addSecurity = o.requireOpenPassword = o.restrictPermissions = o.enableCopying = true;
        o.openPassword = QStringLiteral("open up");
        o.permissionsPassword = QStringLiteral("owner");
        o.printAllowed = PrintPermission::HighResolution;
        o.changesAllowed = ChangePermission::Commenting;
    });
    QTest::newRow("bookmark") << int(OptionsDialog::Bookmark) << SheetEdit([](OptionsDialog& s) {
        check(s, "createBookmarks")->setChecked(true);
        radio(s, "pdfUseFileName")->setChecked(true);
        check(s, "pdfRemoveExtension")->setChecked(true);
        radio(s, "imageUseFileName")->setChecked(true);
        check(s, "imageRemoveExtension")->setChecked(true);
        check(s, "fileNameAsRoot")->setChecked(true);
        check(s, "collapseTopLevel")->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) {
        o.createBookmarks = o.namePdfWithoutBookmarks = o.stripPdfExtension = o.nameImageFiles = o.stripImageExtension =
            o.fileNameAsRoot = o.collapseTopLevel = true;
    });
    // The files' own bookmarks are kept unless asked otherwise; neither choice waits for the bookmarks above.
    QTest::newRow("own bookmarks and contents") << int(OptionsDialog::Bookmark) << SheetEdit([](OptionsDialog& s) {
        QVERIFY(check(s, "keepFileBookmarks")->isChecked() && check(s, "keepFileBookmarks")->isEnabled());
        QVERIFY(check(s, "addContentsPage")->isEnabled());
        check(s, "keepFileBookmarks")->setChecked(false);
        check(s, "addContentsPage")->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) {
        o.keepFileBookmarks = false;
        o.addContentsPage = true;
    });
    QTest::newRow("page number") << int(OptionsDialog::PageNumber) << SheetEdit([](OptionsDialog& s) {
        check(s, "addPageNumbers")->setChecked(true);
        typeInto(box(s, "pageBegin"), QStringLiteral("3"));
        typeInto(box(s, "pageEnd"), QStringLiteral("250"));
        typeInto(box(s, "pageOffset"), QStringLiteral("12"));
        radio(s, "numberUpperRoman")->setChecked(true);
        setList(list(s, "numberPosition"), QStringLiteral("Right bottom"));
        typeInto(box(s, "numberPrefix"), QStringLiteral("Page "));
        setList(list(s, "numberFont"), QStringLiteral("TimesItalic"));
        // The size list is editable, so its text is set directly.
        list(s, "fontSize")->setEditText(QStringLiteral("14"));
    }) << OptionsEdit([](MergeOptions& o) {
        o.addPageNumbers = true;
        o.pageBegin = 3;
        o.pageEnd = 250;
        o.pageOffset = 12;
        o.numberType = NumberStyle::UpperRoman;
        o.numberPosition = NumberPosition::Right;
        o.numberPrefix = QStringLiteral("Page ");
        o.numberFont = QStringLiteral("TimesItalic");
        o.isStandardFont = true;
        o.fontSize = 14;
    });
    QTest::newRow("viewer") << int(OptionsDialog::Viewer) << SheetEdit([](OptionsDialog& s) {
        setList(list(s, "viewerShow"), QStringLiteral("Show the thumbnail panel"));
        setList(list(s, "magnification"), QStringLiteral("175%"));
        typeInto(box(s, "openToPage"), QStringLiteral("42"));
        for (const char* name :
             {"hideMenuBar", "hideToolBars", "hideWindowControls", "fitWindow", "centerWindow", "fullScreen"})
            check(s, name)->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) {
        o.viewerShow = ViewerPanel::Thumbnails;
        o.magnification = 7;
        o.openToPage = 42;
        o.hideMenuBar = o.hideToolBars = o.hideWindowControls = o.fitWindow = o.centerWindow = o.fullScreen = true;
    });
    QTest::newRow("page") << int(OptionsDialog::Page) << SheetEdit([](OptionsDialog& s) {
        check(s, "padOddDocuments")->setChecked(true);
        radio(s, "paddingBlank")->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) { o.padOddDocuments = true; });
    QTest::newRow("image") << int(OptionsDialog::Image) << SheetEdit([](OptionsDialog& s) {
        typeInto(box(s, "imageDpi"), QStringLiteral("600"));
        check(s, "firstTiffImageOnly")->setChecked(true);
    }) << OptionsEdit([](MergeOptions& o) {
        o.imageDpi = 600;
        o.firstTiffImageOnly = true;
    });
    QTest::newRow("page layout") << int(OptionsDialog::PageLayOut) << SheetEdit([](OptionsDialog& s) {
        check(s, "pageLayout")->setChecked(true);
        setList(list(s, "pagesPerSheet"), QStringLiteral("6"));
        setList(list(s, "pageSize"), QStringLiteral("Reduce the source page size"));
        typeInto(box(s, "gutterX"), QStringLiteral("0.25"));
        typeInto(box(s, "gutterY"), QStringLiteral("1.5"));
        radio(s, "orderHorizontal")->setChecked(true);
        typeInto(box(s, "topMargin"), QStringLiteral("0.5"));
        typeInto(box(s, "bottomMargin"), QStringLiteral("0.75"));
        typeInto(box(s, "leftMargin"), QStringLiteral("1"));
        typeInto(box(s, "rightMargin"), QStringLiteral("2.25"));
    }) << OptionsEdit([](MergeOptions& o) {
        o.layoutType = LayoutMode::SeveralPerSheet;
        o.pagesPerSheet = 6;
        o.enlargeSheet = false;
        o.gutterX = 0.25;
        o.gutterY = 1.5;
        o.layoutOrder = LayoutOrder::Horizontal;
        o.topMargin = 0.5;
        o.bottomMargin = 0.75;
        o.leftMargin = 1;
        o.rightMargin = 2.25;
    });
    QTest::newRow("page scale") << int(OptionsDialog::PageLayOut) << SheetEdit([](OptionsDialog& s) {
        check(s, "pageScale")->setChecked(true);
        typeInto(box(s, "scalePercent"), QStringLiteral("75"));
        // Row 3, column 1 stores position 8, per positionButtons_data.
        QTest::mouseClick(static_cast<LayoutOptionsPage*>(s.page(OptionsDialog::PageLayOut))->positionButton(3, 1),
                          Qt::LeftButton);
    }) << OptionsEdit([](MergeOptions& o) {
        o.layoutType = LayoutMode::Scaling;
        o.scalePercent = 75;
        o.scalePosition = 8;
    });
    QTest::newRow("start up") << int(OptionsDialog::StartUp)
                              << SheetEdit([](OptionsDialog& s) { check(s, "autoRun")->setChecked(true); })
                              << OptionsEdit([](MergeOptions& o) { o.autoRun = true; });
}

void TestOptionsDialog::roundTrip()
{
    QFETCH(int, page);
    QFETCH(SheetEdit, edit);
    QFETCH(OptionsEdit, expect);
    Harness h;
    // Setting the frame's remembered page makes the sheet open at the row's page.
    h.frame->options().startPage = page;
    h.runOptions([&](OptionsDialog& sheet) {
        edit(sheet);
        // Leaving the page stores it as OK does.
        QVERIFY(sheet.setActivePage(page == 0 ? 1 : 0));
        QVERIFY(sheet.setActivePage(page));
        sheet.accept();
    });
    MergeOptions expected;
    expect(expected);
    // Accept also remembers the open page, so it joins the expected options.
    expected.startPage = page;
    MergeOptions saved;
    saved.pageEnd = 1;
    // load returns false when the per-user file cannot be read, which means OK did not save it.
    QVERIFY(saved.load(h.perUserOptions()));
    QCOMPARE(saved, expected);
    QCOMPARE(h.frame->options(), expected);
    // The fallback !autoRun makes the check fail when nothing was recorded, so every row requires
    // the frame to pass the autorun setting on to the desktop actions.
    QCOMPARE(h.desktop.startWithLogin.value(0, !expected.autoRun), expected.autoRun);
}

void TestOptionsDialog::cancelKeepsTheOptions()
{
    Harness h;
    h.runOptions([](OptionsDialog& sheet) {
        check(sheet, "promptAfterMerge")->setChecked(false);
        // Leaving the page stores its change in the sheet, so the test shows that reject still
        // discards changes already stored this way.
        QVERIFY(sheet.setActivePage(OptionsDialog::Image));
        sheet.reject();
    });
    // The frame keeps default options and no per-user file is written.
    QCOMPARE(h.frame->options(), MergeOptions());
    QVERIFY(!QFile::exists(h.perUserOptions()));
}

void TestOptionsDialog::confirmedOptionsSurviveQuitAndRestart()
{
    Harness h;
    h.runOptions([](OptionsDialog& sheet) {
        QVERIFY(sheet.setActivePage(OptionsDialog::Properties));
        typeInto(box(sheet, "title"), QStringLiteral("Merged"));
        QVERIFY(sheet.setActivePage(OptionsDialog::Image));
        typeInto(box(sheet, "imageDpi"), QStringLiteral("150"));
        QVERIFY(sheet.setActivePage(OptionsDialog::PageLayOut));
        // The click turns the several-per-sheet layout on, so the page count that follows takes
        // effect.
        check(sheet, "pageLayout")->click();
        setList(list(sheet, "pagesPerSheet"), QStringLiteral("4"));
        sheet.accept();
    });
    const MergeOptions confirmed = h.frame->options();
    QCOMPARE(confirmed.title, QStringLiteral("Merged"));
    QCOMPARE(confirmed.imageDpi, 150);
    QCOMPARE(confirmed.pagesPerSheet, 4);
    QCOMPARE(confirmed.startPage, int(OptionsDialog::PageLayOut));
    // The status panes show the new values right after OK.
    QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PaneImageDpi), QStringLiteral("[Image DPI: 150]"));
    QCOMPARE(h.frame->statusPanes()->paneText(MainWindow::PanePageLayout), QStringLiteral("[Page layout: 4]"));

    // A Yes is queued for any question closing the window asks.
    h.prompts.answerButton(QMessageBox::Yes);
    QVERIFY(h.frame->close());
    MergeFileList files;
    // A new window over the same prompts, desktop actions and paths must load the options that
    // were confirmed.
    MainWindow restarted(files, h.prompts, h.desktop, h.frame->paths());
    QCOMPARE(restarted.options(), confirmed);
    QCOMPARE(restarted.statusPanes()->paneText(MainWindow::PaneImageDpi), QStringLiteral("[Image DPI: 150]"));
}

// The moc output is included here because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
