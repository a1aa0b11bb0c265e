/*
 * A push button that, once drawBorder(false) is set, draws itself. It shows a rounded highlight
 * only on hover, press or focus, and it centres the icon and a demi-bold text together as one
 * block. enterEvent and leaveEvent keep m_hover up to date. sizeHint and paintEvent work out the
 * same icon, spacing and text widths, so a change to one must be matched in the other. With a
 * border, both fall back to QPushButton.
 */
#include "controls/iconbutton.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>

#include <algorithm>

IconButton::IconButton(QWidget* parent) : QPushButton(parent) {}

IconButton::IconButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void IconButton::setBitmap(const QIcon& icon, const QSize& size)
{
    setIcon(icon);
    setIconSize(size);
}

void IconButton::drawBorder(bool on)
{
    m_border = on;
    // Flat while borderless, so that the base style adds no frame of its own.
    setFlat(!on);
    update();
}

void IconButton::enterEvent(QEnterEvent* event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

namespace {

QFont boldFont(const QFont& font)
{
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    return bold;
}

constexpr int kSpacing = 10;
constexpr int kPadding = 8;

} // namespace

QSize IconButton::sizeHint() const
{
    if (m_border)
        return QPushButton::sizeHint();
    const QFontMetrics metrics(boldFont(font()));
    const QSize picture = icon().isNull() ? QSize() : iconSize();
    // Spacing goes only between two parts: an icon alone, or text alone, gets none.
    const int spacing = picture.isEmpty() || text().isEmpty() ? 0 : kSpacing;
    // Example: a 24x24 icon and text 60 wide give 24+10+60+16 = 110 wide, and max(24, text
    // height)+8 high.
    const int width = picture.width() + spacing + metrics.horizontalAdvance(text()) + 2 * kPadding;
    const int height = std::max(picture.height(), metrics.height()) + kPadding;
    return QSize(width, height);
}

void IconButton::paintEvent(QPaintEvent* event)
{
    if (m_border) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // Inset by 1.5 so that the 1.5-wide focus ring stays inside the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Flat: only hovering, pressing and the keyboard focus give it a shape.
    if (isEnabled() && (m_hover || isDown() || hasFocus())) {
        QColor fill = pal.color(QPalette::Highlight);
        // Darker while pressed than while only hovered or focused.
        fill.setAlpha(isDown() ? 70 : 32);
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        painter.fillPath(path, fill);
        if (hasFocus()) {
            QColor ring = pal.color(QPalette::Highlight);
            painter.setPen(QPen(ring, 1.5));
            painter.drawPath(path);
        }
    }
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QSize picture = icon().isNull() ? QSize() : iconSize();
    const int spacing = picture.isEmpty() || text().isEmpty() ? 0 : kSpacing;
    const QFont bold = boldFont(font());
    const int textWidth = QFontMetrics(bold).horizontalAdvance(text());
    const int total = picture.width() + spacing + textWidth;
    // Left edge of the centred icon-and-text block; it is negative when the button is narrower
    // than the block.
    int x = (width() - total) / 2;
    if (!picture.isEmpty()) {
        const QRect iconRect(x, (height() - picture.height()) / 2, picture.width(), picture.height());
        icon().paint(&painter, iconRect, Qt::AlignCenter, mode);
        x += picture.width() + spacing;
    }
    painter.setFont(bold);
    painter.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The rectangle is two pixels wider than the measured text, so the last glyph is not cut at
    // its right edge.
    painter.drawText(QRect(x, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
