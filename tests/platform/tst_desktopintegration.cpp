/*
 * Exercises the desktop-integration helpers, mostly against temporary folders and fake launchers.
 * The path tests compare the settings and program folders with Qt's standard locations. The
 * legacy-options tests build an old options file and check that adoptLegacyOptions moves it only
 * when the target is free. The start-with-login tests write desktop entries into a scratch
 * autostart folder and check how Exec is quoted and escaped. The opener tests count launch
 * attempts through a recording lambda, and the runtime-folder test builds folders, links and files
 * with chosen modes to see which ones UserRuntimeFolder::isPrivate accepts.
 */
#include "platform/appfolders.h"
#include "platform/productinfo.h"
#include "platform/shellopen.h"
#include "platform/startwithlogin.h"
#include "platform/userruntimefolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Decodes the whole file as UTF-8, or returns an empty string when it cannot be opened, so a
// missing file and an empty one compare the same.
QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Succeeds only if the file opened and every byte was written; WriteOnly truncates an existing
// file, which lets tests overwrite an entry in place.
bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT
private slots:
    void settingsLiveInTheConfigurationFolder()
    {
        // Test mode redirects the standard locations to a test-only tree, so the comparison never
        // depends on the real user's configuration folder.
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = ::settingsFolder();
        // The folder keeps native separators and a trailing separator, so file names are appended
        // by plain concatenation, as the next check shows.
        QCOMPARE(folder, QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                                                  QLatin1Char('/')));
        QCOMPARE(startupOptionsPath(), folder + QStringLiteral("options.ini"));
        // The new settings folder must no longer sit under the vendor-named folder that the legacy
        // path uses.
        QVERIFY(!folder.contains(QStringLiteral("Korvane Software")));
        // Test mode is needed only for the checks above, because the expected legacy path is just
        // the given documents folder plus fixed subfolders and a file name.
        QStandardPaths::setTestModeEnabled(false);
        QCOMPARE(legacyOptionsPathIn(QStringLiteral("/home/ann/Documents/")),
                 QStringLiteral("/home/ann/Documents/Korvane Software/Durudi/options.ini"));
    }

    // The options an earlier version left below the documents move to the new place once; a newer file there wins.
    void legacyOptionsAreMovedOnce_data()
    {
        QTest::addColumn<bool>("newerExists");
        QTest::addColumn<bool>("blocked"); // a file stands where the new folder belongs
        QTest::addColumn<bool>("moved");
        // Three outcomes: the old file moves when the target is free; it stays when a newer target
        // exists, yet adopting still succeeds; it stays when a file blocks the target's parent,
        // and adopting fails.
        QTest::newRow("moved into a new folder") << false << false << true;
        QTest::newRow("a newer file wins") << true << false << false;
        QTest::newRow("new folder cannot be made") << false << true << false;
    }
    void legacyOptionsAreMovedOnce()
    {
        QFETCH(bool, newerExists);
        QFETCH(bool, blocked);
        QFETCH(bool, moved);
        QTemporaryDir home;
        // The old file gets the same layout under the temporary home's Documents folder that
        // legacyOptionsPathIn gives a real home.
        const QString legacy = legacyOptionsPathIn(home.filePath(QStringLiteral("Documents")));
        QVERIFY(QDir().mkpath(QFileInfo(legacy).absolutePath()));
        QVERIFY(writeText(legacy, "[Page Number]\nColor=255\n"));
        const QString target = home.filePath(QStringLiteral(".config/Vellumo/options.ini"));
        if (newerExists) {
            QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
            QVERIFY(writeText(target, "[Image]\nImageDPI=96\n"));
        }
        // A plain file named .config makes the target's folder impossible to create, because
        // mkpath cannot descend through a file.
        if (blocked)
            QVERIFY(writeText(home.filePath(QStringLiteral(".config")), "x"));

        // Adopting reports failure only when the target's folder cannot be made; a newer file that
        // makes the move unneeded still counts as success.
        QCOMPARE(adoptLegacyOptions(legacy, target), !blocked);
        // The legacy file disappears exactly when it moved, so it is left in place in both the
        // newer and the blocked rows.
        QCOMPARE(QFileInfo::exists(legacy), !moved);
        if (moved)
            QCOMPARE(readAll(target), QStringLiteral("[Page Number]\nColor=255\n"));
        // The newer file's content is unchanged, so the legacy text never overwrites it.
        if (newerExists)
            QCOMPARE(readAll(target), QStringLiteral("[Image]\nImageDPI=96\n"));
        // Nothing left to move: nothing happens.
        if (moved)
            QVERIFY(adoptLegacyOptions(legacy, target));
        // makeFolderFor gives an empty result in the blocked row only; in the other rows the
        // folder already exists after the move or the newer file.
        QVERIFY(makeFolderFor(target).isEmpty() != blocked);
    }

    void programFolder_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("folder");
        // The rows trace the parsing. Blanks and the newline around the path are trimmed, and the
        // folder keeps its trailing separator. A name with no separator, or with only a leading
        // one like "/vellumo", gives an empty folder rather than "/".
        QTest::newRow("installed") << "/usr/bin/vellumo" << "/usr/bin/";
        QTest::newRow("blanks around") << "  /opt/vellumo/bin/vellumo \n" << "/opt/vellumo/bin/";
        QTest::newRow("no folder") << "vellumo" << "";
        QTest::newRow("separator first only") << "/vellumo" << "";
        QTest::newRow("empty") << "" << "";
    }
    void programFolder()
    {
        QFETCH(QString, executable);
        QFETCH(QString, folder);
        QCOMPARE(programFolderOf(executable), QDir::toNativeSeparators(folder));
    }

    void runningProgramHasAFolder()
    {
        // Uses the running test binary itself: its folder must end in a separator and must contain
        // the executable's own file name.
        const QString folder = ::programFolder();
        QVERIFY(folder.endsWith(QDir::separator()));
        QVERIFY(QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    }

    void startWithLogin()
    {
        QTemporaryDir config;
        const QString folder = config.filePath(QStringLiteral("autostart"));
        const QString entry = folder + QLatin1Char('/') + startWithLoginEntryFileName();
        // The path holds a blank and a dollar sign so that both Exec quoting rules are exercised.
        const QString program = QStringLiteral("/opt/my apps/vellumo$1/vellumo");

        // Off without an entry: success, and nothing is created.
        QCOMPARE(setStartWithLoginIn(folder, program, false), 1);
        // The autostart folder itself is not created when there is nothing to write.
        QVERIFY(!QFileInfo::exists(folder));

        // 1 means success and 0 failure, as the blocked-folder test shows; switching on creates
        // the folder and an entry named by startWithLoginEntryFileName.
        QCOMPARE(setStartWithLoginIn(folder, program, true), 1);
        const QString text = readAll(entry);
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        // The Name line carries ProductInfo::creatorText, so this check follows whatever that
        // returns.
        QVERIFY(text.contains(QStringLiteral("\nName=") + ProductInfo::creatorText() + QLatin1Char('\n')));
        // Quoted for the desktop entry's Exec rules: the blank kept inside quotes, the dollar escaped.
        QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/my apps/vellumo\\$1/vellumo\"\n")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\nType=Application\n")));

        // On again while an entry names an older program: the entry is left as it is.
        QVERIFY(writeText(entry, "[Desktop Entry]\nType=Application\nExec=/old/vellumo\n"));
        QCOMPARE(setStartWithLoginIn(folder, program, true), 1);
        QCOMPARE(readAll(entry), QStringLiteral("[Desktop Entry]\nType=Application\nExec=/old/vellumo\n"));

        // Switching off removes the entry even though it names a different program.
        QCOMPARE(setStartWithLoginIn(folder, program, false), 1);
        QVERIFY(!QFileInfo::exists(entry));
    }

    void startWithLoginFailsWhereNothingCanBeWritten()
    {
        QTemporaryDir config;
        const QString blocked = config.filePath(QStringLiteral("autostart"));
        // A plain file where the autostart folder belongs blocks both creating the folder and
        // writing the entry; the result 0 and the unchanged text show that nothing was
        // overwritten.
        QVERIFY(writeText(blocked, "not a folder"));
        QCOMPARE(setStartWithLoginIn(blocked, QStringLiteral("/usr/bin/vellumo"), true), 0);
        QCOMPARE(readAll(blocked), QStringLiteral("not a folder"));
    }

    void percentSignsAreNotFieldCodes()
    {
        QTemporaryDir config;
        // Here the folder already exists, so the entry goes straight into it; the percent sign is
        // doubled so it is not read as a field code such as %f.
        QCOMPARE(setStartWithLoginIn(config.path(), QStringLiteral("/opt/100%/vellumo"), true), 1);
        QVERIFY(readAll(config.filePath(startWithLoginEntryFileName()))
                    .contains(QStringLiteral("Exec=\"/opt/100%%/vellumo\"")));
    }

    void targetForOpening_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("handed");
        // Targets with a scheme pass unchanged, while absolute paths become file URLs with blanks
        // percent-encoded; the colon row shows that a colon inside a path does not make it look
        // like a scheme.
        QTest::newRow("web address") << "https://vellumo.org/support" << "https://vellumo.org/support";
        QTest::newRow("e-mail") << "mailto:support@vellumo.org" << "mailto:support@vellumo.org";
        QTest::newRow("path") << "/tmp/a b/help.pdf" << "file:///tmp/a%20b/help.pdf";
        QTest::newRow("path with a colon") << "/tmp/x:y.pdf" << "file:///tmp/x:y.pdf";
    }
    void targetForOpening()
    {
        QFETCH(QString, target);
        QFETCH(QString, handed);
        QCOMPARE(::targetForOpening(target), handed);
    }

    void openTriesTheFallbacksInTurn_data()
    {
        QTest::addColumn<int>("workingAttempt"); // 0 for none
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("opened");
        // Each row names the attempt that succeeds: the opener stops at the first launcher call
        // that returns true, and when none does, all three are tried and false comes back.
        QTest::newRow("the desktop's opener") << 1 << 1 << true;
        QTest::newRow("the second") << 2 << 2 << true;
        QTest::newRow("the last") << 3 << 3 << true;
        QTest::newRow("none") << 0 << 3 << false;
    }
    void openTriesTheFallbacksInTurn()
    {
        QFETCH(int, workingAttempt);
        QFETCH(int, attempts);
        QFETCH(bool, opened);
        QStringList tried;
        // Records each program with its arguments and succeeds only on the call whose count equals
        // workingAttempt, so a workingAttempt of 0 never succeeds.
        const auto launcher = [&](const QString& program, const QStringList& arguments) {
            tried.append(program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return tried.size() == workingAttempt;
        };
        QCOMPARE(openInDefaultHandlerWith(QStringLiteral("/tmp/help.pdf"), launcher), opened);
        QCOMPARE(tried.size(), attempts);
        // Every fallback receives the target, converted to a file URL, as its last argument.
        for (const QString& attempt : tried)
            QVERIFY2(attempt.endsWith(QStringLiteral(" file:///tmp/help.pdf")), qPrintable(attempt));
    }

    void openingNothingTriesNothing()
    {
        int calls = 0;
        // This launcher would succeed on any call, so a count of zero proves that a blank target
        // is refused before any launch.
        const auto launcher = [&](const QString&, const QStringList&) { return ++calls > 0; };
        QVERIFY(!openInDefaultHandlerWith(QStringLiteral("  "), launcher));
        QCOMPARE(calls, 0);
    }

    // The window's socket is made only in a folder nobody else can enter or plant files in.
    void runtimeFolderMustBePrivate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("accepted");
        // Only a real folder with mode 0700 passes. Group or other access, a symbolic link even to
        // a private folder, a plain file, a missing path and an empty path all fail.
        QTest::newRow("owner only") << "folder 0700" << true;
        QTest::newRow("group may read") << "folder 0750" << false;
        QTest::newRow("anyone may write") << "folder 0777" << false;
        QTest::newRow("link to a private folder") << "link" << false;
        QTest::newRow("a file") << "file" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("none") << "" << false;
    }
    void runtimeFolderMustBePrivate()
    {
        QFETCH(QString, kind);
        QFETCH(bool, accepted);
        QTemporaryDir base;
        const QString target = base.filePath(QStringLiteral("runtime"));
        const QString privateFolder = base.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkdir(privateFolder));
        QVERIFY(QFile::setPermissions(privateFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (kind.startsWith(QStringLiteral("folder"))) {
            // Reads the octal digits after the word "folder"; for example "folder 0750" gives
            // 0750, whose group-read bit 040 is set.
            const int mode = kind.section(QLatin1Char(' '), 1).toInt(nullptr, 8);
            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
            // The mode is mapped coarsely: a group-read bit adds group read and execute, and any
            // bit for others adds full access for others, which is enough for the three folder
            // rows.
            if (mode & 040)
                permissions |= QFile::ReadGroup | QFile::ExeGroup;
            if (mode & 07)
                permissions |= QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
            QVERIFY(QDir().mkdir(target));
            QVERIFY(QFile::setPermissions(target, permissions));
        } else if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(privateFolder, target));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(writeText(target, "x"));
        }
        // The empty-kind row passes an empty string instead of the unused target path.
        QCOMPARE(UserRuntimeFolder::isPrivate(kind.isEmpty() ? QString() : target), accepted);
        // The private folder itself must always pass, which shows that the link row fails because
        // of the link and not because of its destination.
        QVERIFY(UserRuntimeFolder::isPrivate(privateFolder));
    }
};

QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
