#pragma once

#include "app/optionsdialog.h"

#include <QList>

class QMenu;

// The Properties tab: the output's title, subject, author and keywords, with placeholders.
class PropertiesOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit PropertiesOptionsPage(OptionsDialog& sheet);
    // The macros offered by each Macro button, in menu order.
    static const QStringList& macros();
    // The pop-up menu of the Macro button beside box 0 (title) ... 3 (keywords).
    QMenu* macroMenu(int box) const { return m_menus.value(box); }

private:
    QList<QMenu*> m_menus;
};
