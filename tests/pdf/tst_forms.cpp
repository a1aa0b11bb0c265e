/*
 * Checks that PdfComponent keeps form fields apart and correctly drawn when pages of several form
 * PDFs are copied or merged into one new document. initTestCase writes three form files into a
 * temporary folder that every test reads. fieldNames loads those files as separate documents,
 * copies the page ranges a data row lists into a new document, removes that document's first page
 * and saves it. The saved file is then read back through the support helpers and qpdf to check its
 * field names, that no annotation is shared, that qpdf finds it clean, and how many top-level
 * fields it has. eachInputKeepsItsLook merges two forms and compares the rendered pages with the
 * sources.
 */
#include "pdf/pdfcomponent.h"
#include "support/formfixtures.h"
#include "support/pagefixtures.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Keeps the part of each formFields entry before its first '=', so an entry "a=b" gives "a"; an
// entry without '=' is kept whole.
QStringList namesInFile(const QString& path)
{
    QStringList names;
    for (const QString& field : formFields(path)) {
        names.append(field.section(QLatin1Char('='), 0, 0));
    }
    return names;
}

// With no `from`, the names come back unchanged; otherwise every occurrence of `from` in each name
// is replaced, so "form.p2.name" with from "form." and to "form+1." becomes "form+1.p2.name".
QStringList namesOf(const QList<FieldSpec>& fields, const QString& from = {}, const QString& to = {})
{
    QStringList names;
    for (const FieldSpec& field : fields) {
        names.append(from.isEmpty() ? field.name : QString(field.name).replace(from, to));
    }
    return names;
}

// Dark pixels of the page image inside a field's rectangle (points, from the page's lower left).
int inkIn(const QImage& page, const QRectF& rect, double pageHeight, double dpi)
{
    // At 72 dpi the scale is 1 and one pixel is one point.
    const double scale = dpi / 72.0;
    // Flips PDF's upward y into image rows: rect (100, 600, 200, 24) on a page 841.89 high starts
    // at row int(841.89 - 600 - 24) = 217 and column 100, 200 by 24 pixels.
    const QRect area(int(rect.x() * scale), int((pageHeight - rect.y() - rect.height()) * scale),
                     int(rect.width() * scale), int(rect.height() * scale));
    int ink = 0;
    // QRect's bottom() is top + height - 1, so the inclusive loops visit exactly width × height
    // pixels.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // A pixel counts as ink when its grey level is below 128, the darker half.
            ink += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return ink;
}

// Uses the same point-to-pixel mapping as inkIn, so crops of one rectangle from two equally sized
// pages have equal sizes and can be compared pixel for pixel.
QImage crop(const QImage& page, const QRectF& rect, double pageHeight, double dpi)
{
    const double scale = dpi / 72.0;
    return page.copy(int(rect.x() * scale), int((pageHeight - rect.y() - rect.height()) * scale),
                     int(rect.width() * scale), int(rect.height() * scale));
}

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldNames_data();
    void fieldNames();
    void eachInputKeepsItsLook();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Holds the three files initTestCase writes, which every data row of fieldNames reads again.
    QTemporaryDir m_dir;
};

void TestForms::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // "paged" has three pages of fields under the top field "form", and "other" has one page under
    // "other". "clash" has one text field named "form.x", so its top field has the same name as
    // paged's.
    QVERIFY(writeFieldsPdf(path(QStringLiteral("paged.pdf")), 3, pagedFields(3, QStringLiteral("form")), false));
    QVERIFY(writeFieldsPdf(path(QStringLiteral("other.pdf")), 1, pagedFields(1, QStringLiteral("other")), false));
    QVERIFY(writeFieldsPdf(
        path(QStringLiteral("clash.pdf")), 1,
        {{1, QStringLiteral("form.x"), FieldSpec::Kind::Text, QStringLiteral("x"), QRectF(100, 600, 200, 24), true}},
        false));
}

