/*
 * Tests MergeFileItem defaults, resetMixCursor and MergeFileList copying and range removal. Also
 * tests the text form of the Modified time: formatModified writes day/month/year with a 24-hour
 * hour plus an AM/PM marker, and parseModified reads it back, falling back on bad text. LocalZone
 * switches TZ for one test row so the default time, 01/01/2000 01:01:01 AM, can be checked in
 * several local zones.
 */
#include "filelist/mergefileitem.h"
#include "filelist/modifiedtime.h"

#include <QDateTime>
#include <QtTest>

#include <ctime>

namespace {

// Local time follows TZ; switching it shows that the stored default is "01:01:01" wherever the user is.
class LocalZone
{
public:
    // Records both the old TZ value and whether TZ was set at all, because an unset TZ and an
    // empty one are different settings. tzset() makes the C library's local-time functions use the
    // new zone.
    explicit LocalZone(const QByteArray& zone) : m_old(qgetenv("TZ")), m_hadOld(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadOld)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_old;
    bool m_hadOld;
};

// Ten pages with ReverseMix, so resetMixCursor gives 10.
MergeFileItem sampleItem()
{
    MergeFileItem item;
    item.FileName = QStringLiteral("a.pdf");
    item.FilePath = QStringLiteral("/docs/a.pdf");
    // Larger than the 32-bit maximum of 4294967295, so FileSize must hold a 64-bit value.
    item.FileSize = 5000000000ULL;
    item.FilePageCount = 10;
    item.Accessible = true;
    item.Method.Type = MergeMethodType::ReverseMix;
    item.Method.RangeText = QStringLiteral("1-2");
    return item;
}

} // namespace

