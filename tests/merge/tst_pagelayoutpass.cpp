/*
 * Checks the page layout pass and its geometry helpers: the grid for each pages-per-sheet count,
 * several pages on a sheet, scaling to nine positions, turned and cropped pages, and settings that
 * must fail without touching the file. Each case writes a PDF whose pages are each filled with
 * their own colour and marked by a black corner square. It runs pageLayoutPass through PassRun and
 * renders the result at 72 dpi, so a pixel is a point. checkSpot then samples pixels to confirm
 * each source page landed, the right way up, in its expected rectangle, given in reader
 * coordinates with y down.
 */
#include "merge/pagelayoutgeometry.h"
#include "passfixture.h"
#include "support/pdffixtures.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <QTemporaryDir>
#include <QtTest>

using namespace passtest;
using namespace testsupport;

namespace {

// Colours far enough apart that near() tells each from the others and from white; page i uses
// colour i modulo nine.
const QList<QColor> pageColours = {
    QColor(230, 40, 40),  QColor(40, 180, 40),  QColor(40, 40, 230), QColor(230, 200, 40),  QColor(40, 200, 200),
    QColor(200, 40, 200), QColor(240, 130, 20), QColor(120, 60, 20), QColor(120, 120, 120),
};

// Pages filled with their own colour (page i with pageColours[i]), each with a black 20-point square in the
// top-left corner of what a reader sees, so that placement, scale and orientation all show in the pixels.
bool writeColouredPdf(const QString& path, const QList<QSizeF>& sizes)
{
    // Any exception while building or writing becomes false for the caller's QVERIFY.
    try {
        QPDF pdf;
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const QSizeF size = sizes.at(i);
            const QColor colour = pageColours.at(i % pageColours.size());
            // The stream fills the whole page with its colour, then fills a black 20-point square.
            // PDF's y axis points up, so on an 842-tall page the mark spans y 822 to 842, the
            // top-left corner a reader sees.
            const QString content = QStringLiteral("%1 %2 %3 rg 0 0 %4 %5 re f 0 g 0 %6 20 20 re f")
                                        .arg(colour.redF())
                                        .arg(colour.greenF())
                                        .arg(colour.blueF())
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(size.height() - 20);
            QPDFObjectHandle page = pdf.makeIndirectObject(
                QPDFObjectHandle::parse(QStringLiteral("<< /Type /Page /MediaBox [0 0 %1 %2] /Resources << >> >>")
                                            .arg(size.width())
                                            .arg(size.height())
                                            .toStdString()));
            page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content.toStdString()));
            pages.addPage(QPDFPageObjectHelper(page), false);
        }
        writeQpdf(pdf, path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool near(QRgb pixel, const QColor& colour)
{
    // A pixel matches when each of its channels differs by less than 12 from the colour.
    return qAbs(qRed(pixel) - colour.red()) < 12 && qAbs(qGreen(pixel) - colour.green()) < 12 &&
           qAbs(qBlue(pixel) - colour.blue()) < 12;
}

// Where a source page is expected: on which sheet (1-based), and its rectangle as a reader sees the sheet
// (points, origin top-left, y down).
struct Spot
{
    int sheet;
    QRectF rect;
};

// Checks a rendered sheet: the page's colour fills its rectangle, its corner mark sits in its top-left corner.
QString checkSpot(const QImage& image, const Spot& spot, const QColor& colour)
{
    const QRectF r = spot.rect;
    const QPoint centre(qRound(r.center().x()), qRound(r.center().y()));
    // Samples sit 3 points inside the edges, so rounding the rectangle to pixels cannot put them
    // off the page.
    const QPoint nearBottomRight(qRound(r.right() - 3), qRound(r.bottom() - 3));
    const QPoint mark(qRound(r.left() + 3), qRound(r.top() + 3));
    const QPoint besideMark(qRound(r.left() + r.width() / 2), qRound(r.top() + 3));
    // The colour at the centre and near the bottom right shows the page covers its rectangle down
    // to that corner.
    if (!near(image.pixel(centre), colour) || !near(image.pixel(nearBottomRight), colour))
        return QStringLiteral("colour missing at %1").arg(r.center().x());
    // A dark pixel near the top left shows the mark is there, so the page is neither turned nor
    // flipped. Even at a fifth the 20-point mark is 4 points wide and still covers that pixel.
    if (qGray(image.pixel(mark)) > 60)
        return QStringLiteral("corner mark not at the top left");
    // The page colour at the top middle shows the page begins at the rectangle's top rather than
    // lower down.
    if (!near(image.pixel(besideMark), colour))
        return QStringLiteral("the page does not reach its top edge");
    return {};
}

using Spots = QList<Spot>;

} // namespace

