/*
 * Checks the PDF analysis calls against fixture files written by the test support helpers.
 * `AnalyseFile` returns a positive handle, or 0 with `LastErrorCode` set. `GetAnalysisInfo` then
 * returns one string per item number for that handle. Items 1 to 9 hold the PDF version, Author,
 * Title, Subject, Keywords, Creator, Producer, the cipher name and the page count. Item 10 is
 * empty when nothing had to be repaired. `DeleteAnalysis` frees a handle, after which it no longer
 * answers. Other tests cover text decoding, passwords, page counting, failing files and the
 * closing of open files.
 */
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Counts this process's open file descriptors by listing /proc/self/fd, so it works only on Linux.
int openDescriptors()
{
    // QDir::System is needed because the entries are symbolic links to files, pipes and sockets,
    // which a plain listing skips. The descriptor used by the listing itself is counted both
    // before and after, so it cancels out.
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

} // namespace

class TestAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void textStrings_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("expected");
        QTest::newRow("pdfdoc ascii") << QByteArray("Quarterly report") << QStringLiteral("Quarterly report");
        // PDFDocEncoding differs from Latin-1 in 0x80..0xA0: 0x80 is a bullet, 0xA0 the euro sign.
        QTest::newRow("pdfdoc specials") << QByteArray("\x80 caf\xe9 \xa0")
                                         << QStringLiteral("\u2022 caf\u00e9 \u20ac");
        // The explicit length of 10 keeps the bytes after the embedded zero byte, which a plain C
        // string would cut off.
        QTest::newRow("utf16be") << QByteArray("\xfe\xff\x03\xa9\x00 \x65\xe5\x67\x2c", 10)
                                 << QStringLiteral("\u03a9 \u65e5\u672c");
        // The two 16-bit units form a surrogate pair for one character outside the Basic
        // Multilingual Plane. The explicit length keeps the trailing zero byte.
        QTest::newRow("utf16be astral") << QByteArray("\xfe\xff\xd8\x3d\xde\x00", 6) << QStringLiteral("\U0001F600");
        // The leading three-byte UTF-8 byte order mark selects UTF-8 and is dropped from the
        // result.
        QTest::newRow("utf8 with mark") << QByteArray("\xef\xbb\xbf\xc3\xa5ngstr\xc3\xb6m")
                                        << QStringLiteral("\u00e5ngstr\u00f6m");
        // Empty metadata comes back as an empty string.
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void textStrings()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("strings.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 2;
        const std::string value = raw.toStdString();
        // The same raw bytes go into all six metadata entries, so items 2 to 7 must all decode to
        // the same text.
        spec.info = {{"/Author", value},   {"/Title", value},   {"/Subject", value},
                     {"/Keywords", value}, {"/Creator", value}, {"/Producer", value}};
        QVERIFY(testsupport::writeFixture(path, spec));

        PdfComponent pdf;
        const int analysis = pdf.AnalyseFile(path, QString());
        QVERIFY(analysis > 0);
        QCOMPARE(pdf.LastErrorCode(), 0);
        for (int item = 2; item <= 7; ++item) {
            QCOMPARE(pdf.GetAnalysisInfo(analysis, item), expected);
        }
        // Item 8 is empty because the fixture is not encrypted.
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 8), QString());
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 9), QStringLiteral("2"));
    }

    void itemsAreTheirOwnEntries()
    {
        const QString path = m_dir.filePath(QStringLiteral("items.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 3;
        spec.info = {{"/Author", "A"},   {"/Title", "T"},   {"/Subject", "S"},
                     {"/Keywords", "K"}, {"/Creator", "C"}, {"/Producer", "P"}};
        QVERIFY(testsupport::writeFixture(path, spec));
        PdfComponent pdf;
        const int analysis = pdf.AnalyseFile(path, QString());
        QVERIFY(analysis > 0);
        QStringList items;
        for (int item = 1; item <= 9; ++item) {
            items << pdf.GetAnalysisInfo(analysis, item);
        }
        // Nine distinct values show that each item number reads its own entry, in the order
        // version, Author, Title, Subject, Keywords, Creator, Producer, cipher, pages.
        QCOMPARE(items, QStringList({QStringLiteral("1.3"), "A", "T", "S", "K", "C", "P", "", "3"}));
    }

    void encryption_data()
    {
        QTest::addColumn<int>("cipher");
        QTest::addColumn<QString>("words");
        QTest::newRow("rc4 40") << int(testsupport::Cipher::Rc4_40) << QStringLiteral("RC4 40-bit");
        QTest::newRow("rc4 128") << int(testsupport::Cipher::Rc4_128) << QStringLiteral("RC4 128-bit");
        QTest::newRow("aes 128") << int(testsupport::Cipher::Aes128) << QStringLiteral("AES-128");
        QTest::newRow("aes 256") << int(testsupport::Cipher::Aes256) << QStringLiteral("AES-256");
    }

    // Each cipher is named, opens with either password, and refuses a wrong one with 404.
    void encryption()
    {
        QFETCH(int, cipher);
        QFETCH(QString, words);
        const QString path = m_dir.filePath(QStringLiteral("encrypted.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 4;
        spec.cipher = static_cast<testsupport::Cipher>(cipher);
        spec.userPassword = "view";
        spec.ownerPassword = "master";
        // The literal is split because "\xe9c" would be read as a single hex escape that swallows
        // the 'c'.
        spec.info = {{"/Title", "S\xe9"
                                "cret"}};
        QVERIFY(testsupport::writeFixture(path, spec));

        PdfComponent pdf;
        // Both the user and the owner password must open the file and give the same items.
        for (const QString& password : {QStringLiteral("view"), QStringLiteral("master")}) {
            const int analysis = pdf.AnalyseFile(path, password);
            QVERIFY2(analysis > 0, qPrintable(password));
            QCOMPARE(pdf.GetAnalysisInfo(analysis, 8), words);
            QCOMPARE(pdf.GetAnalysisInfo(analysis, 3), QStringLiteral("S\u00e9cret"));
            QCOMPARE(pdf.GetAnalysisInfo(analysis, 9), QStringLiteral("4"));
        }
        // Passwords must match exactly: an empty one, one in another case, or one with an extra
        // letter each returns 0 with NeedPassword.
        for (const QString& password : {QString(), QStringLiteral("View"), QStringLiteral("viewx")}) {
            QCOMPARE(pdf.AnalyseFile(path, password), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
        }
    }

    void emptyUserPasswordOpensWithoutOne()
    {
        const QString path = m_dir.filePath(QStringLiteral("restricted.pdf"));
        testsupport::FixtureSpec spec;
        spec.cipher = testsupport::Cipher::Aes256;
        // Only an owner password is set, so the user password is empty and the file opens without
        // one.
        spec.ownerPassword = "owner";
        spec.allowPrint = false;
        QVERIFY(testsupport::writeFixture(path, spec));
        PdfComponent pdf;
        const int analysis = pdf.AnalyseFile(path, QString());
        QVERIFY(analysis > 0);
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 8), QStringLiteral("AES-256"));
    }

    void pageCountComesFromTheTree_data()
    {
        QTest::addColumn<QList<QByteArray>>("objects");
        QTest::addColumn<QString>("pages");
        const QByteArray page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>";
        // Objects are referenced as if numbered from 1 in list order. The page count comes from
        // walking /Kids down to the leaves, never from /Count, so 9999999999 still gives 2.
        QTest::newRow("count too large") << QList<QByteArray>(
                                                {"<< /Type /Catalog /Pages 2 0 R >>",
                                                 "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 9999999999 >>", page,
                                                 page})
                                         << QStringLiteral("2");
        QTest::newRow("count too small") << QList<QByteArray>({"<< /Type /Catalog /Pages 2 0 R >>",
                                                               "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 1 >>",
                                                               page, page, page})
                                         << QStringLiteral("3");
        // The root has kids 3 and 4, and 3 is a page tree with kids 5 and 6. That gives 2 leaves
        // under 3 plus page 4, which makes 3 pages, whatever /Count says.
        QTest::newRow("nested, negative count")
            << QList<QByteArray>({"<< /Type /Catalog /Pages 2 0 R >>",
                                  "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count -5 >>",
                                  "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
                                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
                                  "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>",
                                  "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 200 200] >>"})
            << QStringLiteral("3");
    }

    void pageCountComesFromTheTree()
    {
        QFETCH(QList<QByteArray>, objects);
        QFETCH(QString, pages);
        const QString path = m_dir.filePath(QStringLiteral("count.pdf"));
        QVERIFY(testsupport::writeRawPdf(path, objects));
        PdfComponent pdf;
        const int analysis = pdf.AnalyseFile(path, QString());
        QVERIFY(analysis > 0);
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 9), pages);
        // These hand-written files have no info dictionary, so the Title is empty.
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 1), QStringLiteral("1.4"));
        QCOMPARE(pdf.GetAnalysisInfo(analysis, 3), QString());
    }

    void failures_data()
    {
        // For the "missing" row no file is written, which yields CannotRead.
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<int>("code");
        QTest::newRow("missing") << QByteArray() << PdfErrorCode::CannotRead;
        QTest::newRow("text") << QByteArray("just some text, no PDF here\n") << PdfErrorCode::NotPdf;
        // A header and an end marker with no objects between them are still not a PDF.
        QTest::newRow("header only") << QByteArray("%PDF-1.7\n%%EOF\n") << PdfErrorCode::NotPdf;
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << PdfErrorCode::NotPdf;
    }

    void failures()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, code);
        // Each row gets its own file name, so a file left by one row cannot affect another.
        const QString path = m_dir.filePath(QStringLiteral("failure-%1.pdf").arg(QTest::currentDataTag()));
        if (!content.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        PdfComponent pdf;
        QCOMPARE(pdf.AnalyseFile(path, QString()), 0);
        QCOMPARE(pdf.LastErrorCode(), code);
    }

    void handles()
    {
        const QString path = m_dir.filePath(QStringLiteral("handles.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(path, 2));
        PdfComponent pdf;
        const int first = pdf.AnalyseFile(path, QString());
        const int second = pdf.AnalyseFile(path, QString());
        QVERIFY(first > 0 && second > 0 && first != second);

        QCOMPARE(pdf.GetAnalysisInfo(first, 10), QString()); // nothing had to be repaired
        // Item numbers outside 1 to 10 return an empty string and set BadArgument.
        for (int item : {0, 11, -1}) {
            QCOMPARE(pdf.GetAnalysisInfo(first, item), QString());
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
        // A handle that was never handed out is rejected the same way.
        QCOMPARE(pdf.GetAnalysisInfo(first + second + 100, 9), QString());
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);

        // `DeleteAnalysis` returns 1 when it removes a handle. A second delete of the same handle,
        // or a delete of handle 0, returns 0.
        QCOMPARE(pdf.DeleteAnalysis(first), 1);
        QCOMPARE(pdf.LastErrorCode(), 0);
        QCOMPARE(pdf.GetAnalysisInfo(first, 9), QString());
        QCOMPARE(pdf.DeleteAnalysis(first), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        // Deleting one handle leaves the others working.
        QCOMPARE(pdf.GetAnalysisInfo(second, 9), QStringLiteral("2"));
        QCOMPARE(pdf.DeleteAnalysis(0), 0);

        // A later analysis never gets a number that was given out before.
        const int third = pdf.AnalyseFile(path, QString());
        QVERIFY(third > second);
    }

    // Probing thousands of files must not pile up open files.
    void filesAreClosed()
    {
        const QString path = m_dir.filePath(QStringLiteral("closed.pdf"));
        testsupport::FixtureSpec spec;
        spec.cipher = testsupport::Cipher::Aes256;
        spec.userPassword = "u";
        QVERIFY(testsupport::writeFixture(path, spec));
        PdfComponent pdf;
        const int before = openDescriptors();
        // Each round opens the file twice, once with the right password and once with a wrong one,
        // so files must be closed on both the success and the failure path.
        for (int i = 0; i < 40; ++i) {
            QVERIFY(pdf.AnalyseFile(path, QStringLiteral("u")) > 0);
            QCOMPARE(pdf.AnalyseFile(path, QStringLiteral("wrong")), 0);
        }
        QCOMPARE(openDescriptors(), before);
        // Removing the file also confirms that nothing still holds it open.
        QVERIFY(QFile::remove(path));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "tst_analysis.moc"
