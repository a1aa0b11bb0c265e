/*
 * Tests the command-line merge tool end to end by starting it as a child process through runCli,
 * with fixture files that initTestCase writes once into a temporary directory. Most tests run the
 * "plan" subcommand and the "merge" subcommand with the same arguments. They then compare the
 * planned "entry page" rows, the merged PDF's page texts or page widths, the per-entry result
 * lines on standard output and the exit status with expected values. Each merge writes into its
 * own fresh folder, named after the data row, so the test can count what was left there. The last
 * test drives the tool through a pseudo-terminal to check the progress display and how Ctrl-C
 * stops a merge.
 */
#include "clirunner.h"

#include "filelist/listfile.h"
#include "filelist/mergefileitem.h"
#include "options/mergeoptions.h"
#include "support/imagefixtures.h"
#include "support/outlinefixtures.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using clitest::runCli;

namespace {

// One row of the plan's output. item is the list entry's index, counted from 0, and negative
// values mark generated pages. page counts from 1 within that entry, so three pages of entry 0
// read "0 1", "0 2" and "0 3".
struct PlannedPage
{
    int item;
    int page;
};

// What poppler reads off each generated page: "<label> <n>"; pictures and blank pages read as nothing.
QString labelOf(const QStringList& entryLabels, const PlannedPage& page)
{
    // An item of -3 turns into an empty text, the same as a picture's page, so it only matches an
    // expected "".
    if (page.item == -3)
        return QString();
    // An item of -2 turns into "Pad n", the label pad.pdf was written with, so "-2 1" matches that
    // file's first page read back as "Pad 1".
    if (page.item == -2)
        return QStringLiteral("Pad %1").arg(page.page);
    // Any other negative index, or one past the entries, gives a text that no expected label
    // equals. The QCOMPARE then fails and shows the bad index, and entryLabels.at() is never
    // reached with an index out of range.
    if (page.item < 0 || page.item >= entryLabels.size())
        return QStringLiteral("<no entry %1>").arg(page.item);
    const QString& label = entryLabels.at(page.item);
    // A picture entry has an empty label, so all its pages read as "". For example, entries {"C",
    // "", "R"} with row "1 1" give "", and row "0 2" gives "C 2".
    return label.isEmpty() ? QString() : label + QLatin1Char(' ') + QString::number(page.page);
}

// Page texts without blanks: how poppler spaces "A 1" depends on the font's metrics, not on the merge.
QStringList withoutBlanks(QStringList texts)
{
    // The loop works by reference on the by-value copy, so the caller's list stays untouched. "A
    // 1" becomes "A1", and an empty text stays empty.
    for (QString& text : texts)
        text.remove(QLatin1Char(' '));
    return texts;
}

} // namespace

