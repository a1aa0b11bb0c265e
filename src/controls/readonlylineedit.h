#pragma once

#include <QLineEdit>

// A text field whose text only the program sets: typing, key presses and the context menu are ignored. It can
// still take the focus, so that the keyboard reaches it and a screen reader can read it.
class ReadOnlyLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ReadOnlyLineEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
