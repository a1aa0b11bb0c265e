#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

// Every real-world file of the shared corpus goes through each path the program takes with an
// input: probing, loading, rendering a preview and merging between two good files. Each either
// works or fails with an error code; nothing crashes, hangs, or reports success with a wrong file.

namespace {

struct CorpusEntry
{
    QString file;
    int qpdfPages = -1; // -1: qpdf cannot open it
    QString qpdfError;
    QString encrypted;           // "y", "n" or "y?"
    QString password;            // the one to open it with
    bool passwordNeeded = false; // no empty user password
    QString qpdfCheck;           // how `qpdf --check` fares on it: ok, warn, FAIL(n), CRASH(...)
};

QString passwordField(const QString& field)
{
    return field == QLatin1String("(empty)") ? QString() : field;
}

QList<CorpusEntry> readManifest(const QString& root)
{
    QList<CorpusEntry> entries;
    QFile manifest(root + QStringLiteral("/MANIFEST.tsv"));
    if (!manifest.open(QIODevice::ReadOnly)) {
        return entries;
    }
    const QStringList header = QString::fromUtf8(manifest.readLine()).trimmed().split(QLatin1Char('\t'));
    const auto column = [&header](const char* name) { return header.indexOf(QLatin1String(name)); };
    while (!manifest.atEnd()) {
        const QString line = QString::fromUtf8(manifest.readLine()).remove(QLatin1Char('\n'));
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < header.size()) {
            continue;
        }
        CorpusEntry entry;
        entry.file = fields[column("file")];
        bool number = false;
        const QString pages = fields[column("pages_qpdf")];
        entry.qpdfPages = pages.toInt(&number);
        if (!number) {
            entry.qpdfPages = -1;
            entry.qpdfError = pages;
        }
        entry.encrypted = fields[column("encrypted")];
        const QString user = fields[column("user_password")];
        const QString owner = fields[column("owner_password")];
        entry.password = !user.isEmpty() ? passwordField(user) : passwordField(owner);
        entry.passwordNeeded = !user.isEmpty() && user != QLatin1String("(empty)");
        entries.append(entry);
    }

    QFile checks(root + QStringLiteral("/CHECKS.tsv"));
    if (checks.open(QIODevice::ReadOnly)) {
        const QStringList checkHeader = QString::fromUtf8(checks.readLine()).trimmed().split(QLatin1Char('\t'));
        const qsizetype fileColumn = checkHeader.indexOf(QLatin1String("file"));
        const qsizetype checkColumn = checkHeader.indexOf(QLatin1String("qpdf_check"));
        while (!checks.atEnd()) {
            const QStringList fields = QString::fromUtf8(checks.readLine()).split(QLatin1Char('\t'));
            for (CorpusEntry& entry : entries) {
                if (fields.size() > checkColumn && entry.file == fields[fileColumn]) {
                    entry.qpdfCheck = fields[checkColumn];
                }
            }
        }
    }
    return entries;
}

// The complaints of `qpdf --check` that are not about page data the input already had damaged
// (undecodable streams, broken content), which is copied as it was: repairing it is not ours to do.
QStringList structuralComplaints(const QString& checkOutput)
{
    static const QRegularExpression complaint(QStringLiteral("^(WARNING|ERROR):"));
    static const QRegularExpression damage(QStringLiteral(
        "error decoding stream data|stream will be re-processed without filtering|errors while decoding content "
        "stream|parse error while reading object|EOF found while reading inline image|content "
        "stream|\\((content|stream data), offset"));
    QStringList lines;
    for (const QString& line : checkOutput.split(QLatin1Char('\n'))) {
        if (complaint.match(line).hasMatch() && !damage.match(line).hasMatch()) {
            lines << line;
        }
    }
    return lines;
}

