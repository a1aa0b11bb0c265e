/*
 * Tests expandPlaceholders and informationPass. expandPlaceholders replaces %Name% macros in text
 * with fields of the first and last merge entries and with the given date and time.
 * informationPass writes the expanded title, author, subject and keywords into the merged file's
 * information dictionary. The expansion rows fix the order in which macros apply: each macro
 * replaces all of its occurrences in one sweep, and a macro applied later also replaces copies
 * that earlier ones inserted. The pass tests write a file, run the pass and read the entries back
 * through qpdf.
 */
#include "merge/placeholders.h"
#include "passfixture.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// Two entries with different values in every field, so any mix-up between the first and the last
// entry shows in the output.
MergeFileList twoEntries()
{
    MergeFileItem first = entry(QStringLiteral("first.pdf"), 3);
    first.Title = QStringLiteral("Report");
    first.Subject = QStringLiteral("Sales");
    first.Author = QStringLiteral("Ann");
    first.Keywords = QStringLiteral("north");
    MergeFileItem last = entry(QStringLiteral("last.jpg"), 1);
    last.Title = QStringLiteral("Annex");
    last.Subject = QStringLiteral("Figures");
    last.Author = QStringLiteral("Bob");
    last.Keywords = QStringLiteral("south");
    MergeFileList items;
    items.append(first);
    items.append(last);
    return items;
}

// A fixed clock with an afternoon hour, so %Date% and %Time% expand to known text.
const QDateTime afternoon(QDate(2026, 12, 6), QTime(14, 5, 9));

} // namespace

class TestPlaceholders : public QObject
{
    Q_OBJECT

private slots:
    void expands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");

