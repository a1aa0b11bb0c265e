/*
 * Exercises PdfComponent through its handle-based API. Each test builds its own component, loads
 * or creates documents, selects one, edits the selected document or page, and saves. The saved
 * file is then read back through the fixture helpers (page texts, page count, qpdf check) or
 * through qpdf directly. Many calls answer 1 on success and 0 on failure, with LastErrorCode
 * giving the reason; a load answers 2 when a password is needed. All tests write into one
 * temporary directory, where initTestCase writes the ten-page reference file once for reuse.
 */
#include "pdf/pdfcomponent.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

// QtTest runs these private slots in declaration order, calling initTestCase once before the rest;
// each *_data slot supplies rows to the slot of the same name without the suffix.
class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorCodesAndSelection();
    void wrongPasswordGivesTwo();
    void handlesAreNeverReused();
    void newDocumentAndNewPage();
    void visibleSizeOfRotatedCroppedPage();
    void setPageDimensionsDropsBoxesAndRotation();
    void pageCountComesFromPageTree();
    void deletePages_data();
    void deletePages();
    void copyPageRanges_data();
    void copyPageRanges();
    void mergeAndCloneKeepOrder();
    void copyFromItself();
    void copyPagesTakesTheList();
    void analysedParseServesOneLoad();
    void analysedParseOfAChangedFileIsNotUsed();
    void analysedParseNeedsTheSamePassword();
    void removedSourcesStillGiveTheirPages();
    void savedStreamsAreCompressed();

private:
    // Every file a test writes goes under m_dir, so the QTemporaryDir removes them all when the
    // test object is destroyed; names such as five.pdf are rewritten on each data row.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
    QString m_ten; // "Page 1" .. "Page 10"
};

void TestDocuments::initTestCase()
{
    // A failed initTestCase stops the whole run, so no later test ever sees an unset m_ten.
    QVERIFY(m_dir.isValid());
    m_ten = path(QStringLiteral("ten.pdf"));
    QVERIFY(writeNumberedPdf(m_ten, 10));
}

void TestDocuments::errorCodesAndSelection()
{
    PdfComponent pdf;
    // Nothing selected yet.
    QCOMPARE(pdf.PageCount(), 0);
    // With nothing selected, PageCount answers 0 and sets BadArgument; an empty document also
    // answers 0 but with code 0 (see the DeletePages call in newDocumentAndNewPage), so only the
    // error code tells the two apart.
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.SelectPage(1), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.PageWidth(), 0.0);
    QCOMPARE(pdf.NewPage(), 0);
    // The existence check below confirms that a refused save leaves no file behind.
    QCOMPARE(pdf.SaveToFile(path(QStringLiteral("never.pdf"))), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QVERIFY(!QFile::exists(path(QStringLiteral("never.pdf"))));
    QCOMPARE(pdf.SelectedDocument(), 0);

    // Load failures are split by cause: an absent path and a directory give CannotRead, readable
    // bytes without PDF structure give NotPdf.
    QCOMPARE(pdf.LoadFromFile(path(QStringLiteral("missing.pdf"))), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);
    const QString garbage = path(QStringLiteral("garbage.pdf"));
    QFile file(garbage);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is not a PDF at all, just some text\n");
    file.close();
    QCOMPARE(pdf.LoadFromFile(garbage), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NotPdf);
    QCOMPARE(pdf.LoadFromFile(m_dir.path()), 0); // a folder
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);

    // A successful load selects the new document and resets LastErrorCode to 0, so the earlier
    // BadArgument does not carry over.
    QCOMPARE(pdf.LoadFromFile(m_ten), 1);
    QCOMPARE(pdf.LastErrorCode(), 0);
    const int ten = pdf.SelectedDocument();
    QVERIFY(ten > 0);
    QCOMPARE(pdf.PageCount(), 10);
    // Page numbers are 1-based: for ten pages 0 and 11 are refused and 10 is the last valid page.
    QCOMPARE(pdf.SelectPage(11), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.SelectPage(0), 0);
    QCOMPARE(pdf.SelectPage(10), 1);

    // NewDocument starts with one blank page and becomes the selected document.
    const int fresh = pdf.NewDocument();
    QVERIFY(fresh > 0 && fresh != ten);
    QCOMPARE(pdf.SelectedDocument(), fresh);
    QCOMPARE(pdf.PageCount(), 1);
    // ten + fresh + 100 exceeds both handles issued so far, so it names no document.
    QCOMPARE(pdf.SelectDocument(ten + fresh + 100), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.SelectedDocument(), fresh); // a failed selection changes nothing
    QCOMPARE(pdf.SelectDocument(ten), 1);
    QCOMPARE(pdf.PageCount(), 10);
    // An unknown source handle makes CopyPageRanges fail even with a usable range text.
    QCOMPARE(pdf.CopyPageRanges(ten + fresh + 100, QStringLiteral("1")), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);

    // Removing the selected document clears the selection, so PageCount drops to 0; removing the
    // same handle again fails with BadArgument.
    QCOMPARE(pdf.RemoveDocument(ten), 1);
    QCOMPARE(pdf.SelectedDocument(), 0);
    QCOMPARE(pdf.PageCount(), 0);
    QCOMPARE(pdf.RemoveDocument(ten), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    // The other document survives the removal and can still be selected.
    QCOMPARE(pdf.SelectDocument(fresh), 1);
    QCOMPARE(pdf.PageCount(), 1);
}

