/*
 * Tests the layout sketch both through the geometry it computes (cellRects, frameRect) and through
 * the pixels it paints. Each test fills in MergeOptions and sizes a LayoutSketch. It then either
 * reads the widget's rectangles or grabs it with render and compares colours at chosen points. The
 * helpers crop a cell without its outline or find the bounding box of everything drawn.
 */
#include "app/layoutsketch.h"
#include "options/mergeoptions.h"

#include <QImage>
#include <QtTest>

namespace {

// The expected pixel colours: kRed for cell and frame lines, kGrey where the frame shows through a
// gutter, and kWhite for the empty sheet.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kGrey = qRgb(192, 192, 192);
const QRgb kWhite = qRgb(255, 255, 255);

// The grab is converted to RGB32 so that pixel() returns values comparable with the qRgb
// constants. The widget is never shown; grab renders it anyway.
QImage render(const MergeOptions& options, QSize size = QSize(200, 200))
{
    LayoutSketch preview;
    preview.setFixedSize(size);
    preview.setLayoutOptions(options);
    return preview.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the sketch draws inside a cell, its outline left out.
QImage cellContent(const QImage& image, const QRect& cell)
{
    // Three pixels are trimmed from each side; for example, the 100 x 100 cell at (100, 0) becomes
    // the 94 x 94 area at (103, 3).
    return image.copy(cell.adjusted(3, 3, -3, -3));
}

// The smallest rectangle holding every pixel that is not white, the widget's own outline left out.
QRect drawnArea(const QImage& image)
{
    // The outermost row and column on each side are skipped. Uniting 1 x 1 rectangles grows area
    // to the bounding box, and a null QRect comes back when nothing else is drawn.
    QRect area;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x) {
            if (image.pixel(x, y) != kWhite)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

// Each _data slot feeds rows to the slot of the same name, which reads them with QFETCH.
class TestLayoutSketch : public QObject
{
    Q_OBJECT
private slots:
    void cellsInFillOrder_data();
    void cellsInFillOrder();
    void numbersFollowTheOrder();
    void noLayoutShowsOneCell();
    void marginsAndGutters_data();
    void marginsAndGutters();
    void scaledPageAtItsPosition_data();
    void scaledPageAtItsPosition();
    void redrawnOnChange();
};

// The order is cast straight to LayoutOrder: 1 fills downward first and 0 across first. Six cells
// on 200 pixels give rows 200 / 3 ≈ 66.7 high, so the expected tops 0, 66 and 133 and height 66
// stay within the one-pixel tolerance the test allows.
void TestLayoutSketch::cellsInFillOrder_data()
{
    QTest::addColumn<int>("perSheet");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<QRect>>("cells");
    QTest::newRow("4, vertical") << 4 << 1
                                 << QList<QRect>{
                                        {0, 0, 100, 100}, {0, 100, 100, 100}, {100, 0, 100, 100}, {100, 100, 100, 100}};
    QTest::newRow("4, horizontal")
        << 4 << 0 << QList<QRect>{{0, 0, 100, 100}, {100, 0, 100, 100}, {0, 100, 100, 100}, {100, 100, 100, 100}};
    QTest::newRow("2, horizontal") << 2 << 0 << QList<QRect>{{0, 0, 100, 200}, {100, 0, 100, 200}};
    QTest::newRow("2, vertical") << 2 << 1 << QList<QRect>{{0, 0, 200, 100}, {0, 100, 200, 100}};
    QTest::newRow("6, horizontal") << 6 << 0
                                   << QList<QRect>{{0, 0, 100, 66},    {100, 0, 100, 66}, {0, 66, 100, 66},
                                                   {100, 66, 100, 66}, {0, 133, 100, 66}, {100, 133, 100, 66}};
}

void TestLayoutSketch::cellsInFillOrder()
{
    QFETCH(int, perSheet);
    QFETCH(int, order);
    QFETCH(QList<QRect>, cells);
    MergeOptions options;
    options.layoutType = LayoutMode::SeveralPerSheet;
    options.pagesPerSheet = perSheet;
    options.layoutOrder = static_cast<LayoutOrder>(order);
    LayoutSketch preview;
    preview.setFixedSize(200, 200);
    preview.setLayoutOptions(options);
    // Geometry first: each cell may differ from the table by less than one pixel in position and
    // in size, which allows for fractional rows.
    const QList<QRectF> shown = preview.cellRects();
    QCOMPARE(shown.size(), cells.size());
    for (int i = 0; i < cells.size(); ++i) {
        QVERIFY2(qAbs(shown[i].left() - cells[i].left()) < 1 && qAbs(shown[i].top() - cells[i].top()) < 1 &&
                     qAbs(shown[i].width() - cells[i].width()) < 1 && qAbs(shown[i].height() - cells[i].height()) < 1,
                 qPrintable(QStringLiteral("cell %1").arg(i + 1)));
    }
    // By pixels: white inside every cell, red on the line between neighbours.
    const QImage image = render(options);
    for (const QRect& cell : cells) {
        // (the number sits at the centre)
        QCOMPARE(image.pixel(cell.left() + cell.width() / 4, cell.top() + cell.height() / 4), kWhite);
        // Four pixels in from the top-left corner, just past the outline, must be white as well.
        QCOMPARE(image.pixel(cell.left() + 4, cell.top() + 4), kWhite);
        // Only inner edges are probed, since a cell at x 0 or y 0 lies on the widget border.
        if (cell.left() > 0)
            QCOMPARE(image.pixel(cell.left(), cell.center().y()), kRed);
        if (cell.top() > 0)
            QCOMPARE(image.pixel(cell.center().x() + 20, cell.top()), kRed);
    }
}

// Cropped cell contents are compared between the two orders instead of reading digits. With four
// cells, the top-left and bottom-right look the same either way, while the top-right and
// bottom-left swap.
void TestLayoutSketch::numbersFollowTheOrder()
{
    MergeOptions options;
    options.layoutType = LayoutMode::SeveralPerSheet;
    options.pagesPerSheet = 4;
    options.layoutOrder = LayoutOrder::Vertical;
    const QImage vertical = render(options);
    options.layoutOrder = LayoutOrder::Horizontal;
    const QImage horizontal = render(options);
    const QRect topLeft(0, 0, 100, 100), bottomLeft(0, 100, 100, 100), topRight(100, 0, 100, 100),
        bottomRight(100, 100, 100, 100);
    // Going down first, 2 is below 1 and 3 at the top right; going across they swap.
    QCOMPARE(cellContent(vertical, bottomLeft), cellContent(horizontal, topRight));
    QCOMPARE(cellContent(vertical, topRight), cellContent(horizontal, bottomLeft));
    QCOMPARE(cellContent(vertical, topLeft), cellContent(horizontal, topLeft));
    QCOMPARE(cellContent(vertical, bottomRight), cellContent(horizontal, bottomRight));
    // These inequalities make sure the cells differ at all, so four equal blank cells cannot pass
    // the comparisons above.
    QVERIFY(cellContent(vertical, topLeft) != cellContent(vertical, bottomLeft));
    QVERIFY(cellContent(vertical, bottomLeft) != cellContent(vertical, topRight));
    // Each number is written just left of and above the cell's centre.
    const QRect nearCentre(45, 40, 20, 20);
    bool dark = false;
    for (int y = nearCentre.top(); y <= nearCentre.bottom(); ++y) {
        for (int x = nearCentre.left(); x <= nearCentre.right(); ++x)
            dark = dark || qGray(vertical.pixel(x, y)) < 128;
    }
    QVERIFY(dark);
}

// pagesPerSheet is set to 9 to show that it is ignored when layoutType is None. The result is one
// cell, drawn exactly like SeveralPerSheet with one page and unlike nine per sheet.
void TestLayoutSketch::noLayoutShowsOneCell()
{
    MergeOptions options;
    options.layoutType = LayoutMode::None;
    options.pagesPerSheet = 9;
    options.layoutOrder = LayoutOrder::Horizontal;
    LayoutSketch preview;
    preview.setFixedSize(200, 200);
    preview.setLayoutOptions(options);
    QCOMPARE(preview.cellRects().size(), 1);
    const QImage none = render(options);
    options.layoutType = LayoutMode::SeveralPerSheet;
    options.pagesPerSheet = 1;
    QCOMPARE(none, render(options));
    options.pagesPerSheet = 9;
    QVERIFY(none != render(options));
}

// Margins and gutters are given in inches. For example, a half-inch left margin moves the frame to
// x 10 and leaves 190 pixels, so each of the two columns is 95 wide. A one-inch gutter (20 across,
// 30 down) leaves cells of (200 - 20) / 2 = 90 by (300 - 30) / 2 = 135, while the frame keeps the
// whole sheet.
void TestLayoutSketch::marginsAndGutters_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("gutter");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("firstCell");
    // 200 x 300 pixels: an inch is 20 pixels across and 30 down.
    QTest::newRow("none") << 0.0 << 0.0 << 0.0 << QRect(0, 0, 200, 300) << QRect(0, 0, 100, 150);
    QTest::newRow("half inch left") << 0.5 << 0.0 << 0.0 << QRect(10, 0, 190, 300) << QRect(10, 0, 95, 150);
    QTest::newRow("inch and a half left") << 1.5 << 0.0 << 0.0 << QRect(30, 0, 170, 300) << QRect(30, 0, 85, 150);
    QTest::newRow("one inch top") << 0.0 << 1.0 << 0.0 << QRect(0, 30, 200, 270) << QRect(0, 30, 100, 135);
    QTest::newRow("one inch gutter") << 0.0 << 0.0 << 1.0 << QRect(0, 0, 200, 300) << QRect(0, 0, 90, 135);
}

// gutterX and gutterY get the same value, so one table column drives both directions.
void TestLayoutSketch::marginsAndGutters()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, gutter);
    QFETCH(QRect, frame);
    QFETCH(QRect, firstCell);
    MergeOptions options;
    options.layoutType = LayoutMode::SeveralPerSheet;
    options.pagesPerSheet = 4;
    options.leftMargin = left;
    options.topMargin = top;
    options.gutterX = gutter;
    options.gutterY = gutter;
    LayoutSketch preview;
    preview.setFixedSize(200, 300);
    preview.setLayoutOptions(options);
    // Exact comparisons work here because every expected value in the table is a whole pixel.
    QCOMPARE(preview.frameRect(), QRectF(frame));
    QCOMPARE(preview.cellRects().first(), QRectF(firstCell));

