#include "app/options/pagenumbersample.h"

#include "app/options/optioncontrols.h"
#include "merge/pagenumbering.h"

#include <QFontMetricsF>
#include <QPainter>

using namespace OptionControls;

PageNumberSample::PageNumberSample(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("numberPreview"));
    setAccessibleName(tr("Page number preview"));
    setFixedSize(120, 160);
}

void PageNumberSample::setNumbering(const MergeOptions& options)
{
    m_text.clear();
    // The number the first numbered page shows.
    if (options.addPageNumbers)
        m_text = PageNumbering(options).textOf(options.pageOffset);
    m_font = screenFont(options.numberFont, std::clamp(options.fontSize, 1, 400));
    m_color = colorOf(options.fontColor);
    m_position = options.numberPosition;
    update();
}

void PageNumberSample::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The page: white, as most pages are, so that the number shows as it will on them; a light number is then as
    // hard to see here as on the output.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(120, 120, 120));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(QColor(215, 215, 215));
    for (int y = 16; y < height() - 30; y += 9)
        painter.drawLine(14, y, width() - 14, y);
    if (m_text.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(m_color);
    // Placed by the output's rules, with this picture standing for the page.
    const double left = pageNumberLeft(m_position, width(), QFontMetricsF(m_font).horizontalAdvance(m_text));
    painter.drawText(QPointF(left, height() - pageNumberBaseline(height())), m_text);
}
