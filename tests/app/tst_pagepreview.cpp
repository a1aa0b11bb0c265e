/*
 * Tests the page preview end to end. It writes small PDFs whose pages each carry a black band at a
 * known sixteenth of the page height, adds them to a main window's file list, and drives the page
 * field, page buttons, list and Output Preview switch as a user would. It then reads back which
 * band the shown picture holds. Harness builds one window per test over its own list, scripted
 * prompts and temporary preview file. Each interaction helper ends with settle, so the picture is
 * read only once rendering has stopped. The last test compares every Output Preview page with the
 * same page rendered from the file MergeWorker writes.
 */
#include "app/desktopactions.h"
#include "app/filelistmodel.h"
#include "app/mainview.h"
#include "app/mainwindow.h"
#include "app/pagepreview.h"
#include "app/previewcomposer.h"
#include "app/previewrenderer.h"
#include "app/userprompts.h"
#include "controls/filetableview.h"
#include "controls/pagepicture.h"
#include "filelist/fileprobe.h"
#include "merge/mergeworker.h"
#include "merge/pagenumbering.h"
#include "platform/previewimagefile.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

// Lets QTest::addColumn<MergeOptions> and QFETCH carry a whole options set as one data column in
// outputPreviewShowsWhatTheMergeWrites_data.
Q_DECLARE_METATYPE(MergeOptions)

namespace {

// Number of equal slots a page's height is split into; bandIn answers 1..16 against the same
// count, so the two must agree.
constexpr int kBands = 16;
// The whole preview picture; the pixel numbers in this file's comments assume it is 286 by 408,
// which is also what quarter and the centred rectangles below work out to.
const QRect kCanvas(0, 0, kPreviewCanvasWidth, kPreviewCanvasHeight);

// Page n of the file shows a black band across its whole width in slot firstBand + n - 1 of 16 slots from the
// top, so that the picture tells which page it is. `strokes` adds that many light grey lines, which make the page
// slow to render without hiding the band.
bool writeBandedPdf(const QString& path, int pages, int firstBand = 1, QSizeF size = QSizeF(595, 842), int strokes = 0)
{
    // Written into each MediaBox as text; 595 by 842 is a portrait page, and swapping them gives
    // landscape.
    const QByteArray w = QByteArray::number(size.width());
    const QByteArray h = QByteArray::number(size.height());
    // Object references assume list position is object number from 1: the catalog is 1, the page
    // tree 2, page i is 3 + 2i and its content stream 4 + 2i, so the appends below must keep this
    // order.
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    QByteArray kids;
    for (int i = 0; i < pages; ++i)
        kids += QByteArray::number(3 + 2 * i) + " 0 R ";
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
    for (int i = 0; i < pages; ++i) {
        // PDF heights grow upward from the bottom, so slot s counted from the top has its lower
        // edge at height - s * band; for 842 high and slot 1, band is 52.625 and y is 789.375,
        // filling the top sixteenth.
        const double band = size.height() / kBands;
        const double y = size.height() - (firstBand + i) * band;
        // Sets the fill to black and fills a rectangle from x 0 across the whole width, one band
        // high.
        QByteArray content = "0 g 0 " + QByteArray::number(y) + " " + w + " " + QByteArray::number(band) + " re f\n";
        if (strokes > 0) {
            // Thin 0.85-grey lines stay far lighter than dark()'s threshold, so bandIn still sees
            // only the black band.
            content += "0.3 w 0.85 G\n";
            for (int k = 0; k < strokes; ++k) {
                // x cycles through 0..499 and the start height steps by 7 modulo 800, spreading
                // short 40-by-30 diagonal strokes over the page.
                const int x = k % 500;
                const int top = (k * 7) % 800;
                content += QByteArray::number(x) + " " + QByteArray::number(top) + " m " + QByteArray::number(x + 40) +
                           " " + QByteArray::number(top + 30) + " l S\n";
            }
        }
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + w + " " + h + "] /Contents " +
                       QByteArray::number(4 + 2 * i) + " 0 R >>");
        // The stream's Length must equal the content's byte count exactly, so it is taken from the
        // finished content.
        objects.append("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    return testsupport::writeRawPdf(path, objects);
}

// Grey below 96 of 255 counts as ink; antialiased edge pixels in between count as neither dark
// here nor white in allWhite.
bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 96;
}

// The band shown in `area` of the picture: 1..16 by where the dark pixels of its middle column lie; 0 for none.
int bandIn(const QImage& image, const QRect& area)
{
    // -1 for no picture is kept apart from 0 for a blank one, so a missing picture never matches
    // an expected empty cell.
    if (image.isNull())
        return -1;
    // Only the middle column is sampled, which is enough because each band spans its page's full
    // width.
    const int x = area.center().x();
    qint64 sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (dark(image, x, y)) {
            sum += y;
            ++count;
        }
    }
    if (count == 0)
        return 0;
    // Mean dark row relative to the area's top, scaled to a slot: dark rows averaging 200 below
    // the top of a 408-row area give int(200 * 16 / 408) + 1 = 8.
    const double middle = double(sum) / count - area.top();
    return int(middle * kBands / area.height()) + 1;
}

// Counts dark pixels in the inclusive area and, if asked, their mean position; the centre is left
// untouched when nothing is dark, so callers see whatever they passed in.
int darkPixels(const QImage& image, const QRect& area, QPoint* centre = nullptr)
{
    int count = 0;
    qint64 sx = 0, sy = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (dark(image, x, y)) {
                ++count;
                sx += x;
                sy += y;
            }
        }
    }
    if (centre && count > 0)
        *centre = QPoint(int(sx / count), int(sy / count));
    return count;
}

// Near-white up to 235 is still white, which tolerates the slight tint smoothing leaves around
// drawn content.
bool allWhite(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 235)
                return false;
        }
    }
    return true;
}

// A main window over its own list, with its questions answered from a script and its preview file in a
// temporary folder.
struct Harness
{
    // Holds the settings, test PDFs and preview file; removed with the harness, so every test
    // starts from empty folders.
    QTemporaryDir dir;
    MergeFileList list;
    ScriptedPrompts prompts;
    RecordingDesktopActions desktop;
    // Declared last, so it is destroyed first, before the list, prompts and desktop actions it was
    // built with.
    std::unique_ptr<MainWindow> frame;

