/*
 * Exercises the unlocking of password-protected PDF entries. initTestCase writes fixtures into a
 * temporary directory: AES-256 and RC4-40 files with user and owner passwords, a plain PDF, a
 * damaged PDF and a JPEG. testPassword checks opening a path with a given text. unlock drives
 * unlockEntry with a ScriptedPrompt that replays answers, then checks how often it asked, the
 * stored password and the page count, and that a cancel leaves the entry untouched. Entries that
 * are not locked, and a PDF engine that cannot be created, must end without any prompt.
 */
#include "filelist/fileprobe.h"
#include "filelist/passwordunlock.h"
#include "filelist/rowtexts.h"
#include "pdf/pdfcomponent.h"
#include "support/imagefixtures.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using Answers = QList<std::optional<QString>>;

// Answers with the texts given in advance; cancels once they run out.
class ScriptedPrompt : public PasswordPrompt
{
public:
    // A row may give a null QString such as QString(); it is stored as a non-null empty string, so
    // only nullopt becomes the stored null.
    explicit ScriptedPrompt(const Answers& answers)
    {
        // A null text stands for pressing Cancel; an empty one is an empty password.
        for (const std::optional<QString>& answer : answers)
            m_answers << (answer ? (answer->isNull() ? QStringLiteral("") : *answer) : QString());
    }

    // Every call is recorded, so m_askedFor also counts the prompt that cancels. A stored null or
    // an empty queue returns nullopt without consuming anything, so later calls keep cancelling.
    std::optional<QString> askPassword(const MergeFileItem& item) override
    {
        m_askedFor << item.FileName;
        if (m_answers.isEmpty() || m_answers.first().isNull())
            return std::nullopt;
        return m_answers.takeFirst();
    }

    // Public so tests can compare it with the file name repeated once per expected prompt.
    QStringList m_askedFor;

private:
    QStringList m_answers;
};

// Makes PdfComponent creation fail while it lives and restores it in the destructor. This also
// happens when a failing QCOMPARE returns early from the slot.
struct EngineCreationFails
{
    EngineCreationFails() { PdfComponent::setCreationFailsForTesting(true); }
    ~EngineCreationFails() { PdfComponent::setCreationFailsForTesting(false); }
};

} // namespace

// Lets a list of optional answers be a test data column.
Q_DECLARE_METATYPE(Answers)

