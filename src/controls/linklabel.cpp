/*
 * A focusable plain-text label shown as a link. paintEvent draws the text itself in linkColor,
 * underlined while focused or hovered, with a faint focus rectangle. A left-button release inside
 * it, or Return, Enter or Space, emits activated.
 */
#include "controls/linklabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(text);
    setAccessibleDescription(tr("Link"));
}

QColor LinkLabel::linkColor() const
{
    const QColor background = palette().color(QPalette::Window);
    // A lightness below 128 of 255 counts as a dark background.
    if (background.lightness() < 128)
        return palette().color(QPalette::Link).lighter(130);
    return QColor(0, 0, 255);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Accepting the press keeps it from reaching the parent, so the release comes back here.
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release still inside the label counts, so dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit activated();
    event->accept();
}

void LinkLabel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        emit activated();
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::changeEvent(QEvent* event)
{
    // Repaint so that the link colour follows a switch between a light and a dark palette.
    if (event->type() == QEvent::PaletteChange)
        update();
    QLabel::changeEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QFont f = font();
    f.setUnderline(hasFocus() || underMouse());
    painter.setFont(f);
    painter.setPen(linkColor());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        QColor ring = palette().color(QPalette::Highlight);
        ring.setAlpha(140);
        painter.setPen(ring);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
