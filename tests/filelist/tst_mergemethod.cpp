/*
 * Checks the conversion between MergeMethod records and their display text through
 * formatMergeMethod and parseMergeMethod. roundTrip formats a record, parses the text into a
 * record that already holds other values, and formats the result again, so every field the text
 * carries must be overwritten. parseEdgeCases fixes how loose input is read.
 * unknownTextLeavesRecord requires a false return with the record left as it was. A MergeFileItem
 * overload is also checked: it shows "N/A" while the entry is not Accessible.
 */
#include "filelist/mergefileitem.h"
#include "filelist/mergemethod.h"

#include <QtTest>

// Registers MergeMethod so QTest data columns and QFETCH can hold it by value.
Q_DECLARE_METATYPE(MergeMethod)

namespace {

// Sets every field so each row states them all. The defaults (empty range, 1, 1 and 0) are what a
// successful parse leaves in fields the text does not set, as parseEdgeCases checks field by
// field.
MergeMethod method(MergeMethodType type, QString rangeText = {}, int mixEvery = 1, int reverseMixEvery = 1,
                   int reversePages = 0)
{
    MergeMethod m;
    m.Type = type;
    m.RangeText = rangeText;
    m.MixEvery = mixEvery;
    m.ReverseMixEvery = reverseMixEvery;
    m.ReversePages = reversePages;
    return m;
}

} // namespace