void TestDocuments::wrongPasswordGivesTwo()
{
    const QString locked = path(QStringLiteral("locked.pdf"));
    PdfSpec spec;
    spec.pages.resize(2);
    spec.pages[0].text = QStringLiteral("Secret 1");
    spec.pages[1].text = QStringLiteral("Secret 2");
    spec.userPassword = QStringLiteral("user");
    spec.ownerPassword = QStringLiteral("owner");
    QVERIFY(writePdf(locked, spec));

    PdfComponent pdf;
    // 2 means the file is encrypted and no working password was given; unlike other results it is
    // neither success nor a plain failure, and nothing is selected.
    QCOMPARE(pdf.LoadFromFile(locked), 2);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
    QCOMPARE(pdf.SelectedDocument(), 0);
    // The advance password is set before LoadFromFile; a wrong one gives the same 2 and
    // NeedPassword as none.
    pdf.SetAdvancePassword(QStringLiteral("nope"));
    QCOMPARE(pdf.LoadFromFile(locked), 2);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);
    // Either password opens it, and the advance password stays for later loads.
    pdf.SetAdvancePassword(QStringLiteral("owner"));
    QCOMPARE(pdf.LoadFromFile(locked), 1);
    QCOMPARE(pdf.PageCount(), 2);
    pdf.SetAdvancePassword(QStringLiteral("user"));
    QCOMPARE(pdf.LoadFromFile(locked), 1);
    QCOMPARE(pdf.LoadFromFile(m_ten), 1); // unencrypted files ignore the password
    QCOMPARE(pdf.PageCount(), 10);
    // AES-256 passwords are compared after SASLprep: a soft hyphen vanishes, a ligature splits.
    pdf.SetAdvancePassword(QStringLiteral("us\u00ADer"));
    QCOMPARE(pdf.LoadFromFile(locked), 1);
    // Copies the spec so the pages and their texts stay the same and only the passwords change.
    PdfSpec ligature = spec;
    ligature.userPassword = QStringLiteral("file");
    ligature.ownerPassword = QStringLiteral("file-owner");
    const QString fileLocked = path(QStringLiteral("ligature.pdf"));
    QVERIFY(writePdf(fileLocked, ligature));
    pdf.SetAdvancePassword(QStringLiteral("\uFB01le"));
    QCOMPARE(pdf.LoadFromFile(fileLocked), 1);
}

void TestDocuments::handlesAreNeverReused()
{
    PdfComponent pdf;
    QSet<int> seen;
    // Each handle is removed before the next is made, so a component that reused freed numbers
    // would hand out the same one again and the set would catch it.
    for (int i = 0; i < 5; ++i) {
        const int handle = pdf.NewDocument();
        QVERIFY(handle > 0);
        QVERIFY(!seen.contains(handle));
        seen.insert(handle);
        QCOMPARE(pdf.RemoveDocument(handle), 1);
    }
}