// Each step takes pages of one loaded file: "paged" (a three-page form under one top field
// "form"), "paged again" (the same file loaded a second time), "other" (a form of its own names),
// "clash" (another form whose top field is also "form").
void TestForms::fieldNames_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");
    // The number of entries expected in the saved file's /AcroForm /Fields array.
    QTest::addColumn<int>("topFields");

    const QStringList paged = namesOf(pagedFields(3, QStringLiteral("form")));
    // The names a second copy of the paged form must get: each "form." prefix becomes "form+1.".
    const QStringList pagedAgain =
        namesOf(pagedFields(3, QStringLiteral("form")), QStringLiteral("form."), QStringLiteral("form+1."));
    const QStringList other = namesOf(pagedFields(1, QStringLiteral("other")));
    // The rows assume two fields per page of the paged form, so these slices are the names on
    // pages 1 and 2.
    const QStringList firstPage = paged.mid(0, 2);
    const QStringList secondPage = paged.mid(2, 2);

    QTest::newRow("one form whole") << QStringList{"paged:1-3"} << paged << 1;
    QTest::newRow("its pages out of order") << QStringList{"paged:3,1,2"} << paged << 1;
    // Pages of one document copied in separate steps keep their names, but the second copy of
    // other's page 1 is renamed "other+1.", which gives three top fields: form, other and other+1.
    QTest::newRow("mixed with another form")
        << QStringList{"paged:1", "other:1", "paged:2", "other:1", "paged:3"}
        << paged + other +
               (QStringList{} << namesOf(pagedFields(1, QStringLiteral("other")), QStringLiteral("other."),
                                         QStringLiteral("other+1.")))
        << 3;
    QTest::newRow("the same file added twice")
        << QStringList{"paged:1-3", "paged again:1-3"} << paged + pagedAgain << 2;
    // Taking the same loaded document twice must rename the second copy exactly as a second load
    // of the file does.
    QTest::newRow("the same document taken twice") << QStringList{"paged:1-3", "paged:1-3"} << paged + pagedAgain << 2;
    QTest::newRow("one page taken twice")
        << QStringList{"paged:1-2", "paged:2"}
        << firstPage + secondPage + QStringList{"form+1.p2.name", "form+1.p2.tick"} << 2;
    // Clash's "form.x" meets the top field "form" already copied from paged, so it is expected as
    // "form+1.x".
    QTest::newRow("two forms whose names clash")
        << QStringList{"paged:1", "clash:1"} << firstPage + QStringList{"form+1.x"} << 2;
}

