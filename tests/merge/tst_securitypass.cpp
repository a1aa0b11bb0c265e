/*
 * Runs securityPass over small numbered PDFs and checks the encryption it writes by reopening the
 * result with qpdf. Protection holds one set of security choices, and protectedRun copies it into
 * MergeOptions with addSecurity on. Each test then reads back the permission bits, the encryption
 * revision and method, which passwords open the file and which password grants owner rights. Where
 * the pass must not act or must fail, the test compares the file with its earlier digest or
 * content.
 */
#include "passfixture.h"
#include "platform/productinfo.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// print and changes are cast to PrintPermission and ChangePermission. The rows use print 0 for
// none, 1 for low and 2 for high resolution, and changes 0 for none up to 4 for any change.
struct Protection
{
    bool requireOpen = false;
    QString openPassword;
    bool restrict = false;
    QString permissionsPassword;
    int print = 0;
    int changes = 0;
    bool copying = false;
};

// What the written file lets a user (not the owner) do, as qpdf reads its permission bits: print low, print
// high, extract, assemble, annotate, fill forms, modify.
QString allowed(QPDF& pdf)
{
    // The order of this array sets the order of the expected strings in the data rows.
    const bool flags[] = {pdf.allowPrintLowRes(),    pdf.allowPrintHighRes(),     pdf.allowExtractAll(),
                          pdf.allowModifyAssembly(), pdf.allowModifyAnnotation(), pdf.allowModifyForm(),
                          pdf.allowModifyOther()};
    QStringList bits;
    for (bool flag : flags)
        bits.append(flag ? QStringLiteral("1") : QStringLiteral("0"));
    return bits.join(u' ');
}

} // namespace

Q_DECLARE_METATYPE(Protection)

