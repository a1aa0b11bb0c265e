/*
 * Checks two promises of PdfComponent. A save that hits an injected write error returns 0 with
 * CannotWrite and the system's message, leaves the existing target and its folder exactly as they
 * were, and the same instance can still save afterwards. RevertToMark undoes everything done after
 * MarkDocument, whether the mark covers the whole document or only the page list. SafeOutputFile's
 * test hooks are static and shared by every test function, so cleanup resets them after each one.
 * Results are checked by reading the saved files back through qpdf and the test support helpers.
 */
#include "pdf/pdfcomponent.h"
#include "platform/safeoutputfile.h"
#include "support/pdffixtures.h"
#include "support/securityfixtures.h"

#include <qpdf/QPDF.hh>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <system_error>

using namespace testsupport;

namespace {

// SHA-256 of the whole file, or an empty array when it cannot be opened. Comparing it before and
// after a failed save shows whether the target kept its exact bytes.
QByteArray digest(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

// Hidden names are included so that a dot-named temporary left beside the target would still show.
// The . and .. entries are left out, so a clean folder lists just the test's own files.
QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Saving fails as a failure, never as an abort, and leaves the old file as it was; a mark undoes what the
// engine's own methods changed.
class TestSaveToFile : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, so a row that fails half-way cannot leave
    // writes failing, or unnamed files off, for the rows after it.
    void cleanup()
    {
        SafeOutputFile::failWritesForTesting(0);
        SafeOutputFile::setUnnamedFilesDisabledForTesting(false);
    }

    void writeErrorsAreFailures_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<qint64>("after"); // bytes written before the error
        QTest::addColumn<bool>("named");   // the file system has no unnamed files
        QTest::addColumn<bool>("encrypted");
        // ENOSPC at offset 0 fails before any byte is written, while 3000 fails part-way through.
        // The named rows force a temporary with a name in the folder, which folderEntries would
        // catch if it stayed behind.
        QTest::newRow("disk full at once") << ENOSPC << qint64(0) << false << false;
        QTest::newRow("disk full half-way, encrypted") << ENOSPC << qint64(3000) << false << true;
        QTest::newRow("quota, named temporary, encrypted") << EDQUOT << qint64(3000) << true << true;
        QTest::newRow("input/output error, named temporary") << EIO << qint64(1) << true << false;
    }

    void writeErrorsAreFailures()
    {
        QFETCH(int, error);
        QFETCH(qint64, after);
        QFETCH(bool, named);
        QFETCH(bool, encrypted);
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.pdf"));
        const QString target = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(writeNumberedPdf(input, 40));
        // The target already holds a different one-page file, so the digest taken next tells an
        // untouched target from one the failed save replaced.
        QVERIFY(writeNumberedPdf(target, 1, QStringLiteral("Old")));
        const QByteArray before = digest(target);

        auto pdf = PdfComponent::create();
        QCOMPARE(pdf->LoadFromFile(input), 1);
        // The permission word -4 is 0xFFFFFFFC, the value EncodePermissions gives when all eight
        // permissions are allowed.
        if (encrypted)
            QCOMPARE(pdf->Encrypt(QStringLiteral("owner"), QStringLiteral("user"), 1, -4), 1);
        SafeOutputFile::setUnnamedFilesDisabledForTesting(named);
        // From here, writes fail with error once after bytes have gone out. A zero error, as in
        // cleanup, turns the failure off.
        SafeOutputFile::failWritesForTesting(error, after);
        QCOMPARE(pdf->SaveToFile(target), 0);
        QCOMPARE(pdf->LastErrorCode(), PdfErrorCode::CannotWrite);
        QCOMPARE(pdf->LastErrorText(), QString::fromStdString(std::system_category().message(error)));
        QCOMPARE(digest(target), before);
        // Exactly the two original files remain, so the temporary the failed save wrote into was
        // removed.
        QCOMPARE(folderEntries(dir.path()), (QStringList{"in.pdf", "out.pdf"}));

        // The same instance saves normally once the disk has room again.
        SafeOutputFile::failWritesForTesting(0);
        // The document and any pending encryption outlive the failure: all 40 pages reach the
        // target, and an encrypted save is counted with its user password.
        QCOMPARE(pdf->SaveToFile(target), 1);
        QCOMPARE(pageCount(target, encrypted ? QStringLiteral("user") : QString()), 40);
        QCOMPARE(folderEntries(dir.path()), (QStringList{"in.pdf", "out.pdf"}));
    }

    // Everything the merge's option passes do through the engine, undone by one revert.
    void revertUndoesEveryChange()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.pdf"));
        const QString output = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(writeNumberedPdf(input, 3));
        auto pdf = PdfComponent::create();
        QCOMPARE(pdf->LoadFromFile(input), 1);
        // This bookmark and the title set next come before the mark, so they must survive the
        // revert. The saved file shows that entry 2 is the title.
        QVERIFY(pdf->NewOutline(0, QStringLiteral("Kept"), 1, 800) != 0);
        QCOMPARE(pdf->SetInformation(2, QStringLiteral("Kept title")), 1);
        QCOMPARE(pdf->MarkDocument(), 1);

