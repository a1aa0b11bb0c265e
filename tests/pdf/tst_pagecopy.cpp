/*
 * Checks how PdfComponent copies, merges, clones and deletes pages between the documents it holds,
 * and what it writes when saving. Each test builds input PDFs with the testsupport fixtures inside
 * the class's temporary folder. It assembles an output through the component's selected-document
 * calls, saves it, and reads the result back with qpdf or the fixture readers. The tests rely on
 * LoadFromFile and NewDocument selecting what they create, on SelectDocument switching, and on
 * CopyPageRanges and MergeDocument taking a source handle. Several tests load dozens of extra
 * files so an earlier input is no longer open, then check that reading it still works or fails
 * with a code.
 */
#include "pdf/pdfcomponent.h"
#include "support/pagefixtures.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

using namespace testsupport;
using Kind = LinkSpec::Kind;

// Each private slot is one scenario, and every input and output of the run lives in m_dir.
class TestPageCopy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linksFollowTheirTargets();
    void linksToPagesLeftBehindAreDisabled();
    void samePageTwiceHasItsOwnAnnotations();
    void formsJoinWithUniqueNames();
    void encryptedDocumentKeepsEncryption();
    void replacedInputFailsCleanly();
    void savingOverALoadedInput();
    void failedSaveKeepsTheOldFile();
    void thousandsOfInputs();

private:
    // Names are not made unique here, so each test uses its own file names to avoid overwriting
    // another test's files.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

void TestPageCopy::initTestCase()
{
    // A failure in initTestCase stops Qt Test from running the other slots, and all of them write
    // into m_dir.
    QVERIFY(m_dir.isValid());
}

