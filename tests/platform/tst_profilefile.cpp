/*
 * Tests the profile-file reader and writer. The free functions readProfileString, readProfileInt
 * and writeProfileString work through files on disk, while ProfileFile is also driven directly
 * through load, loadData, setValue, toData and save. The files live in one temporary folder that
 * is shared by the whole class and checked once in initTestCase; tests that reuse a name remove
 * the file first, and a few use a folder of their own. The cases cover encodings on read, UTF-8 on
 * write, case-insensitive names, keeping comments and order, keeping values on one line, integer
 * parsing, owner-only permissions, and failed or linked saves.
 */
#include "platform/profilefile.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

class TestProfileFile : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so files written here persist from one test or data row to
    // the next unless they are removed.
    QTemporaryDir m_dir;

    // Builds a path inside the shared folder without creating anything there.
    QString pathFor(const QString& name) const { return m_dir.filePath(name); }

    // Truncates any existing file. A failed check here marks the test failed but returns only from
    // this helper, so the calling test goes on.
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Gives an empty array when the file cannot be read, which callers cannot tell apart from an
    // empty file.
    static QByteArray readBytes(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void readsEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");

        // The same section and key are encoded several ways; the value mixes characters outside
        // ASCII, so each encoding must be decoded correctly to match.
        const QString text = QStringLiteral("[Main]\r\nName=caf\u00e9 \u20ac \u4e2d\r\n");
        QStringEncoder utf16le(QStringConverter::Utf16LE);
        QStringEncoder utf16be(QStringConverter::Utf16BE);
        const QString both = QStringLiteral("caf\u00e9 \u20ac \u4e2d");

        QTest::newRow("utf-8") << text.toUtf8() << both;
        QTest::newRow("utf-8 with signature") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << both;
        // The signatures are prepended explicitly, so the reader must detect them to choose UTF-16
        // with the right byte order.
        QTest::newRow("utf-16le with signature") << QByteArray("\xFF\xFE") + QByteArray(utf16le(text)) << both;
        QTest::newRow("utf-16be with signature") << QByteArray("\xFE\xFF") + QByteArray(utf16be(text)) << both;
        // Bytes that are not UTF-8 come from the older 8-bit files.
        QTest::newRow("windows-1252") << QByteArray("[Main]\r\nName=caf\xE9 \x80 \x9F\r\n")
                                      << QStringLiteral("caf\u00e9 \u20ac \u0178");
        // In Windows-1252, 0x80 is the euro sign and 0x9F is Y with diaeresis, while 0x81 has no
        // character and comes back as U+0081.
        QTest::newRow("windows-1252 unassigned byte")
            << QByteArray("[Main]\nName=a\x81z\n") << QStringLiteral("a\u0081z");
    }

    void readsEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = pathFor(QStringLiteral("encoding.ini"));
        // Every row reuses the same file name and overwrites it.
        writeBytes(path, bytes);
        QCOMPARE(readProfileString(path, QStringLiteral("Main"), QStringLiteral("Name"), QStringLiteral("?")),
                 expected);

        // Writing one key converts the file to UTF-8 and keeps the value it could read.
        QVERIFY(writeProfileString(path, QStringLiteral("Main"), QStringLiteral("Other"), QStringLiteral("x")));
        const QByteArray written = readBytes(path);
        // The rewrite drops any signature and uses bare LF endings even when the input had CRLF,
        // as the exact comparison below shows.
        QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
        // %1 is filled with the decoded value, so each row checks that its own characters survive
        // a read followed by a write.
        QCOMPARE(QString::fromUtf8(written), QStringLiteral("[Main]\nName=%1\nOther=x\n").arg(expected));
    }

    void missingKeysGiveDefault()
    {
        const QString path = pathFor(QStringLiteral("missing.ini"));
        // Empty is a key with no value; Spaced has blanks around both its name and its value, and
        // the reader trims them.
        writeBytes(path, "[Main]\nEmpty=\nSpaced =  value with spaces  \n");
        QCOMPARE(readProfileString(path, QStringLiteral("Main"), QStringLiteral("Absent"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        // A key found only in another section does not count, so the default comes back.
        QCOMPARE(readProfileString(path, QStringLiteral("Other"), QStringLiteral("Empty"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        // A key that is there with nothing after "=" is an empty value, not a missing key.
        QCOMPARE(readProfileString(path, QStringLiteral("Main"), QStringLiteral("Empty"), QStringLiteral("dflt")),
                 QString());
        QCOMPARE(readProfileString(path, QStringLiteral("Main"), QStringLiteral("Spaced")),
                 QStringLiteral("value with spaces"));
        // A missing file is not an error on read: both the string reader and the integer reader
        // give the default.
        QCOMPARE(readProfileString(pathFor(QStringLiteral("no such file.ini")), QStringLiteral("Main"),
                                   QStringLiteral("Empty"), QStringLiteral("dflt")),
                 QStringLiteral("dflt"));
        QCOMPARE(readProfileInt(pathFor(QStringLiteral("no such file.ini")), QStringLiteral("Main"),
                                QStringLiteral("Count"), -1),
                 -1);
    }

    void namesIgnoreCase()
    {
        const QString path = pathFor(QStringLiteral("case.ini"));
        writeBytes(path, "[Page Number]\nPage End=500\n");
        // The section and the key are both matched without regard to case.
        QCOMPARE(readProfileString(path, QStringLiteral("PAGE NUMBER"), QStringLiteral("page end")),
                 QStringLiteral("500"));

        // Writing in another case changes the existing key in place and keeps the file's spelling.
        QVERIFY(
            writeProfileString(path, QStringLiteral("page number"), QStringLiteral("PAGE END"), QStringLiteral("7")));
        // Only the value changed: the section and key keep their original spelling, and no second
        // key is added.
        QCOMPARE(QString::fromUtf8(readBytes(path)), QStringLiteral("[Page Number]\nPage End=7\n"));
    }

    void writingKeepsTheRest()
    {
        const QString path = pathFor(QStringLiteral("keep.ini"));
        // A comment before the first section, a comment inside a section, blank lines and
        // non-alphabetical order must all survive the three writes that follow.
        writeBytes(path, "; made by hand\n"
                         "[Zeta]\nb=2\na=1\n\n"
                         "[Alpha]\n; the count\nCount=3\nName=x\n\n"
                         "[Mid]\nk=v\n");
        // Lower-case names still find the existing Alpha and Count.
        QVERIFY(writeProfileString(path, QStringLiteral("alpha"), QStringLiteral("count"), QStringLiteral("4")));
        // A key that does not exist yet is added after the section's last key.
        QVERIFY(writeProfileString(path, QStringLiteral("Alpha"), QStringLiteral("New"), QStringLiteral("n")));
        // A section that does not exist yet is added after the last section.
        QVERIFY(writeProfileString(path, QStringLiteral("Extra"), QStringLiteral("e"), QStringLiteral("1")));

        ProfileFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.sections(), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha"), QStringLiteral("Mid"),
                                               QStringLiteral("Extra")}));
        QCOMPARE(file.keys(QStringLiteral("Zeta")), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        // Alpha keeps Count and Name in their order, with New after them.
        QCOMPARE(file.keys(QStringLiteral("Alpha")),
                 (QStringList{QStringLiteral("Count"), QStringLiteral("Name"), QStringLiteral("New")}));
        QCOMPARE(file.value(QStringLiteral("Alpha"), QStringLiteral("Count")), QStringLiteral("4"));
        QCOMPARE(file.value(QStringLiteral("Zeta"), QStringLiteral("a")), QStringLiteral("1"));
        QCOMPARE(file.value(QStringLiteral("Mid"), QStringLiteral("k")), QStringLiteral("v"));
        const QString written = QString::fromUtf8(readBytes(path));
        QVERIFY2(written.contains(QStringLiteral("; made by hand")), qPrintable(written));
        // The comment stays directly above the key whose value changed.
        QVERIFY2(written.contains(QStringLiteral("; the count\nCount=4")), qPrintable(written));
    }

    void brokenHeaderLinesAreSkipped()
    {
        ProfileFile file;
        // The line with an unclosed bracket is not a header, so j stays in section A instead of
        // starting a new section.
        QVERIFY(file.loadData("[A]\nk=1\n  [broken\nj=2\n[B]\nm=3\n"));
        QCOMPARE(file.sections(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(file.keys(QStringLiteral("A")), (QStringList{QStringLiteral("k"), QStringLiteral("j")}));
        QCOMPARE(file.value(QStringLiteral("B"), QStringLiteral("m")), QStringLiteral("3"));
        // Rewriting keeps the odd line, as a comment.
        QVERIFY(file.setValue(QStringLiteral("B"), QStringLiteral("m"), QStringLiteral("4")));
        // The odd line survives in the output text.
        QVERIFY(QString::fromUtf8(file.toData()).contains(QStringLiteral("[broken\n")));
        ProfileFile reread;
        // Reloading the rewritten data gives the same sections and still puts j under A, so the
        // kept line does not change the structure.
        QVERIFY(reread.loadData(file.toData()));
        QCOMPARE(reread.sections(), file.sections());
        QCOMPARE(reread.value(QStringLiteral("A"), QStringLiteral("j")), QStringLiteral("2"));
    }

    void valuesStayOnOneLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // Each LF, CR, CRLF or NUL becomes exactly one blank. So "a\n\nb\r\nc" gives two blanks
        // between a and b but only one for the CRLF pair.
        QTest::newRow("LF") << QStringLiteral("one\ntwo") << QStringLiteral("one two");
        QTest::newRow("CRLF") << QStringLiteral("one\r\ntwo") << QStringLiteral("one two");
        QTest::newRow("CR") << QStringLiteral("one\rtwo") << QStringLiteral("one two");
        QTest::newRow("several") << QStringLiteral("a\n\nb\r\nc") << QStringLiteral("a  b c");
        QTest::newRow("NUL") << QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b") << QStringLiteral("a b");
        // Because no line break survives, text that looks like a header or a key stays inside the
        // value and adds no section.
        QTest::newRow("looks like a section") << QStringLiteral("x\n[Evil]\nk=1") << QStringLiteral("x [Evil] k=1");
    }

    void valuesStayOnOneLine()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString path = pathFor(QStringLiteral("lines.ini"));
        // The shared folder keeps the previous row's file, so it is removed to start empty.
        QFile::remove(path);
        QVERIFY(writeProfileString(path, QStringLiteral("S"), QStringLiteral("Value"), value));
        // A key written afterwards must still read back as its own key, which fails if the first
        // value spilled onto further lines.
        QVERIFY(writeProfileString(path, QStringLiteral("S"), QStringLiteral("After"), QStringLiteral("kept")));
        ProfileFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("Value")), expected);
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("After")), QStringLiteral("kept"));
        QCOMPARE(file.sections(), QStringList{QStringLiteral("S")});
        QCOMPARE(file.keys(QStringLiteral("S")), (QStringList{QStringLiteral("Value"), QStringLiteral("After")}));
    }

    void surroundingSpacesAndQuotesSurvive_data()
    {
        QTest::addColumn<QString>("value");
        // Each value would be changed by trimming blanks, by stripping one pair of quotes on read,
        // or by treating a leading U+FEFF as a signature. The writer must store them so that
        // reading gives them back exactly.
        QTest::newRow("trailing space") << QStringLiteral("Page ");
        QTest::newRow("leading space") << QStringLiteral("  x");
        QTest::newRow("only spaces") << QStringLiteral("   ");
        QTest::newRow("tab") << QStringLiteral("\tx");
        QTest::newRow("in double quotes") << QStringLiteral("\"Hamlet\"");
        QTest::newRow("in single quotes") << QStringLiteral("'Hamlet'");
        QTest::newRow("two double quotes") << QStringLiteral("\"\"");
        QTest::newRow("one quote") << QStringLiteral("\"");
        QTest::newRow("mixed quotes") << QStringLiteral("\"x'");
        QTest::newRow("quote inside") << QStringLiteral("a \"b\" c");
        QTest::newRow("leading U+FEFF") << QStringLiteral("\ufeffx");
        QTest::newRow("only U+FEFF") << QStringLiteral("\ufeff");
    }

    void surroundingSpacesAndQuotesSurvive()
    {
        QFETCH(QString, value);
        const QString path = pathFor(QStringLiteral("quotes.ini"));
        QFile::remove(path);
        QVERIFY(writeProfileString(path, QStringLiteral("S"), QStringLiteral("k"), value));
        // The value must come back exactly as written.
        QCOMPARE(readProfileString(path, QStringLiteral("S"), QStringLiteral("k")), value);
    }

    void readsQuotedValuesOfOtherWriters()
    {
        const QString path = pathFor(QStringLiteral("quoted.ini"));
        // Hand-written lines in the style of other tools. Matched double or single quotes are
        // removed, an unmatched quote is kept, blanks outside the quotes are trimmed and blanks
        // inside stay, and a quoted number still parses.
        writeBytes(path, "[S]\na=\"quoted\"\nb='single'\nc=\"unmatched\nd=  \" padded \"  \ne=\"7\"\n");
        ProfileFile file(path);
        QVERIFY(file.load());
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("a")), QStringLiteral("quoted"));
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("b")), QStringLiteral("single"));
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("c")), QStringLiteral("\"unmatched"));
        QCOMPARE(file.value(QStringLiteral("S"), QStringLiteral("d")), QStringLiteral(" padded "));
        QCOMPARE(file.intValue(QStringLiteral("S"), QStringLiteral("e"), -1), 7);
    }

    void longAndForeignValuesComeBackWhole()
    {
        const QString path = pathFor(QStringLiteral("long.ini"));
        QString longValue;
        // Produces 1000 characters cycling through a to z.
        for (int i = 0; i < 1000; ++i)
            longValue.append(QChar(u'a' + i % 26));
        // Includes a character outside the Basic Multilingual Plane, which UTF-16 stores as a
        // surrogate pair.
        const QString foreignPath = QStringLiteral("/home/\u00fcser/\u6587\u4ef6/\U0001F600 report.pdf");
        QVERIFY(writeProfileString(path, QStringLiteral("FileList0"), QStringLiteral("FilePath"), longValue));
        // Two sections in the same file, each holding a key of the same name.
        QVERIFY(writeProfileString(path, QStringLiteral("FileList1"), QStringLiteral("FilePath"), foreignPath));
        QCOMPARE(readProfileString(path, QStringLiteral("FileList0"), QStringLiteral("FilePath")), longValue);
        QCOMPARE(readProfileString(path, QStringLiteral("FileList1"), QStringLiteral("FilePath")), foreignPath);
    }

    void badNamesAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        // Each name could not be written back as one valid line: it is empty, holds '=', a line
        // break or a closing bracket, or starts like a comment or a header.
        QTest::newRow("empty key") << QStringLiteral("S") << QString();
        QTest::newRow("key with =") << QStringLiteral("S") << QStringLiteral("a=b");
        QTest::newRow("key with line break") << QStringLiteral("S") << QStringLiteral("a\nb");
        QTest::newRow("key like a comment") << QStringLiteral("S") << QStringLiteral(";a");
        QTest::newRow("key like a section") << QStringLiteral("S") << QStringLiteral("[a");
        QTest::newRow("section with ]") << QStringLiteral("a]b") << QStringLiteral("k");
        QTest::newRow("section with line break") << QStringLiteral("a\nb") << QStringLiteral("k");
    }

    void badNamesAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        ProfileFile file;
        // A refused name leaves the object empty, so nothing is serialised.
        QVERIFY(!file.setValue(section, key, QStringLiteral("v")));
        QVERIFY(file.toData().isEmpty());
    }

    void parsesIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // Leading blanks and a sign are accepted and digits are read up to the first non-digit, so
        // "3.9" gives 3. Text without digits gives 0, and values out of range are clamped to the
        // int limits.
        QTest::newRow("plain") << QStringLiteral("12") << 12;
        QTest::newRow("negative with tail") << QStringLiteral("  -7x") << -7;
        QTest::newRow("plus") << QStringLiteral("+5") << 5;
        QTest::newRow("words") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("sign only") << QStringLiteral("-") << 0;
        QTest::newRow("decimal") << QStringLiteral("3.9") << 3;
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << std::numeric_limits<int>::max();
        QTest::newRow("too small") << QStringLiteral("-99999999999999999999") << std::numeric_limits<int>::min();
    }

    void parsesIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(ProfileFile::parseInt(text), expected);
    }

    void filesAreOwnerOnly()
    {
#ifndef Q_OS_UNIX
        QSKIP("POSIX permissions only");
#else
        // Qt reports the User flags as well when the current user owns the file; together they
        // amount to mode 0600.
        const QFileDevice::Permissions ownerOnly =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        const QString fresh = pathFor(QStringLiteral("fresh.ini"));
        QVERIFY(writeProfileString(fresh, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        // A newly created file is owner-only whatever the umask allows.
        QCOMPARE(QFile::permissions(fresh), ownerOnly);

        // A file that others could read before is no longer readable by them once rewritten.
        const QString open = pathFor(QStringLiteral("open.ini"));
        writeBytes(open, "[S]\nk=v\n");
        // Group and other read access is added so the check can show that the rewrite removes it.
        QVERIFY(QFile::setPermissions(open, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        QVERIFY(writeProfileString(open, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w")));
        QCOMPARE(QFile::permissions(open), ownerOnly);
#endif
    }

    void failedSaveKeepsOldFileAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder cannot be replaced by a file, so this save fails at its very last step.
        const QString blocked = dir.filePath(QStringLiteral("blocked.ini"));
        // A folder with a file inside stands where the target belongs, so a save that fails must
        // leave that content intact.
        QVERIFY(QDir().mkdir(blocked));
        writeBytes(blocked + QStringLiteral("/inside"), "keep");
        ProfileFile file(blocked);
        // The value is accepted in memory; only the save to disk fails.
        QVERIFY(file.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(!file.save());
        QCOMPARE(readBytes(blocked + QStringLiteral("/inside")), QByteArray("keep"));

        // The parent folder does not exist, so saving fails.
        ProfileFile nowhere(dir.filePath(QStringLiteral("no folder/x.ini")));
        QVERIFY(nowhere.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        QVERIFY(!nowhere.save());
        // A ProfileFile built without a path cannot save.
        QVERIFY(!ProfileFile().save());

        // An existing file that cannot be read is not replaced by one holding a single key.
        QVERIFY(!writeProfileString(blocked, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));

        // Only the blocked folder remains, so no temporary file or folder from the failed saves is
        // left behind; Hidden and Dirs are listed to count either kind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("blocked.ini")});
    }

    void savesThroughSymbolicLinks()
    {
#ifndef Q_OS_UNIX
        QSKIP("symbolic links are a POSIX matter here");
#else
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.ini"));
        const QString link = dir.filePath(QStringLiteral("link.ini"));
        writeBytes(real, "[S]\nk=1\n");
        QVERIFY(QFile::link(real, link));
        QVERIFY(writeProfileString(link, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
        // It is still a link after the save, so the write reached its destination instead of
        // replacing the link with a regular file.
        QVERIFY(QFileInfo(link).isSymLink());
        // The real file holds the new value with LF endings, byte for byte.
        QCOMPARE(readBytes(real), QByteArray("[S]\nk=2\n"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profilefile.moc"
