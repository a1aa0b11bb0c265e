/*
 * Tests how single files become merge-list entries and how entries are added, re-probed, filtered
 * by extension and shown by size. initTestCase writes a shared set of fixtures into one temporary
 * folder: PDFs with and without passwords, a byte-identical copy under another extension, damaged
 * bytes, pictures, and a folder named like a PDF. The probe rows first fill every field of an
 * entry with a recognisable value. They then check which fields the probe rewrites and which it
 * leaves alone. EngineCreationFails switches the engine factory off for one scope, so the add and
 * search paths can be seen failing cleanly.
 */
#include "filelist/fileprobe.h"
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"
#include "support/testsupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

// Makes the engine factory fail for as long as it lives.
struct EngineCreationFails
{
    // The flag is set through a static call, so it holds for the whole process; tying it to a
    // local object ends it at the closing brace, even when a failed QCOMPARE returns from the test
    // early.
    EngineCreationFails() { PdfComponent::setCreationFailsForTesting(true); }
    ~EngineCreationFails() { PdfComponent::setCreationFailsForTesting(false); }
};

// Collects FileName in list order, so one comparison checks both which entries were added and
// where duplicates landed.
QStringList fileNames(const MergeFileList& list)
{
    QStringList names;
    for (const MergeFileItem& item : list)
        names << item.FileName;
    return names;
}

} // namespace

