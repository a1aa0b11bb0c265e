/*
 * Builds the Viewer page from two lists, a digits box and six check boxes, each bound to one
 * option through bindings(), so showing and storing are left entirely to the bindings.
 */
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
    auto* show =
        listOf("viewerShow", {tr("Page only"), tr("Show the bookmark panel"), tr("Show the thumbnail panel")}, this);
    // The list's index is what is stored, so entries keep their place: 0 to 2 are the named fits,
    // 3 onwards the percentages.
    auto* magnification =
        listOf("magnification",
               {tr("Default"), tr("Fit Page"), tr("Fit Width"), QStringLiteral("25%"), QStringLiteral("50%"),
                QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("300%"),
                QStringLiteral("400%"), QStringLiteral("800%"), QStringLiteral("1600%")},
               this);
    // At most five digits; the box's text is stored as a number through the binding.
    auto* openToPage = digitsBox("openToPage", 5, this);
    keepAtLeastOne(openToPage, true);
    bindings().list(show, &MergeOptions::viewerShow);
    bindings().list(magnification, &MergeOptions::magnification);
    bindings().number(openToPage, &MergeOptions::openToPage);
    auto* grid = new QGridLayout(this);
    addLabelledRow(grid, 0, tr("Show:"), show, this);
    addLabelledRow(grid, 1, tr("Magnification:"), magnification, this);
    addLabelledRow(grid, 2, tr("Open to page number:"), openToPage, this);
    // One row per check box: text, object name and the bool option it binds to; adding a row here
    // adds both the box and its binding.
    const struct
    {
        QString text;
        const char* name;
        bool MergeOptions::* option;
    } checks[] = {{tr("Hide Menu Bar"), "hideMenuBar", &MergeOptions::hideMenuBar},
                  {tr("Hide Tool Bars"), "hideToolBars", &MergeOptions::hideToolBars},
                  {tr("Hide Window Controls"), "hideWindowControls", &MergeOptions::hideWindowControls},
                  {tr("Fit Window"), "fitWindow", &MergeOptions::fitWindow},
                  {tr("Center Window"), "centerWindow", &MergeOptions::centerWindow},
                  {tr("Full Screen"), "fullScreen", &MergeOptions::fullScreen}};
    // The three labelled rows take rows 0 to 2, so the six check boxes fill rows 3 to 8 and row 9
    // below is the first empty one.
    int row = 3;
    for (const auto& check : checks) {
        auto* box = named(new QCheckBox(check.text, this), check.name);
        bindings().check(box, check.option);
        grid->addWidget(box, row++, 0, 1, 2);
    }
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
}
