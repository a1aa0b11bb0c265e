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
    m_dpi = digitsBox("imageDpi", 4, this);
    keepAtLeastOne(m_dpi, true);
    m_firstTiffImageOnly =
        named(new QCheckBox(tr("&Take only the first image of a multi-page TIFF"), this), "firstTiffImageOnly");
    auto* grid = new QGridLayout(this);
    grid->addWidget(labelFor(tr("&Default DPI"), m_dpi, this), 0, 0);
    grid->addWidget(m_dpi, 0, 1);
    grid->addWidget(m_firstTiffImageOnly, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void ImageOptionsPage::showOptions(const MergeOptions& options)
{
    m_dpi->setText(QString::number(options.imageDpi));
    m_firstTiffImageOnly->setChecked(options.firstTiffImageOnly);
}

bool ImageOptionsPage::storeOptions(MergeOptions& options)
{
    options.imageDpi = m_dpi->text().toInt();
    options.firstTiffImageOnly = m_firstTiffImageOnly->isChecked();
    return true;
}