void TestPageCopy::linksFollowTheirTargets()
{
    // Page 1 links to pages 3 and 4; page 2 to pages 1 and 4 through named destinations; page 4
    // links back to page 1.
    const QString in = path(QStringLiteral("linked.pdf"));
    // Each triple is (from page, to page, kind), so page 1 gets two links and page 3 gets none.
    QVERIFY(writeLinkedPdf(in, 4,
                           {{1, 3, Kind::Dest},
                            {1, 4, Kind::GoToAction},
                            {2, 1, Kind::NamedTree},
                            {2, 4, Kind::NamedDests},
                            {4, 1, Kind::Dest}}));
    // linkTargets lists, for each page, the target page of each link in order, so page 3 gives an
    // empty list.
    QCOMPARE(linkTargets(in), (QList<QList<int>>{{3, 4}, {1, 4}, {}, {1}}));

    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    const int source = pdf.SelectedDocument();
    // A new document starts with one blank page. DeletePages returns the number of pages left,
    // which is 0 here.
    QVERIFY(pdf.NewDocument() > 0);
    QCOMPARE(pdf.DeletePages(1, 1), 0);
    // Targets copied after the links that lead to them, in another call, and one page twice.
    QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("1,3,2")), 1);
    // Page 4 arrives in a later call than the pages linking to it, so those links can only be
    // resolved when the file is saved.
    QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("4,1")), 1);
    const QString out = path(QStringLiteral("linked-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{"Page 1", "Page 3", "Page 2", "Page 4", "Page 1"}));
    // Output pages: 1=P1 2=P3 3=P2 4=P4 5=P1; links lead to the first copy of their target.
    QCOMPARE(linkTargets(out), (QList<QList<int>>{{2, 4}, {}, {1, 4}, {1}, {2, 4}}));
    // The two copies of page 1 must not point at the same annotation objects.
    QVERIFY(!annotationsShared(out));
    QVERIFY(qpdfCheckClean(out));

    // Saved again after more pages came in: still right.
    QCOMPARE(pdf.ClonePages(2, 2, 1), 1);
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(linkTargets(out), (QList<QList<int>>{{2, 4}, {}, {1, 4}, {1}, {2, 4}, {}}));
}

void TestPageCopy::linksToPagesLeftBehindAreDisabled()
{
    const QString in = path(QStringLiteral("linked2.pdf"));
    // Page 1 has three links: one to page 2 and two to page 3 through different kinds.
    QVERIFY(writeLinkedPdf(in, 3, {{1, 2, Kind::Dest}, {1, 3, Kind::GoToAction}, {1, 3, Kind::NamedTree}}));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    const int source = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    // Only pages 1 and 2 are copied, so page 3 stays behind.
    QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("1-2")), 1);
    const QString out = path(QStringLiteral("linked2-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    // The output is blank, P1, P2. P1's link to its page 2 now targets output page 3. Its two
    // links to the uncopied page 3 read as 0, meaning disabled.
    QCOMPARE(linkTargets(out), (QList<QList<int>>{{}, {3, 0, 0}, {}}));
    QVERIFY(qpdfCheckClean(out));

    // Deleting a target from a loaded document disables the links to it as well.
    QCOMPARE(pdf.SelectDocument(source), 1);
    // The source had 3 pages, and 2 are left after removing page 2.
    QCOMPARE(pdf.DeletePages(2, 1), 2);
    const QString own = path(QStringLiteral("linked2-own.pdf"));
    QCOMPARE(pdf.SaveToFile(own), 1);
    // The link to the deleted page becomes 0, while both links to old page 3 follow it to its new
    // place as page 2.
    QCOMPARE(linkTargets(own), (QList<QList<int>>{{0, 2, 2}, {}}));
    QVERIFY(qpdfCheckClean(own));
}

void TestPageCopy::samePageTwiceHasItsOwnAnnotations()
{
    const QString in = path(QStringLiteral("noted.pdf"));
    QVERIFY(writeLinkedPdf(in, 2, {{1, 2, Kind::Dest}}));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    const int source = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    // The output so far is blank, P1, P1, P2. MergeDocument then appends P1 and P2 again, giving
    // six pages.
    QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("1,1,2")), 1);
    QCOMPARE(pdf.MergeDocument(source), 1);
    const QString out = path(QStringLiteral("noted-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QVERIFY(!annotationsShared(out));
    // Every copy of page 1 links to output page 4, the first copy of page 2. This includes the
    // merged copy on page 5, whose own page 2 sits on page 6.
    QCOMPARE(linkTargets(out), (QList<QList<int>>{{}, {4}, {4}, {}, {4}, {}}));

    // The copies share contents and resources rather than duplicating them.
    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    const auto pages = check.getAllPages();
    QCOMPARE(pages.size(), size_t(6));
    // The list is zero-based and index 0 is the blank page, so indexes 1 and 2 are the two copies
    // of P1.
    QPDFObjectHandle first = pages[1];
    QPDFObjectHandle second = pages[2];
    // Equal object and generation numbers mean both pages refer to one content stream.
    QCOMPARE(first.getKey("/Contents").getObjGen(), second.getKey("/Contents").getObjGen());
    QCOMPARE(first.getKey("/Resources").getKey("/Font").getKey("/F1").getObjGen(),
             second.getKey("/Resources").getKey("/Font").getKey("/F1").getObjGen());
    QVERIFY(qpdfCheckClean(out));
}

void TestPageCopy::formsJoinWithUniqueNames()
{
    const QString a = path(QStringLiteral("form-a.pdf"));
    const QString b = path(QStringLiteral("form-b.pdf"));
    // Both forms use the same field name "name", which forces renaming when the forms are joined.
    QVERIFY(writeFormPdf(a, 2, QStringLiteral("name"), QStringLiteral("Ann")));
    QVERIFY(writeFormPdf(b, 1, QStringLiteral("name"), QStringLiteral("Bob")));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(a), 1);
    const int docA = pdf.SelectedDocument();
    QCOMPARE(pdf.LoadFromFile(b), 1);
    const int docB = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    // The output becomes blank, A1, A2, B1, A1: five pages, with A's field arriving twice and B's
    // once.
    QCOMPARE(pdf.CopyPageRanges(docA, QStringLiteral("1-2")), 1);
    QCOMPARE(pdf.MergeDocument(docB), 1);
    QCOMPARE(pdf.CopyPageRanges(docA, QStringLiteral("1")), 1);
    const QString out = path(QStringLiteral("forms-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    // The first field keeps "name". Later fields whose name clashes get +1 and +2 in the order
    // they arrive: B's first, then the recopied A page. The expected list is in sort order, not
    // arrival order.
    QCOMPARE(formFields(out), (QStringList{"name+1=Bob", "name+2=Ann", "name=Ann"}));
    QVERIFY(!annotationsShared(out));
    QVERIFY(qpdfCheckClean(out));

    // One form, every field of it on a page of the output.
    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    // All three fields end up in the single /AcroForm of the output.
    QCOMPARE(check.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayNItems(), 3);
    int widgets = 0;
    // Each field should have one widget annotation on some page, so the widget count must equal
    // the field count.
    for (QPDFObjectHandle page : check.getAllPages()) {
        QPDFObjectHandle annots = page.getKey("/Annots");
        for (int i = 0; i < annots.getArrayNItems(); ++i) {
            widgets += annots.getArrayItem(i).getKey("/Subtype").isNameAndEquals("/Widget") ? 1 : 0;
        }
    }
    QCOMPARE(widgets, 3);

    // A deleted page takes its fields along.
    QCOMPARE(pdf.DeletePages(2, 1), 4); // the first copy of A's first page (after the blank page)
    QCOMPARE(pdf.SaveToFile(out), 1);
    // The remaining fields keep their suffixes; "name+2" is not renamed back to "name".
    QCOMPARE(formFields(out), (QStringList{"name+1=Bob", "name+2=Ann"}));
    QVERIFY(qpdfCheckClean(out));
}

void TestPageCopy::encryptedDocumentKeepsEncryption()
{
    const QString locked = path(QStringLiteral("locked.pdf"));
    // One spec is reused for both encrypted files, with only the text and passwords changed in
    // between.
    PdfSpec spec;
    spec.pages.resize(1);
    spec.pages[0].text = QStringLiteral("Secret");
    spec.userPassword = QStringLiteral("user");
    spec.ownerPassword = QStringLiteral("owner");
    QVERIFY(writePdf(locked, spec));
    const QString plain = path(QStringLiteral("plain.pdf"));
    QVERIFY(writeNumberedPdf(plain, 2, QStringLiteral("Plain")));
    const QString otherLocked = path(QStringLiteral("other-locked.pdf"));
    spec.pages[0].text = QStringLiteral("Other");
    spec.userPassword = QStringLiteral("second");
    spec.ownerPassword = QStringLiteral("second-owner");
    QVERIFY(writePdf(otherLocked, spec));

    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(plain), 1);
    const int plainDoc = pdf.SelectedDocument();
    // The password is set before the load that needs it, and reset for the next encrypted file.
    pdf.SetAdvancePassword(QStringLiteral("second"));
    QCOMPARE(pdf.LoadFromFile(otherLocked), 1);
    const int otherDoc = pdf.SelectedDocument();
    pdf.SetAdvancePassword(QStringLiteral("user"));
    // The last load selects the encrypted document, so both merges below go into it.
    QCOMPARE(pdf.LoadFromFile(locked), 1);
    // Pages of a plain and of a differently encrypted file come into the encrypted one.
    QCOMPARE(pdf.MergeDocument(plainDoc), 1);
    QCOMPARE(pdf.MergeDocument(otherDoc), 1);
    const QString out = path(QStringLiteral("locked-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);

    // pageCount gives -1 when the file cannot be opened without a password.
    QCOMPARE(pageCount(out), -1); // needs the password
    QCOMPARE(pageCount(out, QStringLiteral("user")), 4);
    QCOMPARE(allPageTexts(out, QStringLiteral("owner")), (QStringList{"Secret", "Plain 1", "Plain 2", "Other"}));
    QPDF check;
    check.processFile(QFile::encodeName(out).constData(), "user");
    QVERIFY(check.isEncrypted());
    int r = 0, p = 0, v = 0;
    QPDF::encryption_method_e stream, string, file;
    QVERIFY(check.isEncrypted(r, p, v, stream, string, file));
    // Revision 6 with AES v3 streams is the AES-256 handler, so the output keeps the strongest
    // method in use.
    QCOMPARE(r, 6);
    QCOMPARE(stream, QPDF::e_aesv3);

    // A new document holding pages of an encrypted one is not encrypted, and takes the source's
    // version without the extension that only AES-256 needs.
    QVERIFY(pdf.NewDocument() > 0);
    QCOMPARE(pdf.MergeDocument(otherDoc), 1);
    const QString open = path(QStringLiteral("opened-out.pdf"));
    QCOMPARE(pdf.SaveToFile(open), 1);
    QPDF plainCheck;
    plainCheck.processFile(QFile::encodeName(open).constData());
    QVERIFY(!plainCheck.isEncrypted());
    // Version 1.7 with extension level 0, per the comment above.
    QCOMPARE(plainCheck.getPDFVersion(), std::string("1.7"));
    QCOMPARE(plainCheck.getExtensionLevel(), 0);
    // The output holds the blank page of the new document, then the merged page.
    QCOMPARE(allPageTexts(open), (QStringList{QString(), "Other"}));
}

void TestPageCopy::replacedInputFailsCleanly()
{
    const QString in = path(QStringLiteral("replaced.pdf"));
    QVERIFY(writeNumberedPdf(in, 3, QStringLiteral("Old")));
    QList<QString> others;
    // These 80 fillers are loaded later to push the first input out of the set of open files.
    for (int i = 0; i < 80; ++i) {
        others << path(QStringLiteral("filler-%1.pdf").arg(i));
        QVERIFY(writeNumberedPdf(others.last(), 1, QStringLiteral("Filler")));
    }
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    const int replaced = pdf.SelectedDocument();
    // The output takes page 1 while the original file is still in place.
    const int output = pdf.NewDocument();
    QCOMPARE(pdf.CopyPageRanges(replaced, QStringLiteral("1")), 1);
    // Enough other files that the first one is no longer held open.
    for (const QString& other : others) {
        QCOMPARE(pdf.LoadFromFile(other), 1);
    }
    const QString fresh = path(QStringLiteral("fresh.pdf"));
    QVERIFY(writeNumberedPdf(fresh, 5, QStringLiteral("New")));
    // The file is swapped for a 5-page file of the same name, so only its contents reveal the
    // change.
    QVERIFY(QFile::remove(in));
    QVERIFY(QFile::rename(fresh, in));

    QCOMPARE(pdf.SelectDocument(output), 1);
    // Page 2 has to be read from disk again; the component must refuse to take it from a different
    // file.
    QCOMPARE(pdf.CopyPageRanges(replaced, QStringLiteral("2")), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);
    const QString out = path(QStringLiteral("replaced-out.pdf"));
    // The output still needs page 1 from the replaced file, so the save fails as well and writes
    // nothing.
    QCOMPARE(pdf.SaveToFile(out), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);
    QVERIFY(!QFile::exists(out));
    // Documents that do not need the replaced file still save.
    const int independent = pdf.NewDocument();
    // The test relies on handles being issued in sequence, so independent - 1 is the last filler
    // loaded.
    QCOMPARE(pdf.MergeDocument(independent - 1), 1);
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{QString(), "Filler 1"}));
}

void TestPageCopy::savingOverALoadedInput()
{
    const QString in = path(QStringLiteral("overwritten.pdf"));
    QVERIFY(writeNumberedPdf(in, 3, QStringLiteral("Keep")));
    QList<QString> others;
    for (int i = 0; i < 80; ++i) {
        others << path(QStringLiteral("pad-%1.pdf").arg(i));
        QVERIFY(writeNumberedPdf(others.last(), 1, QStringLiteral("Pad")));
    }
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    const int doc = pdf.SelectedDocument();
    const int copy = pdf.NewDocument();
    // copy holds the blank page plus all three Keep pages, read from the input that is about to be
    // overwritten.
    QCOMPARE(pdf.MergeDocument(doc), 1);
    QCOMPARE(pdf.SelectDocument(doc), 1);
    // Deleting page 1 leaves 2 pages.
    QCOMPARE(pdf.DeletePages(1, 1), 2);
    // The document is saved over its own source file while copy still depends on that file.
    QCOMPARE(pdf.SaveToFile(in), 1);
    for (const QString& other : others) {
        QCOMPARE(pdf.LoadFromFile(other), 1);
    }
    // Both documents still read what was loaded, not the file that replaced it.
    QCOMPARE(pdf.SelectDocument(doc), 1);
    QCOMPARE(pdf.SaveToFile(in), 1);
    QCOMPARE(allPageTexts(in), (QStringList{"Keep 2", "Keep 3"}));
    QCOMPARE(pdf.SelectDocument(copy), 1);
    const QString out = path(QStringLiteral("overwritten-copy.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    // Keep 1 no longer exists in the file on disk, so copy can only have it from what was loaded
    // earlier.
    QCOMPARE(allPageTexts(out), (QStringList{QString(), "Keep 1", "Keep 2", "Keep 3"}));
    QVERIFY(qpdfCheckClean(out));
}

void TestPageCopy::failedSaveKeepsTheOldFile()
{
    PdfComponent pdf;
    QVERIFY(pdf.NewDocument() > 0);
    // A folder that cannot exist: its parent is a file.
    const QString blocker = path(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(pdf.SaveToFile(blocker + QStringLiteral("/out.pdf")), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotWrite);
    // An empty path is refused with the same code as an unwritable one.
    QCOMPARE(pdf.SaveToFile(QString()), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotWrite);

    // A save that fails half-way (an input vanished) leaves the old output as it was and no
    // temporary file behind.
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    QVERIFY(writeNumberedPdf(target, 1, QStringLiteral("Previous")));
    const QString gone = folder.filePath(QStringLiteral("gone.pdf"));
    QVERIFY(writeNumberedPdf(gone, 2, QStringLiteral("Gone")));
    QCOMPARE(pdf.LoadFromFile(gone), 1);
    const int goneDoc = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    QCOMPARE(pdf.MergeDocument(goneDoc), 1);
    // Each filler is loaded and then deleted at once, so gone.pdf is the only input left to
    // vanish.
    for (int i = 0; i < 60; ++i) {
        const QString other = folder.filePath(QStringLiteral("o%1.pdf").arg(i));
        QVERIFY(writeNumberedPdf(other, 1));
        QCOMPARE(pdf.LoadFromFile(other), 1);
        QVERIFY(QFile::remove(other));
    }
    QVERIFY(QFile::remove(gone));
    // This relies on sequential handles: goneDoc + 1 is the document made just after loading
    // gone.pdf.
    QCOMPARE(pdf.SelectDocument(goneDoc + 1), 1);
    QCOMPARE(pdf.SaveToFile(target), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);
    QCOMPARE(allPageTexts(target), QStringList{"Previous 1"});
    // The fillers and gone.pdf were removed, so out.pdf being the only file proves no temporary
    // file remains.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}

void TestPageCopy::thousandsOfInputs()
{
#ifdef Q_OS_UNIX
    // Far fewer descriptors than inputs.
    rlimit old{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered, to at most 256, while the hard limit stays as it was so the
    // old value can be restored.
    low.rlim_cur = std::min<rlim_t>(old.rlim_cur, 256);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
    // The guard restores the limit even when a QCOMPARE returns from the test early.
    auto restore = qScopeGuard([&] { setrlimit(RLIMIT_NOFILE, &old); });
    const int inputs = 1200;
#else
    // Elsewhere no limit is changed, and fewer inputs keep the run short.
    const int inputs = 300;
#endif
    QTemporaryDir folder;
    PdfComponent pdf;
    QList<int> docs;
    for (int i = 1; i <= inputs; ++i) {
        const QString name = folder.filePath(QStringLiteral("in-%1.pdf").arg(i));
        QVERIFY(writeNumberedPdf(name, 1, QStringLiteral("Input%1").arg(i)));
        QCOMPARE(pdf.LoadFromFile(name), 1);
        docs << pdf.SelectedDocument();
    }
    QVERIFY(pdf.NewDocument() > 0);
    for (int doc : docs) {
        QCOMPARE(pdf.CopyPageRanges(doc, QStringLiteral("1")), 1);
    }
    const QString out = folder.filePath(QStringLiteral("all.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    // The extra page is the blank page of the new document, so page 2 holds the first input.
    QCOMPARE(pageCount(out), inputs + 1);
    QCOMPARE(pageText(out, 2), QStringLiteral("Input1 1"));
    QCOMPARE(pageText(out, inputs + 1), QStringLiteral("Input%1 1").arg(inputs));
}

QTEST_GUILESS_MAIN(TestPageCopy)
#include "tst_pagecopy.moc"
