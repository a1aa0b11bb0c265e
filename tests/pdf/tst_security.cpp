/*
 * Exercises PdfComponent's security calls end to end. EncodePermissions packs eight 0/1 flags into
 * a signed permission word, Encrypt with strength 0 or 1 applies AES-128 or AES-256 to the file
 * written by SaveToFile, Decrypt drops encryption, and SetPassword reports how a password opens
 * the loaded document. Each written file is reopened with qpdf through the test support helpers to
 * check passwords, permissions, cipher and page text. All files go into one temporary folder that
 * lives as long as the test object, so tests reuse names such as plain.pdf and overwrite each
 * other's files.
 */
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// What a reader is allowed, as qpdf reads it from the file.
QString permissionsOf(QPDF& pdf)
{
    // Names come out in the order of this table, joined by single spaces, or as an empty string
    // when qpdf allows nothing. The expected strings in encrypt_data are written in this same
    // order.
    QStringList allowed;
    const std::pair<bool, const char*> checks[] = {
        {pdf.allowPrintLowRes(), "print"},
        {pdf.allowPrintHighRes(), "printHigh"},
        {pdf.allowExtractAll(), "copy"},
        {pdf.allowModifyAssembly(), "assemble"},
        {pdf.allowModifyAnnotation(), "annotate"},
        {pdf.allowModifyForm(), "fillForms"},
        {pdf.allowAccessibility(), "accessibility"},
        {pdf.allowModifyOther(), "modify"},
    };
    for (const auto& [yes, name] : checks) {
        if (yes) {
            allowed << QString::fromLatin1(name);
        }
    }
    return allowed.join(QLatin1Char(' '));
}

} // namespace

