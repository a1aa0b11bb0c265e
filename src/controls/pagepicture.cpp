/*
 * Shows one image scaled to fit the widget, with its proportions kept and centred on white, inside
 * a one-pixel black frame; setImage() and clear() swap the image and schedule a repaint.
 */
#include "controls/pagepicture.h"

#include <QPainter>

PagePicture::PagePicture(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PagePicture::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void PagePicture::clear()
{
    m_image = QImage();
    update();
}

void PagePicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, Qt::white);
    if (!m_image.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture keeps its proportions whatever shape the control is given, centred in it.
        const QSize fitted = m_image.size().scaled(r.size(), Qt::KeepAspectRatio);
        // An 800x600 image in a 400x400 widget becomes 400x300, drawn 50 pixels down from the top.
        painter.drawImage(
            QRect(QPoint(r.left() + (r.width() - fitted.width()) / 2, r.top() + (r.height() - fitted.height()) / 2),
                  fitted),
            m_image);
    }
    painter.setPen(QColor(0, 0, 0));
    // Shrunk by one so that the right and bottom edges of the frame fall inside the widget.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
}