    Harness()
    {
        AppPaths paths;
        // Startup options, settings and help all point inside the temporary folder, so no real
        // user settings are read or written.
        QDir(dir.path()).mkpath(QStringLiteral("user"));
        paths.startupOptions = dir.filePath(QStringLiteral("user/options.ini"));
        paths.settingsFolder = dir.filePath(QStringLiteral("user/"));
        paths.helpFile = dir.filePath(QStringLiteral("help.pdf"));
        frame = std::make_unique<MainWindow>(list, prompts, desktop, paths);
        // The preview image goes under the temporary "documents" folder; previewFileFolders shows
        // its nested folders are only made by the first render.
        preview()->setRenderFile(previewImageFileIn(dir.filePath(QStringLiteral("documents"))));
        // The window is shown and waited for, because focus, Tab and mouse clicks in the tests
        // need an exposed window; a failure here only warns.
        frame->resize(900, 640);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qWarning("main window not exposed");
    }

    QString file(const QString& name) const { return dir.filePath(name); }
    MainView* view() const { return frame->view(); }
    PagePreview* preview() const { return frame->view()->pagePreview(); }
    QLineEdit* edit() const { return view()->pageEdit(); }
    QString label() const { return view()->pageLabel()->text(); }
    QImage shown() const { return view()->picture()->image(); }
    MergeOptions& options() { return frame->options(); }

    void add(const QStringList& paths)
    {
        // refill is needed after every list change so the view picks up rows added behind its
        // back.
        addPathsToList(list, paths, AddPathsMode::Chosen);
        view()->refill();
    }
    // Appends hand-made items without reading the files, so an entry can claim any lock state,
    // icon or page count.
    void addEntries(const QList<MergeFileItem>& items)
    {
        for (const MergeFileItem& item : items)
            list.append(item);
        view()->refill();
    }

    bool settle() const
    {
        // Polls every 5 ms for up to 60 s; the result says whether rendering stopped, though most
        // callers rely on the comparisons that follow instead.
        QElapsedTimer timer;
        timer.start();
        while (preview()->rendering() && timer.elapsed() < 60000)
            QTest::qWait(5);
        return !preview()->rendering();
    }

    // As a click on the row does.
    void showRow(int row)
    {
        view()->selectAndFocusRow(row);
        view()->showItemPreview(row);
        settle();
    }

    void clickOutputPreview()
    {
        view()->outputPreviewButton()->click();
        settle();
    }
    void typePage(const QString& text)
    {
        // Select-all plus Backspace empties the field first, then each character is typed
        // separately, so the field sees the same intermediate texts a user's typing would give.
        edit()->setFocus();
        edit()->selectAll();
        QTest::keyClick(edit(), Qt::Key_Backspace);
        QTest::keyClicks(edit(), text);
        settle();
    }
    void pageButton(const char* name)
    {
        // Buttons are found by object name from these steps, e.g. "last" looks for pageButton2;
        // qFatal ends the whole run if one is missing, as later steps would mean nothing.
        const QMap<QByteArray, int> steps = {{"first", -2}, {"prev", -1}, {"next", 1}, {"last", 2}};
        auto* button = view()->findChild<QPushButton*>(QStringLiteral("pageButton%1").arg(steps.value(name)));
        if (!button)
            qFatal("no page button %s", name);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
};

// Builds a list entry directly; an inaccessible entry gets a password text, and inaccessible or
// unreadable ones get the NotAvailable method.
MergeFileItem handMadeEntry(const QString& path, int pages, int accessible, int icon)
{
    MergeFileItem item;
    item.FilePath = path;
    item.FileName = QFileInfo(path).fileName();
    item.FilePageCount = pages;
    item.Accessible = accessible;
    item.StateIcon = icon;
    item.FilePassword = accessible ? QString() : QStringLiteral("Locked");
    if (!accessible || icon == MergeFileItem::IconPdfUnreadable)
        item.Method.Type = MergeMethodType::NotAvailable;
    return item;
}

// The four quarters of the canvas.
QRect quarter(int column, int row)
{
    return QRect(column * kPreviewCanvasWidth / 2, row * kPreviewCanvasHeight / 2, kPreviewCanvasWidth / 2,
                 kPreviewCanvasHeight / 2);
}

} // namespace

// Each slot is one test; a slot with a _data partner runs once per row that partner adds.
class TestPagePreview : public QObject
{
    Q_OBJECT
private slots:
    void pageControls_data();
    void pageControls();
    void emptiedFieldShowsFirstPageWhenLeft();
    void entriesWithoutPages_data();
    void entriesWithoutPages();
    void outputWithoutPages();
    void lockedEntryKeepsOutputPreviewOff_data();
    void lockedEntryKeepsOutputPreviewOff();
    void sheetsOfFourPages_data();
    void sheetsOfFourPages();
    void picturesAndPagesKeepTheirProportions();
    void scaledPagePlacement_data();
    void scaledPagePlacement();
    void pageNumberPlacement_data();
    void pageNumberPlacement();
    void pageNumberTexts_data();
    void pageNumberTexts();
    void onlyTheLatestRequestIsDrawn();
    void heavyPageKeepsWindowResponsive();
    void failedRenderShowsNoEarlierPage();
    void hugePageIsRenderedAtPictureSize();
    void previewFileFolders();
    void outputPreviewReachedByKeyboard();
    void listChangesEndOutputPreview();
    void outputPreviewShowsWhatTheMergeWrites_data();
    void outputPreviewShowsWhatTheMergeWrites();
};

void TestPagePreview::pageControls_data()
{
    // start is the page reached by typing before the action; expectedField is the field's text
    // afterwards and expectedPage the band then shown.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("expectedField");
    QTest::addColumn<int>("expectedPage");

    QTest::newRow("999 typed shows the last page") << "1" << "type:999" << "12" << 12;
    QTest::newRow("a page typed") << "1" << "type:7" << "7" << 7;
    QTest::newRow("0 typed shows page 1") << "5" << "type:0" << "1" << 1;
    // Twenty digits exceed any int, yet the field must still land on the last page.
    QTest::newRow("a number too long to read") << "1" << "type:99999999999999999999" << "12" << 12;
    QTest::newRow("previous on page 1 stays on page 1") << "1" << "prev" << "1" << 1;
    QTest::newRow("previous") << "5" << "prev" << "4" << 4;
    QTest::newRow("next") << "5" << "next" << "6" << 6;
    QTest::newRow("next on the last page") << "12" << "next" << "12" << 12;
    QTest::newRow("first") << "9" << "first" << "1" << 1;
    QTest::newRow("last") << "3" << "last" << "12" << 12;
}