    const QImage image = render(options, QSize(200, 300));
    const int midY = firstCell.center().y();
    // Requiring frame.left() > 2 keeps the probe two pixels left of the frame inside the widget;
    // with no left margin there is no sheet outside the frame to look at.
    if (frame.left() > 2) {
        QCOMPARE(image.pixel(frame.left() - 2, midY), kWhite); // the sheet outside the margin
        QCOMPARE(image.pixel(frame.left(), midY), kRed);
    }
    QCOMPARE(image.pixel(firstCell.left() + firstCell.width() / 4, midY - firstCell.height() / 4), kWhite);
    if (gutter > 0)
        QCOMPARE(image.pixel(firstCell.right() + 10, midY), kGrey); // the frame shows between the cells
}

// Fifty percent of the 200-pixel sheet gives a 100 x 100 page inside the 160 pixels between
// margins. Its left edge is therefore 20 at the left, 20 + (160 - 100) / 2 = 50 at the centre and
// 180 - 100 = 80 at the right, and likewise for the top. In this numbering 8 is bottom left and 7
// bottom centre.
void TestLayoutSketch::scaledPageAtItsPosition_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("page");
    // 200 x 200 pixels, margins of one inch (20 pixels) all round, the page at half size (100 x 100).
    QTest::newRow("1 top left") << 1 << QRect(20, 20, 100, 100);
    QTest::newRow("2 top centre") << 2 << QRect(50, 20, 100, 100);
    QTest::newRow("3 top right") << 3 << QRect(80, 20, 100, 100);
    QTest::newRow("4 middle left") << 4 << QRect(20, 50, 100, 100);
    QTest::newRow("5 centre") << 5 << QRect(50, 50, 100, 100);
    QTest::newRow("6 middle right") << 6 << QRect(80, 50, 100, 100);
    QTest::newRow("8 bottom left") << 8 << QRect(20, 80, 100, 100);
    QTest::newRow("7 bottom centre") << 7 << QRect(50, 80, 100, 100);
    QTest::newRow("9 bottom right") << 9 << QRect(80, 80, 100, 100);
    QTest::newRow("0 as the centre") << 0 << QRect(50, 50, 100, 100);
}

