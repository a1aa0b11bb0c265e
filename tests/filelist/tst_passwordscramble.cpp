#include "filelist/passwordscramble.h"

#include <QtTest>

namespace {

bool onlyCapitalLetters(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
}

} // namespace

class TestPasswordScramble : public QObject
{
    Q_OBJECT

private slots:
    void everyLatin1CharacterComesBack_data()
    {
        QTest::addColumn<int>("startValue");
        QTest::newRow("list files and open password") << int(kListPasswordKey);
        QTest::newRow("permissions password") << int(kPermissionsPasswordKey);
    }

    void everyLatin1CharacterComesBack()
    {
        QFETCH(int, startValue);
        const auto start = std::uint16_t(startValue);
        // All of U+0000..U+00FF in one password, so every key state the cipher reaches in between is exercised,
        // and each character alone, so each is also seen with the start key.
        QString all;
        for (char16_t c = 0; c <= 0xFF; ++c)
            all.append(QChar(c));
        for (const QString& password : {all, QString(all).remove(0, 128)}) {
            const QString scrambled = scramblePassword(password, start);
            QCOMPARE(scrambled.size(), password.size() * 2);
            QVERIFY(onlyCapitalLetters(scrambled));
            for (qsizetype i = 0; i < scrambled.size(); i += 2)
                QVERIFY2(scrambled[i] <= u'J', qPrintable(scrambled.mid(i, 2)));
            QCOMPARE(unscramblePassword(scrambled, start), password);
        }
        for (char16_t c = 0; c <= 0xFF; ++c) {
            const QString one(QChar{c});
            QCOMPARE(unscramblePassword(scramblePassword(one, start), start), one);
        }
    }

    void knownValues()
    {
        // Fixed by the files already written: a change to the cipher would lose every stored password.
        QCOMPARE(scramblePassword(QStringLiteral("a")), QStringLiteral("DB"));
        QCOMPARE(scramblePassword(QStringLiteral("Locked")), QStringLiteral("DUIHHDGWJPDM"));
        QCOMPARE(scramblePassword(QStringLiteral("a"), kPermissionsPasswordKey), QStringLiteral("AK"));
        QCOMPARE(scramblePassword(QString()), QString());
        QCOMPARE(unscramblePassword(QString()), QString());
    }

    void startValueMatters()
    {
        const QString password = QStringLiteral("secret");
        const QString open = scramblePassword(password, kOpenPasswordKey);
        const QString permissions = scramblePassword(password, kPermissionsPasswordKey);
        QVERIFY(open != permissions);
        QVERIFY(unscramblePassword(permissions, kOpenPasswordKey) != password);
        QCOMPARE(unscramblePassword(permissions, kPermissionsPasswordKey), password);
    }

    void onlyLowBytesSurvive()
    {
        // U+0141 and U+20AC keep their low bytes 0x41 and 0xAC.
        const QString password = QStringLiteral("a\u0141\u20ACz");
        const QString scrambled = scramblePassword(password);
        QCOMPARE(scrambled, scramblePassword(QStringLiteral("a\u0041\u00ACz")));
        QCOMPARE(unscramblePassword(scrambled), QStringLiteral("aA\u00ACz"));
    }

    void oddAndForeignLetters()
    {
        const QString scrambled = scramblePassword(QStringLiteral("pw"));
        QCOMPARE(unscramblePassword(scrambled + QLatin1Char('Q')), QStringLiteral("pw"));
        // Hand-edited text still gives one character per pair and no crash.
        QCOMPARE(unscramblePassword(QStringLiteral("zz\u4e2d!")).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPasswordScramble)
#include "tst_passwordscramble.moc"
