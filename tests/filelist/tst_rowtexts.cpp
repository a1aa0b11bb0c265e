/*
 * Checks the per-column texts of a list row and the lock icon update. texts compares rowTexts with
 * the seven expected strings and with rowText for each ListColumn below Count. lockPresentation
 * checks that applyLockPresentation sets StateIcon from Accessible and FilePassword, reports
 * whether it changed anything, and returns false on a second run.
 */
#include "filelist/rowtexts.h"

#include <QtTest>

Q_DECLARE_METATYPE(MergeFileItem)

namespace {

// Name, path, size 1536 and note are fixed, so rows differ only in lock state, password, page
// count, icon and method.
MergeFileItem entry(std::int32_t accessible, const QString& password, std::int32_t pages, std::int32_t icon,
                    MergeMethodType method = MergeMethodType::Whole)
{
    MergeFileItem item;
    item.FileName = QStringLiteral("a.pdf");
    item.FilePath = QStringLiteral("/docs/a.pdf");
    item.FileSize = 1536;
    item.FileNote = QStringLiteral("Merged OK");
    item.Accessible = accessible;
    item.FilePassword = password;
    item.FilePageCount = pages;
    item.StateIcon = icon;
    item.Method.Type = method;
    item.Method.RangeText = QStringLiteral("1-3");
    return item;
}

} // namespace

class TestRowTexts : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<MergeFileItem>("item");
        QTest::addColumn<QStringList>("texts");

        // 1536 bytes show as "1.50 KB" (1536/1024), and an empty password gives an empty Password
        // column.
        QTest::newRow("ready pdf") << entry(1, {}, 12, 0, MergeMethodType::Range)
                                   << QStringList{"a.pdf",   "12",          "Range:1-3", "",
                                                  "1.50 KB", "/docs/a.pdf", "Merged OK"};
        // A page count of -1 shows as "Unknown".
        QTest::newRow("locked pdf hides its method")
            << entry(0, QStringLiteral("Locked"), -1, 3, MergeMethodType::Range)
            << QStringList{"a.pdf", "Unknown", "N/A", "Locked", "1.50 KB", "/docs/a.pdf", "Merged OK"};
        // An accessible entry with any password shows "Unlocked", and the record's default
        // MixEvery gives "Mix every:1".
        QTest::newRow("unlocked with a password")
            << entry(1, QStringLiteral("secret"), 4, 4, MergeMethodType::Mix)
            << QStringList{"a.pdf", "4", "Mix every:1", "Unlocked", "1.50 KB", "/docs/a.pdf", "Merged OK"};
        // A page count of 0 shows as "0", unlike -1.
        QTest::newRow("unreadable pdf") << entry(1, {}, 0, 5, MergeMethodType::NotAvailable)
                                        << QStringList{"a.pdf", "0", "N/A", "", "1.50 KB", "/docs/a.pdf", "Merged OK"};
        // A locked entry shows that it is locked, never a password it may still carry.
        QTest::newRow("locked with a password kept")
            << entry(0, QStringLiteral("secret"), -1, 3)
            << QStringList{"a.pdf", "Unknown", "N/A", "Locked", "1.50 KB", "/docs/a.pdf", "Merged OK"};
    }

    // Columns are indexed from 0 in list order; Count itself is out of range and yields an empty
    // string.
    void texts()
    {
        QFETCH(MergeFileItem, item);
        QFETCH(QStringList, texts);
        QCOMPARE(::rowTexts(item), texts);
        for (int column = 0; column < int(ListColumn::Count); ++column)
            QCOMPARE(rowText(item, ListColumn(column)), texts.at(column));
        QCOMPARE(rowText(item, ListColumn::Count), QString());
    }

    void lockPresentation_data()
    {
        QTest::addColumn<int>("accessible");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("iconBefore");
        QTest::addColumn<int>("iconAfter");
        QTest::addColumn<bool>("changed");

        // An accessible entry with a password moves to icon 4, and a locked one to icon 3.
        // Accessible entries without a password keep their icon, such as 0 or 6.
        QTest::newRow("opened with a password") << 1 << "secret" << 0 << 4 << true;
        QTest::newRow("already shown as opened") << 1 << "secret" << 4 << 4 << false;
        QTest::newRow("no password needed") << 1 << "" << 0 << 0 << false;
        QTest::newRow("image") << 1 << "" << 6 << 6 << false;
        QTest::newRow("locked") << 0 << "Locked" << 0 << 3 << true;
        QTest::newRow("already shown as locked") << 0 << "Locked" << 3 << 3 << false;
        // A locked entry with no password and icon -1 still becomes 3.
        QTest::newRow("new locked entry") << 0 << "" << -1 << 3 << true;
    }

    void lockPresentation()
    {
        QFETCH(int, accessible);
        QFETCH(QString, password);
        QFETCH(int, iconBefore);
        QFETCH(int, iconAfter);
        QFETCH(bool, changed);
        MergeFileItem item = entry(accessible, password, 1, iconBefore);
        QCOMPARE(applyLockPresentation(item), changed);
        QCOMPARE(item.StateIcon, iconAfter);
        // Once the icon is set, a second call must report no change.
        QVERIFY(!applyLockPresentation(item));
    }
};

QTEST_GUILESS_MAIN(TestRowTexts)
#include "tst_rowtexts.moc"