// Page counts that differ from what `qpdf --show-npages` says, because that reads the page tree's
// /Count and the engine counts the pages themselves.
int expectedPages(const CorpusEntry& entry)
{
    if (entry.file == QLatin1String("pdfjs/poppler-67295-0.pdf")) {
        return 1; // claims 9,999,999,999
    }
    if (entry.file == QLatin1String("qpdf/pages-is-page.pdf")) {
        return 1; // /Pages points straight at the one page, and there is no /Count
    }
    return entry.qpdfPages;
}

// Renders page 1 of `path` to `png` in a child process of this test, so that a crash or a render
// that never ends is caught and reported instead of taking the whole run down.
constexpr int renderTimeLimitMs = 60000;
const char renderSwitch[] = "--render-first-page";

int renderFirstPage(const QString& path, const QString& password, const QString& png)
{
    PdfComponent pdf;
    const int file = pdf.DAOpenFileReadOnly(path, password);
    if (file == 0) {
        return 100 + pdf.LastErrorCode() % 100;
    }
    const int page = pdf.DAFindPage(file, 1);
    if (page <= 0) {
        return 99;
    }
    if (pdf.DARenderPageToFile(file, page, 1, 20, png) != 1) {
        return pdf.LastErrorCode() % 100;
    }
    return pdf.DACloseFile(file) == 1 ? 0 : 98;
}

} // namespace