class TestMergeMethod : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a record with its exact text, and the text shows only the field its type
    // uses. For example, Mix with MixEvery 2 gives "Mix every:2" and the other fields are ignored.
    void roundTrip_data()
    {
        QTest::addColumn<MergeMethod>("method");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << method(MergeMethodType::Whole) << QStringLiteral("Whole");
        QTest::newRow("range") << method(MergeMethodType::Range, QStringLiteral("3,10,12-15"))
                               << QStringLiteral("Range:3,10,12-15");
        // An empty range still keeps its label and colon, so "Range:" parses back to Range with an
        // empty RangeText.
        QTest::newRow("empty range") << method(MergeMethodType::Range) << QStringLiteral("Range:");
        QTest::newRow("mix") << method(MergeMethodType::Mix, {}, 2) << QStringLiteral("Mix every:2");
        QTest::newRow("reverse mix") << method(MergeMethodType::ReverseMix, {}, 1, 3)
                                     << QStringLiteral("Reverse mix every:3");
        // A nonzero ReversePages adds "-Reverse page" after the count; the rows with counts 3 and
        // 1 show the suffix does not depend on the count.
        QTest::newRow("reverse mix, reverse page")
            << method(MergeMethodType::ReverseMix, {}, 1, 3, 1) << QStringLiteral("Reverse mix every:3-Reverse page");
        QTest::newRow("reverse mix 1, reverse page")
            << method(MergeMethodType::ReverseMix, {}, 1, 1, 1) << QStringLiteral("Reverse mix every:1-Reverse page");
        QTest::newRow("repeat") << method(MergeMethodType::Repeat) << QStringLiteral("Repeat");
        QTest::newRow("not available") << method(MergeMethodType::NotAvailable) << QStringLiteral("N/A");
    }

    // parsed starts as Mix with "old", 7, 7 and 1, so any field the parser fails to reset breaks
    // the equality with the row's record. The final format checks that the text is stable.
    void roundTrip()
    {
        QFETCH(MergeMethod, method);
        QFETCH(QString, text);
        QCOMPARE(formatMergeMethod(method), text);
        // The leading :: reaches the namespace helper, because the QFETCH variable named method
        // hides it in this scope.
        MergeMethod parsed = ::method(MergeMethodType::Mix, QStringLiteral("old"), 7, 7, 1);
        QVERIFY(parseMergeMethod(text, parsed));
        QVERIFY(parsed == method);
        QCOMPARE(formatMergeMethod(parsed), text);
    }

    void formatOtherFieldsAndTypes()
    {
        // The text shows only what the type uses; a type outside the known ones shows as "Whole".
        QCOMPARE(formatMergeMethod(method(MergeMethodType::Whole, QStringLiteral("1-2"), 5, 6, 1)),
                 QStringLiteral("Whole"));
        // Values 5 and -2 lie past the enum on both sides and both take the fallback.
        QCOMPARE(formatMergeMethod(method(static_cast<MergeMethodType>(5))), QStringLiteral("Whole"));
        QCOMPARE(formatMergeMethod(method(static_cast<MergeMethodType>(-2))), QStringLiteral("Whole"));
        // ReversePages 7 gives the same suffix as 1, so for the text only zero versus nonzero
        // matters.
        QCOMPARE(formatMergeMethod(method(MergeMethodType::ReverseMix, {}, 1, 2, 7)),
                 QStringLiteral("Reverse mix every:2-Reverse page"));
    }

    // The item overload hides the method while Accessible is false, whatever the stored type, and
    // shows the stored method once Accessible is true.
    void lockedEntriesShowNotAvailable()
    {
        MergeFileItem item;
        item.Method = method(MergeMethodType::Range, QStringLiteral("1-3"));
        item.Accessible = false;
        QCOMPARE(formatMergeMethod(item), QStringLiteral("N/A"));
        item.Accessible = true;
        QCOMPARE(formatMergeMethod(item), QStringLiteral("Range:1-3"));

        // Stored as "N/A" while locked, the entry keeps that method once it is opened.
        MergeMethod stored;
        QVERIFY(parseMergeMethod(QStringLiteral("N/A"), stored));
        item.Method = stored;
        // Accessible is true here, so this "N/A" comes from the NotAvailable type itself, not from
        // the lock.
        QCOMPARE(formatMergeMethod(item), QStringLiteral("N/A"));
    }

    // Labels are found as plain substrings. After "Mix every:" leading blanks are skipped and
    // reading stops at the first non-digit, so "  12abc" gives 12. No digits gives 0, and a value
    // past int is clamped to INT_MAX.
    void parseEdgeCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MergeMethod>("expected");

        QTest::newRow("mix without number") << QStringLiteral("Mix every:") << method(MergeMethodType::Mix, {}, 0);
        QTest::newRow("mix blanks and tail")
            << QStringLiteral("Mix every:  12abc") << method(MergeMethodType::Mix, {}, 12);
        // A leading minus sign gives 0, not -3.
        QTest::newRow("mix negative") << QStringLiteral("Mix every:-3") << method(MergeMethodType::Mix, {}, 0);
        QTest::newRow("mix huge") << QStringLiteral("Mix every:99999999999999")
                                  << method(MergeMethodType::Mix, {}, std::numeric_limits<int>::max());
        // The "-Reverse page" flag is found even before the number, and the digits after it still
        // set ReverseMixEvery to 4.
        QTest::newRow("reverse page before number")
            << QStringLiteral("Reverse mix every:-Reverse page4") << method(MergeMethodType::ReverseMix, {}, 1, 4, 1);
        // With no number the count becomes 0. Without the suffix, ReversePages is reset to 0
        // rather than kept from the prefilled 1.
        QTest::newRow("reverse mix, no number")
            << QStringLiteral("Reverse mix every:") << method(MergeMethodType::ReverseMix, {}, 1, 0, 0);
        // Case matters: this is not "Mix every:".
        QTest::newRow("reverse, not mix")
            << QStringLiteral("Reverse mix every:2") << method(MergeMethodType::ReverseMix, {}, 1, 2);
        // The text after the label is kept as written, blanks and letters included; parsing does
        // not check it.
        QTest::newRow("range keeps text") << QStringLiteral("Range: 1 , x") << method(MergeMethodType::Range, " 1 , x");
        // Every "Range:" occurrence is removed, so "Range:1Range:2" joins into "12".
        QTest::newRow("range removes every label")
            << QStringLiteral("Range:1Range:2") << method(MergeMethodType::Range, "12");
        // "Whole" found anywhere takes precedence over "Range:", and the range text is dropped.
        QTest::newRow("whole wins") << QStringLiteral("Range:Whole") << method(MergeMethodType::Whole);
        // "Range:" takes precedence over "Mix every:"; only the Range label is removed, so the mix
        // text stays in RangeText.
        QTest::newRow("range before mix")
            << QStringLiteral("Mix every:2 Range:5") << method(MergeMethodType::Range, "Mix every:2 5");
        QTest::newRow("repeat inside text") << QStringLiteral("xxRepeatxx") << method(MergeMethodType::Repeat);
        QTest::newRow("not available inside text") << QStringLiteral("(N/A)") << method(MergeMethodType::NotAvailable);
    }

    // The prefilled Repeat record with "old", 9, 9 and 1 shows that fields the text does not set
    // are reset. Type is compared as int so QCOMPARE can print it.
    void parseEdgeCases()
    {
        QFETCH(QString, text);
        QFETCH(MergeMethod, expected);
        MergeMethod parsed = method(MergeMethodType::Repeat, QStringLiteral("old"), 9, 9, 1);
        QVERIFY(parseMergeMethod(text, parsed));
        QCOMPARE(int(parsed.Type), int(expected.Type));
        QCOMPARE(parsed.RangeText, expected.RangeText);
        QCOMPARE(parsed.MixEvery, expected.MixEvery);
        QCOMPARE(parsed.ReverseMixEvery, expected.ReverseMixEvery);
        QCOMPARE(parsed.ReversePages, expected.ReversePages);
    }

    // Labels match only with exact case and with the colon; empty text fails as well.
    void unknownTextLeavesRecord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("lower case") << QStringLiteral("whole");
        QTest::newRow("label without colon") << QStringLiteral("Range 1-3");
        QTest::newRow("mix lower case") << QStringLiteral("mix every:2");
    }

    // A failed parse must return false and leave every field equal to the copy taken before.
    void unknownTextLeavesRecord()
    {
        QFETCH(QString, text);
        const MergeMethod before = method(MergeMethodType::Mix, QStringLiteral("4"), 3, 2, 1);
        MergeMethod parsed = before;
        QVERIFY(!parseMergeMethod(text, parsed));
        QVERIFY(parsed == before);
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestMergeMethod)
#include "tst_mergemethod.moc"