// Every slot shares the fixtures written once into m_dir by initTestCase; some slots add further
// files of their own to the same folder.
class TestFileProbe : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The name need not exist: rows such as gone.pdf and gone.png rely on probing a path with no
    // file behind it.
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // The three-page PDF gets four info entries, so the probe rows can see Title, Author and
    // Keywords carried into the entry.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        testsupport::FixtureSpec plain;
        plain.pages = 3;
        plain.info = {{"/Title", "T"}, {"/Author", "A"}, {"/Subject", "S"}, {"/Keywords", "K"}};
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("plain.pdf")), plain));
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("UPPER.PDF")), plain));
        // The .bak copy holds the same PDF bytes, so its probe row, a one-page picture, shows that
        // the file kind follows the extension rather than the content.
        QVERIFY(QFile::copy(path(QStringLiteral("plain.pdf")), path(QStringLiteral("plain.pdf.bak"))));

        testsupport::FixtureSpec locked = plain;
        // Four pages instead of three lets a row tell from the page count alone whether the locked
        // file was really opened.
        locked.pages = 4;
        locked.cipher = testsupport::Cipher::Aes256;
        locked.userPassword = "user";
        locked.ownerPassword = "owner";
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("locked.pdf")), locked));

        testsupport::FixtureSpec restricted = plain;
        restricted.cipher = testsupport::Cipher::Rc4_128;
        // Only an owner password is set, so the file opens with no password at all; the rows for
        // restricted.pdf expect it to open even when a wrong password is given.
        restricted.ownerPassword = "owner";
        restricted.allowPrint = false;
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("restricted.pdf")), restricted));

        // A hundred 'x' bytes under a .pdf name give the probe a supported extension but no
        // readable document.
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("garbage.pdf")), QByteArray(100, 'x')));
        // The bytes start with the PNG signature but carry no image after it, so only a real
        // decode can show that the picture is unusable.
        QVERIFY(
            testsupport::writeBytes(path(QStringLiteral("fake.png")), QByteArray("\x89PNG\r\n\x1a\nthen no picture")));
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("photo.jpg")), testsupport::quadrantPicture(8, 6)));
        const QImage picture = testsupport::quadrantPicture(8, 6);
        // Three pages are written; the probe row expects three pages, one per image, not one for a
        // preview.
        QVERIFY(testsupport::writeTiffPages(path(QStringLiteral("scan.tiff")), {picture, picture, picture}, true));
        const QImage frame = picture.convertToFormat(QImage::Format_Indexed8);
        // Three frames are written, yet the row for moving.gif expects a single page.
        QVERIFY(testsupport::writeAnimatedGif(path(QStringLiteral("moving.gif")), {frame, frame, frame}));
        // A directory with a .pdf name passes any extension check but is not a file.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.pdf")));
    }

    // result is what probeFile returns, 1 when the entry is usable and 0 when not. pages is -1 for
    // a locked file left unopened and 0 for an unreadable one. storedPassword is what ends up in
    // FilePassword.
    void probe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("accessible");
        QTest::addColumn<QString>("storedPassword");
        QTest::addColumn<QString>("title"); // "old" is what the entry held before the probe
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("note"); // how FileNote starts after the probe; "" when it is left as it was

        // probe() sets Range on every entry; only the unreadable rows expect it to change to
        // NotAvailable.
        const int own = int(MergeMethodType::Range); // the method the entry held, kept unless the file is unreadable
        const int na = int(MergeMethodType::NotAvailable);
        QTest::newRow("pdf") << "plain.pdf" << "" << 1 << 3 << 0 << 1 << "" << "T" << own << "";
        QTest::newRow("upper-case extension") << "UPPER.PDF" << "" << 1 << 3 << 0 << 1 << "" << "T" << own << "";
        // Title "" rather than "old" shows that treating a file as a picture clears the PDF
        // metadata, whereas a locked file keeps it.
        QTest::newRow("pdf with a longer extension is an image")
            << "plain.pdf.bak" << "" << 1 << 1 << 6 << 1 << "" << "" << own << "";
        // A password given with a picture is not kept: storedPassword stays empty.
        QTest::newRow("picture") << "photo.jpg" << "x" << 1 << 1 << 6 << 1 << "" << "" << own << "";
        // A missing picture still counts as a usable one-page picture, while a missing PDF is
        // unreadable; its FileSize is checked as 0.
        QTest::newRow("missing picture") << "gone.png" << "" << 1 << 1 << 6 << 1 << "" << "" << own << "";
        QTest::newRow("multi-page tiff: a page per image, not its preview")
            << "scan.tiff" << "" << 1 << 3 << 6 << 1 << "" << "" << own << "";
        QTest::newRow("animated gif: one page") << "moving.gif" << "" << 1 << 1 << 6 << 1 << "" << "" << own << "";
        // Without a password the locked file gives result 0, pages -1 and Accessible 0,
        // FilePassword becomes "Locked", and the metadata stays "old".
        QTest::newRow("locked keeps its metadata")
            << "locked.pdf" << "" << 0 << -1 << 3 << 0 << "Locked" << "old" << own << "";
        QTest::newRow("locked, wrong password")
            << "locked.pdf" << "nope" << 0 << -1 << 3 << 0 << "Locked" << "old" << own << "";
        // The user password and the owner password both open all four pages, and the password that
        // worked is stored.
        QTest::newRow("locked, user password")
            << "locked.pdf" << "user" << 1 << 4 << 0 << 1 << "user" << "T" << own << "";
        QTest::newRow("locked, owner password")
            << "locked.pdf" << "owner" << 1 << 4 << 0 << 1 << "owner" << "T" << own << "";
        QTest::newRow("encrypted without user password")
            << "restricted.pdf" << "" << 1 << 3 << 0 << 1 << "" << "T" << own << "";
        // The string "Locked" given with an unencrypted file is not stored, so FilePassword cannot
        // be mistaken for a locked state.
        QTest::newRow("password not needed is not kept")
            << "plain.pdf" << "Locked" << 1 << 3 << 0 << 1 << "" << "T" << own << "";
        // Only the prefix is fixed here; the reason after it comes from the engine and is not
        // compared.
        QTest::newRow("damaged pdf") << "garbage.pdf" << "" << 0 << 0 << 5 << 1 << "" << "" << na << "Cannot be read: ";
        // Even a given password is dropped when the file does not exist.
        QTest::newRow("missing pdf") << "gone.pdf" << "pw" << 0 << 0 << 5 << 1 << "" << "" << na
                                     << "Cannot be read: the file does not exist";
        QTest::newRow("folder named like a pdf")
            << "folder.pdf" << "" << 0 << 0 << 5 << 1 << "" << "" << na << "Cannot be read: it is a folder, not a file";
        QTest::newRow("picture the merge would refuse")
            << "fake.png" << "" << 0 << 0 << 5 << 1 << "" << "" << na << "Cannot be read: the image data is damaged";
        // A wrong password does not stop a file that needs none for opening, and the wrong
        // password is not stored.
        QTest::newRow("permissions password only, another password given")
            << "restricted.pdf" << "nope" << 1 << 3 << 0 << 1 << "" << "T" << own << "";
    }

    void probe()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, result);
        QFETCH(int, pages);
        QFETCH(int, icon);
        QFETCH(int, accessible);
        QFETCH(QString, storedPassword);
        QFETCH(QString, title);
        QFETCH(int, method);
        QFETCH(QString, note);

        MergeFileItem item;
        // Every metadata field starts as "old", which is the value the title column names for rows
        // that must not touch metadata.
        item.Title = item.Author = item.Subject = item.Keywords = QStringLiteral("old");
        item.FileNote = QStringLiteral("note");
        item.Comment = QStringLiteral("comment");
        item.Modified = 12345;
        item.MixCursor = 7;
        item.Method.Type = MergeMethodType::Range;
        item.Method.RangeText = QStringLiteral("2-3");
        item.Method.MixEvery = 5;
        // A copy taken before the probe, so the fields the probe does not own can be compared
        // afterwards.
        MergeFileItem untouched = item;

        PdfComponent pdf;
        QCOMPARE(probeFile(password, path(name), item, pdf), result);
        QCOMPARE(item.FilePath, path(name));
        QCOMPARE(item.FileName, name);
        QCOMPARE(item.FilePageCount, pages);
        QCOMPARE(item.StateIcon, icon);
        QCOMPARE(item.Accessible, accessible);
        QCOMPARE(item.FilePassword, storedPassword);
        QCOMPARE(item.Title, title);
        // Author and Keywords follow the title column. When the title is "T" they are "A" and "K"
        // from the fixture's info; otherwise they hold the same "old" or "" as the title. Subject
        // is not checked.
        QCOMPARE(item.Author, title == QLatin1String("T") ? QStringLiteral("A") : title);
        QCOMPARE(item.Keywords, title == QLatin1String("T") ? QStringLiteral("K") : title);
        QCOMPARE(int(item.Method.Type), method);
        const QFileInfo info(path(name));
        // FileSize is the size on disk for a regular file and 0 for a missing path or a folder.
        QCOMPARE(item.FileSize, info.isFile() ? std::uint64_t(info.size()) : std::uint64_t(0));

        // What the probe does not own stays as it was; a file that gives nothing says why.
        if (note.isEmpty())
            QCOMPARE(item.FileNote, untouched.FileNote);
        else
            QVERIFY2(item.FileNote.startsWith(note), qPrintable(item.FileNote));
        // Comment, Modified, the mix cursor and the method's range and mix settings are not the
        // probe's to change; only Method.Type may move.
        QCOMPARE(item.Comment, untouched.Comment);
        QCOMPARE(item.Modified, untouched.Modified);
        QCOMPARE(item.MixCursor, untouched.MixCursor);
        QCOMPARE(item.Method.RangeText, untouched.Method.RangeText);
        QCOMPARE(item.Method.MixEvery, untouched.Method.MixEvery);
    }

    // Entries whose file changed since they were probed are probed again, each with its own password; the others
    // are left alone.
    void changedEntriesAreProbedAgain()
    {
        // Both files start with three pages; only the first is replaced later.
        const QString changing = path(QStringLiteral("changing.pdf"));
        const QString steady = path(QStringLiteral("steady.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 3;
        QVERIFY(testsupport::writeFixture(changing, spec));
        QVERIFY(testsupport::writeFixture(steady, spec));
        PdfComponent pdf;
        MergeFileList list;
        for (const QString& file : {changing, steady}) {
            MergeFileItem item;
            item.Method.Type = MergeMethodType::ReverseMix;
            item.Method.ReverseMixEvery = 1;
            QCOMPARE(probeFile(QString(), file, item, pdf), 1);
            // The cursor is reset after probing because a reversed mix starts from the page count,
            // which is only known once the file has been probed.
            item.resetMixCursor();
            // A note the probe would not write, so it shows whether an entry was probed again.
            item.FileNote = QStringLiteral("Merged OK");
            list.append(item);
        }
        // An empty index list: nothing on disk changed since the entries were probed.
        QVERIFY(reprobeChangedEntries(list, pdf).isEmpty());

        spec.pages = 10;
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("replacement.pdf")), spec));
        // The remove and rename put a ten-page file of a different size under the same path.
        QVERIFY(QFile::remove(changing) && QFile::rename(path(QStringLiteral("replacement.pdf")), changing));
        // Only index 0 is returned. Its page count, and with it the reversed-mix cursor, moves to
        // 10, while entry 1 keeps three pages and its note.
        QCOMPARE(reprobeChangedEntries(list, pdf), QList<qsizetype>{0});
        QCOMPARE(list.at(0).FilePageCount, 10);
        QCOMPARE(list.at(0).MixCursor, 10); // a reversed mix starts from the new last page
        QCOMPARE(list.at(1).FilePageCount, 3);
        QCOMPARE(list.at(1).FileNote, QStringLiteral("Merged OK"));
    }

    // Adding a FIFO must not block: with no writer, opening it to read would never return.
    void specialFilesAreNotOpened()
    {
#ifdef Q_OS_UNIX
        // Nobody writes to this pipe: opening it to read would wait for ever.
        const QString fifo = path(QStringLiteral("pipe.pdf"));
        // mkfifo returns 0 on success; mode 0600 gives only the owner access.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        MergeFileList list;
        // pipe.pdf has a supported extension, so the Dropped filter alone would let it through; it
        // must still be added, as unreadable and with size 0.
        QCOMPARE(addPathsToList(list, {fifo, path(QStringLiteral("plain.pdf"))}, AddPathsMode::Dropped),
                 AddPathsResult::Added);
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).StateIcon, int(MergeFileItem::IconPdfUnreadable));
        QCOMPARE(list.at(0).FileSize, std::uint64_t(0));
        // The PDF after the pipe was probed too, which shows the call went on past the pipe.
        QCOMPARE(list.at(1).FilePageCount, 3);
