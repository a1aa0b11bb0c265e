#pragma once

#include "app/optionsdialog.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

// The Bookmark tab: which entries get an outline item, named how, and how the outline opens.
class BookmarkOptionsPage : public OptionsPage
{
    Q_OBJECT
public:
    explicit BookmarkOptionsPage(OptionsDialog& sheet);

private:
    void updateEnabling();

    QCheckBox* m_create;
    QGroupBox* m_pdfGroup;
    QRadioButton* m_pdfName;
    QCheckBox* m_pdfStrip;
    QGroupBox* m_imageGroup;
    QRadioButton* m_imageName;
    QCheckBox* m_imageStrip;
    QCheckBox* m_root;
    QCheckBox* m_collapse;
};
