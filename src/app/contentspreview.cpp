/*
 * Measures and draws the texts of contents pages in installed fonts that look like the merge's
 * standard fonts. Measuring and drawing both build their font through contentsFont, so the widths
 * measured here match what drawContentsSheet paints.
 */
#include "app/contentspreview.h"

#include "app/previewcomposer.h"
#include "merge/standardfontindex.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// Sizes are set in sixteenths of a point, so that widths keep their fractions.
constexpr int kSubdivision = 16;

QFont contentsFont(double size, bool heading)
{
    QFont font =
        standardFontLook(::standardFontIndex(heading ? QStringLiteral("HelveticaBold") : QStringLiteral("Helvetica")));
    // A size of 10.5 points becomes a pixel size of 168, and very small sizes still get at least
    // 1.
    font.setPixelSize(std::max(1, int(size * kSubdivision)));
    return font;
}

} // namespace

double contentsPreviewTextWidth(const QString& text, double size, bool heading)
{
    return QFontMetricsF(contentsFont(size, heading)).horizontalAdvance(text) / kSubdivision;
}

void drawContentsSheet(QImage& canvas, const QRectF& frame, const QSizeF& pagePoints, const ContentsSheet& sheet)
{
    if (sheet.texts.isEmpty() || canvas.isNull() || !(pagePoints.width() > 0 && pagePoints.height() > 0) ||
        frame.isEmpty())
        return;
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRect(frame);
    painter.translate(frame.topLeft());
    // Drawn in sixteenths of a page point, y down from the page's top.
    painter.scale(frame.width() / pagePoints.width() / kSubdivision,
                  frame.height() / pagePoints.height() / kSubdivision);
    painter.setPen(Qt::black);
    for (const ContentsText& text : sheet.texts) {
        painter.setFont(contentsFont(text.size, text.heading));
        // Baselines count up from the page's bottom. On a 792-point page, a baseline of 700 is
        // drawn 92 points down, at 1472 in painter units.
        painter.drawText(QPointF(text.x, pagePoints.height() - text.baseline) * kSubdivision, text.text);
    }
}
