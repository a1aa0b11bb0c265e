/*
 * Tests SafeOutputFile, which writes output away from the target's name and puts it in place only
 * on commit. Each test uses its own temporary folder. setUnnamedFilesDisabledForTesting switches
 * to the named, hidden temporary form, and cleanup switches it back after every test so the
 * setting does not leak into the next one. The helpers create files with exact modes through POSIX
 * calls and read modes with lstat, so links are reported as links.
 */
#include "platform/safeoutputfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Hidden and System are included so dot-named temporaries and unusual entries are counted; the
// list is sorted by name so comparisons are stable.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives the permission bits, including setuid, setgid and sticky, or 0 when nothing is at the
// path; lstat reports a link's own mode, not its target's.
mode_t modeOf(const QString& path)
{
    struct stat info{};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// O_EXCL fails if anything, even a dangling link, already has the name. chmod afterwards sets the
// exact mode, because the mode given to open is reduced by the umask.
bool makeFile(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && written && chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The umask can only be read by setting it, so the old mask is restored at once; with a mask of
// 022, 0666 gives 0644.
mode_t umaskMode()
{
    const mode_t mask = umask(022);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

class TestSafeOutputFile : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { SafeOutputFile::setUnnamedFilesDisabledForTesting(false); }

    // While it is written the file has no name (or only a hidden owner-only one); it then takes the target's
    // name, keeping a replaced file's mode.
    void placesTheFile_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<int>("oldMode"); // 0: no old file
        QTest::newRow("unnamed, new name") << false << 0;
        QTest::newRow("named temporary, new name") << true << 0;
        // Old modes 0444 and 0640 differ from the umask default, so keeping them is visible after
        // commit.
        QTest::newRow("unnamed, replaces a read-only file") << false << 0444;
        QTest::newRow("named temporary, replaces a group-readable file") << true << 0640;
    }

    void placesTheFile()
    {
        QFETCH(bool, named);
        QFETCH(int, oldMode);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        if (oldMode != 0)
            QVERIFY(makeFile(target, "old", mode_t(oldMode)));
        SafeOutputFile::setUnnamedFilesDisabledForTesting(named);
        SafeOutputFile file(target);
        QVERIFY2(file.open(), qPrintable(file.errorString()));
        QVERIFY(file.write("new ", 4));
        // Nothing under a visible name yet, and whatever has a name is its owner's alone.
        QCOMPARE(readAll(target), oldMode != 0 ? QByteArray("old") : QByteArray());
        const QStringList during = folderEntries(dir.path());
        // While writing, the folder holds the old file, if any, plus one named temporary in named
        // mode; an unnamed file adds no entry.
        QCOMPARE(during.size(), (oldMode != 0 ? 1 : 0) + (named ? 1 : 0));
        for (const QString& name : during) {
            if (name != QLatin1String("out.pdf"))
                QCOMPARE(modeOf(dir.filePath(name)), mode_t(0600));
        }
        QVERIFY(file.write("content", 7));
        QVERIFY2(file.commit(), qPrintable(file.errorString()));
        QCOMPARE(readAll(target), QByteArray("new content"));
        // A replacement keeps the old file's mode even when it was read-only, while a new file
        // gets the umask default.
        QCOMPARE(modeOf(target), oldMode != 0 ? mode_t(oldMode) : umaskMode());
        QCOMPARE(folderEntries(dir.path()), QStringList{"out.pdf"});
    }

    // Temporaries a killed run left go; anything else that looks like one stays: a running merge's (locked),
    // another user's, one with other permissions, a link, a name of another form.
    void staleTemporariesAreRemovedSafely()
    {
        QTemporaryDir dir;
        const auto at = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
        QVERIFY(makeFile(at(".out.pdf.aB3xY9.part"), "stale", 0600));
        // Two files are stale: owner-only, unlocked and with the right name form. The one for
        // another target is removed as well.
        QVERIFY(makeFile(at(".other.pdf.q1w2e3.part"), "stale too", 0600));
        QVERIFY(makeFile(at(".out.pdf.locked.part"), "running", 0600));
        QVERIFY(makeFile(at(".out.pdf.open44.part"), "readable", 0644));
        QVERIFY(makeFile(at(".out.pdf.abcdef.partial"), "other form", 0600));
        QVERIFY(makeFile(at("victim"), "keep me", 0600));
        QVERIFY(QFile::link(at("victim"), at(".out.pdf.link00.part")));
        // Only root can give a file to a different owner, so that case is built only under root;
        // its insert keeps the expected list sorted.
        const bool root = geteuid() == 0;
        if (root) {
            QVERIFY(makeFile(at(".out.pdf.nobody.part"), "theirs", 0600));
            QVERIFY(chown(QFile::encodeName(at(".out.pdf.nobody.part")).constData(), 65534, 65534) == 0);
        }
        const int running = ::open(QFile::encodeName(at(".out.pdf.locked.part")).constData(), O_RDONLY);
        // An exclusive lock is held as a running writer would hold it, so the cleanup must skip
        // that file.
        QVERIFY(running >= 0 && flock(running, LOCK_EX) == 0);

        SafeOutputFile::setUnnamedFilesDisabledForTesting(true);
        SafeOutputFile file(dir.filePath(QStringLiteral("out.pdf")));
        QVERIFY(file.open());
        // Opening did the cleanup; discard drops the new temporary so that only the survivors
        // remain.
        file.discard();
        ::close(running);

        QStringList expected{".out.pdf.abcdef.partial", ".out.pdf.link00.part", ".out.pdf.locked.part",
                             ".out.pdf.open44.part", "victim"};
        if (root)
            expected.insert(3, QStringLiteral(".out.pdf.nobody.part"));
        QCOMPARE(folderEntries(dir.path()), expected);
        QCOMPARE(readAll(at("victim")), QByteArray("keep me"));
    }

    // Where others can change the folder, a temporary swapped for a link is never renamed into place.
    void aSwappedTemporaryIsNotPlaced()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QVERIFY(makeFile(victim, "keep me", 0600));
        SafeOutputFile::setUnnamedFilesDisabledForTesting(true);
        SafeOutputFile file(target);
        QVERIFY(file.open());
        const QStringList temporaries =
            QDir(dir.path()).entryList({QStringLiteral(".out.pdf.*.part")}, QDir::Files | QDir::Hidden);
        // Named mode gives exactly one hidden temporary to swap.
        QCOMPARE(temporaries.size(), 1);
        const QString temporary = dir.filePath(temporaries.first());
        QVERIFY(QFile::remove(temporary));
        // The temporary is replaced with a link to another file, as someone sharing the folder
        // could do.
        QVERIFY(QFile::link(victim, temporary));
        QVERIFY(file.write("merged", 6));
        // Commit refuses: the target is never created, and the link's destination keeps its
        // content.
        QVERIFY(!file.commit());
        QVERIFY(!file.errorString().isEmpty());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(readAll(victim), QByteArray("keep me"));
    }
};

QTEST_GUILESS_MAIN(TestSafeOutputFile)
#include "tst_safeoutputfile.moc"
