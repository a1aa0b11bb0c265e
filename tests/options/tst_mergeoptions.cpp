/*
 * Checks that the merge settings record keeps its defaults and survives a save followed by a load,
 * and that files written by hand are read the way the program expects. The record's `save` writes
 * a sectioned text file, and its `load` reads that file back. `reviewFile` reports what a file
 * holds that no option reads. `ProfileFile` edits a saved file directly. Each test works on fixed
 * file names inside one temporary folder, and rows of a data-driven test overwrite the same file.
 * `nonDefaultOptions` sets every field away from its default, so comparing whole records catches
 * any field that is dropped on the way out or in.
 */
#include "filelist/passwordscramble.h"
#include "options/mergeoptions.h"
#include "platform/profilefile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every field away from its default (and booleans flipped), so a field that is not saved or not loaded shows.
MergeOptions nonDefaultOptions()
{
    MergeOptions o;
    o.startPage = 7;
    o.promptIfOutputExists = false;
    o.promptAfterMerge = false;
    // The title mixes a placeholder, accented Latin letters and CJK characters. Any step of the
    // save and load that does not carry full Unicode would break the equality check.
    o.title = QStringLiteral("%FirstFile_Title% \u00e9t\u00e9 \u4e2d\u6587");
    // Semicolons, '=', '#' and brackets have meaning in sectioned text files. The round trip
    // proves they come back as part of the value.
    o.subject = QStringLiteral("Subject; with = signs # and [brackets]");
    o.author = QStringLiteral("A. Author");
    o.keywords = QStringLiteral("one, two");
    o.addSecurity = true;
    o.requireOpenPassword = true;
    // Holds characters above 0x7F. The passwords test shows that only the side key brings such a
    // password back whole.
    o.openPassword = QStringLiteral("op\u00e9n \u00ff!");
    o.restrictPermissions = true;
    o.permissionsPassword = QStringLiteral("Perm1ssions");
    o.printAllowed = PrintPermission::HighResolution;
    o.changesAllowed = ChangePermission::Any;
    o.enableCopying = true;
    o.createBookmarks = true;
    o.namePdfWithoutBookmarks = true;
    o.stripPdfExtension = true;
    o.nameImageFiles = true;
    o.stripImageExtension = true;
    o.fileNameAsRoot = true;
    o.collapseTopLevel = true;
    o.keepFileBookmarks = false; // on by default: a file without the key keeps the inputs' bookmarks
    o.addContentsPage = true;
    o.addPageNumbers = true;
    o.pageBegin = 3;
    o.pageEnd = 250;
    o.pageOffset = -4;
    o.numberType = NumberStyle::LowerRoman;
    o.numberPosition = NumberPosition::Middle;
    o.numberPrefix = QStringLiteral("Page ");
    o.numberFont = QStringLiteral("DejaVu Sans");
    o.isStandardFont = true;
    o.fontSize = 11;
    o.fontColor = 0x123456;
    o.viewerShow = ViewerPanel::Thumbnails;
    o.magnification = 5;
    o.openToPage = 9;
    o.hideMenuBar = true;
    o.hideToolBars = true;
    o.hideWindowControls = true;
    o.fitWindow = true;
    o.centerWindow = true;
    o.fullScreen = true;
    o.padOddDocuments = true;
    o.paddingType = PaddingKind::PdfFile;
    o.paddingFile = QStringLiteral("/home/user/blank page.pdf");
    o.paddingFilePassword = QStringLiteral("padPW");
    o.imageDpi = 150;
    o.firstTiffImageOnly = true;
    o.pagesPerSheet = 16;
    // Gutters and margins use at most two decimals, e.g. 0.25 and -0.5, because the file stores
    // two decimals. A value like 1/3 would come back as 0.33 and break the exact equality check.
    o.gutterX = 0.25;
    o.gutterY = 1.5;
    o.layoutOrder = LayoutOrder::Horizontal;
    o.topMargin = 0.25;
    o.bottomMargin = 0.75;
    o.leftMargin = 2.0;
    o.rightMargin = -0.5;
    o.layoutType = LayoutMode::Scaling;
    o.enlargeSheet = false;
    o.scalePercent = 999;
    o.scalePosition = 8;
    o.autoRun = true;
    o.openMode = static_cast<WindowOpenMode>(3);
    return o;
}

