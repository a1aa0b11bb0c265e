#include "app/options/vieweroptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace OptionControls;

ViewerOptionsPage::ViewerOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Viewer"))
{
    setObjectName(QStringLiteral("pageViewer"));
    m_show =
        listOf("viewerShow", {tr("Page only"), tr("Show the bookmark panel"), tr("Show the thumbnail panel")}, this);
    m_magnification =
        listOf("magnification",
               {tr("Default"), tr("Fit Page"), tr("Fit Width"), QStringLiteral("25%"), QStringLiteral("50%"),
                QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("300%"),
                QStringLiteral("400%"), QStringLiteral("800%"), QStringLiteral("1600%")},
               this);
    m_openToPage = digitsBox("openToPage", 5, this);
    keepAtLeastOne(m_openToPage, true);
    const QString checks[] = {tr("Hide Menu Bar"), tr("Hide Tool Bars"), tr("Hide Window Controls"),
                              tr("Fit Window"),    tr("Center Window"),  tr("Full Screen")};
    static const char* const kCheckNames[] = {"hideMenuBar", "hideToolBars", "hideWindowControls",
                                              "fitWindow",   "centerWindow", "fullScreen"};
    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor(tr("Show:"), m_show, this), 0, 0);
    grid->addWidget(m_show, 0, 1);
    grid->addWidget(labelFor(tr("Magnification:"), m_magnification, this), 1, 0);
    grid->addWidget(m_magnification, 1, 1);
    grid->addWidget(labelFor(tr("Open to page number:"), m_openToPage, this), 2, 0);
    grid->addWidget(m_openToPage, 2, 1);
    for (int i = 0; i < 6; ++i) {
        m_checks.append(named(new QCheckBox(checks[i], this), kCheckNames[i]));
        grid->addWidget(m_checks.last(), 3 + i, 0, 1, 2);
    }
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}

void ViewerOptionsPage::showOptions(const MergeOptions& options)
{
    selectOrFirst(m_show, static_cast<int>(options.viewerShow));
    selectOrFirst(m_magnification, options.magnification);
    m_openToPage->setText(QString::number(options.openToPage));
    const bool values[] = {options.hideMenuBar, options.hideToolBars, options.hideWindowControls,
                           options.fitWindow,   options.centerWindow, options.fullScreen};
    for (int i = 0; i < 6; ++i)
        m_checks[i]->setChecked(values[i]);
}

bool ViewerOptionsPage::storeOptions(MergeOptions& options)
{
    options.viewerShow = static_cast<ViewerPanel>(m_show->currentIndex());
    options.magnification = m_magnification->currentIndex();
    options.openToPage = m_openToPage->text().toInt();
    bool* values[] = {&options.hideMenuBar, &options.hideToolBars, &options.hideWindowControls,
                      &options.fitWindow,   &options.centerWindow, &options.fullScreen};
    for (int i = 0; i < 6; ++i)
        *values[i] = m_checks[i]->isChecked();
    return true;
}
