#pragma once

#include <QPushButton>

// A push button showing a picture and its text, optionally without a border: flat until the mouse is over it
// or it has the keyboard focus.
class IconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);
    IconButton(const QString& text, QWidget* parent = nullptr);

    void setBitmap(const QIcon& icon, const QSize& size);
    void drawBorder(bool on);
    bool hasBorder() const { return m_border; }

    // Without a border the text is drawn in a bolder face: the button asks for the room that takes.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_border = true;
    bool m_hover = false;
};
