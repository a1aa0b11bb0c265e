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
    static const char* const kNames[] = {"title", "subject", "author", "keywords"};
    const QString labels[] = {tr("&Title"), tr("Sub&ject"), tr("&Author"), tr("&Keywords")};
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto* edit = named(new QLineEdit(this), kNames[i]);
        edit->setMaxLength(kStoredTextLength);
        auto* button = new QPushButton(tr("Macro"), this);
        button->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("Macro"));
        button->setAccessibleName(tr("Macro for %1").arg(withoutAccessKey(labels[i])));
        auto* menu = new QMenu(button);
        menu->setObjectName(QString::fromLatin1(kNames[i]) + QStringLiteral("MacroMenu"));
        const QStringList& list = macros();
        for (int m = 0; m < list.size(); ++m) {
            if (m == 5 || m == 10)
                menu->addSeparator();
            const QString macro = list[m];
            menu->addAction(macro, edit, [edit, macro] {
                edit->deselect();
                edit->insert(macro);
                edit->setFocus();
            });
        }
        connect(button, &QPushButton::clicked, menu,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(30, -5))); });
        m_edits.append(edit);
        m_menus.append(menu);
        grid->addWidget(labelFor(labels[i], edit, this), i, 0);
        grid->addWidget(edit, i, 1);
        grid->addWidget(button, i, 2);
    }
    grid->setRowStretch(4, 1);
}

void PropertiesOptionsPage::showOptions(const MergeOptions& options)
{
    m_edits[0]->setText(options.title);
    m_edits[1]->setText(options.subject);
    m_edits[2]->setText(options.author);
    m_edits[3]->setText(options.keywords);
}

bool PropertiesOptionsPage::storeOptions(MergeOptions& options)
{
    options.title = m_edits[0]->text();
    options.subject = m_edits[1]->text();
    options.author = m_edits[2]->text();
    options.keywords = m_edits[3]->text();
    return true;
}