void TestDocuments::newDocumentAndNewPage()
{
    PdfComponent pdf;
    QVERIFY(pdf.NewDocument() > 0);
    QCOMPARE(pdf.PageCount(), 1);
    // The default page is 595.28 by 841.89 points, the A4 size.
    QCOMPARE(pdf.PageWidth(), 595.28);
    QCOMPARE(pdf.PageHeight(), 841.89);
    // SetPageDimensions acts on the selected page, here page 1 of the new document.
    QCOMPARE(pdf.SetPageDimensions(300, 200), 1);
    QCOMPARE(pdf.NewPage(), 2); // the selected page's size, and selected
    QCOMPARE(pdf.PageWidth(), 300.0);
    QCOMPARE(pdf.PageHeight(), 200.0);
    // A width or height of zero or below is refused with BadArgument.
    QCOMPARE(pdf.SetPageDimensions(0, 100), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.SetPageDimensions(100, -1), 0);
    QCOMPARE(pdf.SelectPage(1), 1);
    // DeletePages answers the number of pages left, so removing both pages gives 0 together with
    // error code 0.
    QCOMPARE(pdf.DeletePages(1, 2), 0);
    QCOMPARE(pdf.LastErrorCode(), 0);
    QCOMPARE(pdf.PageCount(), 0);
    // No page left to take the size from: the default size.
    QCOMPARE(pdf.NewPage(), 1);
    QCOMPARE(pdf.PageWidth(), 595.28);

    const QString out = path(QStringLiteral("new.pdf"));
    // A document made only of the default page saves and passes the qpdf check.
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(pageCount(out), 1);
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::visibleSizeOfRotatedCroppedPage()
{
    const QString in = path(QStringLiteral("rotated.pdf"));
    PdfSpec spec;
    // The crop rectangle is 400 wide and 500 high; the quarter turn swaps these to the 500 by 400
    // checked below, so the 600 and 800 values do not decide the visible size.
    PageSpec rotated{QStringLiteral("Rotated"), 600, 800, 90, QRectF(50, 100, 400, 500)};
    spec.pages = {rotated};
    QVERIFY(writePdf(in, spec));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    QCOMPARE(pdf.PageWidth(), 500.0);
    QCOMPARE(pdf.PageHeight(), 400.0);
    // A new page takes the size a reader sees, upright.
    QCOMPARE(pdf.NewPage(), 2);
    QCOMPARE(pdf.PageWidth(), 500.0);
    QCOMPARE(pdf.PageHeight(), 400.0);
}

void TestDocuments::setPageDimensionsDropsBoxesAndRotation()
{
    const QString in = path(QStringLiteral("boxes.pdf"));
    PdfSpec spec;
    // A 270-degree turn and a crop rectangle are set here so the test can show that both are gone
    // after SetPageDimensions.
    spec.pages = {PageSpec{QStringLiteral("Boxed"), 600, 800, 270, QRectF(10, 10, 300, 300)}};
    QVERIFY(writePdf(in, spec));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    QCOMPARE(pdf.SetPageDimensions(200, 100), 1);
    QCOMPARE(pdf.PageWidth(), 200.0);
    QCOMPARE(pdf.PageHeight(), 100.0);
    const QString out = path(QStringLiteral("boxes-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    // The saved page is read back with qpdf directly, so the check does not depend on how the
    // component reports sizes.
    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    QPDFObjectHandle page = check.getAllPages().at(0);
    QVERIFY(!page.hasKey("/CropBox"));
    // A missing Rotate key and an explicit 0 both count as upright.
    QVERIFY(page.getKey("/Rotate").isNull() || page.getKey("/Rotate").getIntValue() == 0);
    auto box = page.getKey("/MediaBox").getArrayAsRectangle();
    QCOMPARE(box.urx - box.llx, 200.0);
    QCOMPARE(box.ury - box.lly, 100.0);
}

void TestDocuments::pageCountComesFromPageTree()
{
    // Two pages, but the page tree claims seven.
    const QByteArray body = "%PDF-1.4\n"
                            "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Count 7 /Kids [3 0 R 4 0 R] >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
                            "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >> endobj\n"
                            "trailer << /Root 1 0 R >>\n%%EOF\n";
    const QString in = path(QStringLiteral("lying-count.pdf"));
    QFile file(in);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(body);
    file.close();
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    // The answer is 2, the number of page objects under Kids, not the 7 that /Count claims.
    QCOMPARE(pdf.PageCount(), 2);
    QVERIFY(pdf.NewDocument() > 0);
    // Merging the two-page file into the new document, which has one blank page, gives 1 + 2 = 3
    // pages.
    QCOMPARE(pdf.MergeDocument(1), 1);
    QCOMPARE(pdf.PageCount(), 3);
}

void TestDocuments::deletePages_data()
{
    // Rows give the first page, the count, the expected return (pages left), the expected error
    // code and the surviving original page numbers.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("left"); // page numbers of the original that remain

    QTest::newRow("first page") << 1 << 1 << 4 << 0 << QStringLiteral("2 3 4 5");
    QTest::newRow("middle") << 2 << 3 << 2 << 0 << QStringLiteral("1 5");
    QTest::newRow("last") << 5 << 1 << 4 << 0 << QStringLiteral("1 2 3 4");
    // A count of 100 from page 4 is cut at the end: pages 4 and 5 go and 3 remain.
    QTest::newRow("count past the end") << 4 << 100 << 3 << 0 << QStringLiteral("1 2 3");
    // Deleting everything also returns 0, but with code 0; only the code column tells it apart
    // from the refused rows below.
    QTest::newRow("all") << 1 << 5 << 0 << 0 << QStringLiteral("");
    // These rows use first 0, a first page past page 5, and count 0; each expects 0, code 3 and
    // all five pages untouched.
    QTest::newRow("first 0") << 0 << 1 << 0 << 3 << QStringLiteral("1 2 3 4 5");
    QTest::newRow("first past the end") << 6 << 1 << 0 << 3 << QStringLiteral("1 2 3 4 5");
    QTest::newRow("count 0") << 1 << 0 << 0 << 3 << QStringLiteral("1 2 3 4 5");
}

void TestDocuments::deletePages()
{
    QFETCH(int, first);
    QFETCH(int, count);
    QFETCH(int, result);
    QFETCH(int, code);
    QFETCH(QString, left);
    const QString in = path(QStringLiteral("five.pdf"));
    // five.pdf is rewritten for every row, so each row starts from all five pages.
    QVERIFY(writeNumberedPdf(in, 5));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(in), 1);
    QCOMPARE(pdf.DeletePages(first, count), result);
    QCOMPARE(pdf.LastErrorCode(), code);
    QStringList expected;
    for (const QString& n : left.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        expected << QStringLiteral("Page ") + n;
    }
    QCOMPARE(pdf.PageCount(), expected.size());
    if (expected.isEmpty()) {
        return; // a document without pages has nothing a reader could check
    }
    const QString out = path(QStringLiteral("five-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), expected);
}

void TestDocuments::copyPageRanges_data()
{
    // The rows show the range syntax: comma-separated items, a-b spans in either direction,
    // negative numbers counting from the end, blanks ignored, repeats kept, and items outside the
    // document dropped or spans cut to it.
    QTest::addColumn<QString>("ranges");
    QTest::addColumn<QString>("pages"); // of a 10-page document, in output order

    QTest::newRow("single") << QStringLiteral("3") << QStringLiteral("3");
    QTest::newRow("list keeps its order") << QStringLiteral("5,1,3") << QStringLiteral("5 1 3");
    QTest::newRow("ascending span") << QStringLiteral("2-4") << QStringLiteral("2 3 4");
    QTest::newRow("descending span") << QStringLiteral("8-7") << QStringLiteral("8 7");
    QTest::newRow("whole, with blanks") << QStringLiteral("1 - 10") << QStringLiteral("1 2 3 4 5 6 7 8 9 10");
    QTest::newRow("from the end") << QStringLiteral("-1") << QStringLiteral("10");
    // -2 is page 9 of 10, so the span runs from 2 up to 9.
    QTest::newRow("to the 2nd from the end") << QStringLiteral("2--2") << QStringLiteral("2 3 4 5 6 7 8 9");
    QTest::newRow("down to the 2nd from the end") << QStringLiteral("10--3") << QStringLiteral("10 9 8");
    QTest::newRow("blanks everywhere") << QStringLiteral(" 1 , 3 - 4 ") << QStringLiteral("1 3 4");
    QTest::newRow("repeats") << QStringLiteral("2,2,1-2") << QStringLiteral("2 2 1 2");
    // 0, 11 and -11 name no page and vanish; 9-12 is cut to 9 and 10.
    QTest::newRow("out of range skipped") << QStringLiteral("0,11,9-12,-11") << QStringLiteral("9 10");
    // A span that starts outside the document is cut to it, so 12-9 gives 10 down to 9.
    QTest::newRow("span from outside") << QStringLiteral("12-9") << QStringLiteral("10 9");
    // Read as 3-5 followed by 5-4 sharing the 5, which appears once: 3 4 5 4.
    QTest::newRow("chained spans") << QStringLiteral("3-5-4") << QStringLiteral("3 4 5 4");
    // Empty text yields page 1, while text with no usable item yields no page at all.
    QTest::newRow("empty names page 1") << QStringLiteral("") << QStringLiteral("1");
    QTest::newRow("nothing usable") << QStringLiteral(",,x-") << QStringLiteral("");
    // The number is too big for any page, so the span starts at the last page and runs 10 down to
    // 1.
    QTest::newRow("huge numbers") << QStringLiteral("99999999999999999999-1,5")
                                  << QStringLiteral("10 9 8 7 6 5 4 3 2 1 5");
}

void TestDocuments::copyPageRanges()
{
    QFETCH(QString, ranges);
    QFETCH(QString, pages);
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(m_ten), 1);
    const int source = pdf.SelectedDocument();
    const int output = pdf.NewDocument();
    // CopyPageRanges appends to the selected document, after its blank page, and leaves that
    // document selected.
    QCOMPARE(pdf.CopyPageRanges(source, ranges), 1);
    QCOMPARE(pdf.LastErrorCode(), 0);
    QCOMPARE(pdf.SelectedDocument(), output);
    QStringList expected{QString()}; // the blank first page of the new document
    for (const QString& n : pages.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        expected << QStringLiteral("Page ") + n;
    }
    QCOMPARE(pdf.PageCount(), expected.size());
    const QString out = path(QStringLiteral("ranges.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), expected);
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::mergeAndCloneKeepOrder()
{
    const QString a = path(QStringLiteral("a.pdf"));
    const QString b = path(QStringLiteral("b.pdf"));
    QVERIFY(writeNumberedPdf(a, 2, QStringLiteral("Alpha")));
    QVERIFY(writeNumberedPdf(b, 3, QStringLiteral("Beta")));
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(a), 1);
    const int docA = pdf.SelectedDocument();
    QCOMPARE(pdf.LoadFromFile(b), 1);
    const int docB = pdf.SelectedDocument();
    QCOMPARE(pdf.SelectDocument(docA), 1);
    // B's three pages follow A's two: Alpha 1, Alpha 2, Beta 1 to Beta 3.
    QCOMPARE(pdf.MergeDocument(docB), 1);
    QCOMPARE(pdf.PageCount(), 5);
    // The expected texts show pages 2 to 3 (Alpha 2, Beta 1) appended twice at the end: 5 + 2 × 2
    // = 9.
    QCOMPARE(pdf.ClonePages(2, 3, 2), 1);
    QCOMPARE(pdf.PageCount(), 9);
    // A first page after the last page is refused, as is a last page past page 9.
    QCOMPARE(pdf.ClonePages(3, 2, 1), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    QCOMPARE(pdf.ClonePages(1, 10, 1), 0);
    // Zero copies succeeds and adds nothing.
    QCOMPARE(pdf.ClonePages(1, 1, 0), 1);
    QCOMPARE(pdf.PageCount(), 9);
    // Removing a source after copying leaves the copies intact.
    QCOMPARE(pdf.RemoveDocument(docB), 1);
    const QString out = path(QStringLiteral("merged.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{"Alpha 1", "Alpha 2", "Beta 1", "Beta 2", "Beta 3", "Alpha 2", "Beta 1",
                                             "Alpha 2", "Beta 1"}));
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::copyFromItself()
{
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(m_ten), 1);
    const int doc = pdf.SelectedDocument();
    // Deleting 7 pages from page 4 removes pages 4 to 10, leaving Page 1 to Page 3; the return is
    // those 3 pages.
    QCOMPARE(pdf.DeletePages(4, 7), 3);
    // Copying 3-1 from the document into itself appends Page 3, 2, 1, giving 6 pages.
    QCOMPARE(pdf.CopyPageRanges(doc, QStringLiteral("3-1")), 1);
    // Merging the document into itself appends the 6 pages it held at that moment, once, giving
    // 12.
    QCOMPARE(pdf.MergeDocument(doc), 1);
    const QString out = path(QStringLiteral("self.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out).join(QLatin1Char(',')),
             QStringLiteral("Page 1,Page 2,Page 3,Page 3,Page 2,Page 1,Page 1,Page 2,Page 3,Page 3,Page 2,Page 1"));
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::copyPagesTakesTheList()
{
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(m_ten), 1);
    const int source = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    // Numbers that name no page are left out, as in a range text; repeats stay.
    QCOMPARE(pdf.copyPages(source, {5, 1, 0, 11, -2, 3, 3}), 1);
    QCOMPARE(pdf.LastErrorCode(), 0);
    QCOMPARE(pdf.copyPages(source + 100, {1}), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::BadArgument);
    const QString out = path(QStringLiteral("list.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{QString(), "Page 5", "Page 1", "Page 3", "Page 3"}));
}

void TestDocuments::analysedParseServesOneLoad()
{
    const QString file = path(QStringLiteral("kept.pdf"));
    QVERIFY(writeNumberedPdf(file, 3, QStringLiteral("Kept")));
    PdfComponent pdf;
    // With kept parses on, the load of a file that was analysed may take the analysis parse; the
    // tests below check that the loaded documents still behave as independent loads of the file on
    // disk.
    pdf.keepParsesForLoading(true);
    const int analysis = pdf.AnalyseFile(file, QString());
    QVERIFY(analysis > 0);
    // Only the answer for item 9 is compared here, against "3" for this three-page file.
    QCOMPARE(pdf.GetAnalysisInfo(analysis, 9), QStringLiteral("3"));
    QCOMPARE(pdf.DeleteAnalysis(analysis), 1);

    QCOMPARE(pdf.LoadFromFile(file), 1);
    const int first = pdf.SelectedDocument();
    // Deleting pages 1 and 2 leaves Kept 3 alone in the first document.
    QCOMPARE(pdf.DeletePages(1, 2), 1);
    // A second load of the same file is a document of its own, untouched by what was done to the first.
    QCOMPARE(pdf.LoadFromFile(file), 1);
    const int second = pdf.SelectedDocument();
    QCOMPARE(pdf.PageCount(), 3);
    QVERIFY(pdf.NewDocument() > 0);
    // The output is the blank page, Kept 3 from the first load, then all three pages of the
    // second.
    QCOMPARE(pdf.MergeDocument(first), 1);
    QCOMPARE(pdf.MergeDocument(second), 1);
    const QString out = path(QStringLiteral("kept-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{QString(), "Kept 3", "Kept 1", "Kept 2", "Kept 3"}));
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::analysedParseOfAChangedFileIsNotUsed()
{
    // The kept parse still holds the old file open: replacing the file by a rename, as saving does, must not
    // let the load read the old one.
    const QString file = path(QStringLiteral("changing.pdf"));
    const QString replacement = path(QStringLiteral("replacement.pdf"));
    QVERIFY(writeNumberedPdf(file, 3, QStringLiteral("Old")));
    QVERIFY(writeNumberedPdf(replacement, 5, QStringLiteral("New")));
    PdfComponent pdf;
    pdf.keepParsesForLoading(true);
    const int analysis = pdf.AnalyseFile(file, QString());
    QCOMPARE(pdf.GetAnalysisInfo(analysis, 9), QStringLiteral("3"));
    // Removing the file and renaming the replacement onto its path gives that path a different,
    // five-page file.
    QVERIFY(QFile::remove(file));
    QVERIFY(QFile::rename(replacement, file));

    QCOMPARE(pdf.LoadFromFile(file), 1);
    QCOMPARE(pdf.PageCount(), 5);
    const int loaded = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    QCOMPARE(pdf.MergeDocument(loaded), 1);
    const QString out = path(QStringLiteral("changing-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{QString(), "New 1", "New 2", "New 3", "New 4", "New 5"}));

    // Gone since it was analysed: the load fails as it would without the kept parse.
    const QString gone = path(QStringLiteral("gone.pdf"));
    QVERIFY(writeNumberedPdf(gone, 2));
    // The analysis of gone.pdf is left in place, so only the removed file can explain the failed
    // load.
    QVERIFY(pdf.AnalyseFile(gone, QString()) > 0);
    QVERIFY(QFile::remove(gone));
    QCOMPARE(pdf.LoadFromFile(gone), 0);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::CannotRead);
}

void TestDocuments::analysedParseNeedsTheSamePassword()
{
    const QString locked = path(QStringLiteral("kept-locked.pdf"));
    PdfSpec spec;
    spec.pages.resize(1);
    spec.pages[0].text = QStringLiteral("Secret");
    spec.userPassword = QStringLiteral("user");
    spec.ownerPassword = QStringLiteral("owner");
    QVERIFY(writePdf(locked, spec));
    PdfComponent pdf;
    pdf.keepParsesForLoading(true);
    // The analysis opened the file with "user", yet the load with "nope" is still refused.
    QVERIFY(pdf.AnalyseFile(locked, QStringLiteral("user")) > 0);
    pdf.SetAdvancePassword(QStringLiteral("nope"));
    QCOMPARE(pdf.LoadFromFile(locked), 2);
    QCOMPARE(pdf.LastErrorCode(), PdfErrorCode::NeedPassword);

    // The file is analysed again so the successful load has a kept parse it could take, made with
    // the same password as the load.
    QVERIFY(pdf.AnalyseFile(locked, QStringLiteral("user")) > 0);
    pdf.SetAdvancePassword(QStringLiteral("user"));
    QCOMPARE(pdf.LoadFromFile(locked), 1);
    QCOMPARE(pdf.PageCount(), 1);
}

void TestDocuments::removedSourcesStillGiveTheirPages()
{
    // A source may go once its pages are copied, encrypted or not: the copies read their data from its file.
    const QString locked = path(QStringLiteral("removed-locked.pdf"));
    PdfSpec spec;
    spec.pages.resize(2);
    spec.pages[0].text = QStringLiteral("Secret 1");
    spec.pages[1].text = QStringLiteral("Secret 2");
    spec.userPassword = QStringLiteral("user");
    spec.ownerPassword = QStringLiteral("owner");
    QVERIFY(writePdf(locked, spec));
    PdfComponent pdf;
    const int output = pdf.NewDocument();
    for (const QString& file : {locked, m_ten}) {
        // The password is set on every pass; the unencrypted ten-page file ignores it.
        pdf.SetAdvancePassword(QStringLiteral("user"));
        QCOMPARE(pdf.LoadFromFile(file), 1);
        const int source = pdf.SelectedDocument();
        QCOMPARE(pdf.SelectDocument(output), 1);
        // Copies page 2 then page 1 of each source into the output before that source is removed.
        QCOMPARE(pdf.CopyPageRanges(source, QStringLiteral("2-1")), 1);
        QCOMPARE(pdf.RemoveDocument(source), 1);
    }
    // A document that holds copied pages keeps its sources while it is itself copied from.
    const int second = pdf.NewDocument();
    // The new document gets its own blank page, then all five output pages: its blank page, Secret
    // 2, Secret 1, Page 2 and Page 1, hence the two blank pages at the start.
    QCOMPARE(pdf.MergeDocument(output), 1);
    QCOMPARE(pdf.RemoveDocument(output), 1);
    QCOMPARE(pdf.SelectDocument(second), 1);
    const QString out = path(QStringLiteral("removed-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QCOMPARE(allPageTexts(out), (QStringList{QString(), QString(), "Secret 2", "Secret 1", "Page 2", "Page 1"}));
    QVERIFY(qpdfCheckClean(out));
}

void TestDocuments::savedStreamsAreCompressed()
{
    const QString raw = path(QStringLiteral("raw.pdf"));
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(m_ten).constData());
        testsupport::writeQpdf(pdf, raw, [](QPDFWriter& writer) {
            // Turning off compression and decoding generalized filters leaves the content streams
            // unfiltered in raw.pdf, so any filter seen later comes from the component's save.
            writer.setCompressStreams(false);
            writer.setDecodeLevel(qpdf_dl_generalized);
        });
    }
    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(raw), 1);
    const QString out = path(QStringLiteral("compressed.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    QPDFObjectHandle firstPage = check.getAllPages().at(0);
    // Reads /Contents as a single stream and expects its filter to be FlateDecode.
    QVERIFY(firstPage.getKey("/Contents").getDict().getKey("/Filter").isNameAndEquals("/FlateDecode"));
    // Objects went into object streams.
    int compressedObjects = 0;
    for (const auto& [object, entry] : check.getXRefTable()) {
        // A type 2 cross-reference entry is an object stored inside an object stream.
        compressedObjects += entry.getType() == 2 ? 1 : 0;
    }
    QVERIFY(compressedObjects > 10);
    // The saved file must be smaller than the raw input and still keep all ten pages.
    QVERIFY(QFile(out).size() < QFile(raw).size());
    QCOMPARE(allPageTexts(out).size(), 10);
}

// Runs the tests under a QCoreApplication, with no GUI; the moc include is needed because the
// Q_OBJECT class is defined in this file.
QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
