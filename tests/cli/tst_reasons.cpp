// Every page asked for is in the output, or the command says which entry or option was lost and why.

#include "clirunner.h"

#include "options/mergeoptions.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using clitest::runCli;

namespace {

// A page object showing `label` in Helvetica, and its content stream: objects `first` and `first + 1`.
QList<QByteArray> labelledPage(int first, const QByteArray& label)
{
    const QByteArray content = "BT /F1 24 Tf 20 250 Td (" + label + ") Tj ET";
    return {"<< /Type /Page /MediaBox [0 0 300 300] /Resources << /Font << /F1 2 0 R >> >> /Contents " +
                QByteArray::number(first + 1) + " 0 R >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream"};
}

// A GIF whose header claims more than the first frame's data can hold: 65535 x 1321 pixels.
QByteArray oversizedGif()
{
    QByteArray gif("GIF89a");
    gif += QByteArray::fromHex("ffff2905"); // screen 65535 x 1321
    gif += QByteArray::fromHex("800000");   // a global colour table of two entries
    gif += QByteArray::fromHex("000000ffffff");
    gif += QByteArray::fromHex("2c00000000ffff2905"); // the frame covers the screen
    gif += QByteArray::fromHex("00");                 // no local colour table
    gif += QByteArray::fromHex("0202") + QByteArray::fromHex("4c01") + QByteArray::fromHex("00");
    gif += ';';
    return gif;
}

// Takes the list by value and strips every space from each entry, so extracted text such as "N 1"
// compares equal to "N1" whatever spacing the text extractor puts between glyphs.
QStringList withoutBlanks(QStringList texts)
{
    for (QString& text : texts)
        text.remove(QLatin1Char(' '));
    return texts;
}

} // namespace