void TestPagePreview::pageControls()
{
    QFETCH(QString, start);
    QFETCH(QString, action);
    QFETCH(QString, expectedField);
    QFETCH(int, expectedPage);

    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("twelve.pdf")), 12));
    h.add({h.file(QStringLiteral("twelve.pdf"))});
    // Selecting the row first must show page 1 of 12, whatever the row is about to be asked.
    h.showRow(0);
    QCOMPARE(h.label(), QStringLiteral("/12"));
    QCOMPARE(h.edit()->text(), QStringLiteral("1"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 1);

    // The start page is typed, not reached by buttons, so every action begins from a known page;
    // band n marks page n because the file starts at band 1.
    h.typePage(start);
    QCOMPARE(bandIn(h.shown(), kCanvas), start.toInt());
    if (action.startsWith(QStringLiteral("type:")))
        h.typePage(action.mid(5));
    else
        h.pageButton(action.toLatin1().constData());
    QCOMPARE(h.edit()->text(), expectedField);
    QCOMPARE(bandIn(h.shown(), kCanvas), expectedPage);
    QCOMPARE(h.label(), QStringLiteral("/12"));
}

void TestPagePreview::emptiedFieldShowsFirstPageWhenLeft()
{
    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("five.pdf")), 5));
    h.add({h.file(QStringLiteral("five.pdf"))});
    h.showRow(0);
    h.typePage(QStringLiteral("4"));
    // The field is emptied with the focus still in it; clear() gives a single empty text rather
    // than typed steps.
    h.edit()->setFocus();
    h.edit()->clear();
    h.settle();
    // An empty field changes nothing while it is being typed in.
    QCOMPARE(bandIn(h.shown(), kCanvas), 4);
    // Moving the focus to the list is what leaving the field means here; QTRY waits until the
    // focus change has been processed.
    h.view()->listView()->setFocus();
    QTRY_VERIFY(!h.edit()->hasFocus());
    h.settle();
    QCOMPARE(h.edit()->text(), QStringLiteral("1"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 1);
}

void TestPagePreview::entriesWithoutPages_data()
{
    QTest::addColumn<int>("accessible");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("select");

    QTest::newRow("locked") << 0 << int(MergeFileItem::IconPdfLocked) << true;
    QTest::newRow("unreadable") << 1 << int(MergeFileItem::IconPdfUnreadable) << true;
    QTest::newRow("nothing selected") << 1 << int(MergeFileItem::IconPdfReady) << false;
}

void TestPagePreview::entriesWithoutPages()
{
    QFETCH(int, accessible);
    QFETCH(int, icon);
    QFETCH(bool, select);

    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("good.pdf")), 3));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("other.pdf")), 3));
    h.add({h.file(QStringLiteral("good.pdf"))});
    // Row 1 claims 3 pages when accessible and -1 when locked, with the given icon, without the
    // file being read.
    h.addEntries({handMadeEntry(h.file(QStringLiteral("other.pdf")), accessible ? 3 : -1, accessible, icon)});
    h.showRow(0);
    // A page other than 1 is shown first, so a picture left over from row 0 would be told apart.
    h.typePage(QStringLiteral("2"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 2);

    if (select) {
        h.showRow(1);
    } else {
        // Clears the selection and asks for the preview of whatever firstSelectedRow then reports,
        // as the view would after a selection change.
        h.view()->selectRows({});
        h.view()->showItemPreview(h.view()->firstSelectedRow());
        h.settle();
    }
    QVERIFY(h.shown().isNull());
    QCOMPARE(h.edit()->text(), QStringLiteral("0"));
    QCOMPARE(h.label(), QStringLiteral("/0"));
    // The page buttons find nothing to show either.
    h.pageButton("last");
    QCOMPARE(h.edit()->text(), QStringLiteral("0"));
    QVERIFY(h.shown().isNull());
}

void TestPagePreview::outputWithoutPages()
{
    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("bad.pdf")), 2));
    // The file itself has two pages, but the entry claims 0 and unreadable, so Output Preview has
    // nothing to compose.
    h.addEntries({handMadeEntry(h.file(QStringLiteral("bad.pdf")), 0, 1, MergeFileItem::IconPdfUnreadable)});
    h.showRow(0);
    h.clickOutputPreview();
    QVERIFY(h.preview()->outputPreviewOn());
    QCOMPARE(h.label(), QStringLiteral("/0"));
    QCOMPARE(h.edit()->text(), QStringLiteral("0"));
    QVERIFY(h.shown().isNull());
    // No button, forward or back, may produce a page from an output with none.
    for (const char* button : {"next", "last", "prev"}) {
        h.pageButton(button);
        QCOMPARE(h.edit()->text(), QStringLiteral("0"));
        QVERIFY(h.shown().isNull());
    }
}

void TestPagePreview::lockedEntryKeepsOutputPreviewOff_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("passwordCommands");

    // Yes must raise one password command; No raises none; in both cases the switch stays off.
    QTest::newRow("yes enters the password") << int(QMessageBox::Yes) << 1;
    QTest::newRow("no leaves it") << int(QMessageBox::No) << 0;
}

