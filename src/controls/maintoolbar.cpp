/*
 * A fixed, non-floating toolbar whose buttons are all squares of m_buttonSize. setButtonSize
 * resizes the existing buttons, and addButton sizes new ones the same way.
 */
#include "controls/maintoolbar.h"

#include <QToolButton>

MainToolBar::MainToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent)
{
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setButtonSize(m_buttonSize);
}

void MainToolBar::setButtonSize(int size)
{
    m_buttonSize = size;
    // The picture fills most of the button and leaves room for the hover frame.
    const int picture = size - 12;
    setIconSize(QSize(picture, picture));
    for (QAction* action : actions()) {
        // Separators and other widgets are not tool buttons, so they keep their own size.
        if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action)))
            button->setFixedSize(size, size);
    }
}

void MainToolBar::addButton(QAction* action)
{
    addAction(action);
    if (auto* button = qobject_cast<QToolButton*>(widgetForAction(action))) {
        button->setFixedSize(m_buttonSize, m_buttonSize);
        // The tooltip is the name screen readers use, since the buttons show no text.
        button->setAccessibleName(action->toolTip());
        // Tab focus only, so clicking a button does not take the focus.
        button->setFocusPolicy(Qt::TabFocus);
    }
}
