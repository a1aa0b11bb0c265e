/*
 * Checks the password helpers in pdfengine: what saslPrep maps, normalises or refuses, the byte
 * strings passwordCandidates offers for opening a file, and the single byte strings chosen for
 * writing. saslPrep returns an empty optional for a refused input. The data-driven test compares
 * the prepared text only when a value is expected, and the candidate tests check both order and
 * that duplicates are removed.
 */
#include "pdf/passwords.h"

#include <QtTest>

#include <algorithm>

class TestPasswords : public QObject
{
    Q_OBJECT

private slots:
    // For rows marked invalid, the expected column is empty and never compared.
    void saslPrep_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("valid");
        // The examples of RFC 4013, section 3.
        QTest::newRow("soft hyphen") << QStringLiteral("I\u00adX") << QStringLiteral("IX") << true;
        QTest::newRow("plain") << QStringLiteral("user") << QStringLiteral("user") << true;
        QTest::newRow("case kept") << QStringLiteral("USER") << QStringLiteral("USER") << true;
        QTest::newRow("feminine ordinal") << QStringLiteral("\u00aa") << QStringLiteral("a") << true;
        QTest::newRow("roman numeral nine") << QStringLiteral("\u2168") << QStringLiteral("IX") << true;
        QTest::newRow("control character") << QStringLiteral("\u0007") << QString() << false;
        // This row is refused because a string with right-to-left characters must not end in a
        // digit.
        QTest::newRow("mixed bidi") << QStringLiteral("\u0627\u0031") << QString() << false;
        // Further cases.
        QTest::newRow("ordinal and soft hyphen")
            << QStringLiteral("S\u00aaSL\u00adprep") << QStringLiteral("SaSLprep") << true;
        QTest::newRow("ligature") << QStringLiteral("\ufb01le") << QStringLiteral("file") << true;
        QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << QStringLiteral("a b") << true;
        QTest::newRow("ideographic space") << QStringLiteral("a\u3000b") << QStringLiteral("a b") << true;
        QTest::newRow("zero width joiner dropped") << QStringLiteral("a\u200db") << QStringLiteral("ab") << true;
        QTest::newRow("variation selector dropped") << QStringLiteral("a\ufe0fb") << QStringLiteral("ab") << true;
        // NFKC composes a letter followed by a combining accent into one precomposed character.
        QTest::newRow("composed by nfkc") << QStringLiteral("e\u0301") << QStringLiteral("\u00e9") << true;
        QTest::newRow("fullwidth") << QStringLiteral("\uff30\uff37") << QStringLiteral("PW") << true;
        // A character outside the basic plane is stored as a surrogate pair and must survive
        // unchanged.
        QTest::newRow("astral kept") << QStringLiteral("\U0001F600x") << QStringLiteral("\U0001F600x") << true;
        QTest::newRow("empty") << QString() << QString() << true;
        // A string whose only character maps to nothing gives an empty but valid result, which is
        // different from a refusal.
        QTest::newRow("only mapped away") << QStringLiteral("\u00ad") << QString() << true;
        QTest::newRow("delete") << QStringLiteral("a\u007f") << QString() << false;
        QTest::newRow("c1 control") << QStringLiteral("a\u0085") << QString() << false;
        QTest::newRow("private use") << QStringLiteral("a\ue000") << QString() << false;
        QTest::newRow("astral private use") << QStringLiteral("a\U000F0000") << QString() << false;
        QTest::newRow("non-character") << QStringLiteral("a\ufdd0") << QString() << false;
        // The string is built from a QChar because a universal character name for a surrogate is
        // ill-formed in a C++ literal.
        QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + QStringLiteral("a") << QString() << false;
        QTest::newRow("direction mark") << QStringLiteral("a\u200e") << QString() << false;
        QTest::newRow("tag character") << QStringLiteral("a\U000E0041") << QString() << false;
        QTest::newRow("rtl only") << QStringLiteral("\u05d0\u05d1") << QStringLiteral("\u05d0\u05d1") << true;
        QTest::newRow("rtl with digit inside")
            << QStringLiteral("\u05d01\u05d1") << QStringLiteral("\u05d01\u05d1") << true;
        QTest::newRow("rtl ending in digit") << QStringLiteral("\u05d0\u05d11") << QString() << false;
    }

    void saslPrep()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QFETCH(bool, valid);
        const std::optional<QString> prepared = pdfengine::saslPrep(input);
        // has_value is checked first, because dereferencing an empty optional would be undefined.
        QCOMPARE(prepared.has_value(), valid);
        if (valid) {
            QCOMPARE(*prepared, expected);
        }
    }

    void candidates()
    {
        using pdfengine::passwordCandidates;
        // For plain ASCII every form is the same, so exactly one candidate remains.
        QCOMPARE(passwordCandidates(QStringLiteral("plain")), std::vector<std::string>({"plain"}));
        // An empty password still yields one candidate rather than none.
        QCOMPARE(passwordCandidates(QString()), std::vector<std::string>({""}));

        // As typed, SASLprep for AES-256, PDFDocEncoding for the older handlers.
        const std::vector<std::string> ordinal = passwordCandidates(QStringLiteral("S\u00aaSL\u00adprep"));
        // The first candidate is the UTF-8 of the input as typed, with the soft hyphen and ordinal
        // kept.
        QCOMPARE(ordinal.front(), std::string("S\xc2\xaaSL\xc2\xadprep"));
        // Only the count is checked, so the test fixes no order among the later candidates, but it
        // does forbid duplicates.
        QVERIFY(std::count(ordinal.begin(), ordinal.end(), std::string("SaSLprep")) == 1);
        QVERIFY(std::count(ordinal.begin(), ordinal.end(), std::string("S\xaaSL\xadprep")) == 1);

        const std::vector<std::string> umlaut = passwordCandidates(QStringLiteral("p\u00e4ss"));
        // SASLprep leaves this input unchanged, so its form merges with the typed one and only two
        // candidates remain.
        QCOMPARE(umlaut, std::vector<std::string>({"p\xc3\xa4ss", "p\xe4ss"}));

        // The euro sign has a PDFDocEncoding code (0xA0) but none in Latin-1.
        const std::vector<std::string> euro = passwordCandidates(QStringLiteral("\u20ac5"));
        // The literals are split because "\xa05" would be read as one hex escape swallowing the 5.
        QCOMPARE(euro, std::vector<std::string>({"\xe2\x82\xac"
                                                 "5",
                                                 "\xa0"
                                                 "5"}));

        // Rejected by SASLprep: only the other forms are tried.
        QCOMPARE(passwordCandidates(QStringLiteral("a\u0007")), std::vector<std::string>({"a\x07"}));
    }

    void bytesForWriting()
    {
        // The ligature becomes two letters and the soft hyphen is dropped.
        QCOMPARE(pdfengine::aes256PasswordBytes(QStringLiteral("\ufb01le\u00ad")), std::string("file"));
        // SASLprep refuses a control character; the password is then kept as typed.
        QCOMPARE(pdfengine::aes256PasswordBytes(QStringLiteral("a\u0007")), std::string("a\x07"));
        QCOMPARE(pdfengine::legacyPasswordBytes(QStringLiteral("caf\u00e9")), std::string("caf\xe9"));
        // A character with no single-byte code is written as its UTF-8 bytes instead.
        QCOMPARE(pdfengine::legacyPasswordBytes(QStringLiteral("\u65e5")), std::string("\xe6\x97\xa5"));
    }
};

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