void TestPagePreview::lockedEntryKeepsOutputPreviewOff()
{
    QFETCH(int, answer);
    QFETCH(int, passwordCommands);

    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("open.pdf")), 2));
    testsupport::FixtureSpec spec;
    spec.pages = 2;
    spec.cipher = testsupport::Cipher::Aes256;
    spec.userPassword = "secret";
    spec.ownerPassword = "owner";
    QVERIFY(testsupport::writeFixture(h.file(QStringLiteral("locked.pdf")), spec));
    // Two copies of the open file come before the locked one, so the locked file sits at row 2.
    h.add(
        {h.file(QStringLiteral("open.pdf")), h.file(QStringLiteral("open.pdf")), h.file(QStringLiteral("locked.pdf"))});
    // Reading the encrypted file while adding marks it not accessible; the test depends on that.
    QCOMPARE(h.list.at(2).Accessible, false);
    h.showRow(0);

    QSignalSpy password(h.preview(), &PagePreview::passwordCommandRequested);
    h.prompts.answerButton(QMessageBox::StandardButton(answer));
    // The password command's own dialog, when it opens, is cancelled: its work is not tested here.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start(20);
    h.clickOutputPreview();
    closer.stop();

    QCOMPARE(h.prompts.asked().size(), 1);
    QCOMPARE(h.prompts.asked().first().text,
             QStringLiteral("This file is locked. Do you want to enter its password now?"));
    QCOMPARE(h.prompts.asked().first().icon, QMessageBox::Question);
    QCOMPARE(h.prompts.asked().first().buttons, QMessageBox::Yes | QMessageBox::No);
    QVERIFY(h.prompts.unexpected().isEmpty());
    QCOMPARE(password.size(), passwordCommands);
    QVERIFY(!h.view()->outputPreviewButton()->isChecked());
    QVERIFY(!h.preview()->outputPreviewOn());
    // Whatever the answer, the selection moves to the locked row, which is what kept the preview
    // off.
    QCOMPARE(h.view()->selectedRows(), QList<int>{2});
}

void TestPagePreview::sheetsOfFourPages_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("firstSheet"); // bands in the quarters top-left, top-right, bottom-left, bottom-right
    QTest::addColumn<QList<int>>("lastSheet");

    // Ten pages at four to a sheet make three sheets; column by column puts pages 1 and 2 down the
    // left, so the quarters read 1, 3, 2, 4, and the last sheet holds only pages 9 and 10.
    QTest::newRow("column by column") << 1 << QList<int>{1, 3, 2, 4} << QList<int>{9, 0, 10, 0};
    QTest::newRow("row by row") << 0 << QList<int>{1, 2, 3, 4} << QList<int>{9, 10, 0, 0};
}

void TestPagePreview::sheetsOfFourPages()
{
    QFETCH(int, order);
    QFETCH(QList<int>, firstSheet);
    QFETCH(QList<int>, lastSheet);

    Harness h;
    // The six-page file has bands 1..6 and the four-page file bands 7..10, so band n marks output
    // page n.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("six.pdf")), 6, 1));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("four.pdf")), 4, 7));
    h.add({h.file(QStringLiteral("six.pdf")), h.file(QStringLiteral("four.pdf"))});
    h.options().layoutType = LayoutMode::SeveralPerSheet;
    h.options().pagesPerSheet = 4;
    h.options().layoutOrder = static_cast<LayoutOrder>(order);
    // Options are set before any preview is shown, so the output preview composes with them from
    // its first sheet.
    h.showRow(0);

    h.clickOutputPreview();
    QVERIFY(h.preview()->outputPreviewOn());
    QVERIFY(h.preview()->sheetMode());
    // Three sheets, counted as pages in the label.
    QCOMPARE(h.label(), QStringLiteral("/3"));
    QCOMPARE(h.edit()->text(), QStringLiteral("1"));
    const auto quarters = [&h] {
        const QImage image = h.shown();
        return QList<int>{bandIn(image, quarter(0, 0)), bandIn(image, quarter(1, 0)), bandIn(image, quarter(0, 1)),
                          bandIn(image, quarter(1, 1))};
    };
    QCOMPARE(quarters(), firstSheet);
    QCOMPARE(h.view()->selectedRows(), QList<int>{0});

    h.typePage(QStringLiteral("2"));
    // Sheet 2 holds pages 5..8: two from each file, so both rows are selected.
    QCOMPARE(h.view()->selectedRows(), (QList<int>{0, 1}));
    QVERIFY(h.view()->outputPreviewButton()->isChecked());

    h.pageButton("last");
    QCOMPARE(h.edit()->text(), QStringLiteral("3"));
    QCOMPARE(quarters(), lastSheet);
    // The two cells without a page are empty.
    for (int i = 0; i < 4; ++i) {
        if (lastSheet.at(i) == 0)
            QVERIFY(allWhite(h.shown(), quarter(i % 2, i / 2)));
    }
    // Sheet 3 holds only pages 9 and 10, both from the second file.
    QCOMPARE(h.view()->selectedRows(), QList<int>{1});

    // 7 exceeds the three sheets, so the field falls back to the last one.
    h.typePage(QStringLiteral("7"));
    QCOMPARE(h.edit()->text(), QStringLiteral("3"));

    // Switched off, the selected file's first page shows again.
    h.clickOutputPreview();
    QVERIFY(!h.preview()->outputPreviewOn());
    // Row 1, the four-page file, is selected by now, so its first page, band 7, is shown.
    QCOMPARE(h.label(), QStringLiteral("/4"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 7);
    QVERIFY(h.view()->listView()->hasFocus());
}

void TestPagePreview::picturesAndPagesKeepTheirProportions()
{
    Harness h;
    const QString image = h.file(QStringLiteral("wide.png"));
    // A 200 by 100 picture fits the 286-wide canvas at 286 by 143.
    QVERIFY(testsupport::quadrantPicture(200, 100).save(image));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("landscape.pdf")), 1, 1, QSizeF(842, 595)));
    h.add({image, h.file(QStringLiteral("landscape.pdf"))});

    h.showRow(0);
    QCOMPARE(h.label(), QStringLiteral("/1"));
    QImage shown = h.shown();
    QCOMPARE(shown.size(), kCanvas.size());
    // 286 wide, so 143 high, centred: (408 - 143) / 2 = 132 rows of white above.
    QVERIFY(allWhite(shown, QRect(0, 0, 286, 131)));
    QVERIFY(allWhite(shown, QRect(0, 277, 286, 131)));
    const auto near = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
    };
    // Sample points lie well inside each quadrant: x 60 and 220 either side of column 143, y 160
    // and 250 either side of row 204.
    QVERIFY(near(shown.pixelColor(60, 160), testsupport::quadrantColor(0, 0)));
    QVERIFY(near(shown.pixelColor(220, 160), testsupport::quadrantColor(1, 0)));
    QVERIFY(near(shown.pixelColor(60, 250), testsupport::quadrantColor(0, 1)));
    QVERIFY(near(shown.pixelColor(220, 250), testsupport::quadrantColor(1, 1)));

    h.showRow(1);
    shown = h.shown();
    // The landscape page keeps its shape too: 286 wide, so 202 high, centred with 103 rows of white above; its top
    // band spans the first sixteenth of the page, not of the canvas.
    const QRect page(0, 103, 286, 202);
    QVERIFY(allWhite(shown, QRect(0, 0, 286, 102)));
    QVERIFY(allWhite(shown, QRect(0, 306, 286, 102)));
    QCOMPARE(bandIn(shown, page), 1);
    // Dark near both side edges in the band's rows proves the band spans the page's full width.
    QVERIFY(dark(shown, 2, 108));
    QVERIFY(dark(shown, 283, 108));
    // Rows 120 to 303 of the page lie below the band and must hold nothing.
    QVERIFY(allWhite(shown, QRect(0, 120, 286, 184)));
}

