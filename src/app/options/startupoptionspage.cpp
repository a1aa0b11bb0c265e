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
    m_autoRun = named(new QCheckBox(tr("Start %1 when I log in").arg(ProductInfo::name()), this), "autoRun");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_autoRun);
    // How the program opens is kept in the options but not offered here.
    for (const QString& text : {tr("Normal"), tr("Minimized"), tr("Maximized")}) {
        auto* choice = new QRadioButton(text, this);
        choice->hide();
        m_openModes.append(choice);
        layout->addWidget(choice);
    }
    layout->addStretch();
}

void StartUpOptionsPage::showOptions(const MergeOptions& options)
{
    m_autoRun->setChecked(options.autoRun);
    const int openMode = static_cast<int>(options.openMode);
    if (openMode >= 0 && openMode < m_openModes.size())
        m_openModes[openMode]->setChecked(true);
}

bool StartUpOptionsPage::storeOptions(MergeOptions& options)
{
    options.autoRun = m_autoRun->isChecked();
    return true;
}
