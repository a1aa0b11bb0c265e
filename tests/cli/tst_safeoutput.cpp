/*
 * Runs the command-line merge against outputs that start out in many different states, and checks
 * what is on disk afterwards. The states are an old file, a read-only file, a FIFO, links to
 * special files, a dangling link, and a nearly full file system. Each writePath row gets its own
 * fresh folder, so a folder listing taken before and after the run shows any stray file. Snapshots
 * of the output's digest, file type and the folder listing are taken before the run and compared
 * after it, according to the row's Outcome. The remaining slots drive the binary through bash to
 * reach cases that QProcess arguments cannot express: a reader that closes the pipe, a raw
 * non-encodable byte in the file name, and a working folder deeper than PATH_MAX.
 */
#include "clirunner.h"

#include "options/mergeoptions.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using clitest::runCli;

namespace {

// SHA-256 of the whole content, or empty when the name is not a regular file (after following
// links) or cannot be opened. A FIFO or a link to a special file therefore digests the same before
// and after.
QByteArray digest(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return {}; // reading a FIFO would wait for a writer
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Sorted by name, with hidden and system entries included, so a leftover temporary file or a
// dangling link shows in the comparison.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

// lstat reports on the link itself, not its target, so a replaced link shows as a change of type.
// A missing name gives 0.
mode_t typeOf(const QString& path)
{
    struct stat info{};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// stat follows links; the result is the permission bits including setuid, setgid and sticky, or 0
// when the name does not exist.
mode_t permissionsOf(const QString& path)
{
    struct stat info{};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

// What exists at a name after a merge, beside the folder's listing.
enum class Outcome {
    OldKept,     // the old output, byte for byte
    Plain,       // a new output, opened without a password
    Protected,   // a new output that opens only with the password "pw"
    SpecialKept, // the special file is still what it was
};

} // namespace

// Lets Outcome be used as a QTest data column.
Q_DECLARE_METATYPE(Outcome)

// Every way the output is written or refused: what the program says, its exit status, and what is on disk
// afterwards. Nothing but the output (or the old output) is ever left in its folder.
class TestSafeOutput : public QObject
{
    Q_OBJECT

private:
    // Shared by all slots. Each writePath row makes its own case folder inside it, and keeps its
    // special file directly in it, outside that case folder.
    QTemporaryDir m_dir;
    // The tmpfs mount point of the current row; cleanup() unmounts it so the folder can be
    // removed.
    QString m_mounted;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // Writes the input and options files that every slot reads.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("in.pdf")), 3, QStringLiteral("In")));
        // A picture that does not compress: embedded as it is, it needs more room than the small disk has.
        QImage noise(700, 700, QImage::Format_RGB32);
        // Every pixel is random, so the JPEG cannot compress well. The size check below asks for
        // more than 256 KB, twice the 128 KB tmpfs of the small-disk row.
        for (int y = 0; y < noise.height(); ++y) {
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, QRandomGenerator::global()->generate());
        }
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("noise.jpg")), noise));
        QVERIFY(QFileInfo(path(QStringLiteral("noise.jpg"))).size() > 256 * 1024);

        // Requires an open password but leaves it empty, which the merge must refuse before
        // replacing anything.
        MergeOptions empty;
        empty.addSecurity = true;
        empty.requireOpenPassword = true;
        QVERIFY(empty.save(path(QStringLiteral("empty-password.ini"))));
        // Uses password "pw", which Outcome::Protected opens with. The title and page numbers add
        // more content that must all be encrypted.
        MergeOptions protect;
        protect.addSecurity = true;
        protect.requireOpenPassword = true;
        protect.openPassword = QStringLiteral("pw");
        protect.title = QStringLiteral("Secret title");
        protect.addPageNumbers = true;
        protect.isStandardFont = true;
        protect.numberFont = QStringLiteral("Helvetica");
        QVERIFY(protect.save(path(QStringLiteral("protect.ini"))));
    }

    // Runs after every row, even one that skipped or failed, so a mount never outlives its row.
    void cleanup()
    {
        if (!m_mounted.isEmpty())
            umount(QFile::encodeName(m_mounted).constData());
        m_mounted.clear();
    }

    void writePath_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("said"); // on standard error

        // The merge fails while saving, with exit 2; the old output must be unchanged and no
        // temporary file may remain.
        QTest::newRow("full disk at the save, protected")
            << "small disk" << QStringList{"--options", "protect.ini", "noise.jpg"} << 2 << Outcome::OldKept
            << "No space left on device";
        QTest::newRow("open password required but empty")
            << "old output" << QStringList{"--options", "empty-password.ini", "in.pdf"} << 2 << Outcome::OldKept
            << "open password is empty";
        QTest::newRow("output links to a FIFO")
            << "link to FIFO" << QStringList{"in.pdf"} << 2 << Outcome::SpecialKept << "not a regular file";
        QTest::newRow("output links to a character device")
            << "link to device" << QStringList{"in.pdf"} << 2 << Outcome::SpecialKept << "not a regular file";
        QTest::newRow("output is a FIFO")
            << "FIFO" << QStringList{"in.pdf"} << 2 << Outcome::SpecialKept << "not a regular file";
        // A link planted at the output's name that leads nowhere is replaced, never followed to create a file.
        QTest::newRow("planted link leading nowhere")
            << "dangling link" << QStringList{"in.pdf"} << 0 << Outcome::Plain << "wrote";
        QTest::newRow("protected merge") << "" << QStringList{"--options", "protect.ini", "in.pdf"} << 0
                                         << Outcome::Protected << "wrote";
        // The old file is mode 0444; the new output replaces it and must keep that mode.
        QTest::newRow("read-only output replaced, mode kept")
            << "read-only old output" << QStringList{"in.pdf"} << 0 << Outcome::Plain << "wrote";
    }

    void writePath()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, inputs);
        QFETCH(int, exitCode);
        QFETCH(Outcome, outcome);
        QFETCH(QString, said);

        // A fresh folder for each row keeps listings independent. The special file's name takes
        // the case folder's name, so each row's special file is unique.
        QTemporaryDir folderHolder(path(QStringLiteral("case-XXXXXX")));
        const QString folder = folderHolder.path();
        const QString output = folder + QStringLiteral("/out.pdf");
        const QString special = path(QStringLiteral("special-") + QFileInfo(folder).fileName());
        QByteArray specialName = QFile::encodeName(special);
        // Mounts a 128 KB tmpfs over the case folder. This needs root, and m_mounted records the
        // mount so that cleanup() can undo it.
        if (setup == QLatin1String("small disk")) {
            if (geteuid() != 0 ||
                mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k,mode=0700") != 0)
                QSKIP("a small file system can be mounted only by root; the engine's own test injects the error");
            m_mounted = folder;
        }
        if (setup == QLatin1String("link to device") &&
            mknod(specialName.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("character devices can be made only by root");
        // The FIFO row puts the FIFO at the output's name itself; the link row puts it at the
        // special name, which the link below then points to.
        if (setup == QLatin1String("link to FIFO") || setup == QLatin1String("FIFO"))
            QVERIFY(
                mkfifo(setup == QLatin1String("FIFO") ? QFile::encodeName(output).constData() : specialName.constData(),
                       0666) == 0);
        if (setup.startsWith(QLatin1String("link to")))
            QVERIFY(QFile::link(special, output));
        // victim.pdf never exists. The check after the switch shows that the merge replaced the
        // link instead of creating its target.
        if (setup == QLatin1String("dangling link"))
            QVERIFY(QFile::link(folder + QStringLiteral("/victim.pdf"), output));
        // These setups start with a one-page old output, so OldKept and mode checks have something
        // to compare.
        if (setup == QLatin1String("old output") || setup == QLatin1String("small disk") ||
            setup == QLatin1String("read-only old output"))
            QVERIFY(testsupport::writeNumberedPdf(output, 1, QStringLiteral("Old")));
        if (setup == QLatin1String("read-only old output"))
            QVERIFY(chmod(QFile::encodeName(output).constData(), 0444) == 0);
        // Snapshots taken before the run. For the FIFO row the output itself is the special file.
        const QByteArray before = digest(output);
        const mode_t specialType = typeOf(setup == QLatin1String("FIFO") ? output : special);
        const QStringList entriesBefore = folderEntries(folder);

        const clitest::CliRun run =
            runCli(QStringList{QStringLiteral("merge"), QStringLiteral("-o"), output} + inputs, m_dir.path());
        QVERIFY2(run.finished, qPrintable(run.err));
        QVERIFY2(run.exitCode == exitCode, qPrintable(QStringLiteral("exit %1\n").arg(run.exitCode) + run.err));
        QVERIFY2(run.err.contains(said), qPrintable(run.err));

        // Checks what the row's Outcome says should be on disk.
        switch (outcome) {
        case Outcome::OldKept:
            QCOMPARE(digest(output), before);
            QCOMPARE(folderEntries(folder), entriesBefore);
            QVERIFY(!run.err.contains(QLatin1String("wrote")));
            break;
        case Outcome::SpecialKept:
            QCOMPARE(typeOf(setup == QLatin1String("FIFO") ? output : special), specialType);
            QCOMPARE(folderEntries(folder), entriesBefore);
            break;
        case Outcome::Plain:
        case Outcome::Protected: {
            const bool isProtected = outcome == Outcome::Protected;
            // lstat must find a regular file: a planted link must have been replaced, not
            // followed.
            QCOMPARE(typeOf(output), mode_t(S_IFREG));
            QCOMPARE(folderEntries(folder), QStringList{"out.pdf"});
            // Without a password, qpdf must fail exactly when the output is protected.
            QCOMPARE(testsupport::openQpdf(output) == nullptr, isProtected);
            auto pdf = testsupport::openQpdf(output, isProtected ? "pw" : "");
            QVERIFY(pdf);
            QCOMPARE(pdf->isEncrypted(), isProtected);
            const QString text =
                testsupport::pageText(output, 1, isProtected ? QStringLiteral("pw") : QString()).remove(u' ');
            QVERIFY2(text.startsWith(QLatin1String("In1")), qPrintable(text));
            // umask can only be read by setting it, so it is set to 022 and at once restored. A
            // new file is expected to get 0666 with the mask removed, for example 0644 when the
            // mask is 022.
            const mode_t mask = umask(022);
            umask(mask);
            QCOMPARE(permissionsOf(output),
                     setup == QLatin1String("read-only old output") ? mode_t(0444) : mode_t(0666 & ~mask));
            break;
        }
        }
        if (setup == QLatin1String("dangling link"))
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/victim.pdf")));
        // Removes this row's special file, which lives outside the case folder and is not deleted
        // with it.
        QFile::remove(special);
    }

    // Watched live while a protected merge replaces an old output: a name appears in the folder only once what it
    // names is complete (nothing is written to it afterwards), and what stays is the protected output alone. An
    // unprotected first copy, or a file written under a name another user could open meanwhile, would show.
    void protectedMergeShowsOnlyItsFinishedOutput()
    {
        QTemporaryDir folderHolder(path(QStringLiteral("watched-XXXXXX")));
        const QString folder = folderHolder.path();
        const QByteArray folderName = QFile::encodeName(folder);
        // Probes whether the file system supports O_TMPFILE, skipping the slot when it does not.
        const int unnamed = ::open(folderName.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (unnamed < 0)
            QSKIP("this file system has no unnamed files; the merge then writes under a temporary owner-only name");
        ::close(unnamed);
        const QString output = folder + QStringLiteral("/out.pdf");
        QVERIFY(testsupport::writeNumberedPdf(output, 1, QStringLiteral("Old")));

        // Non-blocking, so the read loop below ends once the queued events are drained, instead of
        // waiting for more.
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // Records names created, renamed into the folder, or written to, while the merge runs.
        QVERIFY(inotify_add_watch(watch, folderName.constData(), IN_CREATE | IN_MOVED_TO | IN_MODIFY) >= 0);
        // Two copies of the three-page input, hence six pages checked below.
        const clitest::CliRun run =
            runCli({QStringLiteral("merge"), QStringLiteral("-o"), output, QStringLiteral("--options"),
                    QStringLiteral("protect.ini"), QStringLiteral("in.pdf"), QStringLiteral("in.pdf")},
                   m_dir.path());
        QVERIFY2(run.finished && run.exitCode == 0, qPrintable(run.err));

        // Seeded with the folder's entries, so a write to out.pdf in place counts as written
        // later.
        QStringList named = folderEntries(folder); // the old output, then each name that appeared
        QStringList writtenLater;                  // names written to while they were there
        alignas(inotify_event) char buffer[64 * 1024];
        // Each event is an inotify_event header followed by event->len bytes of name, which is why
        // the loop steps by both.
        for (ssize_t length; (length = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                if (event->mask & (IN_CREATE | IN_MOVED_TO))
                    named << name;
                else if ((event->mask & IN_MODIFY) && named.contains(name))
                    writtenLater << name;
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        // named starts with out.pdf, so more than one entry means at least one name appeared
        // during the run.
        QVERIFY2(named.size() > 1, "the watch saw the output appear");
        QCOMPARE(writtenLater, QStringList{});
        // Only the protected output may remain: no temporary names and no unprotected copy.
        QCOMPARE(folderEntries(folder), QStringList{"out.pdf"});
        QVERIFY(testsupport::openQpdf(output) == nullptr);
        auto pdf = testsupport::openQpdf(output, "pw");
        QVERIFY(pdf && pdf->isEncrypted());
        QCOMPARE(testsupport::pageCount(output, QStringLiteral("pw")), 6);
    }

    // A reader that stops reading (| true) loses the result lines, never the result: the status stays the merge's.
    void closedStandardOutput()
    {
        const QString folder = path(QStringLiteral("pipe"));
        QVERIFY(QDir().mkpath(folder));
        // bash is used so that the pipe to true and PIPESTATUS can be expressed. $0 is the
        // command-line binary, and its status is echoed to standard error, which the reader does
        // not close.
        QProcess shell;
        shell.setWorkingDirectory(m_dir.path());
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                             QStringLiteral("\"$0\" merge -o pipe/out.pdf in.pdf in.pdf | true; "
                                                            "echo \"status ${PIPESTATUS[0]}\" >&2"),
                                             QStringLiteral(VELLUMO_CLI_PATH)});
        QVERIFY(shell.waitForFinished(120000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QVERIFY2(err.contains(QLatin1String("status 0")), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("wrote")), qPrintable(err));
        // Both copies of the three-page input, written despite the closed standard output.
        QCOMPARE(testsupport::pageCount(folder + QStringLiteral("/out.pdf")), 6);
    }

    // A name whose bytes are not valid in the file system's encoding is refused, not written under another name.
    void outputNameOutsideTheEncoding()
    {
        const QString folder = path(QStringLiteral("encoding"));
        QVERIFY(QDir().mkpath(folder));
        QProcess shell;
        shell.setWorkingDirectory(folder);
        // Bash's $'' quoting puts the raw 0xff byte into the file name; QProcess arguments would
        // have to encode a QString first.
        shell.start(QStringLiteral("bash"),
                    {QStringLiteral("-c"), QStringLiteral("\"$0\" merge -o $'out-\\xff.pdf' \"$1\""),
                     QStringLiteral(VELLUMO_CLI_PATH), path(QStringLiteral("in.pdf"))});
        QVERIFY(shell.waitForFinished(120000));
        QCOMPARE(shell.exitCode(), 1);
        QVERIFY(QString::fromUtf8(shell.readAllStandardError()).contains(QLatin1String("encoding")));
        // The folder must stay empty: nothing written under this name or any other.
        QCOMPARE(folderEntries(folder), QStringList{});
    }

    // From a working folder deeper than the system's path limit, a relative output lands in that folder.
    void workingFolderBeyondThePathLimit()
    {
        const QString top = path(QStringLiteral("deep"));
        QVERIFY(QDir().mkpath(top));
        const QString part(200, u'd');
        // One folder name of 200 characters per level, with two levels over the count. With a
        // PATH_MAX of 4096 this gives 22 levels, over 4400 characters.
        const int levels = PATH_MAX / 200 + 2;
        QString script = QStringLiteral("cd \"$1\" || exit 9; ");
        int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(fd >= 0);
        // The folders are made with mkdirat/openat relative to the last handle, since their full
        // path is too long to pass to mkdir. fd ends on the deepest folder.
        for (int i = 0; i < levels; ++i) {
            QVERIFY(mkdirat(fd, QFile::encodeName(part).constData(), 0700) == 0);
            const int next = openat(fd, QFile::encodeName(part).constData(), O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
            QVERIFY(fd >= 0);
            // Each cd changes by one component, so the shell never passes a path longer than the
            // limit.
            script += QStringLiteral("cd %1 || exit 9; ").arg(part);
        }
        script += QStringLiteral("exec \"$0\" merge -o deep-out.pdf \"$2\"");
        // Notes whether / already had the file, so the check below catches an output written there
        // instead of in the deep folder.
        const bool rootHadOne = QFileInfo::exists(QStringLiteral("/deep-out.pdf"));
        QProcess shell;
        shell.start(QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral(VELLUMO_CLI_PATH), top,
                                             path(QStringLiteral("in.pdf"))});
        QVERIFY(shell.waitForFinished(120000));
        const QString err = QString::fromUtf8(shell.readAllStandardError());
        QVERIFY2(shell.exitCode() == 0, qPrintable(err));
        struct stat written{};
        // Looked up through the deepest folder's handle, since the file's full path exceeds the
        // limit.
        QVERIFY2(fstatat(fd, "deep-out.pdf", &written, 0) == 0 && S_ISREG(written.st_mode), qPrintable(err));
        ::close(fd);
        QCOMPARE(QFileInfo::exists(QStringLiteral("/deep-out.pdf")), rootHadOne);
        // Deeper than the path limit: only a remover that walks by folder handles can take it away.
        QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), top});
    }
};

QTEST_GUILESS_MAIN(TestSafeOutput)
#include "tst_safeoutput.moc"