void TestPagePreview::scaledPagePlacement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("placed");

    // Each row pins where that position value places a half-size page; the centre is the half-size
    // rectangle centred on the canvas, (286 - 143) / 2 = 71 by (408 - 204) / 2 = 102.
    QTest::newRow("top left") << 1 << quarter(0, 0);
    QTest::newRow("centre") << 5 << QRect(71, 102, 143, 204);
    QTest::newRow("bottom right") << 9 << quarter(1, 1);
    QTest::newRow("bottom left") << 8 << quarter(0, 1);
}

void TestPagePreview::scaledPagePlacement()
{
    QFETCH(int, position);
    QFETCH(QRect, placed);

    Harness h;
    // A single page whose band is in slot 8, near the middle of its height.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("one.pdf")), 1, 8));
    h.add({h.file(QStringLiteral("one.pdf"))});
    h.options().layoutType = LayoutMode::Scaling;
    h.options().scalePercent = 50;
    h.options().scalePosition = position;
    h.showRow(0);
    h.clickOutputPreview();
    QCOMPARE(h.label(), QStringLiteral("/1"));

    const QImage shown = h.shown();
    QCOMPARE(bandIn(shown, placed), 8);
    // The band spans the scaled page's width and nothing beyond it.
    QPoint centre;
    const int count = darkPixels(shown, kCanvas, &centre);
    QVERIFY(count > 0);
    QVERIFY2(qAbs(centre.x() - placed.center().x()) <= 2, qPrintable(QString::number(centre.x())));
    // A pixel 3 columns outside the placed page, on the band's row, must be light; the right side
    // is used when the page starts at the canvas's left edge.
    QVERIFY(!dark(shown, placed.left() - 3 < 0 ? placed.right() + 3 : placed.left() - 3, centre.y()));
}

void TestPagePreview::pageNumberPlacement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("pageBegin");
    QTest::addColumn<int>("fromX");
    QTest::addColumn<int>("toX"); // where the middle of the number lies, or -1 for no number

    // Each row gives the range the number's middle must fall in; the last row starts numbering on
    // page 2, so page 1 has none.
    QTest::newRow("left") << 0 << 1 << 22 << 70;
    QTest::newRow("middle") << 1 << 1 << 133 << 153;
    QTest::newRow("right") << 2 << 1 << 216 << 264;
    QTest::newRow("numbering starts later") << 1 << 2 << -1 << -1;
}

void TestPagePreview::pageNumberPlacement()
{
    QFETCH(int, position);
    QFETCH(int, pageBegin);
    QFETCH(int, fromX);
    QFETCH(int, toX);

    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("two.pdf")), 2));
    h.add({h.file(QStringLiteral("two.pdf"))});
    MergeOptions& o = h.options();
    o.addPageNumbers = true;
    o.pageBegin = pageBegin;
    o.pageOffset = 1;
    o.numberPosition = static_cast<NumberPosition>(position);
    // With prefix 88 and offset 1, page 1's text reads 881, wide enough to locate.
    o.numberPrefix = QStringLiteral("88");
    o.fontSize = 30;
    o.fontColor = 0;
    h.showRow(0);
    h.clickOutputPreview();
    QCOMPARE(h.label(), QStringLiteral("/2"));

    const QImage shown = h.shown();
    // The page's own band is at the top; the number is the only thing in its bottom fifth.
    const QRect bottom(0, kPreviewCanvasHeight * 4 / 5, kPreviewCanvasWidth, kPreviewCanvasHeight / 5);
    QPoint centre;
    const int count = darkPixels(shown, bottom, &centre);
    if (fromX < 0) {
        QCOMPARE(count, 0);
        return;
    }
    // More than 20 dark pixels tells a real number from stray noise.
    QVERIFY(count > 20);
    QVERIFY2(centre.x() >= fromX && centre.x() <= toX, qPrintable(QString::number(centre.x())));
    // Its baseline is 3% of the height above the bottom edge: nothing lower than that but the descent.
    QVERIFY(darkPixels(shown, QRect(0, 400, kPreviewCanvasWidth, 8)) == 0);
    QVERIFY(darkPixels(shown, QRect(0, 380, kPreviewCanvasWidth, 15)) > 0);
}

void TestPagePreview::pageNumberTexts_data()
{
    QTest::addColumn<int>("begin");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("expected");

    // The number is current - begin + offset in the chosen style after the prefix; for the second
    // row, 5 - 3 + 10 = 12.
    QTest::newRow("first page") << 1 << 99999 << 1 << 0 << 1 << "p1";
    QTest::newRow("offset from the first numbered page") << 3 << 99999 << 10 << 0 << 5 << "p12";
    QTest::newRow("before the first numbered page") << 3 << 99999 << 1 << 0 << 2 << QString();
    QTest::newRow("after the last numbered page") << 1 << 4 << 1 << 0 << 5 << QString();
    QTest::newRow("last numbered page") << 1 << 4 << 1 << 0 << 4 << "p4";
    QTest::newRow("upper-case Roman") << 1 << 99999 << 1 << 1 << 14 << "pXIV";
    QTest::newRow("lower-case Roman") << 1 << 99999 << 1 << 2 << 9 << "pix";
    QTest::newRow("unknown type is decimal") << 1 << 99999 << 1 << 7 << 9 << "p9";
    // A begin below 1 acts as page 1, so page 1 gives 1 - 1 + 1 = 1.
    QTest::newRow("begin below 1 counts from page 1") << -5 << 99999 << 1 << 0 << 1 << "p1";
    // Offset 0 gives the number 0, which has no Roman form, leaving only the prefix.
    QTest::newRow("no Roman form below 1") << 1 << 99999 << 0 << 1 << 1 << "p";
}

