/*
 * Checks what viewerPreferencesPass writes into a merged PDF's catalog. Each row of the first test
 * sets panel, zoom, start page and window options on a PassRun over a ten-page numbered PDF, runs
 * the pass, reopens the result with qpdf and compares the one-line summary from describe; it also
 * checks that the page count stays at 10 and that qpdf finds no problems in the file. The second
 * test points the pass at a file of garbage with options a reader would apply anyway, and requires
 * Unchanged rather than a failure.
 */
#include "passfixture.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// Rows brace-initialize the leading fields in declaration order, e.g. {0, 7, 3} is show 0,
// magnification 7, open at page 3, with everything after left at its default.
struct ViewerChoice
{
    int show = 0;
    int magnification = 0;
    int openToPage = 1;
    bool hideMenuBar = false;
    bool hideToolBars = false;
    bool hideWindowControls = false;
    bool fitWindow = false;
    bool centerWindow = false;
    bool fullScreen = false;
};

// What the catalog tells a reader, in one line: the page mode; the page the file opens at, how, and at what
// zoom; the viewer preferences that are on, and the mode to leave full screen for.
QString describe(QPDF& pdf)
{
    // The summary reads the catalog only; the parts are joined with "; ", so a file with no
    // preferences switched on ends in "; ", as the expected strings do.
    QPDFObjectHandle root = pdf.getRoot();
    QStringList parts;
    parts.append(QString::fromStdString(root.getKey("/PageMode").unparse()));
    QPDFObjectHandle open = root.getKey("/OpenAction");
    QString opening = QStringLiteral("none");
    // Only an array holding at least a page and a fit type is described; any other open action
    // reads "none".
    if (open.isArray() && open.getArrayNItems() >= 2) {
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        int page = 0;
        // The page is found by comparing object and generation numbers and is 1-based; 0 means the
        // target is not a page of this file.
        for (size_t i = 0; i < pages.size(); ++i) {
            if (pages[i].getObjectHandle().getObjGen() == open.getArrayItem(0).getObjGen())
                page = static_cast<int>(i + 1);
        }
        opening = QStringLiteral("page %1 %2").arg(page).arg(QString::fromStdString(open.getArrayItem(1).getName()));
        // For /XYZ the zoom is item 4 (page, /XYZ, left, top, zoom); null gives "keep" and 1.75
        // gives " 1.75".
        if (open.getArrayItem(1).isNameAndEquals("/XYZ")) {
            QPDFObjectHandle zoom = open.getArrayItem(4);
            opening += zoom.isNull() ? QStringLiteral(" keep") : QStringLiteral(" %1").arg(zoom.getNumericValue());
        }
    }
    parts.append(opening);
    QStringList on;
    QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
    if (preferences.isDictionary()) {
        for (const std::string& key : preferences.getKeys()) {
            QPDFObjectHandle value = preferences.getKey(key);
            // Only booleans that are true and name values are listed; false booleans and other
            // value types are left out.
            if (value.isBool() && value.getBoolValue())
                on.append(QString::fromStdString(key));
            else if (value.isName())
                on.append(QString::fromStdString(key + "=" + value.getName()));
        }
    }
    // Sorting keeps the string independent of the order of the dictionary keys.
    on.sort();
    parts.append(on.join(u' '));
    return parts.join(QStringLiteral("; "));
}

} // namespace

// Lets ViewerChoice serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(ViewerChoice)

class TestViewerPreferencesPass : public QObject
{
    Q_OBJECT

private slots:
    // init runs before each row, and every row writes the same merged.pdf in this directory,
    // replacing the file from the row before.
    void init() { QVERIFY(m_dir.isValid()); }