#else
        QSKIP("named pipes are a POSIX matter");
#endif
    }

    void unicodeAndLongPaths()
    {
        // Deep enough to pass the old 260-character limit, with a long name outside any 8-bit code page.
        QString folder = m_dir.path();
        // Appends segments until the path reaches 600 characters. Each segment carries its index,
        // an accented letter, two CJK characters and 40 'd's, so every one is long and unique.
        for (int i = 0; folder.size() < 600; ++i)
            folder += QStringLiteral("/ordner-%1-\u00e9\u4e2d\u6587-").arg(i) + QString(40, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(folder));
        // The emoji sits outside the basic plane, so it takes two UTF-16 units in the QString.
        // Sixty 'ü' make the name itself long.
        const QString name = QStringLiteral("\u6587\u66f8 \U0001F4C4 r\u00e9sum\u00e9 ") + QString(60, u'\u00fc') +
                             QStringLiteral(".pdf");
        const QString file = folder + QLatin1Char('/') + name;
        QVERIFY(testsupport::writeNumberedPdf(file, 2));

        MergeFileItem item;
        PdfComponent pdf;
        QCOMPARE(probeFile(QString(), file, item, pdf), 1);
        // FilePath is kept exactly as given, and FileName is only its last component.
        QCOMPARE(item.FilePath, file);
        QCOMPARE(item.FileName, name);
        QCOMPARE(item.FilePageCount, 2);
        QCOMPARE(item.FileSize, std::uint64_t(QFileInfo(file).size()));
        QVERIFY(item.FileSize > 0);
    }

    void nameOfAPathWithoutSeparator()
    {
        // A backslash is part of a file name here, not a separator.
        MergeFileItem item;
        PdfComponent pdf;
        // The return value is ignored: neither file exists, and only the name taken from the path
        // is checked.
        probeFile(QString(), QStringLiteral("pic.png"), item, pdf);
        QCOMPARE(item.FileName, QStringLiteral("pic.png"));
        probeFile(QString(), QStringLiteral("/a/b\\c.png"), item, pdf);
        // QDir::separator() is '/' on Unix-like systems, where the backslash stays in the name,
        // and '\' on Windows, where it splits.
        QCOMPARE(item.FileName,
                 QDir::separator() == QLatin1Char('/') ? QStringLiteral("b\\c.png") : QStringLiteral("c.png"));
    }

    // Exactly pdf, tiff, jpg, bmp, gif and png are accepted, whatever their case. jpeg, jpe and
    // tif are refused, and only the text after the last dot of the last component counts.
    void supportedExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("supported");
        QTest::newRow("pdf") << "/x/a.pdf" << true;
        QTest::newRow("upper case") << "/x/A.PDF" << true;
        QTest::newRow("mixed case tiff") << "/x/a.TiFf" << true;
        QTest::newRow("jpg") << "a.jpg" << true;
        QTest::newRow("bmp") << "a.bmp" << true;
        QTest::newRow("gif") << "a.gif" << true;
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("jpeg") << "a.jpeg" << false;
        QTest::newRow("jpe") << "a.jpe" << false;
        QTest::newRow("tif") << "a.tif" << false;
        QTest::newRow("after another extension") << "a.pdf.bak" << false;
        QTest::newRow("two extensions") << "a.bak.pdf" << true;
        QTest::newRow("no extension") << "/x/pdf" << false;
        QTest::newRow("dot in a folder only") << "/x.pdf/file" << false;
        // A name that is only ".pdf" still counts as a PDF.
        QTest::newRow("bare extension") << ".pdf" << true;
        QTest::newRow("empty") << "" << false;
    }

    void supportedExtension()
    {
        QFETCH(QString, path);
        QFETCH(bool, supported);
        QCOMPARE(isSupportedExtension(path), supported);
    }

    // Below 1024 the value is shown as a whole number of bytes, even "1 bytes". From 1024 it is
    // KB, from 1048576 MB and from 1073741824 GB, each with two decimals; there is no unit above
    // GB.
    void fileSize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << "0 bytes";
        QTest::newRow("1") << quint64(1) << "1 bytes";
        QTest::newRow("1023") << quint64(1023) << "1023 bytes";
        QTest::newRow("1024") << quint64(1024) << "1.00 KB";
        QTest::newRow("1536") << quint64(1536) << "1.50 KB";
        // 1048575 / 1024 = 1023.999..., which stays in KB and rounds to 1024.00: the unit is
        // picked from the byte count before rounding.
        QTest::newRow("1048575") << quint64(1048575) << "1024.00 KB";
        QTest::newRow("1048576") << quint64(1048576) << "1.00 MB";
        // 1029 / 1024 = 1.0049, which rounds down to 1.00.
        QTest::newRow("rounds half a hundredth") << quint64(1029) << "1.00 KB";
        QTest::newRow("just under a gigabyte") << quint64(1073741823) << "1024.00 MB";
        QTest::newRow("2 GB") << quint64(2147483648ULL) << "2.00 GB";
        QTest::newRow("terabytes stay in GB") << quint64(1ULL << 40) << "1024.00 GB";
        // 2^64 - 1 bytes divided by 2^30 is just under 2^34 = 17179869184, shown with two
        // decimals.
        QTest::newRow("largest") << std::numeric_limits<quint64>::max() << "17179869184.00 GB";
    }

    void fileSize()
    {
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(formatFileSize(bytes), text);
    }

    // Chosen keeps every path: the duplicate, the folder, the .bak copy and a.jpeg, which was
    // never created. Dropped removes only the unsupported extensions, .bak and .jpeg, and still
    // keeps the folder and the duplicate.
    void addPaths_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("chosen: every path, duplicates kept")
            << int(AddPathsMode::Chosen)
            << QStringList{"first", "plain.pdf", "plain.pdf.bak", "photo.jpg", "plain.pdf", "folder.pdf", "a.jpeg"};
        QTest::newRow("dropped: supported extensions only")
            << int(AddPathsMode::Dropped) << QStringList{"first", "plain.pdf", "photo.jpg", "plain.pdf", "folder.pdf"};
    }

    void addPaths()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        MergeFileList list;
        MergeFileItem first;
        first.FileName = QStringLiteral("first");
        list.append(first);
        const QStringList paths{path("plain.pdf"), path("plain.pdf.bak"), path("photo.jpg"),
                                path("plain.pdf"), path("folder.pdf"),    path("a.jpeg")};
        QCOMPARE(addPathsToList(list, paths, AddPathsMode(mode)), AddPathsResult::Added);
        QCOMPARE(fileNames(list), expected);
        // The entry already in the list is left as it was, and new entries are appended after it.
        QCOMPARE(list.at(0), first);
        for (qsizetype i = 1; i < list.size(); ++i) {
            // Each new entry has a note starting with "Cannot be read: " exactly when it is marked
            // unreadable, and each starts its mix cursor at 1.
            const bool unreadable = list.at(i).StateIcon == MergeFileItem::IconPdfUnreadable;
            QCOMPARE(list.at(i).FileNote.startsWith(QLatin1String("Cannot be read: ")), unreadable);
            QCOMPARE(list.at(i).MixCursor, 1);
        }
        // An image whatever its name: the chosen .bak copy of a PDF is one picture page.
        if (AddPathsMode(mode) == AddPathsMode::Chosen)
            QCOMPARE(list.at(2).StateIcon, int(MergeFileItem::IconImage));
        // Index 1 is plain.pdf in both modes, probed to three pages.
        QCOMPARE(list.at(1).FilePageCount, 3);
    }

    void addPathsWithoutEngineAddsNothing()
    {
        MergeFileList list;
        MergeFileItem first;
        first.FileName = QStringLiteral("first");
        list.append(first);
        const MergeFileList before = list;
        {
            // Both modes report EngineUnavailable while the factory fails, and the list must come
            // out unchanged.
            EngineCreationFails fails;
            QCOMPARE(addPathsToList(list, {path("plain.pdf"), path("photo.jpg")}, AddPathsMode::Chosen),
                     AddPathsResult::EngineUnavailable);
            QCOMPARE(addPathsToList(list, {path("plain.pdf")}, AddPathsMode::Dropped),
                     AddPathsResult::EngineUnavailable);
        }
        QVERIFY(list == before);
        // Once the engine works again, an empty path list still returns Added and changes nothing.
        QCOMPARE(addPathsToList(list, {}, AddPathsMode::Dropped), AddPathsResult::Added);
        QVERIFY(list == before);
    }

    void everyCorpusFileIsProbed()
    {
        const QString corpus = testsupport::sharedCorpusDir();
        // The corpus is optional; an empty directory string means there is none on this machine.
        if (corpus.isEmpty())
            QSKIP("no shared corpus here");
        QElapsedTimer timer;
        timer.start();
        PdfComponent pdf;
        int probed = 0;
        QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            MergeFileItem item;
            const int result = probeFile(QString(), file, item, pdf);
            ++probed;
            QCOMPARE(item.FileSize, std::uint64_t(QFileInfo(file).size()));
            // A file's kind is judged by its .pdf extension, in any case, as the probe judges it.
            const bool isPdf = file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
            if (!isPdf && result == 1) {
                QCOMPARE(item.StateIcon, int(MergeFileItem::IconImage));
            } else if (!isPdf) {
                // A picture is shown as giving nothing only when the merge would refuse it, and says why.
                QCOMPARE(item.StateIcon, int(MergeFileItem::IconPdfUnreadable));
                QVERIFY2(item.FileNote.startsWith(QLatin1String("Cannot be read: ")), qPrintable(item.FileNote));
                // The engine itself must refuse the picture, so the probe marks as unreadable only
                // those pictures a merge could not use.
                QCOMPARE(pdf.AddImageFromFile(file, 0), 0);
            } else if (result == 1) {
                QCOMPARE(item.StateIcon, int(MergeFileItem::IconPdfReady));
                // Only a non-negative page count is required of a readable PDF.
                QVERIFY2(item.FilePageCount >= 0, qPrintable(file));
            } else {
                QVERIFY2(item.StateIcon == MergeFileItem::IconPdfLocked ||
                             item.StateIcon == MergeFileItem::IconPdfUnreadable,
                         qPrintable(file));
            }
        }
        // Guards against a corpus that is nearly empty and would pass without testing much.
        QVERIFY(probed > 100);
        qInfo("probed %d corpus files in %lld ms", probed, static_cast<long long>(timer.elapsed()));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestFileProbe)
#include "tst_fileprobe.moc"