void TestPagePreview::pageNumberTexts()
{
    QFETCH(int, begin);
    QFETCH(int, end);
    QFETCH(int, offset);
    QFETCH(int, type);
    QFETCH(int, current);
    QFETCH(QString, expected);

    // pageNumberText is called directly, with no window or rendering.
    MergeOptions options;
    options.addPageNumbers = true;
    options.pageBegin = begin;
    options.pageEnd = end;
    options.pageOffset = offset;
    options.numberType = static_cast<NumberStyle>(type);
    options.numberPrefix = QStringLiteral("p");
    QCOMPARE(pageNumberText(options, current), expected);
    // With numbering off, the result must be a null string whatever the other options say.
    options.addPageNumbers = false;
    QVERIFY(pageNumberText(options, current).isNull());
}

void TestPagePreview::onlyTheLatestRequestIsDrawn()
{
    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("twelve.pdf")), 12));
    h.add({h.file(QStringLiteral("twelve.pdf"))});
    h.showRow(0);
    PreviewRenderer* renderer = h.preview()->renderer();
    const int before = renderer->composedCount();

    // hold keeps the renderer from finishing, so all five texts arrive while the first request is
    // still pending.
    renderer->hold();
    for (const char* page : {"2", "5", "11", "3", "9"})
        h.edit()->setText(QString::fromLatin1(page));
    QVERIFY(h.preview()->rendering());
    // Still the page shown before.
    QCOMPARE(bandIn(h.shown(), kCanvas), 1);
    renderer->release();
    QVERIFY(h.settle());
    QCOMPARE(bandIn(h.shown(), kCanvas), 9);
    // Only one picture is composed for the five requests: the last one, page 9.
    QCOMPARE(renderer->composedCount(), before + 1);

    // A picture asked for and then taken back never shows.
    renderer->hold();
    h.edit()->setText(QStringLiteral("4"));
    // Asking for row -1 withdraws the page 4 request before the renderer is released.
    h.view()->showItemPreview(-1);
    renderer->release();
    // A fixed wait, since the withdrawn work may finish at any point after release.
    QTest::qWait(300);
    QVERIFY(h.shown().isNull());
    QVERIFY(!h.preview()->rendering());
}

void TestPagePreview::heavyPageKeepsWindowResponsive()
{
    Harness h;
    // 150,000 grey strokes make the page slow to render; its band is in slot 5.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("heavy.pdf")), 1, 5, QSizeF(595, 842), 150000));
    h.add({h.file(QStringLiteral("heavy.pdf"))});

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(10);
    QElapsedTimer timer;
    timer.start();
    h.view()->selectAndFocusRow(0);
    h.view()->showItemPreview(0);
    const qint64 asked = timer.elapsed();
    // The request must come back within 200 ms, so the rendering cannot be happening inside the
    // call.
    QVERIFY2(asked < 200, qPrintable(QString::number(asked)));
    QVERIFY(h.preview()->rendering());
    QVERIFY(h.settle());
    const qint64 drawn = timer.elapsed();
    qInfo("heavy page: asked in %lld ms, shown after %lld ms, %d timer ticks meanwhile", asked, drawn, ticks);
    QCOMPARE(bandIn(h.shown(), kCanvas), 5);
    // The window went on handling its events while the page was drawn.
    QVERIFY(ticks >= int(drawn / 10) / 3);
}

void TestPagePreview::failedRenderShowsNoEarlierPage()
{
    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("first.pdf")), 3));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("gone.pdf")), 3));
    h.add({h.file(QStringLiteral("first.pdf")), h.file(QStringLiteral("gone.pdf"))});
    h.showRow(0);
    h.typePage(QStringLiteral("3"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 3);
    // The rendered page is saved in the preview file, which is what the rest of the test relies
    // on.
    QVERIFY(QFileInfo::exists(h.preview()->renderFile()));

    // The file is removed after it was added with 3 pages, so its render can only fail.
    QVERIFY(QFile::remove(h.file(QStringLiteral("gone.pdf"))));
    h.showRow(1);
    QCOMPARE(h.label(), QStringLiteral("/3"));
    // The preview file still holds page 3 of the other file; it must not be shown as this one.
    QVERIFY(!h.shown().isNull());
    // Non-null and all white: a blank picture of the right size, not the other file's page 3.
    QVERIFY(allWhite(h.shown(), kCanvas));
}

void TestPagePreview::hugePageIsRenderedAtPictureSize()
{
    Harness h;
    // 200 inches square: 11,000 pixels a side at the usual resolution.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("huge.pdf")), 2, 3, QSizeF(14400, 14400)));
    h.add({h.file(QStringLiteral("huge.pdf"))});
    QElapsedTimer timer;
    timer.start();
    h.showRow(0);
    qInfo("huge page shown after %lld ms", timer.elapsed());
    // A square page: 286 pixels a side, centred.
    QCOMPARE(bandIn(h.shown(), QRect(0, 61, 286, 286)), 3);
    QImageReader rendered(h.preview()->renderFile());
    const QSize size = rendered.size();
    QVERIFY(size.isValid());
    // The saved image is at most twice the canvas each way, however large the page.
    QVERIFY2(size.width() <= 2 * kPreviewCanvasWidth && size.height() <= 2 * kPreviewCanvasHeight,
             qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
}

void TestPagePreview::previewFileFolders()
{
    // The given folder gets three nested folders and a fixed file name appended.
    QCOMPARE(previewImageFileIn(QStringLiteral("/home/ann/Documents/")),
             QStringLiteral("/home/ann/Documents/VED Ivivovuz/Durudi/Merge_Images/PDFView.jpg"));
    QTemporaryDir dir;
    const QString file = previewImageFileIn(dir.path());
    // Naming the file creates nothing; the first render makes the three folders.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("VED Ivivovuz"))));
    QVERIFY(makePreviewImageFolders(file));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("VED Ivivovuz/Durudi/Merge_Images"))).isDir());
    // A second call, with the folders already there, still succeeds.
    QVERIFY(makePreviewImageFolders(file));

    // A file standing where a folder belongs is left as it is.
    QTemporaryDir blocked;
    // A plain file in place of the first folder must make the call fail without changing that
    // file's bytes.
    QVERIFY(testsupport::writeBytes(blocked.filePath(QStringLiteral("VED Ivivovuz")), "mine"));
    QVERIFY(!makePreviewImageFolders(previewImageFileIn(blocked.path())));
    QCOMPARE(testsupport::readBytes(blocked.filePath(QStringLiteral("VED Ivivovuz"))), QByteArray("mine"));
}