void TestForms::fieldNames()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(int, topFields);

    PdfComponent pdf;
    QMap<QString, int> documents;
    const QList<std::pair<QString, QString>> files{{QStringLiteral("paged"), QStringLiteral("paged.pdf")},
                                                   {QStringLiteral("paged again"), QStringLiteral("paged.pdf")},
                                                   {QStringLiteral("other"), QStringLiteral("other.pdf")},
                                                   {QStringLiteral("clash"), QStringLiteral("clash.pdf")}};
    // Each load selects the loaded document, so SelectedDocument gives its handle. "paged again"
    // loads paged.pdf a second time to get a separate document.
    for (const auto& [name, file] : files) {
        QCOMPARE(pdf.LoadFromFile(path(file)), 1);
        documents[name] = pdf.SelectedDocument();
    }
    QVERIFY(pdf.NewDocument() > 0);
    for (const QString& step : steps) {
        // A step such as "paged:3,1,2" looks up the handle stored for "paged" and passes "3,1,2"
        // as the page ranges to copy.
        QCOMPARE(pdf.CopyPageRanges(documents.value(step.section(QLatin1Char(':'), 0, 0)),
                                    step.section(QLatin1Char(':'), 1)),
                 1);
    }
    // The new document starts with one page, as the corpus test in tst_images shows; deleting it
    // here leaves only the copied pages.
    QVERIFY(pdf.DeletePages(1, 1) > 0);
    const QString out = path(QStringLiteral("names-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);

    // Only the expected list is sorted, so the names read back from the file are compared in the
    // order namesInFile returns them.
    expected.sort();
    QCOMPARE(namesInFile(out), expected);
    QVERIFY(!annotationsShared(out));
    QVERIFY(qpdfCheckClean(out));
    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    // Each distinct top-level name, renamed ones included, must be one entry of /Fields.
    QCOMPARE(check.getRoot().getKey("/AcroForm").getKey("/Fields").getArrayNItems(), topFields);
}

// A form whose reader is asked to draw its fields, merged with one that draws its own: afterwards
// no reader redraws anything, the second form looks exactly as before, and the first shows its
// values as a reader drawing it would.
void TestForms::eachInputKeepsItsLook()
{
    const QRectF name(100, 600, 200, 24);
    const QRectF notes(100, 520, 200, 40);
    const QRectF tick(100, 480, 20, 20);
    // Builds the same three fields under a given top name; `drawn` is passed on to writeFieldsPdf
    // for every field.
    const auto fields = [&](const QString& top, bool drawn) {
        return QList<FieldSpec>{
            {1, top + QStringLiteral(".name"), FieldSpec::Kind::Text, QStringLiteral("Ann"), name, drawn},
            {1, top + QStringLiteral(".notes"), FieldSpec::Kind::MultiLine, QStringLiteral("first line\nsecond"), notes,
             drawn},
            {1, top + QStringLiteral(".tick"), FieldSpec::Kind::CheckBox, QStringLiteral("Yes"), tick, drawn}};
    };
    const QString needs = path(QStringLiteral("needs.pdf"));
    const QString drawn = path(QStringLiteral("drawn.pdf"));
    // Only the "needs" file is written with the last flag set, and its fields are not drawn; the
    // "drawn" file carries drawn fields and no flag.
    QVERIFY(writeFieldsPdf(needs, 1, fields(QStringLiteral("needs"), false), true));
    QVERIFY(writeFieldsPdf(drawn, 1, fields(QStringLiteral("drawn"), true), false));

    PdfComponent pdf;
    QCOMPARE(pdf.LoadFromFile(needs), 1);
    const int needsDoc = pdf.SelectedDocument();
    QCOMPARE(pdf.LoadFromFile(drawn), 1);
    const int drawnDoc = pdf.SelectedDocument();
    QVERIFY(pdf.NewDocument() > 0);
    // Needs is merged first, so after the blank first page is deleted it is page 1 of the output
    // and drawn is page 2.
    QCOMPARE(pdf.MergeDocument(needsDoc), 1);
    QCOMPARE(pdf.MergeDocument(drawnDoc), 1);
    QVERIFY(pdf.DeletePages(1, 1) > 0);
    const QString out = path(QStringLiteral("looks-out.pdf"));
    QCOMPARE(pdf.SaveToFile(out), 1);
    QVERIFY(qpdfCheckClean(out));

    QPDF check;
    check.processFile(QFile::encodeName(out).constData());
    QPDFObjectHandle flag = check.getRoot().getKey("/AcroForm").getKey("/NeedAppearances");
    // A missing key gives a value that is not a boolean and passes, as does an explicit false.
    QVERIFY(!flag.isBool() || !flag.getBoolValue());

    const double dpi = 72;
    // The page height in points, used to flip PDF's upward y into image rows.
    const double height = 841.89;
    const QImage drawnBefore = renderPage(drawn, 1, dpi);
    const QImage drawnAfter = renderPage(out, 2, dpi);
    const QImage needsBefore = renderPage(needs, 1, dpi); // poppler draws these fields itself
    const QImage needsAfter = renderPage(out, 1, dpi);
    QVERIFY(!drawnBefore.isNull() && !drawnAfter.isNull() && !needsBefore.isNull() && !needsAfter.isNull());
    for (const QRectF& field : {name, notes, tick}) {
        // Exact equality of the crops: the drawn form's fields must render to the same pixels
        // after the merge.
        QCOMPARE(crop(drawnAfter, field, height, dpi), crop(drawnBefore, field, height, dpi));
        QVERIFY(inkIn(needsAfter, field, height, dpi) > 0);
    }
    // Poppler draws the text fields itself, as asked; the check box it shows in the state stored
    // with it, which contradicts the value. The merged one shows the value.
    QVERIFY(inkIn(needsBefore, name, height, dpi) > 0);
    QVERIFY(inkIn(needsBefore, notes, height, dpi) > 0);
    // Before merging, the check box area shows no dark pixels at all, whereas after merging inkIn
    // above finds some.
    QCOMPARE(inkIn(needsBefore, tick, height, dpi), 0);
    // Both lines of the multi-line field show, one above the other.
    const QRectF upper(notes.x(), notes.y() + notes.height() / 2, notes.width(), notes.height() / 2);
    const QRectF lower(notes.x(), notes.y(), notes.width(), notes.height() / 2);
    QVERIFY(inkIn(needsAfter, upper, height, dpi) > 0);
    QVERIFY(inkIn(needsAfter, lower, height, dpi) > 0);
    QCOMPARE(namesInFile(out),
             (QStringList{"drawn.name", "drawn.notes", "drawn.tick", "needs.name", "needs.notes", "needs.tick"}));
}

// QTEST_GUILESS_MAIN provides main(). The moc include below is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestForms)
#include "tst_forms.moc"