    void catalogTellsTheReader_data()
    {
        QTest::addColumn<ViewerChoice>("choice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bookmark panel") << ViewerChoice{1} << "/UseOutlines; page 1 /XYZ keep; ";
        QTest::newRow("thumbnail panel") << ViewerChoice{2} << "/UseThumbs; page 1 /XYZ keep; ";
        // A panel value of 7 is not a known panel, so the page mode falls back to /UseNone.
        QTest::newRow("not a panel") << ViewerChoice{7, 1} << "/UseNone; page 1 /Fit; ";
        QTest::newRow("fit page") << ViewerChoice{0, 1} << "/UseNone; page 1 /Fit; ";
        QTest::newRow("fit width") << ViewerChoice{0, 2} << "/UseNone; page 1 /FitH; ";
        QTest::newRow("25%") << ViewerChoice{0, 3} << "/UseNone; page 1 /XYZ 0.25; ";
        QTest::newRow("175%") << ViewerChoice{0, 7, 3} << "/UseNone; page 3 /XYZ 1.75; ";
        QTest::newRow("1600%") << ViewerChoice{0, 11} << "/UseNone; page 1 /XYZ 16; ";
        // Magnification 12 is past the last zoom choice, so the zoom is kept; the page choice
        // still applies.
        QTest::newRow("beyond the list") << ViewerChoice{0, 12, 2} << "/UseNone; page 2 /XYZ keep; ";
        QTest::newRow("open to page 0") << ViewerChoice{1, 0, 0} << "/UseOutlines; page 1 /XYZ keep; ";
        // With ten pages, page 50 comes out as page 10.
        QTest::newRow("open beyond the end") << ViewerChoice{0, 5, 50} << "/UseNone; page 10 /XYZ 1; ";
        // With full screen on, /PageMode becomes /FullScreen and the chosen panel moves to
        // /NonFullScreenPageMode.
        QTest::newRow("full screen from bookmarks")
            << ViewerChoice{1, 0, 1, false, false, false, false, false, true}
            << "/FullScreen; page 1 /XYZ keep; /NonFullScreenPageMode=/UseOutlines";
        QTest::newRow("full screen from page only") << ViewerChoice{0, 0, 1, false, false, false, false, false, true}
                                                    << "/FullScreen; page 1 /XYZ keep; /NonFullScreenPageMode=/UseNone";
        QTest::newRow("window switches") << ViewerChoice{0, 0, 1, true, true, true, true, true, false}
                                         << "/UseNone; page 1 /XYZ keep; /CenterWindow /FitWindow /HideMenubar "
                                            "/HideToolbar /HideWindowUI";
        QTest::newRow("menu bar only") << ViewerChoice{0, 0, 1, true} << "/UseNone; page 1 /XYZ keep; /HideMenubar";
        QTest::newRow("centred") << ViewerChoice{0, 0, 1, false, false, false, false, true}
                                 << "/UseNone; page 1 /XYZ keep; /CenterWindow";
    }

    void catalogTellsTheReader()
    {
        QFETCH(ViewerChoice, choice);
        QFETCH(QString, expected);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writeNumberedPdf(run.filePath, 10));
        MergeOptions& o = run.options;
        o.viewerShow = static_cast<ViewerPanel>(choice.show);
        o.magnification = choice.magnification;
        o.openToPage = choice.openToPage;
        o.hideMenuBar = choice.hideMenuBar;
        o.hideToolBars = choice.hideToolBars;
        o.hideWindowControls = choice.hideWindowControls;
        o.fitWindow = choice.fitWindow;
        o.centerWindow = choice.centerWindow;
        o.fullScreen = choice.fullScreen;
        const PassResult result = run.run(&viewerPreferencesPass);
        // Every row expects Changed, including rows that only set the page mode.
        QVERIFY2(result.status == PassStatus::Changed, qPrintable(result.problem));
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(describe(*pdf), expected);
        // The pass must leave the pages alone: still ten after it runs.
        QCOMPARE(pageCount(run.filePath), 10);
        QString check;
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
    }

    void readerDefaultsLeaveTheFileUnopened_data()
    {
        QTest::addColumn<int>("magnification");
        QTest::addColumn<int>("openToPage");
        QTest::newRow("defaults") << 0 << 1;
        QTest::newRow("open to page 0") << 0 << 0;
        QTest::newRow("magnification beyond the list") << 40 << 1;
    }

    void readerDefaultsLeaveTheFileUnopened()
    {
        QFETCH(int, magnification);
        QFETCH(int, openToPage);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("garbage.pdf"));
        QFile file(run.filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The contents are not a PDF, so Unchanged here means the pass does not fail on a file it
        // cannot read when these options are in effect.
        file.write("garbage");
        file.close();
        run.options.magnification = magnification;
        run.options.openToPage = openToPage;
        QCOMPARE(run.run(&viewerPreferencesPass).status, PassStatus::Unchanged);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestViewerPreferencesPass)
#include "tst_viewerpreferencespass.moc"