class TestMerge : public QObject
{
    Q_OBJECT
private:
    // Holds every fixture and every output folder, and is removed with the test object. Most runs
    // use it as the working directory, so bare names such as "c.pdf" resolve against it.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A fresh folder per merge, so that whatever a merge leaves behind can be seen.
    QString freshFolder(const QString& name)
    {
        // The "out-" prefix keeps output folders apart from the fixture files. Removing the folder
        // first means a rerun of the same data row starts empty, which the tests that count folder
        // entries depend on.
        const QString folder = path(QStringLiteral("out-") + name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

    // Stops at the first row that is not two integers split by one space, and returns false with
    // the rows parsed so far already appended. Empty lines are skipped, so empty output parses as
    // true with no pages.
    static bool parsePlan(const QString& text, QList<PlannedPage>& pages)
    {
        // Static, so the pattern is compiled once for all calls. Only the entry number may carry a
        // minus sign, because generated pages use negative entries.
        static const QRegularExpression line(QStringLiteral("^(-?\\d+) (\\d+)$"));
        for (const QString& row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRegularExpressionMatch match = line.match(row);
            if (!match.hasMatch())
                return false;
            pages.append({match.captured(1).toInt(), match.captured(2).toInt()});
        }
        return true;
    }

private slots:
    // Runs before any test. Every test reads the files written here, so a failed QVERIFY here
    // leaves the rest without inputs.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Name, page count and label of each numbered fixture. The labels are what the "entries"
        // columns name, and the page counts fix the expected sequences, e.g. ten.pdf gives T 1 to
        // T 10.
        const struct
        {
            const char* name;
            int pages;
            const char* label;
        } pdfs[] = {{"a.pdf", 4, "A"},    {"b.pdf", 3, "B"},    {"c.pdf", 2, "C"},   {"r.pdf", 1, "R"},
                    {"ten.pdf", 10, "T"}, {"five.pdf", 5, "F"}, {"odd.pdf", 3, "O"}, {"pad.pdf", 2, "Pad"}};
        for (const auto& pdf : pdfs)
            QVERIFY(testsupport::writeNumberedPdf(path(QLatin1String(pdf.name)), pdf.pages, QLatin1String(pdf.label)));

        // Two pages that need the user password "secret"; the password row opens it with exactly
        // that text.
        testsupport::PdfSpec locked;
        locked.pages.resize(2);
        locked.pages[0].text = QStringLiteral("L 1");
        locked.pages[1].text = QStringLiteral("L 2");
        locked.userPassword = QStringLiteral("secret");
        locked.ownerPassword = QStringLiteral("owner");
        QVERIFY(testsupport::writePdf(path(QStringLiteral("locked.pdf")), locked));

        // A readable picture for the mixed-input rows, and a file with a picture's extension but
        // text inside, for the failure rows.
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("pic.jpg")), testsupport::quadrantPicture(60, 40)));
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("bad.jpg")), "no picture in here\n"));
        // A scan of three pages told apart by their widths: 30, 60 and 90 pixels, so points at 300 dots per inch.
        QList<QImage> scan;
        for (const auto& [width, colour] :
             {std::pair{30, Qt::red}, std::pair{60, Qt::green}, std::pair{90, Qt::blue}}) {
            // All three pages are 40 pixels tall and differ only in width, so picturePages can
            // tell their order apart by media box width alone.
            scan.append(QImage(width, 40, QImage::Format_RGB32));
            scan.last().fill(colour);
        }
        QVERIFY(testsupport::writeTiffPages(path(QStringLiteral("scan.tiff")), scan));
        // The same three pages written with the helper's extra flag. picturePages expects the same
        // three widths from it, so the flagged preview must not become a page.
        QVERIFY(testsupport::writeTiffPages(path(QStringLiteral("previewed.tiff")), scan, true));
        // GIF frames need an indexed format. The three frames are identical and the expected
        // result is a single 30-point page.
        const QImage frame = scan.first().convertToFormat(QImage::Format_Indexed8);
        QVERIFY(testsupport::writeAnimatedGif(path(QStringLiteral("moving.gif")), {frame, frame, frame}));
        // Starts like a PDF but has nothing after its header, for the row where an unreadable PDF
        // fails and the rest is still written.
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("broken.pdf")), "%PDF-1.4 and nothing more\n"));

        // A list file as the desktop program exports it: two mixing entries.
        MergeFileList list;
        // The same two methods as the "two mixes" data row, so the list-file rows expect the same
        // interleaving A 1, A 2, B 1, A 3, A 4, B 2, B 3.
        for (const auto& [name, method] : {std::pair{"a.pdf", "Mix every:2"}, std::pair{"b.pdf", "Mix every:1"}}) {
            MergeFileItem item;
            item.FilePath = path(QLatin1String(name));
            item.FileName = QLatin1String(name);
            item.Accessible = true;
            QVERIFY(parseMergeMethod(QLatin1String(method), item.Method));
            list.append(item);
        }
        // A list with no entries, for the "nothing to merge" row with exit status 2.
        QVERIFY(saveList(path(QStringLiteral("mixed.lis")), list));
        QVERIFY(saveList(path(QStringLiteral("empty.lis")), MergeFileList()));

        // Pads odd-page documents with a blank page, which the padding row expects as an empty
        // text after O 3.
        MergeOptions blank;
        blank.padOddDocuments = true;
        blank.paddingType = PaddingKind::BlankPage;
        QVERIFY(blank.save(path(QStringLiteral("pad-blank.ini"))));
        // Copied from blank, so padOddDocuments stays on and only the padding kind and its file
        // change.
        MergeOptions fromPdf = blank;
        fromPdf.paddingType = PaddingKind::PdfFile;
        fromPdf.paddingFile = path(QStringLiteral("pad.pdf"));
        QVERIFY(fromPdf.save(path(QStringLiteral("pad-pdf.ini"))));
        // Page numbers in a font face that does not exist. The merge still writes the output, but
        // exits with status 3 and reports that page numbers were not added.
        MergeOptions badFont;
        badFont.addPageNumbers = true;
        badFont.isStandardFont = true;
        badFont.numberFont = QStringLiteral("No Such Face");
        QVERIFY(badFont.save(path(QStringLiteral("bad-font.ini"))));
        // Read only by the picturePages row where a Range:3 method still yields just the first
        // image.
        MergeOptions firstImage;
        firstImage.firstTiffImageOnly = true;
        QVERIFY(firstImage.save(path(QStringLiteral("first-image.ini"))));
        // Turns on the contents page that contentsPageFromTheOptionsFile looks for.
        MergeOptions contents;
        contents.addContentsPage = true;
        QVERIFY(contents.save(path(QStringLiteral("contents.ini"))));
    }

    // The pages of multi-page pictures as the plan lists them ("entry page") and as the merge writes them (page
    // widths in points: the scan's pages are 30, 60 and 90 points wide, a page of c.pdf 595).
    void picturePages_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("plan");
        QTest::addColumn<QList<int>>("widths");

        QTest::newRow("every page of a scan")
            << QStringList{"scan.tiff"} << QStringList{"0 1", "0 2", "0 3"} << QList<int>{30, 60, 90};
        // Range:-1,2 names the last page and page 2. The widths come out in page order, 60 then
        // 90, just as Range:5-3,3,9 of ten.pdf gives 3, 4, 5, 9.
        QTest::newRow("a range of it") << QStringList{"--method", "Range:-1,2", "scan.tiff"}
                                       << QStringList{"0 2", "0 3"} << QList<int>{60, 90};
        // Mix every:1 takes one page from each entry in turn. c.pdf runs out after two pages, so
        // the scan's third page comes last on its own.
        QTest::newRow("mixed with a document")
            << QStringList{"--method", "Mix every:1", "scan.tiff", "c.pdf"}
            << QStringList{"0 1", "1 1", "0 2", "1 2", "0 3"} << QList<int>{30, 595, 60, 595, 90};
        QTest::newRow("its reduced-size preview is no page")
            << QStringList{"previewed.tiff"} << QStringList{"0 1", "0 2", "0 3"} << QList<int>{30, 60, 90};
        // The method asks for page 3, but the option limits the scan to its first image, so only
        // the 30-point page is planned and written.
        QTest::newRow("only the first image when asked")
            << QStringList{"--options", "first-image.ini", "--method", "Range:3", "scan.tiff"} << QStringList{"0 1"}
            << QList<int>{30};
        QTest::newRow("an animated gif is one page")
            << QStringList{"moving.gif"} << QStringList{"0 1"} << QList<int>{30};
    }

    void picturePages()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, plan);
        QFETCH(QList<int>, widths);

        // Runs in m_dir so that the bare fixture names in the arguments resolve.
        const clitest::CliRun planned = runCli(QStringList{QStringLiteral("plan")} + arguments, m_dir.path());
        QVERIFY2(planned.finished && planned.exitCode == 0, qPrintable(planned.err));
        QCOMPARE(planned.outLines(), plan);

        // The data tag with spaces turned into dashes names a folder of its own for each row.
        const QString output =
            freshFolder(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')) + QStringLiteral("/merged.pdf");
        const clitest::CliRun merge =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + arguments, m_dir.path());
        QVERIFY2(merge.finished && merge.exitCode == 0, qPrintable(merge.out + merge.err));
        // Every line on standard output must be a success result; any failed entry fails the row
        // and shows its line.
        for (const QString& line : merge.outLines())
            QVERIFY2(line.endsWith(QLatin1String("\tMerged OK")), qPrintable(line));
        QList<int> written;
        QPDF pdf;
        // encodeName gives the path in the file system's encoding, so qpdf can open it.
        pdf.processFile(QFile::encodeName(output).constData());
        for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
            // Width is urx minus llx, truncated to an int, so a box running from 0 to 595.0 counts
            // as 595.
            written.append(int(box.urx - box.llx));
        }
        QCOMPARE(written, widths);
        QVERIFY(testsupport::qpdfCheckClean(output));
    }

    // The plan and the merged output, for the same arguments, against the pages each list must give. The pages
    // are named by their labels; "entries" gives the label of each list entry's pages ("" for a picture).
    void planAndMergeAgree_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("whole documents") << QStringList{"a.pdf", "b.pdf"} << QStringList{"A", "B"}
                                         << QStringList{"A 1", "A 2", "A 3", "A 4", "B 1", "B 2", "B 3"};
        // Trace: A gives two pages, then B gives one, and so on until both mixes run out (A 1, A
        // 2, B 1, A 3, A 4, B 2, B 3). Only then does the Whole entry c.pdf follow.
        QTest::newRow("two mixes, then a whole document waits for them")
            << QStringList{"--method", "Mix every:2", "a.pdf", "--method", "Mix every:1",
                           "b.pdf",    "--method",    "Whole", "c.pdf"}
            << QStringList{"A", "B", "C"} << QStringList{"A 1", "A 2", "B 1", "A 3", "A 4", "B 2", "B 3", "C 1", "C 2"};
        // Negative numbers count from the end, so -1 of ten pages is page 10. The output still
        // comes in page order: T 1, T 10.
        QTest::newRow("range from the end and the start")
            << QStringList{"--method", "Range:-1,1", "ten.pdf"} << QStringList{"T"} << QStringList{"T 1", "T 10"};
        QTest::newRow("range backwards with repeats") << QStringList{"--method=Range:5-3,3,9", "ten.pdf"}
                                                      << QStringList{"T"} << QStringList{"T 3", "T 4", "T 5", "T 9"};
        // With one file, mixing in reverse in turns of two is a plain reversal: 5, 4, 3, 2, 1.
        QTest::newRow("reverse mix") << QStringList{"--method", "Reverse mix every:2", "five.pdf"} << QStringList{"F"}
                                     << QStringList{"F 5", "F 4", "F 3", "F 2", "F 1"};
        // With "-Reverse page", turns of two are taken from the end, (4 5), (2 3), (1), and each
        // turn keeps its own page order.
        QTest::newRow("reverse mix keeping each turn in order")
            << QStringList{"--method", "Reverse mix every:2-Reverse page", "five.pdf"} << QStringList{"F"}
            << QStringList{"F 4", "F 5", "F 2", "F 3", "F 1"};
        // The Repeat entry's single page is placed again after each turn of the two mixes: C 1, R
        // 1, C 1, then C 2, R 1, C 2.
        QTest::newRow("repeat between two mixes")
            << QStringList{"--method", "Mix every:1", "c.pdf",       "--method", "Repeat",
                           "r.pdf",    "--method",    "Mix every:1", "c.pdf"}
            << QStringList{"C", "R", "C"} << QStringList{"C 1", "R 1", "C 1", "C 2", "R 1", "C 2"};
        // After c.pdf runs out, the Repeat entry does not hold the Whole entry back for ever;
        // b.pdf follows after the second R 1.
        QTest::newRow("whole after a repeat does not wait for ever")
            << QStringList{"--method", "Mix every:1", "c.pdf", "--method", "Repeat",
                           "r.pdf",    "--method",    "Whole", "b.pdf"}
            << QStringList{"C", "R", "B"} << QStringList{"C 1", "R 1", "C 2", "R 1", "B 1", "B 2", "B 3"};
        // a.pdf comes whole, then Range:2 applies to both b.pdf and c.pdf, giving B 2 and C 2.
        QTest::newRow("method stays in force for later inputs")
            << QStringList{"a.pdf", "--method", "Range:2", "b.pdf", "c.pdf"} << QStringList{"A", "B", "C"}
            << QStringList{"A 1", "A 2", "A 3", "A 4", "B 2", "C 2"};
        QTest::newRow("picture between documents") << QStringList{"c.pdf", "pic.jpg", "r.pdf"}
                                                   << QStringList{"C", "", "R"} << QStringList{"C 1", "C 2", "", "R 1"};
        // The list file's entries take its place among the inputs, and c.pdf after it is a third
        // entry.
        QTest::newRow("list file, then an input after it")
            << QStringList{"--list", "mixed.lis", "c.pdf"} << QStringList{"A", "B", "C"}
            << QStringList{"A 1", "A 2", "B 1", "A 3", "A 4", "B 2", "B 3", "C 1", "C 2"};
        // With the list file after r.pdf, r.pdf is entry 0 and the list's entries are 1 and 2.
        QTest::newRow("input, then a list file")
            << QStringList{"r.pdf", "--list=mixed.lis"} << QStringList{"R", "A", "B"}
            << QStringList{"R 1", "A 1", "A 2", "B 1", "A 3", "A 4", "B 2", "B 3"};
        QTest::newRow("blank padding after an odd document")
            << QStringList{"--options", "pad-blank.ini", "odd.pdf", "c.pdf"} << QStringList{"O", "C"}
            << QStringList{"O 1", "O 2", "O 3", "", "C 1", "C 2"};
        // odd.pdf has three pages, and the padding brings in both pages of pad.pdf, which read
        // "Pad 1" and "Pad 2".
        QTest::newRow("padding with the pages of a document")
            << QStringList{"--options", "pad-pdf.ini", "odd.pdf"} << QStringList{"O"}
            << QStringList{"O 1", "O 2", "O 3", "Pad 1", "Pad 2"};
        // A password holds for the inputs after it, so an empty one is given before r.pdf to clear
        // it.
        QTest::newRow("password opens a protected input")
            << QStringList{"--password", "secret", "locked.pdf", "--password", "", "r.pdf"} << QStringList{"L", "R"}
            << QStringList{"L 1", "L 2", "R 1"};
        // Naming one file twice gives two entries, each with all of its pages.
        QTest::newRow("same file twice") << QStringList{"c.pdf", "c.pdf"} << QStringList{"C", "C"}
                                         << QStringList{"C 1", "C 2", "C 1", "C 2"};
    }

    void planAndMergeAgree()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);

        const clitest::CliRun plan = runCli(QStringList{QStringLiteral("plan")} + arguments, m_dir.path());
        QVERIFY2(plan.finished && plan.exitCode == 0, qPrintable(plan.err));
        QList<PlannedPage> planned;
        // On failure the raw output is shown, so a plan that is not in the "entry page" form can
        // be seen as it was printed.
        QVERIFY2(parsePlan(plan.out, planned), qPrintable(QStringLiteral("not a plan:\n") + plan.out));
        QStringList plannedLabels;
        // The plan's rows are turned into labels through "entries", so that plan and merge are
        // judged against the same expected list.
        for (const PlannedPage& page : planned)
            plannedLabels.append(labelOf(entries, page));
        QCOMPARE(plannedLabels, expected);

        const QString output =
            freshFolder(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')) + QStringLiteral("/merged.pdf");
        const clitest::CliRun merge =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + arguments, m_dir.path());
        // Checked apart from the exit status, so a run that never finished is reported with its
        // standard error alone.
        QVERIFY2(merge.finished, qPrintable(merge.err));
        QVERIFY2(merge.exitCode == 0, qPrintable(merge.out + merge.err));
        // Spaces are removed on both sides, while a picture's "" stays empty and must line up with
        // the same position.
        QCOMPARE(withoutBlanks(testsupport::allPageTexts(output)), withoutBlanks(expected));

        // One result line per list entry, in list order.
        const QStringList lines = merge.outLines();
        // Result lines count entries, not pages: "picture between documents" writes four pages but
        // prints three lines.
        QCOMPARE(lines.size(), entries.size());
        for (const QString& line : lines)
            QVERIFY2(line.endsWith(QLatin1String("\tMerged OK")), qPrintable(line));
        // Nothing but results on standard output, no progress drawn into a pipe.
        QVERIFY(!merge.err.contains(QLatin1Char('\r')));
    }

    // What ./run.sh merges without a display: the bundled list file, which names its files relative to itself,
    // and a picture, from another folder.
    void bundledExamples()
    {
        // VELLUMO_SOURCE_DIR is a string literal joined to "/examples" at compile time.
        const QString examples = QStringLiteral(VELLUMO_SOURCE_DIR "/examples");
        const QString folder = freshFolder(QStringLiteral("examples"));
        const QString output = folder + QStringLiteral("/report.pdf");
        // The working directory is the fresh folder and not the examples folder, so the names
        // inside report.lis only resolve if they are taken relative to the list file.
        const clitest::CliRun run =
            runCli({QStringLiteral("merge"), QStringLiteral("-o"), output, QStringLiteral("--list"),
                    examples + QStringLiteral("/report.lis"), examples + QStringLiteral("/sketch.bmp")},
                   folder);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.out + run.err));
        QStringList headings;
        // Keeps each page's first line, trimmed. Pages with no text, such as the picture last of
        // all, give "".
        for (const QString& text : testsupport::allPageTexts(output))
            headings.append(text.section(QLatin1Char('\n'), 0, 0).trimmed());
        QCOMPARE(headings, (QStringList{"Field trip report", "Page 1", "Page 2", "Page 3", "Page 4", "Page 5", "Page 6",
                                        "", "Appendix A", "Appendix B", "Appendix E", ""}));
    }

    // A plan of a list with a locked entry would not be the merge's: it is refused the same way.
    void planRefusesLockedInputs()
    {
        // Two inputs, of which only the second is locked; the whole plan is still refused.
        const clitest::CliRun run =
            runCli({QStringLiteral("plan"), QStringLiteral("c.pdf"), QStringLiteral("locked.pdf")}, m_dir.path());
        QVERIFY(run.finished);
        // Status 2, as when a merge is refused, and nothing on standard output: no partial plan is
        // printed.
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(QLatin1String("locked.pdf: This file is locked")), qPrintable(run.err));
    }

    // The contents page asked for in an options file: first in the plan, first in the output, listing each input
    // with the page it starts on.
    void contentsPageFromTheOptionsFile()
    {
        const QStringList arguments{QStringLiteral("--options"), QStringLiteral("contents.ini"),
                                    QStringLiteral("c.pdf"), QStringLiteral("r.pdf")};
        const clitest::CliRun plan = runCli(QStringList{QStringLiteral("plan")} + arguments, m_dir.path());
        QVERIFY2(plan.finished && plan.exitCode == 0, qPrintable(plan.err));
        // "-4 1" is the contents page, placed ahead of entry 0 (c.pdf, two pages) and entry 1
        // (r.pdf).
        QCOMPARE(plan.outLines(), (QStringList{"-4 1", "0 1", "0 2", "1 1"}));

        const QString output = freshFolder(QStringLiteral("contents")) + QStringLiteral("/merged.pdf");
        const clitest::CliRun merge =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + arguments, m_dir.path());
        QVERIFY2(merge.finished && merge.exitCode == 0, qPrintable(merge.out + merge.err));
        QStringList texts = testsupport::allPageTexts(output);
        for (QString& text : texts)
            text = text.simplified().remove(QLatin1Char(' '));
        QCOMPARE(texts, (QStringList{"Contentsc.pdf2r.pdf4", "C1", "C2", "R1"}));
    }

    // The files' own bookmarks as an options file written by hand asks for them: kept when it does not mention
    // them (files from before the option), left out when it turns them off, nested under the files' bookmarks.
    void filesOwnBookmarksFromTheOptionsFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("outline");
        // The options file's raw text is written as given. This row mentions only Bookmark=0, so
        // the outline holds outlined.pdf's own entries with their nesting.
        QTest::newRow("not mentioned") << QByteArray("[BookMark]\nBookmark=0\n")
                                       << QStringList{"Intro -> page 1 at 700", "  Details -> page 2 at 700"};
        QTest::newRow("turned off") << QByteArray("[BookMark]\nKeep bookmarks of the files=0\n") << QStringList();
        // Here every file gets a bookmark named without its extension, and outlined.pdf's own
        // entries nest under "outlined". c.pdf's bookmark points at page 4 because outlined.pdf
        // has three pages.
        QTest::newRow("under the files' bookmarks")
            << QByteArray("[BookMark]\nBookmark=1\nPDF file with no bookmark=1\nRemove PDF Extension Name=1\n"
                          "Keep bookmarks of the files=1\n")
            << QStringList{"outlined -> page 1 at 842", "  Intro -> page 1 at 700", "    Details -> page 2 at 700",
                           "c -> page 4 at 842"};
    }
    void filesOwnBookmarksFromTheOptionsFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, outline);
        const QString folder = freshFolder(QStringLiteral("own-bookmarks"));
        // Written into the row's own folder so each row gets an outlined.pdf of its own.
        QVERIFY(testsupport::writeOutlinedPdf(folder + QStringLiteral("/outlined.pdf"), 3,
                                              {{QStringLiteral("Intro"), 0, 1}, {QStringLiteral("Details"), 1, 2}}));
        QVERIFY(testsupport::writeBytes(folder + QStringLiteral("/options.ini"), ini));
        const QString output = folder + QStringLiteral("/merged.pdf");
        // Both inputs and the options file are given as absolute paths, so the working directory
        // only matters to the tool itself.
        const clitest::CliRun merge = runCli({QStringLiteral("merge"), QStringLiteral("-o"), output,
                                              QStringLiteral("--options"), folder + QStringLiteral("/options.ini"),
                                              folder + QStringLiteral("/outlined.pdf"), path(QStringLiteral("c.pdf"))},
                                             m_dir.path());
        QVERIFY2(merge.finished && merge.exitCode == 0, qPrintable(merge.out + merge.err));
        QPDF pdf;
        pdf.processFile(output.toLocal8Bit().constData());
        QCOMPARE(testsupport::outlineSummary(pdf), outline);
    }

    // Exit statuses and what is left on disk, with the result line of each entry.
    void exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("results"); // the text after the tab of each result line
        QTest::addColumn<QString>("errorText");   // a text standard error must hold

        // Status 0 means every entry merged, 3 means the output was written but something failed,
        // and 2 means nothing was written.
        QTest::newRow("all merged") << QStringList{"c.pdf", "pic.jpg"} << 0 << true
                                    << QStringList{"Merged OK", "Merged OK"} << QString("wrote");
        QTest::newRow("a picture fails, the rest is written")
            << QStringList{"c.pdf", "bad.jpg", "r.pdf"} << 3 << true
            << QStringList{"Merged OK", "Merged failed! Error code :101 (not a PDF, JPEG, PNG, GIF, BMP or TIFF file)",
                           "Merged OK"}
            << QString("wrote");
        QTest::newRow("an unreadable pdf fails, the rest is written")
            << QStringList{"broken.pdf", "r.pdf"} << 3 << true
            << QStringList{"Merged failed! Error code :101 (unable to find trailer dictionary while recovering damaged "
                           "file)",
                           "Merged OK"}
            << QString("wrote");
        QTest::newRow("an option cannot be applied")
            << QStringList{"--options", "bad-font.ini", "r.pdf"} << 3 << true << QStringList{"Merged OK"}
            << QString("Page numbers were not added");
        QTest::newRow("nothing could be added")
            << QStringList{"bad.jpg"} << 2 << false
            << QStringList{"Merged failed! Error code :101 (not a PDF, JPEG, PNG, GIF, BMP or TIFF file)"} << QString();
        // c.pdf is readable, but the locked input refuses the whole run before any entry is
        // merged: no result lines and no output.
        QTest::newRow("locked input is refused by name")
            << QStringList{"c.pdf", "locked.pdf"} << 2 << false << QStringList{}
            << QString("locked.pdf: This file is locked.");
        QTest::newRow("wrong password is refused") << QStringList{"--password", "guess", "locked.pdf"} << 2 << false
                                                   << QStringList{} << QString("This file is locked");
        // A list with no entries counts as "nothing to merge", status 2.
        QTest::newRow("empty list file") << QStringList{"--list", "empty.lis"} << 2 << false << QStringList{}
                                         << QString("nothing to merge");
    }

    void exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, written);
        QFETCH(QStringList, results);
        QFETCH(QString, errorText);

        // One folder per row, so the count of entries below only sees this row's files.
        const QString folder = freshFolder(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
        const QString output = folder + QStringLiteral("/merged.pdf");
        const clitest::CliRun run =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + arguments, m_dir.path());
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
        QCOMPARE(QFileInfo::exists(output), written);
        // Nothing else is ever left in the output's folder: no temporary file, whatever the outcome.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                 written ? 1 : 0);
        QStringList texts;
        for (const QString& line : run.outLines())
            texts.append(line.section(QLatin1Char('\t'), 1));
        QCOMPARE(texts, results);
        // An empty errorText is contained in any text, so rows that give none do not check
        // standard error.
        QVERIFY2(run.err.contains(errorText), qPrintable(run.err));
        if (written)
            QVERIFY(testsupport::qpdfCheckClean(output));
    }

    // Help goes to standard output and is not taken for an input, wherever it stands.
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        // --help after an input and before an input alike must print usage rather than be taken
        // for a file name.
        QTest::newRow("merge") << QStringList{"merge", "a.pdf", "--help"}
                               << QString("Usage: vellumo-cli merge -o OUTPUT");
        QTest::newRow("plan") << QStringList{"plan", "-h"} << QString("Usage: vellumo-cli plan");
        QTest::newRow("info") << QStringList{"info", "--help", "a.pdf"} << QString("Usage: vellumo-cli info");
    }

    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        const QString folder = freshFolder(QStringLiteral("help"));
        // Run in an empty folder so the last check can prove nothing was written.
        const clitest::CliRun run = runCli(arguments, folder);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.startsWith(usage), qPrintable(run.out));
        QVERIFY(run.err.isEmpty());
        QVERIFY(QDir(folder).isEmpty());
    }

    // Mistakes in the arguments are reported before anything is probed or written.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("errorText");

        // Argument mistakes exit with status 1, apart from the 2 and 3 of merges that were
        // attempted.
        QTest::newRow("merge without output") << QStringList{"merge", "a.pdf"} << QString("-o OUTPUT");
        QTest::newRow("output without its name") << QStringList{"merge", "a.pdf", "-o"} << QString("-o needs a value");
        QTest::newRow("no inputs") << QStringList{"merge", "-o", "x.pdf"} << QString("no inputs");
        QTest::newRow("output twice") << QStringList{"merge", "-o", "x.pdf", "--output", "y.pdf", "a.pdf"}
                                      << QString("twice");
        QTest::newRow("plan takes no output")
            << QStringList{"plan", "-o", "x.pdf", "a.pdf"} << QString("plan writes no output file");
        QTest::newRow("unknown option") << QStringList{"merge", "-o", "x.pdf", "--reverse", "a.pdf"}
                                        << QString("unknown option --reverse");
        QTest::newRow("missing options file")
            << QStringList{"merge", "-o", "x.pdf", "--options", "nowhere.ini", "a.pdf"} << QString("nowhere.ini");
        QTest::newRow("missing list file") << QStringList{"plan", "--list", "nowhere.lis"} << QString("nowhere.lis");
        // Methods must match exactly: wrong case, a zero count, text after the count, and ranges
        // with empty or wrongly separated parts are all refused.
        const char* badMethods[] = {"Mixed",
                                    "whole",
                                    "Mix every:0",
                                    "Mix every:",
                                    "Mix every:2 pages",
                                    "Range:1-,3",
                                    "Range:1;3",
                                    "Range:,5",
                                    "N/A",
                                    "Reverse mix every:0",
                                    "Reverse mix every:1-reverse page",
                                    "Repeat twice"};
        // addRow puts the method into the row's name, and the error message must quote the method
        // it rejects.
        for (const char* method : badMethods)
            QTest::addRow("bad method \"%s\"", method)
                << QStringList{"merge", "-o", "x.pdf", "--method", QString::fromLatin1(method), "a.pdf"}
                << QString::fromLatin1(method);
        // plan checks methods the same way, and its message quotes the method.
        QTest::newRow("bad method in plan") << QStringList{"plan", "--method", "Mix", "a.pdf"} << QString("\"Mix\"");
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, errorText);
        const QString folder = freshFolder(QStringLiteral("usage"));
        const clitest::CliRun run = runCli(arguments, folder);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains(errorText), qPrintable(run.err));
        QVERIFY(QDir(folder).isEmpty());
    }

    void outputName_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("written");
        // ".pdf" is added unless the name already ends in it in any case, so "joined.txt" becomes
        // "joined.txt.pdf".
        QTest::newRow("no extension") << "joined" << "joined.pdf";
        QTest::newRow("upper-case extension kept") << "joined.PDF" << "joined.PDF";
        QTest::newRow("other extension") << "joined.txt" << "joined.txt.pdf";
    }

    void outputName()
    {
        QFETCH(QString, given);
        QFETCH(QString, written);
        const QString folder = freshFolder(QStringLiteral("name"));
        // The output name is relative to the fresh folder; the input is given as an absolute path.
        const clitest::CliRun run =
            runCli({QStringLiteral("merge"), QStringLiteral("-o"), given, path(QStringLiteral("r.pdf"))}, folder);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));
        // Only files are listed, hidden ones included, so the folder must hold exactly one file,
        // named as expected.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    }

    // Where the output cannot go, nothing is written and nothing is left behind.
    void outputCannotBeWritten_data()
    {
        QTest::addColumn<QString>("output"); // relative to a fresh folder
        // The parent folder "missing" is never created, so the output cannot be opened.
        QTest::newRow("folder missing") << "missing/merged.pdf";
        QTest::newRow("output is a folder") << "taken.pdf";
    }

    void outputCannotBeWritten()
    {
        QFETCH(QString, output);
        const QString folder = freshFolder(QStringLiteral("unwritable"));
        // Made for both rows, so the missing-folder row also checks that this directory is left
        // alone.
        QVERIFY(QDir(folder).mkdir(QStringLiteral("taken.pdf")));
        const clitest::CliRun run =
            runCli({QStringLiteral("merge"), QStringLiteral("-o"), output, path(QStringLiteral("r.pdf"))}, folder);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 2, qPrintable(run.err));
        // "wrote" appears on standard error only when an output was written (see exitStatus), so
        // it must be absent here.
        QVERIFY(!run.err.contains(QLatin1String("wrote")));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("taken.pdf")});
        // A directory already sitting at the output's name is neither replaced nor filled.
        QVERIFY(QDir(folder + QStringLiteral("/taken.pdf")).isEmpty());
    }

    // The output may be one of the inputs: the inputs are read before it is replaced.
    void outputIsAnInput()
    {
        const QString folder = freshFolder(QStringLiteral("in-place"));
        const QString target = folder + QStringLiteral("/book.pdf");
        QVERIFY(QFile::copy(path(QStringLiteral("c.pdf")), target));
        // No working directory is given; every path is absolute. The target is both the output and
        // the first and last input.
        const clitest::CliRun run = runCli(
            {QStringLiteral("merge"), QStringLiteral("-o"), target, target, path(QStringLiteral("r.pdf")), target});
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));
        // Both readings of book.pdf give its old pages C 1 and C 2, so the inputs were read before
        // the file was replaced.
        QCOMPARE(withoutBlanks(testsupport::allPageTexts(target)), (QStringList{"C1", "C2", "R1", "C1", "C2"}));
        // Only book.pdf remains, with no temporary file beside it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
    }

    // On a terminal the merge draws its progress on standard error; Ctrl-C there stops it at the next safe point
    // and leaves neither output nor temporary file.
    void interruptOnTerminal()
    {
        // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling
        // terminal.
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        const QByteArray slaveName = ptsname(master);
        // Gives the terminal a size, 100 columns by 30 rows, so a query of its size has an answer.
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 30;
        ioctl(master, TIOCSWINSZ, &size);

        // Enough work that the merge is still running long after its first page: the same one-page document
        // many times over.
        const QString folder = freshFolder(QStringLiteral("interrupt"));
        const QString output = folder + QStringLiteral("/merged.pdf");
        QStringList arguments{QStringLiteral("merge"), QStringLiteral("-o"), output};
        // 8000 entries; the end of the test expects one result line for each.
        for (int i = 0; i < 8000; ++i)
            arguments.append(path(QStringLiteral("r.pdf")));

        QProcess process;
        // Runs in the child before the tool starts: only standard error is moved onto the
        // terminal, while standard output stays the pipe that QProcess reads.
        process.setChildProcessModifier([slaveName] {
            const int slave = ::open(slaveName.constData(), O_RDWR | O_NOCTTY);
            if (slave >= 0) {
                ::dup2(slave, STDERR_FILENO);
                ::close(slave);
            }
        });
        process.start(QStringLiteral(VELLUMO_CLI_PATH), arguments);
        QVERIFY(process.waitForStarted());

        // Read the terminal until the worker shows its first merged page.
        QByteArray terminal;
        // Waits up to timeoutMs for the terminal to become readable, then reads at most 4096 bytes
        // once. A timeout adds nothing.
        const auto readTerminal = [&](int timeoutMs) {
            pollfd fd{master, POLLIN, 0};
            if (::poll(&fd, 1, timeoutMs) > 0 && (fd.revents & POLLIN)) {
                char buffer[4096];
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got > 0)
                    terminal.append(buffer, got);
            }
        };
        // One 120-second budget shared by the wait for progress and the wait for the stop.
        QDeadlineTimer deadline(120000);
        // Also stops when the process ends, so an early exit fails at once with the last 500 bytes
        // of the terminal in the message.
        while (!terminal.contains("Merging file page: ") && !deadline.hasExpired() &&
               process.state() == QProcess::Running)
            readTerminal(100);
        QVERIFY2(terminal.contains("Merging file page: "), terminal.right(500).constData());
        // A carriage return and a percent sign show that progress is redrawn in place on the
        // terminal.
        QVERIFY(terminal.contains('\r'));
        QVERIFY(terminal.contains("%"));

        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        // The terminal keeps being drained while waiting, so the child's writes to standard error
        // are not held up by a full terminal buffer.
        while (process.state() == QProcess::Running && !deadline.hasExpired()) {
            readTerminal(50);
            process.waitForFinished(10);
        }
        // One last read for whatever was written just before the process ended.
        readTerminal(200);
        ::close(master);

        // A normal exit with status 2 shows that the tool handled SIGINT and stopped on its own
        // instead of being killed by it.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY2(terminal.contains("Merge stopped."), terminal.right(500).constData());
        // Neither the output nor a temporary file is left in the folder.
        QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        // Nothing was written: entries taken before the stop and those never reached alike say they were not merged.
        const QStringList lines =
            QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Every one of the 8000 entries gets a line, including those the merge never reached.
        QCOMPARE(lines.size(), 8000);
        QVERIFY(lines.constFirst().endsWith(QLatin1String("\tNot merged: the merge was stopped")));
        QVERIFY(lines.constLast().endsWith(QLatin1String("\tNot merged: the merge was stopped")));
    }
};

// Runs the tests without a GUI application object, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