class TestSecurityPass : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void permissionsAreWritten_data()
    {
        QTest::addColumn<Protection>("protection");
        QTest::addColumn<QString>("expected"); // low high extract assemble annotate forms modify
        const QString owner = QStringLiteral("owner");
        // Without restrictions every bit is set, yet the file is still checked as encrypted below.
        QTest::newRow("no restrictions") << Protection{} << "1 1 1 1 1 1 1";
        QTest::newRow("low resolution only") << Protection{false, {}, true, owner, 1, 0, false} << "1 0 0 0 0 0 0";
        QTest::newRow("copying and any change, no printing")
            << Protection{false, {}, true, owner, 0, 4, true} << "0 0 1 1 1 1 1";
        // High-resolution printing also allows low resolution; changes 1 allows only page
        // assembly, and copying stays off.
        QTest::newRow("high resolution, pages") << Protection{false, {}, true, owner, 2, 1, false} << "1 1 0 1 0 0 0";
        // Changes 2 adds form filling on top of page assembly.
        QTest::newRow("forms and signing") << Protection{false, {}, true, owner, 2, 2, false} << "1 1 0 1 0 1 0";
        // Changes 3 allows assembly, annotation, forms and other changes, with printing off.
        QTest::newRow("commenting") << Protection{false, {}, true, owner, 0, 3, false} << "0 0 0 1 1 1 1";
        QTest::newRow("nothing at all") << Protection{false, {}, true, owner, 0, 0, false} << "0 0 0 0 0 0 0";
        // Values outside the known choices map to no permission at all.
        QTest::newRow("out-of-range choices allow nothing")
            << Protection{false, {}, true, owner, 3, 9, false} << "0 0 0 0 0 0 0";
    }

    void permissionsAreWritten()
    {
        QFETCH(Protection, protection);
        QFETCH(QString, expected);
        PassRun run = protectedRun(protection);
        const PassResult result = run.run(&securityPass);
        QVERIFY2(result.status == PassStatus::Changed, qPrintable(result.problem));

        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QVERIFY(pdf->isEncrypted());
        // Opened without a password, so the owner password must not match and the restrictions
        // apply.
        QVERIFY(!pdf->ownerPasswordMatched());
        QCOMPARE(allowed(*pdf), expected);
        int r = 0, p = 0, v = 0;
        QPDF::encryption_method_e stream{}, string{}, file{};
        QVERIFY(pdf->isEncrypted(r, p, v, stream, string, file));
        // Revision 6 with AES-256 for both streams and strings.
        QCOMPARE(r, 6);
        QCOMPARE(stream, QPDF::e_aesv3);
        QCOMPARE(string, QPDF::e_aesv3);
        // Encryption also sets Creator and Producer to the product's text.
        QCOMPARE(infoEntry(*pdf, "/Creator"), ProductInfo::creatorText());
        QCOMPARE(infoEntry(*pdf, "/Producer"), ProductInfo::creatorText());
        // Page text still extracts with no password, so the content survived encryption.
        QCOMPARE(pageText(run.filePath, 2), QStringLiteral("Page 2"));
    }

    void passwordsOpenAndRestrict_data()
    {
        QTest::addColumn<Protection>("protection");
        QTest::addColumn<QString>("user");  // opens the file, restricted ("" when no password is needed)
        QTest::addColumn<QString>("owner"); // opens it with every right; "" when nobody knows it
        QTest::addColumn<QStringList>("refused");
        // Non-ASCII letters in the open password test how the password is encoded.
        const QString open = QStringLiteral("\u00f6ffne-\u03a9");
        QTest::newRow("both passwords") << Protection{true, open, true, QStringLiteral("perm"), 0, 0, false} << open
                                        << "perm" << QStringList{"", "wrong", "Perm"};
        // Restrictions without a permissions password still hold: the owner password is unknown to all.
        QTest::newRow("restrictions, empty permissions password")
            << Protection{true, open, true, QString(), 0, 0, false} << open << "" << QStringList{"", "perm"};
        // With neither password given, the empty string opens the file and no known password
        // grants owner rights.
        QTest::newRow("restrictions without any password")
            << Protection{false, {}, true, QString(), 1, 0, false} << "" << "" << QStringList{"perm"};
        QTest::newRow("only restrictions") << Protection{false, {}, true, QStringLiteral("perm"), 1, 0, false} << ""
                                           << "perm" << QStringList{"wrong"};
        // A password whose box is off is not used.
        QTest::newRow("unticked open password")
            << Protection{false, QStringLiteral("never"), true, QStringLiteral("perm"), 0, 0, false} << "" << "perm"
            << QStringList{"never"};
        QTest::newRow("unticked permissions password")
            << Protection{true, open, false, QStringLiteral("never"), 0, 0, false} << open << ""
            << QStringList{"never"};
    }

    void passwordsOpenAndRestrict()
    {
        QFETCH(Protection, protection);
        QFETCH(QString, user);
        QFETCH(QString, owner);
        QFETCH(QStringList, refused);
        PassRun run = protectedRun(protection);
        const PassResult result = run.run(&securityPass);
        QVERIFY2(result.status == PassStatus::Changed, qPrintable(result.problem));

        // The user password, which may be empty, must open the file without owner rights and give
        // back the page text.
        auto asUser = openQpdf(run.filePath, user.toStdString());
        QVERIFY(asUser);
        QVERIFY(!asUser->ownerPasswordMatched());
        QCOMPARE(pageText(run.filePath, 1, user), QStringLiteral("Page 1"));
        if (!owner.isEmpty()) {
            auto asOwner = openQpdf(run.filePath, owner.toStdString());
            QVERIFY(asOwner);
            QVERIFY(asOwner->ownerPasswordMatched());
        }
        for (const QString& password : refused) {
            auto other = openQpdf(run.filePath, password.toStdString());
            // No refused password may act as the owner password; when an open password exists, a
            // refused one must not open the file at all.
            QVERIFY2(!other || !other->ownerPasswordMatched(),
                     qPrintable(QStringLiteral("\"%1\" is the owner").arg(password)));
            if (!user.isEmpty())
                QVERIFY2(!other, qPrintable(QStringLiteral("\"%1\" opens the file").arg(password)));
        }
        QString check;
        // The integrity check opens the file with the user password, since some rows need one to
        // open it.
        QVERIFY2(qpdfCheckClean(run.filePath, user, &check), qPrintable(check));
    }

    void emptyOpenPasswordIsNotApplied()
    {
        // Asking for an open password but leaving it empty fails before anything is written, and
        // the problem names the open password.
        PassRun run = protectedRun(Protection{true, QString(), true, QStringLiteral("perm"), 0, 0, false});
        const QByteArray digest = fileDigest(run.filePath);
        const PassResult result = run.run(&securityPass);
        QCOMPARE(result.status, PassStatus::Failed);
        QVERIFY2(result.problem.contains(QStringLiteral("open password")), qPrintable(result.problem));
        QCOMPARE(fileDigest(run.filePath), digest);
    }

    void withoutSecurityAPlainFileIsNotOpened()
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("garbage.pdf"));
        QFile file(run.filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("garbage");
        file.close();
        // addSecurity stays off, so the password options are ignored and the garbage file is never
        // parsed.
        run.options.requireOpenPassword = true;
        run.options.openPassword = QStringLiteral("x");
        QCOMPARE(run.run(&securityPass).status, PassStatus::Unchanged);
    }

    void withoutSecurityAProtectedFileLosesItsPassword()
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        PdfSpec spec;
        spec.pages = {pageSpec(QStringLiteral("Secret"), 300, 300)};
        spec.userPassword = QStringLiteral("in");
        spec.ownerPassword = QStringLiteral("own");
        QVERIFY(writePdf(run.filePath, spec));
        // The input is opened with its user password; with security off the pass writes the file
        // back without encryption.
        run.loadPassword = QStringLiteral("in");
        QCOMPARE(run.run(&securityPass).status, PassStatus::Changed);
        auto pdf = openQpdf(run.filePath);
        QVERIFY(pdf);
        QVERIFY(!pdf->isEncrypted());
        QCOMPARE(pageText(run.filePath, 1), QStringLiteral("Secret"));
    }

private:
    PassRun protectedRun(const Protection& protection)
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        // All tests write to one name in m_dir, so the previous output is removed first.
        QFile::remove(run.filePath);
        if (!writeNumberedPdf(run.filePath, 2))
            qWarning("fixture not written");
        MergeOptions& o = run.options;
        o.addSecurity = true;
        o.requireOpenPassword = protection.requireOpen;
        o.openPassword = protection.openPassword;
        o.restrictPermissions = protection.restrict;
        o.permissionsPassword = protection.permissionsPassword;
        o.printAllowed = static_cast<PrintPermission>(protection.print);
        o.changesAllowed = static_cast<ChangePermission>(protection.changes);
        o.enableCopying = protection.copying;
        return run;
    }

    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSecurityPass)
#include "tst_securitypass.moc"