// The drawn area may be off by one pixel on any edge to allow for rounding.
void TestLayoutSketch::scaledPageAtItsPosition()
{
    QFETCH(int, position);
    QFETCH(QRect, page);
    MergeOptions options;
    options.layoutType = LayoutMode::Scaling;
    options.pagesPerSheet = 4; // not drawn while scaling
    options.scalePercent = 50;
    options.scalePosition = position;
    options.leftMargin = options.topMargin = options.rightMargin = options.bottomMargin = 1;
    const QImage image = render(options);
    const QRect drawn = drawnArea(image);
    QVERIFY2(qAbs(drawn.left() - page.left()) <= 1 && qAbs(drawn.top() - page.top()) <= 1 &&
                 qAbs(drawn.right() - page.right()) <= 1 && qAbs(drawn.bottom() - page.bottom()) <= 1,
             qPrintable(QStringLiteral("drawn at %1,%2 %3x%4")
                            .arg(drawn.left())
                            .arg(drawn.top())
                            .arg(drawn.width())
                            .arg(drawn.height())));
    // Scaling draws no frame or cells.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < image.width() - 1; ++x)
            QVERIFY(image.pixel(x, y) != kRed);
    }
}

// At 100 percent the page fills everything inside the one-pixel outline, 198 x 198 from (1, 1). At
// 0 nothing but the outline is drawn, so drawnArea is null. At 999 percent the grab must still be
// the widget's own 200 x 200.
void TestLayoutSketch::redrawnOnChange()
{
    MergeOptions options;
    options.layoutType = LayoutMode::Scaling;
    options.scalePercent = 100;
    const QImage full = render(options);
    QCOMPARE(drawnArea(full), QRect(1, 1, 198, 198));
    options.scalePercent = 0;
    QVERIFY(drawnArea(render(options)).isNull());
    options.scalePercent = 999; // larger than the sketch: clipped, nothing outside the widget
    QCOMPARE(render(options).size(), QSize(200, 200));
}

QTEST_MAIN(TestLayoutSketch)
#include "tst_layoutsketch.moc"
