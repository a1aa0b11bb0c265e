#pragma once

#include <QLabel>

// A line of text that acts as a link: drawn in link blue, centred, with the hand cursor while the mouse is over
// it. A click, or Return or Space while it has the focus, emits activated().
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

    // The colour the text is drawn in: pure blue, or the palette's link colour on a dark background where pure
    // blue cannot be read.
    QColor linkColor() const;

signals:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};
