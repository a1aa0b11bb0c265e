/*
 * Builds the Start Up page: one check box bound to the autoRun option, and three hidden radio
 * buttons that reflect the stored open mode when options are shown but are never stored.
 */
#include "app/options/startupoptionspage.h"

#include "app/options/optioncontrols.h"
#include "platform/productinfo.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace OptionControls;

StartUpOptionsPage::StartUpOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Start Up"))
{
    setObjectName(QStringLiteral("pageStartUp"));
    auto* autoRun = named(new QCheckBox(tr("Start %1 when I log in").arg(ProductInfo::name()), this), "autoRun");
    bindings().check(autoRun, &MergeOptions::autoRun);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(autoRun);
    // How the program opens is kept in the options but not offered here: its buttons show it and never store it.
    QList<QRadioButton*> openModes;
    for (const QString& text : {tr("Normal"), tr("Minimized"), tr("Maximized")}) {
        auto* choice = new QRadioButton(text, this);
        choice->hide();
        openModes.append(choice);
        layout->addWidget(choice);
    }
    bindings().add(
        [openModes](const MergeOptions& options) {
            // openMode, cast to int, picks Normal, Minimized or Maximized in that order; for any
            // other value QList::value returns null and no button is checked.
            if (QRadioButton* shown = openModes.value(static_cast<int>(options.openMode)))
                shown->setChecked(true);
        },
        {});
    layout->addStretch();
}
