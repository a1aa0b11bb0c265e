/*
 * A status bar made of StatusPane labels that are placed by hand in one row widget. Each pane
 * keeps its look in a StatusPaneInfo and paints itself. A pane emits sizeChanged when its text,
 * width or font changes. OptionStatusBar connects that signal, and each resize of the row seen by
 * its event filter, to fitPanes. fitPanes gives each pane its sizeHint width and shrinks panes
 * toward their minimumSizeHint when they do not fit. The bar's setters copy a pane's info, change
 * one field and write it back through setInfo; an index out of range does nothing.
 */
#include "controls/optionstatusbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Space on each side of a pane's text, used both when measuring and when drawing.
constexpr int kPanePadding = 5;

} // namespace

StatusPane::StatusPane(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
}

void StatusPane::setInfo(const StatusPaneInfo& info)
{
    // A change to the greyed state or the colours alone needs only a repaint, not a new layout.
    const bool resize = info.width != m_info.width || info.elide != m_info.elide || info.text != m_info.text;
    m_info = info;
    setText(info.text);
    // The tooltip keeps the whole text while the pane shows it shortened.
    setToolTip(info.text.trimmed());
    updateAccessibleName();
    update();
    if (resize)
        emit sizeChanged();
}

void StatusPane::setPaneName(const QString& name)
{
    m_name = name;
    updateAccessibleName();
}

void StatusPane::updateAccessibleName()
{
    const QString text = m_info.text.trimmed();
    if (m_name.isEmpty())
        setAccessibleName(QString());
    else
        setAccessibleName(text.isEmpty() ? m_name : tr("%1: %2").arg(m_name, text));
}

int StatusPane::textWidth() const
{
    // Blanks around a pane's text only pad it; the padding here does that job.
    // Rounded up, and a pixel to spare: eliding measures in fractions and must find the whole text fits.
    const QFontMetricsF metrics(font());
    // Example: text 52.3 wide gives 53 + 1 + 10 = 64.
    return int(std::ceil(metrics.horizontalAdvance(m_info.text.trimmed()))) + 1 + 2 * kPanePadding;
}

QSize StatusPane::sizeHint() const
{
    const int height = QFontMetrics(font()).height() + 6;
    // An eliding pane with a set width asks for just that width, however long its text is.
    if (m_info.width >= 0 && m_info.elide)
        return QSize(m_info.width, height);
    // Otherwise the set width is only a floor, and -1 leaves the text width.
    return QSize(std::max(m_info.width, textWidth()), height);
}

QSize StatusPane::minimumSizeHint() const
{
    // A pane with a set width keeps it unless it shortens its text anyway; the others give way, shortened, when
    // the window is too narrow for every pane, rather than pushing the last ones out of sight.
    const int height = QFontMetrics(font()).height() + 6;
    if (m_info.width >= 0 && !m_info.elide)
        return QSize(std::max(m_info.width, textWidth()), height);
    // Room for a short elided stub, but never more than the preferred width.
    const int least = QFontMetrics(font()).horizontalAdvance(QStringLiteral("[W…]")) + 2 * kPanePadding;
    return QSize(std::min(least, sizeHint().width()), height);
}

void StatusPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        emit sizeChanged();
    QLabel::changeEvent(event);
}

void StatusPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    // An invalid colour in the info falls back to the palette's window or window-text colour.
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
    // Elided in the middle so that both ends of a long text stay visible.
    const QString shown = fontMetrics().elidedText(m_info.text.trimmed(), Qt::ElideMiddle, textRect.width());
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
}

OptionStatusBar::OptionStatusBar(QWidget* parent) : QStatusBar(parent), m_paneRow(new QWidget(this))
{
    // The panes sit side by side in one row that takes the bar's whole width; fitPanes() places them.
    m_paneRow->setObjectName(QStringLiteral("statusPaneRow"));
    m_paneRow->installEventFilter(this);
    m_paneRow->setMinimumWidth(0);
    // Stretch 1 lets the row take all of the bar's width.
    addWidget(m_paneRow, 1);
    setSizeGripEnabled(true);
    // A notch smaller than the window's text, as status lines usually are, so that every pane fits.
    QFont small = font();
    if (small.pointSizeF() > 0)
        small.setPointSizeF(std::max(7.0, small.pointSizeF() * 0.88));
    setFont(small);
}

void OptionStatusBar::setIndicators(const QStringList& texts)
{
    for (StatusPane* pane : std::as_const(m_panes)) {
        // Deleting a pane also drops its sizeChanged connection.
        delete pane;
    }
    m_panes.clear();
    for (const QString& text : texts) {
        auto* pane = new StatusPane(m_paneRow);
        connect(pane, &StatusPane::sizeChanged, this, &OptionStatusBar::fitPanes);
        StatusPaneInfo info;
        info.text = text;
        pane->setInfo(info);
        pane->show();
        m_panes.append(pane);
    }
    // The row has no layout, so it takes its height from the first pane.
    m_paneRow->setMinimumHeight(m_panes.isEmpty() ? 0 : m_panes.first()->sizeHint().height());
    fitPanes();
}

