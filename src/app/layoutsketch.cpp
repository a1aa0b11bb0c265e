/*
 * Paints the page layout preview. In scaling mode it shows a small page picture at the place
 * placeScaledPage gives it; in every other mode it shows a grey frame inside the margins and the
 * numbered cells that planSheet would cut. setLayoutOptions copies the settings in, and the rect
 * methods read them at paint time, so every paint shows the last options given. Both geometry
 * paths work on a square of 720 points and turn the result into widget pixels with separate x and
 * y factors, so the square is stretched to the widget's shape.
 */
#include "app/layoutsketch.h"

#include "merge/pagelayoutgeometry.h"
#include "options/mergeoptions.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The sketch stands for a sheet ten inches square, so one inch is a tenth of the widget each way.
constexpr double kSketchPoints = 720;

// The page the sketch scales: a sheet of text with a folded corner.
void drawPagePicture(QPainter& painter, const QRectF& rect)
{
    // A degenerate rect, such as the empty one scaledPageRect returns outside scaling mode, draws
    // nothing.
    if (rect.width() < 1 || rect.height() < 1)
        return;
    painter.save();
    // The folded corner takes a fifth of the shorter side. A 100 by 140 page gets a fold of 20.
    const double fold = std::min(rect.width(), rect.height()) / 5;
    QPainterPath outline;
    outline.moveTo(rect.topLeft());
    outline.lineTo(rect.right() - fold, rect.top());
    outline.lineTo(rect.right(), rect.top() + fold);
    outline.lineTo(rect.bottomRight());
    outline.lineTo(rect.bottomLeft());
    outline.closeSubpath();
    painter.setPen(QPen(QColor(70, 90, 130), 1));
    painter.setBrush(QColor(235, 242, 252));
    painter.drawPath(outline);
    painter.setBrush(QColor(200, 212, 232));
    // The fold triangle is painted over the outline's cut corner in a darker fill.
    painter.drawPolygon(
        QPolygonF({QPointF(rect.right() - fold, rect.top()), QPointF(rect.right() - fold, rect.top() + fold),
                   QPointF(rect.right(), rect.top() + fold)}));
    painter.setPen(QPen(QColor(120, 135, 165), 1));
    // Text lines are a twelfth of the height apart, but never closer than 3 px. They start one
    // step below the fold and stop half a step above the bottom, and each is inset by an eighth of
    // the width on both sides.
    const double step = std::max(3.0, rect.height() / 12);
    for (double y = rect.top() + fold + step; y < rect.bottom() - step / 2; y += step)
        painter.drawLine(QPointF(rect.left() + rect.width() / 8, y), QPointF(rect.right() - rect.width() / 8, y));
    painter.restore();
}

} // namespace

LayoutSketch::LayoutSketch(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("layoutSketch"));
    setAccessibleName(tr("Page layout preview"));
    setMinimumSize(100, 120);
}

void LayoutSketch::setLayoutOptions(const MergeOptions& options)
{
    m_pagesPerSheet = options.pagesPerSheet;
    m_gutterX = options.gutterX;
    m_gutterY = options.gutterY;
    m_order = options.layoutOrder;
    m_top = options.topMargin;
    m_bottom = options.bottomMargin;
    m_left = options.leftMargin;
    m_right = options.rightMargin;
    m_layoutType = options.layoutType;
    m_enlargeSheet = options.enlargeSheet;
    m_scalePercent = options.scalePercent;
    m_scalePosition = options.scalePosition;
    update();
}

QRectF LayoutSketch::frameRect() const
{
    // Margins are in inches, and the widget spans ten of them each way. A 150 px wide sketch with
    // a 1 inch left margin starts the frame at x = 15.
    const double inchX = width() / 10.0;
    const double inchY = height() / 10.0;
    return QRectF(QPointF(m_left * inchX, m_top * inchY),
                  QPointF(width() - m_right * inchX, height() - m_bottom * inchY));
}

