/*
 * Checks the page range helpers. validatePageRange reports the offset and length of a syntax
 * error. parsePageRange turns text into a sorted raw list of page numbers for a document of N
 * pages. normalizePageList drops pages outside 1..N and repeats. expand chains parse into
 * normalize and caps the raw size, so a span expanded far past the document fails the test.
 */
#include "filelist/pagerange.h"

#include <QtTest>

class TestPageRange : public QObject
{
    Q_OBJECT

private slots:
    // Valid rows leave start and length at their -1 starting values; invalid rows give a
    // zero-based offset and length. For example, in "5,--2" the run ",--" starts at 1 and is 3
    // long.
    void validate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");

        // Empty text counts as valid.
        QTest::newRow("empty") << QString() << true << -1 << -1;
        QTest::newRow("pages and spans") << QStringLiteral("3,10,12-15") << true << -1 << -1;
        QTest::newRow("from the end") << QStringLiteral("-5") << true << -1 << -1;
        // "--" before a number counts that page from the end, so "5--2" is accepted, as are
        // chained and backwards spans.
        QTest::newRow("to the end") << QStringLiteral("5--2") << true << -1 << -1;
        QTest::newRow("chained span") << QStringLiteral("3-5-7") << true << -1 << -1;
        QTest::newRow("backwards span") << QStringLiteral("12-3") << true << -1 << -1;
        QTest::newRow("leading comma") << QStringLiteral(",5") << false << 0 << 1;
        QTest::newRow("leading double dash") << QStringLiteral("--5") << false << 0 << 2;
        QTest::newRow("comma double dash") << QStringLiteral("5,--2") << false << 1 << 3;
        QTest::newRow("triple dash") << QStringLiteral("5---2") << false << 1 << 3;
        // Error kinds are checked in turn, not by position. ",--" at offset 5 is reported even
        // though "---" at offset 1 comes earlier, and row 180 likewise reports "-," at 4 over ",,"
        // at 1.
        QTest::newRow("comma double dash before triple dash") << QStringLiteral("1---2,--3") << false << 5 << 3;
        QTest::newRow("dash comma") << QStringLiteral("5-,6") << false << 1 << 2;
        QTest::newRow("double comma") << QStringLiteral("5,,6") << false << 1 << 2;
        QTest::newRow("dash comma before double comma") << QStringLiteral("1,,2-,3") << false << 4 << 2;
        QTest::newRow("trailing comma") << QStringLiteral("5,") << false << 1 << 1;
        QTest::newRow("trailing dash") << QStringLiteral("5-") << false << 1 << 1;
        QTest::newRow("lone dash") << QStringLiteral("-") << false << 0 << 1;
        QTest::newRow("lone comma") << QStringLiteral(",") << false << 0 << 1;
    }

    // Both overloads must agree, and the out parameters must stay at -1 when the text is valid.
    void validate()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, start);
        QFETCH(int, length);
        int gotStart = -1;
        int gotLength = -1;
        QCOMPARE(validatePageRange(text, &gotStart, &gotLength), valid);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotLength, length);
        QCOMPARE(validatePageRange(text), valid);
    }

    // Worked values: with N=20, "-3" is page 18 (20-3+1) and "18--1" runs from 18 to the last
    // page. Empty text gives page 1 only when the document has pages.
    void expand_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QList<int>>("pages");

        QTest::newRow("list, N=20") << QStringLiteral("3,10,12-15") << 20 << QList<int>{3, 10, 12, 13, 14, 15};
        QTest::newRow("backwards, N=20") << QStringLiteral("15-12") << 20 << QList<int>{12, 13, 14, 15};
        QTest::newRow("from the end, N=20") << QStringLiteral("-3") << 20 << QList<int>{18};
        QTest::newRow("to the end, N=20") << QStringLiteral("18--1") << 20 << QList<int>{18, 19, 20};
        QTest::newRow("all, N=20") << QStringLiteral("1--1") << 20
                                   << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
        // Pages 0 and 25 fall outside 1..20 and are dropped by normalizing, not by parsing.
        QTest::newRow("outside, N=20") << QStringLiteral("0,25") << 20 << QList<int>{};
        QTest::newRow("repeats, N=10") << QStringLiteral("10-8,1,1") << 10 << QList<int>{1, 8, 9, 10};
        QTest::newRow("first from the end, N=10") << QStringLiteral("-10") << 10 << QList<int>{1};
        QTest::newRow("before the first, N=10") << QStringLiteral("-11") << 10 << QList<int>{};
        QTest::newRow("empty, N=10") << QString() << 10 << QList<int>{1};
        QTest::newRow("empty, no pages") << QString() << 0 << QList<int>{};
        // "3-5-7" chains into one span, 3 to 7.
        QTest::newRow("chained, N=10") << QStringLiteral("3-5-7") << 10 << QList<int>{3, 4, 5, 6, 7};
        // "9--5" with N=10 runs from 9 down to page 6 and comes out ascending.
        QTest::newRow("from the end backwards, N=10") << QStringLiteral("9--5") << 10 << QList<int>{6, 7, 8, 9};
        QTest::newRow("span past the end, N=10") << QStringLiteral("8-30") << 10 << QList<int>{8, 9, 10};
        QTest::newRow("span from zero, N=10") << QStringLiteral("0-2") << 10 << QList<int>{1, 2};
        // A dash with no number after it leaves only the start page, so "4-,6" gives 4 and 6.
        QTest::newRow("dash without number, N=10") << QStringLiteral("4-,6") << 10 << QList<int>{4, 6};
        // "5---2" gives page 5 and page 9 (the second from the end) with nothing between them.
        QTest::newRow("triple dash, N=10") << QStringLiteral("5---2") << 10 << QList<int>{5, 9};
        // Characters other than digits, commas and dashes are skipped.
        QTest::newRow("other characters skipped, N=10") << QStringLiteral(" 2 ; x7") << 10 << QList<int>{2, 7};
        QTest::newRow("only commas, N=10") << QStringLiteral(",,") << 10 << QList<int>{};
        // A huge span is cut to the document instead of building a list of every number in it.
        QTest::newRow("huge span, N=10") << QStringLiteral("9-999999999999999999999") << 10 << QList<int>{9, 10};
        // A huge start is cut the same way when the span runs backwards.
        QTest::newRow("huge backwards span, N=10")
            << QStringLiteral("999999999999999999999-9") << 10 << QList<int>{9, 10};
        // A huge count from the end lands before page 1 and leaves nothing after normalizing.
        QTest::newRow("huge from the end, N=10") << QStringLiteral("-99999999999999999999") << 10 << QList<int>{};
    }

    // Every row has at most 20 pages, so a raw list of 100 or more means a span was expanded past
    // the document.
    void expand()
    {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(QList<int>, pages);
        const QList<int> raw = parsePageRange(text, pageCount);
        QVERIFY(std::is_sorted(raw.begin(), raw.end()));
        QVERIFY2(raw.size() < 100, "a span must not run past the document");
        QCOMPARE(normalizePageList(raw, pageCount), pages);
    }

    void parseKeepsRepeatsForTheCleaner()
    {
        // The raw list is sorted but still holds repeats and pages outside the document.
        QCOMPARE(parsePageRange(QStringLiteral("10-8,1,1,12"), 10), (QList<int>{1, 1, 8, 9, 10, 12}));
        // "-11" with N=10 gives 0 (10-11+1), which is kept raw for normalizePageList to drop.
        QCOMPARE(parsePageRange(QStringLiteral("-11"), 10), (QList<int>{0}));
    }

    void normalizeCleans_data()
    {
        QTest::addColumn<QList<int>>("input");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("empty") << QList<int>{} << QList<int>{};
        QTest::newRow("out of range both sides") << QList<int>{-3, 0, 1, 5, 6, 11} << QList<int>{1, 5, 6};
        QTest::newRow("runs of repeats") << QList<int>{2, 2, 2, 3, 3, 10, 10} << QList<int>{2, 3, 10};
        QTest::newRow("unsorted") << QList<int>{7, 1, 7, 3} << QList<int>{1, 3, 7};
    }

    // Every row uses N=10, so only 1..10 survive; the unsorted row shows normalizing also sorts.
    void normalizeCleans()
    {
        QFETCH(QList<int>, input);
        QFETCH(QList<int>, expected);
        QCOMPARE(normalizePageList(input, 10), expected);
    }
};

QTEST_GUILESS_MAIN(TestPageRange)
#include "tst_pagerange.moc"