void TestPagePreview::outputPreviewReachedByKeyboard()
{
    Harness h;
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("three.pdf")), 3));
    h.add({h.file(QStringLiteral("three.pdf"))});
    h.showRow(0);
    h.frame->activateWindow();
    h.view()->listView()->setFocus();
    QPushButton* toggle = h.view()->outputPreviewButton();
    // Always in sight, not only under the mouse.
    QVERIFY(toggle->isVisible());
    // Up to ten Tab presses from the list must reach the switch, each sent to whichever widget
    // holds the focus.
    for (int tab = 0; tab < 10 && !toggle->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(toggle->hasFocus());
    QVERIFY(toggle->isVisible());
    // An accessible name lets the switch be announced when it gets the focus.
    QVERIFY(!toggle->accessibleName().isEmpty());
    QTest::keyClick(toggle, Qt::Key_Space);
    h.settle();
    QVERIFY(h.preview()->outputPreviewOn());
    QCOMPARE(h.label(), QStringLiteral("/3"));

    QTest::keyClick(toggle, Qt::Key_Space);
    h.settle();
    QVERIFY(!h.preview()->outputPreviewOn());
    // Off again, the keyboard goes back to the list and the switch stays in sight.
    QTRY_VERIFY(h.view()->listView()->hasFocus());
    QVERIFY(toggle->isVisible());
}