class TestPasswordUnlock : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every fixture lives in m_dir, which QTemporaryDir removes when the test object is destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // The entry the list holds for a file added without a password.
    MergeFileItem probed(const QString& name, MergeMethodType method = MergeMethodType::Range)
    {
        // The method is set before probing so tests can see whether it survives the lock and the
        // unlock.
        MergeFileItem item;
        item.Method.Type = method;
        item.Method.RangeText = QStringLiteral("1-2");
        PdfComponent pdf;
        probeFile(QString(), path(name), item, pdf);
        return item;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        testsupport::FixtureSpec locked;
        locked.pages = 4;
        locked.info = {{"/Title", "Secret title"}};
        locked.cipher = testsupport::Cipher::Aes256;
        locked.userPassword = "user";
        locked.ownerPassword = "owner";
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("locked.pdf")), locked));
        // The RC4 file reuses the same spec with only the cipher and page count changed, so both
        // locked files share the title and passwords, and 4 versus 2 pages tell them apart.
        locked.cipher = testsupport::Cipher::Rc4_40;
        locked.pages = 2;
        QVERIFY(testsupport::writeFixture(path(QStringLiteral("old.pdf")), locked));
        QVERIFY(testsupport::writeNumberedPdf(path(QStringLiteral("plain.pdf")), 3));
        // A file holding only a PDF header serves as the damaged file.
        QVERIFY(testsupport::writeBytes(path(QStringLiteral("garbage.pdf")), "%PDF-1.4 nothing else"));
        QVERIFY(testsupport::writeJpeg(path(QStringLiteral("photo.jpg")), testsupport::quadrantPicture(8, 6)));
    }

    // "User" and "owner " with a trailing space show the match is exact. A file without encryption
    // opens with any text, while missing and damaged files give false.
    void testPassword_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("user password") << "locked.pdf" << "user" << true;
        QTest::newRow("owner password") << "locked.pdf" << "owner" << true;
        QTest::newRow("wrong password") << "locked.pdf" << "User" << false;
        QTest::newRow("empty password") << "locked.pdf" << "" << false;
        QTest::newRow("rc4 user password") << "old.pdf" << "user" << true;
        QTest::newRow("rc4 wrong password") << "old.pdf" << "owner " << false;
        QTest::newRow("plain file opens with any text") << "plain.pdf" << "whatever" << true;
        QTest::newRow("missing file") << "gone.pdf" << "" << false;
        QTest::newRow("damaged file") << "garbage.pdf" << "" << false;
    }

    void testPassword()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, opens);
        PdfComponent pdf;
        QCOMPARE(::testPassword(pdf, path(name), password), opens);
        QCOMPARE(::testPassword(pdf, path(name), password), opens); // the file was closed again
    }

    // asked includes the final cancelling prompt. Cancelled rows expect "Locked" and -1 pages, the
    // values the probed locked entry already carries.
    void unlock_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Answers>("answers");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("pages");

        const int unlocked = int(UnlockResult::Unlocked);
        const int cancelled = int(UnlockResult::Cancelled);
        QTest::newRow("right at once") << "locked.pdf" << Answers{QStringLiteral("user")} << unlocked << 1 << "user"
                                       << 4;
        QTest::newRow("owner password") << "locked.pdf" << Answers{QStringLiteral("owner")} << unlocked << 1 << "owner"
                                        << 4;
        // The empty answer is tried as a password and fails like "x", so it takes three prompts.
        QTest::newRow("wrong, empty, then right")
            << "locked.pdf" << Answers{QStringLiteral("x"), QString(), QStringLiteral("user")} << unlocked << 3
            << "user" << 4;
        QTest::newRow("rc4 file") << "old.pdf" << Answers{QStringLiteral("user")} << unlocked << 1 << "user" << 2;
        QTest::newRow("cancel at once") << "locked.pdf" << Answers{std::nullopt} << cancelled << 1 << "Locked" << -1;
        // Two wrong answers, then the script runs out, so the third prompt cancels.
        QTest::newRow("wrong, then cancel")
            << "locked.pdf" << Answers{QStringLiteral("x"), QStringLiteral("y")} << cancelled << 3 << "Locked" << -1;
    }

    void unlock()
    {
        QFETCH(QString, name);
        QFETCH(Answers, answers);
        QFETCH(int, result);
        QFETCH(int, asked);
        QFETCH(QString, password);
        QFETCH(int, pages);

        // FileNote is set after probing to check that unlocking keeps fields it does not read from
        // the file.
        MergeFileItem item = probed(name);
        QCOMPARE(item.Accessible, false);
        QCOMPARE(rowText(item, ListColumn::MergeMethod), QStringLiteral("N/A"));
        item.FileNote = QStringLiteral("note");
        const MergeFileItem before = item;

        ScriptedPrompt prompt(answers);
        QCOMPARE(int(unlockEntry(item, prompt)), result);
        // QList(asked, name) holds the file name repeated asked times.
        QCOMPARE(prompt.m_askedFor, QStringList(QList<QString>(asked, name)));
        QCOMPARE(item.FilePassword, password);
        QCOMPARE(item.FilePageCount, pages);
        // A cancel must leave the whole entry equal to its copy, not just the password.
        if (UnlockResult(result) == UnlockResult::Cancelled) {
            QVERIFY(item == before);
            return;
        }
        // After unlocking, the title comes from the file's info and the Password column shows
        // "Unlocked" instead of the text. The Range "1-2" set before probing shows again.
        QCOMPARE(item.Accessible, true);
        QCOMPARE(item.StateIcon, int(MergeFileItem::IconPdfUnlocked));
        QCOMPARE(item.Title, QStringLiteral("Secret title"));
        QCOMPARE(item.FileNote, QStringLiteral("note"));
        QCOMPARE(rowText(item, ListColumn::Password), QStringLiteral("Unlocked"));
        QCOMPARE(rowText(item, ListColumn::Pages), QString::number(pages));
        QCOMPARE(rowText(item, ListColumn::MergeMethod), QStringLiteral("Range:1-2"));
    }

    void methodLoadedAsNotAvailableStaysSo()
    {
        // A stored NotAvailable type stays after unlocking, while the page count is still read
        // from the file.
        MergeFileItem item = probed(QStringLiteral("locked.pdf"), MergeMethodType::NotAvailable);
        ScriptedPrompt prompt({QStringLiteral("user")});
        QCOMPARE(unlockEntry(item, prompt), UnlockResult::Unlocked);
        QCOMPARE(item.FilePageCount, 4);
        QCOMPARE(rowText(item, ListColumn::MergeMethod), QStringLiteral("N/A"));
    }

    void nothingAskedForEntriesThatAreNotLocked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("pdf") << "plain.pdf";
        QTest::newRow("picture") << "photo.jpg";
        QTest::newRow("unreadable pdf") << "garbage.pdf";
    }

    // Plain PDFs, pictures and unreadable PDFs return NotLocked without a prompt and leave the
    // entry unchanged.
    void nothingAskedForEntriesThatAreNotLocked()
    {
        QFETCH(QString, name);
        MergeFileItem item = probed(name);
        const MergeFileItem before = item;
        ScriptedPrompt prompt({QStringLiteral("user")});
        QCOMPARE(unlockEntry(item, prompt), UnlockResult::NotLocked);
        QVERIFY(prompt.m_askedFor.isEmpty());
        QVERIFY(item == before);
    }

    // The engine failure must be found before any prompt. The inner scope restores creation before
    // the remaining checks.
    void engineUnavailable()
    {
        MergeFileItem item = probed(QStringLiteral("locked.pdf"));
        const MergeFileItem before = item;
        ScriptedPrompt prompt({QStringLiteral("user")});
        {
            EngineCreationFails fails;
            QCOMPARE(unlockEntry(item, prompt), UnlockResult::EngineUnavailable);
        }
        QVERIFY(prompt.m_askedFor.isEmpty());
        QVERIFY(item == before);
    }
};

QTEST_GUILESS_MAIN(TestPasswordUnlock)
#include "tst_passwordunlock.moc"