QList<QRectF> LayoutSketch::cellRects() const
{
    QList<QRectF> cells;
    // Scaling places one page and cuts no cells, so it returns an empty list.
    if (m_layoutType == LayoutMode::Scaling)
        return cells;
    // The cells the output would cut from a sheet of this shape, keeping the sheet's size.
    MergeOptions sketch;
    sketch.layoutType = LayoutMode::SeveralPerSheet;
    // Modes other than several-per-sheet are sketched as one cell. enlargeSheet is forced off so
    // the cells stay on the 720-point sheet.
    sketch.pagesPerSheet = m_layoutType == LayoutMode::SeveralPerSheet ? m_pagesPerSheet : 1;
    sketch.layoutOrder = m_order;
    sketch.gutterX = m_gutterX;
    sketch.gutterY = m_gutterY;
    sketch.topMargin = m_top;
    sketch.bottomMargin = m_bottom;
    sketch.leftMargin = m_left;
    sketch.rightMargin = m_right;
    sketch.enlargeSheet = false;
    const std::optional<SheetLayout> layout = planSheet(sketch, QSizeF(kSketchPoints, kSketchPoints));
    // When planSheet finds no layout for these settings, the sketch shows only the frame.
    if (!layout)
        return cells;
    const double sx = width() / kSketchPoints;
    const double sy = height() / kSketchPoints;
    for (const Placement& cell : layout->cells)
        cells.append(QRectF(cell.left * sx, (kSketchPoints - cell.top) * sy, cell.width * sx, cell.height * sy));
    return cells;
}

QRectF LayoutSketch::scaledPageRect() const
{
    if (m_layoutType != LayoutMode::Scaling)
        return {};
    const double sx = width() / kSketchPoints;
    const double sy = height() / kSketchPoints;
    const double inch = kSketchPoints / 10;
    // Margins go from inches to sketch points, 72 to the inch.
    const Margins margins{m_left * inch, m_top * inch, m_right * inch, m_bottom * inch};
    const Placement page =
        placeScaledPage(m_scalePosition, QSizeF(kSketchPoints, kSketchPoints), m_scalePercent / 100.0, margins);
    return QRectF(page.left * sx, (kSketchPoints - page.top) * sy, page.width * sx, page.height * sy);
}

void LayoutSketch::paintEvent(QPaintEvent*)
{
    // Drawn off screen and put on the widget in one step, so a change never flickers.
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));

    if (m_layoutType == LayoutMode::Scaling) {
        // The scaled page can reach past the widget, so drawing is clipped to the widget's bounds.
        painter.setClipRect(rect());
        drawPagePicture(painter, scaledPageRect());
    } else {
        const QPen red(QColor(255, 0, 0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
        const QRectF frame = frameRect();
        // Margins that meet or cross leave no frame, and no frame is drawn. The cells are still
        // drawn.
        if (frame.width() > 0 && frame.height() > 0) {
            painter.setPen(red);
            painter.setBrush(QColor(192, 192, 192));
            painter.drawRect(frame);
        }
        QFont font = painter.font();
        font.setPixelSize(11);
        painter.setFont(font);
        const QList<QRectF> cells = cellRects();
        for (int i = 0; i < cells.size(); ++i) {
            painter.setPen(red);
            painter.setBrush(Qt::white);
            painter.drawRect(cells[i]);
            painter.setPen(Qt::black);
            const QPointF centre = cells[i].center();
            // Each number is written from just left of and above its cell's centre, in a 40 by 20
            // box. Numbers start at 1 and follow cellRects' fill order.
            painter.drawText(QRectF(centre.x() - 5, centre.y() - 6, 40, 20), Qt::AlignLeft | Qt::AlignTop,
                             QString::number(i + 1));
        }
    }
    painter.end();
    // The painter on the image must end before the image is copied onto the widget.
    QPainter(this).drawImage(0, 0, image);
}