        const QString report = QStringLiteral("Report");
        QTest::newRow("title of the first file")
            << "Merged %FirstFile_Title%" << report << afternoon << "Merged Report";
        QTest::newRow("every field of both ends")
            << "%FirstFile_Title%|%FirstFile_Subject%|%FirstFile_Author%|%FirstFile_Keywords%|%FirstFile_FileName%|"
               "%LastFile_Title%|%LastFile_Subject%|%LastFile_Author%|%LastFile_Keywords%|%LastFile_FileName%"
            << report << afternoon << "Report|Sales|Ann|north|first.pdf|Annex|Figures|Bob|south|last.jpg";
        // Day and month have two digits each, in day/month/year order.
        QTest::newRow("date, two-digit day and month") << "%Date%" << report << afternoon << "06/12/2026";
        // The hour stays in 24-hour form and AM or PM is appended, so 14 is kept as 14 and marked
        // PM, while midnight reads 00 with AM.
        QTest::newRow("afternoon time") << "%Time%" << report << afternoon << "14:05:09 PM";
        QTest::newRow("morning time") << "%Time%" << report << QDateTime(QDate(2026, 1, 2), QTime(9, 3, 1))
                                      << "09:03:01 AM";
        QTest::newRow("midnight") << "%Time%" << report << QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0))
                                  << "00:00:00 AM";
        QTest::newRow("every occurrence") << "%Date% and %Date%" << report << afternoon << "06/12/2026 and 06/12/2026";
        // Macro names match only in their exact letter case.
        QTest::newRow("other letter case stays")
            << "%date% %FIRSTFILE_TITLE%" << report << afternoon << "%date% %FIRSTFILE_TITLE%";
        QTest::newRow("unknown macro stays") << "%Author%" << report << afternoon << "%Author%";
        // %Date% is applied after %FirstFile_Title%, so a date macro inside the inserted title is
        // expanded as well.
        QTest::newRow("a later macro sees inserted text")
            << "%FirstFile_Title%" << "Issue of %Date%" << afternoon << "Issue of 06/12/2026";
        QTest::newRow("an earlier macro does not") << "%LastFile_Title%" << report << afternoon << "Annex";
        // A copy of the same macro inside its own inserted text is left as text, so expansion
        // cannot loop.
        QTest::newRow("inserted text is not searched again for the same macro")
            << "%FirstFile_Title%" << "%FirstFile_Title%!" << afternoon << "%FirstFile_Title%!";
        // A lone percent sign is not treated as a macro.
        QTest::newRow("no macro") << "Plain 100% text" << report << afternoon << "Plain 100% text";
    }

    void expands()
    {
        QFETCH(QString, text);
        QFETCH(QString, firstTitle);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        MergeFileList items = twoEntries();
        items[0].Title = firstTitle;
        QCOMPARE(expandPlaceholders(text, items, now), expected);
    }

    // %LastFile_Title% is applied after %FirstFile_Title%, so a first-title macro it inserts stays
    // literal.
    void anEarlierMacroDoesNotSeeTextInsertedLater()
    {
        MergeFileList items = twoEntries();
        items[1].Title = QStringLiteral("%FirstFile_Title%");
        QCOMPARE(expandPlaceholders(QStringLiteral("%LastFile_Title%"), items, afternoon),
                 QStringLiteral("%FirstFile_Title%"));
    }

    // With no entries nothing is replaced, not even %Date%, although the date needs no entry.
    void withoutEntriesTheTextStays()
    {
        QCOMPARE(expandPlaceholders(QStringLiteral("%FirstFile_Title% %Date%"), MergeFileList(), afternoon),
                 QStringLiteral("%FirstFile_Title% %Date%"));
    }

    // A single entry acts as both the first and the last entry.
    void oneEntryIsFirstAndLast()
    {
        MergeFileList items = twoEntries();
        items.removeRange(1, 1);
        QCOMPARE(expandPlaceholders(QStringLiteral("%FirstFile_FileName% %LastFile_FileName%"), items, afternoon),
                 QStringLiteral("first.pdf first.pdf"));
    }

    void informationPassWritesExpandedProperties()
    {
        QTemporaryDir dir;
        PassRun run;
        run.filePath = dir.filePath(QStringLiteral("merged.pdf"));
        FixtureSpec spec;
        spec.pages = 2;
        // An existing /Creator entry must survive the pass unchanged.
        spec.info = {{"/Creator", "Vellumo (https://vellumo.org)"}};
        QVERIFY(writeFixture(run.filePath, spec));
        run.items = twoEntries();
        // Non-ASCII characters check that the title round-trips through the string encoding
        // written to the file.
        run.options.title = QStringLiteral("Merged %FirstFile_Title% \u2013 \u00e9t\u00e9 \u65e5\u672c");
        run.options.author = QStringLiteral("%FirstFile_Author% & %LastFile_Author%");
        run.options.subject = QStringLiteral("%LastFile_Subject%");
        run.options.keywords = QStringLiteral("%Date%");

        // Keywords use the clock at run time; reading the date on both sides lets the check pass
        // if the run crosses midnight.
        const QDate before = QDate::currentDate();
        const PassResult result = run.run(&informationPass);
        const QDate after = QDate::currentDate();
        QCOMPARE(result.status, PassStatus::Changed);

        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(infoEntry(*pdf, "/Title"), QStringLiteral("Merged Report \u2013 \u00e9t\u00e9 \u65e5\u672c"));
        QCOMPARE(infoEntry(*pdf, "/Author"), QStringLiteral("Ann & Bob"));
        QCOMPARE(infoEntry(*pdf, "/Subject"), QStringLiteral("Figures"));
        const QString keywords = infoEntry(*pdf, "/Keywords");
        QVERIFY2(keywords == before.toString(QStringLiteral("dd/MM/yyyy")) ||
                     keywords == after.toString(QStringLiteral("dd/MM/yyyy")),
                 qPrintable(keywords));
        QCOMPARE(infoEntry(*pdf, "/Creator"), QStringLiteral("Vellumo (https://vellumo.org)"));
        // The pass edits properties only, so the page count is unchanged.
        QCOMPARE(pageCount(run.filePath), 2);
    }

    void emptyPropertiesAreLeftOut()
    {
        QTemporaryDir dir;
        PassRun run;
        run.filePath = dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writeNumberedPdf(run.filePath, 1));
        run.items = twoEntries();
        run.options.subject = QStringLiteral("Only this");
        QCOMPARE(run.run(&informationPass).status, PassStatus::Changed);
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QCOMPARE(infoEntry(*pdf, "/Subject"), QStringLiteral("Only this"));
        // Options left empty produce no entry at all rather than an empty string.
        QVERIFY(infoEntry(*pdf, "/Title").isNull());
        QVERIFY(infoEntry(*pdf, "/Author").isNull());
        QVERIFY(infoEntry(*pdf, "/Keywords").isNull());
    }

    void aFileThatDoesNotOpenIsReported()
    {
        QTemporaryDir dir;
        PassRun run;
        run.filePath = dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writeBytesTo(run.filePath, "not a PDF at all"));
        run.options.title = QStringLiteral("T");
        const QByteArray digest = fileDigest(run.filePath);
        const PassResult result = run.run(&informationPass);
        // A file qpdf cannot open gives a failure whose problem mentions properties, and the file
        // stays untouched.
        QCOMPARE(result.status, PassStatus::Failed);
        QVERIFY2(result.problem.contains(QStringLiteral("properties")), qPrintable(result.problem));
        QCOMPARE(fileDigest(run.filePath), digest);
    }

private:
    static bool writeBytesTo(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // True only when the file opened and every byte was written.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

QTEST_GUILESS_MAIN(TestPlaceholders)
#include "tst_placeholders.moc"