// All fixtures live in one temporary folder that initTestCase creates and every row shares. Each
// run of the command line uses that folder as its working directory, so bare names in the data
// rows resolve inside it.
class TestReasons : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Absolute name inside the shared folder. Rows pass bare names because the command line runs
    // there, but text that the command echoes back, such as the padding file's name in a warning,
    // must be compared using this absolute form.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Writes every fixture once, before any row runs. After that, rows only read them, except
    // out.pdf, which merge() deletes each time, and the copy and folder that info() makes.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Ten pages, so the range 11-20 falls wholly past the end. odd.pdf has three pages, so
        // padding to even sheets is needed. c.pdf's two pages are what most rows expect to find in
        // the output.
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("ten.pdf")), 10, QStringLiteral("T")));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("c.pdf")), 2, QStringLiteral("C")));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("odd.pdf")), 3, QStringLiteral("O")));

        // The catalog lost its page tree; the three pages are still in the file.
        QList<QByteArray> objects{"<< /Type /Catalog >>", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
        // objects.size() + 1 is the 1-based number of the next object. The catalog is 1 and the
        // font is 2, matching /F1 2 0 R. The pages therefore come out as 3 with stream 4, then 5
        // with stream 6, then 7 with stream 8.
        for (const QByteArray& label : {QByteArray("N 1"), QByteArray("N 2"), QByteArray("N 3")})
            objects += labelledPage(int(objects.size()) + 1, label);
        QVERIFY(testsupport::writeRawPdf(path(QStringLiteral("notree.pdf")), objects));

        // Public-key security: no password opens it.
        QVERIFY(testsupport::writeRawPdf(
            path(QStringLiteral("certificate.pdf")),
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
             "<< /Filter /Adobe.PubSec /SubFilter /adbe.pkcs7.s5 /V 4 /R 4 /Length 128 /Recipients [<3000>] >>"},
            "/Encrypt 3 0 R /ID [<00112233445566778899aabbccddeeff> <00112233445566778899aabbccddeeff>]"));

        // Opened by no password the tests supply. It serves both as a plain locked input and as
        // the padding file in pad-locked.ini, where no password is given.
        testsupport::PdfSpec locked;
        locked.pages.resize(1);
        locked.pages[0].text = QStringLiteral("L 1");
        locked.userPassword = QStringLiteral("secret");
        locked.ownerPassword = QStringLiteral("owner"); // an empty one would open it
        QVERIFY(testsupport::writePdf(path(QStringLiteral("locked.pdf")), locked));

        // Only a permissions password: it opens without any password.
        testsupport::FixtureSpec ownerOnly;
        // AES-256 with only an owner password, so the empty user password opens it. The rows check
        // that a wrong --password does not stop the file from being read.
        ownerOnly.pages = 2;
        ownerOnly.cipher = testsupport::Cipher::Aes256;
        ownerOnly.ownerPassword = "owner";
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("owner-only.pdf")), ownerOnly));

        QFile gif(path(QStringLiteral("big.gif")));
        // Checks only that some bytes were written, not that the whole GIF was.
        QVERIFY(gif.open(QIODevice::WriteOnly) && gif.write(oversizedGif()) > 0);
        gif.close();

        // Asks for padding of odd documents from a PDF file that is never created. With odd.pdf,
        // padding is due but cannot happen.
        MergeOptions padMissing;
        padMissing.padOddDocuments = true;
        padMissing.paddingType = PaddingKind::PdfFile;
        padMissing.paddingFile = path(QStringLiteral("no-such-padding.pdf"));
        QVERIFY(padMissing.save(path(QStringLiteral("pad-missing.ini"))));
        // Copied first, so pad-locked.ini differs from pad-missing.ini only in its padding file.
        MergeOptions padLocked = padMissing;
        padLocked.paddingFile = path(QStringLiteral("locked.pdf"));
        QVERIFY(padLocked.save(path(QStringLiteral("pad-locked.ini"))));
        // Each of these counts is expected to have no layout. The names come out as sheet0.ini,
        // sheet5.ini and sheet-1.ini, matching the --options arguments in merge_data.
        for (const int perSheet : {0, 5, -1}) {
            MergeOptions layout;
            layout.layoutType = LayoutMode::SeveralPerSheet;
            layout.pagesPerSheet = perSheet;
            QVERIFY(layout.save(path(QStringLiteral("sheet%1.ini").arg(perSheet))));
        }
        MergeOptions cyrillic;
        cyrillic.addSecurity = true;
        cyrillic.requireOpenPassword = true;
        // A non-ASCII open password, passed through the options file. The merge row then reads the
        // output back with the same string.
        cyrillic.openPassword = QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");
        QVERIFY(cyrillic.save(path(QStringLiteral("cyrillic.ini"))));
        // Written by hand instead of through MergeOptions::save, so the keys carry wording the
        // loader does not know. The matching row expects the loader to name the unknown key as
        // group/key and carry on.
        QFile misspelled(path(QStringLiteral("misspelled.ini")));
        QVERIFY(misspelled.open(QIODevice::WriteOnly));
        misspelled.write("[Security]\nAdding Security=1\nRequire a password to open the document=1\n");
        misspelled.close();

        // Named .lis so that it reaches the --list path. Opening it for reading would block until
        // a writer appeared, so the command must refuse it by type.
        QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.lis"))).constData(), 0600) == 0);
        QFile big(path(QStringLiteral("big.lis")));
        // 257 MB is one more than the 256 MB limit that the oversized-list row expects to be
        // reported.
        QVERIFY(big.open(QIODevice::WriteOnly) && big.resize(qint64(257) * 1024 * 1024)); // sparse: no disk used
    }

    // Each case: the merge's exit status, what it says of each entry and on standard error, and the pages the
    // output really holds (read back with `password`).
    void merge_data()
    {
        // Fetched in merge() under these names. An empty password means the output is read back
        // without one.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("results"); // each result line must start with its text
        QTest::addColumn<QString>("errorText");   // standard error must hold it
        QTest::addColumn<QStringList>("pages");   // the output's page texts; none when nothing is written
        QTest::addColumn<QString>("password");

        // The pages of c.pdf. These are the whole output whenever the first entry is dropped and
        // c.pdf is merged whole.
        const QStringList c{"C1", "C2"};
        // Only a prefix of the message; the row fills in %1 with the range, and results are
        // compared with startsWith.
        const QString emptyRange = QStringLiteral("Merged failed! Error code :104 (the range \"%1\" names no page");
        // Each range is expected to name no page of the ten-page file, with 99999999999 too large
        // for a 32-bit int. The rows expect exit status 3 when an entry is lost but output is
        // still written, and 2 when nothing is written.
        for (const char* range : {"11-20", "0", "-0", "0-0", "-11", "99999999999"}) {
            QTest::addRow("range %s", range)
                << QStringList{"--method", QStringLiteral("Range:") + range, "ten.pdf", "--method", "Whole", "c.pdf"}
                << 3 << QStringList{emptyRange.arg(QLatin1String(range)), "Merged OK"} << QString() << c << QString();
        }
        // With its only entry dropped there is nothing to merge: exit 2, no output file, and an
        // empty pages column.
        QTest::newRow("only an empty range: nothing written")
            << QStringList{"--method", "Range:11-20", "ten.pdf"} << 2 << QStringList{emptyRange.arg("11-20")}
            << QString("no output") << QStringList() << QString();
        // The catalog has no /Pages, yet the merge succeeds with exit 0. The pages come out in the
        // order their objects appear in the file.
        QTest::newRow("page tree missing: its pages in file order")
            << QStringList{"c.pdf", "notree.pdf"} << 0 << QStringList{"Merged OK", "Merged OK"} << QString()
            << QStringList{"C1", "C2", "N1", "N2", "N3"} << QString();
        // gone.pdf is never created; the missing entry is reported in its own result line while
        // c.pdf still merges.
        QTest::newRow("missing file") << QStringList{"gone.pdf", "c.pdf"} << 3
                                      << QStringList{"Merged failed! Error code :101 (the file does not exist)",
                                                     "Merged OK"}
                                      << QString() << c << QString();
        QTest::newRow("certificate security")
            << QStringList{"certificate.pdf", "c.pdf"} << 3
            << QStringList{"Merged failed! Error code :101 (the file is protected with a certificate", "Merged OK"}
            << QString() << c << QString();
        // Only "(" is fixed after the code, since the reason's wording comes from the image
        // decoder.
        QTest::newRow("picture larger than the decoder takes")
            << QStringList{"big.gif", "c.pdf"} << 3 << QStringList{"Merged failed! Error code :101 (", "Merged OK"}
            << QString() << c << QString();
        // Both entries merge, yet the exit status is 3 because the padding option was lost. The
        // warning names the absolute path stored in the options file, and the three odd pages stay
        // unpadded.
        QTest::newRow("padding file missing")
            << QStringList{"--options", "pad-missing.ini", "odd.pdf", "c.pdf"} << 3
            << QStringList{"Merged OK", "Merged OK"}
            << QString("No padding pages were added: the padding file %1 cannot be used: the file does not exist")
                   .arg(path("no-such-padding.pdf"))
            << QStringList{"O1", "O2", "O3", "C1", "C2"} << QString();
        QTest::newRow("padding file locked")
            << QStringList{"--options", "pad-locked.ini", "odd.pdf"} << 3 << QStringList{"Merged OK"}
            << QString("cannot be used: the file is protected and the password does not open it")
            << QStringList{"O1", "O2", "O3"} << QString();
        // The layout option is dropped with a warning and exit 3, and c.pdf's pages come out
        // unchanged.
        for (const int perSheet : {0, 5, -1}) {
            QTest::addRow("%d pages per sheet", perSheet)
                << QStringList{"--options", QStringLiteral("sheet%1.ini").arg(perSheet), "c.pdf"} << 3
                << QStringList{"Merged OK"}
                << QStringLiteral("The pages were not put several to a sheet: %1 pages per sheet has no layout")
                       .arg(perSheet)
                << c << QString();
        }
        // Expects two pages, each with empty extracted text. What the row really checks is that a
        // wrong password neither fails the entry nor loses a page.
        QTest::newRow("owner-only file with a password meant for others")
            << QStringList{"--password", "guess", "owner-only.pdf"} << 0 << QStringList{"Merged OK"} << QString()
            << QStringList{"", ""} << QString();
        // The password column makes merge() read the output with this password and then check that
        // it does not open without one.
        QTest::newRow("cyrillic open password through options.ini")
            << QStringList{"--options", "cyrillic.ini", "c.pdf"} << 0 << QStringList{"Merged OK"} << QString() << c
            << QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c");
        // An unknown key is only a warning: exit 0 and normal output.
        QTest::newRow("misspelled key is named")
            << QStringList{"--options", "misspelled.ini", "c.pdf"} << 0 << QStringList{"Merged OK"}
            << QString("unknown key \"Security/Require a password to open the document\" ignored") << c << QString();
        // A PDF given as the options file is rejected before merging: exit 1, no result lines, and
        // no output.
        QTest::newRow("a pdf given as options") << QStringList{"--options", "c.pdf", "c.pdf"} << 1 << QStringList()
                                                << QString("holds none of the options") << QStringList() << QString();
        QTest::newRow("a fifo as list") << QStringList{"--list", "fifo.lis"} << 1 << QStringList()
                                        << QString("it is not a regular file") << QStringList() << QString();
        QTest::newRow("an oversized list") << QStringList{"--list", "big.lis"} << 1 << QStringList()
                                           << QString("it is larger than 256 MB") << QStringList() << QString();
    }

    // Runs one merge into out.pdf and checks, in order: that the process finished, its exit
    // status, each result line, standard error, whether the output exists, and the output's page
    // texts.
    void merge()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, results);
        QFETCH(QString, errorText);
        QFETCH(QStringList, pages);
        QFETCH(QString, password);

        const QString output = path(QStringLiteral("out.pdf"));
        // Clears the previous row's output, so that the existence check below reflects this run
        // alone.
        QFile::remove(output);
        // The output is given as an absolute path, while the inputs stay relative to the shared
        // folder; the last argument is a 60-second time limit.
        const clitest::CliRun run =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + arguments, m_dir.path(), 60000);
        // Fails here when the command did not finish, for example after the time limit, printing
        // what it wrote to standard error.
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
        const QStringList lines = run.outLines();
        QCOMPARE(lines.size(), results.size());
        // Text before the first tab of each line is ignored; the rest must start with the expected
        // text. For example, "x\tMerged OK" is compared as "Merged OK".
        for (qsizetype i = 0; i < results.size(); ++i)
            QVERIFY2(lines.at(i).section(QLatin1Char('\t'), 1).startsWith(results.at(i)), qPrintable(lines.at(i)));
        QVERIFY2(run.err.contains(errorText), qPrintable(run.err));
        // An output file must exist exactly when the row expects pages.
        QCOMPARE(QFileInfo::exists(output), !pages.isEmpty());
        if (pages.isEmpty())
            return;
        QCOMPARE(withoutBlanks(testsupport::allPageTexts(output, password)), pages);
        // A protected output must also fail to open without the password, which pageCount reports
        // as -1.
        if (!password.isEmpty())
            QCOMPARE(testsupport::pageCount(output), -1); // it does not open without the password
    }

    // `info` says what a file gives, and why a file gives nothing.
    void info_data()
    {
        // info prints one tab-separated line; the rows check column 1 (pages), column 6
        // (information) and the exit status.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("information");

        // Three pages are still found by scanning the file, with exit 0, while the information
        // column notes the lost page tree.
        QTest::newRow("page tree missing")
            << QStringList{"notree.pdf"} << 0 << "3" << "The file has no usable page tree";
        QTest::newRow("certificate security")
            << QStringList{"certificate.pdf"} << 3 << "0" << "Cannot be read: the file is protected with a certificate";
        // A copy of big.gif under a .pdf name, made in info(); the extension does not make the
        // command read it as a PDF.
        QTest::newRow("not a pdf") << QStringList{"big.gif.pdf"} << 3 << "0" << "Cannot be read: ";
        QTest::newRow("picture larger than the decoder takes")
            << QStringList{"big.gif"} << 3 << "0" << "Cannot be read: ";
        // dir.pdf is a folder made in info(); the command must say so instead of failing to open
        // it.
        QTest::newRow("folder") << QStringList{"dir.pdf"} << 3 << "0" << "Cannot be read: it is a folder";
        // Expects both pages to be counted and the information column to be empty.
        QTest::newRow("owner-only file with a password meant for others")
            << QStringList{"--password", "guess", "owner-only.pdf"} << 0 << "2" << "";
    }

    void info()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, pages);
        QFETCH(QString, information);
        // Runs for every row; after the first row both the copy and mkdir find their targets
        // already there and fail, which leaves the fixtures as they were.
        QFile::copy(path(QStringLiteral("big.gif")), path(QStringLiteral("big.gif.pdf")));
        QDir(m_dir.path()).mkdir(QStringLiteral("dir.pdf"));

        const clitest::CliRun run = runCli(QStringList{QStringLiteral("info")} + arguments, m_dir.path(), 60000);
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.out));
        // The output holds a single line. Only its final newline is chopped, so a trailing empty
        // column survives the split and the count stays 7.
        QString line = run.out;
        line.chop(1); // the line's end; an empty last column stays
        const QStringList columns = line.split(QLatin1Char('\t'));
        QCOMPARE(columns.size(), 7);
        QCOMPARE(columns.at(1), pages);
        QVERIFY2(information.isEmpty() ? columns.at(6).isEmpty() : columns.at(6).startsWith(information),
                 qPrintable(columns.at(6)));
        // Column 3 must never read Locked, not even for the certificate-protected or owner-only
        // files.
        QVERIFY(columns.at(3) != QLatin1String("Locked"));
    }

    // The same reasons when nothing is merged: plan tells the options it cannot apply.
    void planTellsOptionProblems()
    {
        // plan with the same options file: it merges nothing, but the padding problem is found the
        // same way.
        const clitest::CliRun run = runCli({QStringLiteral("plan"), QStringLiteral("--options"),
                                            QStringLiteral("pad-missing.ini"), QStringLiteral("odd.pdf")},
                                           m_dir.path(), 60000);
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));
        // One line per planned page of odd.pdf. The missing padding file adds none, and the exit
        // status is 0 rather than merge's 3.
        QCOMPARE(run.outLines(), (QStringList{"0 1", "0 2", "0 3"}));
        QVERIFY2(run.err.contains(QStringLiteral("No padding pages were added")), qPrintable(run.err));
    }
};

QTEST_GUILESS_MAIN(TestReasons)
#include "tst_reasons.moc"
