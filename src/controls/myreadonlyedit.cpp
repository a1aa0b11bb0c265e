/*
 * A line edit that shows text and allows selecting it with the left mouse, but ignores typing,
 * input methods, context menus, right clicks and drops, so each of these passes on to the parent.
 */
#include "controls/myreadonlyedit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

CMyReadOnlyEdit::CMyReadOnlyEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAcceptDrops(false);
    // Besides the refusal in contextMenuEvent, this policy keeps the menu from being offered at
    // all.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

void CMyReadOnlyEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab and Backtab never get here: the focus still moves on.
    event->ignore();
}

void CMyReadOnlyEdit::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

void CMyReadOnlyEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}

void CMyReadOnlyEdit::mousePressEvent(QMouseEvent* event)
{
    // Right presses go on to the parent; left presses still select text.
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CMyReadOnlyEdit::dropEvent(QDropEvent* event)
{
    event->ignore();
}