class TestMergeFileItem : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const MergeFileItem item;
        QVERIFY(item.FileName.isEmpty());
        QVERIFY(item.FilePath.isEmpty());
        QCOMPARE(item.FileSize, quint64(0));
        QVERIFY(item.FilePassword.isEmpty());
        QCOMPARE(item.FilePageCount, -1);
        QVERIFY(item.FileNote.isEmpty());
        QCOMPARE(item.Accessible, false);
        QCOMPARE(item.StateIcon, -1);
        QVERIFY(item.Title.isEmpty() && item.Author.isEmpty() && item.Subject.isEmpty() && item.Keywords.isEmpty());
        QCOMPARE(item.MixCursor, 1);
        QCOMPARE(item.ImageId, 0);
        QCOMPARE(item.DocumentId, 0);
        QCOMPARE(item.Finished, false);
        QCOMPARE(int(item.Method.Type), int(MergeMethodType::Whole));
        QVERIFY(item.Method.RangeText.isEmpty());
        QCOMPARE(item.Method.MixEvery, 1);
        QCOMPARE(item.Method.ReverseMixEvery, 1);
        QCOMPARE(item.Method.ReversePages, 0);
        QCOMPARE(item.Modified, defaultModifiedTime());
        QVERIFY(item.Comment.isEmpty());
    }

    // ReverseMix moves the cursor to the last page (10), whatever it held before; Mix moves it to
    // 1.
    void mixCursorStartsAtTheRightEnd()
    {
        MergeFileItem item = sampleItem();
        item.MixCursor = 4;
        item.resetMixCursor();
        QCOMPARE(item.MixCursor, 10);
        item.Method.Type = MergeMethodType::Mix;
        item.resetMixCursor();
        QCOMPARE(item.MixCursor, 1);
    }

    void listCopiesAndRemoves()
    {
        MergeFileList list;
        QVERIFY(list.isEmpty());
        MergeFileItem item = sampleItem();
        for (int i = 0; i < 5; ++i) {
            item.FileNote = QString::number(i);
            list.append(item);
        }
        // The list holds copies: changing the original afterwards changes nothing in it.
        item.FileNote = QStringLiteral("changed");
        QCOMPARE(list.size(), 5);
        QCOMPARE(list.at(4).FileNote, QStringLiteral("4"));

        // Removes indexes 1 and 2 of five, leaving 0, 3 and 4.
        QVERIFY(list.removeRange(1, 2));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(0).FileNote, QStringLiteral("0"));
        QCOMPARE(list.at(1).FileNote, QStringLiteral("3"));
        QCOMPARE(list.at(2).FileNote, QStringLiteral("4"));
        // Start equal to the size with a zero count succeeds and changes nothing, while start 4
        // with count 0 is rejected in the data rows.
        QVERIFY(list.removeRange(3, 0));
        list.squeeze();
        QCOMPARE(list.size(), 3);
    }

    // Each row must be refused as a whole: removeRange returns false and removes nothing, not even
    // part of the range.
    void removeOutsideTheListChangesNothing_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("count");
        QTest::newRow("past the end") << qsizetype(2) << qsizetype(2);
        QTest::newRow("start past the end") << qsizetype(4) << qsizetype(0);
        QTest::newRow("negative start") << qsizetype(-1) << qsizetype(1);
        QTest::newRow("negative count") << qsizetype(0) << qsizetype(-1);
        // 1 + max overflows qsizetype, and the range must still be rejected.
        QTest::newRow("count overflowing") << qsizetype(1) << std::numeric_limits<qsizetype>::max();
    }

    void removeOutsideTheListChangesNothing()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, count);
        MergeFileList list;
        for (int i = 0; i < 3; ++i)
            list.append(sampleItem());
        const MergeFileList before = list;
        QVERIFY(!list.removeRange(start, count));
        QVERIFY(list == before);
    }

    void defaultModifiedText_data()
    {
        QTest::addColumn<QByteArray>("zone");
        // The zones include a half-hour offset (Kolkata) and a southern-hemisphere zone
        // (Auckland).
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Kolkata") << QByteArray("Asia/Kolkata");
        QTest::newRow("Auckland") << QByteArray("Pacific/Auckland");
    }

    void defaultModifiedText()
    {
        QFETCH(QByteArray, zone);
        LocalZone local(zone);
        QCOMPARE(formatModified(defaultModifiedTime()), QStringLiteral("01/01/2000 01:01:01 AM"));
        // Checks a MergeFileItem built after the zone switch, not only defaultModifiedTime()
        // itself.
        QCOMPARE(formatModified(MergeFileItem().Modified), QStringLiteral("01/01/2000 01:01:01 AM"));
        QCOMPARE(parseModified(QStringLiteral("01/01/2000 01:01:01 AM"), 0), defaultModifiedTime());
    }

    void modifiedRoundTrip_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("text");
        // In Berlin time: the hour is written 24-hour, with AM before 12:00 and PM from 12:00 on,
        // so midnight reads "00 AM" and noon "12 PM". The 1950 row uses negative seconds.
        QTest::newRow("afternoon") << QDateTime(QDate(2023, 7, 14), QTime(13, 5, 9)) << "14/07/2023 13:05:09 PM";
        QTest::newRow("midnight") << QDateTime(QDate(2021, 12, 31), QTime(0, 0, 0)) << "31/12/2021 00:00:00 AM";
        QTest::newRow("noon") << QDateTime(QDate(2010, 2, 3), QTime(12, 0, 0)) << "03/02/2010 12:00:00 PM";
        QTest::newRow("late") << QDateTime(QDate(1999, 11, 1), QTime(23, 59, 59)) << "01/11/1999 23:59:59 PM";
        QTest::newRow("before 1970") << QDateTime(QDate(1950, 6, 7), QTime(8, 9, 10)) << "07/06/1950 08:09:10 AM";
    }

    void modifiedRoundTrip()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, text);
        LocalZone local("Europe/Berlin");
        const std::int64_t time = when.toSecsSinceEpoch();
        QCOMPARE(formatModified(time), text);
        QCOMPARE(parseModified(text, -1), time);
    }

    void modifiedReading_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QDateTime means parseModified must return the fallback, 123456, unchanged.
        QTest::addColumn<QDateTime>("expected"); // invalid: the fallback
        QTest::newRow("day before month") << "02/01/2020 10:00:00 AM" << QDateTime(QDate(2020, 1, 2), QTime(10, 0));
        // When read, the AM/PM marker converts a 12-hour hour: 01 PM gives 13:00, and 12 AM gives
        // 00:15.
        QTest::newRow("12-hour clock") << "02/01/2020 01:30:00 PM" << QDateTime(QDate(2020, 1, 2), QTime(13, 30));
        QTest::newRow("12 AM") << "02/01/2020 12:15:00 AM" << QDateTime(QDate(2020, 1, 2), QTime(0, 15));
        QTest::newRow("no seconds") << "02/01/2020 10:07" << QDateTime(QDate(2020, 1, 2), QTime(10, 7));
        QTest::newRow("date only") << " 5/6/2020 " << QDateTime(QDate(2020, 6, 5), QTime(0, 0));
        QTest::newRow("garbage") << "yesterday" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        QTest::newRow("no such day") << "31/02/2020 10:00:00 AM" << QDateTime();
        QTest::newRow("no such hour") << "01/02/2020 25:00:00" << QDateTime();
        // Read day first, this would be month 31, so it is rejected.
        QTest::newRow("month first") << "12/31/2020 10:00:00 AM" << QDateTime();
        QTest::newRow("trailing junk") << "01/02/2020 10:00:00 AM x" << QDateTime();
    }

    void modifiedReading()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::int64_t fallback = 123456;
        QCOMPARE(parseModified(text, fallback), expected.isValid() ? expected.toSecsSinceEpoch() : fallback);
    }

    // The extremes of int64 cannot be formatted as a date, so the text is empty.
    void unrepresentableTimesGiveEmptyText()
    {
        QCOMPARE(formatModified(std::numeric_limits<std::int64_t>::max()), QString());
        QCOMPARE(formatModified(std::numeric_limits<std::int64_t>::min()), QString());
    }

    // Years before 1900 give 0, not the fallback 99; 1900 itself still parses to a real time.
    void yearsBefore1900GiveZero()
    {
        QCOMPARE(parseModified(QStringLiteral("01/01/1899 10:00:00 AM"), 99), std::int64_t(0));
        QCOMPARE(parseModified(QStringLiteral("01/01/0000 00:00:00 AM"), 99), std::int64_t(0));
        QVERIFY(parseModified(QStringLiteral("01/01/1900 12:00:00 PM"), 99) != 0);
    }
};

QTEST_GUILESS_MAIN(TestMergeFileItem)
#include "tst_mergefileitem.moc"
