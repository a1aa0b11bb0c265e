/*
 * Runs the real vellumo-cli info command on fixture files made in a temporary folder and checks
 * its tab-separated lines field by field, along with the exit status. The fields checked are page
 * count, merge method, password state, size text, absolute path and a reason for unreadable files.
 * initTestCase must build the fixtures first, because rows and usageErrors run the program with
 * that folder as working directory so that relative names resolve there. sharedCorpus optionally
 * probes every file of an external corpus in one timed run. It then reruns the encrypted files
 * with the user passwords taken from the corpus manifest.
 */
#include "clirunner.h"

#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

using clitest::runCli;

class TestInfo : public QObject
{
    Q_OBJECT
private:
    // Holds every fixture for the whole test case; path() turns a bare name into its absolute path
    // inside it, which is also what the Path column is expected to show.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("three.pdf")), 3));
        // Same generator as three.pdf, but with an upper-case extension, so the row for it checks
        // that the extension is matched without regard to case.
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("LOUD.PDF")), 2));
        testsupport::PdfSpec locked;
        locked.pages.resize(2);
        locked.pages[0].text = QStringLiteral("Secret 1");
        locked.pages[1].text = QStringLiteral("Secret 2");
        // Two distinct passwords, so that the password tests show that the user password alone is
        // enough to open the file.
        locked.userPassword = QStringLiteral("open sesame");
        locked.ownerPassword = QStringLiteral("owner only");
        QVERIFY(testsupport::writePdf(path(QStringLiteral("locked.pdf")), locked));
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("picture.jpg")), testsupport::quadrantPicture(40, 30)));
        // Exactly 25 bytes (the sentence plus its line end), which is the size the unreadable-pdf
        // row expects.
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("broken.pdf")), "this is not a PDF at all\n"));
        // The 15 bytes here ("kept for later" and a line end) are what the backup row expects; the
        // name ends in .bak, so it is not taken as a PDF.
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("notes.pdf.bak")), "kept for later\n"));
        // Files that are never opened as pictures: only their sizes matter.
        for (int size : {1023, 1024, 1536, 1048576})
            QVERIFY(testsupport::writeBytes(path(QStringLiteral("size-%1.png").arg(size)), QByteArray(size, 'x')));
    }

    // Each row: the arguments (file names relative to the fixture folder), the expected lines as their
    // tab-separated fields ("*" where the size of a generated PDF is not the point), and the exit status.
    void rows_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::addColumn<int>("exitCode");

        // Builds one expected line of seven fields: name, pages, merge method, password state,
        // size, the absolute path in the fixture folder, and an empty Information column.
        const auto row = [this](const QString& name, const QString& pages, const QString& method,
                                const QString& password, const QString& size) {
            return QStringList{name, pages, method, password, size, path(name), QString()};
        };
        QTest::newRow("pdf") << QStringList{"three.pdf"} << QList<QStringList>{row("three.pdf", "3", "Whole", "", "*")}
                             << 0;
        QTest::newRow("upper-case extension is a pdf")
            << QStringList{"LOUD.PDF"} << QList<QStringList>{row("LOUD.PDF", "2", "Whole", "", "*")} << 0;
        QTest::newRow("picture") << QStringList{"picture.jpg"}
                                 << QList<QStringList>{row("picture.jpg", "1", "Whole", "", "*")} << 0;
        // Listed as a one-page picture with its real size, which shows that only the final
        // extension decides the kind of file.
        QTest::newRow("chosen backup of a pdf is a picture")
            << QStringList{"notes.pdf.bak"} << QList<QStringList>{row("notes.pdf.bak", "1", "Whole", "", "15 bytes")}
            << 0;
        // A missing picture still gets a normal-looking row (one page, 0 bytes, no reason), but
        // the run ends with status 3.
        QTest::newRow("missing picture is listed but not readable")
            << QStringList{"gone.png"} << QList<QStringList>{row("gone.png", "1", "Whole", "", "0 bytes")} << 3;
        // A file that gives nothing says why in the Information column.
        const auto unreadable = [&row](const QString& name, const QString& size, const QString& reason) {
            // Unreadable files show 0 pages and N/A as method, and the last field becomes "Cannot
            // be read: " followed by the reason the program gives.
            QStringList fields = row(name, "0", "N/A", "", size);
            fields.last() = QStringLiteral("Cannot be read: ") + reason;
            return fields;
        };
        QTest::newRow("unreadable pdf") << QStringList{"broken.pdf"}
                                        << QList<QStringList>{unreadable(
                                               "broken.pdf", "25 bytes",
                                               "unable to find trailer dictionary while recovering damaged file")}
                                        << 3;
        QTest::newRow("missing pdf") << QStringList{"gone.pdf"}
                                     << QList<QStringList>{unreadable("gone.pdf", "0 bytes", "the file does not exist")}
                                     << 3;
        // Without a password the page count is Unknown and the method N/A, and the locked file
        // alone makes the exit status 3.
        QTest::newRow("locked") << QStringList{"locked.pdf"}
                                << QList<QStringList>{row("locked.pdf", "Unknown", "N/A", "Locked", "*")} << 3;
        QTest::newRow("password opens it") << QStringList{"--password", "open sesame", "locked.pdf"}
                                           << QList<QStringList>{row("locked.pdf", "2", "Whole", "Unlocked", "*")} << 0;
        // The --password=value form is accepted, but "open" is not the password, so the file stays
        // locked.
        QTest::newRow("wrong password") << QStringList{"--password=open", "locked.pdf"}
                                        << QList<QStringList>{row("locked.pdf", "Unknown", "N/A", "Locked", "*")} << 3;
        // The first locked.pdf comes before --password and stays locked; the second and three.pdf
        // follow it. One locked file is enough for exit status 3 even though the other two
        // succeed.
        QTest::newRow("password applies to the files after it")
            << QStringList{"locked.pdf", "--password", "open sesame", "locked.pdf", "three.pdf"}
            << QList<QStringList>{row("locked.pdf", "Unknown", "N/A", "Locked", "*"),
                                  row("locked.pdf", "2", "Whole", "Unlocked", "*"),
                                  row("three.pdf", "3", "Whole", "", "*")}
            << 3;
        QTest::newRow("order and duplicates kept")
            << QStringList{"three.pdf", "picture.jpg", "three.pdf"}
            << QList<QStringList>{row("three.pdf", "3", "Whole", "", "*"), row("picture.jpg", "1", "Whole", "", "*"),
                                  row("three.pdf", "3", "Whole", "", "*")}
            << 0;
        // Pins the size thresholds: 1023 stays in bytes, 1024 becomes 1.00 KB, 1536 is 1536/1024 =
        // 1.50 KB, and 1048576 = 1024*1024 becomes 1.00 MB.
        QTest::newRow("sizes") << QStringList{"size-1023.png", "size-1024.png", "size-1536.png", "size-1048576.png"}
                               << QList<QStringList>{row("size-1023.png", "1", "Whole", "", "1023 bytes"),
                                                     row("size-1024.png", "1", "Whole", "", "1.00 KB"),
                                                     row("size-1536.png", "1", "Whole", "", "1.50 KB"),
                                                     row("size-1048576.png", "1", "Whole", "", "1.00 MB")}
                               << 0;
        // After "--" a leading dash is part of a file name. The file does not exist, so it is
        // listed with 0 bytes and the run ends with status 3.
        QTest::newRow("file named like an option after --")
            << QStringList{"--", "-odd.png"} << QList<QStringList>{row("-odd.png", "1", "Whole", "", "0 bytes")} << 3;
    }

    void rows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QList<QStringList>, expected);
        QFETCH(int, exitCode);

        // The fixture folder is the working directory, so the bare names in the data rows resolve
        // to the files made by initTestCase.
        const clitest::CliRun run = runCli(QStringList{QStringLiteral("info")} + arguments, m_dir.path());
        QVERIFY2(run.finished, qPrintable(run.err));
        // On a wrong status, the failure message carries the status together with both output
        // streams.
        QVERIFY2(run.exitCode == exitCode,
                 qPrintable(QStringLiteral("exit %1\n%2%3").arg(run.exitCode).arg(run.out, run.err)));
        const QStringList lines = run.outLines();
        QCOMPARE(lines.size(), expected.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 7);
            QStringList wanted = expected.at(i);
            // A "*" in the size field is replaced by the printed value, so only that field is left
            // unchecked and the other six are still compared exactly.
            if (wanted.at(4) == QLatin1String("*"))
                wanted[4] = fields.at(4);
            QCOMPARE(fields, wanted);
        }
    }

    // Each row must be refused as a usage error: exit 1, nothing on standard output, and the info
    // usage on standard error.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no files") << QStringList{};
        QTest::newRow("password without its value") << QStringList{"three.pdf", "--password"};
        QTest::newRow("password but no files") << QStringList{"--password", "x"};
        QTest::newRow("unknown option") << QStringList{"--pages", "three.pdf"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        const clitest::CliRun run = runCli(QStringList{QStringLiteral("info")} + arguments, m_dir.path());
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains(QStringLiteral("Usage: vellumo-cli info")));
    }

    // Every awkward file of the shared corpus in one run: one well-formed line each, no crash, no hang. Files
    // that need a user password show as locked without it.
    void sharedCorpus()
    {
        // An empty string means no corpus is available, and the test is skipped rather than
        // failed.
        const QString corpus = testsupport::sharedCorpusDir();
        if (corpus.isEmpty())
            QSKIP("the shared corpus is not there");

        // Only manifest rows whose sixth column is "y" and whose seventh column holds a password
        // other than "(empty)" are kept, keyed by the path in the first column.
        QHash<QString, QString> userPasswords; // relative path -> user password, for encrypted files
        QFile manifest(corpus + QStringLiteral("/MANIFEST.tsv"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        while (!manifest.atEnd()) {
            // chopped(1) removes the line end before splitting on tabs.
            const QStringList fields = QString::fromUtf8(manifest.readLine()).chopped(1).split(QLatin1Char('\t'));
            if (fields.size() > 6 && fields.at(5) == QLatin1String("y") && !fields.at(6).isEmpty() &&
                fields.at(6) != QLatin1String("(empty)"))
                userPasswords.insert(fields.at(0), fields.at(6));
        }

        QStringList files;
        QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // The manifest and markdown files are part of the corpus folder but are not inputs to
            // probe.
            if (!file.endsWith(QLatin1String(".tsv")) && !file.endsWith(QLatin1String(".md")))
                files.append(file);
        }
        // Sorting fixes the argument order, so that line i can be matched with file i below.
        files.sort();
        // Guards against a corpus folder that exists but is nearly empty, which would make the
        // checks below prove little.
        QVERIFY(files.size() > 100);

        QElapsedTimer timer;
        timer.start();
        // No working directory is needed, because QDirIterator gives absolute paths.
        const clitest::CliRun run = runCli(QStringList{QStringLiteral("info")} + files);
        const qint64 elapsed = timer.elapsed();
        qInfo("info over %lld corpus files: %lld ms", static_cast<long long>(files.size()),
              static_cast<long long>(elapsed));
        QVERIFY2(run.finished, qPrintable(run.err.right(2000)));
        // Status 3 is accepted because the corpus contains locked and unreadable files.
        QVERIFY(run.exitCode == 0 || run.exitCode == 3);
        // The limit covers the whole process, from start to exit, over all the files in one run.
        QVERIFY2(elapsed < 60000, "probing the corpus must stay fast");

        const QStringList lines = run.outLines();
        QCOMPARE(lines.size(), files.size());
        int lockedSeen = 0;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 7);
            // The Path field must equal the argument at the same position, which proves that
            // output order follows argument order.
            QCOMPARE(fields.at(5), files.at(i));
            const QString relative = QDir(corpus).relativeFilePath(files.at(i));
            if (userPasswords.contains(relative)) {
                QVERIFY2(fields.at(1) == QLatin1String("Unknown") && fields.at(3) == QLatin1String("Locked"),
                         qPrintable(lines.at(i)));
                ++lockedSeen;
            }
        }
        // At least one encrypted file must have been checked, or the locked expectation above was
        // never exercised.
        QVERIFY(lockedSeen > 0);

        // The same files again, each after its own password: one run, the password in force changing as it goes.
        QStringList withPasswords;
        QStringList lockedFiles;
        // QHash order is arbitrary, but the arguments and lockedFiles are built in the same loop,
        // so the lines still line up with lockedFiles by index.
        for (auto it = userPasswords.cbegin(); it != userPasswords.cend(); ++it) {
            withPasswords << QStringLiteral("--password") << it.value() << corpus + QLatin1Char('/') + it.key();
            lockedFiles << it.key();
        }
        // One run in which each --password is placed just before its own file, so the password in
        // force changes from file to file.
        const clitest::CliRun unlocked = runCli(QStringList{QStringLiteral("info")} + withPasswords);
        QVERIFY(unlocked.finished);
        const QStringList unlockedLines = unlocked.outLines();
        QCOMPARE(unlockedLines.size(), lockedFiles.size());
        for (qsizetype i = 0; i < unlockedLines.size(); ++i) {
            const QStringList fields = unlockedLines.at(i).split(QLatin1Char('\t'));
            QCOMPARE(fields.size(), 7);
            // Every file must now be Unlocked and have a known page count.
            QVERIFY2(fields.at(3) == QLatin1String("Unlocked") && fields.at(1) != QLatin1String("Unknown"),
                     qPrintable(lockedFiles.at(i) + QStringLiteral(": ") + unlockedLines.at(i)));
        }
    }
};

QTEST_GUILESS_MAIN(TestInfo)
#include "tst_info.moc"
