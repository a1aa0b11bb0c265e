/*
 * Builds the Properties page: four text boxes, each bound through bindings() to one of the
 * output's title, subject, author and keywords options, and beside each a Macro button whose
 * pop-up menu inserts a placeholder into that box. Showing and storing are left to the bindings,
 * so the page adds no showOptions or storeOptions of its own. All four menus are filled from the
 * one list that macros() returns, and the menus are kept in m_menus in box order.
 */
#include "app/options/propertiesoptionspage.h"

#include "app/options/optioncontrols.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace OptionControls;

const QStringList& PropertiesOptionsPage::macros()
{
    // A function-local static: it is built on the first call, and the reference returned stays
    // valid for the rest of the program. The order is five first-file entries, five last-file
    // entries, then date and time; the separators in the constructor depend on it.
    static const QStringList list = {QStringLiteral("%FirstFile_Title%"),
                                     QStringLiteral("%FirstFile_Subject%"),
                                     QStringLiteral("%FirstFile_Author%"),
                                     QStringLiteral("%FirstFile_Keywords%"),
                                     QStringLiteral("%FirstFile_FileName%"),
                                     QStringLiteral("%LastFile_Title%"),
                                     QStringLiteral("%LastFile_Subject%"),
                                     QStringLiteral("%LastFile_Author%"),
                                     QStringLiteral("%LastFile_Keywords%"),
                                     QStringLiteral("%LastFile_FileName%"),
                                     QStringLiteral("%Date%"),
                                     QStringLiteral("%Time%")};
    return list;
}

PropertiesOptionsPage::PropertiesOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Properties"))
{
    setObjectName(QStringLiteral("pageProperties"));
    // kNames, kOptions and labels are parallel arrays read with the same index i, so a further box
    // needs an entry in all three and a larger loop bound.
    static const char* const kNames[] = {"title", "subject", "author", "keywords"};
    static QString MergeOptions::* const kOptions[] = {&MergeOptions::title, &MergeOptions::subject,
                                                       &MergeOptions::author, &MergeOptions::keywords};
    const QString labels[] = {tr("&Title"), tr("Sub&ject"), tr("&Author"), tr("&Keywords")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto* edit = named(new QLineEdit(this), kNames[i]);
        edit->setMaxLength(kStoredTextLength);
        bindings().text(edit, kOptions[i]);
        auto* button = new QPushButton(tr("Macro"), this);
        button->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Macro"));
        button->setAccessibleName(tr("Macro for %1").arg(withoutAccessKey(labels[i])));
        auto* menu = new QMenu(button);
        menu->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("MacroMenu"));
        const QStringList& list = macros();
        for (int m = 0; m < list.size(); ++m) {
            // Separators go before entries 5 and 10, which splits the menu into the first-file
            // group (0 to 4), the last-file group (5 to 9) and date and time (10 and 11).
            if (m == 5 || m == 10)
                menu->addSeparator();
            const QString macro = list[m];
            // Deselecting first makes insert add the macro at the cursor; with text selected,
            // QLineEdit::insert would replace that selection instead.
            menu->addAction(macro, edit, [edit, macro] {
                edit->deselect();
                edit->insert(macro);
                edit->setFocus();
            });
        }
        // The menu opens 30 pixels right of and 5 pixels above the button's top-left corner,
        // mapped to screen coordinates.
        connect(button, &QPushButton::clicked, menu,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(30, -5))); });
        m_menus.append(menu);
        grid->addWidget(labelFor(labels[i], edit, this), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(button, i, 2);
    }
    grid->setRowStretch(4, 1);
}
