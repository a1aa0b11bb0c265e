/*
 * Builds the General options tab from two checkboxes, each bound through the page's bindings to
 * the MergeOptions field of the same name.
 */
#include "app/options/generaloptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace OptionControls;

GeneralOptionsPage::GeneralOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("General"))
{
    setObjectName(QStringLiteral("pageGeneral"));
    auto* promptIfOutputExists =
        named(new QCheckBox(tr("Prompt me when the output file already exists"), this), "promptIfOutputExists");
    auto* promptAfterMerge = named(new QCheckBox(tr("Prompt me after merging successfully"), this), "promptAfterMerge");
    bindings().check(promptIfOutputExists, &MergeOptions::promptIfOutputExists);
    bindings().check(promptAfterMerge, &MergeOptions::promptAfterMerge);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptIfOutputExists);
    layout->addWidget(promptAfterMerge);
    // The stretch takes the spare height, keeping both boxes at the top of a taller page.
    layout->addStretch();
}