        // A layout half done, numbers drawn, bookmarks, properties, viewer settings and encryption.
        QVERIFY(pdf->CapturePage(3) != 0);
        // Capture handles are nonzero on success. The capture of page 1 is drawn into a newly
        // added page, leaving a layout half done.
        const int capture = pdf->CapturePage(1);
        QVERIFY(capture != 0);
        QVERIFY(pdf->NewPage() != 0);
        QCOMPARE(pdf->DrawCapturedPage(capture, 0, 800, 300, 400), 1);
        // Back on page 1, text is drawn, so the revert must also undo a change to an existing
        // page's contents.
        QCOMPARE(pdf->SelectPage(1), 1);
        const int font = pdf->AddStandardFont(0);
        QCOMPARE(pdf->SelectFont(font), 1);
        QCOMPARE(pdf->DrawText(20, 20, QStringLiteral("Drawn")), 1);
        QVERIFY(pdf->NewOutline(0, QStringLiteral("Gone"), 1, 0) != 0);
        QCOMPARE(pdf->SetInformation(2, QStringLiteral("Gone title")), 1);
        QCOMPARE(pdf->SetInformation(4, QStringLiteral("Gone keywords")), 1);
        QCOMPARE(pdf->SetPageMode(3), 1);
        QCOMPARE(pdf->SetViewerPreferences(1, 1), 1);
        QCOMPARE(pdf->Encrypt(QStringLiteral("o"), QStringLiteral("u"), 1, -4), 1);

        QCOMPARE(pdf->RevertToMark(), 1);
        // Three pages again, although pages were captured and a page was added after the mark.
        QCOMPARE(pdf->PageCount(), 3);
        QCOMPARE(pdf->SaveToFile(output), 1);
        QCOMPARE(allPageTexts(output), (QStringList{"Page 1", "Page 2", "Page 3"}));
        auto saved = openQpdf(output);
        QVERIFY(saved);
        QVERIFY(!saved->isEncrypted());
        QCOMPARE(outlineLines(*saved), QStringList{"Kept -> page 1"});
        QCOMPARE(infoEntry(*saved, "/Title"), QStringLiteral("Kept title"));
        // Keywords, entry 4, were set only after the mark, so the Info dictionary must lack the
        // key altogether.
        QVERIFY(!saved->getTrailer().getKey("/Info").hasKey("/Keywords"));
        QVERIFY(!saved->getRoot().hasKey("/PageMode"));
        QVERIFY(!saved->getRoot().hasKey("/ViewerPreferences"));
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));

        // The mark is used up.
        QCOMPARE(pdf->RevertToMark(), 0);
        // A second revert without a fresh mark fails as a bad argument.
        QCOMPARE(pdf->LastErrorCode(), PdfErrorCode::BadArgument);
    }

    // What the passes that leave the pages alone do (a contents page put in front with a link, bookmarks,
    // properties, viewer settings, encryption), undone by the revert of a mark of the page list alone.
    void revertOfThePageListAloneUndoesWhatAddsToTheDocument()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("in.pdf"));
        const QString output = dir.filePath(QStringLiteral("out.pdf"));
        QVERIFY(writeNumberedPdf(input, 3));
        auto pdf = PdfComponent::create();
        QCOMPARE(pdf->LoadFromFile(input), 1);
        QVERIFY(pdf->NewOutline(0, QStringLiteral("Kept"), 1, 800) != 0);
        // The mark records only the page list, yet the revert must still drop the page, link,
        // bookmark, title, page mode and encryption added after it.
        QCOMPARE(pdf->MarkDocument(MarkScope::PageListOnly), 1);

        const int contents = pdf->NewPage();
        // With three pages the new one is number 4 until MovePage puts it in front.
        QCOMPARE(contents, 4);
        QCOMPARE(pdf->SelectFont(pdf->AddStandardFont(0)), 1);
        QCOMPARE(pdf->DrawText(20, 20, QStringLiteral("Contents")), 1);
        QCOMPARE(pdf->MovePage(contents, 1), 1);
        QCOMPARE(pdf->AddPageLink(20, 40, 100, 20, 3, 0), 1);
        QVERIFY(pdf->NewOutline(0, QStringLiteral("Gone"), 2, 0) != 0);
        QCOMPARE(pdf->SetInformation(2, QStringLiteral("Gone title")), 1);
        QCOMPARE(pdf->SetPageMode(3), 1);
        QCOMPARE(pdf->Encrypt(QStringLiteral("o"), QStringLiteral("u"), 1, -4), 1);

        QCOMPARE(pdf->RevertToMark(), 1);
        QCOMPARE(pdf->PageCount(), 3);
        QCOMPARE(pdf->SaveToFile(output), 1);
        QCOMPARE(allPageTexts(output), (QStringList{"Page 1", "Page 2", "Page 3"}));
        auto saved = openQpdf(output);
        QVERIFY(saved);
        QVERIFY(!saved->isEncrypted());
        QCOMPARE(outlineLines(*saved), QStringList{"Kept -> page 1"});
        QVERIFY(!saved->getRoot().hasKey("/PageMode"));
        // The link was added on the contents page, so no page may keep any annotation once that
        // page is gone.
        for (QPDFObjectHandle page : saved->getAllPages())
            QVERIFY(!page.hasKey("/Annots"));
        QString check;
        QVERIFY2(qpdfCheckClean(output, &check), qPrintable(check));
    }
};

QTEST_GUILESS_MAIN(TestSaveToFile)
#include "tst_savetofile.moc"