class TestSecurity : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes into m_dir, so a folder that could not be created stops the run before any
    // test.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void encodePermissions_data()
    {
        QTest::addColumn<QList<int>>(
            "flags"); // print, copy, assemble, annotate, fillForms, accessibility, modify, printHigh
        QTest::addColumn<unsigned>("value");
        // Bits 3, 5, 11, 6, 9, 10, 4 and 12 (1-based); 7, 8 and 13..32 always set.
        QTest::newRow("nothing") << QList<int>{0, 0, 0, 0, 0, 0, 0, 0} << 0xFFFFF0C0U;
        // All eight bits over the always-set base: 0xFFFFF0C0 | 0x4 | 0x10 | 0x400 | 0x20 | 0x100
        // | 0x200 | 0x8 | 0x800 = 0xFFFFFFFC. As an int this is -4, and bits 1 and 2 stay clear.
        QTest::newRow("everything") << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << 0xFFFFFFFCU;
        QTest::newRow("low-resolution print only") << QList<int>{1, 0, 0, 0, 0, 0, 0, 0} << 0xFFFFF0C4U;
        // Print and accessibility are off, so 0x4 and 0x200 are missing: 0xFFFFF0C0 | 0xD38 =
        // 0xFFFFFDF8.
        QTest::newRow("no print, any change, copying")
            << QList<int>{0, 1, 1, 1, 1, 0, 1, 1} << (0xFFFFF0C0U | 0x10 | 0x400 | 0x20 | 0x100 | 0x8 | 0x800);
        // Each single-flag row adds one bit to the base. For example, copy's 0x10 gives
        // 0xFFFFF0D0, which pins each flag's position on its own.
        QTest::newRow("copy") << QList<int>{0, 1, 0, 0, 0, 0, 0, 0} << 0xFFFFF0D0U;
        QTest::newRow("assemble") << QList<int>{0, 0, 1, 0, 0, 0, 0, 0} << 0xFFFFF4C0U;
        QTest::newRow("annotate") << QList<int>{0, 0, 0, 1, 0, 0, 0, 0} << 0xFFFFF0E0U;
        QTest::newRow("fill forms") << QList<int>{0, 0, 0, 0, 1, 0, 0, 0} << 0xFFFFF1C0U;
        QTest::newRow("accessibility") << QList<int>{0, 0, 0, 0, 0, 1, 0, 0} << 0xFFFFF2C0U;
        QTest::newRow("modify") << QList<int>{0, 0, 0, 0, 0, 0, 1, 0} << 0xFFFFF0C8U;
        QTest::newRow("print high") << QList<int>{0, 0, 0, 0, 0, 0, 0, 1} << 0xFFFFF8C0U;
    }

    void encodePermissions()
    {
        QFETCH(QList<int>, flags);
        QFETCH(unsigned, value);
        PdfComponent pdf;
        const int result =
            pdf.EncodePermissions(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7]);
        // The high bits make the word negative as an int, so it is compared as unsigned. A
        // successful encoding leaves error code 0.
        QCOMPARE(static_cast<unsigned>(result), value);
        QCOMPARE(pdf.LastErrorCode(), 0);
    }

    void encodePermissionsRejectsOtherValues()
    {
        PdfComponent pdf;
        // A 2 in the first place or a -1 in the last is rejected with 0. No accepted set of flags
        // can produce 0, because the base bits are always set.
        QCOMPARE(pdf.EncodePermissions(2, 0, 0, 0, 0, 0, 0, 0), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QCOMPARE(pdf.EncodePermissions(1, 1, 1, 1, 1, 1, 1, -1), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    }

    void encrypt_data()
    {
        QTest::addColumn<int>("strength");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QString>("allowed");
        // Strength 0 is AES-128 and 1 is AES-256, as the encrypt test confirms from the revision
        // and method qpdf reads back. Every row runs for both.
        for (int strength : {0, 1}) {
            const char* name = strength == 0 ? "aes128" : "aes256";
            QTest::addRow("%s everything", name)
                << strength << QList<int>{1, 1, 1, 1, 1, 1, 1, 1}
                << "print printHigh copy assemble annotate fillForms accessibility modify";
            // Accessibility cannot be withheld: since PDF 2.0 its bit must be set, and qpdf sets it.
            QTest::addRow("%s low-res print only", name)
                << strength << QList<int>{1, 0, 0, 0, 0, 0, 0, 0} << "print accessibility";
            // High-quality printing without printing is no printing.
            QTest::addRow("%s no print, any change", name) << strength << QList<int>{0, 1, 1, 1, 1, 0, 1, 1}
                                                           << "copy assemble annotate fillForms accessibility modify";
            QTest::addRow("%s forms and accessibility", name)
                << strength << QList<int>{1, 0, 0, 0, 1, 1, 0, 1} << "print printHigh fillForms accessibility";
            // Accessibility appears in the expected set although its flag is 0, as in the
            // low-resolution row above.
            QTest::addRow("%s annotate, assemble", name)
                << strength << QList<int>{0, 0, 1, 1, 0, 0, 0, 0} << "assemble annotate accessibility";
        }
    }

    // Each permission reaches the file; the user password opens it as user, the owner password
    // as owner, and nothing else opens it.
    void encrypt()
    {
        QFETCH(int, strength);
        QFETCH(QList<int>, flags);
        QFETCH(QString, allowed);
        // Rewritten for each row, so every row encrypts a fresh two-page plain file.
        const QString input = m_dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 2));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The flags are turned into the permission word first, so Encrypt receives the same value
        // that encodePermissions checks.
        const int permissions =
            pdf.EncodePermissions(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6], flags[7]);
        QCOMPARE(pdf.Encrypt(QStringLiteral("owner"), QStringLiteral("user"), strength, permissions), 1);
        QCOMPARE(pdf.LastErrorCode(), 0);
        const QString out = m_dir.filePath(QStringLiteral("encrypted.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);

        // Neither an empty password nor one differing only in case opens the file.
        QVERIFY(!testsupport::openQpdf(out, ""));
        QVERIFY(!testsupport::openQpdf(out, "User"));
        auto asUser = testsupport::openQpdf(out, "user");
        QVERIFY(asUser);
        // The user password matches as user and not as owner, so the two passwords stay distinct
        // in the file.
        QVERIFY(asUser->userPasswordMatched() && !asUser->ownerPasswordMatched());
        QCOMPARE(permissionsOf(*asUser), allowed);
        int R = 0, P = 0, V = 0;
        QPDF::encryption_method_e stream, string, file;
        // isEncrypted fills the revision, permission word, version and the stream, string and
        // embedded-file methods. Revision 4 with AES is expected for strength 0, and revision 6
        // with AES-256 for strength 1.
        QVERIFY(asUser->isEncrypted(R, P, V, stream, string, file));
        QCOMPARE(R, strength == 0 ? 4 : 6);
        QCOMPARE(stream, strength == 0 ? QPDF::e_aes : QPDF::e_aesv3);
        QCOMPARE(string, stream);
        auto asOwner = testsupport::openQpdf(out, "owner");
        QVERIFY(asOwner && asOwner->ownerPasswordMatched());

        // Page text still reads back through the user password, so the content survived
        // encryption.
        QCOMPARE(testsupport::allPageTexts(out, QStringLiteral("user")),
                 QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
        QString check;
        QVERIFY2(testsupport::qpdfCheckClean(out, QStringLiteral("user"), &check), qPrintable(check));
    }

    // Without an owner password anyone could lift the restrictions by opening the file as its owner.
    void emptyOwnerPasswordIsReplaced()
    {
        const QString input = m_dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 1));
        QStringList outputs;
        for (int strength : {0, 1}) {
            PdfComponent pdf;
            QCOMPARE(pdf.LoadFromFile(input), 1);
            const int printOnly = pdf.EncodePermissions(1, 0, 0, 0, 0, 0, 0, 0);
            // Both passwords are empty, for each strength. The file then opens with the empty
            // password as user but not as owner, so a nonempty owner password was written in its
            // place.
            QCOMPARE(pdf.Encrypt(QString(), QString(), strength, printOnly), 1);
            const QString out = m_dir.filePath(QStringLiteral("no-owner-%1.pdf").arg(strength));
            QCOMPARE(pdf.SaveToFile(out), 1);
            auto opened = testsupport::openQpdf(out, "");
            QVERIFY(opened);
            QVERIFY(opened->isEncrypted());
            QVERIFY(opened->userPasswordMatched());
            QVERIFY(!opened->ownerPasswordMatched());
            // The restriction to printing holds for a reader using the empty password.
            QCOMPARE(permissionsOf(*opened), QStringLiteral("print accessibility"));
        }
    }

    void encryptReplacesRc4AndDecryptRemovesEncryption()
    {
        const QString input = m_dir.filePath(QStringLiteral("rc4.pdf"));
        testsupport::FixtureSpec spec;
        spec.pages = 3;
        // The input uses 128-bit RC4 with distinct user and owner passwords, plus a title to
        // follow through each save.
        spec.cipher = testsupport::Cipher::Rc4_128;
        spec.userPassword = "view";
        spec.ownerPassword = "master";
        spec.info = {{"/Title", "Kept"}};
        QVERIFY(testsupport::writeFixture(input, spec));

        PdfComponent pdf;
        // The password is set before loading and is used while opening the encrypted input.
        pdf.SetAdvancePassword(QStringLiteral("view"));
        QCOMPARE(pdf.LoadFromFile(input), 1);
        QCOMPARE(
            pdf.Encrypt(QStringLiteral("o"), QStringLiteral("u"), 0, pdf.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)), 1);
        const QString aes = m_dir.filePath(QStringLiteral("rc4-to-aes.pdf"));
        QCOMPARE(pdf.SaveToFile(aes), 1);
        auto reread = testsupport::openQpdf(aes, "u");
        QVERIFY(reread);
        int R = 0, P = 0, V = 0;
        QPDF::encryption_method_e stream, string, file;
        QVERIFY(reread->isEncrypted(R, P, V, stream, string, file));
        // Strength 0 writes AES-128, so the input's RC4 handler is not carried over.
        QCOMPARE(stream, QPDF::e_aes);
        QCOMPARE(testsupport::infoEntry(*reread, "/Title"), QStringLiteral("Kept"));

        // Decrypt wins over the earlier Encrypt, and the reverse.
        QCOMPARE(pdf.Decrypt(), 1);
        const QString plain = m_dir.filePath(QStringLiteral("rc4-decrypted.pdf"));
        QCOMPARE(pdf.SaveToFile(plain), 1);
        auto open = testsupport::openQpdf(plain, "");
        QVERIFY(open && !open->isEncrypted());
        QCOMPARE(testsupport::infoEntry(*open, "/Title"), QStringLiteral("Kept"));
        QCOMPARE(testsupport::pageCount(plain), 3);
        QVERIFY(testsupport::qpdfCheckClean(plain));
        // Encrypting again after Decrypt, with an empty user password, gives a file that opens
        // with no password yet is still encrypted.
        QCOMPARE(pdf.Encrypt(QStringLiteral("o"), QString(), 1, pdf.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)), 1);
        const QString again = m_dir.filePath(QStringLiteral("rc4-again.pdf"));
        QCOMPARE(pdf.SaveToFile(again), 1);
        auto reopened = testsupport::openQpdf(again, "");
        QVERIFY(reopened && reopened->isEncrypted());
    }

    void encryptFailures()
    {
        PdfComponent pdf;
        // A component with no document loaded refuses Encrypt, Decrypt and SetPassword as bad
        // arguments.
        QCOMPARE(pdf.Encrypt(QStringLiteral("o"), QStringLiteral("u"), 1, -4), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QCOMPARE(pdf.Decrypt(), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QCOMPARE(pdf.SetPassword(QStringLiteral("x")), 0);
        QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        QVERIFY(pdf.NewDocument() > 0);
        // With a document present, the strengths just outside 0 and 1 are rejected.
        for (int strength : {-1, 2}) {
            QCOMPARE(pdf.Encrypt(QStringLiteral("o"), QStringLiteral("u"), strength, -4), 0);
            QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
        }
    }

    // Passwords with a soft hyphen or a ligature are the same password after SASLprep.
    void aes256PasswordsArePrepared()
    {
        const QString input = m_dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 1));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The owner password holds a soft hyphen and the user password starts with the fi
        // ligature. Prepared, they become owner and file.
        QCOMPARE(pdf.Encrypt(QStringLiteral("ow\u00adner"), QStringLiteral("\ufb01le"), 1,
                             pdf.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
                 1);
        const QString out = m_dir.filePath(QStringLiteral("prepared.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        // Other programs type the prepared forms.
        QVERIFY(testsupport::openQpdf(out, "file"));
        auto owner = testsupport::openQpdf(out, "owner");
        QVERIFY(owner && owner->ownerPasswordMatched());

        PdfComponent reader;
        // One reader is reused for every form, raw or prepared. Each must both load the file and
        // be accepted by AnalyseFile.
        for (const QString& typed : {QStringLiteral("file"), QStringLiteral("\ufb01le"), QStringLiteral("fi\u00adle"),
                                     QStringLiteral("owner"), QStringLiteral("ow\u00adner")}) {
            reader.SetAdvancePassword(typed);
            QVERIFY2(reader.LoadFromFile(out) == 1, qPrintable(typed));
            QVERIFY(reader.AnalyseFile(out, typed) > 0);
        }
        reader.SetAdvancePassword(QStringLiteral("fiIe"));
        QCOMPARE(reader.LoadFromFile(out), 2);
        QCOMPARE(reader.LastErrorCode(), PdfErrorCode::NeedPassword);
    }

    // RC4 and AES-128 handlers take PDFDocEncoding passwords.
    void aes128PasswordsArePdfDocEncoded()
    {
        const QString input = m_dir.filePath(QStringLiteral("plain.pdf"));
        QVERIFY(testsupport::writeNumberedPdf(input, 1));
        PdfComponent pdf;
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The euro sign and é lie outside ASCII. In PDFDocEncoding they become the bytes 0xA0 and
        // 0xE9, which is how qpdf is given them below.
        QCOMPARE(pdf.Encrypt(QStringLiteral("\u20ac-owner"), QStringLiteral("caf\u00e9"), 0,
                             pdf.EncodePermissions(1, 1, 1, 1, 1, 1, 1, 1)),
                 1);
        const QString out = m_dir.filePath(QStringLiteral("pdfdoc.pdf"));
        QCOMPARE(pdf.SaveToFile(out), 1);
        QVERIFY(testsupport::openQpdf(out, "caf\xe9"));
        auto owner = testsupport::openQpdf(out, "\xa0-owner");
        QVERIFY(owner && owner->ownerPasswordMatched());
        // PdfComponent encodes the Unicode forms typed to it in the same way, so the user form
        // loads the file and the owner form is answered with 2.
        pdf.SetAdvancePassword(QStringLiteral("caf\u00e9"));
        QCOMPARE(pdf.LoadFromFile(out), 1);
        QCOMPARE(pdf.SetPassword(QStringLiteral("\u20ac-owner")), 2);
    }

    void setPassword_data()
    {
        QTest::addColumn<int>("cipher");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        using testsupport::Cipher;
        // Result codes: 3 for a file without encryption whatever is typed, 1 for the user
        // password, 2 for the owner password and 0 for neither.
        QTest::newRow("plain file") << int(Cipher::None) << "" << "" << "anything" << 3;
        QTest::newRow("plain file, empty") << int(Cipher::None) << "" << "" << "" << 3;
        for (Cipher cipher : {Cipher::Rc4_40, Cipher::Rc4_128, Cipher::Aes128, Cipher::Aes256}) {
            const int c = int(cipher);
            QTest::addRow("%d user", c) << c << "view" << "master" << "view" << 1;
            QTest::addRow("%d owner", c) << c << "view" << "master" << "master" << 2;
            QTest::addRow("%d wrong", c) << c << "view" << "master" << "viewer" << 0;
            QTest::addRow("%d empty", c) << c << "view" << "master" << "" << 0;
            // With an empty user password, the empty string opens the file as user.
            QTest::addRow("%d empty user", c) << c << "" << "master" << "" << 1;
            // When both passwords are the same, the owner answer 2 wins.
            QTest::addRow("%d same for both", c) << c << "same" << "same" << "same" << 2;
        }
        // The typed owner holds a feminine ordinal indicator and a soft hyphen. SASLprep maps them
        // to a and to nothing, giving SaSLprep.
        QTest::newRow("aes256 prepared owner")
            << int(Cipher::Aes256) << "view" << "SaSLprep" << QStringLiteral("S\u00aaSL\u00adprep") << 2;
        // Three non-ASCII Latin-1 letters, typed back in the same Unicode form they were set in.
        QTest::newRow("rc4 latin-1 user") << int(Cipher::Rc4_128) << QStringLiteral("\u00e6\u00f8\u00e5") << "master"
                                          << QStringLiteral("\u00e6\u00f8\u00e5") << 1;
    }

    void setPassword()
    {
        QFETCH(int, cipher);
        QFETCH(QString, user);
        QFETCH(QString, owner);
        QFETCH(QString, password);
        QFETCH(int, result);
        const QString input = m_dir.filePath(QStringLiteral("password.pdf"));
        testsupport::FixtureSpec spec;
        spec.cipher = static_cast<testsupport::Cipher>(cipher);
        // The user password goes into the fixture as Latin-1 bytes and the owner password as
        // UTF-8.
        spec.userPassword = user.toLatin1().toStdString();
        spec.ownerPassword = owner.toStdString();
        QVERIFY(testsupport::writeFixture(input, spec));

        PdfComponent pdf;
        pdf.SetAdvancePassword(user);
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // The answer comes from the loaded document, not from the file, which may be gone.
        QVERIFY(QFile::remove(input));
        QCOMPARE(pdf.SetPassword(password), result);
        // A wrong password is answered with 0, not treated as an error, so the error code stays 0
        // in every row.
        QCOMPARE(pdf.LastErrorCode(), 0);
    }

    void setPasswordAfterOpeningAsOwner()
    {
        const QString input = m_dir.filePath(QStringLiteral("owner-opened.pdf"));
        testsupport::FixtureSpec spec;
        spec.cipher = testsupport::Cipher::Aes256;
        spec.userPassword = "view";
        spec.ownerPassword = "master";
        QVERIFY(testsupport::writeFixture(input, spec));
        PdfComponent pdf;
        pdf.SetAdvancePassword(QStringLiteral("master"));
        QCOMPARE(pdf.LoadFromFile(input), 1);
        // Opening as owner does not change the answers: each password is still classified on its
        // own.
        QCOMPARE(pdf.SetPassword(QStringLiteral("view")), 1);
        QCOMPARE(pdf.SetPassword(QStringLiteral("master")), 2);
        // A new document is not encrypted, whatever Encrypt says about its future.
        QVERIFY(pdf.NewDocument() > 0);
        QCOMPARE(pdf.Encrypt(QStringLiteral("o"), QStringLiteral("u"), 1, -4), 1);
        // The new document answers 3 even to the user password just passed to Encrypt.
        QCOMPARE(pdf.SetPassword(QStringLiteral("u")), 3);
    }

private:
    // Shared by all tests and removed together with the test object.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSecurity)
#include "tst_security.moc"
