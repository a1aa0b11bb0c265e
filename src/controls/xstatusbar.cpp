/*
 * A status bar of panes that each show one trimmed, middle-elided line of text. XStatusBar owns
 * the panes, and setIndicators() replaces them all. Every setter copies a pane's XPaneInfo,
 * changes one part and hands it back through setInfo(), which resizes the pane when its width,
 * elision or text changed and then repaints it. Out-of-range indices make the setters do nothing
 * and the getters return empty or false.
 */
#include "controls/xstatusbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kPanePadding = 6;

} // namespace

XStatusPane::XStatusPane(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

void XStatusPane::setInfo(const XPaneInfo& info)
{
    // Comparing before the assignment tells whether the fixed width must be worked out again;
    // colour or greyed changes only repaint.
    const bool resize = info.width != m_info.width || info.elide != m_info.elide || info.text != m_info.text;
    m_info = info;
    setText(info.text);
    setToolTip(info.text.trimmed());
    if (resize)
        setFixedWidth(sizeHint().width());
    update();
}

QSize XStatusPane::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int height = metrics.height() + 6;
    // With elision on, a non-negative width is used exactly, and longer text is cut in the middle
    // when painted.
    if (m_info.width >= 0 && m_info.elide)
        return QSize(m_info.width, height);
    // Blanks around a pane's text only pad it; the padding here does that job.
    const int textWidth = metrics.horizontalAdvance(m_info.text.trimmed()) + 2 * kPanePadding;
    // Otherwise the width is a minimum: width 80 with text 50 pixels wide gives max(80, 50 + 12) =
    // 80, and text 100 wide gives 112.
    return QSize(std::max(m_info.width, textWidth), height);
}

QSize XStatusPane::minimumSizeHint() const
{
    return sizeHint();
}

void XStatusPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    // An invalid colour in the info means the palette's colour is used.
    const QColor back = m_info.greyed
                            ? (m_info.backDisabled.isValid() ? m_info.backDisabled : pal.color(QPalette::Window))
                            : (m_info.backEnabled.isValid() ? m_info.backEnabled : pal.color(QPalette::Window));
    const QColor fore =
        m_info.greyed
            ? (m_info.textDisabled.isValid() ? m_info.textDisabled
                                             : pal.color(QPalette::Disabled, QPalette::WindowText))
            : (m_info.textEnabled.isValid() ? m_info.textEnabled : pal.color(QPalette::Active, QPalette::WindowText));
    const QRect r = rect();
    painter.fillRect(r, back);
    // A thin divider on the right keeps neighbouring panes apart without a heavy 3-D frame.
    QColor divider = pal.color(QPalette::Mid);
    divider.setAlpha(160);
    painter.setPen(divider);
    painter.drawLine(r.right(), r.top() + 3, r.right(), r.bottom() - 3);
    painter.setPen(fore);
    const QRect textRect = r.adjusted(kPanePadding, 0, -kPanePadding, 0);
    // Elided against the padded text area, so the padding and the divider stay clear of the text.
    const QString shown = fontMetrics().elidedText(m_info.text.trimmed(), Qt::ElideMiddle, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

XStatusBar::XStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
    // A notch smaller than the window's text, as status lines usually are, so that every pane fits.
    QFont small = font();
    // Fonts sized in pixels report a point size of -1 and are left alone. A 9-point font becomes
    // 7.92 points, and a 7.5-point one would give 6.6, so it is held at 7.
    if (small.pointSizeF() > 0)
        small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.88));
    setFont(small);
}

void XStatusBar::setIndicators(const QStringList& texts)
{
    // Old panes are taken out of the bar and deleted before the list is rebuilt, so pointers
    // obtained from pane() are no longer valid afterwards.
    for (XStatusPane* pane : std::as_const(m_panes)) {
        removeWidget(pane);
        delete pane;
    }
    m_panes.clear();
    for (const QString& text : texts) {
        auto* pane = new XStatusPane(this);
        // Only the text is set; every other part of the info keeps its default.
        XPaneInfo info;
        info.text = text;
        pane->setInfo(info);
        addWidget(pane, 0);
        m_panes.append(pane);
    }
}

XStatusPane* XStatusBar::pane(int index) const
{
    return index >= 0 && index < m_panes.size() ? m_panes.at(index) : nullptr;
}

void XStatusBar::setPaneWidth(int index, int width, bool elide)
{
    if (XStatusPane* p = pane(index)) {
        XPaneInfo info = p->info();
        info.width = width;
        info.elide = elide;
        p->setInfo(info);
    }
}

void XStatusBar::setPaneText(int index, const QString& text)
{
    if (XStatusPane* p = pane(index)) {
        XPaneInfo info = p->info();
        info.text = text;
        p->setInfo(info);
    }
}

QString XStatusBar::paneText(int index) const
{
    const XStatusPane* p = pane(index);
    return p ? p->info().text : QString();
}

void XStatusBar::setPaneGreyed(int index, bool greyed)
{
    if (XStatusPane* p = pane(index)) {
        XPaneInfo info = p->info();
        info.greyed = greyed;
        p->setInfo(info);
        // Screen readers hear "Off" for a greyed pane, since the grey itself can only be seen.
        p->setAccessibleDescription(greyed ? tr("Off") : QString());
    }
}

bool XStatusBar::isPaneGreyed(int index) const
{
    const XStatusPane* p = pane(index);
    return p && p->info().greyed;
}

void XStatusBar::setPaneBackgrounds(int index, const QColor& enabled, const QColor& disabled)
{
    if (XStatusPane* p = pane(index)) {
        XPaneInfo info = p->info();
        info.backEnabled = enabled;
        info.backDisabled = disabled;
        p->setInfo(info);
    }
}

void XStatusBar::setPaneAccessibleName(int index, const QString& name)
{
    if (XStatusPane* p = pane(index))
        p->setAccessibleName(name);
}

int XStatusBar::hitTest(const QPoint& point) const
{
    for (int i = 0; i < m_panes.size(); ++i) {
        const XStatusPane* p = m_panes.at(i);
        // Pane geometry is in the bar's coordinates because the panes are its children; hidden
        // panes are skipped.
        if (p->isVisible() && p->geometry().contains(point))
            return i;
    }
    return -1;
}

void XStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit paneDoubleClicked(hitTest(event->position().toPoint()));
    QStatusBar::mouseDoubleClickEvent(event);
}