StatusPane* OptionStatusBar::pane(int index) const
{
    return index >= 0 && index < m_panes.size() ? m_panes.at(index) : nullptr;
}

void OptionStatusBar::setPaneWidth(int index, int width, bool elide)
{
    if (StatusPane* p = pane(index)) {
        StatusPaneInfo info = p->info();
        info.width = width;
        info.elide = elide;
        p->setInfo(info);
    }
}

void OptionStatusBar::setPaneText(int index, const QString& text)
{
    if (StatusPane* p = pane(index)) {
        StatusPaneInfo info = p->info();
        info.text = text;
        p->setInfo(info);
    }
}

QString OptionStatusBar::paneText(int index) const
{
    const StatusPane* p = pane(index);
    return p ? p->info().text : QString();
}

void OptionStatusBar::setPaneGreyed(int index, bool greyed)
{
    if (StatusPane* p = pane(index)) {
        StatusPaneInfo info = p->info();
        info.greyed = greyed;
        p->setInfo(info);
        p->setAccessibleDescription(greyed ? tr("Off") : QString());
    }
}

bool OptionStatusBar::isPaneGreyed(int index) const
{
    const StatusPane* p = pane(index);
    return p && p->info().greyed;
}

void OptionStatusBar::setPaneBackgrounds(int index, const QColor& enabled, const QColor& disabled)
{
    if (StatusPane* p = pane(index)) {
        StatusPaneInfo info = p->info();
        info.backEnabled = enabled;
        info.backDisabled = disabled;
        p->setInfo(info);
    }
}

void OptionStatusBar::setPaneAccessibleName(int index, const QString& name)
{
    if (StatusPane* p = pane(index))
        p->setPaneName(name);
}

int OptionStatusBar::hitTest(const QPoint& point) const
{
    for (int i = 0; i < m_panes.size(); ++i) {
        const StatusPane* p = m_panes.at(i);
        // The point is mapped into the row, where the pane geometries are measured.
        if (p->isVisible() && p->geometry().contains(m_paneRow->mapFrom(this, point)))
            return i;
    }
    return -1;
}

void OptionStatusBar::fitPanes()
{
    if (m_panes.isEmpty())
        return;
    const int height = m_paneRow->height();
    // deficit starts at minus the room available; after every preferred width is added, a positive
    // value is how many pixels too wide the panes are.
    int deficit = -m_paneRow->width();
    QList<int> widths;
    for (const StatusPane* p : std::as_const(m_panes)) {
        widths.append(p->sizeHint().width());
        deficit += widths.last();
    }
    // Too narrow: the selected-file pane gives way first, then the others in proportion to what they can give.
    for (int round = 0; round < 2 && deficit > 0; ++round) {
        // Round 0 takes only from eliding panes, and round 1 only from the rest.
        const auto takesPart = [&](int i) { return (round == 0) == m_panes.at(i)->info().elide; };
        int spare = 0;
        for (int i = 0; i < m_panes.size(); ++i) {
            if (takesPart(i))
                spare += widths.at(i) - m_panes.at(i)->minimumSizeHint().width();
        }
        // Nobody in this round has anything to give, so the next round is tried.
        if (spare <= 0)
            continue;
        const int take = std::min(deficit, spare);
        int taken = 0;
        for (int i = 0; i < m_panes.size(); ++i) {
            if (!takesPart(i))
                continue;
            const int give = widths.at(i) - m_panes.at(i)->minimumSizeHint().width();
            // Rounded up so that the shares add up to at least what is missing.
            const int cut = std::min(give, int((qint64(give) * take + spare - 1) / spare));
            widths[i] -= cut;
            taken += cut;
        }
        // If it is still positive after round 1, the panes run past the row's width and the row
        // clips them.
        deficit -= taken;
    }
    int x = 0;
    for (int i = 0; i < m_panes.size(); ++i) {
        // Panes go left to right with no gaps, each as tall as the row.
        m_panes.at(i)->setGeometry(x, 0, widths.at(i), height);
        x += widths.at(i);
    }
}

bool OptionStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // A Resize event arrives after the row has its new size, so fitPanes reads the current width
    // and height.
    if (watched == m_paneRow && event->type() == QEvent::Resize)
        fitPanes();
    return QStatusBar::eventFilter(watched, event);
}

void OptionStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit paneDoubleClicked(hitTest(event->position().toPoint()));
    QStatusBar::mouseDoubleClickEvent(event);
}
