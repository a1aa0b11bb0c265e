// Starting the desktop program: its command line answers without a display, files named on it reach the list as
// Add Files puts them there, and a later start hands its files to the window already open.

#include "windowharness.h"

#include "app/listhistory.h"
#include "app/openrequests.h"
#include "app/singleinstance.h"
#include "controls/filetableview.h"
#include "platform/userruntimefolder.h"
#include "support/pdffixtures.h"

#include <QDialog>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QUndoStack>
#include <QtTest>

using namespace apptest;

namespace {

QStringList listPaths(const MergeFileList& list)
{
    QStringList paths;
    for (const MergeFileItem& item : list)
        paths.append(item.FilePath);
    return paths;
}

// The environment of a desktop session without a window system: no display of any kind.
QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void answersWithoutDisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        const QString version = QStringLiteral(VELLUMO_VERSION);
        QTest::newRow("vellumo --version") << VELLUMO_GUI_PATH << "--version" << "Vellumo " + version + "\n";
        QTest::newRow("vellumo -v") << VELLUMO_GUI_PATH << "-v" << "Vellumo " + version + "\n";
        QTest::newRow("vellumo --help") << VELLUMO_GUI_PATH << "--help"
                                        << "Usage: " VELLUMO_GUI_PATH " [options] [files...]";
        QTest::newRow("vellumo-cli --version") << VELLUMO_CLI_PATH << "--version" << "vellumo-cli " + version + "\n";
    }
    void answersWithoutDisplay()
    {
        QFETCH(QString, program);
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QProcess process;
        process.setProcessEnvironment(withoutDisplay());
        process.start(program, {argument});
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QVERIFY2(process.exitCode() == 0, qPrintable(process.readAllStandardError()));
        QVERIFY2(out.startsWith(expected), qPrintable(out));
    }

    // Files arriving while a dialog is open wait for it to close, then go in as chosen files do.
    void filesWaitForTheOpenDialog()
    {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.pdf"));
        const QString b = dir.filePath(QStringLiteral("b.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(a, 2));
        QVERIFY(testsupport::writeNumberedPdf(b, 3));
        WindowHarness harness;
        MainWindow& window = harness.openWith({});
        OpenRequests requests(window);

        QDialog dialog(&window);
        dialog.open();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        requests.open({a, b});
        QCoreApplication::processEvents();
        QVERIFY(harness.list.isEmpty());
        QCOMPARE(requests.pending(), QStringList({a, b}));

        dialog.reject();
        QTRY_COMPARE(listPaths(harness.list), QStringList({a, b}));
        QVERIFY(requests.pending().isEmpty());
        QCOMPARE(harness.list.at(1).FilePageCount, 3);
        QCOMPARE(harness.view()->listView()->model()->rowCount(), 2);
        // One step to undo, as for Add Files.
        QCOMPARE(window.history()->stack()->count(), 1);
        window.history()->stack()->undo();
        QVERIFY(harness.list.isEmpty());
    }

    // The real program started a second time hands its files, relative names made absolute, to the first and ends.
    void secondStartHandsItsFilesToTheFirst()
    {
        QTemporaryDir runtime; // owner-only, as a runtime folder is
        QVERIFY(UserRuntimeFolder::isPrivate(runtime.path()));
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a b.pdf"));
        const QString b = dir.filePath(QStringLiteral("b.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(a, 1));
        QVERIFY(testsupport::writeNumberedPdf(b, 2));

        WindowHarness harness;
        MainWindow& window = harness.openWith({});
        OpenRequests requests(window);
        SingleInstance first(runtime.path());
        QCOMPARE(first.start({}), SingleInstance::Role::First);
        connect(&first, &SingleInstance::filesReceived, &requests, &OpenRequests::open);

        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.setWorkingDirectory(dir.path());
        second.start(QStringLiteral(VELLUMO_GUI_PATH), {QStringLiteral("a b.pdf"), b});
        QVERIFY(second.waitForStarted());
        // The first instance answers from its event loop, so the wait must keep it turning.
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QVERIFY2(second.exitCode() == 0, qPrintable(second.readAllStandardError()));
        QTRY_COMPARE(listPaths(harness.list), QStringList({a, b}));
        QCOMPARE(harness.list.at(0).FilePageCount, 1);
    }

    void requestsOtherThanOursAreRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("not our magic") << QByteArray("GET / HTTP/1.1\r\n\r\n");
        QTest::newRow("another version") << QByteArray::fromHex("56454c4f00000002") + QByteArray(4, '\0');
        QTest::newRow("too long") << QByteArray::fromHex("56454c4f00000001ffffffff") + QByteArray("/x");
    }
    void requestsOtherThanOursAreRefused()
    {
        QFETCH(QByteArray, request);
        QTemporaryDir runtime;
        SingleInstance first(runtime.path());
        QCOMPARE(first.start({}), SingleInstance::Role::First);
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        QLocalSocket peer;
        peer.connectToServer(first.socketPath());
        QVERIFY(peer.waitForConnected(5000));
        peer.write(request);
        QVERIFY(peer.waitForBytesWritten(5000));
        QTRY_VERIFY(peer.state() == QLocalSocket::UnconnectedState);
        QCOMPARE(peer.bytesAvailable(), 0);
        QCOMPARE(received.size(), 0);
    }

    // A socket left behind by an instance that ended without removing it does not stop the next from listening;
    // without a private folder there is no socket at all.
    void startsWhereNoOtherInstanceRuns()
    {
        QTemporaryDir runtime;
        SingleInstance dead(runtime.path());
        QFile leftover(dead.socketPath());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();
        SingleInstance first(runtime.path());
        QCOMPARE(first.start({}), SingleInstance::Role::First);
        first.stop();
        SingleInstance next(runtime.path());
        QCOMPARE(next.start({}), SingleInstance::Role::First);

        SingleInstance alone{QString()};
        QCOMPARE(alone.start({QStringLiteral("/tmp/a.pdf")}), SingleInstance::Role::Alone);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