class TestCorpus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_root = testsupport::sharedCorpusDir();
        if (m_root.isEmpty()) {
            QSKIP("the shared corpus is not here");
        }
        QVERIFY(m_dir.isValid());
        m_entries = readManifest(m_root);
        QVERIFY(m_entries.size() > 100);
        m_good = m_dir.filePath(QStringLiteral("good.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(m_good, 2, QStringLiteral("Good")));
    }

    void pdf_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_entries.size(); ++i) {
            QTest::newRow(qPrintable(m_entries[i].file)) << i;
        }
    }

    void pdf()
    {
        QFETCH(int, index);
        const CorpusEntry& entry = m_entries[index];
        const QString path = m_root + QLatin1Char('/') + entry.file;
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QElapsedTimer timer;
        timer.start();
        PdfComponent pdf;

        // Probing.
        const int analysis = pdf.AnalyseFile(path, entry.password);
        const int analysisCode = pdf.LastErrorCode();
        int pages = -1;
        if (analysis > 0) {
            pages = pdf.GetAnalysisInfo(analysis, 9).toInt();
            if (entry.qpdfPages >= 0) {
                QCOMPARE(pages, expectedPages(entry));
            }
            if (entry.encrypted == QLatin1String("y")) {
                QVERIFY(!pdf.GetAnalysisInfo(analysis, 8).isEmpty());
            } else if (entry.encrypted == QLatin1String("n")) {
                QCOMPARE(pdf.GetAnalysisInfo(analysis, 8), QString());
            }
            QVERIFY(!pdf.GetAnalysisInfo(analysis, 1).isEmpty());
            QCOMPARE(pdf.DeleteAnalysis(analysis), 1);
        } else {
            // Only what qpdf itself cannot open or check may fail.
            QVERIFY2(entry.qpdfPages < 0 || (!entry.qpdfCheck.startsWith(QLatin1String("ok")) &&
                                             !entry.qpdfCheck.startsWith(QLatin1String("warn"))),
                     qPrintable(QStringLiteral("code %1").arg(analysisCode)));
            QVERIFY2(analysisCode == PdfErrorCode::NotPdf || analysisCode == PdfErrorCode::NeedPassword,
                     qPrintable(QStringLiteral("code %1").arg(analysisCode)));
        }

        // A wrong password never opens an encrypted file.
        if (analysis > 0 && entry.encrypted == QLatin1String("y")) {
            QCOMPARE(pdf.AnalyseFile(path, QStringLiteral("not the password")), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
        }
        // Nor does no password where one is needed.
        if (entry.passwordNeeded) {
            QCOMPARE(pdf.AnalyseFile(path, QString()), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
            pdf.SetAdvancePassword(QString());
            QCOMPARE(pdf.LoadFromFile(path), 2);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
        }

        // Loading agrees with probing.
        pdf.SetAdvancePassword(entry.password);
        const int loaded = pdf.LoadFromFile(path);
        if (analysis == 0) {
            QCOMPARE(loaded, analysisCode == PdfErrorCode::NeedPassword ? 2 : 0);
            QCOMPARE(pdf.LastErrorCode(), analysisCode);
            return;
        }
        QCOMPARE(loaded, 1);
        const int source = pdf.SelectedDocument();
        QCOMPARE(pdf.PageCount(), pages);
        // The password it was opened with is recognised as one of its passwords.
        if (entry.encrypted == QLatin1String("y")) {
            const int match = pdf.SetPassword(entry.password);
            QVERIFY2(match == 1 || match == 2, qPrintable(QString::number(match)));
            QCOMPARE(pdf.SetPassword(QStringLiteral("not the password")), 0);
        } else if (entry.encrypted == QLatin1String("n")) {
            QCOMPARE(pdf.SetPassword(QString()), 3);
        }

        // The preview of page 1.
        if (pages > 0) {
            const QString png = m_dir.filePath(QStringLiteral("preview.png"));
            QFile::remove(png);
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(renderSwitch), path, entry.password, png});
            QVERIFY(child.waitForStarted());
            const bool finished = child.waitForFinished(renderTimeLimitMs);
            if (!finished) {
                child.kill();
                child.waitForFinished();
            }
            QVERIFY2(finished, "the preview did not finish within a minute");
            if (finished) {
                // The result comes on standard output: a sanitizer may change the exit code of a
                // child that worked (leaks of the font libraries), so only its reports count.
                const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
                QVERIFY2(!errors.contains(QLatin1String("ERROR: AddressSanitizer")) &&
                             !errors.contains(QLatin1String("runtime error:")),
                         qPrintable(errors.left(3000)));
                QCOMPARE(child.exitStatus(), QProcess::NormalExit);
                const QString result = QString::fromLatin1(child.readAllStandardOutput()).trimmed();
                QVERIFY2(result.startsWith(QLatin1String("result ")), qPrintable(result));
                const int code = result.mid(7).toInt();
                // Opening must work for a file the engine loads; rendering may fail with a code.
                QVERIFY2(code < 98, qPrintable(QStringLiteral("preview failed: %1").arg(code)));
                if (code == 0) {
                    QImage preview(png);
                    QVERIFY(!preview.isNull());
                } else {
                    QVERIFY(!QFile::exists(png));
                    qWarning("%s: no preview (code %d)", qPrintable(entry.file), code);
                }
            }
        }

        // Merged between two good pages.
        QCOMPARE(pdf.LoadFromFile(m_good), 1);
        const int good = pdf.SelectedDocument();
        const int output = pdf.NewDocument();
        QVERIFY(output > 0);
        QCOMPARE(pdf.CopyPageRanges(good, QStringLiteral("1")), 1);
        if (pages > 0) {
            QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("1-%1").arg(pages)), 1);
        }
        QCOMPARE(pdf.CopyPageRanges(good, QStringLiteral("2")), 1);
        QCOMPARE(pdf.DeletePages(1, 1), pages + 2);
        const QString merged = m_dir.filePath(QStringLiteral("merged.pdf"));
        QFile::remove(merged);
        if (pdf.SaveToFile(merged) != 1) {
            // Refusing is fine (the data could not be read); a half-written file is not.
            QVERIFY(pdf.LastErrorCode() != 0);
            QVERIFY(!QFile::exists(merged));
            qWarning("%s: not merged (code %d)", qPrintable(entry.file), pdf.LastErrorCode());
        } else {
            QCOMPARE(testsupport::pageCount(merged), pages + 2);
            QCOMPARE(testsupport::pageText(merged, 1), QStringLiteral("Good 1"));
            QCOMPARE(testsupport::pageText(merged, pages + 2), QStringLiteral("Good 2"));
            QString check;
            const bool clean = testsupport::qpdfCheckClean(merged, &check);
            if (entry.qpdfCheck == QLatin1String("ok")) {
                QVERIFY2(clean, qPrintable(check.left(2000)));
            } else {
                const QStringList complaints = structuralComplaints(check);
                QVERIFY2(clean || complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n')).left(2000)));
            }
        }
        QVERIFY2(timer.elapsed() < 120000, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    }

    // The AES-256 password typed with a feminine ordinal and a soft hyphen opens the file.
    void saslPrepPassword()
    {
        const QString path = m_root + QStringLiteral("/pdfjs/saslprep-r6.pdf");
        PdfComponent pdf;
        const QString typed = QStringLiteral("S\u00aaSL\u00adprep");
        QVERIFY(pdf.AnalyseFile(path, typed) > 0);
        pdf.SetAdvancePassword(typed);
        QCOMPARE(pdf.LoadFromFile(path), 1);
        QVERIFY(pdf.SetPassword(typed) > 0);
        QCOMPARE(pdf.AnalyseFile(path, QStringLiteral("SASLprep")), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
    }

    // One merge of everything at once, as a job over the whole corpus would run it: every file that
    // loads stays loaded until the save, and every image that loads is drawn on its own page.
    void everythingInOneMerge()
    {
        PdfComponent pdf;
        QList<int> sources;
        int expected = 0;
        for (const CorpusEntry& entry : std::as_const(m_entries)) {
            pdf.SetAdvancePassword(entry.password);
            if (pdf.LoadFromFile(m_root + QLatin1Char('/') + entry.file) == 1 && pdf.PageCount() > 0 &&
                pdf.PageCount() < 400) {
                sources.append(pdf.SelectedDocument());
                expected += pdf.PageCount();
            }
        }
        QVERIFY(sources.size() > 80);
        const int output = pdf.NewDocument();
        QVERIFY(output > 0);
        for (int source : std::as_const(sources)) {
            QCOMPARE(pdf.MergeDocument(source), 1);
        }
        const QFileInfoList images = QDir(m_root + QStringLiteral("/images")).entryInfoList(QDir::Files, QDir::Name);
        int drawn = 0;
        for (const QFileInfo& image : images) {
            const int handle = pdf.AddImageFromFile(image.filePath(), 0);
            if (handle == 0) {
                QVERIFY2(pdf.LastErrorCode() == PdfErrorCode::NotPdf ||
                             pdf.LastErrorCode() == PdfErrorCode::ImageTooLarge,
                         qPrintable(image.fileName()));
                continue;
            }
            QCOMPARE(pdf.SelectDocument(output), 1);
            const int page = pdf.NewPage();
            QVERIFY(page > 0);
            QCOMPARE(pdf.SelectImage(handle), 1);
            const double width = 500;
            const double height = width * pdf.ImageHeight() / pdf.ImageWidth();
            QCOMPARE(pdf.DrawImage(40, 800, width, height), 1);
            ++drawn;
        }
        QVERIFY(drawn >= images.size() - 2);
        QCOMPARE(pdf.DeletePages(1, 1), expected + drawn);
        const QString merged = m_dir.filePath(QStringLiteral("everything.pdf"));
        QCOMPARE(pdf.SaveToFile(merged), 1);
        QCOMPARE(testsupport::pageCount(merged), expected + drawn);
        QString check;
        testsupport::qpdfCheckClean(merged, &check);
        const QStringList complaints = structuralComplaints(check);
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n')).left(2000)));
    }

private:
    QString m_root;
    QTemporaryDir m_dir;
    QList<CorpusEntry> m_entries;
    QString m_good;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], renderSwitch) == 0) {
        const int result = renderFirstPage(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                           QString::fromLocal8Bit(argv[4]));
        std::printf("result %d\n", result);
        return 0;
    }
    TestCorpus test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_corpus.moc"
