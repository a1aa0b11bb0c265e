/*
 * Starts the built vellumo-cli directly with QProcess and checks three things: --version prints
 * exactly the program name and build version, --help prints a usage text that names --version, and
 * an unknown option exits with a nonzero status.
 */
#include <QProcess>
#include <QtTest>

class TestCli : public QObject
{
    Q_OBJECT
private:
    static QString run(const QStringList& arguments, int* exitCode)
    {
        QProcess process;
        process.start(QStringLiteral(VELLUMO_CLI_PATH), arguments);
        // A run that does not end within 30 seconds reports exit code -1 and no output, so the
        // test fails instead of hanging.
        if (!process.waitForFinished(30000)) {
            *exitCode = -1;
            return {};
        }
        *exitCode = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private slots:
    void versionAndHelp()
    {
        int exitCode = -1;
        QString version = run({QStringLiteral("--version")}, &exitCode);
        QCOMPARE(exitCode, 0);
        QCOMPARE(version.trimmed(), QStringLiteral("vellumo-cli " VELLUMO_VERSION));

        QString help = run({QStringLiteral("--help")}, &exitCode);
        QCOMPARE(exitCode, 0);
        QVERIFY(help.contains(QStringLiteral("Usage:")));
        QVERIFY(help.contains(QStringLiteral("--version")));
    }

    void unknownOptionFails()
    {
        int exitCode = 0;
        run({QStringLiteral("--no-such-option")}, &exitCode);
        QVERIFY(exitCode != 0);
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
