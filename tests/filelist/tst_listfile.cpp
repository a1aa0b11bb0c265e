/*
 * Tests saving and loading merge lists as an INI-style list file. saveList writes a [Main] section
 * with FileCount and one [FileListN] section per entry. loadList appends the entries it reads and
 * probes each file again, so facts on disk such as size, page count and lock state replace what
 * the list file says. initTestCase writes the shared fixtures once into a temporary directory, and
 * later tests reach them by name through path(). Three helpers probe a path into an entry, read a
 * file as trimmed non-empty lines, and flatten the fields a list file must keep, so saved and
 * loaded entries can be compared.
 */
#include "filelist/fileprobe.h"
#include "filelist/listfile.h"
#include "filelist/passwordscramble.h"
#include "filelist/passwordunlock.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Scoped switch: while an instance lives, creating a PdfComponent fails. The destructor turns this
// off again, including when a failing QCOMPARE returns early from the test.
struct EngineCreationFails
{
    EngineCreationFails() { PdfComponent::setCreationFailsForTesting(true); }
    ~EngineCreationFails() { PdfComponent::setCreationFailsForTesting(false); }
};

// A prompt that gives its password on the first askPassword call and std::nullopt on every later
// call, so a caller that asks again gets no answer instead of the same password over and over.
class OnePassword : public PasswordPrompt
{
public:
    explicit OnePassword(QString password) : m_password(std::move(password)) {}
    std::optional<QString> askPassword(const MergeFileItem&) override
    {
        // Post-increment returns the old count: the first call sees 0 and returns the password,
        // the second sees 1 and gets nullopt.
        if (m_asked++)
            return std::nullopt;
        return m_password;
    }

private:
    QString m_password;
    int m_asked = 0;
};

// Fills a fresh entry from the file at path through probeFile, with a new PdfComponent for each
// call. The password defaults to empty.
MergeFileItem probed(const QString& path, const QString& password = QString())
{
    MergeFileItem item;
    PdfComponent pdf;
    probeFile(password, path, item, pdf);
    return item;
}

// The non-empty lines of a file.
QStringList lines(const QString& path)
{
    QStringList result;
    for (const QByteArray& line : testsupport::readBytes(path).split('\n')) {
        // trimmed() also removes a trailing \r, so lines compare the same whether the file uses LF
        // or CRLF line endings.
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty())
            result << text;
    }
    return result;
}

// What a list entry keeps across a list file: everything but the row image and the merge job's fields.
QStringList persisted(const MergeFileItem& item)
{
    // Method.Type and the numeric fields become text so the whole record is one QStringList, and
    // QCOMPARE can then point at the field that differs.
    return ::rowTexts(item) + QStringList{item.FilePassword,
                                          QString::number(item.Accessible),
                                          item.Title,
                                          item.Author,
                                          item.Subject,
                                          item.Keywords,
                                          QString::number(item.MixCursor),
                                          QString::number(int(item.Method.Type)),
                                          item.Method.RangeText,
                                          QString::number(item.Method.MixEvery),
                                          QString::number(item.Method.ReverseMixEvery),
                                          QString::number(item.Method.ReversePages),
                                          QString::number(item.Modified),
                                          item.Comment};
}

} // namespace

