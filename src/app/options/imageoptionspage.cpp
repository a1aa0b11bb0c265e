/*
 * Builds the Image options tab: a digits box for the default DPI and a checkbox for taking only
 * the first image of a multi-page TIFF, each bound to its MergeOptions field.
 */
#include "app/options/imageoptionspage.h"

#include "app/options/optioncontrols.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace OptionControls;

ImageOptionsPage::ImageOptionsPage(OptionsDialog& sheet) : OptionsPage(sheet, tr("Image"))
{
    setObjectName(QStringLiteral("pageImage"));
    auto* dpi = digitsBox("imageDpi", 4, this);
    keepAtLeastOne(dpi, true);
    auto* firstTiffImageOnly =
        named(new QCheckBox(tr("&Take only the first image of a multi-page TIFF"), this), "firstTiffImageOnly");
    bindings().number(dpi, &MergeOptions::imageDpi);
    bindings().check(firstTiffImageOnly, &MergeOptions::firstTiffImageOnly);
    auto* grid = new QGridLayout(this);
    addLabelledRow(grid, 0, tr("&Default DPI"), dpi, this);
    // The checkbox spans three columns of row 1. Column 2 takes the spare width and row 2 the
    // spare height, so both rows stay at the top left.
    grid->addWidget(firstTiffImageOnly, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}
