/*
 * A line edit whose text only code can change: key presses, input-method text, drops and the
 * context menu are refused, while a left click still places the caret and selects text.
 */
#include "controls/readonlylineedit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

ReadOnlyLineEdit::ReadOnlyLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void ReadOnlyLineEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab and Backtab never get here: the focus still moves on.
    event->ignore();
}

void ReadOnlyLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

void ReadOnlyLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}

void ReadOnlyLineEdit::mousePressEvent(QMouseEvent* event)
{
    // An ignored right click passes on to the parent instead of acting here.
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void ReadOnlyLineEdit::dropEvent(QDropEvent* event)
{
    event->ignore();
}