// Each test writes its own .lis file into m_dir next to the fixtures. handEditedFiles reuses
// edited.lis but rewrites it for every row.
class TestListFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        testsupport::FixtureSpec spec;
        spec.pages = 3;
        spec.info = {{"/Title", "Annual report"}, {"/Author", "Ann"}, {"/Subject", "S"}, {"/Keywords", "K"}};
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("report.pdf")), spec));
        // The same spec is reused, so locked.pdf keeps report.pdf's info entries; only the page
        // count and the encryption change.
        spec.pages = 4;
        spec.cipher = testsupport::Cipher::Aes256;
        spec.userPassword = "user";
        spec.ownerPassword = "owner";
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("locked.pdf")), spec));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("ten.pdf")), 10));
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("photo.jpg")), testsupport::quadrantPicture(8, 6)));
    }

    // Checks the exact text saveList writes: [Main] with FileCount, then for each entry fourteen
    // keys in a fixed order. FileIsLock holds 1 for the accessible entry and 0 for the locked one.
    void writesEveryKeyInOrder()
    {
        MergeFileItem ready;
        ready.FileName = QStringLiteral("report.pdf");
        ready.FilePath = QStringLiteral("/docs/report.pdf");
        ready.FileSize = 512;
        ready.FilePageCount = 12;
        ready.Accessible = true;
        ready.Title = QStringLiteral("Annual report");
        ready.Method.Type = MergeMethodType::Range;
        ready.Method.RangeText = QStringLiteral("1-3");
        // locked starts as a copy of ready, so its Method is still Range "1-3". The expected
        // "Merge Method=N/A" shows that an entry with Accessible false has its method written as
        // N/A whatever it holds.
        MergeFileItem locked = ready;
        locked.FileName = QStringLiteral("b.pdf");
        locked.FilePassword = QStringLiteral("Locked");
        locked.Accessible = false;
        locked.FilePageCount = -1;
        locked.FileNote = QStringLiteral("n");
        locked.Comment = QStringLiteral("c");
        MergeFileList list;
        list.append(ready);
        list.append(locked);

        const QString file = path(QStringLiteral("layout.lis"));
        QVERIFY(saveList(file, list));
        const QStringList entry0{
            "FileName=report.pdf",
            "FilePath=/docs/report.pdf",
            "FileSize=512",
            "FilePageCount=12",
            "FilePassword=",
            "FileIsLock=1",
            "FileNote=",
            "Title=Annual report",
            "Subject=",
            "Author=",
            "Keywords=",
            "Merge Method=Range:1-3",
            "Modified=01/01/2000 01:01:01 AM",
            "Comment=",
        };
        // The password is stored scrambled, and the default Modified time is written as 01/01/2000
        // 01:01:01 AM.
        const QStringList entry1{
            "FileName=b.pdf",
            "FilePath=/docs/report.pdf",
            "FileSize=512",
            "FilePageCount=-1",
            "FilePassword=" + scramblePassword(QStringLiteral("Locked")),
            "FileIsLock=0",
            "FileNote=n",
            "Title=Annual report",
            "Subject=",
            "Author=",
            "Keywords=",
            "Merge Method=N/A",
            "Modified=01/01/2000 01:01:01 AM",
            "Comment=c",
        };
        const QStringList expected =
            QStringList{QStringLiteral("[Main]"), QStringLiteral("FileCount=2"), QStringLiteral("[FileList0]")} +
            entry0 + QStringList{QStringLiteral("[FileList1]")} + entry1;
        // lines() drops blank lines, so blank separators between sections do not affect the
        // comparison.
        QCOMPARE(lines(file), expected);
    }

    // Loads into the list that was just saved. Because loadList appends, the first five entries
    // must stay untouched and the next five must match them in every kept field and in their state
    // icon.
    void roundTripDoublesTheList()
    {
        // Deep and outside any 8-bit code page, with a name longer than the old 259-character values.
        QString folder = m_dir.path();
        // Adds segments of é, 中, an index and 50 x's until the folder path is at least 400
        // characters long.
        for (int i = 0; folder.size() < 400; ++i)
            folder += QStringLiteral("/\u00e9\u4e2d-%1-").arg(i) + QString(50, QLatin1Char('x'));
        QVERIFY(QDir().mkpath(folder));
        // The file name adds an emoji outside the Basic Multilingual Plane, which QString holds as
        // a surrogate pair, and 60 ü characters.
        const QString unicodePath =
            folder + QStringLiteral("/\u6587\u66f8 \U0001F4C4 ") + QString(60, u'\u00fc') + QStringLiteral(".pdf");
        QVERIFY(testsupport::writeNumberedPdf(unicodePath, 2));
        QVERIFY(unicodePath.size() > 300);

        MergeFileList list;
        MergeFileItem item = probed(path(QStringLiteral("report.pdf")));
        item.Method.Type = MergeMethodType::Range;
        item.Method.RangeText = QStringLiteral("3,1-2");
        item.FileNote = QStringLiteral("Merged OK");
        item.Comment = QStringLiteral("  spaced \"quoted\" ; = [x] ");
        // 400 days and 13 hours after the default time, so a load that kept the default would not
        // pass.
        item.Modified = defaultModifiedTime() + 86400 * 400 + 3600 * 13;
        list.append(item);

        item = probed(path(QStringLiteral("locked.pdf")));
        QCOMPARE(item.Accessible, false);
        OnePassword prompt(QStringLiteral("user"));
        // The entry must be unlocked with "user" before saving; the loaded copy at index 6 (5 + 1)
        // must bring that password back.
        QCOMPARE(unlockEntry(item, prompt), UnlockResult::Unlocked);
        item.Method.Type = MergeMethodType::Mix;
        item.Method.MixEvery = 2;
        list.append(item);

        item = probed(path(QStringLiteral("ten.pdf")));
        item.Method.Type = MergeMethodType::ReverseMix;
        item.Method.ReverseMixEvery = 3;
        item.Method.ReversePages = 1;
        // For ReverseMix this sets the cursor to the page count, 10, and the loaded copy at index
        // 7 must keep it.
        item.resetMixCursor();
        list.append(item);

        item = probed(path(QStringLiteral("photo.jpg")));
        item.Method.Type = MergeMethodType::Repeat;
        list.append(item);

        item = probed(unicodePath);
        item.FileNote = QStringLiteral("\u00fcber \u6587");
        list.append(item);

        const QString file = path(QStringLiteral("round trip.lis"));
        QVERIFY(saveList(file, list));
        // A copy taken before loading, because loadList appends to list itself.
        const MergeFileList saved = list;
        QCOMPARE(loadList(file, list), LoadListResult::Loaded);
        QCOMPARE(list.size(), 2 * saved.size());
        for (qsizetype i = 0; i < saved.size(); ++i) {
            QCOMPARE(list.at(i), saved.at(i));
            MergeFileItem loaded = list.at(saved.size() + i);
            // The loaded copy goes through applyLockPresentation before its StateIcon is compared
            // with the saved entry's.
            applyLockPresentation(loaded);
            QCOMPARE(persisted(loaded), persisted(saved.at(i)));
            QCOMPARE(loaded.StateIcon, saved.at(i).StateIcon);
        }
        QCOMPARE(list.at(6).FilePassword, QStringLiteral("user"));
        QCOMPARE(list.at(7).MixCursor, 10);
    }

    // A locked entry saved without unlocking comes back with Accessible false, the "Locked" marker
    // as its password, the locked icon and its Title. Unlocking it afterwards shows 4 pages, but
    // its method stays NotAvailable rather than the Range "2" it was saved with.
    void lockedEntryComesBackLockedAndStaysNotAvailable()
    {
        MergeFileItem item = probed(path(QStringLiteral("locked.pdf")));
        item.Method.Type = MergeMethodType::Range;
        item.Method.RangeText = QStringLiteral("2");
        item.Title = QStringLiteral("kept while locked");
        MergeFileList list;
        list.append(item);
        const QString file = path(QStringLiteral("locked.lis"));
        QVERIFY(saveList(file, list));

        MergeFileList loaded;
        QCOMPARE(loadList(file, loaded), LoadListResult::Loaded);
        QCOMPARE(loaded.size(), 1);
        MergeFileItem back = loaded.at(0);
        QCOMPARE(back.Accessible, false);
        QCOMPARE(back.FilePassword, QStringLiteral("Locked"));
        QCOMPARE(back.StateIcon, int(MergeFileItem::IconPdfLocked));
        QCOMPARE(back.Title, QStringLiteral("kept while locked"));
        // The three columns after the first one: page count, method and lock state.
        QCOMPARE(::rowTexts(back).mid(1, 3), (QStringList{"Unknown", "N/A", "Locked"}));

        OnePassword prompt(QStringLiteral("owner"));
        QCOMPARE(unlockEntry(back, prompt), UnlockResult::Unlocked);
        QCOMPARE(::rowTexts(back).mid(1, 3), (QStringList{"4", "N/A", "Unlocked"}));
        QCOMPARE(back.Method.Type, MergeMethodType::NotAvailable);
    }

    // The password mixes Cyrillic, é and an emoji. The FilePassword line keeps only low bytes, yet
    // the entry must load with the whole password and open. Writing only that low-byte form brings
    // the entry back locked.
    void passwordsBeyondLatin1()
    {
        // Only the low byte of each character stands in the scrambled value; the whole password still comes back.
        const QString password = QStringLiteral("пароль é 🔑");
        const QString pdfPath = path(QStringLiteral("cyrillic.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 2;
        spec.cipher = testsupport::Cipher::Aes256;
        // toStdString encodes as UTF-8, so the fixture is encrypted with the UTF-8 bytes of the
        // password.
        spec.userPassword = password.toStdString();
        spec.ownerPassword = "owner"; // an empty owner password would open it without any password
        QVERIFY(testsupport::writeFixture(pdfPath, spec));
        MergeFileList list;
        list.append(probed(pdfPath, password));
        list.append(probed(path(QStringLiteral("locked.pdf")), QStringLiteral("user")));
        QCOMPARE(list.at(0).FilePassword, password);

        const QString file = path(QStringLiteral("cyrillic.lis"));
        // An older file at the path holds a whole password for the second entry, which no longer has one.
        QVERIFY(testsupport::writeBytes(file, "[FileList1]\nFilePasswordUtf8=" +
                                                  scramblePassword(QString::fromLatin1(password.toUtf8())).toLatin1() +
                                                  "\n"));
        QVERIFY(saveList(file, list));
        QVERIFY(lines(file).contains(QStringLiteral("FilePassword=") + scramblePassword(password)));
        MergeFileList loaded;
        QCOMPARE(loadList(file, loaded), LoadListResult::Loaded);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).FilePassword, password);
        QCOMPARE(loaded.at(0).Accessible, true);
        QCOMPARE(loaded.at(0).FilePageCount, 2);
        QCOMPARE(loaded.at(1).FilePassword, QStringLiteral("user"));

        // A file without the whole password (as older copies wrote them) brings the entry back locked.
        QVERIFY(testsupport::writeBytes(file, "[Main]\nFileCount=1\n[FileList0]\nFilePath=" + pdfPath.toUtf8() +
                                                  "\nFilePassword=" + scramblePassword(password).toLatin1() + "\n"));
        loaded.clear();
        QCOMPARE(loadList(file, loaded), LoadListResult::Loaded);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.at(0).Accessible, false);
    }

    // After the list is saved, changing.pdf is encrypted again with "second", so the stored
    // "first" no longer opens it and the entry comes back locked. growing.pdf goes from 2 to 7
    // pages, so its page count, size and reverse-mix cursor (7, its last page) come from the new
    // file.
    void storedFactsGiveWayToTheFile()
    {
        // The file changed after the list was written: a new password, more pages, another name for a picture.
        const QString pdfPath = path(QStringLiteral("changing.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 2;
        spec.cipher = testsupport::Cipher::Aes128;
        spec.userPassword = "first";
        QVERIFY(testsupport::writeFixture(pdfPath, spec));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("growing.pdf")), 2));
        MergeFileList list;
        list.append(probed(pdfPath, QStringLiteral("first")));
        MergeFileItem growing = probed(path(QStringLiteral("growing.pdf")));
        growing.Method.Type = MergeMethodType::ReverseMix;
        growing.resetMixCursor();
        list.append(growing);
        const QString file = path(QStringLiteral("changing.lis"));
        QVERIFY(saveList(file, list));

        spec.userPassword = "second";
        QVERIFY(testsupport::writeFixture(pdfPath, spec));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("growing.pdf")), 7));
        MergeFileList loaded;
        QCOMPARE(loadList(file, loaded), LoadListResult::Loaded);
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.at(0).Accessible, false);
        QCOMPARE(loaded.at(0).FilePassword, QStringLiteral("Locked"));
        QCOMPARE(loaded.at(1).FilePageCount, 7);
        QCOMPARE(loaded.at(1).MixCursor, 7);
        QCOMPARE(loaded.at(1).FileSize, std::uint64_t(QFileInfo(path(QStringLiteral("growing.pdf"))).size()));
    }

    // Each row is raw list-file text, followed by the expected names, method texts and cursors of
    // the entries appended after an existing one. A missing, negative or non-numeric FileCount
    // loads nothing; sections beyond the count are ignored; unknown methods fall back to Whole.
    void handEditedFiles_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QStringList>("names");   // of the appended entries, after probing
        QTest::addColumn<QStringList>("methods"); // their method texts
        QTest::addColumn<QList<int>>("cursors");  // their MixCursor

        const QByteArray ten = path(QStringLiteral("ten.pdf")).toUtf8();
        const QByteArray photo = path(QStringLiteral("photo.jpg")).toUtf8();
        const QByteArray entry0 = "[FileList0]\nFilePath=" + ten + "\n";
        QTest::newRow("empty file") << QByteArray() << QStringList() << QStringList() << QList<int>();
        QTest::newRow("no count") << entry0 << QStringList() << QStringList() << QList<int>();
        QTest::newRow("negative count") << "[Main]\nFileCount=-4\n" + entry0 << QStringList() << QStringList()
                                        << QList<int>();
        QTest::newRow("count is not a number")
            << "[Main]\nFileCount=many\n" + entry0 << QStringList() << QStringList() << QList<int>();
        QTest::newRow("only a path") << "[Main]\nFileCount=1\n" + entry0 << QStringList{"ten.pdf"}
                                     << QStringList{"Whole"} << QList<int>{1};
        // One section under the largest int count. handEditedFiles allows the load 5 seconds.
        QTest::newRow("huge count, one entry") << "[Main]\nFileCount=2147483647\n" + entry0 << QStringList{"ten.pdf"}
                                               << QStringList{"Whole"} << QList<int>{1};
        QTest::newRow("surplus sections beyond the count")
            << "[Main]\nFileCount=1\n" + entry0 + "[FileList1]\nFilePath=" + photo + "\n"
            << QStringList{"ten.pdf"} << QStringList{"Whole"} << QList<int>{1};
        // FileList0 is missing and FileList2 has a FileName but no FilePath, so only FileList1
        // (photo) and FileList3 (ten) load, in index order.
        QTest::newRow("missing sections and paths are skipped")
            << "[Main]\nFileCount=4\n[FileList1]\nFilePath=" + photo + "\n[FileList2]\nFileName=x.pdf\n[FileList3]\n" +
                   "FilePath=" + ten + "\n"
            << QStringList{"photo.jpg", "ten.pdf"} << QStringList{"Whole", "Whole"} << QList<int>{1, 1};
        // Section and key names match in any case and any order; the entries still come out by
        // index: ten (0), then photo (1).
        QTest::newRow("sections in any order and case")
            << "[filelist1]\nFilePath=" + photo + "\n[MAIN]\nfilecount=2\n" + entry0
            << QStringList{"ten.pdf", "photo.jpg"} << QStringList{"Whole", "Whole"} << QList<int>{1, 1};
        // FileList01 and FileList+2 are not read as indexes 1 and 2, so nothing loads.
        QTest::newRow("only the written spelling of an index")
            << "[Main]\nFileCount=3\n[FileList01]\nFilePath=" + photo + "\n[FileList+2]\nFilePath=" + photo + "\n"
            << QStringList() << QStringList() << QList<int>();
        QTest::newRow("method names no method") << "[Main]\nFileCount=1\n" + entry0 + "Merge Method=Sideways\n"
                                                << QStringList{"ten.pdf"} << QStringList{"Whole"} << QList<int>{1};
        // The stored FilePageCount=3 is ignored; the cursor starts at 10, ten.pdf's real page
        // count.
        QTest::newRow("reverse mix starts at the file's last page")
            << "[Main]\nFileCount=1\n" + entry0 + "FilePageCount=3\nMerge Method=Reverse mix every:2-Reverse page\n"
            << QStringList{"ten.pdf"} << QStringList{"Reverse mix every:2-Reverse page"} << QList<int>{10};
        // Bogus name, size, page count, lock flag and password are all replaced by what probing
        // finds.
        QTest::newRow("stored facts are not believed")
            << "[Main]\nFileCount=1\n" + entry0 +
                   "FileName=other.pdf\nFileSize=-7\nFilePageCount=x\nFileIsLock=9\nFilePassword=zz!\n"
            << QStringList{"ten.pdf"} << QStringList{"Whole"} << QList<int>{1};
        // A nonsense date and an 1850 date both load; handEditedFiles accepts Modified as either 0
        // or the default.
        QTest::newRow("odd dates") << "[Main]\nFileCount=2\n" + entry0 +
                                          "Modified=yesterday\n[FileList1]\nFilePath=" + photo +
                                          "\nModified=01/01/1850 10:00:00 AM\n"
                                   << QStringList{"ten.pdf", "photo.jpg"} << QStringList{"Whole", "Whole"}
                                   << QList<int>{1, 1};
        // A fixed, repeatable byte pattern that includes zero bytes (index 0 gives 0).
        QByteArray binary(4096, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919) & 0xFF);
        QTest::newRow("binary garbage") << binary << QStringList() << QStringList() << QList<int>();
        // Both section headers lack their closing bracket, and the "=" and "[]" lines are
        // malformed. Nothing may be appended, and the load still reports Loaded.
        QTest::newRow("broken lines") << "[Main\nFileCount=1\n[FileList0\nFilePath=" + ten + "\n=\n[]\n"
                                      << QStringList() << QStringList() << QList<int>();
    }

    // For every row, the existing entry at index 0 must stay as it was and loadList must report
    // Loaded. Each appended entry must match the file on disk and be accessible.
    void handEditedFiles()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, names);
        QFETCH(QStringList, methods);
        QFETCH(QList<int>, cursors);
        const QString file = path(QStringLiteral("edited.lis"));
        QVERIFY(testsupport::writeBytes(file, contents));

        MergeFileList list;
        MergeFileItem first;
        first.FileName = QStringLiteral("first");
        list.append(first);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(loadList(file, list), LoadListResult::Loaded);
        // Catches a load whose running time grows with FileCount, as in the huge-count row.
        QVERIFY(timer.elapsed() < 5000);
        QCOMPARE(list.at(0), first);
        QStringList gotNames;
        QStringList gotMethods;
        QList<int> gotCursors;
        for (qsizetype i = 1; i < list.size(); ++i) {
            const MergeFileItem& item = list.at(i);
            gotNames << item.FileName;
            gotMethods << rowText(item, ListColumn::MergeMethod);
            gotCursors << item.MixCursor;
            // Whatever the file said, the entry holds what the file on disk is.
            QCOMPARE(item.FileSize, std::uint64_t(QFileInfo(item.FilePath).size()));
            QCOMPARE(item.Accessible, true);
            QVERIFY(item.Modified == 0 || item.Modified == defaultModifiedTime());
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotMethods, methods);
        QCOMPARE(gotCursors, cursors);
    }

    // The existing file holds a comment, an unrelated section, extra keys and three entries.
    // Saving one entry keeps all of that, including the old [FileList1] and [FileList2], but
    // rewrites FileCount to 1 and replaces FileList0's path. Because FileCount bounds the load,
    // only the new entry comes back.
    void notEmptiedBeforeWriting()
    {
        const QString file = path(QStringLiteral("reused.lis"));
        QVERIFY(testsupport::writeBytes(file, "; kept comment\n[Other]\nKey=value\n[Main]\nFileCount=3\nExtra=1\n"
                                              "[FileList0]\nFilePath=/old/a.pdf\nOwn=keep\n"
                                              "[FileList1]\nFilePath=/old/b.pdf\n[FileList2]\nFilePath=/old/c.pdf\n"));
        MergeFileList list;
        list.append(probed(path(QStringLiteral("ten.pdf"))));
        QVERIFY(saveList(file, list));

        const QStringList written = lines(file);
        for (const char* kept : {"; kept comment", "[Other]", "Key=value", "Extra=1", "Own=keep", "[FileList1]",
                                 "FilePath=/old/b.pdf", "[FileList2]"})
            QVERIFY2(written.contains(QString::fromLatin1(kept)), kept);
        QVERIFY(written.contains(QStringLiteral("FileCount=1")));
        QVERIFY(!written.contains(QStringLiteral("FilePath=/old/a.pdf")));

        MergeFileList loaded;
        QCOMPARE(loadList(file, loaded), LoadListResult::Loaded);
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.at(0).FileName, QStringLiteral("ten.pdf"));
    }

    // Saving onto a directory fails and leaves the directory and its contents alone. A path whose
    // parent folder is missing fails without creating the folder, and an empty path fails too.
    void failedWrites()
    {
        MergeFileList list;
        list.append(probed(path(QStringLiteral("ten.pdf"))));

        // A folder where the file should be stays a folder, with what it holds.
        const QString folder = path(QStringLiteral("folder.lis"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
        QVERIFY(!saveList(folder, list));
        QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());

        QVERIFY(!saveList(path(QStringLiteral("no such folder/list.lis")), list));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("no such folder"))));
        QVERIFY(!saveList(QString(), list));
    }

    // A missing file and a directory both give Unreadable and leave the list empty.
    void unreadableOrMissingFiles()
    {
        MergeFileList list;
        QCOMPARE(loadList(path(QStringLiteral("missing.lis")), list), LoadListResult::Unreadable);
        QCOMPARE(loadList(m_dir.path(), list), LoadListResult::Unreadable);
        QVERIFY(list.isEmpty());
    }

    // While PdfComponent creation fails, a list with an entry reports EngineUnavailable and
    // appends nothing, but an empty list still loads.
    void engineUnavailable()
    {
        const QString file = path(QStringLiteral("one.lis"));
        MergeFileList list;
        list.append(probed(path(QStringLiteral("ten.pdf"))));
        QVERIFY(saveList(file, list));
        const QString empty = path(QStringLiteral("empty.lis"));
        QVERIFY(saveList(empty, MergeFileList()));

        MergeFileList target;
        // Declared only after the probes and saves above, so those ran with a working engine. The
        // destructor restores it when the test ends.
        EngineCreationFails fails;
        QCOMPARE(loadList(file, target), LoadListResult::EngineUnavailable);
        QVERIFY(target.isEmpty());
        // With nothing to probe the engine is not needed.
        QCOMPARE(loadList(empty, target), LoadListResult::Loaded);
        QVERIFY(target.isEmpty());
    }
};

// Starts the tests with a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestListFile)
#include "tst_listfile.moc"
