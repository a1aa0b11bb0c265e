/*
 * Opens a CMainFrame, waits until it is exposed, then checks its window title and that close()
 * succeeds and hides it.
 */
#include "app/mainframe.h"

#include <QtTest>

class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    void opensWithTitleAndCloses()
    {
        CMainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCOMPARE(frame.windowTitle(), QStringLiteral("Vellumo"));
        QVERIFY(frame.close());
        QVERIFY(!frame.isVisible());
    }
};

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
