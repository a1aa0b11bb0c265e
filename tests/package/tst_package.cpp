// The Debian package as a person installs it: made by CPack from this build, unpacked into a folder of its own,
// its files where a desktop looks for them, and its programs working from where they were unpacked.

#include "support/pdffixtures.h"
#include "support/processrun.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using testsupport::ProcessRun;
using testsupport::runProcess;

class TestPackage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_work;
    // Path of the one .deb built in `initTestCase`; the control-field test reads it.
    QString m_deb;
    // Folder the package is unpacked into. It stands in for "/" when the tests look at installed
    // files.
    QString m_root;

    // Package paths are given without a leading slash, so joining them with one '/' gives the
    // file's place under the unpacked root.
    QString installed(const QString& path) const { return m_root + QLatin1Char('/') + path; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // The package of this very build, made into a folder of the test's own so that the build stays as it is.
        const QString packages = m_work.filePath(QStringLiteral("packages"));
        // CPack runs in the build folder but writes its output to the test's own folder, through
        // -B. The last argument gives the run a long time limit.
        const ProcessRun cpack =
            runProcess(QStringLiteral(VELLUMO_CPACK_COMMAND),
                       {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), packages},
                       QStringLiteral(VELLUMO_BINARY_DIR), 600000);
        QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(cpack.describe()));
        const QStringList debs = QDir(packages).entryList({QStringLiteral("vellumo_*.deb")}, QDir::Files);
        // Exactly one matching package must be made, so the name picked next is unambiguous.
        QCOMPARE(debs.size(), 1);
        m_deb = QDir(packages).filePath(debs.constFirst());
        m_root = m_work.filePath(QStringLiteral("root"));
        // "dpkg-deb -x" only unpacks the file tree. Nothing is installed and the maintainer
        // scripts do not run.
        const ProcessRun extract = runProcess(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
        QVERIFY2(extract.finished && extract.exitCode == 0, qPrintable(extract.describe()));
    }

    void controlFieldsNameTheDependencies()
    {
        // "-f" prints just the named control fields, one "Name: value" line per field.
        const ProcessRun fields =
            runProcess(QStringLiteral("dpkg-deb"),
                       {QStringLiteral("-f"), m_deb, QStringLiteral("Package"), QStringLiteral("Version"),
                        QStringLiteral("Depends"), QStringLiteral("Description")});
        QVERIFY2(fields.finished && fields.exitCode == 0, qPrintable(fields.describe()));
        QVERIFY2(fields.out.contains(QStringLiteral("Package: vellumo\n")), qPrintable(fields.out));
        QVERIFY2(fields.out.contains(QStringLiteral("Version: " VELLUMO_VERSION "\n")), qPrintable(fields.out));
        // One paragraph, not a CMake list run together with semicolons.
        QVERIFY2(!fields.out.contains(QLatin1Char(';')), qPrintable(fields.out));
        // Computed from the libraries the programs link, plus what Qt loads at run time.
        for (const char* dependency :
             {"libqpdf", "libpoppler-cpp", "libqt6widgets6", "libqt6network6", "qt6-qpa-plugins"})
            QVERIFY2(fields.out.contains(QLatin1String(dependency)), qPrintable(dependency + (" in " + fields.out)));
    }

    // Every file the package holds, and nothing else: no tests, no build helpers.
    void holdsExactlyItsFiles()
    {
        QStringList expected = {
            QStringLiteral("usr/bin/vellumo"),
            QStringLiteral("usr/bin/vellumo-cli"),
            QStringLiteral("usr/share/vellumo/help.pdf"),
            QStringLiteral("usr/share/applications/vellumo.desktop"),
            QStringLiteral("usr/share/metainfo/org.vellumo.Vellumo.metainfo.xml"),
            QStringLiteral("usr/share/icons/hicolor/scalable/apps/vellumo.svg"),
            QStringLiteral("usr/share/man/man1/vellumo.1.gz"),
            QStringLiteral("usr/share/man/man1/vellumo-cli.1.gz"),
            QStringLiteral("usr/share/bash-completion/completions/vellumo-cli"),
        };
        // One PNG icon per listed size, each under the matching WxH folder of the hicolor theme.
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
            expected.append(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/vellumo.png").arg(size));
        // Whatever translations the build compiles go into the program's translations folder.
        const QRegularExpression translation(
            QStringLiteral("^usr/share/vellumo/translations/vellumo_[a-zA-Z_]+\\.qm$"));

        QStringList found;
        // Hidden files are included, so a stray dot file also counts as unexpected.
        QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found.append(QDir(m_root).relativeFilePath(it.next()));
        // Sorted so the list of unexpected files prints in a stable order.
        found.sort();
        QStringList unexpected;
        for (const QString& path : found) {
            if (!expected.contains(path) && !translation.match(path).hasMatch())
                unexpected.append(path);
            // Each unpacked file must be non-empty, expected or not.
            QVERIFY2(QFileInfo(installed(path)).size() > 0, qPrintable(path));
        }
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
        // The reverse check: every expected file must have been found.
        for (const QString& path : std::as_const(expected))
            QVERIFY2(found.contains(path), qPrintable(path + QStringLiteral(" is missing")));
        QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/vellumo"))).isExecutable());
        QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/vellumo-cli"))).isExecutable());
        // The window finds its guide from its own place: the bin folder's neighbour share/vellumo.
        QVERIFY(QFileInfo::exists(installed(QStringLiteral("usr/bin/../share/vellumo/help.pdf"))));
        // Loading the icon proves it is a real PNG and not just a file with the right name. Its
        // pixel size must match its folder.
        const QImage icon(installed(QStringLiteral("usr/share/icons/hicolor/48x48/apps/vellumo.png")));
        QCOMPARE(icon.size(), QSize(48, 48));
    }

    void installedCommandLineProgramMerges()
    {
        const QString cli = installed(QStringLiteral("usr/bin/vellumo-cli"));
        const ProcessRun version = runProcess(cli, {QStringLiteral("--version")});
        QVERIFY2(version.finished && version.exitCode == 0, qPrintable(version.describe()));
        QCOMPARE(version.out, QStringLiteral("vellumo-cli " VELLUMO_VERSION "\n"));

        const QString a = m_work.filePath(QStringLiteral("a.pdf"));
        const QString b = m_work.filePath(QStringLiteral("b.pdf"));
        const QString output = m_work.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(a, 2, QStringLiteral("First")));
        QVERIFY(testsupport::writeNumberedPdf(b, 1, QStringLiteral("Second")));
        // Inputs are merged in the order given, so the pages of a come before those of b.
        const ProcessRun merge = runProcess(cli, {QStringLiteral("merge"), QStringLiteral("-o"), output, a, b});
        QVERIFY2(merge.finished && merge.exitCode == 0, qPrintable(merge.describe()));
        QCOMPARE(testsupport::allPageTexts(output),
                 QStringList({QStringLiteral("First 1"), QStringLiteral("First 2"), QStringLiteral("Second 1")}));
    }

    void desktopFilesAreValid()
    {
        const ProcessRun entry = runProcess(QStringLiteral("desktop-file-validate"),
                                            {installed(QStringLiteral("usr/share/applications/vellumo.desktop"))});
        // desktop-file-validate prints its findings on standard output, so empty output also rules
        // out warnings that keep the exit code 0.
        QVERIFY2(entry.finished && entry.exitCode == 0 && entry.out.isEmpty(), qPrintable(entry.describe()));
        const ProcessRun metainfo =
            runProcess(QStringLiteral("appstreamcli"),
                       {QStringLiteral("validate"), QStringLiteral("--no-net"),
                        installed(QStringLiteral("usr/share/metainfo/org.vellumo.Vellumo.metainfo.xml"))});
        QVERIFY2(metainfo.finished && metainfo.exitCode == 0, qPrintable(metainfo.describe()));
    }

    void manualPagesRenderCleanly_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("vellumo") << "vellumo";
        QTest::newRow("vellumo-cli") << "vellumo-cli";
    }
    void manualPagesRenderCleanly()
    {
        QFETCH(QString, page);
        // "-l" renders the given file instead of looking a page up. "--warnings" makes the
        // formatter report problems on standard error, which must stay empty.
        const ProcessRun man =
            runProcess(QStringLiteral("man"), {QStringLiteral("--warnings"), QStringLiteral("-l"),
                                               installed(QStringLiteral("usr/share/man/man1/%1.1.gz").arg(page))});
        QVERIFY2(man.finished && man.exitCode == 0 && man.err.isEmpty(), qPrintable(man.describe()));
        QVERIFY2(man.out.contains(QStringLiteral("NAME")) &&
                     man.out.contains(QStringLiteral("Vellumo " VELLUMO_VERSION)),
                 qPrintable(man.out));
    }

    // The completion as bash loads it: subcommands, then the method texts whole, with their blanks escaped.
    void completionOffersCommandsAndMethods()
    {
        // Sources bash-completion, then the installed script as $1, and exits with 9 if no
        // completion is registered. `compopt` is replaced because it fails outside a real
        // completion. `ask` fills the COMP_ variables as bash would for the words given, calls
        // `_vellumo_cli`, and prints each reply followed by '|'.
        const QString script = QStringLiteral(
            "source /usr/share/bash-completion/bash_completion\n"
            "source \"$1\"\n"
            "complete -p vellumo-cli >/dev/null || exit 9\n"
            "compopt() { :; }\n"
            "ask() { COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=\"${COMP_WORDS[*]}\";\n"
            "  COMP_POINT=${#COMP_LINE}; COMPREPLY=(); _vellumo_cli; printf '%s|' \"${COMPREPLY[@]}\"; echo; }\n"
            "ask vellumo-cli m\n"
            "ask vellumo-cli merge --method Rev\n"
            "ask vellumo-cli merge --method 'Reverse\\ mix\\ every:2'\n");
        // After "-c script", the next argument becomes $0 and the script path becomes $1.
        const ProcessRun bash = runProcess(
            QStringLiteral("bash"), {QStringLiteral("-c"), script, QStringLiteral("bash"),
                                     installed(QStringLiteral("usr/share/bash-completion/completions/vellumo-cli"))});
        QVERIFY2(bash.finished && bash.exitCode == 0, qPrintable(bash.describe()));
        // One output line per `ask` call. Escaped blanks in the replies show that a method name is
        // offered as a single word.
        QCOMPARE(bash.out, QStringLiteral("merge|\n"
                                          "Reverse\\ mix\\ every:|\n"
                                          "Reverse\\ mix\\ every:2|Reverse\\ mix\\ every:2-Reverse\\ page|\n"));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
