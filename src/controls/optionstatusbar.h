#pragma once

#include <QColor>
#include <QLabel>
#include <QList>
#include <QStatusBar>
#include <QString>

// How one pane of the status bar looks. An invalid colour follows the palette.
struct StatusPaneInfo
{
    QColor textDisabled;
    QColor textEnabled;
    QColor backDisabled;
    QColor backEnabled;
    QString text;
    int width = -1;     // at least this wide; -1: as wide as its text
    bool elide = false; // width is the preferred width only: a longer text, or too little room, shortens it
    bool greyed = false;
};

// One pane: a label, so that screen readers read its text, drawn with its pane colours.
class StatusPane : public QLabel
{
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);

    const StatusPaneInfo& info() const { return m_info; }
    void setInfo(const StatusPaneInfo& info);
    // What the pane shows, for screen readers: they read it with its text ("Item count: Total 3 Items"), and hear
    // when the text changes.
    void setPaneName(const QString& name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The pane's text, width or font changed, so the bar must share its room out again.
    void sizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int textWidth() const;
    void updateAccessibleName();

    StatusPaneInfo m_info;
    QString m_name;
};

// A status bar of fixed panes, each with its own text, width and greyed state. A double-click anywhere on the
// bar reports the pane under the mouse (-1 outside every pane).
class OptionStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit OptionStatusBar(QWidget* parent = nullptr);

    // Replaces every pane with one per text, each as wide as its text.
    void setIndicators(const QStringList& texts);
    int paneCount() const { return int(m_panes.size()); }

    void setPaneWidth(int index, int width, bool elide = false);
    void setPaneText(int index, const QString& text);
    QString paneText(int index) const;
    void setPaneGreyed(int index, bool greyed);
    bool isPaneGreyed(int index) const;
    // The background when the pane is normal and when it is greyed.
    void setPaneBackgrounds(int index, const QColor& enabled, const QColor& disabled);
    // A short name of the pane for screen readers, kept apart from its changing text.
    void setPaneAccessibleName(int index, const QString& name);

    StatusPane* pane(int index) const;
    // The pane at a point in the bar's own coordinates, or -1.
    int hitTest(const QPoint& point) const;

    // Shares the bar's width out among the panes: each as wide as its text while there is room.
    void fitPanes();

signals:
    void paneDoubleClicked(int index);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_paneRow = nullptr;
    QList<StatusPane*> m_panes;
};