// Lets Spot, and so the Spots list, travel in a QtTest data column.
Q_DECLARE_METATYPE(Spot)

class TestPageLayoutPass : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void grid_data()
    {
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        // Each row gives count, order, columns and rows. Order 0 lays 2 or 3 side by side and
        // order 1 stacks them. 4, 6, 9 and 16 get the same grid either way (6 is two columns by
        // three rows). Counts with no layout (5, 1, 0) fall back to one by one.
        const int rows[][4] = {{2, 0, 2, 1},  {2, 1, 1, 2},  {3, 0, 3, 1}, {3, 1, 1, 3}, {4, 0, 2, 2},
                               {4, 1, 2, 2},  {6, 0, 2, 3},  {6, 1, 2, 3}, {9, 0, 3, 3}, {9, 1, 3, 3},
                               {16, 0, 4, 4}, {16, 1, 4, 4}, {5, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}};
        for (const auto& row : rows)
            QTest::addRow("%d per sheet, order %d", row[0], row[1]) << row[0] << row[1] << row[2] << row[3];
    }

    void grid()
    {
        QFETCH(int, perSheet);
        QFETCH(int, order);
        QFETCH(int, columns);
        QFETCH(int, rows);
        const SheetGrid grid = sheetGridFor(perSheet, static_cast<LayoutOrder>(order));
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.rows, rows);
    }

    void severalPagesPerSheet_data()
    {
        QTest::addColumn<QList<QSizeF>>("pages");
        QTest::addColumn<int>("perSheet");
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<QList<double>>("inches"); // left, top, right, bottom margins, gutter x, gutter y
        QTest::addColumn<QSizeF>("sheet");
        QTest::addColumn<Spots>("spots"); // one per source page, in order

        const QSizeF a4(595, 842);
        const QList<double> none = {0, 0, 0, 0, 0, 0};
        const QList<QSizeF> seven(7, a4);
        // Enlarged, the sheet grows to two by two A4 (1190 by 1684). Horizontal fills the top row
        // first and vertical the left column first, and sheet 2 gets pages 5 to 7.
        QTest::newRow("seven at four, horizontal")
            << seven << 4 << 0 << true << none << QSizeF(1190, 1684)
            << Spots{{1, {0, 0, 595, 842}}, {1, {595, 0, 595, 842}}, {1, {0, 842, 595, 842}}, {1, {595, 842, 595, 842}},
                     {2, {0, 0, 595, 842}}, {2, {595, 0, 595, 842}}, {2, {0, 842, 595, 842}}};
        QTest::newRow("seven at four, vertical")
            << seven << 4 << 1 << true << none << QSizeF(1190, 1684)
            << Spots{{1, {0, 0, 595, 842}}, {1, {0, 842, 595, 842}}, {1, {595, 0, 595, 842}}, {1, {595, 842, 595, 842}},
                     {2, {0, 0, 595, 842}}, {2, {0, 842, 595, 842}}, {2, {595, 0, 595, 842}}};
        QTest::newRow("two A4 side by side, enlarged")
            << QList<QSizeF>{a4, a4} << 2 << 0 << true << none << QSizeF(1190, 842)
            << Spots{{1, {0, 0, 595, 842}}, {1, {595, 0, 595, 842}}};
        // Reduced pages keep their proportions, centred in their cells.
        QTest::newRow("two A4 side by side, reduced")
            << QList<QSizeF>{a4, a4} << 2 << 0 << false << none << a4
            << Spots{{1, {0, 210.5, 297.5, 421}}, {1, {297.5, 210.5, 297.5, 421}}};
        // Not enlarged, the sheet stays A4. Side by side, cells are 297.5 by 842, so A4 shrinks to
        // 297.5 by 421 and sits (842 − 421) / 2 = 210.5 down. Stacked, cells are 595 by 421, so
        // the page shrinks to 297.5 wide and sits 148.75 in.
        QTest::newRow("two A4 stacked, reduced") << QList<QSizeF>{a4, a4} << 2 << 1 << false << none << a4
                                                 << Spots{{1, {148.75, 0, 297.5, 421}}, {1, {148.75, 421, 297.5, 421}}};
        QTest::newRow("three across") << QList<QSizeF>{a4, a4, a4} << 3 << 0 << true << none << QSizeF(1785, 842)
                                      << Spots{
                                             {1, {0, 0, 595, 842}}, {1, {595, 0, 595, 842}}, {1, {1190, 0, 595, 842}}};
        // Margins of 0.5, 1, 0.25 and 0.5 inch and a gutter of 0.25 inch between the rows.
        QTest::newRow("stacked with margins and gutter")
            << QList<QSizeF>{a4, a4} << 2 << 1 << true << QList<double>{0.5, 1, 0.25, 0.5, 2, 0.25} << QSizeF(649, 1810)
            << Spots{{1, {36, 72, 595, 842}}, {1, {36, 932, 595, 842}}};
        {
            // Half-inch margins and gutters leave cells of 243.5 by 367 points; A4 fits them 243.5 wide.
            const double cw = 243.5, ch = 367, h = 842 * cw / 595, dy = (ch - h) / 2;
            // Cell sizes come from (595 − 3 × 36) / 2 = 243.5 and (842 − 3 × 36) / 2 = 367. A4 at
            // 243.5 wide is about 344.6 tall, leaving a dy of about 11.2 above and below. Each
            // next cell starts one cell plus a 36-point gutter further on.
            QTest::newRow("reduced inside margins and gutters")
                << QList<QSizeF>{a4, a4, a4, a4} << 4 << 0 << false << QList<double>{0.5, 0.5, 0.5, 0.5, 0.5, 0.5} << a4
                << Spots{{1, {36, 36 + dy, cw, h}},
                         {1, {36 + cw + 36, 36 + dy, cw, h}},
                         {1, {36, 36 + ch + 36 + dy, cw, h}},
                         {1, {36 + cw + 36, 36 + ch + 36 + dy, cw, h}}};
        }
        // A page of another shape than the first keeps its shape inside its cell.
        QTest::newRow("landscape page beside a portrait one")
            << QList<QSizeF>{a4, QSizeF(842, 595)} << 2 << 0 << true << none << QSizeF(1190, 842)
            << Spots{{1, {0, 0, 595, 842}}, {1, {595, 210.3, 595, 420.7}}};
    }

    // A count that has no layout was asked for all the same: it is reported, and the pages stay as they were.
    void pagesPerSheetWithoutLayoutIsReported_data()
    {
        // sheetGridFor answers one by one for 0 and 5, yet the pass refuses these counts and names
        // the usable ones.
        QTest::addColumn<int>("perSheet");
        for (const int perSheet : {0, 5, 7, -2, 1000000})
            QTest::addRow("%d", perSheet) << perSheet;
    }

    void pagesPerSheetWithoutLayoutIsReported()
    {
        QFETCH(int, perSheet);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("unlaid.pdf"));
        QVERIFY(writeColouredPdf(run.filePath, {QSizeF(595, 842), QSizeF(595, 842), QSizeF(595, 842)}));
        run.options.layoutType = LayoutMode::SeveralPerSheet;
        run.options.pagesPerSheet = perSheet;
        const PassResult result = run.run(&pageLayoutPass);
        QCOMPARE(result.status, PassStatus::Failed);
        QCOMPARE(result.problem, QStringLiteral("The pages were not put several to a sheet: %1 pages per sheet has no "
                                                "layout (use 2, 3, 4, 6, 9 or 16)")
                                     .arg(perSheet));
        QCOMPARE(pageCount(run.filePath), 3);
    }

    void severalPagesPerSheet()
    {
        QFETCH(QList<QSizeF>, pages);
        QFETCH(int, perSheet);
        QFETCH(int, order);
        QFETCH(bool, enlarge);
        QFETCH(QList<double>, inches);
        QFETCH(QSizeF, sheet);
        QFETCH(Spots, spots);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writeColouredPdf(run.filePath, pages));
        run.options.layoutType = LayoutMode::SeveralPerSheet;
        run.options.pagesPerSheet = perSheet;
        run.options.layoutOrder = static_cast<LayoutOrder>(order);
        run.options.enlargeSheet = enlarge;
        run.options.leftMargin = inches.at(0);
        run.options.topMargin = inches.at(1);
        run.options.rightMargin = inches.at(2);
        run.options.bottomMargin = inches.at(3);
        run.options.gutterX = inches.at(4);
        run.options.gutterY = inches.at(5);
        const PassResult result = run.run(&pageLayoutPass);
        QVERIFY2(result.status == PassStatus::Changed, qPrintable(result.problem));

        // The number of sheets is the highest sheet any spot names.
        int sheets = 0;
        for (const Spot& spot : spots)
            sheets = std::max(sheets, spot.sheet);
        QCOMPARE(pageCount(run.filePath), sheets);
        QString check;
        QVERIFY2(qpdfCheckClean(run.filePath, &check), qPrintable(check));
        QList<QImage> images;
        for (int i = 1; i <= sheets; ++i) {
            // Each rendered image is the sheet's size in points, rounded to whole pixels.
            images.append(renderPage(run.filePath, i, 72));
            QCOMPARE(images.last().size(), sheet.toSize());
        }
        for (qsizetype i = 0; i < spots.size(); ++i) {
            // Source page i is checked against colour i; no row has more than seven pages, so no
            // colour repeats.
            const QString problem = checkSpot(images.at(spots.at(i).sheet - 1), spots.at(i), pageColours.at(i));
            QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("page %1: %2").arg(i + 1).arg(problem)));
        }
        // The cell that no page was left for stays white: bottom right in either order.
        if (perSheet == 4 && pages.size() == 7)
            QCOMPARE(QColor(images.at(1).pixel(892, 1263)), QColor(Qt::white));
    }

    void scaledAtNinePositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("percent");
        QTest::addColumn<QList<double>>("inches"); // left, top, right, bottom margins
        QTest::addColumn<QPointF>("topLeft");      // of the scaled A4 page, as a reader sees it
        const QList<double> none = {0, 0, 0, 0};
        // At 50% an A4 page is 297.5 by 421, which is also the space left beside it, so w and h
        // are the full travel. Positions 1 to 6 run top then middle; 7 is bottom centre, 8 bottom
        // left and 9 bottom right.
        const double w = 297.5, h = 421;
        QTest::newRow("1 top left") << 1 << 50 << none << QPointF(0, 0);
        QTest::newRow("2 top centre") << 2 << 50 << none << QPointF(w / 2, 0);
        QTest::newRow("3 top right") << 3 << 50 << none << QPointF(w, 0);
        QTest::newRow("4 middle left") << 4 << 50 << none << QPointF(0, h / 2);
        QTest::newRow("5 centre") << 5 << 50 << none << QPointF(w / 2, h / 2);
        QTest::newRow("6 middle right") << 6 << 50 << none << QPointF(w, h / 2);
        QTest::newRow("7 bottom centre") << 7 << 50 << none << QPointF(w / 2, h);
        QTest::newRow("8 bottom left") << 8 << 50 << none << QPointF(0, h);
        QTest::newRow("9 bottom right") << 9 << 50 << none << QPointF(w, h);
        QTest::newRow("unknown is the centre") << 0 << 50 << none << QPointF(w / 2, h / 2);
        // Margins of 1 inch left, 0.5 top, 0.25 right, 0.75 bottom: the grid lies inside them.
        const QList<double> margins = {1, 0.5, 0.25, 0.75};
        QTest::newRow("1 inside margins") << 1 << 50 << margins << QPointF(72, 36);
        QTest::newRow("5 inside margins")
            << 5 << 50 << margins << QPointF(72 + (595 - 72 - 18 - w) / 2, 36 + (842 - 36 - 54 - h) / 2);
        QTest::newRow("9 inside margins") << 9 << 50 << margins << QPointF(595 - 18 - w, 842 - 54 - h);
        QTest::newRow("full size shifted by margins") << 1 << 100 << margins << QPointF(72, 36);
        QTest::newRow("a fifth") << 3 << 20 << none << QPointF(595 - 119, 0);
    }

    void scaledAtNinePositions()
    {
        QFETCH(int, position);
        QFETCH(int, percent);
        QFETCH(QList<double>, inches);
        QFETCH(QPointF, topLeft);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        // The second page is landscape: each page is scaled from its own size.
        QVERIFY(writeColouredPdf(run.filePath, {QSizeF(595, 842), QSizeF(842, 595)}));
        run.options.layoutType = LayoutMode::Scaling;
        run.options.scalePercent = percent;
        run.options.scalePosition = position;
        run.options.leftMargin = inches.at(0);
        run.options.topMargin = inches.at(1);
        run.options.rightMargin = inches.at(2);
        run.options.bottomMargin = inches.at(3);
        const PassResult result = run.run(&pageLayoutPass);
        QVERIFY2(result.status == PassStatus::Changed, qPrintable(result.problem));
        QCOMPARE(pageCount(run.filePath), 2);

        const QImage image = renderPage(run.filePath, 1, 72);
        QCOMPARE(image.size(), QSize(595, 842));
        const double f = percent / 100.0;
        const QRectF rect(topLeft, QSizeF(595 * f, 842 * f));
        // The rectangle is clipped to the sheet, because at full size with margins the page runs
        // past the right and bottom edges.
        const QString problem = checkSpot(image, {1, rect & QRectF(0, 0, 595, 842)}, pageColours.at(0));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Nothing of the page at its old size is left around the scaled one.
        const QPointF outside[] = {{rect.left() - 4, rect.center().y()},
                                   {rect.right() + 4, rect.center().y()},
                                   {rect.center().x(), rect.top() - 4},
                                   {rect.center().x(), rect.bottom() + 4}};
        // Points four beyond each edge must be white wherever they are still on the sheet.
        for (const QPointF& point : outside) {
            if (QRectF(0, 0, 595, 842).contains(point))
                QCOMPARE(QColor(image.pixel(point.toPoint())), QColor(Qt::white));
        }
        // The landscape page keeps its size and gets the same treatment.
        const QImage second = renderPage(run.filePath, 2, 72);
        QCOMPARE(second.size(), QSize(842, 595));
        // The landscape page's expected place comes from placeScaledPage itself, so this half
        // checks that the pass agrees with that function.
        const Placement placed = placeScaledPage(position, QSizeF(842, 595), f, marginsInPoints(run.options));
        // placed.top counts upward from the bottom, as PDF does, so 595 minus it gives the
        // distance down from the top.
        const QRectF secondRect(placed.left, 595 - placed.top, placed.width, placed.height);
        const QString secondProblem = checkSpot(second, {2, secondRect & QRectF(0, 0, 842, 595)}, pageColours.at(1));
        QVERIFY2(secondProblem.isEmpty(), qPrintable(secondProblem));
    }

    void turnedAndCroppedPagesAreScaledAsShown()
    {
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writePdf(run.filePath, {{pageSpec(QStringLiteral("Turned"), 595, 842, 90),
                                         pageSpec(QStringLiteral("Cropped"), 595, 842, 0, QRectF(100, 100, 300, 200))},
                                        {},
                                        {},
                                        {}}));
        run.options.layoutType = LayoutMode::Scaling;
        run.options.scalePercent = 50;
        run.options.scalePosition = 1;
        QCOMPARE(run.run(&pageLayoutPass).status, PassStatus::Changed);
        // Scaling keeps each page's shown size: the turned page stays 842 by 595 and the cropped
        // one keeps its crop's 300 by 200.
        QCOMPARE(renderPage(run.filePath, 1, 72).size(), QSize(842, 595));
        QCOMPARE(renderPage(run.filePath, 2, 72).size(), QSize(300, 200));
        QCOMPARE(pageText(run.filePath, 1), QStringLiteral("Turned"));
    }

    void unusableLayoutsFailAndLeaveTheFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("named");
        // Type 1 rows fail while putting pages several to a sheet and type 2 rows while scaling.
        // 4.5-inch side margins are 324 points each, 648 in all, more than A4's 595.
        QTest::newRow("margins wider than the page") << 1 << false << 100 << 4.5 << "not put several";
        QTest::newRow("negative margin") << 1 << true << 100 << -0.5 << "not put several";
        QTest::newRow("scaled to nothing") << 2 << true << 0 << 0.0 << "0%";
        QTest::newRow("negative margin when scaling") << 2 << true << 50 << -1.0 << "negative";
    }

    void unusableLayoutsFailAndLeaveTheFile()
    {
        QFETCH(int, type);
        QFETCH(bool, enlarge);
        QFETCH(int, percent);
        QFETCH(double, margin);
        QFETCH(QString, named);
        PassRun run;
        run.filePath = m_dir.filePath(QStringLiteral("merged.pdf"));
        QVERIFY(writeColouredPdf(run.filePath, {QSizeF(595, 842), QSizeF(595, 842)}));
        run.options.layoutType = static_cast<LayoutMode>(type);
        // Two per sheet is set in every row, so the several-per-sheet rows fail on their margins,
        // not on the count.
        run.options.pagesPerSheet = 2;
        run.options.enlargeSheet = enlarge;
        run.options.scalePercent = percent;
        run.options.leftMargin = margin;
        run.options.rightMargin = margin;
        // The digests before and after must match: a failed layout leaves the file byte for byte
        // as written.
        const QByteArray digest = fileDigest(run.filePath);
        const PassResult result = run.run(&pageLayoutPass);
        QCOMPARE(result.status, PassStatus::Failed);
        QVERIFY2(result.problem.contains(named), qPrintable(result.problem));
        QCOMPARE(fileDigest(run.filePath), digest);
    }

private:
    // One directory serves every test; tests reuse names such as merged.pdf and write each file
    // afresh.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestPageLayoutPass)
#include "tst_pagelayoutpass.moc"