void TestPagePreview::listChangesEndOutputPreview()
{
    Harness h;
    // Bands 1..2 in the two-page file and 5..8 in the four-page one; rows 0 and 2 are the same
    // file.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("two.pdf")), 2, 1));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("four.pdf")), 4, 5));
    h.add({h.file(QStringLiteral("two.pdf")), h.file(QStringLiteral("four.pdf")), h.file(QStringLiteral("two.pdf"))});
    h.showRow(0);
    QPushButton* toggle = h.view()->outputPreviewButton();
    FileTableView* list = h.view()->listView();

    // A keyboard move in the list ends Output Preview and shows the newly selected file.
    h.clickOutputPreview();
    // Output page 4 is the second page of row 1's file, so band 6 shows and row 1 is selected.
    h.typePage(QStringLiteral("4"));
    QCOMPARE(h.view()->selectedRows(), QList<int>{1});
    QCOMPARE(bandIn(h.shown(), kCanvas), 6);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    h.settle();
    QVERIFY(!toggle->isChecked());
    QVERIFY(!h.preview()->outputPreviewOn());
    QCOMPARE(h.view()->selectedRows(), QList<int>{2});
    QCOMPARE(h.label(), QStringLiteral("/2"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 1);

    // Without Output Preview a keyboard move leaves the picture alone.
    h.typePage(QStringLiteral("2"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Up);
    h.settle();
    QCOMPARE(h.view()->selectedRows(), QList<int>{1});
    QCOMPARE(bandIn(h.shown(), kCanvas), 2);

    // A click on a row ends it too and shows that row's first page.
    h.clickOutputPreview();
    QVERIFY(h.preview()->outputPreviewOn());
    // The click is at the centre of row 1's cell, in the list's viewport coordinates.
    const QRect row = list->visualRect(h.view()->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTRY_VERIFY(!h.preview()->outputPreviewOn());
    h.settle();
    QCOMPARE(h.view()->selectedRows(), QList<int>{1});
    QCOMPARE(h.label(), QStringLiteral("/4"));
    QCOMPARE(bandIn(h.shown(), kCanvas), 5);

    // New contents end it and empty the picture.
    h.clickOutputPreview();
    // Adding any file counts as new contents, even one already in the list.
    h.add({h.file(QStringLiteral("four.pdf"))});
    QVERIFY(!h.preview()->outputPreviewOn());
    QVERIFY(h.shown().isNull());
    QCOMPARE(h.label(), QStringLiteral("/0"));
}

void TestPagePreview::outputPreviewShowsWhatTheMergeWrites_data()
{
    QTest::addColumn<MergeOptions>("options");
    QTest::addColumn<bool>("padWithFile");

    // Each row is a full options set; the merge is run with it and every written page is compared
    // with the preview.
    MergeOptions sheets;
    sheets.layoutType = LayoutMode::SeveralPerSheet;
    sheets.pagesPerSheet = 4;
    sheets.layoutOrder = LayoutOrder::Vertical;
    sheets.addPageNumbers = true;
    sheets.numberPosition = NumberPosition::Right;
    sheets.numberPrefix = QStringLiteral("8");
    sheets.fontSize = 40;
    sheets.fontColor = 0;
    QTest::newRow("four to a sheet, numbered") << sheets << false;

    // Starts from the four-to-a-sheet set and changes only what this row names.
    MergeOptions rows = sheets;
    rows.pagesPerSheet = 6;
    rows.layoutOrder = LayoutOrder::Horizontal;
    rows.enlargeSheet = false;
    rows.leftMargin = 1;
    rows.gutterY = 1;
    rows.addPageNumbers = false;
    QTest::newRow("six to a reduced sheet with a margin and gutter") << rows << false;

    MergeOptions scaled;
    scaled.layoutType = LayoutMode::Scaling;
    scaled.scalePercent = 60;
    scaled.scalePosition = 9;
    scaled.rightMargin = 1;
    scaled.addPageNumbers = true;
    scaled.pageBegin = 2;
    scaled.numberPosition = NumberPosition::Left;
    scaled.fontSize = 40;
    scaled.fontColor = 0;
    QTest::newRow("scaled into a corner, numbered from page 2") << scaled << false;

    MergeOptions padded;
    padded.padOddDocuments = true;
    padded.addPageNumbers = true;
    padded.numberPosition = NumberPosition::Middle;
    padded.fontSize = 40;
    padded.fontColor = 0;
    QTest::newRow("odd files padded with blank pages") << padded << false;

    MergeOptions paddedWithFile = padded;
    paddedWithFile.paddingType = PaddingKind::PdfFile;
    paddedWithFile.layoutType = LayoutMode::SeveralPerSheet;
    paddedWithFile.pagesPerSheet = 2;
    paddedWithFile.layoutOrder = LayoutOrder::Horizontal;
    QTest::newRow("odd files padded with a file's pages, two to a sheet") << paddedWithFile << true;

    // The contents page with its rows and the numbers the pages after it show.
    MergeOptions contents;
    contents.addContentsPage = true;
    contents.addPageNumbers = true;
    contents.pageOffset = 5;
    contents.numberType = NumberStyle::UpperRoman;
    contents.numberPosition = NumberPosition::Middle;
    contents.fontSize = 40;
    contents.fontColor = 0;
    QTest::newRow("a contents page, then pages numbered in Roman from V") << contents << false;

    // Keeps the numbered four-to-a-sheet layout and puts a contents page first.
    MergeOptions contentsBeforeSheets = sheets;
    contentsBeforeSheets.addContentsPage = true;
    QTest::newRow("a contents page before four to a sheet") << contentsBeforeSheets << false;
}

void TestPagePreview::outputPreviewShowsWhatTheMergeWrites()
{
    QFETCH(MergeOptions, options);
    QFETCH(bool, padWithFile);

    Harness h;
    // Five portrait pages with bands 1..5 and three landscape pages with bands 9..11; padding
    // pages, when used, have bands 14 and 15 at a third size.
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("five.pdf")), 5, 1));
    QVERIFY(writeBandedPdf(h.file(QStringLiteral("three.pdf")), 3, 9, QSizeF(842, 595)));
    if (padWithFile) {
        QVERIFY(writeBandedPdf(h.file(QStringLiteral("padding.pdf")), 2, 14, QSizeF(400, 600)));
        options.paddingFile = h.file(QStringLiteral("padding.pdf"));
    }
    h.add({h.file(QStringLiteral("five.pdf")), h.file(QStringLiteral("three.pdf"))});
    h.options() = options;
    h.showRow(0);
    h.clickOutputPreview();

    // The merge runs on the same list and options the window holds, so both should give the same
    // pages.
    MergeJob job;
    job.items = h.list;
    job.options = options;
    job.outputPath = h.file(QStringLiteral("out.pdf"));
    MergeControl control;
    MergeWorker worker(job, control);
    worker.run();
    QCOMPARE(worker.result().outcome, MergeOutcome::Written);
    const int pages = testsupport::pageCount(job.outputPath);
    // The preview must count exactly the pages written.
    QCOMPARE(h.label(), QStringLiteral("/%1").arg(pages));

    for (int page = 1; page <= pages; ++page) {
        h.typePage(QString::number(page));
        QCOMPARE(h.edit()->text(), QString::number(page));
        const QImage preview = h.shown().convertToFormat(QImage::Format_Grayscale8);
        // The written page in its proportions, centred on the canvas, as the preview shows a page.
        const QImage page72 = testsupport::renderPage(job.outputPath, page, 72);
        QVERIFY(!page72.isNull());
        const QImage fitted = page72.scaled(kCanvas.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage written(kCanvas.size(), QImage::Format_RGB32);
        written.fill(Qt::white);
        {
            QPainter painter(&written);
            painter.drawImage((kCanvas.width() - fitted.width()) / 2, (kCanvas.height() - fitted.height()) / 2, fitted);
        }
        written = written.convertToFormat(QImage::Format_Grayscale8);
        // Alike pixel by pixel but for the edges of what is drawn and the fonts' small differences.
        int differing = 0;
        for (int y = 0; y < kCanvas.height(); ++y) {
            for (int x = 0; x < kCanvas.width(); ++x) {
                // Only differences above half the grey range count, so smoothing and font edges
                // pass.
                if (qAbs(qGray(preview.pixel(x, y)) - qGray(written.pixel(x, y))) > 128)
                    ++differing;
            }
        }
        // The page number (or its absence) at the foot of the page, where it is written.
        const QRect foot(0, kCanvas.height() * 85 / 100, kCanvas.width(), kCanvas.height() * 15 / 100);
        QPoint previewCentre, writtenCentre;
        const int previewFoot = darkPixels(preview, foot, &previewCentre);
        const int writtenFoot = darkPixels(written, foot, &writtenCentre);
        const QString where =
            QStringLiteral("page %1: %2 dark pixels at the foot against %3, centred at %4,%5 against %6,%7")
                .arg(page)
                .arg(previewFoot)
                .arg(writtenFoot)
                .arg(previewCentre.x())
                .arg(previewCentre.y())
                .arg(writtenCentre.x())
                .arg(writtenCentre.y());
        // A number in one picture and none in the other fails at once, whatever the counts.
        QVERIFY2((previewFoot == 0) == (writtenFoot == 0), qPrintable(where));
        // Ink counts may differ by 12 pixels, or 30% of the written count when that is larger.
        QVERIFY2(qAbs(previewFoot - writtenFoot) <= std::max(12, writtenFoot * 3 / 10), qPrintable(where));
        QVERIFY2((previewCentre - writtenCentre).manhattanLength() <= 6, qPrintable(where));
        // Fewer than 1% of the canvas, 1,166 of 286 by 408 pixels, may differ.
        QVERIFY2(differing < kCanvas.width() * kCanvas.height() / 100,
                 qPrintable(QStringLiteral("page %1: %2 pixels differ").arg(page).arg(differing)));
        QVERIFY(darkPixels(preview, kCanvas) > 0);
        if (options.addContentsPage && page == 1) {
            // Its text, not a blank page: about as much ink as the written one, in the same place.
            const int previewInk = darkPixels(preview, kCanvas, &previewCentre);
            const int writtenInk = darkPixels(written, kCanvas, &writtenCentre);
            const QString ink = QStringLiteral("contents: %1 dark pixels against %2, centred at %3,%4 against %5,%6")
                                    .arg(previewInk)
                                    .arg(writtenInk)
                                    .arg(previewCentre.x())
                                    .arg(previewCentre.y())
                                    .arg(writtenCentre.x())
                                    .arg(writtenCentre.y());
            // The contents page's ink must be within half of the written amount and centred within
            // 8 pixels, which a blank page would fail.
            QVERIFY2(writtenInk > 0 && qAbs(previewInk - writtenInk) <= writtenInk / 2, qPrintable(ink));
            QVERIFY2((previewCentre - writtenCentre).manhattanLength() <= 8, qPrintable(ink));
        }
    }
}

QTEST_MAIN(TestPagePreview)
#include "tst_pagepreview.moc"
