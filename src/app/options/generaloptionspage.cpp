#include "app/options/generaloptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace OptionControls;

GeneralOptionsPage::GeneralOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("General"))
{
    setObjectName(QStringLiteral("pageGeneral"));
    m_promptIfOutputExists =
        named(new QCheckBox(tr("Prompt me when the output file already exists"), this), "promptIfOutputExists");
    m_promptAfterMerge = named(new QCheckBox(tr("Prompt me after merging successfully"), this), "promptAfterMerge");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_promptIfOutputExists);
    layout->addWidget(m_promptAfterMerge);
    layout->addStretch();
}

void GeneralOptionsPage::showOptions(const MergeOptions& options)
{
    m_promptIfOutputExists->setChecked(options.promptIfOutputExists);
    m_promptAfterMerge->setChecked(options.promptAfterMerge);
}

bool GeneralOptionsPage::storeOptions(MergeOptions& options)
{
    options.promptIfOutputExists = m_promptIfOutputExists->isChecked();
    options.promptAfterMerge = m_promptAfterMerge->isChecked();
    return true;
}