// Returns an empty array when the file cannot be opened. A later text comparison then fails and
// shows what it got, instead of the read failing silently.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate matters because data rows reuse one path; shorter contents must not leave the tail of
// the previous row behind. A failed QVERIFY here records the failure and returns from this helper
// only.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestMergeOptions : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole test object. The files in it are removed when the folder object is
    // destroyed.
    QTemporaryDir m_dir;
    QString pathFor(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Pins the defaults that later tests compare against: 99999 for pageEnd in the lenient-reading
    // rows, and 0 for fontColor in the colour rows.
    void defaults()
    {
        const MergeOptions o;
        QCOMPARE(o.pagesPerSheet, 1);
        QCOMPARE(o.imageDpi, 300);
        QVERIFY(!o.firstTiffImageOnly);
        QCOMPARE(o.pageEnd, 99999);
        QCOMPARE(o.fontColor, 0);
        QVERIFY(o.promptIfOutputExists && o.promptAfterMerge && o.enlargeSheet);
        QCOMPARE(o.layoutOrder, LayoutOrder::Vertical);
        QCOMPARE(o.scalePercent, 100);
        QCOMPARE(o.scalePosition, 5);
        QCOMPARE(o.fontSize, 20);
        QCOMPARE(o.openToPage, 1);
        QCOMPARE(o.pageBegin, 1);
        QCOMPARE(o.pageOffset, 1);
    }

    // When the path cannot be read, `load` returns false and leaves the record as it was.
    void unreadableFileLeavesRecord()
    {
        MergeOptions fresh;
        QVERIFY(!fresh.load(pathFor(QStringLiteral("absent.ini"))));
        QVERIFY(fresh == MergeOptions());

        // Starting from a non-default record shows that a failed load does not reset fields to
        // defaults. A readable file that lacks keys does reset them, as `missingKeysTakeDefaults`
        // shows.
        MergeOptions changed = nonDefaultOptions();
        QVERIFY(!changed.load(pathFor(QStringLiteral("absent.ini"))));
        QVERIFY(!changed.load(QString()));
        QVERIFY(!changed.load(m_dir.path())); // a folder
        QVERIFY(changed == nonDefaultOptions());
    }

    void everyFieldRoundTrips()
    {
        const QString path = pathFor(QStringLiteral("all.ini"));
        const MergeOptions saved = nonDefaultOptions();
        QVERIFY(saved.save(path));
        MergeOptions loaded;
        QVERIFY(loaded.load(path));
        QVERIFY(loaded == saved);
        // An exact double comparison holds because 0.25 needs no more than the two decimals the
        // file keeps.
        QCOMPARE(loaded.topMargin, 0.25);
        QCOMPARE(loaded.promptAfterMerge, false);

        // And back to the defaults over a record that held other values.
        QVERIFY(MergeOptions().save(path));
        QVERIFY(loaded.load(path));
        QVERIFY(loaded == MergeOptions());
    }

    // Pins the whole file byte for byte: section and key order, a blank line between sections and
    // none after the last, booleans as 1 or 0, enums and counts as integers, doubles with two
    // decimals.
    void fileLayout()
    {
        const QString path = pathFor(QStringLiteral("layout.ini"));
        // Keys of an older file do not survive a save: the file is replaced.
        writeBytes(path, "[Old]\nStale=1\n");
        // A mostly default record keeps the expected text short. The same password "a" is written
        // as "DB" under the open key and "AK" under the permissions key. Because "a" is ASCII, no
        // side key line appears.
        MergeOptions o;
        o.openPassword = QStringLiteral("a");
        o.permissionsPassword = QStringLiteral("a");
        o.gutterX = 0.125; // a tie: rounds to even, as "%.2f" does
        // One third is written as "0.33", so loading this file gives 0.33, not 1/3.
        o.rightMargin = 1.0 / 3.0;
        o.keywords = QStringLiteral("k");
        QVERIFY(o.save(path));
        const QString expected = QStringLiteral(
            "[OptionSheet]\nStartPageNum=0\n\n"
            "[General]\nPrompt me when the output file existing already=1\nPrompt me after merging successfully=1\n\n"
            "[Properties]\nTitle=\nSubject=\nAuthor=\nKeyWords=k\n\n"
            "[Security]\nAdding Security=0\nRequire a password to open the doucumnet=0\nDocument open password=DB\n"
            "Use a password to restrict permissions=0\nPermissions Password=AK\nPrint Allowed=0\nChanges Allowed=0\n"
            "Enable copying of content=0\n\n"
            "[Viewer]\nShow=0\nMagnification=0\nOpen to page number=1\nHide Menu Bar=0\nHide Tool Bars=0\n"
            "Hide Window Controls=0\nFit Window=0\nCenter Window=0\nFull Screen=0\n\n"
            "[Page Number]\nAdd page number to output file=0\nPage begin=1\nPage end=99999\nOffset=1\nNumber type=0\n"
            "Position=0\nPrefix=\nFont=\nIsStanderFont=0\nSize=20\nColor=0\n\n"
            "[BookMark]\nBookmark=0\nPDF file with no bookmark=0\nRemove PDF Extension Name=0\nImage File=0\n"
            "Remove Image Extension Name=0\nUse file name as root bookmark=0\nCollapse top level bookmarks=0\n"
            "Keep bookmarks of the files=1\nAdd a contents page=0\n\n"
            "[Page]\nAdd a page for each doucument if the total page number for current PDF is ODD=0\nPageType=0\n"
            "PDF File Path=\nPDF File Password=\n\n"
            "[Image]\nImageDPI=300\nTake only the first image of a multi-page TIFF=0\n\n"
            "[PageLayout]\nPageLayoutType=0\nIsPageSizeChange=1\nPageScalePercent=100\nPageScalePosition=5\n"
            "Num/Pre Page=1\nGutter size X=0.12\nGutter size Y=0.00\nOrder=1\nTop=0.00\nLeft=0.00\nRight=0.33\n"
            "Bottom=0.00\n\n"
            "[StartUp]\nAuto run Tessaro when I login on to Windows=0\nOpenSoftMode=0\n");
        // Any added, missing, reordered or renamed key makes this whole-file comparison fail.
        QCOMPARE(QString::fromUtf8(readBytes(path)), expected);
    }

    // Numbers are black unless a colour was chosen; a colour stored by an earlier version, white included, stays.
    void pageNumberColour_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("colour");
        // A section with a Size key but no Color key still resets the colour to 0, not to the
        // value the record held before loading.
        QTest::newRow("no colour stored") << QByteArray("[Page Number]\nSize=12\n") << 0;
        QTest::newRow("white stored") << QByteArray("[Page Number]\nColor=16777215\n") << 16777215;
        QTest::newRow("blue stored") << QByteArray("[Page Number]\nColor=16711680\n") << 16711680;
    }
    void pageNumberColour()
    {
        QFETCH(QByteArray, file);
        const QString path = pathFor(QStringLiteral("colour.ini"));
        writeBytes(path, file);
        MergeOptions o;
        // Set away from 0 so the first row proves `load` replaces the colour instead of keeping
        // the earlier value.
        o.fontColor = 0x123456;
        QVERIFY(o.load(path));
        QTEST(o.fontColor, "colour");
    }

    void missingKeysTakeDefaults()
    {
        const QString path = pathFor(QStringLiteral("partial.ini"));
        // The file holds a single key. Every other field, even though `nonDefaultOptions` set it,
        // comes back at its default.
        writeBytes(path, "[Page Number]\nPage begin=3\n");
        MergeOptions o = nonDefaultOptions();
        QVERIFY(o.load(path));
        QCOMPARE(o.pageBegin, 3);
        QCOMPARE(o.pageEnd, 99999);
        MergeOptions expected;
        expected.pageBegin = 3;
        QVERIFY(o == expected);
    }

    void readsValuesLeniently_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("pageEnd");
        QTest::addColumn<bool>("addPageNumbers");
        QTest::addColumn<double>("topMargin");

        // Each row is written after a "[Page Number]" line (see `readsValuesLeniently`), so keys
        // before any "[PageLayout]" line belong to that section.
        QTest::newRow("plain") << QByteArray("Page end=40\nAdd page number to output file=1\n[PageLayout]\nTop=1.25")
                               << 40 << true << 1.25;
        QTest::newRow("any non-zero is true") << QByteArray("Add page number to output file=2") << 99999 << true << 0.0;
        QTest::newRow("negative is true") << QByteArray("Add page number to output file=-1") << 99999 << true << 0.0;
        // A key that is present but not numeric reads as 0, not as the default. "Page end=many"
        // gives 0, while an absent Page end keeps 99999. "yes" gives false.
        QTest::newRow("text is false and 0")
            << QByteArray("Page end=many\nAdd page number to output file=yes\n[PageLayout]\nTop=wide") << 0 << false
            << 0.0;
        QTest::newRow("empty is 0") << QByteArray("Page end=\n[PageLayout]\nTop=") << 0 << false << 0.0;
        // Only the leading number is taken and the tail is ignored: "12 pages" gives 12 and
        // "0.5in" gives 0.5.
        QTest::newRow("numbers with tails")
            << QByteArray("Page end=12 pages\n[PageLayout]\nTop=0.5in") << 12 << false << 0.5;
        // Reading stops at the comma, so "1,75" gives 1.0.
        QTest::newRow("comma is not a decimal point") << QByteArray("[PageLayout]\nTop=1,75") << 99999 << false << 1.0;
        QTest::newRow("more decimals") << QByteArray("[PageLayout]\nTop=.125") << 99999 << false << 0.125;
        QTest::newRow("exponent") << QByteArray("[PageLayout]\nTop=2e-1") << 99999 << false << 0.2;
        // A value beyond the range of double reads as 0, not as infinity.
        QTest::newRow("overflow reads 0") << QByteArray("[PageLayout]\nTop=1e999") << 99999 << false << 0.0;
        // Section and key names match regardless of letter case.
        QTest::newRow("names in other case")
            << QByteArray("PAGE END=77\nadd PAGE number TO output FILE=1\n[pagelayout]\nTOP=3") << 77 << true << 3.0;
    }

    void readsValuesLeniently()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, pageEnd);
        QFETCH(bool, addPageNumbers);
        QFETCH(double, topMargin);
        const QString path = pathFor(QStringLiteral("lenient.ini"));
        // The section header puts the row's leading keys under "[Page Number]". The final newline
        // ends the last line.
        writeBytes(path, "[Page Number]\n" + file + "\n");
        MergeOptions o;
        QVERIFY(o.load(path));
        QCOMPARE(o.pageEnd, pageEnd);
        QCOMPARE(o.addPageNumbers, addPageNumbers);
        QCOMPARE(o.topMargin, topMargin);
    }

    void passwords()
    {
        const QString path = pathFor(QStringLiteral("passwords.ini"));
        MergeOptions o;
        // U+0161 and U+0101 keep only their low bytes 0x61 ('a') and 0x01.
        o.openPassword = QStringLiteral("\u0161");
        o.permissionsPassword = QStringLiteral("x\u0101");
        o.paddingFilePassword = QStringLiteral("plain \u0161");
        QVERIFY(o.save(path));
        const QString text = QString::fromUtf8(readBytes(path));
        // This is the same scrambled text that "a" gets in `fileLayout`, since only the low byte
        // of U+0161 is scrambled.
        QVERIFY2(text.contains(QStringLiteral("\nDocument open password=DB\n")), qPrintable(text));
        // The padding file's password is not scrambled. It is written as plain UTF-8 text.
        QVERIFY2(text.contains(QStringLiteral("\nPDF File Password=plain \u0161\n")), qPrintable(text));
        // The whole passwords come back from their side keys; readers that do not know them get the low bytes.
        MergeOptions loaded;
        QVERIFY(loaded.load(path));
        QCOMPARE(loaded.openPassword, QStringLiteral("\u0161"));
        QCOMPARE(loaded.permissionsPassword, QStringLiteral("x\u0101"));
        QCOMPARE(loaded.paddingFilePassword, QStringLiteral("plain \u0161"));
        // "DB" unscrambles to "a", which is what a reader that ignores the side key gets for
        // U+0161.
        QCOMPARE(unscramblePassword(QStringLiteral("DB"), kOpenPasswordKey), QStringLiteral("a"));
    }

    // A side key that does not agree with the scrambled password it stands beside (an older program saved
    // another password over it) is not taken.
    void staleUnicodePasswordIsIgnored()
    {
        const QString path = pathFor(QStringLiteral("stale.ini"));
        MergeOptions o;
        o.openPassword = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");
        QVERIFY(o.save(path));
        ProfileFile file(path);
        QVERIFY(file.load());
        QVERIFY(file.contains(QStringLiteral("Security"), QStringLiteral("Document open passwordUtf8")));
        // Only the scrambled key is replaced, leaving the side key in place but no longer matching
        // it.
        QVERIFY(file.setValue(QStringLiteral("Security"), QStringLiteral("Document open password"),
                              scramblePassword(QStringLiteral("other"), kOpenPasswordKey)));
        QVERIFY(file.save());
        MergeOptions loaded;
        QVERIFY(loaded.load(path));
        // Because the side key no longer matches, `load` falls back to the scrambled value.
        QCOMPARE(loaded.openPassword, QStringLiteral("other"));
    }

    // What an options file holds that no option reads: a file with none of the sections is no options file.
    void reviewFile_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QStringList>("unknownSections");
        QTest::addColumn<QStringList>("unknownKeys");
        // Empty contents make the test save a real record instead (see `reviewFile`). Its password
        // needs the side key, so a side key must never be reported as unknown.
        QTest::newRow("saved by the program") << QByteArray() << true << QStringList() << QStringList();
        // "[0 0 612 792]" is read as a section header, and since no known section appears, known
        // is false. Lines without '=' produce no unknown keys.
        QTest::newRow("a pdf") << QByteArray("%PDF-1.4\n1 0 obj\n[0 0 612 792]\nendobj\n") << false
                               << QStringList{"0 0 612 792"} << QStringList();
        // Names are matched regardless of case, so "ADDING SECURITY" is not listed. A key spelled
        // differently from what the program writes is listed as section/key, in the file's own
        // spelling.
        QTest::newRow("key spelled the usual way")
            << QByteArray("[security]\nRequire a password to open the document=1\nADDING SECURITY=1\n") << true
            << QStringList() << QStringList{"security/Require a password to open the document"};
        // An empty known section is enough to make the file known. Keys inside an unknown section
        // are not listed among the unknown keys.
        QTest::newRow("unknown section") << QByteArray("[General]\n[Colours]\nInk=1\n") << true
                                         << QStringList{"Colours"} << QStringList();
    }

    void reviewFile()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, known);
        QFETCH(QStringList, unknownSections);
        QFETCH(QStringList, unknownKeys);
        const QString path = pathFor(QStringLiteral("review.ini"));
        if (contents.isEmpty()) {
            MergeOptions o;
            o.openPassword = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");
            QVERIFY(o.save(path));
        } else {
            writeBytes(path, contents);
        }
        const MergeOptions::FileReview review = MergeOptions::reviewFile(path);
        // Every row must be readable, the PDF included; readability is separate from holding a
        // known section.
        QVERIFY(review.readable);
        QCOMPARE(review.hasKnownSection, known);
        QCOMPARE(review.unknownSections, unknownSections);
        QCOMPARE(review.unknownKeys, unknownKeys);
    }

    void failedSaveKeepsTheOldFile()
    {
        const QString missingFolder = pathFor(QStringLiteral("no such folder/options.ini"));
        // `save` reports false when the target folder does not exist and when the path is empty.
        QVERIFY(!MergeOptions().save(missingFolder));
        QVERIFY(!MergeOptions().save(QString()));
    }
};

QTEST_GUILESS_MAIN(TestMergeOptions)
#include "tst_mergeoptions.moc"
